/*
 * Keeps a test request from being deleted while a dispatch for it is still open. ExcluirAtual
 * first looks up open dispatches and refuses with a message that names the newest one. Otherwise
 * it runs the base delete, whose batch from DeleteStatements ends with a guard that must find no
 * open dispatch, so one saved after the lookup still stops it.
 */
#include "model/entities/TModelEntidades.h"

#include "model/data/TField.h"
#include "model/utils/proposta/TModelUtilsComum.h"

using namespace Qt::StringLiterals;

namespace {

// Open dispatches (STATUS 1) of a request, newest first.
const QString kExpedicoesAbertas =
    u"select es.CODIGO, es.DATASAIDA, f.NOME from expedicao_saida es "
    "left join cad_funcionarios f on f.CODIGO = es.FUNCIONARIO "
    "where es.COD_SOLICITACAO = :Codigo and es.STATUS = 1 order by es.CODIGO desc"_s;

} // namespace

void TModelEntidadeSolicitacao::ExcluirAtual()
{
    auto query = TModelUtilsComum::NovaQuery();
    try {
        query->Params(u"Codigo"_s, QString::number(CodigoAtual())).OpenSQL(kExpedicoesAbertas);
    } catch (const ExceptionQuenlora &e) {
        // A failed lookup is reported with the service's Mensagem, or with Message when that is
        // empty.
        Raise(u"Erro ao deletar solicitação. Retorno do servidor: "_s + (e.Mensagem().isEmpty() ? e.Message() : e.Mensagem()));
    }
    TDataSet &abertas = query->DataSet();
    if (!abertas.IsEmpty()) {
        // The query orders newest first, so with open dispatches 12 and 15 the message names nº
        // 15.
        abertas.First();
        const TField &saida = abertas.FieldByName(u"DATASAIDA"_s);
        const QString funcionario = abertas.FieldByName(u"NOME"_s).AsString().trimmed();
        QString expedicao = u"nº "_s + abertas.FieldByName(u"CODIGO"_s).AsString();
        // The date and the employee are appended only when present.
        if (!saida.IsNull())
            expedicao += u", saída em "_s + saida.AsDateTime().toString(u"dd/MM/yyyy"_s);
        if (!funcionario.isEmpty())
            expedicao += u", com "_s + funcionario;
        Raise(u"Esta solicitação não pode ser excluída: a expedição "_s + expedicao
              + u" ainda está aberta para ela. Finalize ou exclua a expedição antes."_s);
    }
    TModelEntidade::ExcluirAtual();
}

QList<TBatchStatement> TModelEntidadeSolicitacao::DeleteStatements()
{
    // Last, so the dependents keep their places (and failure prefixes): it
    // must find no open dispatch of the request, as read at the moment of
    // the write.
    TBatchStatement semExpedicao(u"UPDATE expedicao_saida SET CODIGO = CODIGO "
                                 "WHERE COD_SOLICITACAO = :CODIGO AND STATUS = 1"_s);
    semExpedicao.Param(u"CODIGO"_s, QString::number(CodigoAtual()));
    // The no-op UPDATE matches each open dispatch of the request, so any match fails the whole
    // batch.
    semExpedicao.ExpectRows = 0;
    QList<TBatchStatement> statements = TModelEntidade::DeleteStatements();
    statements.append(semExpedicao);
    return statements;
}
