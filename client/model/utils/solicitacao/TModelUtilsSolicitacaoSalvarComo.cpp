#include "model/utils/solicitacao/TModelUtilsSolicitacaoSalvarComo.h"

#include "core/QuenloraFormat.h"
#include "model/data/TDataSet.h"
#include "model/data/TField.h"
#include "model/utils/TCodIdentificador.h"
#include "model/utils/proposta/TModelUtilsComum.h"
#include "model/utils/solicitacao/TModelUtilsSolicitacaoComum.h"

#include <QScopeGuard>
#include <utility>

using namespace Qt::StringLiterals;
using namespace TModelUtilsComum;
using namespace TModelUtilsSolicitacaoComum;

namespace {

const QString kInsertSolicitacao =
    u"INSERT INTO solicitacao_ensaio SET ID_ENGENHEIRO = :ENGENHEIRO,SOLICIT_CLIENTE = :Cliente,"
    "NUMERO_SOLICIT = :NuSolicitacao,COD_PROPOSTA_COMERCIAL = :IdProposta,PROP_COMERCIAL = :PropComercial,"
    "COPIARPROPOSTA = :CopiarProposta,PROPOSTA = :Proposta,USO_PREVISTO = :UsoPrevisto,EXIGENCIA = :Exigencia,"
    "DIST_APRO_LAB = :Distancia,AMOSTRAGEM = :Amostragem,QTD_AMOSTRA = :QtdAmostra,PRAZO_COLETA = :PrazoColeta,"
    "REALIZA_ENSAIOS = :Ensaios,FORMA_ENTREGA_REL = :EntregaRel,FORMA_AUT_CLIENTE = :AutCliente,"
    "RESULTADO_AVALIACAO = :Resultado,AGENDAMENTO = :Agendamento,RESPONSAVEL_ATENDIMENTO = :Responsavel,"
    "VALOR_TOTAL = :ValorTotal,COD_FORMA_PAGAMENTO = :IdFormaPaga,FORMA_PAGAMENTO = :FomaPagamento,OBS = :Obs,"
    "ADD_PONTO_COLETA = :AddPontoColeta,ADD_PARAMETROS = :AddParametros,STATUS = :Status,"
    "FINANCEIRO = :Financeiro,DATA_FECHAMENTO = :DtFechamento,DATA_REABERTURA = :DtReabertura,"
    "USUARIO_FECHAMENTO = :UsuFechamento,USUARIO_REABERTURA = :UsuReabertura,EM_COLETA = :EmColeta,"
    "COLETOU = :Coletou,ID_USUARIO = :IdUsuario"_s;
const QString kInsertAnalise =
    u"INSERT INTO solicitacao_analise SET COD_SOLICITACAO = :IdSolicitacao, COD_ANALISE = :CodAnalise, "
    "ANALISE_CRITICA = :AnaliseCritica,ID_USUARIO = :IdUsuario"_s;
const QString kInsertPonto =
    u"INSERT INTO solicitacao_ponto_coleta SET COD_SOLICITACAO_ENSAIO = :IdSolicitacao,LOCAL_COLETA = :LocalColeta,"
    "COD_MATRIZ = :IdMatriz,COD_PORTARIA = :IdPortaria,COD_IDENTIFICADOR = :CodIdentificador,"
    "ADD_PARAMETRO = :AddParametro,ID_FRASCO = :IDFrasco,ID_AMOSTRA = :IdAmostra,VALOR_AMOSTRA = :ValorAmostra,"
    "COORD_LONG = :Longitude,COORD_LAT = :Latitude,ID_USUARIO = :IdUsuario"_s;

// The source reads, made by each part on its own or all at once by the copy.
const QString kSelectSolicitacao = u"select * from solicitacao_ensaio se where se.codigo = :Codigo"_s;
const QString kSelectAnalises =
    u"select * from solicitacao_analise sa where sa.cod_solicitacao = :Codigo order by sa.codigo"_s;
const QString kSelectPontos =
    u"select * from solicitacao_ponto_coleta spc where spc.cod_solicitacao_ensaio = :Codigo order by spc.codigo"_s;
const QString kSelectParametros =
    u"select sp.* from solicitacao_parametro sp "
    "inner join solicitacao_ponto_coleta spc on spc.codigo = sp.COD_SOLICITACAO_PONTO_COLETA "
    "where spc.cod_solicitacao_ensaio = :Codigo order by sp.codigo"_s;
const QString kPrefixoPesquisa = u"Erro ao pesquisar a solicitação. Retorno do servidor: "_s;

const QString kPrefixoPonto = u"Erro ao adicionar os pontos de coleta. Retorno do servidor: "_s;
const QString kPrefixoPesquisaParametros = u"Erro ao pesquisar os parâmetros. Retorno do servidor: "_s;

std::shared_ptr<TModelUtilsLote> LoteOuNovo(const std::shared_ptr<TModelUtilsLote> &ALote)
{
    return ALote ? ALote : TModelUtilsLote::New();
}

TBatchParam Logico(const TField &AField)
{
    return TBatchParam::FromText(TQuenloraFormat::FieldToBool(AField));
}

// A date column as "yyyy-mm-dd hh:n:s"; a null date stays null (an empty
// text would be refused by the column).
TBatchParam DataHora(const TField &AField)
{
    return AField.IsNull() ? TBatchParam::Null() : TBatchParam::FromText(TQuenloraFormat::FieldToDateTime(AField));
}

} // namespace

// ------------------------------------------------------------------ header

std::shared_ptr<iModelUtilsSolicitacaoSalvarComoAddSolicitacao> TModelUtilsSolicitacaoSalvarComoAddSolicitacao::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoSalvarComoAddSolicitacao>(new TModelUtilsSolicitacaoSalvarComoAddSolicitacao());
}

iModelUtilsSolicitacaoSalvarComoAddSolicitacao &TModelUtilsSolicitacaoSalvarComoAddSolicitacao::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAddSolicitacao &TModelUtilsSolicitacaoSalvarComoAddSolicitacao::IDSolicitacaoPesquisa(int AValue)
{
    FIDSolicitacaoPesquisa = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAddSolicitacao &TModelUtilsSolicitacaoSalvarComoAddSolicitacao::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAddSolicitacao &TModelUtilsSolicitacaoSalvarComoAddSolicitacao::NewNumeroSolicitacao(const QString &AValue)
{
    FNewNumeroSolicitacao = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAddSolicitacao &TModelUtilsSolicitacaoSalvarComoAddSolicitacao::Fonte(std::shared_ptr<iModelConnectionQuery> AValue)
{
    FQuerySource = std::move(AValue);
    FLida = true;
    return *this;
}

TChave TModelUtilsSolicitacaoSalvarComoAddSolicitacao::CriarSolicitacao()
{
    FLote = LoteOuNovo(FLote);
    if (!std::exchange(FLida, false))
        Abrir(FQuerySource, kSelectSolicitacao, {{u"Codigo"_s, QString::number(FIDSolicitacaoPesquisa)}},
              kPrefixoPesquisa, QuenloraClassName(), QuenloraUnitName());
    const TDataSet &fonte = FQuerySource->DataSet();
    if (fonte.IsEmpty())
        return TChave(0);

    const auto campo = [&](const char16_t *ANome) -> const TField & { return fonte.FieldByName(QString::fromUtf16(ANome)); };
    TBatchStatement insert(kInsertSolicitacao);
    auto &p = insert.ParamList;
    p.insert(u"ENGENHEIRO"_s, Valor(campo(u"ID_ENGENHEIRO")));
    p.insert(u"Cliente"_s, Valor(campo(u"SOLICIT_CLIENTE")));
    insert.Param(u"NuSolicitacao"_s, FNewNumeroSolicitacao);
    p.insert(u"IdProposta"_s, Valor(campo(u"COD_PROPOSTA_COMERCIAL")));
    p.insert(u"PropComercial"_s, Valor(campo(u"PROP_COMERCIAL")));
    p.insert(u"CopiarProposta"_s, Logico(campo(u"COPIARPROPOSTA")));
    p.insert(u"Proposta"_s, Valor(campo(u"PROPOSTA")));
    p.insert(u"UsoPrevisto"_s, Valor(campo(u"USO_PREVISTO")));
    p.insert(u"Exigencia"_s, Valor(campo(u"EXIGENCIA")));
    p.insert(u"Distancia"_s, Valor(campo(u"DIST_APRO_LAB")));
    p.insert(u"Amostragem"_s, Valor(campo(u"AMOSTRAGEM")));
    p.insert(u"QtdAmostra"_s, Valor(campo(u"QTD_AMOSTRA")));
    p.insert(u"PrazoColeta"_s, Valor(campo(u"PRAZO_COLETA")));
    p.insert(u"Ensaios"_s, Valor(campo(u"REALIZA_ENSAIOS")));
    p.insert(u"EntregaRel"_s, Valor(campo(u"FORMA_ENTREGA_REL")));
    p.insert(u"AutCliente"_s, Valor(campo(u"FORMA_AUT_CLIENTE")));
    p.insert(u"Resultado"_s, Valor(campo(u"RESULTADO_AVALIACAO")));
    p.insert(u"Agendamento"_s, Valor(campo(u"AGENDAMENTO")));
    p.insert(u"Responsavel"_s, Valor(campo(u"RESPONSAVEL_ATENDIMENTO")));
    // Point-decimal text, whatever the workstation's locale.
    p.insert(u"ValorTotal"_s, Dinheiro(campo(u"VALOR_TOTAL")));
    p.insert(u"IdFormaPaga"_s, Valor(campo(u"COD_FORMA_PAGAMENTO")));
    p.insert(u"FomaPagamento"_s, Valor(campo(u"FORMA_PAGAMENTO")));
    p.insert(u"Obs"_s, Valor(campo(u"OBS")));
    p.insert(u"AddPontoColeta"_s, Valor(campo(u"ADD_PONTO_COLETA")));
    p.insert(u"AddParametros"_s, Valor(campo(u"ADD_PARAMETROS")));
    p.insert(u"Status"_s, Valor(campo(u"STATUS")));
    insert.Param(u"Financeiro"_s, u"NÃO"_s);
    p.insert(u"DtFechamento"_s, DataHora(campo(u"DATA_FECHAMENTO")));
    p.insert(u"DtReabertura"_s, DataHora(campo(u"DATA_REABERTURA")));
    p.insert(u"UsuFechamento"_s, Valor(campo(u"USUARIO_FECHAMENTO")));
    p.insert(u"UsuReabertura"_s, Valor(campo(u"USUARIO_REABERTURA")));
    // The copy has no dispatch of its own: marked "in collection" it could
    // never be dispatched nor freed.
    insert.Param(u"EmColeta"_s, u"0"_s);
    p.insert(u"Coletou"_s, Logico(campo(u"COLETOU")));
    insert.Param(u"IdUsuario"_s, Usuario());
    return FLote->Insert(insert, u"Erro ao adicionar a solicitação. Retorno do servidor: "_s);
}

// ------------------------------------------------------------------ analyses

std::shared_ptr<iModelUtilsSolicitacaoSalvarComoAnalise> TModelUtilsSolicitacaoSalvarComoAnalise::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoSalvarComoAnalise>(new TModelUtilsSolicitacaoSalvarComoAnalise());
}

iModelUtilsSolicitacaoSalvarComoAnalise &TModelUtilsSolicitacaoSalvarComoAnalise::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAnalise &TModelUtilsSolicitacaoSalvarComoAnalise::IDSolicitacaoPesquisa(int AValue)
{
    FIDSolicitacaoPesquisa = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAnalise &TModelUtilsSolicitacaoSalvarComoAnalise::IDNewSolicitacao(const TChave &AValue)
{
    FIDNewSolicitacao = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoAnalise &TModelUtilsSolicitacaoSalvarComoAnalise::Fonte(std::shared_ptr<iModelConnectionQuery> AValue)
{
    FQuerySource = std::move(AValue);
    FLida = true;
    return *this;
}

void TModelUtilsSolicitacaoSalvarComoAnalise::AddAnalise()
{
    FLote = LoteOuNovo(FLote);
    if (!std::exchange(FLida, false))
        Abrir(FQuerySource, kSelectAnalises, {{u"Codigo"_s, QString::number(FIDSolicitacaoPesquisa)}},
              u"Erro ao pesquisar as análises. Retorno do servidor: "_s, QuenloraClassName(), QuenloraUnitName());
    TDataSet &fonte = FQuerySource->DataSet();
    const TField &codigo = fonte.FieldByName(u"COD_ANALISE"_s);
    const TField &texto = fonte.FieldByName(u"ANALISE_CRITICA"_s);
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        TBatchStatement insert(kInsertAnalise);
        ParamChave(insert, u"IdSolicitacao"_s, FIDNewSolicitacao);
        insert.ParamList.insert(u"CodAnalise"_s, Valor(codigo));
        insert.ParamList.insert(u"AnaliseCritica"_s, Valor(texto));
        insert.Param(u"IdUsuario"_s, Usuario());
        FLote->Add(insert, u"Erro ao adicionar as análises. Retorno do servidor: "_s);
    }
}

// ------------------------------------------------------------------ parameters of a point

std::shared_ptr<iModelUtilsSolicitacaoSalvarComoParametros> TModelUtilsSolicitacaoSalvarComoParametros::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoSalvarComoParametros>(new TModelUtilsSolicitacaoSalvarComoParametros());
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::IDPontoColetaPesquisa(int AValue)
{
    FIDPontoColetaPesquisa = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::IDNewSolicitacao(const TChave &AValue)
{
    FIDNewSolicitacao = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::IDNewPontoColeta(const TChave &AValue)
{
    FIDNewPontoColeta = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::IDNewCodIdentificador(const QString &AValue)
{
    FIDNewCodIdentificador = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::PesquisarSolicitacao(int AIDSolicitacao)
{
    FCarregado = false;
    Abrir(FQuerySource, kSelectParametros, {{u"Codigo"_s, QString::number(AIDSolicitacao)}},
          kPrefixoPesquisaParametros, QuenloraClassName(), QuenloraUnitName());
    return Fonte(FQuerySource);
}

iModelUtilsSolicitacaoSalvarComoParametros &TModelUtilsSolicitacaoSalvarComoParametros::Fonte(std::shared_ptr<iModelConnectionQuery> AValue)
{
    FPorPonto = ParametrosPorPonto(AValue->DataSet(), u"COD_SOLICITACAO_PONTO_COLETA"_s);
    FCarregado = true;
    return *this;
}

QList<TBatchParam> TModelUtilsSolicitacaoSalvarComoParametros::ParametrosDoPonto(int APonto)
{
    if (FCarregado)
        return FPorPonto.value(APonto);
    Abrir(FQuerySource,
          u"select * from solicitacao_parametro sp where sp.COD_SOLICITACAO_PONTO_COLETA = :Codigo order by sp.codigo"_s,
          {{u"Codigo"_s, QString::number(APonto)}}, kPrefixoPesquisaParametros, QuenloraClassName(),
          QuenloraUnitName());
    return Parametros(FQuerySource->DataSet());
}

void TModelUtilsSolicitacaoSalvarComoParametros::AddParametros()
{
    FLote = LoteOuNovo(FLote);
    AddInsertParametros(*FLote, ParametrosDoPonto(FIDPontoColetaPesquisa), FIDNewPontoColeta, FIDNewSolicitacao,
                        FIDNewCodIdentificador, u"Erro ao adicionar os parâmetros. Retorno do servidor: "_s);
}

// ------------------------------------------------------------------ points

TModelUtilsSolicitacaoSalvarComoPontoColeta::TModelUtilsSolicitacaoSalvarComoPontoColeta()
    : FParametros(TModelUtilsSolicitacaoSalvarComoParametros::New())
{
}

std::shared_ptr<iModelUtilsSolicitacaoSalvarComoPontoColeta> TModelUtilsSolicitacaoSalvarComoPontoColeta::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoSalvarComoPontoColeta>(new TModelUtilsSolicitacaoSalvarComoPontoColeta());
}

iModelUtilsSolicitacaoSalvarComoPontoColeta &TModelUtilsSolicitacaoSalvarComoPontoColeta::Lote(std::shared_ptr<TModelUtilsLote> AValue)
{
    FLote = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComoPontoColeta &TModelUtilsSolicitacaoSalvarComoPontoColeta::IDSolicitacaoPesquisa(int AValue)
{
    FIDSolicitacaoPesquisa = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoPontoColeta &TModelUtilsSolicitacaoSalvarComoPontoColeta::NewIdSolicitacao(const TChave &AValue)
{
    FNewIdSolicitacao = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComoPontoColeta &TModelUtilsSolicitacaoSalvarComoPontoColeta::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComoPontoColeta &TModelUtilsSolicitacaoSalvarComoPontoColeta::Fonte(
    std::shared_ptr<iModelConnectionQuery> APontos, std::shared_ptr<iModelConnectionQuery> AParametros)
{
    FQuerySource = std::move(APontos);
    FFonteParametros = std::move(AParametros);
    FLida = true;
    return *this;
}

void TModelUtilsSolicitacaoSalvarComoPontoColeta::AddPontoColeta()
{
    FLote = LoteOuNovo(FLote);
    const bool lida = std::exchange(FLida, false);
    // Reported like every other failure, so the window never shows a
    // success after it.
    if (!lida)
        Abrir(FQuerySource, kSelectPontos, {{u"Codigo"_s, QString::number(FIDSolicitacaoPesquisa)}},
              u"Erro ao pesquisar os pontos de coleta:\n"_s, QuenloraClassName(), QuenloraUnitName());
    TDataSet &fonte = FQuerySource->DataSet();
    if (fonte.IsEmpty())
        return;
    if (lida)
        FParametros->Fonte(FFonteParametros);
    else
        QUENLORA_ENVOLVER(kPrefixoPonto, [this] { FParametros->PesquisarSolicitacao(FIDSolicitacaoPesquisa); });

    TProgresso::Iniciar(FProgress, fonte.RecordCount());
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        const int primeira = FLote->Count();
        QUENLORA_ENVOLVER(kPrefixoPonto, [&] {
            QString identificador;
            QUENLORA_ENVOLVER(u"Erro: "_s, [&] { identificador = TCodIdentificador::New()->GetCodIdentificador(); });
            TBatchStatement insert(kInsertPonto);
            ParamChave(insert, u"IdSolicitacao"_s, FNewIdSolicitacao);
            auto &p = insert.ParamList;
            p.insert(u"LocalColeta"_s, Valor(fonte.FieldByName(u"LOCAL_COLETA"_s)));
            p.insert(u"IdMatriz"_s, Valor(fonte.FieldByName(u"COD_MATRIZ"_s)));
            p.insert(u"IdPortaria"_s, Valor(fonte.FieldByName(u"COD_PORTARIA"_s)));
            insert.Param(u"CodIdentificador"_s, identificador);
            p.insert(u"AddParametro"_s, Valor(fonte.FieldByName(u"ADD_PARAMETRO"_s)));
            p.insert(u"IDFrasco"_s, Valor(fonte.FieldByName(u"ID_FRASCO"_s)));
            p.insert(u"IdAmostra"_s, Valor(fonte.FieldByName(u"ID_AMOSTRA"_s)));
            p.insert(u"ValorAmostra"_s, Dinheiro(fonte.FieldByName(u"VALOR_AMOSTRA"_s)));
            p.insert(u"Longitude"_s, Valor(fonte.FieldByName(u"COORD_LONG"_s)));
            p.insert(u"Latitude"_s, Valor(fonte.FieldByName(u"COORD_LAT"_s)));
            insert.Param(u"IdUsuario"_s, Usuario());
            const TChave novoPonto = FLote->Insert(insert);

            FParametros->Lote(FLote)
                .IDPontoColetaPesquisa(fonte.FieldByName(u"CODIGO"_s).AsInteger())
                .IDNewSolicitacao(FNewIdSolicitacao)
                .IDNewPontoColeta(novoPonto)
                .IDNewCodIdentificador(identificador)
                .AddParametros();
        });
        FLote->Prefixar(primeira, kPrefixoPonto);
        TProgresso::Avancar(FProgress);
    }
}

// ------------------------------------------------------------------ the copy

TModelUtilsSolicitacaoSalvarComo::TModelUtilsSolicitacaoSalvarComo()
    : FAddSolicitacao(TModelUtilsSolicitacaoSalvarComoAddSolicitacao::New()),
      FAnalise(TModelUtilsSolicitacaoSalvarComoAnalise::New()),
      FPontoColeta(TModelUtilsSolicitacaoSalvarComoPontoColeta::New())
{
}

std::shared_ptr<iModelUtilsSolicitacaoSalvarComo> TModelUtilsSolicitacaoSalvarComo::New()
{
    return std::shared_ptr<iModelUtilsSolicitacaoSalvarComo>(new TModelUtilsSolicitacaoSalvarComo());
}

iModelUtilsSolicitacaoSalvarComo &TModelUtilsSolicitacaoSalvarComo::Progress(std::shared_ptr<iModelProgresso> AValue)
{
    FProgress = std::move(AValue);
    return *this;
}

iModelUtilsSolicitacaoSalvarComo &TModelUtilsSolicitacaoSalvarComo::IDSolicitacaoPesquisa(int AValue)
{
    FIDSolicitacaoPesquisa = AValue;
    return *this;
}

iModelUtilsSolicitacaoSalvarComo &TModelUtilsSolicitacaoSalvarComo::NewNumeroSolicitacao(const QString &AValue)
{
    FNewNumeroSolicitacao = AValue;
    return *this;
}

int TModelUtilsSolicitacaoSalvarComo::SalvarComo()
{
    const auto ocultar = qScopeGuard([this] { TProgresso::Ocultar(FProgress); });
    auto lote = TModelUtilsLote::New();

    // Header, analyses, points and parameters in one request: over a slow
    // link each read is a round trip, and one snapshot keeps the parts
    // consistent with each other.
    QUENLORA_ENVOLVER(kPrefixoPesquisa, [this] {
        for (auto *query : {&FFonteSolicitacao, &FFonteAnalises, &FFontePontos, &FFonteParametros})
            if (!*query)
                *query = NovaQuery();
        const QList<QPair<QString, QString>> codigo{{u"Codigo"_s, QString::number(FIDSolicitacaoPesquisa)}};
        LerJuntos({{FFonteSolicitacao, kSelectSolicitacao, codigo},
                   {FFonteAnalises, kSelectAnalises, codigo},
                   {FFontePontos, kSelectPontos, codigo},
                   {FFonteParametros, kSelectParametros, codigo}});
    });

    const TChave solicitacao = FAddSolicitacao->Lote(lote)
                                   .Fonte(FFonteSolicitacao)
                                   .IDSolicitacaoPesquisa(FIDSolicitacaoPesquisa)
                                   .Progress(FProgress)
                                   .NewNumeroSolicitacao(FNewNumeroSolicitacao)
                                   .CriarSolicitacao();
    // A missing source copies nothing, not even children left without it.
    if (!solicitacao.Gerada())
        return 0;

    FAnalise->Lote(lote)
        .Fonte(FFonteAnalises)
        .IDSolicitacaoPesquisa(FIDSolicitacaoPesquisa)
        .IDNewSolicitacao(solicitacao)
        .AddAnalise();
    FPontoColeta->Lote(lote)
        .Fonte(FFontePontos, FFonteParametros)
        .IDSolicitacaoPesquisa(FIDSolicitacaoPesquisa)
        .NewIdSolicitacao(solicitacao)
        .Progress(FProgress)
        .AddPontoColeta();

    QUENLORA_ENVOLVER(QString(), [&] {
        if (!FQueryInsert)
            FQueryInsert = NovaQuery();
        lote->Executar(*FQueryInsert, u"Erro ao adicionar a solicitação. Retorno do servidor: "_s);
    });
    return int(lote->Codigo(solicitacao));
}
