#pragma once

#include "model/history/THistorico.h"

#include <QDialog>

class QTreeWidget;

// "Histórico": the versions of one record, newest first: when, who, what
// kind of change and, below each, the fields that changed from what to
// what, in the captions of the window that opened it. Read-only.
class TViewHistorico final : public QDialog {
    Q_OBJECT
public:
    // ATitulo names the record in the title bar ("Clientes - 12").
    TViewHistorico(const QString &ATitulo, const QList<THistoricoVersao> &AVersoes, QWidget *AParent = nullptr);

    // Reads the history of ATabela / ACodigo (one request) and shows it
    // modally. Raises ExceptionQuenlora when it cannot be read.
    static void Mostrar(const QString &ATitulo, const QString &ATabela, qint64 ACodigo,
                        const QHash<QString, QString> &ALegendas, QWidget *AParent);

    QTreeWidget *Versoes = nullptr;
};
