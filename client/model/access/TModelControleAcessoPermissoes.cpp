/*
 * Reads a user's granted keys from cad_usuarios_permissoes and keeps them both in row order and as
 * a set for lookups. IdUsuario must be set before CarregarPermissoes; TemPermissoes and Concedido
 * answer only from the last read.
 */
#include "model/access/TModelControleAcessoPermissoes.h"

#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/data/TDataSet.h"

std::shared_ptr<iModelControleAcessoPermissoes>
TModelControleAcessoPermissoes::New(std::shared_ptr<iModelConnectionQuery> AQuery)
{
    return std::make_shared<TModelControleAcessoPermissoes>(std::move(AQuery));
}

TModelControleAcessoPermissoes::TModelControleAcessoPermissoes(std::shared_ptr<iModelConnectionQuery> AQuery)
    : FQuery(std::move(AQuery))
{
}

iModelControleAcessoPermissoes &TModelControleAcessoPermissoes::IdUsuario(const QString &AValue)
{
    // Setting the same id keeps the loaded keys; a new id drops them so no earlier user's grants
    // answer for it.
    if (AValue != FIdUsuario) {
        FIdUsuario = AValue;
        FPermissoes.clear();
        FGranted.clear();
    }
    return *this;
}

QString TModelControleAcessoPermissoes::SelectSQL()
{
    return QStringLiteral("select * from cad_usuarios_permissoes where ID_USUARIO = :USUARIO order by codigo");
}

iModelControleAcessoPermissoes &TModelControleAcessoPermissoes::CarregarPermissoes()
{
    // Cleared before anything can fail, so a rejected id or a raised query leaves no keys.
    FPermissoes.clear();
    FGranted.clear();
    // Only a whole number names a user; the database would read "12abc" as
    // 12 and hand out someone else's keys.
    bool numeric = false;
    (void)FIdUsuario.toLongLong(&numeric);
    if (!numeric)
        return *this;
    // The query is made once and reused for later reads.
    if (!FQuery)
        FQuery = TModelConnectionQueryRDW::New();
    FQuery->Params(QStringLiteral("USUARIO"), FIdUsuario).OpenSQL(SelectSQL());

    QStringList keys;
    TDataSet &data = FQuery->DataSet();
    if (!data.IsEmpty()) {
        for (data.First(); !data.Eof(); data.Next())
            keys.append(data.FieldByName(QStringLiteral("ACESSO")).AsString());
    }
    FPermissoes = keys;
    FGranted = QSet<QString>(keys.cbegin(), keys.cend());
    return *this;
}
