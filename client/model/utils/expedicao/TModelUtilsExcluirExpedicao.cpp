#include "model/utils/expedicao/TModelUtilsExcluirExpedicao.h"

#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/utils/TGuardas.h"
#include "model/utils/expedicao/TModelUtilsExpedicaoComum.h"
#include "model/utils/expedicao/TModelUtilsPatrimonioUpdate.h"
#include "model/utils/solicitacao/TModelUtilsUpdateSolicitacao.h"

using namespace Qt::StringLiterals;

namespace {

const QString kPrefixoPatrimonios = u"Erro ao tentar excluir os Patrimônios. Retorno do servidor: "_s;
// The dispatch row's own delete fails as the entity's save does.
const QString kPrefixoExpedicao = u"Erro ao salvar o registro:\r"_s;

} // namespace

TModelUtilsExcluirExpedicao::TModelUtilsExcluirExpedicao()
    : FPatrimonio(TModelUtilsPatrimonioUpdate::New()),
      FColeta(TModelUtilsUpdateSolicitacaoFactory::New()->StatusColetaSolicitacao())
{
}

std::shared_ptr<iModelUtilsExcluirExpedicao> TModelUtilsExcluirExpedicao::New()
{
    return std::shared_ptr<iModelUtilsExcluirExpedicao>(new TModelUtilsExcluirExpedicao());
}

iModelUtilsExcluirExpedicao &TModelUtilsExcluirExpedicao::CodigoExpedicao(const QString &AValue)
{
    FCodigoExpedicao = AValue.isEmpty() ? u"0"_s : AValue;
    return *this;
}

iModelUtilsExcluirExpedicao &TModelUtilsExcluirExpedicao::CodigoSolicitacao(const QString &AValue)
{
    FCodigoSolicitacao = AValue;
    return *this;
}

void TModelUtilsExcluirExpedicao::Montar(TModelUtilsLote &ALote)
{
    if (!FQuery)
        FQuery = TModelUtilsComum::NovaQuery();
    try {
        FQuery->Params(u"CODIGO"_s, FCodigoExpedicao)
            .OpenSQL(u"SELECT * FROM expedicao_patrimonio ep WHERE ep.EXPEDICAO_SAIDA = :CODIGO"_s);
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(kPrefixoPatrimonios + RetornoDoServidor(e));
    }
    TDataSet &linhas = FQuery->DataSet();
    const TField &codigo = linhas.FieldByName(u"CODIGO"_s);
    const TField &patrimonio = linhas.FieldByName(u"PATRIMONIO"_s);
    const TField &voltou = linhas.FieldByName(u"VOLTOU"_s);
    for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        // An asset already back may be out with another dispatch by now:
        // only the ones still out with this dispatch are released.
        if (!patrimonio.IsNull() && !voltou.AsBoolean())
            ALote.Add(FPatrimonio->IdPatrimonio(patrimonio.AsString()).UsoPatrimonio(false).Instrucao(),
                      kPrefixoPatrimonios);
        ALote.Add(TBatchStatement(u"DELETE FROM expedicao_patrimonio WHERE CODIGO = :CODIGO"_s)
                      .Param(u"CODIGO"_s, codigo.AsString()),
                  kPrefixoPatrimonios);
    }
    // Once the dispatch is gone nothing holds its request in collection,
    // also when it had no asset rows -- unless another open dispatch holds
    // it by now (this one was finalized and the request went out again).
    if (!FCodigoSolicitacao.isEmpty() && FCodigoSolicitacao != u"0"_s) {
        TBatchStatement livre = FColeta->IdSolicitacao(FCodigoSolicitacao).EmColeta(false).Instrucao();
        livre.SQL += u" and not exists (select 1 from expedicao_saida es where es.COD_SOLICITACAO = pc.codigo "
                     "and es.STATUS = 1 and es.CODIGO <> :Expedicao)"_s;
        livre.Param(u"Expedicao"_s, FCodigoExpedicao);
        ALote.Add(livre, u"Erro ao atualizar o status solicitação. Retorno do servidor: "_s);
    }
    // Removed once: a second user removing it from a stale list is told so.
    const int remocao = ALote.Add(TBatchStatement(u"DELETE FROM expedicao_saida WHERE CODIGO = :CODIGO"_s)
                                      .Param(u"CODIGO"_s, FCodigoExpedicao),
                                  kPrefixoExpedicao);
    ALote.Garantir(remocao, TGuardas::MensagemExpedicaoExcluida);
}

void TModelUtilsExcluirExpedicao::Excluir()
{
    auto lote = TModelUtilsLote::New();
    Montar(*lote);
    TModelUtilsExpedicaoComum::Executar(FQuery, *lote, kPrefixoExpedicao, QuenloraClassName(), QuenloraUnitName());
}
