/*
 * Plans and writes installment series for receivables and payables. TModelUtilsFinanceiroPlano
 * holds the planning: it reads MAX_PARCELA of the payment condition, checks the count, parses the
 * total and splits it into dated installments. The receivable class adds its series to a caller's
 * TLoteFinanceiro or to one of its own, with a guarded claim of the request when the counter is 0.
 * The payable class always builds and sends its own batch. Each class uses one query for both the
 * condition lookup and the batch, and the factory hands out one cached instance of each.
 */
#include "model/utils/financeiro/TModelUtilsFinanceiroParcelas.h"

#include "core/ExceptionQuenloraAviso.h"
#include "core/MoneyInput.h"
#include "core/QuenloraFormat.h"
#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/data/TDataSet.h"
#include "model/utils/financeiro/TLoteFinanceiro.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/solicitacao/TModelUtilsUpdateSolicitacao.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;

namespace {

// Prefixes placed before the server's text. kJaFaturada is the guard message shown when the claim
// matched no row.
const QString kErroMaxParcela = u"Erro ao calcular quantidade máxima de parcelas. Retorno do servidor: "_s;
const QString kErroCalcular = u"Erro ao calcular as parcelas. Retorno do servidor: "_s;
const QString kErroSalvar = u"Erro ao salvar as parcelas. Retorno do servidor: "_s;
const QString kJaFaturada = u"Esta solicitação já foi faturada por outro usuário: nenhuma parcela foi gerada. "
                            "Atualize a lista e verifique Contas a Receber."_s;

// Class and unit names given to exceptions raised by the planning functions, which have no
// QUENLORA_UNIT of their own.
const QString kPlano = u"TModelUtilsFinanceiroPlano"_s;
const QString kUnitPlano = u"Quenlora.Model.Utils.Financeiro.Parcelas"_s;

QString Hoje()
{
    // Launch date of the rows, taken once per batch.
    return TQuenloraFormat::ToDate(QDate::currentDate());
}

} // namespace

// ------------------------------------------------------------------ planning

namespace TModelUtilsFinanceiroPlano {

QString MensagemSemParcelas()
{
    return u"A condição de pagamento escolhida não define a quantidade de parcelas (Máx. de parcelas 0). "
           "Corrija a condição no cadastro ou escolha outra."_s;
}

QString MensagemMuitasParcelas(int AQuantidade)
{
    return u"A condição de pagamento escolhida divide o valor em %1 parcelas; o máximo é %2. "
           "Corrija a condição no cadastro ou escolha outra."_s.arg(AQuantidade).arg(MaxParcelas);
}

// Both limits raise a warning, which every caller passes through untouched instead of prefixing.
void ValidarQuantidade(int AQuantidade)
{
    if (AQuantidade < 1)
        throw ExceptionQuenloraAviso(MensagemSemParcelas(), kPlano, kUnitPlano);
    if (AQuantidade > MaxParcelas)
        throw ExceptionQuenloraAviso(MensagemMuitasParcelas(AQuantidade), kPlano, kUnitPlano);
}

// Returns only the installments from AContadorParcelas on, each with its due date, formatted
// amount and "n/total" label.
QList<TListParcelas> CalcularParcelas(const QDate &APrimeiroVencimento, TMoney ATotal, TMoney AJurosMulta,
                                      int AQuantidade, int AContadorParcelas, int ANumeroParcelas)
{
    ValidarQuantidade(AQuantidade);
    // The total must be positive and the interest non-negative before any division.
    TMoneyInput::ExigirPositivo(ATotal, u"Valor Total"_s);
    TMoneyInput::ExigirNaoNegativo(AJurosMulta, u"Juros/Multa"_s);
    // Every installment but the last gets the quotient cut to the cent; the
    // last takes what is left, so the series adds up to the total to the
    // cent. Each one carries the whole interest on top.
    const TMoney parte = (ATotal / qint64(AQuantidade)).Truncated(2);
    // Example: 100.00 in 3 gives parte 33.33 and ultima 100.00 - 66.66 = 33.34.
    const TMoney ultima = ATotal - parte * qint64(AQuantidade - 1);
    // Total and interest each fit the column; an installment holding both
    // must too.
    TMoneyInput::ExigirPositivo(ultima + AJurosMulta, u"Valor da Parcela"_s);
    QList<TListParcelas> plano;
    // Reserves the full count even when a later counter yields fewer entries.
    plano.reserve(AQuantidade);
    QDate vencimento = APrimeiroVencimento;
    int numero = ANumeroParcelas;
    // i starts at AContadorParcelas and the label number at ANumeroParcelas. Amounts still come
    // from the full series, so index AQuantidade-1 always takes the remainder. Example: counter 0,
    // number 1 and quantity 3 give 1/3, 2/3 and 3/3.
    for (int i = AContadorParcelas; i < AQuantidade; ++i) {
        const QString valor =
            TQuenloraFormat::ToConvert(2, (i == AQuantidade - 1 ? ultima : parte) + AJurosMulta);
        plano.append({vencimento, valor, u"%1/%2"_s.arg(numero).arg(AQuantidade)});
        // addMonths clamps the day to the shorter month; the next step starts
        // from the clamped date, as the lab's series always have.
        vencimento = vencimento.addMonths(1);
        ++numero;
    }
    return plano;
}

// Returns the condition's installment count, read with the given query so it shares the caller's
// connection.
int BuscarMaxParcela(iModelConnectionQuery &AQuery, const QString &AIdCondicao)
{
    try {
        // A blank condition code is sent as "0". If no row matches, 0 is returned, and
        // ValidarQuantidade then reports a condition without installments.
        AQuery.Params(u"Codigo"_s, AIdCondicao.trimmed().isEmpty() ? u"0"_s : AIdCondicao.trimmed())
            .OpenSQL(u"select * from cad_condicao_pagamento cp where cp.codigo = :Codigo"_s);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        // Other failures get the max-installment prefix in front of the server's own words.
        throw ExceptionQuenlora(kErroMaxParcela + TLoteFinanceiro::Retorno(e), kPlano, kUnitPlano);
    }
    TDataSet &dados = AQuery.DataSet();
    if (dados.IsEmpty())
        return 0;
    dados.First();
    // Only the first matching row is read.
    return dados.FieldByName(u"MAX_PARCELA"_s).AsInteger();
}

// Turns a money text into TMoney, accepting both a field's machine format and a value typed with
// separators.
TMoney Dinheiro(const QString &AText, const QString &ACampo)
{
    const QString texto = AText.trimmed();
    // An empty field returns a default TMoney without raising.
    if (texto.isEmpty())
        return {};
    // A field's own text ("1075.00"); money typed by a person, with "." for
    // thousands, when it does not read as one.
    bool ok = false;
    const TMoney valor = TMoney::FromString(texto, &ok);
    // Example: "1075.00" is taken directly, while "1.075,00" and "1.075.000" go to LerCampo.
    // "1.075", with one dot and no comma, is read here as a decimal value.
    if (ok && texto.count(u'.') <= 1 && !texto.contains(u','))
        return valor;
    return TMoneyInput::LerCampo(texto, ACampo);
}

// Warnings from the count check propagate. Parse and calculation failures get the calculation
// prefix.
QList<TListParcelas> Planejar(iModelConnectionQuery &AQuery, const QString &AIdCondicao,
                              const QDate &APrimeiroVencimento, const QString &AValor, TMoney AJurosMulta,
                              int AContadorParcelas, int ANumeroParcelas)
{
    // The condition is read on every call, so an edited condition takes effect on the next plan.
    const int quantidade = BuscarMaxParcela(AQuery, AIdCondicao);
    // Checked here as well, so a bad condition raises before the total is parsed.
    ValidarQuantidade(quantidade);
    try {
        return CalcularParcelas(APrimeiroVencimento, Dinheiro(AValor, u"Valor Total"_s), AJurosMulta, quantidade,
                                AContadorParcelas, ANumeroParcelas);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        // Texto rather than Retorno, since these failures come from parsing and checks, not from
        // the server.
        throw ExceptionQuenlora(kErroCalcular + TLoteFinanceiro::Texto(e), kPlano, kUnitPlano);
    }
}

} // namespace TModelUtilsFinanceiroPlano

using namespace TModelUtilsFinanceiroPlano;

// ------------------------------------------------------------------ receivables

// One connection serves the condition read and the batch: every connection
// costs a request to the service when it is made.
TModelUtilsFinanceiroParcelasContasReceber::TModelUtilsFinanceiroParcelasContasReceber()
    : FContasReceber(NovaQuery()), FGetQTDParcelas(FContasReceber)
{
}

std::shared_ptr<iModelUtilsFinanceiroParcelasContasReceber> TModelUtilsFinanceiroParcelasContasReceber::New()
{
    return std::shared_ptr<iModelUtilsFinanceiroParcelasContasReceber>(new TModelUtilsFinanceiroParcelasContasReceber());
}

iModelUtilsFinanceiroParcelasContasReceber &TModelUtilsFinanceiroParcelasContasReceber::DataVencimento(const QDate &AValue)
{
    FDataVencimento = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasReceber &TModelUtilsFinanceiroParcelasContasReceber::IdCliente(const QString &AValue)
{
    FIdCliente = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasReceber &TModelUtilsFinanceiroParcelasContasReceber::Descricao(const QString &AValue)
{
    FDescricao = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasReceber &TModelUtilsFinanceiroParcelasContasReceber::IdSolicitacao(const QString &AValue)
{
    // Blank becomes "0", which AddAoLote reads as no request, so no claim is added.
    FIdSolicitacao = AValue.trimmed().isEmpty() ? u"0"_s : AValue.trimmed();
    return *this;
}

iModelUtilsFinanceiroParcelasContasReceber &TModelUtilsFinanceiroParcelasContasReceber::NFSe(const QString &AValue)
{
    FNFSe = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasReceber &TModelUtilsFinanceiroParcelasContasReceber::IdFormaPag(const QString &AValue)
{
    FIdFormaPag = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasReceber &TModelUtilsFinanceiroParcelasContasReceber::IdCondicaoPag(const QString &AValue)
{
    FIdCondicaoPag = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasReceber &TModelUtilsFinanceiroParcelasContasReceber::Valor(const QString &AValue)
{
    FValor = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasReceber &TModelUtilsFinanceiroParcelasContasReceber::JurosMulta(const QString &AValue)
{
    try {
        // Parsed when set, so a bad interest text fails at the setter rather than during
        // generation.
        FJurosMulta = Dinheiro(AValue, u"Juros/Multa"_s);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(TLoteFinanceiro::Texto(e));
    }
    return *this;
}

iModelUtilsFinanceiroParcelasContasReceber &TModelUtilsFinanceiroParcelasContasReceber::Observacao(const QString &AValue)
{
    // A blank observation is replaced with a fixed text, unlike the payable setter, which keeps
    // what it is given.
    FObservacao = AValue.trimmed().isEmpty() ? u"Parcela Gerada pelo sistema"_s : AValue;
    return *this;
}

// AContadorParcelas skips installments already generated; only a call with counter 0 adds the
// request claim.
void TModelUtilsFinanceiroParcelasContasReceber::AddAoLote(TLoteFinanceiro &ALote, int AContadorParcelas,
                                                           int ANumeroParcelas)
{
    try {
        // Planning runs before anything is added, so a refused plan leaves the caller's batch
        // untouched.
        FListParcelas = Planejar(*FGetQTDParcelas, FIdCondicaoPag, FDataVencimento, FValor, FJurosMulta,
                                 AContadorParcelas, ANumeroParcelas);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(TLoteFinanceiro::Texto(e));
    }

    // The claim goes first: it locks the request's row, so a second user
    // invoicing the same request waits here and then finds it "SIM".
    if (AContadorParcelas == 0 && FIdSolicitacao != u"0"_s) {
        auto status = TModelUtilsUpdateSolicitacaoFactory::New()->StatusFinanceiro();
        status->IdSolicitacao(FIdSolicitacao).Status(u"SIM"_s);
        TBatchStatement claim = status->Instrucao();
        // Appending to Instrucao's WHERE limits the update to a request still marked "NÃO". If
        // another user already set "SIM", no row matches.
        claim.SQL += u" and pc.FINANCEIRO = :FinanceiroAnterior"_s;
        claim.Param(u"FinanceiroAnterior"_s, u"NÃO"_s);
        ALote.Add(claim, u"Erro ao atualizar o status do financeiro na solicitação. Retorno do servidor: "_s);
        // Garantir ties kJaFaturada to the claim just added. A claim that touches no row then
        // rolls back the whole batch, and the user sees that message instead of a database error.
        ALote.Garantir(kJaFaturada);
    }

    // Date, user and interest text are computed once and shared by every installment row.
    const QString hoje = Hoje();
    const QString usuario = Usuario();
    const QString juros = TQuenloraFormat::ToConvert(2, FJurosMulta);
    // Each installment becomes one insert, with VALOR and VALORTOTAL both set to the installment
    // amount, which already includes the interest. Blank keys and the due date go as NULL.
    for (const TListParcelas &parcela : std::as_const(FListParcelas)) {
        ALote.Add(NulosSeVazios(TBatchStatement(
                      u"INSERT INTO finan_contas_receber SET DATA_LANCAMENTO = :DtLancamento,"
                      "DATA_VENCIMENTO = :DtVencimento,CLIENTE = :IdCliente,DESCRICAO = :Descricao,"
                      "NUMERO_NFSE = :NuNFSE,SOLICITACAO = :IdSolicitacao,FORMA_PAGAMENTO = :IdFormaPagamento,"
                      "CONDICAO_PAGAMENTO = :IdCondicaoPag,VALOR = :ValorPar,QTDPARCELAS = :QtdParcelas,"
                      "JUROSMULTA = :JurosMulta,VALORTOTAL = :ValorTotal,SITUACAO = :Situacao,"
                      "ID_USUARIO = :IdUsuario,OBSERVACAO = :Obs"_s)
                      .Param(u"DtLancamento"_s, hoje)
                      .Param(u"DtVencimento"_s, TQuenloraFormat::ToDate(parcela.DataParcela))
                      .Param(u"IdCliente"_s, FIdCliente)
                      .Param(u"Descricao"_s, u"Referente: \r"_s + FDescricao)
                      .Param(u"NuNFSE"_s, FNFSe)
                      .Param(u"IdSolicitacao"_s, FIdSolicitacao)
                      .Param(u"IdFormaPagamento"_s, FIdFormaPag)
                      .Param(u"IdCondicaoPag"_s, FIdCondicaoPag)
                      .Param(u"ValorPar"_s, parcela.ValorParcela)
                      .Param(u"QtdParcelas"_s, parcela.QTDParcela)
                      .Param(u"JurosMulta"_s, juros)
                      .Param(u"ValorTotal"_s, parcela.ValorParcela)
                      .Param(u"Situacao"_s, u"A"_s)
                      .Param(u"IdUsuario"_s, usuario)
                      .Param(u"Obs"_s, FObservacao), {u"DtVencimento"_s, u"IdCliente"_s, u"IdSolicitacao"_s, u"IdFormaPagamento"_s, u"IdCondicaoPag"_s, u"IdUsuario"_s}),
                  kErroSalvar);
    }
}

// Standalone form of AddAoLote: it builds a batch, fills it and sends it on this object's own
// query.
void TModelUtilsFinanceiroParcelasContasReceber::GerarParcelasContasReceber(int AContadorParcelas, int ANumeroParcelas)
{
    TLoteFinanceiro lote;
    // The batch holds only this series, so the claim and the inserts commit or roll back together.
    AddAoLote(lote, AContadorParcelas, ANumeroParcelas);
    try {
        // A guard failure arrives as a warning and is rethrown unchanged.
        lote.Executar(*FContasReceber, kErroSalvar);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(TLoteFinanceiro::Texto(e));
    }
}

// ------------------------------------------------------------------ payables

TModelUtilsFinanceiroParcelasContasPagar::TModelUtilsFinanceiroParcelasContasPagar()
    : FContasPagar(NovaQuery()), FGetQTDParcelas(FContasPagar)
{
}

std::shared_ptr<iModelUtilsFinanceiroParcelasContasPagar> TModelUtilsFinanceiroParcelasContasPagar::New()
{
    return std::shared_ptr<iModelUtilsFinanceiroParcelasContasPagar>(new TModelUtilsFinanceiroParcelasContasPagar());
}

iModelUtilsFinanceiroParcelasContasPagar &TModelUtilsFinanceiroParcelasContasPagar::DataVencimento(const QDate &AValue)
{
    FDataVencimento = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasPagar &TModelUtilsFinanceiroParcelasContasPagar::TipoDespesa(const QString &AValue)
{
    FTipoDespesa = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasPagar &TModelUtilsFinanceiroParcelasContasPagar::Descricao(const QString &AValue)
{
    FDescricao = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasPagar &TModelUtilsFinanceiroParcelasContasPagar::NFe(const QString &AValue)
{
    FNFe = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasPagar &TModelUtilsFinanceiroParcelasContasPagar::Fornecedor(const QString &AValue)
{
    FFornecedor = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasPagar &TModelUtilsFinanceiroParcelasContasPagar::IdFormaPag(const QString &AValue)
{
    FIdFormaPag = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasPagar &TModelUtilsFinanceiroParcelasContasPagar::IdCondicaoPag(const QString &AValue)
{
    FIdCondicaoPag = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasPagar &TModelUtilsFinanceiroParcelasContasPagar::Valor(const QString &AValue)
{
    FValor = AValue;
    return *this;
}

iModelUtilsFinanceiroParcelasContasPagar &TModelUtilsFinanceiroParcelasContasPagar::JurosMulta(const QString &AValue)
{
    try {
        FJurosMulta = Dinheiro(AValue, u"Juros/Multa"_s);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(TLoteFinanceiro::Texto(e));
    }
    return *this;
}

iModelUtilsFinanceiroParcelasContasPagar &TModelUtilsFinanceiroParcelasContasPagar::Observacao(const QString &AValue)
{
    FObservacao = AValue;
    return *this;
}

// Plans, builds and sends the payable series in one batch; there is no guard, because payables
// claim nothing.
void TModelUtilsFinanceiroParcelasContasPagar::GerarParcelasContasPagar()
{
    try {
        // Payables always plan the whole series, from counter 0 and number 1.
        FListParcelas = Planejar(*FGetQTDParcelas, FIdCondicaoPag, FDataVencimento, FValor, FJurosMulta, 0, 1);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(TLoteFinanceiro::Texto(e));
    }

    TLoteFinanceiro lote;
    const QString hoje = Hoje();
    const QString usuario = Usuario();
    // Date, user and interest text are computed once for all rows.
    const QString juros = TQuenloraFormat::ToConvert(2, FJurosMulta);
    for (const TListParcelas &parcela : std::as_const(FListParcelas)) {
        // No SITUACAO: a new payable takes the column's default, 'A'.
        lote.Add(NulosSeVazios(TBatchStatement(
                     u"INSERT INTO finan_contas_pagar SET DATA_LANCAMENTO = :DataLancamento,"
                     "DATA_VENCIMENTO = :DataVencimento,TIPO_DESPESA = :TipoDespesa,DESCRICAO = :Descricao,"
                     "NOTA_FISCAL = :NFe,FORNECEDOR = :Fornecedor,FORMA_PAGAMENTO = :IdFormaPag,"
                     "CONDICAO_PAGAMENTO = :IdCondicaoPag,VALOR = :Valor,QTDPARCELAS = :QtdParcelas,"
                     "JUROSMULTA = :JurosMulta, VALORTOTAL = :ValorTotal, ID_USUARIO = :IdUsuario, "
                     "OBSERVACAO = :Observacao"_s)
                     .Param(u"DataLancamento"_s, hoje)
                     .Param(u"DataVencimento"_s, TQuenloraFormat::ToDate(parcela.DataParcela))
                     .Param(u"TipoDespesa"_s, FTipoDespesa)
                     .Param(u"Descricao"_s, FDescricao)
                     .Param(u"NFe"_s, FNFe)
                     .Param(u"Fornecedor"_s, FFornecedor)
                     .Param(u"IdFormaPag"_s, FIdFormaPag)
                     .Param(u"IdCondicaoPag"_s, FIdCondicaoPag)
                     .Param(u"Valor"_s, parcela.ValorParcela)
                     .Param(u"QtdParcelas"_s, parcela.QTDParcela)
                     .Param(u"JurosMulta"_s, juros)
                     .Param(u"ValorTotal"_s, parcela.ValorParcela)
                     .Param(u"IdUsuario"_s, usuario)
                     .Param(u"Observacao"_s, FObservacao), {u"DataVencimento"_s, u"Fornecedor"_s, u"IdFormaPag"_s, u"IdCondicaoPag"_s, u"IdUsuario"_s}),
                 kErroSalvar);
    }
    try {
        // One batch per call: any refused insert rolls back every installment of the series.
        lote.Executar(*FContasPagar, kErroSalvar);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(TLoteFinanceiro::Texto(e));
    }
}

// ------------------------------------------------------------------ factory

std::shared_ptr<iModelUtilsFinanceiroParcelasFactory> TModelUtilsFinanceiroParcelasFactory::New()
{
    return std::shared_ptr<iModelUtilsFinanceiroParcelasFactory>(new TModelUtilsFinanceiroParcelasFactory());
}

std::shared_ptr<iModelUtilsFinanceiroParcelasContasPagar> TModelUtilsFinanceiroParcelasFactory::ParcelasContasPagar()
{
    // Created once and then reused, so setter values persist between calls through the same
    // factory.
    if (!FPagar)
        FPagar = TModelUtilsFinanceiroParcelasContasPagar::New();
    return FPagar;
}

std::shared_ptr<iModelUtilsFinanceiroParcelasContasReceber> TModelUtilsFinanceiroParcelasFactory::ParcelasContasReceber()
{
    // Same caching for the receivable generator.
    if (!FReceber)
        FReceber = TModelUtilsFinanceiroParcelasContasReceber::New();
    return FReceber;
}
