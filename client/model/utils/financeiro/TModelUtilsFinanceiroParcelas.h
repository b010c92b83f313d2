#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/financeiro/iModelUtilsFinanceiro.h"

#include <QList>

class iModelConnectionQuery;

// One planned installment.
struct TListParcelas {
    QDate DataParcela;
    QString ValorParcela;   // already SQL text (ToConvert, two decimals cut)
    QString QTDParcela;     // "k/N"
};

namespace TModelUtilsFinanceiroPlano {

// The most installments a series may have: ten years of months.
inline constexpr int MaxParcelas = 120;

// The planning rule of every series: each installment but the last is
// ATotal / AQuantidade (rounded to a ten-thousandth) cut to the cent, the
// last takes the remainder, so the series adds up to ATotal (1.075,00 in 3:
// 358,33, 358,33, 358,34); each one adds the whole AJurosMulta. Due dates
// one calendar month apart, each step starting from the previous (clamped)
// date; numbered from ANumeroParcelas on. Entries before AContadorParcelas
// are left out. Refused with ExceptionQuenloraAviso: AQuantidade below 1
// (MensagemSemParcelas()) or above MaxParcelas (MensagemMuitasParcelas()),
// a total of zero or less, a negative interest.
[[nodiscard]] QList<TListParcelas> CalcularParcelas(const QDate &APrimeiroVencimento, TMoney ATotal,
                                                     TMoney AJurosMulta, int AQuantidade,
                                                     int AContadorParcelas = 0, int ANumeroParcelas = 1);
// What a payment condition without installments (MAX_PARCELA 0, or no
// condition at all) is refused with.
[[nodiscard]] QString MensagemSemParcelas();
[[nodiscard]] QString MensagemMuitasParcelas(int AQuantidade);
// Raises ExceptionQuenloraAviso for a number of installments outside 1..MaxParcelas.
void ValidarQuantidade(int AQuantidade);
// MAX_PARCELA of a payment condition; 0 when there is no such condition.
// Raises "Erro ao calcular quantidade máxima de parcelas. Retorno do
// servidor: " + text on a failed read.
[[nodiscard]] int BuscarMaxParcela(iModelConnectionQuery &AQuery, const QString &AIdCondicao);
// Money of a field ("1000.50") or typed ("1.000,50"): empty is zero;
// anything else raises ExceptionQuenloraAviso naming ACampo.
[[nodiscard]] TMoney Dinheiro(const QString &AText, const QString &ACampo);
// The series of a generator: MAX_PARCELA of AIdCondicao read through AQuery,
// then CalcularParcelas of AValor (a field's text). Raises the text to show:
// the read's, a refusal of CalcularParcelas, or "Erro ao calcular as
// parcelas. Retorno do servidor: " + why.
[[nodiscard]] QList<TListParcelas> Planejar(iModelConnectionQuery &AQuery, const QString &AIdCondicao,
                                            const QDate &APrimeiroVencimento, const QString &AValor,
                                            TMoney AJurosMulta, int AContadorParcelas, int ANumeroParcelas);

} // namespace TModelUtilsFinanceiroPlano

class TModelUtilsFinanceiroParcelasContasReceber final : public iModelUtilsFinanceiroParcelasContasReceber {
public:
    QUENLORA_UNIT("TModelUtilsFinanceiroParcelasContasReceber", "Quenlora.Model.Utils.Financeiro.Parcelas.Contas.Receber")
    [[nodiscard]] static std::shared_ptr<iModelUtilsFinanceiroParcelasContasReceber> New();

    iModelUtilsFinanceiroParcelasContasReceber &DataVencimento(const QDate &AValue) override;
    iModelUtilsFinanceiroParcelasContasReceber &IdCliente(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasReceber &Descricao(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasReceber &IdSolicitacao(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasReceber &NFSe(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasReceber &IdFormaPag(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasReceber &IdCondicaoPag(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasReceber &Valor(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasReceber &JurosMulta(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasReceber &Observacao(const QString &AValue) override;
    void GerarParcelasContasReceber(int AContadorParcelas, int ANumeroParcelas) override;
    void AddAoLote(TLoteFinanceiro &ALote, int AContadorParcelas, int ANumeroParcelas) override;

private:
    TModelUtilsFinanceiroParcelasContasReceber();
    std::shared_ptr<iModelConnectionQuery> FContasReceber;
    std::shared_ptr<iModelConnectionQuery> FGetQTDParcelas;
    QDate FDataVencimento;
    QString FIdCliente;
    QString FDescricao;
    QString FNFSe;
    QString FIdSolicitacao = QStringLiteral("0");
    QString FIdFormaPag;
    QString FIdCondicaoPag;
    QString FValor;
    TMoney FJurosMulta;
    QString FObservacao = QStringLiteral("Parcela Gerada pelo sistema");
    QList<TListParcelas> FListParcelas;
};

class TModelUtilsFinanceiroParcelasContasPagar final : public iModelUtilsFinanceiroParcelasContasPagar {
public:
    QUENLORA_UNIT("TModelUtilsFinanceiroParcelasContasPagar", "Quenlora.Model.Utils.Financeiro.Parcelas.Contas.Pagar")
    [[nodiscard]] static std::shared_ptr<iModelUtilsFinanceiroParcelasContasPagar> New();

    iModelUtilsFinanceiroParcelasContasPagar &DataVencimento(const QDate &AValue) override;
    iModelUtilsFinanceiroParcelasContasPagar &TipoDespesa(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasPagar &Descricao(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasPagar &NFe(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasPagar &Fornecedor(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasPagar &IdFormaPag(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasPagar &IdCondicaoPag(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasPagar &Valor(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasPagar &JurosMulta(const QString &AValue) override;
    iModelUtilsFinanceiroParcelasContasPagar &Observacao(const QString &AValue) override;
    void GerarParcelasContasPagar() override;

private:
    TModelUtilsFinanceiroParcelasContasPagar();

    std::shared_ptr<iModelConnectionQuery> FContasPagar;
    std::shared_ptr<iModelConnectionQuery> FGetQTDParcelas;
    QDate FDataVencimento;
    QString FTipoDespesa;
    QString FDescricao;
    QString FNFe;
    QString FFornecedor;
    QString FIdFormaPag;
    QString FIdCondicaoPag;
    TMoney FJurosMulta;
    QString FObservacao;
    QString FValor;
    QList<TListParcelas> FListParcelas;
};

class TModelUtilsFinanceiroParcelasFactory final : public iModelUtilsFinanceiroParcelasFactory {
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsFinanceiroParcelasFactory> New();
    std::shared_ptr<iModelUtilsFinanceiroParcelasContasPagar> ParcelasContasPagar() override;
    std::shared_ptr<iModelUtilsFinanceiroParcelasContasReceber> ParcelasContasReceber() override;

private:
    TModelUtilsFinanceiroParcelasFactory() = default;
    std::shared_ptr<iModelUtilsFinanceiroParcelasContasPagar> FPagar;
    std::shared_ptr<iModelUtilsFinanceiroParcelasContasReceber> FReceber;
};
