#pragma once

#include "core/ExceptionQuenlora.h"

#include <QDialog>
#include <memory>

class IModelEntidade;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class TDataBinder;
class iController;
class iControllerThread;

// The modal settlement of one installment, opened by "Baixar" with the
// installment's code. The installment, the account's balance and the journal
// row are stored together or not at all; "Cancelar Baixa" and Esc store
// nothing. Closes with Accepted after a settlement. Amounts of zero or less
// are refused naming the field; a payment that takes the account below zero
// asks first.
class TViewContasBaixar : public QDialog {
    Q_OBJECT
public:
    // Leaving "Juros/Multa" after changing it: VALORTOTAL := VALOR +
    // JUROSMULTA. Otherwise the total shown (the stored one, or one typed)
    // is what "Baixar" moves and stores.
    void CalcularTotal();
    // Stores the settlement as a background task (TTarefaDaJanela): the
    // dialog keeps answering, its fields and buttons wait, and Esc or the
    // close box are answered "Aguarde o término da gravação para fechar esta
    // janela." until it ends. It closes (Accepted) when the settlement was
    // stored; a refusal is shown and leaves it as typed.
    void Baixar();
    // True while a settlement is being stored.
    [[nodiscard]] bool Gravando() const { return FGravando; }
    // What a pick in the account search does.
    void EscolherConta(const QString &ACodigo, const QString &ANome);

    QDateEdit *edtDataPagamento = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtJurosMulta = nullptr;
    QLineEdit *edtValorTotal = nullptr;
    QLineEdit *edtIdConta = nullptr;
    QLabel *lblNomeConta = nullptr;
    QToolButton *btnPesquisarConta = nullptr;
    QToolButton *btnBaixar = nullptr;
    QToolButton *btnCancelar = nullptr;

protected:
    TViewContasBaixar(bool AReceber, const QString &ACodigo, QWidget *AParent);
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void reject() override;

private:
    void PesquisarConta();
    QLabel *Informacao(const QString &ALegenda, const QString &ACampo);

    bool FReceber;
    std::shared_ptr<iController> FController;
    std::shared_ptr<iControllerThread> FThread;
    std::shared_ptr<IModelEntidade> FEntidade;
    TDataBinder *FBinder = nullptr;
    QWidget *FCampos = nullptr;
    bool FGravando = false;
};

class TViewContasReceberBaixar final : public TViewContasBaixar {
    Q_OBJECT
    QUENLORA_UNIT("TViewContasReceberBaixar", "Quenlora.View.Contas.Receber.Baixar")
public:
    explicit TViewContasReceberBaixar(const QString &ACodigo, QWidget *AParent = nullptr)
        : TViewContasBaixar(true, ACodigo, AParent) {}
};

class TViewContasPagarBaixar final : public TViewContasBaixar {
    Q_OBJECT
    QUENLORA_UNIT("TViewContasPagarBaixar", "Quenlora.View.Contas.Pagar.Baixar")
public:
    explicit TViewContasPagarBaixar(const QString &ACodigo, QWidget *AParent = nullptr)
        : TViewContasBaixar(false, ACodigo, AParent) {}
};
