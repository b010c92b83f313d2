#pragma once

#include "model/utils/proposta/TModelUtilsLote.h"
#include "model/utils/proposta/iModelProgresso.h"
#include "model/utils/solicitacao/iModelUtilsUpdateSolicitacao.h"

#include <QList>
#include <QString>
#include <memory>

class TDataSet;

// The multi-row operations behind the test request windows. Each object keeps
// the values given to its setters (they return the object, so calls chain)
// until they are set again, and talks to the service through queries of its
// own, so an operation may run on a background thread.
//
// Every operation is atomic: the source rows are read first, then everything
// it writes goes to the service as one batch, so a failure at any statement
// leaves nothing of it written. New keys are the ones the service generates
// for each insert, never a "max(codigo)" read afterwards, so two users
// importing or copying at the same moment each get their own children.
//
// Failures raise ExceptionQuenlora with the step's message prefix followed by
// the lower layer's message; a step that wraps others (a point and its
// parameters) puts its own prefix before theirs.

// Import of a proposal's points and parameters into a request (background).
class IModelUtilsSolicitacaoImportPropostaParametros;
class IModelUtilsSolicitacaoImportPropostaPontoColeta {
public:
    virtual ~IModelUtilsSolicitacaoImportPropostaPontoColeta() = default;
    virtual IModelUtilsSolicitacaoImportPropostaPontoColeta &IDPropostaPesquisa(int AValue) = 0;
    virtual IModelUtilsSolicitacaoImportPropostaPontoColeta &IDSoliticatacao(int AValue) = 0;
    virtual IModelUtilsSolicitacaoImportPropostaPontoColeta &Progress(std::shared_ptr<iModelProgresso> AValue) = 0;
    // Each proposal point becomes a request point with a fresh identifier
    // code, carried by all its parameters; VALOR_AMOSTRA takes the proposal
    // point's VLR_TOTAL. The request is marked "S" in the same batch, and
    // only while it is still "N": when another user imported first (or
    // deleted the request) nothing is written and ExceptionQuenloraRecusa
    // says so. A proposal without points writes nothing (the request stays
    // as it was).
    // The bar counts points and is hidden at the end, also after a failure.
    virtual void ImportPropostaPontoColeta() = 0;
};

// The parameters of one imported point, added to the import's batch.
class IModelUtilsSolicitacaoImportPropostaParametros {
public:
    virtual ~IModelUtilsSolicitacaoImportPropostaParametros() = default;
    virtual IModelUtilsSolicitacaoImportPropostaParametros &Lote(std::shared_ptr<TModelUtilsLote> AValue) = 0;
    virtual IModelUtilsSolicitacaoImportPropostaParametros &CodIdentificador(const QString &AValue) = 0;
    virtual IModelUtilsSolicitacaoImportPropostaParametros &IDPontoColetaPesquisa(int AValue) = 0;
    virtual IModelUtilsSolicitacaoImportPropostaParametros &IDNewPontoColeta(const TChave &AValue) = 0;
    virtual IModelUtilsSolicitacaoImportPropostaParametros &IDSoliticatacao(int AValue) = 0;
    // Reads the parameters of every point of a proposal at once, so that
    // ImportPropostaParametros needs no read of its own for those points.
    virtual IModelUtilsSolicitacaoImportPropostaParametros &PesquisarProposta(int AIDProposta) = 0;
    // The same from rows the caller has already read (columns
    // COD_PROPOSTA_PONTO_COLETA and COD_PARAMETRO).
    virtual IModelUtilsSolicitacaoImportPropostaParametros &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) = 0;
    virtual void ImportPropostaParametros() = 0;
};

// Copy of a resolution's parameter list into a request point, which is then
// marked "S", also when the resolution has no parameters (background). It
// runs only while the point is still "N": a second run (another user, a
// stale list) raises ExceptionQuenloraRecusa and writes nothing. Parameters
// the point already has (added by hand) are not added again.
class iModelUtilsSolicitacaoAddParametrosPortaria {
public:
    virtual ~iModelUtilsSolicitacaoAddParametrosPortaria() = default;
    virtual iModelUtilsSolicitacaoAddParametrosPortaria &IdSolicitacao(const QString &AValue) = 0;
    virtual iModelUtilsSolicitacaoAddParametrosPortaria &IdPontoColeta(const QString &AValue) = 0;
    virtual iModelUtilsSolicitacaoAddParametrosPortaria &CodIdentificador(const QString &AValue) = 0;
    virtual iModelUtilsSolicitacaoAddParametrosPortaria &IdPortaria(const QString &AValue) = 0;
    virtual iModelUtilsSolicitacaoAddParametrosPortaria &Progress(std::shared_ptr<iModelProgresso> AValue) = 0;
    virtual void AddParametros() = 0;
};

// "Salvar como" of a request: header, analyses, points and their parameters
// under a new number (background).
class iModelUtilsSolicitacaoSalvarComo {
public:
    virtual ~iModelUtilsSolicitacaoSalvarComo() = default;
    virtual iModelUtilsSolicitacaoSalvarComo &Progress(std::shared_ptr<iModelProgresso> AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComo &IDSolicitacaoPesquisa(int AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComo &NewNumeroSolicitacao(const QString &AValue) = 0;
    // The new request's code, or 0 (nothing written) when the source does
    // not exist. The copy starts with FINANCEIRO "NÃO" and EM_COLETA "0"
    // (it has no dispatch), takes DATA from the database's default, keeps
    // the other columns of the source, and gives every point a fresh
    // identifier code carried by all its parameters.
    virtual int SalvarComo() = 0;
};

// The parts of the copy. Each reads its source rows and adds its inserts to
// the batch given with Lote; the copy sends the batch.
class iModelUtilsSolicitacaoSalvarComoAddSolicitacao {
public:
    virtual ~iModelUtilsSolicitacaoSalvarComoAddSolicitacao() = default;
    virtual iModelUtilsSolicitacaoSalvarComoAddSolicitacao &Lote(std::shared_ptr<TModelUtilsLote> AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComoAddSolicitacao &IDSolicitacaoPesquisa(int AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComoAddSolicitacao &Progress(std::shared_ptr<iModelProgresso> AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComoAddSolicitacao &NewNumeroSolicitacao(const QString &AValue) = 0;
    // The source row, already read by the caller: the next CriarSolicitacao
    // reads nothing itself.
    virtual iModelUtilsSolicitacaoSalvarComoAddSolicitacao &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) = 0;
    // The new request's key, or the known code 0 when the source is missing
    // (nothing added to the batch then).
    virtual TChave CriarSolicitacao() = 0;
};

class iModelUtilsSolicitacaoSalvarComoAnalise {
public:
    virtual ~iModelUtilsSolicitacaoSalvarComoAnalise() = default;
    virtual iModelUtilsSolicitacaoSalvarComoAnalise &Lote(std::shared_ptr<TModelUtilsLote> AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComoAnalise &IDSolicitacaoPesquisa(int AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComoAnalise &IDNewSolicitacao(const TChave &AValue) = 0;
    // The source rows, already read by the caller, for the next AddAnalise.
    virtual iModelUtilsSolicitacaoSalvarComoAnalise &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) = 0;
    virtual void AddAnalise() = 0;
};

class iModelUtilsSolicitacaoSalvarComoPontoColeta {
public:
    virtual ~iModelUtilsSolicitacaoSalvarComoPontoColeta() = default;
    virtual iModelUtilsSolicitacaoSalvarComoPontoColeta &Lote(std::shared_ptr<TModelUtilsLote> AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComoPontoColeta &IDSolicitacaoPesquisa(int AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComoPontoColeta &NewIdSolicitacao(const TChave &AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComoPontoColeta &Progress(std::shared_ptr<iModelProgresso> AValue) = 0;
    // The source points and all their parameters, already read by the
    // caller, for the next AddPontoColeta.
    virtual iModelUtilsSolicitacaoSalvarComoPontoColeta &Fonte(std::shared_ptr<iModelConnectionQuery> APontos,
                                                               std::shared_ptr<iModelConnectionQuery> AParametros) = 0;
    // Shows the bar with one step per source point when there are points.
    virtual void AddPontoColeta() = 0;
};

class iModelUtilsSolicitacaoSalvarComoParametros {
public:
    virtual ~iModelUtilsSolicitacaoSalvarComoParametros() = default;
    virtual iModelUtilsSolicitacaoSalvarComoParametros &Lote(std::shared_ptr<TModelUtilsLote> AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComoParametros &IDPontoColetaPesquisa(int AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComoParametros &IDNewSolicitacao(const TChave &AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComoParametros &IDNewPontoColeta(const TChave &AValue) = 0;
    virtual iModelUtilsSolicitacaoSalvarComoParametros &IDNewCodIdentificador(const QString &AValue) = 0;
    // Reads the parameters of every point of a source request at once.
    virtual iModelUtilsSolicitacaoSalvarComoParametros &PesquisarSolicitacao(int AIDSolicitacao) = 0;
    // The same from rows the caller has already read (columns
    // COD_SOLICITACAO_PONTO_COLETA and COD_PARAMETRO).
    virtual iModelUtilsSolicitacaoSalvarComoParametros &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) = 0;
    virtual void AddParametros() = 0;
};

// The deleters (main thread). An empty code is sent as "0", which matches
// nothing. Each also gives its statements to callers that send them inside
// a batch of their own.
class iModelUtilsSolicitacaoExcluirAnalise {
public:
    virtual ~iModelUtilsSolicitacaoExcluirAnalise() = default;
    virtual iModelUtilsSolicitacaoExcluirAnalise &IdSolicitacao(const QString &AValue) = 0;
    // The analyses of the request.
    virtual void Excluir() = 0;
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
};

class iModelUtilsSolicitacaoExcluirParametros {
public:
    virtual ~iModelUtilsSolicitacaoExcluirParametros() = default;
    // A point's code before Excluir, a request's code before ExcluirIdSolicitacao.
    virtual iModelUtilsSolicitacaoExcluirParametros &IdSolicitacao(const QString &AValue) = 0;
    virtual void Excluir() = 0;
    virtual void ExcluirIdSolicitacao() = 0;
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
    [[nodiscard]] virtual TBatchStatement InstrucaoIdSolicitacao() const = 0;
};

class iModelUtilsSolicitacaoExcluirPontoColeta {
public:
    virtual ~iModelUtilsSolicitacaoExcluirPontoColeta() = default;
    virtual iModelUtilsSolicitacaoExcluirPontoColeta &IdSolicitacao(const QString &AValue) = 0;
    // Both remove the points of the request.
    virtual void Excluir() = 0;
    virtual void ExcluirIdSolcitacao() = 0;
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
};

// The analyses, parameters and points of a request, in that order and in one
// transaction; the request row itself is the entity's. Dispatch rows and
// receivables naming the request are not touched.
class iModelUtilsSolicitacaoExcluirSolicitacao {
public:
    virtual ~iModelUtilsSolicitacaoExcluirSolicitacao() = default;
    virtual iModelUtilsSolicitacaoExcluirSolicitacao &IdSolicitacao(const QString &AValue) = 0;
    virtual void Excluir() = 0;
    // The statements of Excluir, in order, each with its failure prefix.
    virtual void AddAoLote(TModelUtilsLote &ALote) const = 0;
};

// Saving a request whose proposal was changed and the change confirmed: the
// header's pending edit, then the removal of the old proposal's parameters
// and points, in one transaction. The header goes under the lost-update
// check of every save: a request another user changed or deleted since it
// was read is refused (and reloaded, or dropped from the data set) with
// nothing written. A refused header leaves the old points in place; a
// refused delete leaves the header unsaved.
class iModelUtilsSolicitacaoTrocarProposta {
public:
    virtual ~iModelUtilsSolicitacaoTrocarProposta() = default;
    virtual iModelUtilsSolicitacaoTrocarProposta &IdSolicitacao(const QString &AValue) = 0;
    // ADados is the request entity's data set with its edit posted (the
    // change log holds the header's update). On success the change log is
    // merged, as after ApplyUpdates; on a refusal by the database it stays
    // as it was. Raises "Erro ao salvar o registro:" + line break + the
    // server's text, or the data set's conflict message ("Este registro foi
    // alterado/excluído por outro usuário…").
    virtual void Salvar(TDataSet &ADados) = 0;
};

// The model factory's Solicitacao(): the test request operations, one cached
// instance of each (values set on them stay until set again).
class iModelUtilsSolicitacaoFactory {
public:
    virtual ~iModelUtilsSolicitacaoFactory() = default;
    virtual std::shared_ptr<iModelUtilsSolicitacaoAddParametrosPortaria> AddParametrosPortaria() = 0;
    virtual std::shared_ptr<iModelUtilsSolicitacaoExcluirAnalise> ExcluirAnalise() = 0;
    virtual std::shared_ptr<iModelUtilsSolicitacaoExcluirParametros> ExcluirParametros() = 0;
    virtual std::shared_ptr<iModelUtilsSolicitacaoExcluirPontoColeta> ExcluirPontoColeta() = 0;
    virtual std::shared_ptr<iModelUtilsSolicitacaoExcluirSolicitacao> ExcluirSolicitacao() = 0;
    virtual std::shared_ptr<iModelUtilsSolicitacaoSalvarComo> SalvarComo() = 0;
    // The one-column status updates (import done, in collection, point
    // parameters added, financial status).
    virtual std::shared_ptr<iModelUtilsUpdateSolicitacaoFactory> UpdateSolicitacao() = 0;
    virtual std::shared_ptr<IModelUtilsSolicitacaoImportPropostaPontoColeta> ImportProposta() = 0;
    virtual std::shared_ptr<iModelUtilsSolicitacaoTrocarProposta> TrocarProposta() = 0;
};
