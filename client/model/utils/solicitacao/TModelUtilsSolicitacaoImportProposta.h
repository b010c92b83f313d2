#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/TModelUtilsDocumento.h"
#include "model/utils/solicitacao/iModelUtilsSolicitacao.h"


// Import of a proposal into a request: two reads (the points, then every
// parameter of the proposal at once), then one atomic batch with the points,
// their parameters and the request's "S".

class TModelUtilsSolicitacaoImportPropostaParametros final : public IModelUtilsSolicitacaoImportPropostaParametros {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoImportPropostaParametros", "Quenlora.Model.Utils.Solicitacao.ImportProposta.Parametros")
    [[nodiscard]] static std::shared_ptr<IModelUtilsSolicitacaoImportPropostaParametros> New();
    IModelUtilsSolicitacaoImportPropostaParametros &Lote(std::shared_ptr<TModelUtilsLote> AValue) override;
    IModelUtilsSolicitacaoImportPropostaParametros &CodIdentificador(const QString &AValue) override;
    IModelUtilsSolicitacaoImportPropostaParametros &IDPontoColetaPesquisa(int AValue) override;
    IModelUtilsSolicitacaoImportPropostaParametros &IDNewPontoColeta(const TChave &AValue) override;
    IModelUtilsSolicitacaoImportPropostaParametros &IDSoliticatacao(int AValue) override;
    // Raises "Erro ao pesquisar os parâmetros. Retorno do servidor: " + message.
    IModelUtilsSolicitacaoImportPropostaParametros &PesquisarProposta(int AIDProposta) override;
    IModelUtilsSolicitacaoImportPropostaParametros &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) override;
    void ImportPropostaParametros() override;

private:
    TModelUtilsSolicitacaoImportPropostaParametros() = default;
    std::shared_ptr<TModelUtilsLote> FLote;
    std::shared_ptr<iModelConnectionQuery> FQuerySource;
    QString FCodIdentificador;
    int FIDPontoColetaPesquisa = 0;
    TChave FIDNewPontoColeta;
    int FIDSoliticatacao = 0;
    TModelUtilsDocumento::TParametrosFonte FFonte;   // the source's parameters, by point
};

class TModelUtilsSolicitacaoImportPropostaPontoColeta final : public IModelUtilsSolicitacaoImportPropostaPontoColeta {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoImportPropostaPontoColeta", "Quenlora.Model.Utils.Solicitacao.ImportProposta.PontoColeta")
    [[nodiscard]] static std::shared_ptr<IModelUtilsSolicitacaoImportPropostaPontoColeta> New();
    IModelUtilsSolicitacaoImportPropostaPontoColeta &IDPropostaPesquisa(int AValue) override;
    IModelUtilsSolicitacaoImportPropostaPontoColeta &IDSoliticatacao(int AValue) override;
    IModelUtilsSolicitacaoImportPropostaPontoColeta &Progress(std::shared_ptr<iModelProgresso> AValue) override;
    // Raises "Erro ao pesquisar os pontos de coleta. Retorno do servidor: "
    // when the read fails; "Erro ao adicionar os pontos de coleta. Retorno
    // do servidor: " before whatever fails for a point (its parameters too);
    // "Erro ao atualizar solicitação. Retorno do servidor: " when the mark is
    // refused. Nothing is written after any failure.
    void ImportPropostaPontoColeta() override;

private:
    TModelUtilsSolicitacaoImportPropostaPontoColeta();
    std::shared_ptr<iModelConnectionQuery> FQuerySource;
    std::shared_ptr<iModelConnectionQuery> FQueryInsert;
    std::shared_ptr<iModelProgresso> FProgress;
    std::shared_ptr<IModelUtilsSolicitacaoImportPropostaParametros> FParametros;
    std::shared_ptr<iModelConnectionQuery> FQueryParametros;   // read with the points
    int FIDPropostaPesquisa = 0;
    int FIDSoliticatacao = 0;
};
