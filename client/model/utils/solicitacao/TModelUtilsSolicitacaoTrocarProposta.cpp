#include "model/utils/solicitacao/TModelUtilsSolicitacaoTrocarProposta.h"

#include "model/data/TDataSet.h"
#include "model/entities/TModelEntidade.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoComum.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoExcluir.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using namespace TModelUtilsSolicitacaoComum;

namespace {

const QString kPrefixoCabecalho = u"Erro ao salvar o registro:\r"_s;

} // namespace

std::shared_ptr<iModelUtilsSolicitacaoTrocarProposta> TModelUtilsSolicitacaoTrocarProposta::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoTrocarProposta>(new TModelUtilsSolicitacaoTrocarProposta());
}

iModelUtilsSolicitacaoTrocarProposta &TModelUtilsSolicitacaoTrocarProposta::IdSolicitacao(const QString &AValue)
{
    FIdSolicitacao = CodigoOuZero(AValue);
    return *this;
}

void TModelUtilsSolicitacaoTrocarProposta::Salvar(TDataSet &ADados)
{
    // The header goes as every save does, under the check that the row still
    // holds what this user read: a request another user edited (or deleted)
    // meanwhile is reloaded and nothing is written, neither the header nor
    // the removal of its points.
    for (const QJsonValue &item : ADados.ChangesAsJson())
        if (item.toObject().value(u"op").toString() != u"update"_s)
            QUENLORA_RAISE(kPrefixoCabecalho + u"a solicitação não está em edição."_s);
    auto parametros = TModelUtilsSolicitacaoExcluirParametros::New();
    auto pontos = TModelUtilsSolicitacaoExcluirPontoColeta::New();
    const QList<TBatchStatement> remocao{parametros->IdSolicitacao(FIdSolicitacao).InstrucaoIdSolicitacao(),
                                         pontos->IdSolicitacao(FIdSolicitacao).Instrucao()};
    if (!FQuery)
        FQuery = TModelUtilsComum::NovaQuery();
    // The request's rows, whoever opened them.
    if (ADados.UpdateTableName().isEmpty())
        ADados.SetUpdateTableName(u"solicitacao_ensaio"_s);
    if (!AplicarComInstrucoes(ADados, *FQuery, remocao))
        QUENLORA_RAISE(kPrefixoCabecalho + ADados.LastError());
}
