/*
 * Builds the statement that sets a test request's EM_COLETA flag and supplies the prefix for its
 * refusal. Nothing runs here: callers add the statement to a dispatch batch of their own.
 */
#include "model/utils/expedicao/TModelUtilsExpedicaoSolicitacao.h"

#include "model/utils/proposta/TModelUtilsComum.h"

using namespace Qt::StringLiterals;

namespace TModelUtilsExpedicaoSolicitacao {

TBatchStatement EmColeta(const QString &ASolicitacao, bool AEmColeta)
{
    // DATA_ALTERACAO is stamped when the statement is built, not when the batch runs.
    return TBatchStatement(u"update solicitacao_ensaio pc set pc.EM_COLETA = :EmColeta,"
                           "pc.DATA_ALTERACAO = :DataAlteracao where pc.codigo = :Codigo"_s)
        .Param(u"EmColeta"_s, AEmColeta ? u"1"_s : u"0"_s)
        .Param(u"DataAlteracao"_s, TModelUtilsComum::Agora())
        .Param(u"Codigo"_s, ASolicitacao);
}

QString Prefixo()
{
    return u"Erro ao atualizar o status solicitação. Retorno do servidor: "_s;
}

} // namespace TModelUtilsExpedicaoSolicitacao
