#pragma once

#include "core/ExceptionQuenlora.h"

#include <QDialog>

class QTableWidget;

// "Responsáveis pelos formulários": one line per quality form with the
// employee who authorises it (none: the form prints its default signature
// line). Reads and saves through the service when opened and confirmed.
class TDialogResponsaveis final : public QDialog {
    Q_OBJECT
    QUENLORA_UNIT("TDialogResponsaveis", "Quenlora.View.Configuracao.Responsaveis")
public:
    explicit TDialogResponsaveis(QWidget *AParent = nullptr);

    // Opens the dialog over AParent; saves when the user confirms.
    static void Executar(QWidget *AParent);

    QTableWidget *grdResponsaveis = nullptr;

    // Saves the lines as chosen; raises ExceptionQuenlora on failure.
    void Gravar();
};
