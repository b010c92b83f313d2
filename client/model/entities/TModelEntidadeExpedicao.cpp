#include "model/entities/TModelEntidades.h"
#include "model/entities/TEntidadeAmbiente.h"
#include "model/utils/TGuardas.h"
#include "model/utils/expedicao/TModelUtilsExcluirExpedicao.h"
#include "model/utils/expedicao/TModelUtilsPatrimonioUpdate.h"
#include "model/utils/solicitacao/TModelUtilsUpdateSolicitacao.h"

#include <QDateTime>

#include <optional>

using namespace Qt::StringLiterals;

// The flags these entities keep in other tables are scheduled with
// AgendarAposGravar, so they reach the service in the same transaction as
// the row that owns them (TModelEntidade::ApplyUpdates).

namespace {

TBatchStatement EmUso(const QString &APatrimonio, bool AEmUso)
{
    return TModelUtilsPatrimonioUpdate::New()->IdPatrimonio(APatrimonio).UsoPatrimonio(AEmUso).Instrucao();
}

// An asset goes out only while it is free: two users picking the same free
// asset at once must not send it out twice.
TBatchStatement SaiParaUso(const QString &APatrimonio)
{
    TBatchStatement instrucao = EmUso(APatrimonio, true);
    instrucao.SQL += u" AND EMUSO = 0"_s;
    instrucao.ExpectRows = 1;
    return instrucao;
}

const QString kPatrimonioEmUso = u"O patrimônio escolhido já está em uso em outra expedição."_s;

// The request's StatusColetaSolicitacao statement.
TBatchStatement EmColeta(const QString &ASolicitacao, bool AEmColeta)
{
    return TModelUtilsUpdateSolicitacaoFactory::New()->StatusColetaSolicitacao()
        ->IdSolicitacao(ASolicitacao)
        .EmColeta(AEmColeta)
        .Instrucao();
}

// A request goes out with one open dispatch at a time: two users picking
// the same request from stale searches must not both send it out.
TBatchStatement SaiParaColeta(const QString &ASolicitacao)
{
    TBatchStatement instrucao = TGuardas::SolicitacaoSaiParaColeta(ASolicitacao);
    instrucao.ExpectRows = 1;
    return instrucao;
}

bool Preenchido(const QVariant &AValue)
{
    return !AValue.isNull() && !AValue.toString().isEmpty();
}

} // namespace

// ------------------------------------------------------------------ dispatch

void TModelEntidadeExpedicao::DoBeforePost()
{
    if (FSQl.State() == TDataSetState::dsEdit)
        FSQl.FieldByName(u"DATA_ALTERACAO"_s).SetAsDateTime(QDateTime::currentDateTime());
    FSQl.FieldByName(u"USUARIO"_s).SetAsInteger(TEntidadeAmbiente::UsuarioLogado());
}

void TModelEntidadeExpedicao::AntesDeGravar()
{
    // The flags follow the row as saved, not each post: a save refused
    // (the request went out with another user's dispatch) and corrected by
    // picking another request claims only the new one.
    if (FSQl.State() == TDataSetState::dsEdit || FSQl.State() == TDataSetState::dsInsert)
        FSQl.Post();
    DesagendarAposGravar();
    if (FSQl.ChangeCount() == 0 || FSQl.IsEmpty())
        return;
    const QVariant atual = FSQl.FieldByName(u"COD_SOLICITACAO"_s).Value();
    std::optional<QString> salvo;
    for (const auto &[nome, valor] : FSQl.ValuesAsRead())
        if (nome.compare(u"COD_SOLICITACAO"_s, Qt::CaseInsensitive) == 0)
            salvo = valor.isNull() ? QString() : valor.toVariant().toString();
    const QString novo = Preenchido(atual) ? atual.toString() : QString();
    if (salvo && *salvo == novo)
        return;
    if (salvo && !salvo->isEmpty())
        AgendarAposGravar(EmColeta(*salvo, false));
    if (!novo.isEmpty())
        AgendarAposGravar(SaiParaColeta(novo), TGuardas::MensagemSolicitacaoEmColeta);
}

void TModelEntidadeExpedicao::ExcluirAtual()
{
    TModelUtilsExcluirExpedicao::New()
        ->CodigoExpedicao(QString::number(CodigoAtual()))
        .CodigoSolicitacao(FSQl.FieldByName(u"COD_SOLICITACAO"_s).AsString())
        .Excluir();
}

// ----------------------------------------------------------- dispatched asset

void TModelEntidadeExpedicaoPatrimonio::DoBeforePost()
{
    if (FSQl.State() == TDataSetState::dsEdit)
        FSQl.FieldByName(u"DATA_ALTERACAO"_s).SetAsDateTime(QDateTime::currentDateTime());
}

void TModelEntidadeExpedicaoPatrimonio::AntesDeGravar()
{
    if (FSQl.State() == TDataSetState::dsEdit || FSQl.State() == TDataSetState::dsInsert)
        FSQl.Post();
    DesagendarAposGravar();
    if (FSQl.ChangeCount() == 0 || FSQl.IsEmpty())
        return;
    // A row already back has no asset out: moving it to another asset must
    // not mark that one in use, nor free the old one (out elsewhere by now).
    if (FSQl.FieldByName(u"VOLTOU"_s).AsBoolean())
        return;
    const QVariant atual = FSQl.FieldByName(u"PATRIMONIO"_s).Value();
    // The asset as saved: none for a row not saved yet (no values as read).
    std::optional<QString> salvo;
    for (const auto &[nome, valor] : FSQl.ValuesAsRead())
        if (nome.compare(u"PATRIMONIO"_s, Qt::CaseInsensitive) == 0)
            salvo = valor.isNull() ? QString() : valor.toVariant().toString();
    const QString novo = Preenchido(atual) ? atual.toString() : QString();
    if (salvo && *salvo == novo)
        return;
    if (salvo && !salvo->isEmpty())
        AgendarAposGravar(EmUso(*salvo, false));
    if (!novo.isEmpty())
        AgendarAposGravar(SaiParaUso(novo), kPatrimonioEmUso);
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
