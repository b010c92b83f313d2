#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/TModelUtilsDocumento.h"
#include "model/utils/solicitacao/iModelUtilsSolicitacao.h"


// "Salvar como" of a request: four reads in one request (header, analyses,
// points, every parameter of the request), then the copy as one atomic batch.

class TModelUtilsSolicitacaoSalvarComoAddSolicitacao final : public iModelUtilsSolicitacaoSalvarComoAddSolicitacao {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoSalvarComoAddSolicitacao", "Quenlora.Model.Utils.Solicitacao.SalvarComo.AddSolicitacao")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoSalvarComoAddSolicitacao> New();
    iModelUtilsSolicitacaoSalvarComoAddSolicitacao &Lote(std::shared_ptr<TModelUtilsLote> AValue) override;
    iModelUtilsSolicitacaoSalvarComoAddSolicitacao &IDSolicitacaoPesquisa(int AValue) override;
    iModelUtilsSolicitacaoSalvarComoAddSolicitacao &Progress(std::shared_ptr<iModelProgresso> AValue) override;
    iModelUtilsSolicitacaoSalvarComoAddSolicitacao &NewNumeroSolicitacao(const QString &AValue) override;
    iModelUtilsSolicitacaoSalvarComoAddSolicitacao &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) override;
    // Raises "Erro ao pesquisar a solicitação. Retorno do servidor: " when
    // the read fails.
    TChave CriarSolicitacao() override;

private:
    TModelUtilsSolicitacaoSalvarComoAddSolicitacao() = default;
    std::shared_ptr<TModelUtilsLote> FLote;
    std::shared_ptr<iModelConnectionQuery> FQuerySource;
    std::shared_ptr<iModelProgresso> FProgress;
    int FIDSolicitacaoPesquisa = 0;
    QString FNewNumeroSolicitacao;
    bool FLida = false;   // FQuerySource holds the caller's rows
};

class TModelUtilsSolicitacaoSalvarComoAnalise final : public iModelUtilsSolicitacaoSalvarComoAnalise {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoSalvarComoAnalise", "Quenlora.Model.Utils.Solicitacao.SalvarComo.Analise")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoSalvarComoAnalise> New();
    iModelUtilsSolicitacaoSalvarComoAnalise &Lote(std::shared_ptr<TModelUtilsLote> AValue) override;
    iModelUtilsSolicitacaoSalvarComoAnalise &IDSolicitacaoPesquisa(int AValue) override;
    iModelUtilsSolicitacaoSalvarComoAnalise &IDNewSolicitacao(const TChave &AValue) override;
    iModelUtilsSolicitacaoSalvarComoAnalise &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) override;
    // Raises "Erro ao pesquisar as análises. Retorno do servidor: " when the
    // read fails.
    void AddAnalise() override;

private:
    TModelUtilsSolicitacaoSalvarComoAnalise() = default;
    std::shared_ptr<TModelUtilsLote> FLote;
    std::shared_ptr<iModelConnectionQuery> FQuerySource;
    int FIDSolicitacaoPesquisa = 0;
    TChave FIDNewSolicitacao;
    bool FLida = false;
};

class TModelUtilsSolicitacaoSalvarComoParametros final : public iModelUtilsSolicitacaoSalvarComoParametros {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoSalvarComoParametros", "Quenlora.Model.Utils.Solicitacao.SalvarComo.Parametros")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoSalvarComoParametros> New();
    iModelUtilsSolicitacaoSalvarComoParametros &Lote(std::shared_ptr<TModelUtilsLote> AValue) override;
    iModelUtilsSolicitacaoSalvarComoParametros &IDPontoColetaPesquisa(int AValue) override;
    iModelUtilsSolicitacaoSalvarComoParametros &IDNewSolicitacao(const TChave &AValue) override;
    iModelUtilsSolicitacaoSalvarComoParametros &IDNewPontoColeta(const TChave &AValue) override;
    iModelUtilsSolicitacaoSalvarComoParametros &IDNewCodIdentificador(const QString &AValue) override;
    // Raises "Erro ao pesquisar os parâmetros. Retorno do servidor: ".
    iModelUtilsSolicitacaoSalvarComoParametros &PesquisarSolicitacao(int AIDSolicitacao) override;
    iModelUtilsSolicitacaoSalvarComoParametros &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) override;
    void AddParametros() override;

private:
    TModelUtilsSolicitacaoSalvarComoParametros() = default;
    std::shared_ptr<TModelUtilsLote> FLote;
    std::shared_ptr<iModelConnectionQuery> FQuerySource;
    int FIDPontoColetaPesquisa = 0;
    TChave FIDNewSolicitacao;
    TChave FIDNewPontoColeta;
    QString FIDNewCodIdentificador;
    TModelUtilsDocumento::TParametrosFonte FFonte;   // the source's parameters, by point
};

class TModelUtilsSolicitacaoSalvarComoPontoColeta final : public iModelUtilsSolicitacaoSalvarComoPontoColeta {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoSalvarComoPontoColeta", "Quenlora.Model.Utils.Solicitacao.SalvarComo.PontoColeta")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoSalvarComoPontoColeta> New();
    iModelUtilsSolicitacaoSalvarComoPontoColeta &Lote(std::shared_ptr<TModelUtilsLote> AValue) override;
    iModelUtilsSolicitacaoSalvarComoPontoColeta &IDSolicitacaoPesquisa(int AValue) override;
    iModelUtilsSolicitacaoSalvarComoPontoColeta &NewIdSolicitacao(const TChave &AValue) override;
    iModelUtilsSolicitacaoSalvarComoPontoColeta &Progress(std::shared_ptr<iModelProgresso> AValue) override;
    iModelUtilsSolicitacaoSalvarComoPontoColeta &Fonte(std::shared_ptr<iModelConnectionQuery> APontos,
                                                       std::shared_ptr<iModelConnectionQuery> AParametros) override;
    // Raises "Erro ao pesquisar os pontos de coleta:" + line break + message
    // when the read fails, and "Erro ao adicionar os pontos de coleta.
    // Retorno do servidor: " before whatever fails for a point.
    void AddPontoColeta() override;

private:
    TModelUtilsSolicitacaoSalvarComoPontoColeta();
    std::shared_ptr<TModelUtilsLote> FLote;
    std::shared_ptr<iModelConnectionQuery> FQuerySource;
    std::shared_ptr<iModelProgresso> FProgress;
    std::shared_ptr<iModelUtilsSolicitacaoSalvarComoParametros> FParametros;
    int FIDSolicitacaoPesquisa = 0;
    TChave FNewIdSolicitacao;
    std::shared_ptr<iModelConnectionQuery> FFonteParametros;
    bool FLida = false;
};

class TModelUtilsSolicitacaoSalvarComo final : public iModelUtilsSolicitacaoSalvarComo {
public:
    QUENLORA_UNIT("TModelUtilsSolicitacaoSalvarComo", "Quenlora.Model.Utils.Solicitacao.SalvarComo")
    [[nodiscard]] static std::shared_ptr<iModelUtilsSolicitacaoSalvarComo> New();
    iModelUtilsSolicitacaoSalvarComo &Progress(std::shared_ptr<iModelProgresso> AValue) override;
    iModelUtilsSolicitacaoSalvarComo &IDSolicitacaoPesquisa(int AValue) override;
    iModelUtilsSolicitacaoSalvarComo &NewNumeroSolicitacao(const QString &AValue) override;
    // Reads raise the prefixes of the parts; a refused write raises the
    // refused step's prefix ("Erro ao adicionar a solicitação. Retorno do
    // servidor: " for the header) and nothing is written. The bar is hidden
    // at the end, also after a failure.
    int SalvarComo() override;

private:
    TModelUtilsSolicitacaoSalvarComo();
    std::shared_ptr<iModelProgresso> FProgress;
    int FIDSolicitacaoPesquisa = 0;
    QString FNewNumeroSolicitacao;
    std::shared_ptr<iModelConnectionQuery> FQueryInsert;
    std::shared_ptr<iModelUtilsSolicitacaoSalvarComoAddSolicitacao> FAddSolicitacao;
    std::shared_ptr<iModelUtilsSolicitacaoSalvarComoAnalise> FAnalise;
    std::shared_ptr<iModelUtilsSolicitacaoSalvarComoPontoColeta> FPontoColeta;
    // One per source read; kept so that a second copy reuses them.
    std::shared_ptr<iModelConnectionQuery> FFonteSolicitacao, FFonteAnalises, FFontePontos, FFonteParametros;
};
