/*
 * Holds the application's colour palette and turns it into Qt style sheets and round status icons.
 * Each TCor role has one row in a constant table that gives its sheet name and RGB value. A
 * compile-time check keeps the row order equal to the enum order, so Cor can index the table
 * directly. Sheets name roles after "@", and ComCores replaces each name with "#rrggbb" text
 * before the sheet is returned. DesenharIcone paints a marker for each TIconeLista value using
 * colours from the same palette.
 */
#include "view/tema/TTema.h"

#include "view/template/TViewTemplate.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace TTema {

namespace {

// One palette role: its enum value, the name used in a sheet, and its colour as 0xRRGGBB. QColor
// reads the value and makes the colour opaque.
struct TPapel {
    TCor Cor;
    QLatin1StringView Nome; // as written in a sheet after "@"
    QRgb Valor;
};

// One line per role, in the order of TCor.
constexpr TPapel Papeis[] = {
    {TCor::Primaria, "Primaria"_L1, 0x086FFB},
    {TCor::PrimariaEscura, "PrimariaEscura"_L1, 0x0A5ED3},
    {TCor::PrimariaClara, "PrimariaClara"_L1, 0x1F80FF},
    {TCor::PrimariaPressionada, "PrimariaPressionada"_L1, 0x0659C9},
    {TCor::PrimariaProfunda, "PrimariaProfunda"_L1, 0x0B4FAE},
    {TCor::PrimariaFundo, "PrimariaFundo"_L1, 0xF4F8FF},
    {TCor::Sucesso, "Sucesso"_L1, 0x0CA950},
    {TCor::SucessoEscuro, "SucessoEscuro"_L1, 0x0A9446},
    {TCor::SucessoClaro, "SucessoClaro"_L1, 0x12BF5D},
    {TCor::SucessoFundo, "SucessoFundo"_L1, 0xE8F7EE},
    {TCor::SucessoRealce, "SucessoRealce"_L1, 0xC9EFD8},
    {TCor::SucessoTexto, "SucessoTexto"_L1, 0x08703A},
    {TCor::Perigo, "Perigo"_L1, 0xC0392B},
    {TCor::PerigoFundo, "PerigoFundo"_L1, 0xFBEDEB},
    {TCor::PerigoClaro, "PerigoClaro"_L1, 0xD6452B},
    {TCor::PerigoRealce, "PerigoRealce"_L1, 0xFDE3DE},
    {TCor::Alerta, "Alerta"_L1, 0xF39C12},
    {TCor::AvisoBorda, "AvisoBorda"_L1, 0xFFBE2E},
    {TCor::AvisoFundo, "AvisoFundo"_L1, 0xFFF4E5},
    {TCor::AvisoTexto, "AvisoTexto"_L1, 0x8A4B00},
    {TCor::AtualizacaoFundo, "AtualizacaoFundo"_L1, 0xFAF3D1},
    {TCor::AtualizacaoTexto, "AtualizacaoTexto"_L1, 0x6B4E00},
    {TCor::Titulo, "Titulo"_L1, 0x0B4F6C},
    {TCor::Marinho, "Marinho"_L1, 0x163250},
    {TCor::MarinhoEscuro, "MarinhoEscuro"_L1, 0x10263D},
    {TCor::Texto, "Texto"_L1, 0x1F2D3D},
    {TCor::TextoSecao, "TextoSecao"_L1, 0x2B3A4A},
    {TCor::TextoSuave, "TextoSuave"_L1, 0x5B6B7B},
    {TCor::TextoDiscreto, "TextoDiscreto"_L1, 0x6A7A8B},
    {TCor::TextoDesativado, "TextoDesativado"_L1, 0xA3ADB8},
    {TCor::MenuDesativado, "MenuDesativado"_L1, 0x9AA5B1},
    {TCor::Rotulo, "Rotulo"_L1, 0x3C4B5C},
    {TCor::IconeCampo, "IconeCampo"_L1, 0x7A8A9B},
    {TCor::Borda, "Borda"_L1, 0xC9D2DC},
    {TCor::BordaMenu, "BordaMenu"_L1, 0xD5DCE4},
    {TCor::BordaMenuSuspenso, "BordaMenuSuspenso"_L1, 0xCFD7E0},
    {TCor::BordaCartao, "BordaCartao"_L1, 0xD8E0E8},
    {TCor::Linha, "Linha"_L1, 0xE3E7EC},
    {TCor::Fundo, "Fundo"_L1, 0xF4F6F9},
    {TCor::FundoPrincipal, "FundoPrincipal"_L1, 0xEEF2F6},
    {TCor::FundoAlternado, "FundoAlternado"_L1, 0xF7F9FB},
    {TCor::FundoDesativado, "FundoDesativado"_L1, 0xF2F4F7},
    {TCor::Selecao, "Selecao"_L1, 0xDCEBFD},
    {TCor::RealceSuave, "RealceSuave"_L1, 0xE3EBF5},
    {TCor::Aba, "Aba"_L1, 0xDFE6EE},
    {TCor::AbaRealce, "AbaRealce"_L1, 0xE8EEF4},
    {TCor::AbaFecharRealce, "AbaFecharRealce"_L1, 0xF3C9BD},
    {TCor::LateralTexto, "LateralTexto"_L1, 0xE9F1F9},
    {TCor::LateralSubtitulo, "LateralSubtitulo"_L1, 0x9FC0DE},
    {TCor::LateralCategoria, "LateralCategoria"_L1, 0x7D9BB9},
    {TCor::LateralDesativado, "LateralDesativado"_L1, 0x6C829A},
    {TCor::BannerTexto, "BannerTexto"_L1, 0xE6F0FF},
    {TCor::BannerTextoSuave, "BannerTextoSuave"_L1, 0xD7E7FF},
    {TCor::BannerTextoDiscreto, "BannerTextoDiscreto"_L1, 0xCFE0F5},
    {TCor::Branco, "Branco"_L1, 0xFFFFFF},
};

// Checks at compile time that row i holds TCor(i) for every row and that the row count is
// TCor::Branco plus one. A row that is moved, or missing before Branco, therefore stops the build.
constexpr bool NaOrdem()
{
    for (std::size_t i = 0; i < std::size(Papeis); ++i)
        if (Papeis[i].Cor != TCor(i))
            return false;
    return std::size(Papeis) == std::size_t(TCor::Branco) + 1;
}
static_assert(NaOrdem(), "every role has one line in Papeis, in the order of TCor");

// Replaces the palette's role names ("@Primaria") in a sheet by their colours.
QString ComCores(const QString &AFolha)
{
    // Static, so the pattern is compiled once. The letter run is greedy, so "@PrimariaEscura" is
    // read whole and never as "@Primaria" followed by text, and a digit, dash or space ends the
    // name.
    static const QRegularExpression nome(u"@([A-Za-z]+)"_s);
    QString folha;
    folha.reserve(AFolha.size());
    // fim marks where the untouched text after the previous match starts.
    qsizetype fim = 0;
    for (auto it = nome.globalMatch(AFolha); it.hasNext();) {
        const QRegularExpressionMatch achado = it.next();
        // For "a:@Borda;", the first pass copies "a:", replaces "@Borda" with "#c9d2dc" and moves
        // fim past it; the final append then adds ";".
        folha += QStringView(AFolha).sliced(fim, achado.capturedStart() - fim);
        // A linear search over the table; capture 1 excludes the "@".
        const auto papel = std::find_if(std::begin(Papeis), std::end(Papeis),
                                        [&](const TPapel &APapel) { return APapel.Nome == achado.capturedView(1); });
        if (papel != std::end(Papeis)) {
            folha += QColor(papel->Valor).name();
        } else {
            // An unknown name is logged and left in the sheet as written, "@" included.
            qWarning("TTema: unknown colour role %s", qPrintable(achado.captured()));
            folha += achado.capturedView();
        }
        fim = achado.capturedEnd();
    }
    // The text after the last match, or the whole sheet when nothing matched, is copied last.
    folha += QStringView(AFolha).sliced(fim);
    return folha;
}

} // namespace

// Indexes the table by the enum value, which the static_assert above keeps aligned with the rows.
QColor Cor(TCor ACor)
{
    return QColor(Papeis[std::size_t(ACor)].Valor);
}

// Returns lowercase "#rrggbb", for example "#086ffb" for Primaria.
QString Hex(TCor ACor)
{
    return Cor(ACor).name();
}

// Substitutes on every call; nothing is cached.
QString Folha(const QString &AFolhaComPapeis)
{
    return ComCores(AFolhaComPapeis);
}

QString FolhaCadastro()
{
    // Built once on the first call and shared by later calls. Every role named here must exist in
    // the table, or it stays as "@Name" in the result.
    static const QString folha = ComCores(uR"(
    TViewTemplate { background: @Fundo; }
    #lblTitulo { color: @Titulo; font-size: 20px; font-weight: 600; padding: 4px 2px; }
    #lblPai { color: @TextoSuave; font-size: 13px; padding: 0px 2px; }
    #TabLista, #TabCadastro { background: @Branco; border: 1px solid @Linha; border-radius: 8px; }
    #LayoutCadastroEdit { background: @Branco; }
    #LayoutCadastroEdit QLabel { color: @Rotulo; }
    QLineEdit, QPlainTextEdit, QComboBox, QDateEdit, QDateTimeEdit {
        border: 1px solid @Borda; border-radius: 5px; padding: 5px 7px; background: @Branco; }
    QComboBox::drop-down, QDateEdit::drop-down, QDateTimeEdit::drop-down {
        subcontrol-origin: padding; subcontrol-position: center right; width: 22px;
        border: none; background: transparent; }
    QComboBox::down-arrow, QDateEdit::down-arrow, QDateTimeEdit::down-arrow {
        image: url(:/icons/seta-baixo.svg); width: 12px; height: 12px; }
    QComboBox QAbstractItemView { background: @Branco; color: @Texto; outline: none;
        selection-background-color: @Selecao; selection-color: @Texto; }
    QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QDateEdit:focus, QDateTimeEdit:focus {
        border-color: @Primaria; background: @PrimariaFundo; }
    QCheckBox:focus { background: @PrimariaFundo; color: @PrimariaProfunda; border-radius: 4px; }
    QLineEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled, QDateEdit:disabled, QDateTimeEdit:disabled {
        background: @FundoDesativado; color: @Rotulo; }
    QToolButton[estilo="primario"] { background: @Primaria; color: white; border: 2px solid @Primaria; border-radius: 5px; padding: 6px 15px; }
    QToolButton[estilo="primario"]:hover { background: @PrimariaEscura; }
    QToolButton[estilo="perigo"] { background: @Branco; color: @Perigo; border: 1px solid @Perigo; border-radius: 5px; padding: 7px 16px; }
    QToolButton[estilo="perigo"]:hover { background: @PerigoFundo; }
    QToolButton[estilo="normal"] { background: @Branco; color: @Texto; border: 1px solid @Borda; border-radius: 5px; padding: 7px 16px; }
    QToolButton[estilo="normal"]:hover { background: @FundoAlternado; }
    QToolButton[estilo="sucesso"] { background: @Sucesso; color: white; border: 2px solid @Sucesso; border-radius: 5px; padding: 6px 15px; }
    QToolButton[estilo="sucesso"]:hover { background: @SucessoEscuro; }
    QToolButton[estilo="pesquisa"] { background: @FundoAlternado; color: @Texto; border: 1px solid @Borda; border-radius: 5px; padding: 5px 10px; }
    QToolButton:disabled { background: @FundoDesativado; color: @TextoDesativado; border: 1px solid @Linha; }
    QToolButton:focus { border: 2px solid @Titulo; }
    QListView { border: 1px solid @Linha; border-radius: 6px; outline: none; background: @Branco; }
    QListView:focus { border: 2px solid @Primaria; }
)"_s);
    return folha;
}

// Recomputed on each call, unlike FolhaCadastro.
QString FolhaRotuloPesquisa()
{
    return ComCores(u"QLabel { border: 1px solid @Borda; border-radius: 5px; padding: 5px 7px; background: @FundoAlternado; }"_s);
}

QString FolhaProgresso()
{
    return ComCores(u"QProgressBar { border: 1px solid @Borda; border-radius: 4px; background: @FundoDesativado; "
                    "text-align: center; font-size: 10px; } QProgressBar::chunk { background: @Primaria; border-radius: 3px; }"_s);
}

// Draws a filled circle in the icon's role colour with a white glyph on it; save and restore leave
// the painter's state as the caller had it.
void DesenharIcone(QPainter *APainter, const QRect &ARect, TIconeLista AIcone)
{
    // Nenhum paints nothing and leaves the painter untouched.
    if (AIcone == TIconeLista::Nenhum)
        return;
    QColor fundo;
    // Concluido and Receita share the success colour, and Alerta and Despesa share the danger
    // colour; the glyph below tells each pair apart.
    switch (AIcone) {
    case TIconeLista::Concluido:
    case TIconeLista::Receita: fundo = Cor(TCor::Sucesso); break;
    case TIconeLista::Pendente: fundo = Cor(TCor::Alerta); break;
    case TIconeLista::Alerta:
    case TIconeLista::Despesa: fundo = Cor(TCor::Perigo); break;
    case TIconeLista::Cancelado: fundo = Cor(TCor::TextoSuave); break;
    case TIconeLista::Nenhum: return;
    }
    APainter->save();
    APainter->setRenderHint(QPainter::Antialiasing);
    // The circle is capped at 26 pixels. For a 40×30 rect at the origin, the side is 26, the QRect
    // centre is (19, 14), and the circle spans (6, 1) to (32, 27).
    const int lado = std::min({ARect.width(), ARect.height(), 26});
    const QRectF circulo(ARect.center().x() - lado / 2.0, ARect.center().y() - lado / 2.0, lado, lado);
    APainter->setPen(Qt::NoPen);
    APainter->setBrush(fundo);
    APainter->drawEllipse(circulo);
    // Round caps and joins keep the short strokes smooth at the 2.4-pixel width.
    APainter->setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    APainter->setBrush(Qt::NoBrush);
    const QPointF c = circulo.center();
    // Glyphs use fixed offsets of up to 6 pixels from the centre: a tick, a plus for Pendente and
    // Receita, a minus, an exclamation mark, and a cross.
    switch (AIcone) {
    case TIconeLista::Concluido: {
        QPainterPath marca;
        marca.moveTo(c + QPointF(-6, 0));
        marca.lineTo(c + QPointF(-2, 4));
        marca.lineTo(c + QPointF(6, -5));
        APainter->drawPath(marca);
        break;
    }
    case TIconeLista::Pendente:
    case TIconeLista::Receita:
        APainter->drawLine(c + QPointF(0, -6), c + QPointF(0, 6));
        APainter->drawLine(c + QPointF(-6, 0), c + QPointF(6, 0));
        break;
    case TIconeLista::Despesa:
        APainter->drawLine(c + QPointF(-6, 0), c + QPointF(6, 0));
        break;
    case TIconeLista::Alerta:
        APainter->drawLine(c + QPointF(0, -6), c + QPointF(0, 2));
        APainter->drawPoint(c + QPointF(0, 6));
        break;
    case TIconeLista::Cancelado:
        APainter->drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
        APainter->drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
        break;
    case TIconeLista::Nenhum: break;
    }
    APainter->restore();
}

} // namespace TTema
