/*
 * Builds the home-page summary: a grid of clickable figure cards and a bar chart of monthly
 * receipts, all filled from one background reading. Atualizar asks FAcessos for the user's
 * permissions, re-lays the grid through Arrumar and hands the reading to FThread. The outcome
 * comes back to Mostrar or Falhou, which fill the cards, stamp the status line and emit
 * Atualizado. resizeEvent also runs Arrumar when the column count changes, reusing
 * FAcessosMostrados. A card click goes through NovoCartao's connection to FAbrir, with the card's
 * window key and a filter that FiltroDoCartao derives from FNumeros.
 */
#include "view/main/TViewPainelInicio.h"

#include "controller/TControllerThread.h"
#include "core/ExceptionQuenlora.h"
#include "model/connection/TModelConnectionFactory.h"
#include "utils/TQuenloraExceptions.h"
#include "view/financeiro/TViewContasParcelas.h"
#include "view/tema/TTema.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Upper bound on cards per row; Arrumar also resets the stretch of exactly this many grid columns,
// so a layout never uses more.
constexpr int kColunasMax = 4;
// Room a card needs for its largest figure ("R$ 00.000,00") at the panel's
// type size; narrower panels take fewer cards to a row.
constexpr int kLarguraCartao = 230;

// Money as shown on the cards and in the chart tooltip: the currency sign, a space, then TMoney's
// own display text.
QString Reais(TMoney AValor)
{
    return u"R$ "_s + AValor.ToDisplay();
}

// Singular only for exactly one; zero and every other count take the plural, so an empty sum reads
// "0 parcelas".
QString Parcelas(const TPainelSoma &ASoma)
{
    return ASoma.Quantidade == 1 ? u"1 parcela"_s : u"%1 parcelas"_s.arg(ASoma.Quantidade);
}

// Style sheet for the panel and its children; the @ names are theme colour names that the
// constructor passes through TTema::Folha before setStyleSheet. The lblValor[alerta="true"] rule
// is what SetAlerta switches on.
const char *const Folha = R"(
TViewPainelInicio { background: transparent; }
QLabel#lblPainel { color: @TextoSecao; font-size: 12pt; font-weight: bold; }
QLabel#lblPainelSituacao { color: @TextoDiscreto; font-size: 9pt; }
TCartaoPainel, QFrame#quadroGrafico { background: @Branco; border: 1px solid @BordaCartao; border-radius: 12px; }
TCartaoPainel:hover { border-color: @Primaria; background: @PrimariaFundo; }
TCartaoPainel:focus { border: 2px solid @Primaria; }
QLabel#lblValor { color: @Marinho; font-size: 20pt; font-weight: 600; background: transparent; border: none; }
QLabel#lblValor[alerta="true"] { color: @Perigo; }
QLabel#lblLegenda { color: @Texto; font-size: 10pt; background: transparent; border: none; }
QLabel#lblDetalhe { color: @TextoSuave; font-size: 9pt; background: transparent; border: none; }
QLabel#lblGrafico { color: @Texto; font-size: 10pt; background: transparent; border: none; }
QToolButton#btnAtualizarPainel { background: @Branco; color: @Texto; border: 1px solid @Borda; border-radius: 5px; padding: 4px 12px; }
QToolButton#btnAtualizarPainel:hover { background: @FundoAlternado; }
QToolButton#btnAtualizarPainel:focus { border: 2px solid @Titulo; }
)";

} // namespace

// ------------------------------------------------------------------ card

TCartaoPainel::TCartaoPainel(const QString &ANome, const QString &ALegenda, QWidget *AParent) : QFrame(AParent)
{
    // The object name is the key the panel uses for this card in FCartoes, FOrdem, Arrumar and
    // FiltroDoCartao, and it is what CartoesVisiveis reports.
    setObjectName(ANome);
    // Lets the style sheet's background, border and hover rules for TCartaoPainel paint on this
    // subclass.
    setAttribute(Qt::WA_StyledBackground);
    // Strong focus lets Tab reach the card, so keyPressEvent can open it and the :focus border
    // shows.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(170, 96);
    // Cards widen to share a row but keep a fixed height, so rows stay even however much vertical
    // room the panel has.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(2);
    // Shows a dash until Mostrar gives the first figure.
    FValor = new QLabel(u"–"_s, this);
    FValor->setObjectName(u"lblValor"_s);
    FLegenda = new QLabel(ALegenda, this);
    FLegenda->setObjectName(u"lblLegenda"_s);
    FLegenda->setWordWrap(true);
    FDetalhe = new QLabel(this);
    FDetalhe->setObjectName(u"lblDetalhe"_s);
    layout->addWidget(FValor);
    layout->addWidget(FLegenda);
    layout->addWidget(FDetalhe);
    layout->addStretch(1);
    setToolTip(ALegenda);
}

void TCartaoPainel::Mostrar(const QString &AValor, const QString &ADetalhe)
{
    FValor->setText(AValor);
    FDetalhe->setText(ADetalhe);
    // An empty detail hides the line, so a card given no detail leaves no blank row under its
    // legend.
    FDetalhe->setVisible(!ADetalhe.isEmpty());
}

void TCartaoPainel::SetAlerta(bool AAlerta)
{
    // Skips the repolish when the state is unchanged, which is the common case on each refresh.
    if (FValor->property("alerta").toBool() == AAlerta)
        return;
    FValor->setProperty("alerta", AAlerta);
    // Style sheet property selectors are not re-evaluated when a dynamic property changes;
    // unpolish and then polish make lblValor pick up or drop the alert colour.
    FValor->style()->unpolish(FValor);
    FValor->style()->polish(FValor);
}

bool TCartaoPainel::Alerta() const { return FValor->property("alerta").toBool(); }

QString TCartaoPainel::Valor() const { return FValor->text(); }
QString TCartaoPainel::Detalhe() const { return FDetalhe->text(); }
QString TCartaoPainel::Legenda() const { return FLegenda->text(); }

void TCartaoPainel::mouseReleaseEvent(QMouseEvent *AEvent)
{
    // Fires only when the left button is released inside the card, so pressing and then dragging
    // off the card cancels the click; other buttons go on to QFrame.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint())) {
        AEvent->accept();
        emit Acionado();
        return;
    }
    QFrame::mouseReleaseEvent(AEvent);
}

void TCartaoPainel::keyPressEvent(QKeyEvent *AEvent)
{
    // Only a bare Enter, Return or Space opens the card; with any modifier held, the key goes on
    // to QFrame.
    if (AEvent->modifiers() == Qt::NoModifier
        && (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter || AEvent->key() == Qt::Key_Space)) {
        AEvent->accept();
        emit Acionado();
        return;
    }
    QFrame::keyPressEvent(AEvent);
}

// ------------------------------------------------------------------ chart

TGraficoMeses::TGraficoMeses(QWidget *AParent) : QWidget(AParent)
{
    setObjectName(u"graficoRecebido"_s);
    setMinimumHeight(130);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TGraficoMeses::SetMeses(const QList<QPair<QDate, TMoney>> &AMeses)
{
    // Keeps the list for paintEvent and Meses(); the tooltip gives each month as abbreviated month
    // and two-digit year with its amount, one per line, in list order.
    FMeses = AMeses;
    QStringList dica;
    for (const auto &[mes, valor] : std::as_const(FMeses))
        dica.append(QLocale().toString(mes, u"MMM/yy"_s) + u": "_s + Reais(valor));
    setToolTip(dica.join(u'\n'));
    // Only schedules a repaint; the bars are drawn in paintEvent.
    update();
}

void TGraficoMeses::paintEvent(QPaintEvent *AEvent)
{
    Q_UNUSED(AEvent);
    // With no months nothing is drawn, not even the month labels.
    if (FMeses.isEmpty())
        return;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics medida = fontMetrics();
    // A bottom strip of one text line plus 4 pixels is kept for the month labels under the bars.
    const int rodape = medida.height() + 4;
    const QRect area = rect().adjusted(4, 4, -4, -rodape);
    TMoney maior;
    // The tallest value sets the scale; each bar's height is relative to it.
    for (const auto &mes : std::as_const(FMeses))
        maior = std::max(maior, mes.second);
    // Each month gets an equal slot: 12 months in a 600-pixel area give 50 pixels each.
    const double largura = double(area.width()) / FMeses.size();
    for (qsizetype i = 0; i < FMeses.size(); ++i) {
        const auto &[mes, valor] = FMeses.at(i);
        const double x = area.left() + i * largura;
        // Example: with a maximum of 1000 and an area 100 pixels high, a month of 250 gives
        // proportion 0.25 and a 25-pixel bar. If the maximum is not positive, every bar scales to
        // zero.
        const double proporcao = maior.Raw() > 0 ? valor.ToDouble() / maior.ToDouble() : 0.0;
        // A floor keeps every month visible: 2 pixels for any positive amount and 1 pixel for zero
        // or less, so a tiny month is never lost.
        const double altura = std::max(proporcao * area.height(), valor.Raw() > 0 ? 2.0 : 1.0);
        // The bar spans the middle 64% of its slot, with 18% empty on each side; in a 50-pixel
        // slot it is 32 pixels wide and starts 9 pixels in.
        const QRectF barra(x + largura * 0.18, area.bottom() - altura, largura * 0.64, altura);
        // The last entry is drawn in the primary colour with darker label text; the others use the
        // card border colour.
        const bool atual = i == FMeses.size() - 1;
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(TTema::Cor(atual ? TTema::TCor::Primaria : TTema::TCor::BordaCartao));
        pintor.drawRoundedRect(barra, 2, 2);
        pintor.setPen(TTema::Cor(atual ? TTema::TCor::Texto : TTema::TCor::TextoSuave));
        // The label is the locale's short month name, cut to at most three characters and centred
        // under the slot.
        pintor.drawText(QRectF(x, area.bottom() + 2, largura, rodape), Qt::AlignHCenter | Qt::AlignTop,
                        QLocale().toString(mes, u"MMM"_s).left(3));
    }
}

// ------------------------------------------------------------------ panel

TViewPainelInicio::TViewPainelInicio(QWidget *AParent) : QFrame(AParent)
{
    setObjectName(u"PainelInicio"_s);
    setStyleSheet(TTema::Folha(QString::fromUtf8(Folha)));
    FThread = TControllerThread::New();
    FThread->Contexto(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *cabecalho = new QHBoxLayout();
    auto *titulo = new QLabel(u"Resumo do escritório"_s, this);
    titulo->setObjectName(u"lblPainel"_s);
    FSituacao = new QLabel(this);
    FSituacao->setObjectName(u"lblPainelSituacao"_s);
    FBtnAtualizar = new QToolButton(this);
    FBtnAtualizar->setObjectName(u"btnAtualizarPainel"_s);
    FBtnAtualizar->setText(u"Atualizar"_s);
    FBtnAtualizar->setToolTip(u"Atualizar o resumo"_s);
    FBtnAtualizar->setCursor(Qt::PointingHandCursor);
    connect(FBtnAtualizar, &QToolButton::clicked, this, QuenloraGuard([this] { Atualizar(); }));
    cabecalho->addWidget(titulo);
    cabecalho->addSpacing(12);
    cabecalho->addWidget(FSituacao, 1);
    cabecalho->addWidget(FBtnAtualizar);
    layout->addLayout(cabecalho);

    FGrade = new QGridLayout();
    FGrade->setSpacing(14);
    layout->addLayout(FGrade);

    // Creation order here becomes FOrdem, the order in which Arrumar fills the grid left to right
    // and top to bottom. The third argument is the window key passed to FAbrir on a click.
    NovoCartao(u"cardReceberSemana"_s, u"A receber nos próximos 7 dias"_s, u"ContasReceber"_s);
    NovoCartao(u"cardReceberVencidas"_s, u"Contas a receber vencidas"_s, u"ContasReceber"_s);
    NovoCartao(u"cardPagarSemana"_s, u"A pagar nos próximos 7 dias"_s, u"ContasPagar"_s);
    NovoCartao(u"cardPagarVencidas"_s, u"Contas a pagar vencidas"_s, u"ContasPagar"_s);
    NovoCartao(u"cardSolicitacoesColeta"_s, u"Solicitações em coleta"_s, u"Solicitação"_s);
    NovoCartao(u"cardPatrimoniosExpedidos"_s, u"Patrimônios expedidos"_s, u"ExpedicaoSaida"_s);
    NovoCartao(u"cardPropostasMes"_s, u"Propostas do mês"_s, u"Proposta"_s);
    NovoCartao(u"cardRecebidoMes"_s, u"Recebido no mês"_s, u"ContasReceber"_s);

    FQuadroGrafico = new QFrame(this);
    FQuadroGrafico->setObjectName(u"quadroGrafico"_s);
    auto *quadro = new QVBoxLayout(FQuadroGrafico);
    quadro->setContentsMargins(16, 10, 16, 10);
    auto *legenda = new QLabel(u"Recebido nos últimos 12 meses"_s, FQuadroGrafico);
    legenda->setObjectName(u"lblGrafico"_s);
    FGrafico = new TGraficoMeses(FQuadroGrafico);
    quadro->addWidget(legenda);
    quadro->addWidget(FGrafico, 1);
    layout->addWidget(FQuadroGrafico);
    // Lays out with default-built accesses until the first Atualizar asks FAcessos for the real
    // ones.
    Arrumar({});
}

TViewPainelInicio::~TViewPainelInicio() = default;

TCartaoPainel *TViewPainelInicio::NovoCartao(const QString &ANome, const QString &ALegenda, const QString &AChave)
{
    auto *cartao = new TCartaoPainel(ANome, ALegenda, this);
    // ANome and AChave are captured by value. FAbrir is checked at click time, so SetAbrir may
    // come after the cards exist, and the filter is built from whatever FNumeros holds at that
    // moment.
    connect(cartao, &TCartaoPainel::Acionado, this, QuenloraGuard([this, ANome, AChave] {
                if (FAbrir)
                    FAbrir(AChave, FiltroDoCartao(ANome));
            }));
    FCartoes.insert(ANome, cartao);
    FOrdem.append(ANome);
    return cartao;
}

void TViewPainelInicio::Arrumar(const TPainelAcessos &AAcessos)
{
    // Maps each card name to the access that unlocks it; a name missing here reads as false and
    // stays hidden. cardRecebidoMes goes with ContasReceber, like the chart.
    const QHash<QString, bool> permitido = {
        {u"cardReceberSemana"_s, AAcessos.ContasReceber},   {u"cardReceberVencidas"_s, AAcessos.ContasReceber},
        {u"cardRecebidoMes"_s, AAcessos.ContasReceber},     {u"cardPagarSemana"_s, AAcessos.ContasPagar},
        {u"cardPagarVencidas"_s, AAcessos.ContasPagar},     {u"cardSolicitacoesColeta"_s, AAcessos.Solicitacao},
        {u"cardPatrimoniosExpedidos"_s, AAcessos.Expedicao}, {u"cardPropostasMes"_s, AAcessos.Proposta},
    };
    // Remembered so resizeEvent can re-lay the grid without asking FAcessos again.
    FAcessosMostrados = AAcessos;
    // Columns come from the width: 700 pixels gives 700 / 230 = 3; anything under 230 gives 0,
    // raised to 1; 920 or more is capped at 4.
    FColunas = std::clamp(width() / kLarguraCartao, 1, kColunasMax);
    // Re-laid every time: a card the user may not see leaves no gap.
    for (const QString &nome : std::as_const(FOrdem))
        FGrade->removeWidget(FCartoes.value(nome));
    // Only shown cards take positions: 5 shown cards in 3 columns fill row 0 at columns 0 to 2,
    // then row 1 at columns 0 and 1.
    int posicao = 0;
    for (const QString &nome : std::as_const(FOrdem)) {
        TCartaoPainel *cartao = FCartoes.value(nome);
        const bool mostrar = permitido.value(nome);
        cartao->setVisible(mostrar);
        if (mostrar) {
            FGrade->addWidget(cartao, posicao / FColunas, posicao % FColunas);
            ++posicao;
        }
    }
    // All kColunasMax columns are set each time, so a change from 4 to 2 columns zeroes the
    // stretch that columns 2 and 3 kept from before.
    for (int coluna = 0; coluna < kColunasMax; ++coluna)
        FGrade->setColumnStretch(coluna, coluna < FColunas ? 1 : 0);
    FQuadroGrafico->setVisible(AAcessos.ContasReceber);
    // With no access at all, the whole panel hides.
    setVisible(AAcessos.Algum());
}

void TViewPainelInicio::resizeEvent(QResizeEvent *AEvent)
{
    QFrame::resizeEvent(AEvent);
    // Re-lays only when the column count would change, not on every pixel of a resize.
    if (std::clamp(width() / kLarguraCartao, 1, kColunasMax) != FColunas)
        Arrumar(FAcessosMostrados);
}

bool TViewPainelInicio::Ocupado() const
{
    return FThread->Ocupado();
}

bool TViewPainelInicio::Atualizar()
{
    // With no FAcessos set, a default-built TPainelAcessos is used.
    const TPainelAcessos acessos = FAcessos ? FAcessos() : TPainelAcessos{};
    // The grid is re-laid before the busy check, so a change in permissions shows at once even
    // when no new reading starts.
    Arrumar(acessos);
    if (!acessos.Algum() || FThread->Ocupado())
        return false;
    FSituacao->setText(u"Atualizando…"_s);
    // The button stays disabled until Mostrar or Falhou turns it back on.
    FBtnAtualizar->setEnabled(false);
    struct TLeitura {
        TPainelNumeros Numeros;
        QString Erro;
    };
    // Shared between the Thread lambda, which fills it, and the OnFinalyProc lambda, which reads
    // it; the shared_ptr keeps it alive after this function returns.
    auto leitura = std::make_shared<TLeitura>();
    FThread->Mesage(u"Resumo da página inicial"_s)
        .OnFinalyProc([this, leitura] {
            // Any error text means failure; the figures are shown only when Erro is empty.
            if (leitura->Erro.isEmpty())
                Mostrar(leitura->Numeros);
            else
                Falhou(leitura->Erro);
        })
        .Thread([acessos, leitura] {
            // Told on the panel, not in a dialog.
            try {
                // The lambda opens a connection of its own for this reading. acessos is captured
                // by value, so the reading uses the permissions it started with.
                auto conexao = TModelConnectionFactory::New();
                leitura->Numeros = TModelPainelInicio::Ler(*conexao->Query(), acessos);
            } catch (const ExceptionQuenlora &AErro) {
                // The exception's Mensagem is preferred; Message is the fallback when Mensagem is
                // empty.
                leitura->Erro = AErro.Mensagem().isEmpty() ? AErro.Message() : AErro.Mensagem();
            } catch (const std::exception &AErro) {
                // Other standard exceptions give their what() text, taken as UTF-8.
                leitura->Erro = QString::fromUtf8(AErro.what());
            }
        });
    return true;
}

void TViewPainelInicio::Mostrar(const TPainelNumeros &ANumeros)
{
    // Kept for FiltroDoCartao, so card filters follow the figures on show.
    FNumeros = ANumeros;
    const TPainelAcessos &acessos = ANumeros.Acessos;
    // Laid out by the accesses the reading was made with, which may differ from what FAcessos
    // returns now.
    Arrumar(acessos);
    const auto soma = [this](const QString &ANome, const TPainelSoma &ASoma, bool AAlerta) {
        TCartaoPainel *cartao = FCartoes.value(ANome);
        cartao->Mostrar(Reais(ASoma.Valor), Parcelas(ASoma));
        // The alert colour is used only for the overdue sums, and only when they count at least
        // one installment; zero overdue draws in the normal colour.
        cartao->SetAlerta(AAlerta && ASoma.Quantidade > 0);
    };
    // Cards for accesses outside this reading keep their earlier text; Arrumar has already hidden
    // them.
    if (acessos.ContasReceber) {
        soma(u"cardReceberSemana"_s, ANumeros.ReceberSemana, false);
        soma(u"cardReceberVencidas"_s, ANumeros.ReceberVencidas, true);
        FCartoes.value(u"cardRecebidoMes"_s)
            ->Mostrar(Reais(ANumeros.RecebidoMes), QLocale().toString(ANumeros.Hoje, u"MMMM 'de' yyyy"_s));
        FGrafico->SetMeses(ANumeros.RecebidoPorMes);
    }
    if (acessos.ContasPagar) {
        soma(u"cardPagarSemana"_s, ANumeros.PagarSemana, false);
        soma(u"cardPagarVencidas"_s, ANumeros.PagarVencidas, true);
    }
    if (acessos.Solicitacao)
        FCartoes.value(u"cardSolicitacoesColeta"_s)->Mostrar(QString::number(ANumeros.SolicitacoesEmColeta), QString());
    if (acessos.Expedicao)
        FCartoes.value(u"cardPatrimoniosExpedidos"_s)->Mostrar(QString::number(ANumeros.PatrimoniosExpedidos), QString());
    // The proposals card shows a count; the money line appears only with Financeiro access and is
    // hidden otherwise.
    if (acessos.Proposta)
        FCartoes.value(u"cardPropostasMes"_s)
            ->Mostrar(QString::number(ANumeros.PropostasMes.Quantidade),
                      acessos.Financeiro ? Reais(ANumeros.PropostasMes.Valor) : QString());
    // The local clock time at which the figures arrived, in hours and minutes.
    FSituacao->setText(u"Atualizado às "_s + QTime::currentTime().toString(u"HH:mm"_s));
    FBtnAtualizar->setEnabled(true);
    emit Atualizado();
}

void TViewPainelInicio::Falhou(const QString &AMensagem)
{
    // The previous figures stay on the cards; only the status line tells of the failure.
    FSituacao->setText(u"Não foi possível atualizar o resumo: "_s + AMensagem);
    FBtnAtualizar->setEnabled(true);
    // Emitted on failure too, so anyone waiting for a reading to end is released either way.
    emit Atualizado();
}

std::optional<TFiltroLista> TViewPainelInicio::FiltroDoCartao(const QString &ANome) const
{
    // FNumeros.Hoje is the reading's date; before any reading it is invalid and no filter is
    // given.
    const QDate hoje = FNumeros.Hoje;
    if (!hoje.isValid())
        return std::nullopt;
    const QDate inicioMes(hoje.year(), hoje.month(), 1);
    // The month's last day is the first of the next month minus one day, so 28 to 31.
    const QDate fimMes = inicioMes.addMonths(1).addDays(-1);
    // Installments by due date; what is still owed is open or overdue alike,
    // since the overdue refresh may not have marked today's yet.
    const auto semana = [&] {
        // From today to seven days ahead, unpaid installments, used for both the receivable and
        // payable week cards.
        return TFiltroLista{.DataInicial = hoje, .DataFinal = hoje.addDays(7), .Filtro = TViewContasParcelas::SituacaoNaoPaga};
    };
    const auto vencidas = [&](const TPainelSoma &ASoma) {
        const QDate ontem = hoje.addDays(-1);
        // Runs from the oldest overdue installment, capped at yesterday, to yesterday; with no
        // oldest date known, it covers the 30 days before yesterday. Example: an oldest
        // installment 10 days back gives a range from 10 days back to 1 day back.
        return TFiltroLista{.DataInicial = ASoma.Primeira.isValid() ? std::min(ASoma.Primeira, ontem) : ontem.addDays(-30),
                            .DataFinal = ontem,
                            .Filtro = TViewContasParcelas::SituacaoNaoPaga};
    };
    if (ANome == u"cardReceberSemana"_s || ANome == u"cardPagarSemana"_s)
        return semana();
    if (ANome == u"cardReceberVencidas"_s)
        return vencidas(FNumeros.ReceberVencidas);
    if (ANome == u"cardPagarVencidas"_s)
        return vencidas(FNumeros.PagarVencidas);
    if (ANome == u"cardRecebidoMes"_s) {
        // The list goes by due date: the period of the month's receipts, paid ones.
        const TPainelSoma &recebidas = FNumeros.RecebidasMes;
        // Without first or last dates from the reading, each end falls back to the whole month.
        return TFiltroLista{.DataInicial = recebidas.Primeira.isValid() ? recebidas.Primeira : inicioMes,
                            .DataFinal = recebidas.Ultima.isValid() ? recebidas.Ultima : fimMes,
                            .Filtro = u"P"_s};
    }
    // Uses the reading's collection dates, each falling back to today when absent.
    if (ANome == u"cardSolicitacoesColeta"_s)
        return TFiltroLista{.DataInicial = FNumeros.ColetaDesde.isValid() ? FNumeros.ColetaDesde : hoje,
                            .DataFinal = FNumeros.ColetaAte.isValid() ? FNumeros.ColetaAte : hoje,
                            .Filtro = u"1"_s};
    // The proposals window gets just the month, with no status filter.
    if (ANome == u"cardPropostasMes"_s)
        return TFiltroLista{.DataInicial = inicioMes, .DataFinal = fimMes};
    // The open dispatches, the ones holding the assets out: the window lists
    // nothing else, so only its search box is cleared.
    return TFiltroLista{};
}

QStringList TViewPainelInicio::CartoesVisiveis() const
{
    QStringList nomes;
    // Arrumar removed hidden cards from the grid, so the grid holds only shown ones, in FOrdem
    // order; the isHidden test also skips any grid widget that is hidden.
    for (int i = 0; i < FGrade->count(); ++i)
        if (QWidget *w = FGrade->itemAt(i)->widget(); w && !w->isHidden())
            nomes.append(w->objectName());
    return nomes;
}

QString TViewPainelInicio::Situacao() const
{
    return FSituacao->text();
}
