#pragma once

#include <functional>

#include "model/data/TDataSet.h"
#include "model/entities/IModelEntidade.h"
#include "view/template/TViewTemplate.h"

class QLabel;
class QLineEdit;
class QToolButton;

// The installment list of receivables or payables (the two windows are
// twins; TViewContasReceber and TViewContasPagar give the differences):
// due dates of the current month filtered by situation, the four totals,
// a new entry generating its series, an edit changing only its own row, and
// "Baixar" opening the settlement dialog.
class TViewContasParcelas : public TViewTemplate {
    Q_OBJECT
public:
    void Search() override;
    void SetEntidade() override;
    void acNovoExecute() override;
    void acSalvarExecute() override;
    void acImprimirExecute() override;
    virtual void acBaixarExecute();

    // "VALOR" := "VALORTOTAL" / N + "JUROSMULTA" while inserting.
    void Previsualizar();
    // The four totals over the loaded rows.
    void AtualizarTotais();
    // What a pick in the condition search does: the condition, its payment
    // form and its number of installments for the preview.
    void EscolherCondicao(const QString &ACodigo, const QString &ANome, const QString &AForma,
                          const QString &ADescForma, const QString &AMaxParcela);
    // What a pick in the client (supplier) search does.
    void EscolherPessoa(const QString &ACodigo, const QString &ANome);

    QAction *acBaixar = nullptr;
    QToolButton *btnBaixar = nullptr;
    QLabel *txtsaldo = nullptr;
    QLabel *txtContasVencer = nullptr;
    QLabel *txtContasAberto = nullptr;
    QLabel *txtValorPago = nullptr;

    // The situation filter's value of what is still owed: open and overdue.
    static inline const QString SituacaoNaoPaga = QStringLiteral("AV");
    // The situation filter's value ("%%", "A", "V", "P" or SituacaoNaoPaga).
    [[nodiscard]] QString Situacao() const { return ValorFiltro(); }
    // The window's installments (owned by its entity).
    [[nodiscard]] TDataSet &Dados() { return Entidade()->DataSet(); }
    [[nodiscard]] QString MaxParcela() const { return FMaxParcela; }

protected:
    struct TConfigContas {
        bool Receber = true;
        QString Titulo;             // "Contas a Receber" / "Contas a Pagar"
        QString TituloMensagem;     // preview message title
        QString CampoFocoSemCondicao;
        QString TextoAReceber;      // "Total a receber: " / "Total a pagar: "
        QString TextoAberto;        // "Total aberto: " / "Total em aberto: "
    };
    TViewContasParcelas(const TConfigContas &AConfig, QWidget *AParent);
    // Builds the totals, the situation filter and "Baixar"; call after the
    // fields and before FormCreate.
    void Montar();
    void AoPesquisar(const QString &AColuna) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    // The generator of the new entry's series, its values read from the row
    // now; the save runs it on the task runner and waits for it.
    virtual std::function<void()> PrepararParcelas() = 0;
    virtual void AbrirBaixa(const QString &ACodigo) = 0;

    QString FMaxParcela;

private:
    void AtualizarBotoes();
    void FinalizarGravacao();
    // Stores the row as typed (an edit, a single installment) as the
    // window's background task, then FinalizarGravacao.
    void GravarLinha();
    TConfigContas FConfig;
    bool FAvisando = false;
};

class TViewContasReceber final : public TViewContasParcelas {
    Q_OBJECT
    QUENLORA_UNIT("TViewContasReceber", "Quenlora.View.Contas.Receber")
public:
    explicit TViewContasReceber(QWidget *AParent = nullptr);

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    std::function<void()> PrepararParcelas() override;
    void AbrirBaixa(const QString &ACodigo) override;
};

class TViewContasPagar final : public TViewContasParcelas {
    Q_OBJECT
    QUENLORA_UNIT("TViewContasPagar", "Quenlora.View.Contas.Pagar")
public:
    explicit TViewContasPagar(QWidget *AParent = nullptr);

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    std::function<void()> PrepararParcelas() override;
    void AbrirBaixa(const QString &ACodigo) override;
};
