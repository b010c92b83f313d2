#pragma once

#include "model/utils/proposta/TModelUtilsLote.h"
#include "model/utils/proposta/iModelProgresso.h"

#include <QString>
#include <memory>

// The multi-row operations behind the proposal windows. Each object keeps the
// values given to its setters (they return the object, so calls chain) until
// they are set again, and talks to the service through queries of its own.
//
// Every operation is atomic: the rows it writes go to the service as one
// batch, so a failure at any statement leaves nothing of it written. New keys
// are the ones the service generates for each insert, never a "max(codigo)"
// read afterwards, so concurrent copies never mix their children.
//
// Failures raise ExceptionQuenlora with the operation's message prefix
// followed by the lower layer's message.

// Copy of a whole proposal under a new number (runs on a background thread).
class iModelUtilsPropostaSalvarComo {
public:
    virtual ~iModelUtilsPropostaSalvarComo() = default;
    virtual iModelUtilsPropostaSalvarComo &Progress(std::shared_ptr<iModelProgresso> AValue) = 0;
    virtual iModelUtilsPropostaSalvarComo &IDPropostaPesquisa(int AValue) = 0;
    virtual iModelUtilsPropostaSalvarComo &NewNumeroProposta(const QString &AValue) = 0;
    // Copies header, considerations, points and their parameters; returns the
    // new proposal's code, or 0 (and writes nothing) when the source does not
    // exist. Each copied point gets a fresh identifier code, carried by all
    // its parameters.
    virtual int SalvarComo() = 0;
};

// The parts of the copy. Each reads its source rows and adds its inserts to
// the batch given with Lote; the copy sends the batch.
class iModelUtilsPropostaSalvarComoAddProposta {
public:
    virtual ~iModelUtilsPropostaSalvarComoAddProposta() = default;
    virtual iModelUtilsPropostaSalvarComoAddProposta &Lote(std::shared_ptr<TModelUtilsLote> AValue) = 0;
    virtual iModelUtilsPropostaSalvarComoAddProposta &IDPropostaPesquisa(int AValue) = 0;
    virtual iModelUtilsPropostaSalvarComoAddProposta &Progress(std::shared_ptr<iModelProgresso> AValue) = 0;
    virtual iModelUtilsPropostaSalvarComoAddProposta &NewNumeroProposta(const QString &AValue) = 0;
    // The source row, already read by the caller: the next CriarProposta
    // reads nothing itself.
    virtual iModelUtilsPropostaSalvarComoAddProposta &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) = 0;
    // The new proposal's key, or the known code 0 when the source is missing
    // (nothing added to the batch then).
    virtual TChave CriarProposta() = 0;
};

class iModelUtilsPropostaSalvarComoConsideracao {
public:
    virtual ~iModelUtilsPropostaSalvarComoConsideracao() = default;
    virtual iModelUtilsPropostaSalvarComoConsideracao &Lote(std::shared_ptr<TModelUtilsLote> AValue) = 0;
    virtual iModelUtilsPropostaSalvarComoConsideracao &IDPropostaPesquisa(int AValue) = 0;
    virtual iModelUtilsPropostaSalvarComoConsideracao &IDNewProposta(const TChave &AValue) = 0;
    // The source rows, already read by the caller, for the next AddConsideracao.
    virtual iModelUtilsPropostaSalvarComoConsideracao &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) = 0;
    virtual void AddConsideracao() = 0;
};

class iModelUtilsPropostaSalvarComoPontoColeta {
public:
    virtual ~iModelUtilsPropostaSalvarComoPontoColeta() = default;
    virtual iModelUtilsPropostaSalvarComoPontoColeta &Lote(std::shared_ptr<TModelUtilsLote> AValue) = 0;
    virtual iModelUtilsPropostaSalvarComoPontoColeta &IDPropostaPesquisa(int AValue) = 0;
    virtual iModelUtilsPropostaSalvarComoPontoColeta &NewIDProposta(const TChave &AValue) = 0;
    virtual iModelUtilsPropostaSalvarComoPontoColeta &Progress(std::shared_ptr<iModelProgresso> AValue) = 0;
    // The source points and all their parameters, already read by the
    // caller, for the next CriarPontoColeta.
    virtual iModelUtilsPropostaSalvarComoPontoColeta &Fonte(std::shared_ptr<iModelConnectionQuery> APontos,
                                                            std::shared_ptr<iModelConnectionQuery> AParametros) = 0;
    // Shows the bar with one step per source point when there are points.
    virtual void CriarPontoColeta() = 0;
};

class iModelUtilsPropostaSalvarComoParametros {
public:
    virtual ~iModelUtilsPropostaSalvarComoParametros() = default;
    virtual iModelUtilsPropostaSalvarComoParametros &Lote(std::shared_ptr<TModelUtilsLote> AValue) = 0;
    virtual iModelUtilsPropostaSalvarComoParametros &IDNewPontoColeta(const TChave &AValue) = 0;
    virtual iModelUtilsPropostaSalvarComoParametros &IDPropostaComercial(const TChave &AValue) = 0;
    virtual iModelUtilsPropostaSalvarComoParametros &IDPontoColetaPesquisa(int AValue) = 0;
    virtual iModelUtilsPropostaSalvarComoParametros &CodigoIdentificador(const QString &AValue) = 0;
    // Reads the parameters of every point of a source proposal at once, so
    // that AddParametros needs no read of its own for those points.
    virtual iModelUtilsPropostaSalvarComoParametros &PesquisarProposta(int AIDPropostaPesquisa) = 0;
    // The same from rows the caller has already read (columns
    // COD_PROPOSTA_PONTO_COLETA and COD_PARAMETRO).
    virtual iModelUtilsPropostaSalvarComoParametros &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) = 0;
    virtual void AddParametros() = 0;
};

// Copy of a resolution's parameter list into a collection point, which is
// then marked "S" (runs on a background thread). It runs only while the
// point is still "N": a second run (another user, a stale list) raises
// ExceptionQuenloraRecusa and writes nothing. Parameters the point already
// has (added by hand) are not added again.
class iModelUtilsPropostaAddParametrosPortaria {
public:
    virtual ~iModelUtilsPropostaAddParametrosPortaria() = default;
    virtual iModelUtilsPropostaAddParametrosPortaria &IDProposta(int AValue) = 0;
    virtual iModelUtilsPropostaAddParametrosPortaria &IDPontoColeta(int AValue) = 0;
    virtual iModelUtilsPropostaAddParametrosPortaria &IDPesquisaPortaria(int AValue) = 0;
    virtual iModelUtilsPropostaAddParametrosPortaria &CodIdentificador(const QString &AValue) = 0;
    virtual iModelUtilsPropostaAddParametrosPortaria &Progress(std::shared_ptr<iModelProgresso> AValue) = 0;
    virtual void addParametrosPortaria() = 0;
};

// The deleters. Proposta("") stores "0", which matches nothing.
class iModelUtilsPropostaExcluirPontoColeta {
public:
    virtual ~iModelUtilsPropostaExcluirPontoColeta() = default;
    virtual iModelUtilsPropostaExcluirPontoColeta &Proposta(const QString &AValue) = 0;
    // The points of the proposal.
    virtual void Excluir() = 0;
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
};

class iModelUtilsPropostaExcluirParametros {
public:
    virtual ~iModelUtilsPropostaExcluirParametros() = default;
    virtual iModelUtilsPropostaExcluirParametros &Proposta(const QString &AValue) = 0;
    // The parameters of the point whose code was given.
    virtual void Excluir() = 0;
    // The parameters of the proposal whose code was given, also those whose
    // point is already gone.
    virtual void ExcluirIdProposta() = 0;
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
    [[nodiscard]] virtual TBatchStatement InstrucaoIdProposta() const = 0;
};

class iModelUtilsPropostaExcluirConsideracoes {
public:
    virtual ~iModelUtilsPropostaExcluirConsideracoes() = default;
    virtual iModelUtilsPropostaExcluirConsideracoes &Proposta(const QString &AValue) = 0;
    virtual void Excluir() = 0;
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
};

// Everything that hangs from a proposal (considerations, parameters, points),
// in one transaction; the proposal row itself is the entity's.
class iModelUtilsPropostaExcluirProposta {
public:
    virtual ~iModelUtilsPropostaExcluirProposta() = default;
    virtual iModelUtilsPropostaExcluirProposta &Proposta(const QString &AValue) = 0;
    virtual void Excluir() = 0;
    // The statements of Excluir, in order, for callers that add their own.
    [[nodiscard]] virtual QList<TBatchStatement> Instrucoes() const = 0;
};

// One-column updates. Failures raise the lower layer's message as it is.
class iModelUtilsPropostaUpdatePontoColeta {
public:
    virtual ~iModelUtilsPropostaUpdatePontoColeta() = default;
    virtual iModelUtilsPropostaUpdatePontoColeta &IDPontoColeta(int AValue) = 0;
    virtual iModelUtilsPropostaUpdatePontoColeta &UpdateValue(const QString &AValue) = 0;
    // Sets ADD_PARAMETRO and DATA_ALTERACAO of the point.
    virtual void UpdatePontoColeta() = 0;
    [[nodiscard]] virtual TBatchStatement Instrucao() const = 0;
};

class iModelUtilsPropostaUpdateProposta {
public:
    virtual ~iModelUtilsPropostaUpdateProposta() = default;
    virtual iModelUtilsPropostaUpdateProposta &IDProposta(int AValue) = 0;
    virtual iModelUtilsPropostaUpdateProposta &UpdateValue(const QString &AValue) = 0;
    // Sets DIST_LABORATORIO and DATA_ALTERACAO of the proposal.
    virtual void UpdateProposta() = 0;
};

class iModelUtilsPropostaUpdatePropostaFactory {
public:
    virtual ~iModelUtilsPropostaUpdatePropostaFactory() = default;
    virtual std::shared_ptr<iModelUtilsPropostaUpdatePontoColeta> UpdatePontoColeta() = 0;
    virtual std::shared_ptr<iModelUtilsPropostaUpdateProposta> UpdateProposta() = 0;
};

// The model factory's Proposta(): one cached instance of each operation.
class iModelUtilsPropostaFactory {
public:
    virtual ~iModelUtilsPropostaFactory() = default;
    virtual std::shared_ptr<iModelUtilsPropostaAddParametrosPortaria> addParametrosPortaria() = 0;
    virtual std::shared_ptr<iModelUtilsPropostaExcluirProposta> ExcluirProposta() = 0;
    virtual std::shared_ptr<iModelUtilsPropostaExcluirPontoColeta> ExcluirPontoColeta() = 0;
    virtual std::shared_ptr<iModelUtilsPropostaExcluirParametros> ExcluirParametros() = 0;
    virtual std::shared_ptr<iModelUtilsPropostaExcluirConsideracoes> ExcluirConsideracao() = 0;
    virtual std::shared_ptr<iModelUtilsPropostaSalvarComo> SalvarComo() = 0;
    virtual std::shared_ptr<iModelUtilsPropostaUpdatePropostaFactory> UpdateProposta() = 0;
};
