/*
 * Builds and sends single-statement updates of one test request column and of a point's
 * add_parametro column, each from the values held by its own object. Setters store a value and
 * return the object so calls chain; Instrucao turns the current values into a parameterised
 * statement, AddAoLote gives that statement and a failure prefix to a caller's batch, and Update
 * (UpdatePontoColeta for points) sends it alone on a query created by the first send and kept
 * afterwards. The factory hands out one lazily created instance of each kind, so values set
 * through it persist between callers.
 */
#include "model/utils/solicitacao/TModelUtilsUpdateSolicitacao.h"

#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/proposta/TModelUtilsLote.h"

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;

namespace {

// One failure prefix per kind of update, used both for the direct send and for the statement given
// to a batch, so the message names the update on either path.
const QString kPrefixoImport = u"Erro ao atualizar solicitação. Retorno do servidor: "_s;
const QString kPrefixoColeta = u"Erro ao atualizar o status solicitação. Retorno do servidor: "_s;
const QString kPrefixoFinanceiro = u"Erro ao atualizar o status do financeiro na solicitação. Retorno do servidor: "_s;
const QString kPrefixoPonto = u"Erro ao atualizar o status do ponto de coleta na solicitação. Retorno do servidor: "_s;

// An empty code would reach the database as '' and be compared as 0 anyway;
// saying "0" keeps the statement's meaning plain.
QString CodigoOuZero(const QString &AValue)
{
    // Only surrounding blanks are removed: " 42 " becomes "42", while "   " or "" becomes "0"; the
    // text is not checked to be a number.
    const QString codigo = AValue.trimmed();
    return codigo.isEmpty() ? u"0"_s : codigo;
}

TBatchStatement UpdateSolicitacao(const QString &AColuna, const QString &AParam, const QString &AValor,
                                  const QString &ACodigo)
{
    // The column and parameter names are spliced into the SQL text, and every caller here passes
    // fixed names; the values travel as bound parameters. For "PROPOSTA" and "Proposta" the text
    // reads "set pc.PROPOSTA = :Proposta,pc.DATA_ALTERACAO = :DataAlteracao where pc.codigo =
    // :Codigo", and DataAlteracao takes Agora() when the statement is built, not when it is sent.
    return TBatchStatement(u"update solicitacao_ensaio pc set pc.%1 = :%2,pc.DATA_ALTERACAO = :DataAlteracao "
                           "where pc.codigo = :Codigo"_s.arg(AColuna, AParam))
        .Param(AParam, AValor)
        .Param(u"DataAlteracao"_s, Agora())
        .Param(u"Codigo"_s, ACodigo);
}

// Takes the owner's query field by reference, so the query created on the first send is stored
// back and reused by every later send of that object.
void Enviar(std::shared_ptr<iModelConnectionQuery> &AQuery, const TBatchStatement &AInstrucao)
{
    if (!AQuery)
        AQuery = NovaQuery();
    AQuery->ExecuteBatch({AInstrucao});
}

} // namespace

// ------------------------------------------------------------------ import done

std::shared_ptr<IModelUtilsUpdateSolicitacaoImportProposta> TModelUtilsUpdateSolicitacaoImportProposta::New()
{
    return std::shared_ptr<IModelUtilsUpdateSolicitacaoImportProposta>(new TModelUtilsUpdateSolicitacaoImportProposta());
}

IModelUtilsUpdateSolicitacaoImportProposta &TModelUtilsUpdateSolicitacaoImportProposta::IdSolicitacao(const QString &AValue)
{
    FIdSolicitacao = CodigoOuZero(AValue);
    return *this;
}

IModelUtilsUpdateSolicitacaoImportProposta &TModelUtilsUpdateSolicitacaoImportProposta::Value(const QString &AValue)
{
    FValue = AValue;
    return *this;
}

TBatchStatement TModelUtilsUpdateSolicitacaoImportProposta::Instrucao() const
{
    // FValue goes in as given, with no trimming and no "0" fallback, unlike the request code.
    return UpdateSolicitacao(u"PROPOSTA"_s, u"Proposta"_s, FValue, FIdSolicitacao);
}

IModelUtilsUpdateSolicitacaoImportProposta &TModelUtilsUpdateSolicitacaoImportProposta::AddAoLote(TModelUtilsLote &ALote)
{
    // Hands the statement, built from the values set at this moment, with its prefix to the
    // caller's batch instead of sending it here.
    ALote.Add(Instrucao(), kPrefixoImport);
    return *this;
}

void TModelUtilsUpdateSolicitacaoImportProposta::Update()
{
    // A failure inside the send surfaces with kPrefixoImport before the lower layer's message.
    QUENLORA_ENVOLVER(kPrefixoImport, [this] { Enviar(FQuery, Instrucao()); });
}

// ------------------------------------------------------------------ in collection

std::shared_ptr<iModelUtilsSolicitacaoStatusColeta> TModelUtilsSolicitacaoStatusColeta::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoStatusColeta>(new TModelUtilsSolicitacaoStatusColeta());
}

iModelUtilsSolicitacaoStatusColeta &TModelUtilsSolicitacaoStatusColeta::IdSolicitacao(const QString &AValue)
{
    FIdSolicitacao = CodigoOuZero(AValue);
    return *this;
}

iModelUtilsSolicitacaoStatusColeta &TModelUtilsSolicitacaoStatusColeta::EmColeta(bool AValue)
{
    FEmColeta = AValue;
    return *this;
}

TBatchStatement TModelUtilsSolicitacaoStatusColeta::Instrucao() const
{
    // The flag is written as "1" or "0"; with EmColeta never called it is "0", from the field's
    // default.
    return UpdateSolicitacao(u"EM_COLETA"_s, u"EmColeta"_s, FEmColeta ? u"1"_s : u"0"_s, FIdSolicitacao);
}

iModelUtilsSolicitacaoStatusColeta &TModelUtilsSolicitacaoStatusColeta::AddAoLote(TModelUtilsLote &ALote)
{
    ALote.Add(Instrucao(), kPrefixoColeta);
    return *this;
}

void TModelUtilsSolicitacaoStatusColeta::Update()
{
    QUENLORA_ENVOLVER(kPrefixoColeta, [this] { Enviar(FQuery, Instrucao()); });
}

// ------------------------------------------------------------------ financial status

std::shared_ptr<iModelUtilsSolicitacaoStatusFinanceiro> TModelUtilsSolicitacaoStatusFinanceiro::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoStatusFinanceiro>(new TModelUtilsSolicitacaoStatusFinanceiro());
}

iModelUtilsSolicitacaoStatusFinanceiro &TModelUtilsSolicitacaoStatusFinanceiro::IdSolicitacao(const QString &AValue)
{
    FIdSolicitacao = CodigoOuZero(AValue);
    return *this;
}

iModelUtilsSolicitacaoStatusFinanceiro &TModelUtilsSolicitacaoStatusFinanceiro::Status(const QString &AValue)
{
    FStatus = AValue;
    return *this;
}

TBatchStatement TModelUtilsSolicitacaoStatusFinanceiro::Instrucao() const
{
    return UpdateSolicitacao(u"FINANCEIRO"_s, u"Financeiro"_s, FStatus, FIdSolicitacao);
}

iModelUtilsSolicitacaoStatusFinanceiro &TModelUtilsSolicitacaoStatusFinanceiro::AddAoLote(TModelUtilsLote &ALote)
{
    ALote.Add(Instrucao(), kPrefixoFinanceiro);
    return *this;
}

void TModelUtilsSolicitacaoStatusFinanceiro::Update()
{
    QUENLORA_ENVOLVER(kPrefixoFinanceiro, [this] { Enviar(FQuery, Instrucao()); });
}

// ------------------------------------------------------------------ point

std::shared_ptr<iModelUtilsUpdateSolicitacaoStatusPontoColeta> TModelUtilsUpdateSolicitacaoStatusPontoColeta::New()
{
    return std::shared_ptr<iModelUtilsUpdateSolicitacaoStatusPontoColeta>(new TModelUtilsUpdateSolicitacaoStatusPontoColeta());
}

iModelUtilsUpdateSolicitacaoStatusPontoColeta &TModelUtilsUpdateSolicitacaoStatusPontoColeta::IDPontoColeta(int AValue)
{
    FIDPontoColeta = AValue;
    return *this;
}

iModelUtilsUpdateSolicitacaoStatusPontoColeta &TModelUtilsUpdateSolicitacaoStatusPontoColeta::UpdateValue(const QString &AValue)
{
    FUpdateValue = AValue;
    return *this;
}

TBatchStatement TModelUtilsUpdateSolicitacaoStatusPontoColeta::Instrucao() const
{
    // Unlike the request updates, this leaves DATA_ALTERACAO alone and targets
    // solicitacao_ponto_coleta by the integer point code, with no CodigoOuZero step: an unset
    // point is sent as "0" from the field's default.
    return TBatchStatement(u"update solicitacao_ponto_coleta pc set pc.add_parametro = :AddParametro "
                           "where pc.codigo = :Codigo"_s)
        .Param(u"AddParametro"_s, FUpdateValue)
        .Param(u"Codigo"_s, QString::number(FIDPontoColeta));
}

iModelUtilsUpdateSolicitacaoStatusPontoColeta &TModelUtilsUpdateSolicitacaoStatusPontoColeta::AddAoLote(TModelUtilsLote &ALote)
{
    ALote.Add(Instrucao(), kPrefixoPonto);
    return *this;
}

void TModelUtilsUpdateSolicitacaoStatusPontoColeta::UpdatePontoColeta()
{
    QUENLORA_ENVOLVER(kPrefixoPonto, [this] { Enviar(FQuery, Instrucao()); });
}

// ------------------------------------------------------------------ factory

namespace {
// Returns a reference to the cached field, creating it through TClass::New on the first call;
// every later call gives back the same object with all the values set on it before.
template<class TClass, class TInterface>
std::shared_ptr<TInterface> &Unico(std::shared_ptr<TInterface> &AField)
{
    if (!AField)
        AField = TClass::New();
    return AField;
}
} // namespace

std::shared_ptr<iModelUtilsUpdateSolicitacaoFactory> TModelUtilsUpdateSolicitacaoFactory::New()
{
    return std::shared_ptr<iModelUtilsUpdateSolicitacaoFactory>(new TModelUtilsUpdateSolicitacaoFactory());
}

std::shared_ptr<IModelUtilsUpdateSolicitacaoImportProposta> TModelUtilsUpdateSolicitacaoFactory::ImportProposta()
{
    return Unico<TModelUtilsUpdateSolicitacaoImportProposta>(FImportProposta);
}

std::shared_ptr<iModelUtilsSolicitacaoStatusColeta> TModelUtilsUpdateSolicitacaoFactory::StatusColetaSolicitacao()
{
    return Unico<TModelUtilsSolicitacaoStatusColeta>(FStatusColeta);
}

std::shared_ptr<iModelUtilsUpdateSolicitacaoStatusPontoColeta> TModelUtilsUpdateSolicitacaoFactory::StatusPontoColeta()
{
    return Unico<TModelUtilsUpdateSolicitacaoStatusPontoColeta>(FStatusPontoColeta);
}

std::shared_ptr<iModelUtilsSolicitacaoStatusFinanceiro> TModelUtilsUpdateSolicitacaoFactory::StatusFinanceiro()
{
    return Unico<TModelUtilsSolicitacaoStatusFinanceiro>(FStatusFinanceiro);
}
