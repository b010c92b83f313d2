#include "view/tema/TTema.h"

#include "view/template/TViewTemplate.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TTema {

QColor Cor(TCor ACor)
{
    switch (ACor) {
    case TCor::Primaria: return QColor(0x086FFB);
    case TCor::PrimariaEscura: return QColor(0x0A5ED3);
    case TCor::Sucesso: return QColor(0x0CA950);
    case TCor::SucessoEscuro: return QColor(0x0A9446);
    case TCor::Perigo: return QColor(0xC0392B);
    case TCor::PerigoFundo: return QColor(0xFBEDEB);
    case TCor::Alerta: return QColor(0xF39C12);
    case TCor::Titulo: return QColor(0x0B4F6C);
    case TCor::Texto: return QColor(0x1F2D3D);
    case TCor::TextoSuave: return QColor(0x5B6B7B);
    case TCor::Rotulo: return QColor(0x3C4B5C);
    case TCor::Borda: return QColor(0xC9D2DC);
    case TCor::Linha: return QColor(0xE3E7EC);
    case TCor::Fundo: return QColor(0xF4F6F9);
    case TCor::FundoAlternado: return QColor(0xF7F9FB);
    case TCor::FundoDesativado: return QColor(0xF2F4F7);
    case TCor::Selecao: return QColor(0xDCEBFD);
    case TCor::Branco: return QColor(0xFFFFFF);
    }
    return {};
}

QString Hex(TCor ACor)
{
    return Cor(ACor).name();
}

namespace {

// Replaces the palette's role names ("@Primaria") in a sheet by their colours.
QString ComCores(QString AFolha)
{
    static const QList<std::pair<QString, TCor>> papeis = {
        {u"@PrimariaEscura"_s, TCor::PrimariaEscura}, {u"@Primaria"_s, TCor::Primaria},
        {u"@SucessoEscuro"_s, TCor::SucessoEscuro},   {u"@Sucesso"_s, TCor::Sucesso},
        {u"@PerigoFundo"_s, TCor::PerigoFundo},       {u"@Perigo"_s, TCor::Perigo},
        {u"@Alerta"_s, TCor::Alerta},                 {u"@Titulo"_s, TCor::Titulo},
        {u"@TextoSuave"_s, TCor::TextoSuave},         {u"@Texto"_s, TCor::Texto},
        {u"@Rotulo"_s, TCor::Rotulo},                 {u"@Borda"_s, TCor::Borda},
        {u"@Linha"_s, TCor::Linha},                   {u"@FundoAlternado"_s, TCor::FundoAlternado},
        {u"@FundoDesativado"_s, TCor::FundoDesativado}, {u"@Fundo"_s, TCor::Fundo},
        {u"@Selecao"_s, TCor::Selecao},               {u"@Branco"_s, TCor::Branco},
    };
    for (const auto &[nome, cor] : papeis)
        AFolha.replace(nome, Hex(cor));
    return AFolha;
}

} // namespace

QString Folha(const QString &AFolhaComPapeis)
{
    return ComCores(AFolhaComPapeis);
}

QString FolhaCadastro()
{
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
    QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QDateEdit:focus, QDateTimeEdit:focus { border-color: @Primaria; }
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
    QToolButton:disabled { background: @FundoDesativado; color: #A3ADB8; border: 1px solid @Linha; }
    QToolButton:focus { border: 2px solid @Titulo; }
    QListView { border: 1px solid @Linha; border-radius: 6px; outline: none; background: @Branco; }
    QListView:focus { border-color: @Primaria; }
)"_s);
    return folha;
}

QString FolhaRotuloPesquisa()
{
    return ComCores(u"QLabel { border: 1px solid @Borda; border-radius: 5px; padding: 5px 7px; background: @FundoAlternado; }"_s);
}

QString FolhaProgresso()
{
    return ComCores(u"QProgressBar { border: 1px solid @Borda; border-radius: 4px; background: @FundoDesativado; "
                    "text-align: center; font-size: 10px; } QProgressBar::chunk { background: @Primaria; border-radius: 3px; }"_s);
}

void DesenharIcone(QPainter *APainter, const QRect &ARect, TIconeLista AIcone)
{
    if (AIcone == TIconeLista::Nenhum)
        return;
    QColor fundo;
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
    const int lado = std::min({ARect.width(), ARect.height(), 26});
    const QRectF circulo(ARect.center().x() - lado / 2.0, ARect.center().y() - lado / 2.0, lado, lado);
    APainter->setPen(Qt::NoPen);
    APainter->setBrush(fundo);
    APainter->drawEllipse(circulo);
    APainter->setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    APainter->setBrush(Qt::NoBrush);
    const QPointF c = circulo.center();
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
