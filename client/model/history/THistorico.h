#pragma once

#include "core/ExceptionQuenlora.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class iModelConnectionQuery;

// One field of a version that differs from the version before it.
struct THistoricoCampo {
    QString Campo;   // the window's caption, or the column name
    QString De;      // as shown; empty for an insert
    QString Para;    // as shown; empty for a delete
};

// One field of a record as a version left it.
struct THistoricoValor {
    QString Campo;   // the window's caption
    QString Valor;   // as shown
};

// One change of a record: when, who, what kind and which fields.
struct THistoricoVersao {
    enum class TAcao { Inclusao, Alteracao, Exclusao };
    QDateTime Quando;
    QString Quem;        // the lab user's name (the login when there is no name)
    TAcao Acao = TAcao::Alteracao;
    QList<THistoricoCampo> Campos;
    // Every field as this version left the record (a delete: as it was
    // when deleted), in the table's column order.
    QList<THistoricoValor> Registro = {};
    [[nodiscard]] QString AcaoTexto() const;
};

// One line of "compare with current": a field in the chosen version and in
// the current record.
struct THistoricoComparacao {
    QString Campo;
    QString Versao;
    QString Atual;
    bool Diferente = false;
};

// How the window shows the record: the captions of its fields and the text
// it shows for a stored value (a check box's "S" as "Sim").
struct THistoricoApresentacao {
    QHash<QString, QString> Legendas = {};                  // column (any case) -> caption
    QHash<QString, QHash<QString, QString>> Textos = {};    // column (any case) -> stored -> shown
};

// The history the database keeps for a record of a system-versioned table
// (every business table; see db/schema.sql). Read-only.
class THistorico final {
public:
    QUENLORA_UNIT("THistorico", "Quenlora.Model.Historico")

    // Tables whose history can be read: the business tables. Any other name
    // is refused before it reaches a statement.
    [[nodiscard]] static const QStringList &Tabelas();
    [[nodiscard]] static bool TabelaPermitida(const QString &ATabela);

    // The versions of the record keyed ACodigo (column CODIGO) of ATabela,
    // newest first, in one request through AQuery. Fields carry the captions
    // of AApresentacao; a column the window does not show gets a caption
    // made from its name (never the name itself). Codes of related records
    // (client, engineer, user, bank, account, ...) are shown as the names the
    // windows show for them, read in the same request. The user and
    // change-date columns are left out (the version says who and when);
    // passwords and certificates show only that they are set.
    // Raises ExceptionQuenlora "Tabela sem histórico: X." for a table outside
    // the list, and the query layer's message when the request fails.
    [[nodiscard]] static QList<THistoricoVersao> Ler(iModelConnectionQuery &AQuery, const QString &ATabela,
                                                   qint64 ACodigo, const THistoricoApresentacao &AApresentacao);
    [[nodiscard]] static QList<THistoricoVersao> Ler(iModelConnectionQuery &AQuery, const QString &ATabela,
                                                   qint64 ACodigo, const QHash<QString, QString> &ALegendas = {});

    // The current record among AVersoes (newest first): the newest version
    // unless it is a delete; nullptr for a deleted record or no versions.
    [[nodiscard]] static const THistoricoVersao *Atual(const QList<THistoricoVersao> &AVersoes);

    // AVersao beside ACurrent (nullptr: the record was deleted, every field
    // differs), field by field in AVersao's order; fields only the current
    // record has come last.
    [[nodiscard]] static QList<THistoricoComparacao> Comparar(const THistoricoVersao &AVersao,
                                                             const THistoricoVersao *AAtual);

    // The versions as text, one block per version (the CLI's output).
    [[nodiscard]] static QString ComoTexto(const QList<THistoricoVersao> &AVersoes);
};
