#pragma once

#include "view/template/TViewTemplate.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QToolButton;

// Invoicing: the list shows the test requests still waiting to be invoiced
// in the date window; "Faturar" (double click, Enter) opens the invoice of
// the selected request beside its collection points. Saving writes the
// invoice, its receivables and the request's "SIM" in one batch.
class TViewFaturamento final : public TViewTemplate {
    Q_OBJECT
    QUENLORA_UNIT("TViewFaturamento", "Quenlora.View.Faturamento")
public:
    explicit TViewFaturamento(QWidget *AParent = nullptr);

    void Search() override;
    void SetEntidade() override;
    void acNovoExecute() override;
    void acCancelarExecute() override;
    void acSalvarExecute() override;
    // "Copiar Informações da Solicitação".
    void CopiarInformacoes();
    // What a pick in the condition search does (the condition's own form too).
    void EscolherCondicao(const QString &ACodigo, const QString &ANome, const QString &AForma,
                          const QString &ADescForma);

    QToolButton *btnCopiar = nullptr;
    QLineEdit *edtNFSe = nullptr;
    QLineEdit *edtValor = nullptr;
    QPlainTextEdit *edtAmostras = nullptr;
    QPlainTextEdit *edtObs = nullptr;
    QLabel *lblPontos = nullptr;
    QListView *ListPontos = nullptr;
    TDataSetModel *dsPontos = nullptr;

    [[nodiscard]] std::shared_ptr<IModelEntidade> Fatura();

protected:
    std::shared_ptr<IModelEntidade> Entidade() override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    // On a narrow screen the request's points go below the form instead of
    // beside it, so the form keeps its width and never scrolls sideways.
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void CriarFormulario();
    void Pesquisar(bool ACondicao);
    void Voltar();
    TDataBinder *FBinderFatura = nullptr;
    QString FNumeroSolicitacao;
    QBoxLayout *FLadoPontos = nullptr;
};
