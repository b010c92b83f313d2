/*
 * Invoices one test request in a single finance batch. The setters store the form's values.
 * Faturar first lets the receivable generator add the request claim, its guard and the installment
 * inserts. It then appends the finan_faturamento insert, sends the batch on a query created on
 * first use, and returns that insert's generated id. Warnings pass through unchanged; other
 * failures are re-raised carrying only their message text.
 */
#include "model/utils/financeiro/TModelUtilsFinanceiroFaturar.h"

#include "core/ExceptionQuenloraAviso.h"
#include "core/QuenloraFormat.h"
#include "model/utils/financeiro/TLoteFinanceiro.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroParcelas.h"
#include "model/utils/financeiro/TModelUtilsFinanceiroVencimento.h"
#include "model/utils/proposta/TModelUtilsComum.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;

std::shared_ptr<TModelUtilsFinanceiroFaturar> TModelUtilsFinanceiroFaturar::New()
{
    return std::shared_ptr<TModelUtilsFinanceiroFaturar>(new TModelUtilsFinanceiroFaturar());
}

// Only the request code is trimmed, since Faturar compares it against empty and "0".
TModelUtilsFinanceiroFaturar &TModelUtilsFinanceiroFaturar::IdSolicitacao(const QString &AValue) { FIdSolicitacao = AValue.trimmed(); return *this; }
TModelUtilsFinanceiroFaturar &TModelUtilsFinanceiroFaturar::IdCliente(const QString &AValue) { FIdCliente = AValue; return *this; }
TModelUtilsFinanceiroFaturar &TModelUtilsFinanceiroFaturar::NFSe(const QString &AValue) { FNFSe = AValue; return *this; }
TModelUtilsFinanceiroFaturar &TModelUtilsFinanceiroFaturar::Valor(const QString &AValue) { FValor = AValue; return *this; }
TModelUtilsFinanceiroFaturar &TModelUtilsFinanceiroFaturar::VencimentoBoleto(const QDate &AValue) { FVencimentoBoleto = AValue; return *this; }
TModelUtilsFinanceiroFaturar &TModelUtilsFinanceiroFaturar::Amostras(const QString &AValue) { FAmostras = AValue; return *this; }
TModelUtilsFinanceiroFaturar &TModelUtilsFinanceiroFaturar::Obs(const QString &AValue) { FObs = AValue; return *this; }
TModelUtilsFinanceiroFaturar &TModelUtilsFinanceiroFaturar::IdFormaPag(const QString &AValue) { FIdFormaPag = AValue; return *this; }
TModelUtilsFinanceiroFaturar &TModelUtilsFinanceiroFaturar::IdCondicaoPag(const QString &AValue) { FIdCondicaoPag = AValue; return *this; }

qint64 TModelUtilsFinanceiroFaturar::Faturar()
{
    // Refuses before any query is made: with no request there is nothing to claim.
    if (FIdSolicitacao.isEmpty() || FIdSolicitacao == u"0"_s)
        QUENLORA_RAISE(u"Selecione a solicitação a faturar."_s);

    TLoteFinanceiro lote;
    // Without interest: JurosMulta is never set and counts as zero.
    auto parcelas = TModelUtilsFinanceiroFactory::New()->GerarParcelas()->ParcelasContasReceber();
    parcelas->DataVencimento(FVencimentoBoleto)
        .IdCliente(FIdCliente)
        .Descricao(FAmostras)
        .IdSolicitacao(FIdSolicitacao)
        .NFSe(FNFSe)
        .IdFormaPag(FIdFormaPag)
        .IdCondicaoPag(FIdCondicaoPag)
        .Valor(FValor)
        .Observacao(FObs);
    // Counter 0 and first number 1 plan the whole series and include the request claim. The claim
    // is therefore placed ahead of the invoice row and locks the request before anything else is
    // written.
    parcelas->AddAoLote(lote, 0, 1);

    TMoney valor;
    try {
        // Parsed again because the invoice row stores the total normalized to two decimals. An
        // empty value gives a default TMoney without raising.
        valor = TModelUtilsFinanceiroPlano::Dinheiro(FValor, u"Valor Total"_s);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(TLoteFinanceiro::Texto(e));
    }
    // Add returns the statement's index, used below to pick this insert's result out of the batch
    // results. The listed id and date parameters go as NULL when blank.
    const int indice = lote.Add(
        NulosSeVazios(TBatchStatement(u"INSERT INTO finan_faturamento SET DATA = :Data, COD_CLIENTE = :IdCliente, "
                        "COD_SOLICITACAO = :IdSolicitacao, NUMERO_NFSE = :NFSe, VALOR = :Valor, "
                        "AMOSTRAS = :Amostras, OBS = :Obs, FORMA_PAGAMENTO = :IdFormaPag, "
                        "CONDICAO_PAGAMENTO = :IdCondicaoPag, VENCIMENTO_BOLETO = :Vencimento, "
                        "ID_USUARIO = :IdUsuario"_s)
            .Param(u"Data"_s, Agora())
            .Param(u"IdCliente"_s, FIdCliente)
            .Param(u"IdSolicitacao"_s, FIdSolicitacao)
            .Param(u"NFSe"_s, FNFSe)
            .Param(u"Valor"_s, TQuenloraFormat::ToConvert(2, valor))
            .Param(u"Amostras"_s, FAmostras)
            .Param(u"Obs"_s, FObs)
            .Param(u"IdFormaPag"_s, FIdFormaPag)
            .Param(u"IdCondicaoPag"_s, FIdCondicaoPag)
            .Param(u"Vencimento"_s, TQuenloraFormat::ToDate(FVencimentoBoleto))
            .Param(u"IdUsuario"_s, Usuario()), {u"IdCliente"_s, u"IdSolicitacao"_s, u"IdFormaPag"_s, u"IdCondicaoPag"_s, u"Vencimento"_s, u"IdUsuario"_s}),
        u"Erro ao salvar o registro:\r"_s);
    // The query is created on first use and reused by later calls on this object.
    if (!FQuery)
        FQuery = NovaQuery();
    QList<TBatchResult> resultados;
    try {
        resultados = lote.Executar(*FQuery, u"Erro ao salvar as parcelas. Retorno do servidor: "_s);
    } catch (const ExceptionQuenloraAviso &) {
        throw;
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(TLoteFinanceiro::Texto(e));
    }
    // value() yields a default-constructed result when the index is out of range, so a short
    // result list gives its default id instead of failing.
    return resultados.value(indice).LastInsertId;
}
