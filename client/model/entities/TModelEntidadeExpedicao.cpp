#include "model/entities/TModelEntidades.h"
#include "model/entities/TEntidadeAmbiente.h"
#include "model/utils/expedicao/TModelUtilsExcluirExpedicao.h"
#include "model/utils/expedicao/TModelUtilsPatrimonioUpdate.h"
#include "model/utils/solicitacao/TModelUtilsUpdateSolicitacao.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

// The flags these entities keep in other tables are scheduled with
// AgendarAposGravar, so they reach the service in the same transaction as
// the row that owns them (TModelEntidade::ApplyUpdates).

namespace {

TBatchStatement EmUso(const QString &APatrimonio, bool AEmUso)
{
    return TModelUtilsPatrimonioUpdate::New()->IdPatrimonio(APatrimonio).UsoPatrimonio(AEmUso).Instrucao();
}

// The request's StatusColetaSolicitacao statement.
TBatchStatement EmColeta(const QString &ASolicitacao, bool AEmColeta)
{
    return TModelUtilsUpdateSolicitacaoFactory::New()->StatusColetaSolicitacao()
        ->IdSolicitacao(ASolicitacao)
        .EmColeta(AEmColeta)
        .Instrucao();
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
            // A second post before the save starts from the value posted now.
            FOldSolicitacao = atual;
        }
        FSQl.FieldByName(u"DATA_ALTERACAO"_s).SetAsDateTime(QDateTime::currentDateTime());
    } else if (Preenchido(atual)) {
        AgendarAposGravar(EmColeta(atual.toString(), true));
    }
    FSQl.FieldByName(u"USUARIO"_s).SetAsInteger(TEntidadeAmbiente::UsuarioLogado());
}

void TModelEntidadeExpedicao::ExcluirAtual()
{
    TModelUtilsExcluirExpedicao::New()
        ->CodigoExpedicao(QString::number(CodigoAtual()))
        .CodigoSolicitacao(FSQl.FieldByName(u"COD_SOLICITACAO"_s).AsString())
        .Excluir();
}

// ----------------------------------------------------------- dispatched asset

void TModelEntidadeExpedicaoPatrimonio::DoAfterEdit()
{
    FOldIdPatrimonio = FSQl.FieldByName(u"PATRIMONIO"_s).Value();
}

void TModelEntidadeExpedicaoPatrimonio::DoBeforePost()
{
    const QVariant atual = FSQl.FieldByName(u"PATRIMONIO"_s).Value();
    // A row already back has no asset out: moving it to another asset must
    // not mark that one in use, nor free the old one (out elsewhere by now).
    const bool fora = !FSQl.FieldByName(u"VOLTOU"_s).AsBoolean();
    if (FSQl.State() == TDataSetState::dsEdit) {
        if (atual.toString() != FOldIdPatrimonio.toString() && fora) {
            if (Preenchido(FOldIdPatrimonio))
                AgendarAposGravar(EmUso(FOldIdPatrimonio.toString(), false));
            if (Preenchido(atual))
                AgendarAposGravar(EmUso(atual.toString(), true));
        }
        FOldIdPatrimonio = atual;
        FSQl.FieldByName(u"DATA_ALTERACAO"_s).SetAsDateTime(QDateTime::currentDateTime());
    } else if (Preenchido(atual) && fora) {
        AgendarAposGravar(EmUso(atual.toString(), true));
    }
}

QList<TBatchStatement> TModelEntidadeExpedicaoPatrimonio::DeleteStatements()
{
    QList<TBatchStatement> statements;
    const QString patrimonio = FSQl.FieldByName(u"PATRIMONIO"_s).AsString();
    // Only an asset still out with this row is freed: one already back may
    // be out with another dispatch by now.
    if (!patrimonio.isEmpty() && !FSQl.FieldByName(u"VOLTOU"_s).AsBoolean())
        statements.append(EmUso(patrimonio, false));
    statements.append(TModelEntidade::DeleteStatements());
    return statements;
}
