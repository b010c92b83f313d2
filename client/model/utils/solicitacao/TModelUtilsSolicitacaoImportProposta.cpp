#include "model/utils/solicitacao/TModelUtilsSolicitacaoImportProposta.h"

#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/utils/TCodIdentificador.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoComum.h"
#include "model/utils/solicitacao/TModelUtilsUpdateSolicitacao.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;
using namespace TModelUtilsSolicitacaoComum;

namespace {

const QString kInsertPonto =
    u"INSERT INTO solicitacao_ponto_coleta SET COD_SOLICITACAO_ENSAIO = :IdSolicitacao,LOCAL_COLETA = :LocalColeta, "
    "COD_MATRIZ = :IdMatriz, COD_PORTARIA = :IdPortaria, COD_IDENTIFICADOR = :CodIdentificador, "
    "ADD_PARAMETRO = :AddParametro, ID_FRASCO = :IDFrasco, VALOR_AMOSTRA = :ValorAmostra, ID_USUARIO = :IdUsuario"_s;

const QString kPrefixoPonto = u"Erro ao adicionar os pontos de coleta. Retorno do servidor: "_s;
const QString kSelectPontos =
    u"SELECT * FROM proposta_ponto_coleta ppc WHERE ppc.COD_PROPOSTA_COMERCIAL = :Codigo order by ppc.codigo"_s;
const QString kSelectParametros =
    u"select pp.* from proposta_parametro pp "
    "inner join proposta_ponto_coleta ppc on ppc.codigo = pp.COD_PROPOSTA_PONTO_COLETA "
    "where ppc.COD_PROPOSTA_COMERCIAL = :Codigo order by pp.codigo"_s;
const QString kPrefixoPesquisaParametros = u"Erro ao pesquisar os parâmetros. Retorno do servidor: "_s;

} // namespace

// ------------------------------------------------------------------ parameters

std::shared_ptr<IModelUtilsSolicitacaoImportPropostaParametros> TModelUtilsSolicitacaoImportPropostaParametros::New()
{
    return std::shared_ptr<IModelUtilsSolicitacaoImportPropostaParametros>(new TModelUtilsSolicitacaoImportPropostaParametros());
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::CodIdentificador(const QString &AValue)
{
    FCodIdentificador = AValue;
    return *this;
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::IDPontoColetaPesquisa(int AValue)
{
    FIDPontoColetaPesquisa = AValue;
    return *this;
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::IDNewPontoColeta(const TChave &AValue)
{
    FIDNewPontoColeta = AValue;
    return *this;
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::IDSoliticatacao(int AValue)
{
    FIDSoliticatacao = AValue;
    return *this;
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::PesquisarProposta(int AIDProposta)
{
    FCarregado = false;
    Abrir(FQuerySource, kSelectParametros, {{u"Codigo"_s, QString::number(AIDProposta)}},
          kPrefixoPesquisaParametros, QuenloraClassName(), QuenloraUnitName());
    return Fonte(FQuerySource);
}

IModelUtilsSolicitacaoImportPropostaParametros &TModelUtilsSolicitacaoImportPropostaParametros::Fonte(std::shared_ptr<iModelConnectionQuery> AValue)
{
    FPorPonto = ParametrosPorPonto(AValue->DataSet(), u"COD_PROPOSTA_PONTO_COLETA"_s);
    FCarregado = true;
    return *this;
}

QList<TBatchParam> TModelUtilsSolicitacaoImportPropostaParametros::ParametrosDoPonto(int APonto)
{
    if (FCarregado)
        return FPorPonto.value(APonto);
    Abrir(FQuerySource,
          u"SELECT * FROM proposta_parametro pp WHERE pp.COD_PROPOSTA_PONTO_COLETA = :Codigo order by pp.codigo"_s,
          {{u"Codigo"_s, QString::number(APonto)}}, kPrefixoPesquisaParametros, QuenloraClassName(),
          QuenloraUnitName());
    return Parametros(FQuerySource->DataSet());
}

void TModelUtilsSolicitacaoImportPropostaParametros::ImportPropostaParametros()
{
    if (!FLote)
        FLote = TModelUtilsLote::New();
    AddInsertParametros(*FLote, ParametrosDoPonto(FIDPontoColetaPesquisa), FIDNewPontoColeta,
                        TChave(FIDSoliticatacao), FCodIdentificador,
                        u"Erro ao adicionar os parâmetros. Retorno do servidor: "_s);
}

// ------------------------------------------------------------------ points

TModelUtilsSolicitacaoImportPropostaPontoColeta::TModelUtilsSolicitacaoImportPropostaPontoColeta()
    : FParametros(TModelUtilsSolicitacaoImportPropostaParametros::New()),
      FMarcar(TModelUtilsUpdateSolicitacaoImportProposta::New())
{
}

std::shared_ptr<IModelUtilsSolicitacaoImportPropostaPontoColeta> TModelUtilsSolicitacaoImportPropostaPontoColeta::New()
{
    return std::shared_ptr<IModelUtilsSolicitacaoImportPropostaPontoColeta>(new TModelUtilsSolicitacaoImportPropostaPontoColeta());
}

IModelUtilsSolicitacaoImportPropostaPontoColeta &TModelUtilsSolicitacaoImportPropostaPontoColeta::IDPropostaPesquisa(int AValue)
{
    FIDPropostaPesquisa = AValue;
    return *this;
}

IModelUtilsSolicitacaoImportPropostaPontoColeta &TModelUtilsSolicitacaoImportPropostaPontoColeta::IDSoliticatacao(int AValue)
{
    FIDSoliticatacao = AValue;
    return *this;
}

IModelUtilsSolicitacaoImportPropostaPontoColeta &TModelUtilsSolicitacaoImportPropostaPontoColeta::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

void TModelUtilsSolicitacaoImportPropostaPontoColeta::ImportPropostaPontoColeta()
{
    const auto ocultar = qScopeGuard([this] { TProgresso::Ocultar(FProgress); });
    // The points and all their parameters in one request: over a slow link
    // each read is a round trip.
    QUENLORA_ENVOLVER(u"Erro ao pesquisar os pontos de coleta. Retorno do servidor: "_s, [this] {
        for (auto *query : {&FQuerySource, &FQueryParametros})
            if (!*query)
                *query = NovaQuery();
        const QList<QPair<QString, QString>> codigo{{u"Codigo"_s, QString::number(FIDPropostaPesquisa)}};
        LerJuntos({{FQuerySource, kSelectPontos, codigo}, {FQueryParametros, kSelectParametros, codigo}});
    });
    TDataSet &fonte = FQuerySource->DataSet();
    // Nothing to bring in: the request keeps its "N".
    if (fonte.IsEmpty())
        return;
    FParametros->Fonte(FQueryParametros);

    auto lote = TModelUtilsLote::New();
    TProgresso::Iniciar(FProgress, fonte.RecordCount());
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        const int primeira = lote->Count();
        QUENLORA_ENVOLVER(kPrefixoPonto, [&] {
            QString identificador;
            QUENLORA_ENVOLVER(u"Erro: "_s, [&] { identificador = TCodIdentificador::New()->GetCodIdentificador(); });
            TBatchStatement insert(kInsertPonto);
            insert.Param(u"IdSolicitacao"_s, QString::number(FIDSoliticatacao));
            insert.ParamList.insert(u"LocalColeta"_s, Valor(fonte.FieldByName(u"LOCAL_COLETA"_s)));
            insert.ParamList.insert(u"IdMatriz"_s, Valor(fonte.FieldByName(u"COD_MATRIZ"_s)));
            insert.ParamList.insert(u"IdPortaria"_s, Valor(fonte.FieldByName(u"COD_PORTARIA"_s)));
            insert.Param(u"CodIdentificador"_s, identificador);
            insert.ParamList.insert(u"AddParametro"_s, Valor(fonte.FieldByName(u"ADD_PARAMETRO"_s)));
            insert.ParamList.insert(u"IDFrasco"_s, Valor(fonte.FieldByName(u"ID_FRASCO"_s)));
            // Point-decimal text, whatever the workstation's locale.
            insert.ParamList.insert(u"ValorAmostra"_s, Dinheiro(fonte.FieldByName(u"VLR_TOTAL"_s)));
            insert.Param(u"IdUsuario"_s, Usuario());
            const TChave novoPonto = lote->Insert(insert);

            FParametros->Lote(lote)
                .IDPontoColetaPesquisa(fonte.FieldByName(u"CODIGO"_s).AsInteger())
                .IDSoliticatacao(FIDSoliticatacao)
                .IDNewPontoColeta(novoPonto)
                .CodIdentificador(identificador)
                .ImportPropostaParametros();
        });
        lote->Prefixar(primeira, kPrefixoPonto);
        TProgresso::Avancar(FProgress);
    }
    FMarcar->IdSolicitacao(QString::number(FIDSoliticatacao)).Value(u"S"_s).AddAoLote(*lote);

    QUENLORA_ENVOLVER(QString(), [&] {
        if (!FQueryInsert)
            FQueryInsert = NovaQuery();
        lote->Executar(*FQueryInsert, kPrefixoPonto);
    });
}
