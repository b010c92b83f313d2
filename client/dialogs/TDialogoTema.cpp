/*
 * Base look for the program's dialogs on top of TRoundedDialog: a white body, a title strip whose
 * label mirrors the window title, and a content column above a right-aligned button row. Callers
 * fill Conteudo() and add buttons through Botao. Each button's "estilo" property selects one rule
 * of a shared style sheet. That sheet is built once through TTema::Folha and reused by every
 * dialog. An optional size grip stays in the bottom-right corner because resizeEvent moves it on
 * every resize.
 */
#include "dialogs/TDialogoTema.h"

#include "dialogs/TVKMessageIcons.h"
#include "view/tema/TTema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Paints one of the message icons. The constructor looks up the path and the accent colour once
// from the TIcon, and every paint draws them.
class TIconeDialogo final : public QWidget {
public:
    TIconeDialogo(QWidget *AParent, TIcon AIcone, int ALado)
        : QWidget(AParent), FCaminho(VKIconPath(AIcone)), FCor(VKAccentColor(AIcone))
    {
        // Square and fixed, so layouts cannot stretch the icon.
        setFixedSize(ALado, ALado);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Inset 2 pixels on each side: with the default 48-pixel side, the path is drawn into the
        // rectangle from (2,2) to (46,46).
        VKPaintPath(painter, FCaminho, QRectF(rect()).adjusted(2, 2, -2, -2), FCor);
    }

private:
    QPainterPath FCaminho;
    QColor FCor;
};

} // namespace

TDialogoTema::TDialogoTema(QWidget *AParent)
    : TRoundedDialog(AParent)
{
    SetBackgroundColor(TTema::Cor(TTema::TCor::Branco));
    SetTitleColor(TTema::Cor(TTema::TCor::Marinho));
    // The sheet is set on the dialog itself, so it also reaches child widgets added later.
    setStyleSheet(Folha());

    // Titles may hold record texts: always shown as typed.
    FTitulo = new QLabel(TitleStrip());
    FTitulo->setObjectName(u"lbl_Title"_s);
    FTitulo->setTextFormat(Qt::PlainText);
    auto *faixa = new QHBoxLayout(TitleStrip());
    faixa->setContentsMargins(18, 8, 18, 8);
    faixa->addWidget(FTitulo, 1);

    FBotoes = new QHBoxLayout;
    FBotoes->setSpacing(10);
    // The stretch comes first, and Botao adds each button after it, so buttons stay right-aligned
    // in creation order.
    FBotoes->addStretch(1);
    FConteudo = new QVBoxLayout;
    FConteudo->setSpacing(10);
    // Stretch factor 1 gives spare height to the content, which keeps the buttons at the bottom.
    ContentLayout()->addLayout(FConteudo, 1);
    ContentLayout()->addSpacing(4);
    ContentLayout()->addLayout(FBotoes);
}

void TDialogoTema::SetTitulo(const QString &ATitulo)
{
    setWindowTitle(ATitulo);
    FTitulo->setText(ATitulo);
}

QPushButton *TDialogoTema::Botao(const QString &ATexto, TEstilo AEstilo, const QString &ANome)
{
    auto *botao = new QPushButton(ATexto, this);
    if (!ANome.isEmpty())
        botao->setObjectName(ANome);
    // Indexed by int(AEstilo), so this list must follow the order of TEstilo's values; each text
    // matches a QPushButton[estilo=...] rule in Folha().
    static const char *const estilos[] = {"primario", "normal", "sucesso", "perigo"};
    botao->setProperty("estilo", QString::fromLatin1(estilos[int(AEstilo)]));
    botao->setCursor(Qt::PointingHandCursor);
    // Every button is at least 110 pixels wide, so short labels such as "OK" match longer ones.
    botao->setMinimumWidth(110);
    FBotoes->addWidget(botao);
    return botao;
}

QWidget *TDialogoTema::Icone(TIcon AIcone, int ALado)
{
    auto *icone = new TIconeDialogo(this, AIcone, ALado);
    icone->setObjectName(u"imgIcon"_s);
    return icone;
}

void TDialogoTema::Redimensionavel()
{
    // A second call keeps the first grip instead of adding another.
    if (FCanto)
        return;
    FCanto = new QSizeGrip(this);
    FCanto->resize(FCanto->sizeHint());
    // Placed 4 pixels in from the bottom-right corner. A free child does not follow the dialog's
    // size, so resizeEvent repeats this placement.
    FCanto->move(width() - FCanto->width() - 4, height() - FCanto->height() - 4);
    FCanto->show();
}

void TDialogoTema::resizeEvent(QResizeEvent *AEvent)
{
    TRoundedDialog::resizeEvent(AEvent);
    if (FCanto)
        FCanto->move(width() - FCanto->width() - 4, height() - FCanto->height() - 4);
}

QString TDialogoTema::Folha()
{
    // A function-local static: it is built on the first call, initialised once even when first
    // calls run concurrently, and returned unchanged afterwards.
    static const QString folha = TTema::Folha(uR"(
    #lbl_Title { color: white; font-weight: bold; font-size: 11pt; }
    QLabel { color: @Texto; }
    QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox {
        border: 1px solid @Borda; border-radius: 5px; padding: 5px 7px; background: @Branco; color: @Texto; }
    QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus, QSpinBox:focus {
        border-color: @Primaria; background: @PrimariaFundo; }
    QLineEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled { background: @FundoDesativado; color: @Rotulo; }
    QComboBox QAbstractItemView { background: @Branco; color: @Texto; outline: none;
        selection-background-color: @Selecao; selection-color: @Texto; }
    QCheckBox { color: @Texto; }
    QCheckBox:focus { background: @PrimariaFundo; color: @PrimariaProfunda; border-radius: 4px; }
    QTreeView, QTableView, QListView { border: 1px solid @Linha; border-radius: 6px; background: @Branco;
        alternate-background-color: @FundoAlternado; color: @Texto; outline: none;
        selection-background-color: @Selecao; selection-color: @Texto; }
    QTreeView:focus, QTableView:focus, QListView:focus { border: 2px solid @Primaria; }
    QHeaderView::section { background: @FundoAlternado; color: @Rotulo; border: none;
        border-bottom: 1px solid @Linha; padding: 5px 7px; font-weight: 600; }
    QPushButton { border-radius: 5px; padding: 7px 16px; font-weight: 600; }
    QPushButton[estilo="primario"] { background: @Primaria; color: white; border: 2px solid @Primaria; }
    QPushButton[estilo="primario"]:hover { background: @PrimariaEscura; }
    QPushButton[estilo="sucesso"] { background: @Sucesso; color: white; border: 2px solid @Sucesso; }
    QPushButton[estilo="sucesso"]:hover { background: @SucessoEscuro; }
    QPushButton[estilo="perigo"] { background: @Branco; color: @Perigo; border: 1px solid @Perigo; }
    QPushButton[estilo="perigo"]:hover { background: @PerigoFundo; }
    QPushButton[estilo="normal"] { background: @Branco; color: @Texto; border: 1px solid @Borda; }
    QPushButton[estilo="normal"]:hover { background: @FundoAlternado; }
    QPushButton:focus { border: 2px solid @Titulo; }
    QPushButton:disabled { background: @FundoDesativado; color: @TextoDesativado; border: 1px solid @Linha; }
)"_s);
    return folha;
}
