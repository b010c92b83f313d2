#pragma once

#include "core/ExceptionQuenlora.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class QToolButton;
class IModelEntidade;
class iController;

// The return of a dispatch's assets and its finalization, as a modal window
// with no owner (its opener frees it when it closes). Each asset is checked
// in by typing its serial number and Enter; "Finalizar Expedição" shows once
// none is left to return. Escape and "Cancelar Finalização" close it with
// nothing changed.
class TViewFinalizarExpedicao final : public QDialog {
    Q_OBJECT
    QUENLORA_UNIT("TViewFinalizarExpedicao", "Quenlora.View.Expedicao.Finalizar")
public:
    explicit TViewFinalizarExpedicao(QWidget *AParent = nullptr);
    ~TViewFinalizarExpedicao() override;

    // Remembers the dispatch and shows its assets. Raises "Ocorreu um erro ao
    // exibir os Patrimonios! Retorno do servidor: " + cause.
    void SetCodExpedicao(int AValue);
    [[nodiscard]] int CodExpedicao() const { return FCodExpedicao; }
    // How many listed assets are not back yet.
    [[nodiscard]] int QtdRetornar() const;

    // Enter in the serial edit: checks in the first asset of this dispatch
    // whose serial matches the typed text, then shows the whole list again.
    void RetornarSerie();
    // Asks, then finalizes the dispatch and closes.
    void FinalizarExpedicao();

    QLabel *lblFuncionario = nullptr;
    QLabel *lblNumeroSolicitacao = nullptr;
    QLabel *lblDataSaida = nullptr;
    QListWidget *lstPatrimonios = nullptr;
    QLabel *lblQtdRetornar = nullptr;
    QLineEdit *edtSerie = nullptr;
    QToolButton *btnFinalizarExpedicao = nullptr;
    QToolButton *btnCancelarFinalizacao = nullptr;

    // The item's role that carries the row's CODIGO.
    static constexpr int RoleCodigo = Qt::UserRole + 1;

private:
    void CriarTela();
    // Opens the dispatch's assets whose serial is like ASerie; true when
    // some came back. With none, the whole list is shown again and, for a
    // typed serial, "Patrimônio não encontrado!".
    bool Carregar(const QString &ASerie);
    void Preencher();
    void Recontar();
    std::shared_ptr<IModelEntidade> Entidade();

    std::shared_ptr<iController> FController;
    int FCodExpedicao = 0;
    QTimer *FFoco = nullptr;
};
