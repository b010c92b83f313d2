/*
 * Sets a dispatch's STATUS in expedicao_saida, stamping the return time and user. When finalizing,
 * it also clears the in-collection flag of the dispatch's request, in the same batch. Instrucao
 * builds the base update from the values given to CodigoExpedicao and Status. Update either sends
 * that update alone or wraps it in a guard with the request update, then runs the batch through
 * the shared expedition executor.
 */
#include "model/utils/expedicao/TModelUtilsExpedicaoStatus.h"

#include "model/utils/TGuardas.h"
#include "model/utils/expedicao/TModelUtilsExpedicaoComum.h"

using namespace Qt::StringLiterals;

std::shared_ptr<iModelUtilsExpedicaoStatus> TModelUtilsExpedicaoStatus::New()
{
    return std::shared_ptr<iModelUtilsExpedicaoStatus>(new TModelUtilsExpedicaoStatus());
}

iModelUtilsExpedicaoStatus &TModelUtilsExpedicaoStatus::CodigoExpedicao(const QString &AValue)
{
    // An empty code is sent as "0" rather than as an empty text.
    FCodigoExpedicao = AValue.isEmpty() ? u"0"_s : AValue;
    return *this;
}

iModelUtilsExpedicaoStatus &TModelUtilsExpedicaoStatus::Status(bool AValue)
{
    FStatus = AValue;
    return *this;
}

TBatchStatement TModelUtilsExpedicaoStatus::Instrucao() const
{
    // One timestamp serves both DATAHORARETORNO and DATA_ALTERACAO, so the two columns agree.
    const QString agora = TModelUtilsComum::Agora();
    return TBatchStatement(u"update expedicao_saida pc set pc.STATUS = :Status,pc.DATAHORARETORNO = :DtRetorno,"
                           "pc.USUARIO_RETORNO = :UsuRetorno,pc.DATA_ALTERACAO = :DataAlteracao where pc.codigo = :Codigo"_s)
        .Param(u"Status"_s, FStatus ? u"1"_s : u"0"_s)
        .Param(u"DtRetorno"_s, agora)
        .Param(u"UsuRetorno"_s, TModelUtilsComum::Usuario())
        .Param(u"DataAlteracao"_s, agora)
        .Param(u"Codigo"_s, FCodigoExpedicao);
}

void TModelUtilsExpedicaoStatus::Update()
{
    auto lote = TModelUtilsLote::New();
    // Reopening (true) is a plain update with no guard, so repeating it just restamps the return
    // fields.
    if (FStatus) {
        lote->Add(Instrucao());
    } else {
        // Finalized once: a second user finalizing from a stale list (or a
        // dispatch removed meanwhile) changes nothing.
        TBatchStatement finalizar = Instrucao();
        // The extra condition works only because Instrucao's SQL ends with its WHERE clause.
        finalizar.SQL += u" and pc.STATUS = 1"_s;
        lote->AddGuarda(finalizar, TGuardas::MensagemExpedicaoAlterada);
        // The equipment is back: the request may go out again.
        lote->Add(TBatchStatement(u"update solicitacao_ensaio se set se.EM_COLETA = 0,se.DATA_ALTERACAO = :DataAlteracao "
                                  "where se.codigo = (select es.COD_SOLICITACAO from expedicao_saida es "
                                  "where es.codigo = :Codigo)"_s)
                      .Param(u"DataAlteracao"_s, TModelUtilsComum::Agora())
                      .Param(u"Codigo"_s, FCodigoExpedicao));
    }
    TModelUtilsExpedicaoComum::Executar(FQuery, *lote, u"Erro ao atualizar solicitação. Retorno do servidor: "_s,
                                        QuenloraClassName(), QuenloraUnitName());
}
