#include "model/entities/TModelEntidades.h"
#include "model/entities/TEntidadeAmbiente.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

QString Agora()
{
    return QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

TBatchStatement EmColeta(const QString &ASolicitacao, bool AEmColeta)
{
    return TBatchStatement(u"update solicitacao_ensaio pc set pc.EM_COLETA = :EmColeta,"
                           "pc.DATA_ALTERACAO = :DataAlteracao where pc.codigo = :Codigo"_s)
        .Param(u"EmColeta"_s, AEmColeta ? u"1"_s : u"0"_s)
        .Param(u"DataAlteracao"_s, Agora())
        .Param(u"Codigo"_s, ASolicitacao);
}

TBatchStatement EmUso(const QString &APatrimonio, bool AEmUso)
{
    return TBatchStatement(u"UPDATE cad_patrimonio SET EMUSO = :EmUso,DATA_ALTERACAO = :DataAlteracao "
                           "WHERE CODIGO = :Codigo"_s)
        .Param(u"EmUso"_s, AEmUso ? u"1"_s : u"0"_s)
        .Param(u"DataAlteracao"_s, Agora())
        .Param(u"Codigo"_s, APatrimonio);
}

bool Preenchido(const QVariant &AValue)
{
    return !AValue.isNull() && !AValue.toString().isEmpty();
}

} // namespace

// ------------------------------------------------------------------ dispatch

void TModelEntidadeExpedicao::DoAfterEdit()
{
    FOldSolicitacao = FSQl.FieldByName(u"COD_SOLICITACAO"_s).Value();
}

void TModelEntidadeExpedicao::DoBeforePost()
{
    const QVariant atual = FSQl.FieldByName(u"COD_SOLICITACAO"_s).Value();
    if (FSQl.State() == TDataSetState::dsEdit) {
        if (atual.toString() != FOldSolicitacao.toString()) {
            if (Preenchido(FOldSolicitacao))
                AgendarAposGravar(EmColeta(FOldSolicitacao.toString(), false));
            if (Preenchido(atual))
                AgendarAposGravar(EmColeta(atual.toString(), true));
        }
        FSQl.FieldByName(u"DATA_ALTERACAO"_s).SetAsDateTime(QDateTime::currentDateTime());
    } else if (Preenchido(atual)) {
        AgendarAposGravar(EmColeta(atual.toString(), true));
    }
    FSQl.FieldByName(u"USUARIO"_s).SetAsInteger(TEntidadeAmbiente::UsuarioLogado());
}

QList<TBatchStatement> TModelEntidadeExpedicao::DeleteStatements()
{
    const QString codigo = QString::number(CodigoAtual());
    const QString solicitacao = FSQl.FieldByName(u"COD_SOLICITACAO"_s).AsString();
    QList<TBatchStatement> statements;
    statements.append(TBatchStatement(u"UPDATE cad_patrimonio SET EMUSO = 0,DATA_ALTERACAO = :DataAlteracao "
                                      "WHERE CODIGO IN (SELECT ep.PATRIMONIO FROM expedicao_patrimonio ep "
                                      "WHERE ep.EXPEDICAO_SAIDA = :CODIGO)"_s)
                          .Param(u"DataAlteracao"_s, Agora())
                          .Param(u"CODIGO"_s, codigo));
    statements.append(TBatchStatement(u"DELETE FROM expedicao_patrimonio WHERE EXPEDICAO_SAIDA = :CODIGO"_s)
                          .Param(u"CODIGO"_s, codigo));
    // The request is freed even when the dispatch had no asset rows: once the
    // dispatch is gone nothing holds the request in collection.
    if (!solicitacao.isEmpty())
        statements.append(EmColeta(solicitacao, false));
    statements.append(TBatchStatement(u"DELETE FROM expedicao_saida WHERE CODIGO = :CODIGO"_s)
                          .Param(u"CODIGO"_s, codigo));
    return statements;
}

// ----------------------------------------------------------- dispatched asset

void TModelEntidadeExpedicaoPatrimonio::DoAfterEdit()
{
    FOldIdPatrimonio = FSQl.FieldByName(u"PATRIMONIO"_s).Value();
}

void TModelEntidadeExpedicaoPatrimonio::DoBeforePost()
{
    const QVariant atual = FSQl.FieldByName(u"PATRIMONIO"_s).Value();
    if (FSQl.State() == TDataSetState::dsEdit) {
        if (atual.toString() != FOldIdPatrimonio.toString()) {
            if (Preenchido(FOldIdPatrimonio))
                AgendarAposGravar(EmUso(FOldIdPatrimonio.toString(), false));
            if (Preenchido(atual))
                AgendarAposGravar(EmUso(atual.toString(), true));
        }
        FSQl.FieldByName(u"DATA_ALTERACAO"_s).SetAsDateTime(QDateTime::currentDateTime());
    } else if (Preenchido(atual)) {
        AgendarAposGravar(EmUso(atual.toString(), true));
    }
}

QList<TBatchStatement> TModelEntidadeExpedicaoPatrimonio::DeleteStatements()
{
    QList<TBatchStatement> statements;
    const QString patrimonio = FSQl.FieldByName(u"PATRIMONIO"_s).AsString();
    if (!patrimonio.isEmpty())
        statements.append(EmUso(patrimonio, false));
    statements.append(TModelEntidade::DeleteStatements());
    return statements;
}
