/*
 * Reads report templates written in XML into an immutable TReportTemplate. LoadFromFile reads a
 * UTF-8 file and hands it to LoadFromText, which binds a TTemplateParser to the new template and
 * calls ParseRoot. The parser walks the document element by element through one current
 * QXmlStreamReader, with the current file name and base folder beside it. Include swaps all three
 * for an included <fragment> file and then restores them. Named styles are recorded in document
 * order, so a style must be defined before the elements that use it. Texts are compiled into
 * literal and bracketed-expression segments, and each <table> is expanded into an ordinary data
 * block with generated bands.
 */
#include "report/TReportTemplate.h"

#include "core/ExceptionQuenlora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// Unqualified names that compile as report variables instead of fields, matched case-sensitively.
// For example, [Page] is a variable, while [page] and [DBX.Page] are fields.
const QSet<QString> &Variables()
{
    static const QSet<QString> names{QStringLiteral("Page"), QStringLiteral("Pages"),
                                     QStringLiteral("Date"), QStringLiteral("Time"),
                                     QStringLiteral("Now"),  QStringLiteral("Line")};
    return names;
}

// Reads one template file (and the files it includes) into a TReportTemplate.
// Every error carries the file and line, since the people who edit templates
// work with a text editor and nothing else.
class TTemplateParser {
public:
    QUENLORA_UNIT("TReportTemplate", "Quenlora.Report.Template")

    explicit TTemplateParser(TReportTemplate &ATemplate) : FTemplate(ATemplate) {}

    // The reader lives on this call's stack, so the whole parse, includes included, happens inside
    // this call. The root must be the first element and named report, and it may carry only a
    // title. The title is compiled as well, so it can hold expressions. The final CheckReader
    // reports an XML error that stopped the child loop early.
    void ParseRoot(const QString &AText, const QString &ABaseDir, const QString &AFileName)
    {
        FBaseDir = ABaseDir;
        FFileName = AFileName;
        QXmlStreamReader reader(AText);
        FReader = &reader;
        if (!NextElement() || reader.name() != u"report")
            Fail(QStringLiteral("o elemento principal deve ser <report>."));
        CheckAttributes({QStringLiteral("title")});
        FTemplate.Title = Attr(QStringLiteral("title"));
        FTemplate.TitleText = CompileText(FTemplate.Title);
        ParseReportChildren();
        CheckReader();
    }

private:
    // The template being filled, owned by LoadFromText; the parser only writes into it.
    TReportTemplate &FTemplate;
    // Points at the reader of the file being read, which is the root's reader or, during Include,
    // the included file's reader.
    QXmlStreamReader *FReader = nullptr;
    // Folder against which relative file and src paths resolve; it is the folder of the file
    // currently being read.
    QString FBaseDir;
    QString FFileName;
    // Starting point of every ReadStyle and of table cells; a <style name="default"> replaces it
    // for everything parsed afterwards.
    TReportStyle FDefaultStyle;
    QHash<QString, TReportStyle> FStyles;
    // Current include nesting; Include raises once it passes 8.
    int FIncludeDepth = 0;

    // ---- reader helpers -------------------------------------------------

    [[noreturn]] void Fail(const QString &AProblem) const
    {
        // The line number comes from the current reader, so an error inside an included fragment
        // names that fragment and its own line.
        const QString where = FFileName.isEmpty() ? QStringLiteral("(texto)") : FFileName;
        QUENLORA_RAISE(QStringLiteral("Modelo de relatório inválido: \"%1\", linha %2: %3")
                           .arg(where)
                           .arg(FReader ? FReader->lineNumber() : 0)
                           .arg(AProblem));
    }

    void CheckReader() const
    {
        // A premature end gets its own message in Portuguese, and any other XML error is reported
        // with the reader's text.
        if (FReader->hasError() && FReader->error() != QXmlStreamReader::PrematureEndOfDocumentError)
            Fail(FReader->errorString());
        if (FReader->hasError())
            Fail(QStringLiteral("o arquivo terminou antes do fim de um elemento."));
    }

    // Moves to the next child element of the current one; false at its end.
    bool NextElement()
    {
        // Contract used by every child loop: returns true on a child's start tag, and false on the
        // current element's end tag, which it has consumed. Comments and processing instructions
        // pass silently, and any non-blank text between elements raises.
        while (!FReader->atEnd()) {
            const auto token = FReader->readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
            if (token == QXmlStreamReader::Characters && !FReader->isWhitespace())
                Fail(QStringLiteral("texto solto fora de um elemento <text>: \"%1\".")
                         .arg(FReader->text().toString().trimmed()));
        }
        CheckReader();
        return false;
    }

    // Tells an absent attribute from an empty one: title="" returns "", not ADefault.
    QString Attr(const QString &AName, const QString &ADefault = QString()) const
    {
        const auto attributes = FReader->attributes();
        return attributes.hasAttribute(AName) ? attributes.value(AName).toString() : ADefault;
    }

    bool Has(const QString &AName) const { return FReader->attributes().hasAttribute(AName); }

    // Every attribute must be on the element's list, so a misspelt attribute raises instead of
    // being silently ignored.
    void CheckAttributes(const QStringList &AAllowed) const
    {
        for (const auto &attribute : FReader->attributes()) {
            const QString name = attribute.name().toString();
            if (!AAllowed.contains(name))
                Fail(QStringLiteral("atributo desconhecido \"%1\" em <%2>.")
                         .arg(name, FReader->name().toString()));
        }
    }

    // Accepts a decimal comma, so size="9,5" gives 9.5. An absent attribute gives ADefault, and a
    // present but empty one raises.
    double Number(const QString &AName, double ADefault) const
    {
        if (!Has(AName))
            return ADefault;
        QString text = Attr(AName).trimmed();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            Fail(QStringLiteral("o atributo \"%1\" deve ser um número (veio \"%2\").").arg(AName, Attr(AName)));
        return value;
    }

    // Case-insensitive, in English or Portuguese. A present but empty attribute counts as true, so
    // bold="" turns bold on.
    bool Flag(const QString &AName, bool ADefault) const
    {
        if (!Has(AName))
            return ADefault;
        const QString text = Attr(AName).trimmed().toLower();
        if (text == u"true" || text == u"1" || text == u"sim" || text == u"yes" || text.isEmpty())
            return true;
        if (text == u"false" || text == u"0" || text == u"não" || text == u"nao" || text == u"no")
            return false;
        Fail(QStringLiteral("o atributo \"%1\" deve ser true ou false (veio \"%2\").").arg(AName, Attr(AName)));
    }

    // Empty or "none" gives an invalid QColor, meaning no colour. Anything else must be a name or
    // code that QColor accepts.
    QColor Color(const QString &AName, const QColor &ADefault) const
    {
        if (!Has(AName))
            return ADefault;
        const QString text = Attr(AName).trimmed();
        if (text.isEmpty() || text == u"none")
            return QColor();
        QColor color(text);
        if (!color.isValid())
            Fail(QStringLiteral("cor inválida em \"%1\": \"%2\".").arg(AName, text));
        return color;
    }

    // ---- styles ---------------------------------------------------------

    static QStringList StyleAttributes()
    {
        // Attributes allowed on every element that reads a style; each element adds its own to
        // this list.
        return {QStringLiteral("style"),        QStringLiteral("font"),        QStringLiteral("size"),
                QStringLiteral("bold"),         QStringLiteral("italic"),      QStringLiteral("underline"),
                QStringLiteral("align"),        QStringLiteral("valign"),      QStringLiteral("color"),
                QStringLiteral("fill"),         QStringLiteral("border"),      QStringLiteral("border-color"),
                QStringLiteral("border-width"), QStringLiteral("padding"),     QStringLiteral("wrap")};
    }

    // A named style replaces the base completely, and then each attribute present overrides one
    // property. For example, style="h" bold="false" is h without bold. A style name defined later
    // in the file is not yet known here and raises.
    TReportStyle ReadStyle(const TReportStyle &ABase) const
    {
        TReportStyle style = ABase;
        if (Has(QStringLiteral("style"))) {
            const QString name = Attr(QStringLiteral("style"));
            if (!FStyles.contains(name))
                Fail(QStringLiteral("estilo \"%1\" não definido (use <style name=\"%1\" .../> antes).").arg(name));
            style = FStyles.value(name);
        }
        style.Family = Attr(QStringLiteral("font"), style.Family);
        style.Size = Number(QStringLiteral("size"), style.Size);
        if (style.Size <= 0)
            Fail(QStringLiteral("o tamanho da fonte deve ser maior que zero."));
        style.Bold = Flag(QStringLiteral("bold"), style.Bold);
        style.Italic = Flag(QStringLiteral("italic"), style.Italic);
        style.Underline = Flag(QStringLiteral("underline"), style.Underline);
        if (Has(QStringLiteral("align"))) {
            const QString align = Attr(QStringLiteral("align")).trimmed().toLower();
            // Any align clears Justify, so align="left" on top of a justified style stops
            // justifying. Justify is stored as left alignment plus the flag.
            style.Justify = false;
            if (align == u"left")
                style.HAlign = Qt::AlignLeft;
            else if (align == u"center")
                style.HAlign = Qt::AlignHCenter;
            else if (align == u"right")
                style.HAlign = Qt::AlignRight;
            else if (align == u"justify") {
                style.HAlign = Qt::AlignLeft;
                style.Justify = true;
            } else
                Fail(QStringLiteral("align deve ser left, center, right ou justify (veio \"%1\").").arg(align));
        }
        if (Has(QStringLiteral("valign"))) {
            const QString align = Attr(QStringLiteral("valign")).trimmed().toLower();
            if (align == u"top")
                style.VAlign = Qt::AlignTop;
            else if (align == u"middle" || align == u"center")
                style.VAlign = Qt::AlignVCenter;
            else if (align == u"bottom")
                style.VAlign = Qt::AlignBottom;
            else
                Fail(QStringLiteral("valign deve ser top, middle ou bottom (veio \"%1\").").arg(align));
        }
        style.Color = Color(QStringLiteral("color"), style.Color);
        // Text always gets a colour: color="none" or color="" falls back to black. Fill, by
        // contrast, may stay invalid, which means no fill.
        if (!style.Color.isValid())
            style.Color = QColor(0, 0, 0);
        style.Fill = Color(QStringLiteral("fill"), style.Fill);
        if (Has(QStringLiteral("border"))) {
            const QString border = Attr(QStringLiteral("border")).trimmed().toLower();
            // Border is kept as a string of side letters. "all" becomes "ltrb", "tb" keeps top and
            // bottom, and "none" or empty clears it.
            if (border == u"all")
                style.Border = QStringLiteral("ltrb");
            else if (border == u"none" || border.isEmpty())
                style.Border.clear();
            else {
                for (const QChar c : border)
                    if (!QStringLiteral("ltrb").contains(c))
                        Fail(QStringLiteral("border deve ser all, none ou letras de \"ltrb\" (veio \"%1\").").arg(border));
                style.Border = border;
            }
        }
        style.BorderColor = Color(QStringLiteral("border-color"), style.BorderColor);
        style.BorderWidth = Number(QStringLiteral("border-width"), style.BorderWidth);
        style.Padding = Number(QStringLiteral("padding"), style.Padding);
        style.Wrap = Flag(QStringLiteral("wrap"), style.Wrap);
        return style;
    }

    // ---- texts and expressions ------------------------------------------

    TReportExpression CompileExpression(QString AText) const
    {
        TReportExpression expression;
        // Leading blanks are dropped first so that " !X" still counts as negated.
        while (!AText.isEmpty() && AText.front().isSpace())
            AText.remove(0, 1);
        if (AText.startsWith(QLatin1Char('!'))) {
            expression.Negate = true;
            AText = AText.mid(1);
        }
        // The format follows the first "|" outside quotes.
        int bar = -1;
        bool quoted = false;
        for (int i = 0; i < AText.size(); ++i) {
            if (AText.at(i) == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted && AText.at(i) == QLatin1Char('|')) {
                bar = i;
                break;
            }
        }
        if (bar >= 0) {
            // The argument keeps its blanks: "prefix: · " must print them.
            const QString format = AText.mid(bar + 1);
            AText = AText.left(bar).trimmed();
            const int colon = format.indexOf(QLatin1Char(':'));
            // Only the first colon splits, so in "prefix: a: b" the argument is " a: b". The name
            // is lowercased and trimmed; the argument is kept exactly as written.
            expression.Format = (colon < 0 ? format : format.left(colon)).trimmed().toLower();
            expression.FormatArgument = colon < 0 ? QString() : format.mid(colon + 1);
            static const QSet<QString> formats{
                QStringLiteral("money"), QStringLiteral("currency"), QStringLiteral("date"),
                QStringLiteral("datetime"), QStringLiteral("time"), QStringLiteral("upper"),
                QStringLiteral("lower"), QStringLiteral("int"), QStringLiteral("number"),
                QStringLiteral("cnpj"), QStringLiteral("cpf"), QStringLiteral("cep"),
                QStringLiteral("yesno"), QStringLiteral("map"), QStringLiteral("odd"),
                QStringLiteral("even"), QStringLiteral("prefix"), QStringLiteral("suffix")};
            // An unknown format raises while the template loads rather than when a report runs.
            if (!formats.contains(expression.Format))
                Fail(QStringLiteral("formato desconhecido \"%1\".").arg(expression.Format));
        }
        AText = AText.trimmed();
        if (AText.isEmpty())
            Fail(QStringLiteral("expressão vazia entre colchetes."));

        // An aggregate is a word with one parenthesised argument and no nested parentheses. A name
        // is an identifier with at most one dot-qualified part, as in VALOR or DBDados.VALOR.
        static const QRegularExpression aggregate(QStringLiteral(R"(^([A-Za-z]+)\s*\(\s*([^()]*)\s*\)$)"));
        static const QRegularExpression name(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z_][A-Za-z0-9_]*)?$)"));
        for (QString part : AText.split(QStringLiteral("??"))) {
            part = part.trimmed();
            TReportTerm term;
            // A literal is the text between the first and last quote; "''" gives an empty literal.
            // A single quote character alone does not qualify, since size must be at least 2.
            if (part.size() >= 2 && part.startsWith(QLatin1Char('\'')) && part.endsWith(QLatin1Char('\''))) {
                term.Type = TReportTerm::Kind::Literal;
                term.Text = part.mid(1, part.size() - 2);
            } else if (const auto match = aggregate.match(part); match.hasMatch()) {
                term.Type = TReportTerm::Kind::Aggregate;
                // Function names match regardless of case, so sum(X) becomes SUM.
                term.Function = match.captured(1).toUpper();
                static const QSet<QString> functions{QStringLiteral("SUM"), QStringLiteral("COUNT"),
                                                     QStringLiteral("AVG"), QStringLiteral("MIN"),
                                                     QStringLiteral("MAX")};
                if (!functions.contains(term.Function))
                    Fail(QStringLiteral("função desconhecida \"%1\" (use SUM, COUNT, AVG, MIN ou MAX).")
                             .arg(match.captured(1)));
                const QString argument = match.captured(2).trimmed();
                if (!argument.isEmpty() && !name.match(argument).hasMatch())
                    Fail(QStringLiteral("argumento inválido em \"%1\".").arg(part));
                // "DBDados.VALOR" splits into a data set and a field. A bare name is the data set
                // for COUNT, as in COUNT(DBItens), and the field for the others. COUNT() leaves
                // both empty.
                const int dot = argument.indexOf(QLatin1Char('.'));
                if (dot >= 0) {
                    term.DataSet = argument.left(dot);
                    term.Field = argument.mid(dot + 1);
                } else if (term.Function == u"COUNT") {
                    term.DataSet = argument;
                } else {
                    term.Field = argument;
                }
                // SUM, AVG, MIN and MAX need a field: SUM() and SUM(DBDados) raise, while
                // COUNT(DBDados) is accepted.
                if (term.Function != u"COUNT" && term.Field.isEmpty())
                    Fail(QStringLiteral("%1 precisa de um campo, como %1(DBDados.VALOR).").arg(term.Function));
            } else if (name.match(part).hasMatch()) {
                const int dot = part.indexOf(QLatin1Char('.'));
                // Only unqualified names in Variables() become variables; any other name,
                // qualified or not, is a field.
                if (dot < 0 && Variables().contains(part)) {
                    term.Type = TReportTerm::Kind::Variable;
                    term.Text = part;
                } else {
                    term.Type = TReportTerm::Kind::Field;
                    // An unqualified field keeps an empty DataSet, leaving the choice of data set
                    // to whoever evaluates it.
                    term.DataSet = dot < 0 ? QString() : part.left(dot);
                    term.Field = dot < 0 ? part : part.mid(dot + 1);
                }
            } else {
                Fail(QStringLiteral("expressão inválida \"%1\".").arg(part));
            }
            expression.Alternatives.append(term);
        }
        return expression;
    }

    // "[[" and "]]" stand for literal brackets, and "[...]" holds an expression that ends at the
    // next "]". For example, "Total [[R$]]: [SUM(V)|money]" gives the literal "Total [R$]: " and
    // one expression. A lone "]" stays literal text.
    TReportText CompileText(const QString &AText) const
    {
        TReportText text;
        QString literal;
        auto flush = [&] {
            if (!literal.isEmpty()) {
                TReportText::Segment segment;
                segment.Literal = literal;
                text.Segments.append(segment);
                literal.clear();
            }
        };
        for (int i = 0; i < AText.size(); ++i) {
            const QChar c = AText.at(i);
            if (c == QLatin1Char('[') && i + 1 < AText.size() && AText.at(i + 1) == QLatin1Char('[')) {
                literal += c;
                ++i;
            } else if (c == QLatin1Char(']') && i + 1 < AText.size() && AText.at(i + 1) == QLatin1Char(']')) {
                literal += c;
                ++i;
            } else if (c == QLatin1Char('[')) {
                const int end = AText.indexOf(QLatin1Char(']'), i + 1);
                if (end < 0)
                    Fail(QStringLiteral("\"[\" sem o \"]\" correspondente em \"%1\".").arg(AText));
                flush();
                TReportText::Segment segment;
                segment.IsExpression = true;
                segment.Expression = CompileExpression(AText.mid(i + 1, end - i - 1));
                // The text is flagged when any alternative of any expression is Page or Pages, so
                // consumers can tell it depends on page numbering.
                for (const auto &term : segment.Expression.Alternatives)
                    if (term.Type == TReportTerm::Kind::Variable
                        && (term.Text == u"Page" || term.Text == u"Pages"))
                        text.UsesPageNumbers = true;
                text.Segments.append(segment);
                i = end;
            } else {
                literal += c;
            }
        }
        flush();
        return text;
    }

    // Element text with <br/> for line breaks; runs of blanks collapse to one.
    QString ReadContent()
    {
        // Reads up to and including the end tag of the current element. Line breaks come only from
        // <br/>, and each chunk of text has its runs of blanks collapsed to one space.
        QString result;
        while (!FReader->atEnd()) {
            const auto token = FReader->readNext();
            if (token == QXmlStreamReader::Characters) {
                QString chunk = FReader->text().toString();
                static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
                chunk.replace(blanks, QStringLiteral(" "));
                result += chunk;
            } else if (token == QXmlStreamReader::StartElement) {
                // <br/> is the only child allowed, and anything inside it is skipped.
                if (FReader->name() != u"br")
                    Fail(QStringLiteral("dentro de <text> só vale <br/> (veio <%1>).").arg(FReader->name().toString()));
                result += QLatin1Char('\n');
                FReader->skipCurrentElement();
            } else if (token == QXmlStreamReader::EndElement) {
                break;
            }
        }
        CheckReader();
        // Blanks next to a line break come from the layout of the file, not the text.
        QStringList lines = result.split(QLatin1Char('\n'));
        for (auto &line : lines)
            line = line.trimmed();
        return lines.join(QLatin1Char('\n'));
    }

    // ---- items and bands ------------------------------------------------

    QString ResolveFile(const QString &AFile) const
    {
        // Because FBaseDir follows the file being read, a path inside an included fragment
        // resolves against the fragment's folder.
        if (QFileInfo(AFile).isAbsolute())
            return AFile;
        return QDir(FBaseDir).absoluteFilePath(AFile);
    }

    // Each kind of item has its own list of allowed attributes: the style attributes, "if", and
    // its coordinates. The condition is compiled once here and kept on the item.
    void ParseItem(TReportBand &ABand)
    {
        const QString kind = FReader->name().toString();
        TReportItem item;
        QStringList allowed = StyleAttributes();
        allowed << QStringLiteral("if");
        if (Has(QStringLiteral("if"))) {
            item.HasCondition = true;
            item.Condition = CompileExpression(Attr(QStringLiteral("if")));
        }
        if (kind == u"line") {
            allowed << QStringLiteral("x1") << QStringLiteral("y1") << QStringLiteral("x2") << QStringLiteral("y2");
            CheckAttributes(allowed);
            item.Type = TReportItem::Kind::Line;
            item.X = Number(QStringLiteral("x1"), 0);
            item.Y = Number(QStringLiteral("y1"), 0);
            // -1 marks a value that was not given. y2 defaults to y1, so a line with only x1, y1
            // and x2 is horizontal.
            item.X2 = Number(QStringLiteral("x2"), -1);
            item.Y2 = Number(QStringLiteral("y2"), item.Y);
            item.Style = ReadStyle(FDefaultStyle);
            // Skips to and consumes the end tag, so any content inside <line> is ignored.
            FReader->skipCurrentElement();
        } else if (kind == u"text" || kind == u"rect" || kind == u"image") {
            allowed << QStringLiteral("x") << QStringLiteral("y") << QStringLiteral("w") << QStringLiteral("h");
            if (kind == u"text")
                allowed << QStringLiteral("stretch") << QStringLiteral("shrink");
            if (kind == u"image")
                allowed << QStringLiteral("src");
            if (kind == u"rect")
                allowed << QStringLiteral("stretch");
            CheckAttributes(allowed);
            item.X = Number(QStringLiteral("x"), 0);
            item.Y = Number(QStringLiteral("y"), 0);
            item.W = Number(QStringLiteral("w"), -1);
            item.H = Number(QStringLiteral("h"), -1);
            item.Stretch = Flag(QStringLiteral("stretch"), false);
            // With no stretch attribute, Grow is true and Stretch false. With stretch="true" both
            // are true, and with stretch="false" both are false.
            item.Grow = !Has(QStringLiteral("stretch")) || item.Stretch;
            item.Shrink = Flag(QStringLiteral("shrink"), false);
            item.Style = ReadStyle(FDefaultStyle);
            if (kind == u"text") {
                item.Type = TReportItem::Kind::Text;
                item.Text = CompileText(ReadContent());
            } else if (kind == u"rect") {
                item.Type = TReportItem::Kind::Rect;
                // A rect without a border attribute gets all four sides; border="none" must be
                // written to draw it without one.
                if (!Has(QStringLiteral("border")))
                    item.Style.Border = QStringLiteral("ltrb");
                FReader->skipCurrentElement();
            } else {
                item.Type = TReportItem::Kind::Image;
                if (!Has(QStringLiteral("src")))
                    Fail(QStringLiteral("<image> precisa do atributo src."));
                item.Source = ResolveFile(Attr(QStringLiteral("src")));
                FReader->skipCurrentElement();
            }
            // Text may leave w and h at -1; rect and image need both greater than zero.
            if (item.Type != TReportItem::Kind::Text && (item.W <= 0 || item.H <= 0))
                Fail(QStringLiteral("<%1> precisa de w e h maiores que zero.").arg(kind));
        } else {
            Fail(QStringLiteral("elemento <%1> não pode estar dentro de uma faixa (use text, line, rect, image).").arg(kind));
        }
        ABand.Items.append(item);
    }

    // Defined marks that the band was written, and ParseDataChild relies on it to refuse a second
    // <row>. The name is only for messages, as in "<row> da linha 12 de modelo.xml". Repeat is the
    // one flag that defaults to true.
    void ReadBandAttributes(TReportBand &ABand, const QStringList &AExtra = {})
    {
        QStringList allowed{QStringLiteral("height"), QStringLiteral("if"), QStringLiteral("min-space"),
                            QStringLiteral("new-page"), QStringLiteral("repeat"),
                            QStringLiteral("keep-with-next"), QStringLiteral("keep-with-previous")};
        allowed << AExtra;
        CheckAttributes(allowed);
        ABand.Defined = true;
        ABand.Name = QStringLiteral("<%1> da linha %2").arg(FReader->name().toString()).arg(FReader->lineNumber());
        if (!FFileName.isEmpty())
            ABand.Name += QStringLiteral(" de ") + QFileInfo(FFileName).fileName();
        ABand.Height = Number(QStringLiteral("height"), 0);
        ABand.MinSpace = Number(QStringLiteral("min-space"), 0);
        ABand.NewPage = Flag(QStringLiteral("new-page"), false);
        ABand.Repeat = Flag(QStringLiteral("repeat"), true);
        ABand.KeepWithNext = Flag(QStringLiteral("keep-with-next"), false);
        ABand.KeepWithPrevious = Flag(QStringLiteral("keep-with-previous"), false);
        if (Has(QStringLiteral("if"))) {
            ABand.HasCondition = true;
            ABand.Condition = CompileExpression(Attr(QStringLiteral("if")));
        }
    }

    // Reads items until the band's end tag. An include inside a band reads the fragment's children
    // as items, and ParseBandOrInclude lets the fragment include further fragments.
    void ParseBandItems(TReportBand &ABand)
    {
        while (NextElement()) {
            if (FReader->name() == u"include")
                Include([this, &ABand] { while (NextElement()) ParseBandOrInclude(ABand); });
            else
                ParseItem(ABand);
        }
    }

    void ParseBandOrInclude(TReportBand &ABand)
    {
        if (FReader->name() == u"include")
            Include([this, &ABand] { while (NextElement()) ParseBandOrInclude(ABand); });
        else
            ParseItem(ABand);
    }

    TReportBand ParseBand()
    {
        TReportBand band;
        ReadBandAttributes(band);
        ParseBandItems(band);
        return band;
    }

    // Parses <include file="..."/>: the children of the included file's root
    // element are read as if they stood in place of the include.
    template <typename Body> void Include(Body ABody)
    {
        CheckAttributes({QStringLiteral("file")});
        const QString file = ResolveFile(Attr(QStringLiteral("file")));
        FReader->skipCurrentElement();
        if (++FIncludeDepth > 8)
            Fail(QStringLiteral("inclusões demais (um arquivo incluindo a si mesmo?)."));
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("não foi possível abrir o arquivo incluído \"%1\".").arg(file));
        const QString text = QString::fromUtf8(source.readAll());

        QXmlStreamReader inner(text);
        QXmlStreamReader *outer = FReader;
        const QString outerFile = FFileName;
        const QString outerDir = FBaseDir;
        FReader = &inner;
        FFileName = file;
        FBaseDir = QFileInfo(file).absolutePath();
        if (!NextElement() || inner.name() != u"fragment")
            Fail(QStringLiteral("um arquivo incluído deve ter <fragment> como elemento principal."));
        ABody();
        CheckReader();
        FReader = outer;
        FFileName = outerFile;
        FBaseDir = outerDir;
        --FIncludeDepth;
    }

    // ---- report, data blocks, tables -----------------------------------

    void ParseStyle()
    {
        // A style starts from the default style as it stands at that point, unless its own style=
        // names another, as in <style name="b" style="a" bold="true"/>. Naming it "default" also
        // changes the base for everything parsed after it, while earlier items keep the old one.
        QStringList allowed = StyleAttributes();
        allowed << QStringLiteral("name");
        CheckAttributes(allowed);
        const QString name = Attr(QStringLiteral("name"));
        if (name.isEmpty())
            Fail(QStringLiteral("<style> precisa do atributo name."));
        const TReportStyle style = ReadStyle(FDefaultStyle);
        if (name == u"default")
            FDefaultStyle = style;
        FStyles.insert(name, style);
        FReader->skipCurrentElement();
    }

    void ParsePage()
    {
        CheckAttributes({QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("margins")});
        if (Has(QStringLiteral("size"))) {
            const QString size = Attr(QStringLiteral("size")).trimmed();
            static const QHash<QString, QPageSize::PageSizeId> known{
                {QStringLiteral("a4"), QPageSize::A4},         {QStringLiteral("a3"), QPageSize::A3},
                {QStringLiteral("a5"), QPageSize::A5},         {QStringLiteral("letter"), QPageSize::Letter},
                {QStringLiteral("legal"), QPageSize::Legal}};
            static const QRegularExpression custom(QStringLiteral(R"(^(\d+(?:[.,]\d+)?)\s*x\s*(\d+(?:[.,]\d+)?)$)"));
            // Named sizes ignore case. A custom size is width x height in millimetres and accepts
            // decimal commas, as in "100,5 x 50".
            if (known.contains(size.toLower())) {
                FTemplate.PageSize = QPageSize(known.value(size.toLower()));
            } else if (const auto match = custom.match(size); match.hasMatch()) {
                const double w = match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
                const double h = match.captured(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
                FTemplate.PageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter);
            } else {
                Fail(QStringLiteral("tamanho de página desconhecido \"%1\" (use A4, A3, A5, Letter, Legal ou LARGURAxALTURA em mm).").arg(size));
            }
        }
        const QString orientation = Attr(QStringLiteral("orientation"), QStringLiteral("portrait")).trimmed().toLower();
        if (orientation == u"portrait" || orientation == u"retrato")
            FTemplate.Orientation = QPageLayout::Portrait;
        else if (orientation == u"landscape" || orientation == u"paisagem")
            FTemplate.Orientation = QPageLayout::Landscape;
        else
            Fail(QStringLiteral("orientation deve ser portrait ou landscape."));
        // Margins are in millimetres, in the order left top right bottom, separated by blanks or
        // semicolons. Commas are decimal here, so "10,5" is a single margin of 10.5 on every side,
        // and "10;15" (two numbers) raises.
        if (Has(QStringLiteral("margins"))) {
            QList<double> values;
            static const QRegularExpression separators(QStringLiteral(R"([\s;]+)"));
            for (QString part : Attr(QStringLiteral("margins")).split(separators, Qt::SkipEmptyParts)) {
                bool ok = false;
                values.append(part.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok));
                if (!ok)
                    Fail(QStringLiteral("margins deve ter números em mm: \"esquerda topo direita base\"."));
            }
            if (values.size() == 1)
                FTemplate.Margins = QMarginsF(values[0], values[0], values[0], values[0]);
            else if (values.size() == 4)
                FTemplate.Margins = QMarginsF(values[0], values[1], values[2], values[3]);
            else
                Fail(QStringLiteral("margins deve ter um ou quatro números."));
        }
        FReader->skipCurrentElement();
    }

    // A second page-header or page-footer replaces the first. An include at this level reads the
    // fragment's children through the same dispatch, because the recursive call loops on the
    // fragment's reader until </fragment>.
    void ParseReportChildren()
    {
        while (NextElement()) {
            const auto name = FReader->name();
            if (name == u"page")
                ParsePage();
            else if (name == u"style")
                ParseStyle();
            else if (name == u"page-header") {
                FTemplate.PageHeader = ParseBand();
            } else if (name == u"page-footer") {
                FTemplate.PageFooter = ParseBand();
            } else if (name == u"include")
                Include([this] { ParseReportChildren(); });
            else
                FTemplate.Body.append(ParseNode());
        }
    }

    // A body node holds either a band or a data block; <data> and <table> both produce a data
    // block.
    TReportNode ParseNode()
    {
        TReportNode node;
        const auto name = FReader->name();
        if (name == u"band") {
            node.Band = std::make_shared<TReportBand>(ParseBand());
        } else if (name == u"data") {
            node.Data = ParseData();
        } else if (name == u"table") {
            node.Data = ParseTable();
        } else {
            Fail(QStringLiteral("elemento desconhecido <%1>.").arg(name.toString()));
        }
        return node;
    }

    // link="ID_PROPOSTA=DBPropostas.ID" gives child column ID_PROPOSTA, master data set
    // DBPropostas and master column ID. Without a dot, the master data set stays empty. A second
    // "=" makes three parts and raises.
    void ReadLink(TReportDataBlock &ABlock)
    {
        ABlock.DataSet = Attr(QStringLiteral("dataset")).trimmed();
        if (ABlock.DataSet.isEmpty())
            Fail(QStringLiteral("<%1> precisa do atributo dataset.").arg(FReader->name().toString()));
        if (Has(QStringLiteral("link"))) {
            // link="CHILD_COLUMN=MASTER_COLUMN" or "CHILD_COLUMN=DBMaster.COLUMN"
            const QStringList parts = Attr(QStringLiteral("link")).split(QLatin1Char('='));
            if (parts.size() != 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
                Fail(QStringLiteral("link deve ser \"CAMPO_DETALHE=CAMPO_MESTRE\"."));
            ABlock.LinkChild = parts[0].trimmed();
            const QString master = parts[1].trimmed();
            const int dot = master.indexOf(QLatin1Char('.'));
            ABlock.LinkMasterDataSet = dot < 0 ? QString() : master.left(dot);
            ABlock.LinkMaster = dot < 0 ? master : master.mid(dot + 1);
        }
        ABlock.PrintIfEmpty = Flag(QStringLiteral("print-if-empty"), false);
    }

    // Headers and footers accumulate in order, row may appear once, and empty and continued
    // replace any earlier one. Any other element is parsed as a nested node, where an unknown name
    // raises.
    void ParseDataChild(TReportDataBlock &ABlock)
    {
        const auto name = FReader->name();
        if (name == u"header") {
            TReportBand band;
            ReadBandAttributes(band);
            ParseBandItems(band);
            ABlock.Headers.append(band);
        } else if (name == u"row") {
            if (ABlock.Row.Defined)
                Fail(QStringLiteral("um bloco <data> tem uma só faixa <row>."));
            ABlock.Row = ParseBand();
        } else if (name == u"footer") {
            ABlock.Footers.append(ParseBand());
        } else if (name == u"empty") {
            ABlock.Empty = ParseBand();
        } else if (name == u"continued") {
            ABlock.Continued = ParseBand();
        } else if (name == u"include") {
            Include([this, &ABlock] { while (NextElement()) ParseDataChild(ABlock); });
        } else {
            ABlock.Children.append(ParseNode());
        }
    }

    std::shared_ptr<TReportDataBlock> ParseData()
    {
        CheckAttributes({QStringLiteral("dataset"), QStringLiteral("link"), QStringLiteral("print-if-empty")});
        auto block = std::make_shared<TReportDataBlock>();
        ReadLink(*block);
        while (NextElement())
            ParseDataChild(*block);
        return block;
    }

    // <table> builds a data block with a bordered grid: an optional caption and
    // the column titles as repeated headers, one row band, and a totals footer
    // when a column asks for a total. Column widths are proportions of the
    // table's width, so the grid follows the page when its size changes.
    std::shared_ptr<TReportDataBlock> ParseTable()
    {
        QStringList allowed{QStringLiteral("dataset"),     QStringLiteral("link"),
                            QStringLiteral("print-if-empty"), QStringLiteral("caption"),
                            QStringLiteral("x"),           QStringLiteral("width"),
                            QStringLiteral("row-height"),  QStringLiteral("header-height"),
                            QStringLiteral("zebra"),       QStringLiteral("total-label"),
                            QStringLiteral("empty-text"),  QStringLiteral("header-fill"),
                            QStringLiteral("size"),        QStringLiteral("font"),
                            QStringLiteral("border-color"), QStringLiteral("caption-style"),
                            QStringLiteral("min-space")};
        CheckAttributes(allowed);
        auto block = std::make_shared<TReportDataBlock>();
        ReadLink(*block);
        const bool linked = !block->LinkChild.isEmpty();
        // Read again with its own default: an unlinked table prints even with no rows, and a
        // linked one does not, unless the attribute says otherwise.
        block->PrintIfEmpty = Flag(QStringLiteral("print-if-empty"), !linked);

        const double x = Number(QStringLiteral("x"), 0);
        const double width = Number(QStringLiteral("width"), -1);
        const double rowHeight = Number(QStringLiteral("row-height"), 5);
        const double headerHeight = Number(QStringLiteral("header-height"), 5.5);
        const bool zebra = Flag(QStringLiteral("zebra"), true);
        const QString caption = Attr(QStringLiteral("caption"));
        const QString totalLabel = Attr(QStringLiteral("total-label"), QStringLiteral("Total"));
        // Only an unlinked table gets the default empty text; a linked one has no Empty band
        // unless empty-text is given.
        const QString emptyText = Attr(QStringLiteral("empty-text"),
                                       linked ? QString() : QStringLiteral("Nenhum registro encontrado."));
        const double minSpace = Number(QStringLiteral("min-space"), 0);

        // Cells start from the current default style with a fixed grid look; only font, size and
        // border-color come from attributes. Titles add bold and a fill. The caption uses either a
        // named style, taken whole, or the title style with its own colours and a size 0.5 larger.
        TReportStyle cell = FDefaultStyle;
        cell.Family = Attr(QStringLiteral("font"), cell.Family);
        cell.Size = Number(QStringLiteral("size"), cell.Size);
        cell.Border = QStringLiteral("ltrb");
        cell.BorderColor = Color(QStringLiteral("border-color"), QColor(0x70, 0x70, 0x70));
        cell.BorderWidth = 0.15;
        cell.VAlign = Qt::AlignVCenter;
        cell.Padding = 0.9;
        TReportStyle head = cell;
        head.Bold = true;
        head.Fill = Color(QStringLiteral("header-fill"), QColor(0xDC, 0xE4, 0xEE));
        TReportStyle captionStyle = head;
        if (Has(QStringLiteral("caption-style"))) {
            const QString name = Attr(QStringLiteral("caption-style"));
            if (!FStyles.contains(name))
                Fail(QStringLiteral("estilo \"%1\" não definido.").arg(name));
            captionStyle = FStyles.value(name);
        } else {
            captionStyle.Fill = QColor(0x1F, 0x3A, 0x5F);
            captionStyle.Color = QColor(0xFF, 0xFF, 0xFF);
            captionStyle.BorderColor = QColor(0x1F, 0x3A, 0x5F);
            captionStyle.Size = cell.Size + 0.5;
        }

        // Weight is the column's share of the table width, Value the text of its row cell, and
        // Total the text of its footer cell (empty when no total is asked).
        struct Column {
            QString Title, Value, Total, Format;
            double Weight;
            Qt::Alignment Align;
        };
        QList<Column> columns;
        QList<TReportNode> children;
        while (NextElement()) {
            if (FReader->name() == u"column") {
                CheckAttributes({QStringLiteral("title"), QStringLiteral("field"), QStringLiteral("value"),
                                 QStringLiteral("width"), QStringLiteral("align"), QStringLiteral("format"),
                                 QStringLiteral("total")});
                Column column;
                column.Title = Attr(QStringLiteral("title"));
                column.Weight = Number(QStringLiteral("width"), 20);
                if (column.Weight <= 0)
                    Fail(QStringLiteral("a largura de uma coluna deve ser maior que zero."));
                column.Format = Attr(QStringLiteral("format")).trimmed();
                const QString field = Attr(QStringLiteral("field")).trimmed();
                // value wins over field. field="VALOR" with format="money" becomes
                // "[VALOR|money]".
                if (Has(QStringLiteral("value")))
                    column.Value = Attr(QStringLiteral("value"));
                else if (!field.isEmpty())
                    column.Value = QStringLiteral("[%1%2]").arg(field,
                        column.Format.isEmpty() ? QString() : QStringLiteral("|") + column.Format);
                else
                    Fail(QStringLiteral("<column> precisa de field ou value."));
                // total="sum" on field VALOR with format money becomes "[SUM(VALOR)|currency]",
                // and total="count" becomes "[COUNT()]" with no format. A name that is not a known
                // function is accepted here but raises when the footer cell's text is compiled.
                column.Total = Attr(QStringLiteral("total")).trimmed().toUpper();
                if (!column.Total.isEmpty()) {
                    if (field.isEmpty() && column.Total != u"COUNT")
                        Fail(QStringLiteral("total numa coluna exige o atributo field."));
                    // Totals of amounts carry the currency, as on every form of the laboratory.
                    const QString totalFormat = column.Format == u"money" ? QStringLiteral("currency") : column.Format;
                    column.Total = QStringLiteral("[%1(%2)%3]").arg(column.Total,
                        column.Total == u"COUNT" ? QString() : field,
                        totalFormat.isEmpty() || column.Total == u"COUNT" ? QString() : QStringLiteral("|") + totalFormat);
                }
                // Any value other than right or center gives left alignment.
                const QString align = Attr(QStringLiteral("align"), QStringLiteral("left")).toLower();
                column.Align = align == u"right" ? Qt::AlignRight
                             : align == u"center" ? Qt::AlignHCenter : Qt::AlignLeft;
                columns.append(column);
                FReader->skipCurrentElement();
            } else if (FReader->name() == u"include") {
                Fail(QStringLiteral("<include> não é aceito dentro de <table>."));
            } else {
                // Bands, data blocks and tables written inside <table> become the block's
                // children.
                children.append(ParseNode());
            }
        }
        if (columns.isEmpty())
            Fail(QStringLiteral("<table> precisa de pelo menos uma <column>."));

        // For example, weights 20, 50 and 30 sum to 100, so the third column gets RelX 0.7 and
        // RelW 0.3.
        double total = 0;
        for (const auto &column : columns)
            total += column.Weight;

        // Cells are placed by fraction of the table width, while the band carries TableX and
        // TableWidth. Every cell is a stretching text item as tall as its band.
        auto makeCell = [&](double AOffset, double AWeight, const QString &AText, const TReportStyle &AStyle,
                            double AHeight) {
            TReportItem item;
            item.Type = TReportItem::Kind::Text;
            item.RelX = AOffset / total;
            item.RelW = AWeight / total;
            item.H = AHeight;
            item.Stretch = true;
            item.Style = AStyle;
            item.Text = CompileText(AText);
            return item;
        };
        auto makeBand = [&](double AHeight) {
            TReportBand band;
            band.Defined = true;
            band.Name = QStringLiteral("tabela de %1").arg(block->DataSet);
            band.Height = AHeight;
            band.IsTable = true;
            band.TableX = x;
            band.TableWidth = width;
            return band;
        };

        // The caption is 0.5 taller than the title row. min-space goes on the first header band,
        // which is the caption when there is one and the title row otherwise.
        if (!caption.isEmpty()) {
            TReportBand band = makeBand(headerHeight + 0.5);
            band.MinSpace = minSpace;
            TReportStyle style = captionStyle;
            band.Items.append(makeCell(0, total, caption, style, headerHeight + 0.5));
            block->Headers.append(band);
        }
        {
            TReportBand band = makeBand(headerHeight);
            if (caption.isEmpty())
                band.MinSpace = minSpace;
            double offset = 0;
            for (const auto &column : columns) {
                TReportStyle style = head;
                style.HAlign = column.Align;
                band.Items.append(makeCell(offset, column.Weight, column.Title, style, headerHeight));
                offset += column.Weight;
            }
            block->Headers.append(band);
        }
        {
            TReportBand band = makeBand(rowHeight);
            // The stripe is a borderless filled rect covering the full width, shown only on lines
            // where the "Line|even" condition holds. It is added before the cells in the band's
            // item list.
            if (zebra) {
                TReportItem stripe = makeCell(0, total, QString(), cell, rowHeight);
                stripe.Type = TReportItem::Kind::Rect;
                stripe.Style.Border.clear();
                stripe.Style.Fill = QColor(0xF3, 0xF6, 0xF9);
                stripe.HasCondition = true;
                stripe.Condition = CompileExpression(QStringLiteral("Line|even"));
                band.Items.append(stripe);
            }
            double offset = 0;
            for (const auto &column : columns) {
                TReportStyle style = cell;
                style.HAlign = column.Align;
                band.Items.append(makeCell(offset, column.Weight, column.Value, style, rowHeight));
                offset += column.Weight;
            }
            block->Row = band;
        }
        bool hasTotals = false;
        for (const auto &column : columns)
            hasTotals = hasTotals || !column.Total.isEmpty();
        // Columns before the first one with a total merge into one right-aligned label cell. For
        // columns A, B and C with a total only on C, the label spans A+B and the total sits at C's
        // offset. After the first total, columns without one get an empty title-styled cell, and
        // when the first column has a total there is no label.
        if (hasTotals) {
            TReportBand band = makeBand(headerHeight);
            double offset = 0;
            double labelWidth = 0;
            bool labelPlaced = false;
            for (const auto &column : columns) {
                if (column.Total.isEmpty() && !labelPlaced) {
                    labelWidth += column.Weight;
                    offset += column.Weight;
                    continue;
                }
                if (!labelPlaced) {
                    labelPlaced = true;
                    if (labelWidth > 0) {
                        TReportStyle style = head;
                        style.HAlign = Qt::AlignRight;
                        band.Items.append(makeCell(0, labelWidth, totalLabel, style, headerHeight));
                    }
                }
                TReportStyle style = head;
                style.HAlign = column.Align;
                band.Items.append(makeCell(offset, column.Weight, column.Total, style, headerHeight));
                offset += column.Weight;
            }
            block->Footers.append(band);
        }
        if (!emptyText.isEmpty()) {
            TReportBand band = makeBand(rowHeight + 1);
            TReportStyle style = cell;
            style.Italic = true;
            style.HAlign = Qt::AlignHCenter;
            style.Color = QColor(0x55, 0x55, 0x55);
            band.Items.append(makeCell(0, total, emptyText, style, rowHeight + 1));
            block->Empty = band;
        }
        block->Children = children;
        return block;
    }
};

} // namespace

// Landscape swaps the sides: A4 at 210 × 297 mm becomes 297 × 210.
QSizeF TReportTemplate::PageSizeMm() const
{
    const QSizeF size = PageSize.size(QPageSize::Millimeter);
    return Orientation == QPageLayout::Landscape ? size.transposed() : size;
}

std::shared_ptr<const TReportTemplate> TReportTemplate::LoadFromFile(const QString &AFileName)
{
    QFile file(AFileName);
    // Existence is checked before opening so that a missing template and an unreadable one give
    // different messages.
    if (!file.exists())
        throw ExceptionQuenlora(QStringLiteral("Modelo de relatório não encontrado: \"%1\".")
                                    .arg(QDir::toNativeSeparators(AFileName)),
                                QStringLiteral("TReportTemplate"), QStringLiteral("Quenlora.Report.Template"));
    if (!file.open(QIODevice::ReadOnly))
        throw ExceptionQuenlora(QStringLiteral("Não foi possível abrir o modelo de relatório \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(AFileName), file.errorString()),
                                QStringLiteral("TReportTemplate"), QStringLiteral("Quenlora.Report.Template"));
    // The base folder is the template's own folder, so relative includes and image sources resolve
    // next to it.
    return LoadFromText(QString::fromUtf8(file.readAll()), QFileInfo(AFileName).absolutePath(), AFileName);
}

std::shared_ptr<const TReportTemplate> TReportTemplate::LoadFromText(const QString &AText, const QString &ABaseDir,
                                                                     const QString &AFileName)
{
    // The parser fills this object as it reads. If parsing raises, the object is dropped;
    // otherwise callers only ever get it as const.
    auto result = std::make_shared<TReportTemplate>();
    result->FileName = AFileName;
    TTemplateParser parser(*result);
    parser.ParseRoot(AText, ABaseDir, AFileName);
    return result;
}
