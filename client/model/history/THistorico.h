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

// One change of a record: when, who, what kind and which fields.
struct THistoricoVersao {
    enum class TAcao { Inclusao, Alteracao, Exclusao };
    QDateTime Quando;
    QString Quem;        // the lab user's name (the login when there is no name)
    TAcao Acao = TAcao::Alteracao;
    QList<THistoricoCampo> Campos;
    [[nodiscard]] QString AcaoTexto() const;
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
    // newest first, in one request through AQuery. ALegendas maps column
    // names (any case) to the captions the window shows; columns without one
    // keep their name, the user and change-date columns are left out.
    // Raises ExceptionQuenlora "Tabela sem histórico: X." for a table outside
    // the list, and the query layer's message when the request fails.
    [[nodiscard]] static QList<THistoricoVersao> Ler(iModelConnectionQuery &AQuery, const QString &ATabela,
                                                   qint64 ACodigo, const QHash<QString, QString> &ALegendas = {});

    // The versions as text, one block per version (the CLI's output).
    [[nodiscard]] static QString ComoTexto(const QList<THistoricoVersao> &AVersoes);
};
