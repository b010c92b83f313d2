#pragma once

#include "dialogs/TDialogoTema.h"
#include "model/history/THistorico.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Histórico": the versions of one record, newest first: when, who, what
// kind of change and, below each, the fields that changed from what to
// what, in the captions and names of the window that opened it. "Comparar
// com o atual" shows every field of the chosen version beside the current
// record, the fields that differ marked. Read-only.
class TViewHistorico final : public TDialogoTema {
    Q_OBJECT
public:
    // ATitulo names the record in the title bar ("Clientes - 12").
    TViewHistorico(const QString &ATitulo, const QList<THistoricoVersao> &AVersoes, QWidget *AParent = nullptr);

    // Reads the history of ATabela / ACodigo (one request) and shows it
    // modally. Raises ExceptionQuenlora when it cannot be read.
    static void Mostrar(const QString &ATitulo, const QString &ATabela, qint64 ACodigo,
                        const THistoricoApresentacao &AApresentacao, QWidget *AParent);

    // Shows the comparison of the version in row AVersao (0: newest) with the
    // current record; false when there is no such version.
    bool Comparar(int AVersao);
    // Back to the list of versions.
    void VoltarAsVersoes();

    // A comparison line that differs from the current record holds true
    // under this role in its first column.
    static constexpr int PapelDiferente = Qt::UserRole + 1;

    QTreeWidget *Versoes = nullptr;
    QTreeWidget *Comparacao = nullptr;
    QLabel *lblComparacao = nullptr;
    QStackedWidget *Paginas = nullptr;
    QPushButton *btnComparar = nullptr;
    QPushButton *btnVoltar = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    // The version row of AItem (a field line belongs to its version).
    [[nodiscard]] int VersaoDe(const QTreeWidgetItem *AItem) const;
    void AtualizarBotoes();

    QList<THistoricoVersao> FVersoes;
};
