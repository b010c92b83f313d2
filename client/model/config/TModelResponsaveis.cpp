/*
 * Reads and writes the form-to-employee assignments in "configuracoes_responsavel" and lists the
 * active employees that can be chosen. Formularios is the fixed set Gravar accepts. Ler and
 * Funcionarios each open a query on the given connection and read its data set, which replaces
 * that query's previous result.
 */
#include "model/config/TModelResponsaveis.h"

#include "model/connection/iModelConnectionQuery.h"
#include "model/data/TDataSet.h"

QStringList TModelResponsaveis::Formularios()
{
    return {QStringLiteral("FO047"),  QStringLiteral("FO047Assinatura"), QStringLiteral("FO047ValorPontoColeta"),
            QStringLiteral("FO047ValorTotal"), QStringLiteral("FO047ValorUnitario"), QStringLiteral("FO005"),
            QStringLiteral("FO049"),  QStringLiteral("FO049A"), QStringLiteral("FO049AIncerteza"),
            QStringLiteral("FO049Declaracao"), QStringLiteral("FO102A"), QStringLiteral("FO102B"),
            QStringLiteral("FO102C"), QStringLiteral("FO102D")};
}

QMap<QString, qint64> TModelResponsaveis::Ler(iModelConnectionQuery &AQuery)
{
    AQuery.OpenSQL(QStringLiteral("select FORMULARIO, COD_FUNCIONARIO from configuracoes_responsavel "
                                  "where COD_FUNCIONARIO is not null"));
    TDataSet &rows = AQuery.DataSet();
    QMap<QString, qint64> result;
    const int form = rows.FieldIndex(QStringLiteral("FORMULARIO"));
    const int employee = rows.FieldIndex(QStringLiteral("COD_FUNCIONARIO"));
    // When either column is missing, the loop never runs and the map is empty; a form listed twice
    // keeps its last row.
    for (int row = 0; form >= 0 && employee >= 0 && row < rows.RecordCount(); ++row)
        result.insert(rows.Value(row, form).toString().trimmed(), rows.Value(row, employee).toLongLong());
    return result;
}

QList<QPair<qint64, QString>> TModelResponsaveis::Funcionarios(iModelConnectionQuery &AQuery)
{
    AQuery.OpenSQL(QStringLiteral("select CODIGO, NOME, FUNCAO from cad_funcionarios where STATUS = 1 order by NOME"));
    TDataSet &rows = AQuery.DataSet();
    QList<QPair<qint64, QString>> result;
    const int code = rows.FieldIndex(QStringLiteral("CODIGO"));
    const int name = rows.FieldIndex(QStringLiteral("NOME"));
    const int function = rows.FieldIndex(QStringLiteral("FUNCAO"));
    for (int row = 0; row < rows.RecordCount(); ++row) {
        QString text = rows.Value(row, name).toString().trimmed();
        // Without a FUNCAO column, or with an empty function, the entry is the bare name.
        const QString role = function < 0 ? QString() : rows.Value(row, function).toString().trimmed();
        if (!role.isEmpty())
            text += QStringLiteral(" — ") + role;
        result.append({rows.Value(row, code).toLongLong(), text});
    }
    return result;
}

void TModelResponsaveis::Gravar(iModelConnectionQuery &AQuery, const QMap<QString, qint64> &AResponsaveis)
{
    const QStringList forms = Formularios();
    QList<TBatchStatement> batch;
    for (auto it = AResponsaveis.cbegin(); it != AResponsaveis.cend(); ++it) {
        // Every key is checked while the batch is still being built, so an unknown form raises
        // before anything is sent.
        if (!forms.contains(it.key()))
            QUENLORA_RAISE(QStringLiteral("Formulário desconhecido: %1.").arg(it.key()));
        TBatchStatement statement(QStringLiteral(
            "insert into configuracoes_responsavel (FORMULARIO, COD_FUNCIONARIO, DATA_ALTERACAO) "
            "values (:FORMULARIO, :COD_FUNCIONARIO, now()) "
            "on duplicate key update COD_FUNCIONARIO = values(COD_FUNCIONARIO), DATA_ALTERACAO = now()"));
        statement.Param(QStringLiteral("FORMULARIO"), it.key());
        // A code of 0 or less is stored as NULL, which Ler's "is not null" filter leaves out, so
        // the form reads back as unassigned.
        if (it.value() > 0)
            statement.Param(QStringLiteral("COD_FUNCIONARIO"), QString::number(it.value()));
        else
            statement.ParamList.insert(QStringLiteral("COD_FUNCIONARIO"), TBatchParam::Null());
        batch.append(statement);
    }
    // An empty map sends nothing to the server.
    if (!batch.isEmpty())
        AQuery.ExecuteBatch(batch);
}
