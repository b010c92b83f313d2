#include "model/utils/solicitacao/TModelUtilsSolicitacaoComum.h"

#include "model/utils/proposta/TModelUtilsComum.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace TModelUtilsSolicitacaoComum {

QString CodigoOuZero(const QString &AValue)
{
    const QString codigo = AValue.trimmed();
    return codigo.isEmpty() ? u"0"_s : codigo;
}

void AddInsertParametros(TModelUtilsLote &ALote, const QList<TBatchParam> &AParametros, const TChave &APonto,
                         const TChave &ASolicitacao, const QString &ACodIdentificador, const QString &APrefixo)
{
    if (AParametros.isEmpty())
        return;
    QStringList linhas;
    TBatchStatement insert;
    for (qsizetype i = 0; i < AParametros.size(); ++i) {
        const QString nome = u"IdParametro"_s + QString::number(i);
        linhas.append(u"(:IdPontoColeta, :IdSolicitacao, :%1, :CodIdentificador, :IdUsuario)"_s.arg(nome));
        insert.ParamList.insert(nome, AParametros.at(i));
    }
    insert.SQL = u"INSERT INTO solicitacao_parametro (COD_SOLICITACAO_PONTO_COLETA, COD_SOLICITACAO_ENSAIO, "
                 "COD_PARAMETRO, COD_IDENTIFICADOR, ID_USUARIO) VALUES "_s
        + linhas.join(u',');
    ParamChave(insert, u"IdPontoColeta"_s, APonto);
    ParamChave(insert, u"IdSolicitacao"_s, ASolicitacao);
    insert.Param(u"CodIdentificador"_s, ACodIdentificador);
    insert.Param(u"IdUsuario"_s, TModelUtilsComum::Usuario());
    ALote.Add(insert, APrefixo);
}

void Abrir(std::shared_ptr<iModelConnectionQuery> &AQuery, const QString &ASQL,
           const QList<QPair<QString, QString>> &AParams, const QString &APrefixo, const QString &AClassName,
           const QString &AUnitName)
{
    TModelUtilsComum::Envolver(APrefixo, AClassName, AUnitName, [&] {
        if (!AQuery)
            AQuery = TModelUtilsComum::NovaQuery();
        for (const auto &p : AParams)
            AQuery->Params(p.first, p.second);
        AQuery->OpenSQL(ASQL);
    });
}

} // namespace TModelUtilsSolicitacaoComum
