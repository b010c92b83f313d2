#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/TModelUtilsDocumento.h"
#include "model/utils/proposta/iModelUtilsProposta.h"

#include <QList>

// "Salvar Como" of a proposal: reads the source rows (four reads in one
// request), then writes the copy as one atomic batch.

class TModelUtilsPropostaSalvarComoAddProposta final : public iModelUtilsPropostaSalvarComoAddProposta {
public:
    QUENLORA_UNIT("TModelUtilsPropostaSalvarComoAddProposta", "Quenlora.Model.Utils.Proposta.SalvarComo.AddProposta")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaSalvarComoAddProposta> New();
    iModelUtilsPropostaSalvarComoAddProposta &Lote(std::shared_ptr<TModelUtilsLote> AValue) override;
    iModelUtilsPropostaSalvarComoAddProposta &IDPropostaPesquisa(int AValue) override;
    iModelUtilsPropostaSalvarComoAddProposta &Progress(std::shared_ptr<iModelProgresso> AValue) override;
    iModelUtilsPropostaSalvarComoAddProposta &NewNumeroProposta(const QString &AValue) override;
    iModelUtilsPropostaSalvarComoAddProposta &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) override;
    // Raises "Erro ao pesquisar a proposta: " + message when the read fails.
    TChave CriarProposta() override;

private:
    TModelUtilsPropostaSalvarComoAddProposta() = default;
    std::shared_ptr<TModelUtilsLote> FLote;
    std::shared_ptr<iModelConnectionQuery> FQuerySource;
    std::shared_ptr<iModelProgresso> FProgress;
    int FIDPropostaPesquisa = 0;
    QString FNewNumeroProposta;
    bool FLida = false;   // FQuerySource holds the caller's rows
};

class TModelUtilsPropostaSalvarComoConsideracao final : public iModelUtilsPropostaSalvarComoConsideracao {
public:
    QUENLORA_UNIT("TModelUtilsPropostaSalvarComoConsideracao", "Quenlora.Model.Utils.Proposta.SalvarComo.Consideracao")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaSalvarComoConsideracao> New();
    iModelUtilsPropostaSalvarComoConsideracao &Lote(std::shared_ptr<TModelUtilsLote> AValue) override;
    iModelUtilsPropostaSalvarComoConsideracao &IDPropostaPesquisa(int AValue) override;
    iModelUtilsPropostaSalvarComoConsideracao &IDNewProposta(const TChave &AValue) override;
    iModelUtilsPropostaSalvarComoConsideracao &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) override;
    // Raises "Erro ao pesquisar as considerações: " + message when the read fails.
    void AddConsideracao() override;

private:
    TModelUtilsPropostaSalvarComoConsideracao() = default;
    std::shared_ptr<TModelUtilsLote> FLote;
    std::shared_ptr<iModelConnectionQuery> FQuerySource;
    int FIDPropostaPesquisa = 0;
    TChave FIDNewProposta;
    bool FLida = false;
};

class TModelUtilsPropostaSalvarComoParametros final : public iModelUtilsPropostaSalvarComoParametros {
public:
    QUENLORA_UNIT("TModelUtilsPropostaSalvarComoParametros", "Quenlora.Model.Utils.Proposta.SalvarComo.Parametros")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaSalvarComoParametros> New();
    iModelUtilsPropostaSalvarComoParametros &Lote(std::shared_ptr<TModelUtilsLote> AValue) override;
    iModelUtilsPropostaSalvarComoParametros &IDNewPontoColeta(const TChave &AValue) override;
    iModelUtilsPropostaSalvarComoParametros &IDPropostaComercial(const TChave &AValue) override;
    iModelUtilsPropostaSalvarComoParametros &IDPontoColetaPesquisa(int AValue) override;
    iModelUtilsPropostaSalvarComoParametros &CodigoIdentificador(const QString &AValue) override;
    // Raises "Erro ao pesquisar os parâmetros: " + message when a read fails.
    iModelUtilsPropostaSalvarComoParametros &PesquisarProposta(int AIDPropostaPesquisa) override;
    iModelUtilsPropostaSalvarComoParametros &Fonte(std::shared_ptr<iModelConnectionQuery> AValue) override;
    void AddParametros() override;

private:
    TModelUtilsPropostaSalvarComoParametros() = default;
    std::shared_ptr<TModelUtilsLote> FLote;
    std::shared_ptr<iModelConnectionQuery> FQuerySource;
    TChave FIDNewPontoColeta;
    TChave FIDPropostaComercial;
    int FIDPontoColetaPesquisa = 0;
    QString FCodigoIdentificador;
    // COD_PARAMETRO of each source point's parameters, in the source order.
    TModelUtilsDocumento::TParametrosFonte FFonte;   // the source's parameters, by point
};

class TModelUtilsPropostaSalvarComoPontoColeta final : public iModelUtilsPropostaSalvarComoPontoColeta {
public:
    QUENLORA_UNIT("TModelUtilsPropostaSalvarComoPontoColeta", "Quenlora.Model.Utils.Proposta.SalvarComo.PontoColeta")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaSalvarComoPontoColeta> New();
    iModelUtilsPropostaSalvarComoPontoColeta &Lote(std::shared_ptr<TModelUtilsLote> AValue) override;
    iModelUtilsPropostaSalvarComoPontoColeta &IDPropostaPesquisa(int AValue) override;
    iModelUtilsPropostaSalvarComoPontoColeta &NewIDProposta(const TChave &AValue) override;
    iModelUtilsPropostaSalvarComoPontoColeta &Progress(std::shared_ptr<iModelProgresso> AValue) override;
    iModelUtilsPropostaSalvarComoPontoColeta &Fonte(std::shared_ptr<iModelConnectionQuery> APontos,
                                                    std::shared_ptr<iModelConnectionQuery> AParametros) override;
    // Raises "Erro ao pesquisar os pontos de coleta: " + message when the
    // read fails, and "Erro ao adicionar os pontos de coleta: " + message
    // for anything failing while a point is prepared.
    void CriarPontoColeta() override;

private:
    TModelUtilsPropostaSalvarComoPontoColeta();
    std::shared_ptr<TModelUtilsLote> FLote;
    std::shared_ptr<iModelConnectionQuery> FQuerySource;
    std::shared_ptr<iModelProgresso> FProgress;
    std::shared_ptr<iModelUtilsPropostaSalvarComoParametros> FParametros;
    int FIDPropostaPesquisa = 0;
    TChave FNewIDProposta;
    std::shared_ptr<iModelConnectionQuery> FFonteParametros;
    bool FLida = false;
};

class TModelUtilsPropostaSalvarComo final : public iModelUtilsPropostaSalvarComo {
public:
    QUENLORA_UNIT("TModelUtilsPropostaSalvarComo", "Quenlora.Model.Utils.Proposta.SalvarComo")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPropostaSalvarComo> New();
    iModelUtilsPropostaSalvarComo &Progress(std::shared_ptr<iModelProgresso> AValue) override;
    iModelUtilsPropostaSalvarComo &IDPropostaPesquisa(int AValue) override;
    iModelUtilsPropostaSalvarComo &NewNumeroProposta(const QString &AValue) override;
    // Reads raise the prefixes of the parts; a refused write raises
    // "Erro ao adicionar a proposta: " + message, and nothing is written.
    // The bar is hidden at the end, also after a failure.
    int SalvarComo() override;

private:
    TModelUtilsPropostaSalvarComo();
    std::shared_ptr<iModelProgresso> FProgress;
    int FIDPropostaPesquisa = 0;
    QString FNewNumeroProposta;
    std::shared_ptr<iModelConnectionQuery> FQueryInsert;
    std::shared_ptr<iModelUtilsPropostaSalvarComoAddProposta> FAddProposta;
    std::shared_ptr<iModelUtilsPropostaSalvarComoConsideracao> FConsideracao;
    std::shared_ptr<iModelUtilsPropostaSalvarComoPontoColeta> FPontoColeta;
    // One per source read; kept so that a second copy reuses them.
    std::shared_ptr<iModelConnectionQuery> FFonteProposta, FFonteConsideracoes, FFontePontos, FFonteParametros;
};
