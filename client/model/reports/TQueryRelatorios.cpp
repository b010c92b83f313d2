/*
 * Builds the queries that feed printed reports and a factory that hands them out. Each report
 * query owns one connection query object plus two statements, a filtered one and an unfiltered
 * one; callers add parameters with Params, then DataSet (or TakeOpen, for a caller that opens the
 * query itself) uses them up for exactly one run. If any parameter was given, the filtered
 * statement runs with those values bound; if none was given, the unfiltered statement runs. The
 * factory creates each report query on first request and then keeps it. When no maker is supplied,
 * every query the factory builds opens over a single connection object that is created lazily.
 */
#include "model/reports/TQueryRelatorios.h"

#include "model/connection/TModelConnectionFactory.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/connection/TModelConnectionRDW.h"
#include "model/connection/iModelConnectionQuery.h"

namespace {

// Statements shaped for printing. Each report query has a filtered statement
// and, when it takes parameters, the same statement without its WHERE
// condition for a run without parameters.
QString Statement(const QString &ASelect, const QString &AWhere, const QString &AOrder)
{
    // Joins the clauses with single blanks. For example, "select * from cad_clientes", "where
    // codigo = :Codigo" and "order by codigo" give "select * from cad_clientes where codigo =
    // :Codigo order by codigo"; with an empty WHERE the result is "select * from cad_clientes
    // order by codigo".
    QString sql = ASelect;
    // An empty clause is skipped entirely, so the statement never picks up a doubled or trailing
    // blank.
    if (!AWhere.isEmpty())
        sql += u' ' + AWhere;
    if (!AOrder.isEmpty())
        sql += u' ' + AOrder;
    // With both optional clauses empty the SELECT comes back unchanged.
    return sql;
}

} // namespace

// Both statements are fixed at construction and never change afterwards; only the parameter list
// varies from one run to the next.
TQueryRelatorios::TQueryRelatorios(const TReportQueryMaker &AMaker, QString AFilteredSQL, QString AUnfilteredSQL)
    : FFilteredSQL(std::move(AFilteredSQL)), FUnfilteredSQL(std::move(AUnfilteredSQL))
{
    // A query object is created right away, one per report query, so building a report query
    // already asks the maker (or, without a maker, a fresh connection factory) for a connection
    // query.
    FQuery = AMaker ? AMaker() : TModelConnectionFactory::New()->Query();
}

// Only records the pair; nothing reaches the underlying query until TakeOpen. Returning *this lets
// calls chain, for example Params("DataInicial", ...).Params("DataFinal", ...). A repeated name
// raises before the append, so the list never holds two entries for the same name.
iQueryRelatorios &TQueryRelatorios::Params(const QString &aParam, const QString &aValue)
{
    // Names compare without case, as the query layer and the service compare
    // them: a pair that differs only in case would fail later, in DataSet.
    if (ParamJaInformado(FParamsList, aParam))
        QUENLORA_RAISE(ParamRepetido(aParam));
    // Pairs keep the order in which they were given, and TakeOpen passes them to the query in that
    // same order.
    FParamsList.append({aParam, aValue});
    return *this;
}

// Chooses the statement and binds the parameters but does not open anything. The pointer it
// returns belongs to FQuery and stays valid only as long as this report query lives.
TReportOpen TQueryRelatorios::TakeOpen()
{
    // Parameters belong to one run, whatever its outcome.
    const auto params = std::exchange(FParamsList, {});
    // With no parameters the unfiltered statement lists every row. For example, CadClientes with
    // no Codigo reads all clients ordered by codigo.
    if (params.isEmpty())
        return {FQuery.get(), FUnfilteredSQL};
    // Because the list was already taken above, a failure here still leaves the next run with no
    // parameters.
    try {
        // A single parameter is enough to select the filtered statement, so every placeholder in
        // its WHERE relies on this run's list alone.
        for (const auto &[name, value] : params)
            FQuery->Params(name, value);
    } catch (const ExceptionQuenlora &error) {
        // ExceptionQuenlora is caught first so that its own Mensagem is carried into the new
        // message.
        QUENLORA_RAISE(QStringLiteral("Erro ao adicionar os parâmetros. Retorno do servidor: ") + error.Mensagem());
    } catch (const std::exception &error) {
        // Other standard exceptions contribute what(), read as UTF-8.
        QUENLORA_RAISE(QStringLiteral("Erro ao adicionar os parâmetros. Retorno do servidor: ")
                       + QString::fromUtf8(error.what()));
    }
    return {FQuery.get(), FFilteredSQL};
}

// Returns the data set as it stands, without consuming parameters or running any SQL. It only
// holds rows after DataSet has run, or after a caller has opened the query obtained from TakeOpen.
TDataSet &TQueryRelatorios::OpenedDataSet()
{
    return FQuery->DataSet();
}

// Each call starts a new run. Calling it a second time without new parameters reopens the query
// with the unfiltered statement, not the previous filter.
TDataSet &TQueryRelatorios::DataSet()
{
    const TReportOpen open = TakeOpen();
    // Only errors raised while binding parameters are rewrapped; an error from opening the
    // statement propagates unchanged.
    open.Query->OpenSQL(open.SQL);
    // The returned reference points into the query object owned by this report query, so it must
    // not outlive that object.
    return open.Query->DataSet();
}

// ---- the report queries ----------------------------------------------------

#define QUENLORA_REPORT_QUERY_BODY(Suffix, Filtered, Unfiltered)                                      \
    std::shared_ptr<iQueryRelatorios> TQueryRelatorios##Suffix::New(const TReportQueryMaker &AMaker)   \
    {                                                                                                  \
        return std::make_shared<TQueryRelatorios##Suffix>(AMaker);                                     \
    }                                                                                                  \
    TQueryRelatorios##Suffix::TQueryRelatorios##Suffix(const TReportQueryMaker &AMaker)                \
        : TQueryRelatorios(AMaker, Filtered, Unfiltered)                                               \
    {                                                                                                  \
    }

// Uses the same statement for both cases, so giving parameters never changes which rows are read.
#define QUENLORA_REPORT_QUERY_PLAIN(Suffix, Sql) QUENLORA_REPORT_QUERY_BODY(Suffix, Sql, Sql)

// Select, Where and Order are the clauses without their separating blanks;
// an empty Order leaves the statement unordered.
#define QUENLORA_REPORT_QUERY_WHERE(Suffix, Select, Where, Order)                                      \
    QUENLORA_REPORT_QUERY_BODY(Suffix, Statement(Select, Where, Order), Statement(Select, QString(), Order))

// Each line below defines New and the constructor for one report query class. The emitente and
// configuracoes queries have no filter. The finance filters compare :SITUACAO with like, and "AV"
// also selects every row whose SITUACAO is not "P". In the revision queries, sum(h.ROW_START <
// h.ROW_END) counts the versions that lasted any time. A record saved three times in separate
// transactions has three such versions, so REVISAO = 2. SUBSTITUI is the start of the newest of
// those versions that ended before the current row did, formatted dd/mm/yyyy.
QUENLORA_REPORT_QUERY_PLAIN(CadEmitente, QStringLiteral("select * from cad_emitente order by codigo"))
QUENLORA_REPORT_QUERY_PLAIN(CadConfiguracoes, QStringLiteral("select * from configuracoes"))
QUENLORA_REPORT_QUERY_PLAIN(CadAnalise, QStringLiteral("select * from cad_analise order by codigo"))
QUENLORA_REPORT_QUERY_PLAIN(CadBancos, QStringLiteral("select * from cad_Bancos order by codigo"))
QUENLORA_REPORT_QUERY_WHERE(CadClientes,
                            QStringLiteral("select * from cad_clientes"),
                            QStringLiteral("where codigo = :Codigo"),
                            QStringLiteral("order by codigo"))
QUENLORA_REPORT_QUERY_WHERE(CadEgenheiro,
                            QStringLiteral("SELECT cce.*, ce.TELEFONE from cad_clientes_engenheiro cce"
                                           " LEFT JOIN cad_engenheiro ce ON ce.CODIGO = cce.ID_ENGENHEIRO"),
                            QStringLiteral("where cce.ID_CLIENTE = :Codigo"),
                            QString())
QUENLORA_REPORT_QUERY_PLAIN(CadCondicaoPagamento, QStringLiteral("select * from cad_condicao_pagamento order by codigo"))
QUENLORA_REPORT_QUERY_PLAIN(CadConsideracoes, QStringLiteral("select * from cad_consideracoes order by codigo"))
QUENLORA_REPORT_QUERY_PLAIN(CadContas, QStringLiteral("select * from cad_contas order by codigo"))
QUENLORA_REPORT_QUERY_PLAIN(CadEngenheiro, QStringLiteral("select * from cad_engenheiro order by codigo"))
QUENLORA_REPORT_QUERY_PLAIN(CadFormaPagamento, QStringLiteral("select * from cad_forma_pagamento order by codigo"))
QUENLORA_REPORT_QUERY_PLAIN(CadFornecedor, QStringLiteral("select * from cad_fornecedor order by codigo"))
QUENLORA_REPORT_QUERY_PLAIN(CadFuncionarios, QStringLiteral("select * from cad_funcionarios order by nome"))
QUENLORA_REPORT_QUERY_PLAIN(CadMatriz, QStringLiteral("select * from cad_matriz order by codigo"))
QUENLORA_REPORT_QUERY_PLAIN(CadParametros, QStringLiteral("select * from cad_parametros order by codigo"))
QUENLORA_REPORT_QUERY_PLAIN(CadPatrimonio, QStringLiteral("select * from cad_patrimonio order by codigo"))
QUENLORA_REPORT_QUERY_WHERE(CadPortaria,
                            QStringLiteral("select * from cad_portaria"),
                            QStringLiteral("where codigo = :Codigo"),
                            QStringLiteral("order by codigo"))
QUENLORA_REPORT_QUERY_WHERE(CadPortariaParams,
                            QStringLiteral("select * from cad_portaria_param"),
                            QStringLiteral("where cod_portaria = :Codigo"),
                            QStringLiteral("order by codigo"))
QUENLORA_REPORT_QUERY_WHERE(ExpedicaoPatrimonio,
                            QStringLiteral("SELECT ep.*, cp.OBJETO FROM expedicao_patrimonio ep"
                                           " LEFT JOIN cad_patrimonio cp ON cp.CODIGO = ep.PATRIMONIO"),
                            QStringLiteral("WHERE ep.EXPEDICAO_SAIDA = :Codigo"),
                            QStringLiteral("order by ep.Codigo"))
QUENLORA_REPORT_QUERY_WHERE(ExpedicaoSaida,
                            QStringLiteral("select es.*, cf.NOME NOME_FUNCIONARIO, cc.RAZAO_SOCIAL, cc.CNPJ, "
                                           "cc.ENDERECO, cc.NUMERO, cc.COMPLEMENTO, cc.BAIRRO, cc.CEP, cc.CIDADE, "
                                           "cc.UF, cc.TELEFONE, cc.CELULAR, se.NUMERO_SOLICIT"
                                           " from expedicao_saida es"
                                           " left join cad_funcionarios cf on cf.CODIGO = es.FUNCIONARIO"
                                           " left join cad_clientes cc on cc.CODIGO = es.COD_CLIENTE"
                                           " left join solicitacao_ensaio se on se.CODIGO = es.COD_SOLICITACAO"),
                            QStringLiteral("WHERE es.CODIGO = :Codigo"),
                            QStringLiteral("order by es.codigo"))
QUENLORA_REPORT_QUERY_WHERE(FinanContasPagar,
                            QStringLiteral("SELECT cp.*, cf.RAZAO_SOCIAL FROM finan_contas_pagar cp"
                                           " LEFT JOIN cad_fornecedor cf ON cf.CODIGO = cp.FORNECEDOR"),
                            QStringLiteral("WHERE (UPPER(cp.SITUACAO) like UPPER(:SITUACAO) or (:SITUACAO = 'AV' and cp.SITUACAO <> 'P'))"
                                           " and cp.DATA_VENCIMENTO BETWEEN :DataInicial AND :DataFinal"),
                            QStringLiteral("order by cp.Data_Vencimento"))
QUENLORA_REPORT_QUERY_WHERE(FinanContasReceber,
                            QStringLiteral("SELECT cr.*, cc.RAZAO_SOCIAL FROM finan_contas_receber cr"
                                           " LEFT JOIN cad_clientes cc ON cc.CODIGO = cr.CLIENTE"),
                            QStringLiteral("WHERE (UPPER(cr.SITUACAO) like UPPER(:SITUACAO) or (:SITUACAO = 'AV' and cr.SITUACAO <> 'P'))"
                                           " and cr.DATA_VENCIMENTO BETWEEN :DataInicial AND :DataFinal"),
                            QStringLiteral("order by cr.Data_Vencimento"))
QUENLORA_REPORT_QUERY_WHERE(FinanTransacoes,
                            QStringLiteral("SELECT cc.RAZAO_SOCIAL Nome_Cliente, cf.RAZAO_SOCIAL Nome_Fornecedor, "
                                           "ft.REALIZADA_EM, ft.DESCRICAO, ft.TIPO, c.NOME_CONTA, "
                                           "ft.SALDO_ANTERIOR, ft.VALOR_TRANSACAO, ft.SALDO_ATUAL"
                                           " FROM finan_transacoes ft"
                                           " LEFT JOIN cad_clientes cc ON cc.CODIGO = ft.ID_CLIENTE"
                                           " LEFT JOIN cad_fornecedor cf ON cf.CODIGO = ft.ID_FORNECEDOR"
                                           " LEFT JOIN cad_contas c ON c.CODIGO = ft.ID_CONTA"),
                            QStringLiteral("WHERE ft.Id_Conta = :IdConta"
                                           " and ft.REALIZADA_EM BETWEEN :DataInicial AND :DataFinal"),
                            QStringLiteral("ORDER BY ft.CODIGO"))
QUENLORA_REPORT_QUERY_WHERE(FinanTransferenciaContas,
                            QStringLiteral("SELECT tc.DATA_TRANS, tc.DESCRICAO, tc.VALOR_TRANS, "
                                           "cc.NOME_CONTA Conta_Sai, c.NOME_CONTA Conta_Entra"
                                           " FROM finan_trans_contas tc"
                                           " LEFT JOIN cad_contas cc ON cc.CODIGO = tc.ID_CONTA_SAI"
                                           " LEFT JOIN cad_contas c ON c.CODIGO = tc.ID_CONTA_ENTRA"),
                            QStringLiteral("WHERE tc.DATA_TRANS BETWEEN :DataInicial AND :DataFinal"),
                            QStringLiteral("ORDER BY tc.DATA_TRANS"))
QUENLORA_REPORT_QUERY_WHERE(Proposta,
                            QStringLiteral("select p.*, c.CONTATO, c.Razao_Social, c.Nome_Do_Cliente, c.CNPJ, "
                                           "c.CPF, c.ENDERECO, c.NUMERO, c.CIDADE, c.UF, c.BAIRRO, c.CEP, "
                                           "c.COMPLEMENTO, c.CELULAR, c.EMAIL, c.COD_INTERNO, c.TELEFONE"
                                           " from proposta_comercial p"
                                           " left join cad_clientes c on c.Codigo = p.Cod_Cliente"),
                            QStringLiteral("where p.Codigo = :Codigo"),
                            QStringLiteral("order by p.Codigo"))
// A version counts when it lasted: rows rewritten within one save (one
// transaction) leave versions of no length, which are not revisions.
#define QUENLORA_REVISION_QUERY(Suffix, Table)                                                                 \
    QUENLORA_REPORT_QUERY_WHERE(Suffix,                                                                        \
                                QStringLiteral("select h.CODIGO, cast(sum(h.ROW_START < h.ROW_END) - 1 as signed) " \
                                               "REVISAO, date_format(max(case when h.ROW_START < h.ROW_END and "  \
                                               "h.ROW_END < c.ROW_END then h.ROW_START end), '%d/%m/%Y') SUBSTITUI" \
                                               " from " Table " FOR SYSTEM_TIME ALL h"                          \
                                               " join " Table " c on c.CODIGO = h.CODIGO"),                     \
                                QStringLiteral("where h.CODIGO = :Codigo"),                                    \
                                QStringLiteral("group by h.CODIGO order by h.CODIGO"))

QUENLORA_REVISION_QUERY(PropostaRevisao, "proposta_comercial")
QUENLORA_REVISION_QUERY(SolicitacaoRevisao, "solicitacao_ensaio")

#undef QUENLORA_REVISION_QUERY

QUENLORA_REPORT_QUERY_PLAIN(Responsavel,
                            QStringLiteral("select r.FORMULARIO, f.NOME, f.FUNCAO from configuracoes_responsavel r"
                                           " join cad_funcionarios f on f.CODIGO = r.COD_FUNCIONARIO"
                                           " order by r.FORMULARIO"))

QUENLORA_REPORT_QUERY_WHERE(PropostaConsideracao,
                            QStringLiteral("SELECT P.* from proposta_consideracao P"),
                            QStringLiteral("where P.cod_proposta = :Codigo"),
                            QStringLiteral("order by P.Codigo"))
QUENLORA_REPORT_QUERY_WHERE(PropostaParametro,
                            QStringLiteral("select P.*, M.Parametro, M.Metodologia, M.Unidade, M.Custo, "
                                           "C.Local_Coleta, C.ID_frasco, C.VLR_Unitario, C.VLR_Total, "
                                           "C.LOCAL_COLETA PONTO, N.Descricao as MATRIZ from proposta_parametro P"
                                           " left join cad_parametros M on P.Cod_Parametro = M.Codigo"
                                           " left join proposta_ponto_coleta C on C.Codigo = P.COD_PROPOSTA_PONTO_COLETA"
                                           " left join cad_matriz N on N.Codigo = C.COD_MATRIZ"),
                            QStringLiteral("where P.COD_PROPOSTA_COMERCIAL = :Codigo"),
                            QStringLiteral("order by P.COD_PROPOSTA_PONTO_COLETA, M.PARAMETRO"))
QUENLORA_REPORT_QUERY_WHERE(PropostaPontoColeta,
                            QStringLiteral("select pc.*, cm.descricao MATRIZ, po.descricao PORTARIA"
                                           " from proposta_ponto_coleta pc"
                                           " left JOIN cad_matriz cm on cm.codigo = pc.cod_matriz"
                                           " left JOIN cad_portaria po on po.codigo = pc.cod_portaria"),
                            QStringLiteral("where pc.cod_proposta_comercial = :Codigo"),
                            QStringLiteral("order by pc.local_coleta"))
QUENLORA_REPORT_QUERY_WHERE(Solicitacao,
                            QStringLiteral("select se.Codigo, se.Data, se.numero_solicit, se.prop_comercial, se.uso_previsto, "
                                           "se.exigencia, se.dist_apro_lab, se.amostragem, se.qtd_amostra, "
                                           "se.prazo_coleta, se.obs, se.realiza_ensaios, se.forma_entrega_rel, "
                                           "se.forma_aut_cliente, se.resultado_avaliacao, "
                                           "se.responsavel_atendimento, se.agendamento, se.valor_total, "
                                           "coalesce(nullif(se.contato, ''), cc.contato) contato, "
                                           "cc.cod_interno, cc.nome_do_cliente, cc.razao_social, cc.cnpj, cc.cpf, "
                                           "cc.endereco, cc.numero, cc.complemento, cc.bairro, cc.cep, cc.cidade, "
                                           "cc.uf, cc.telefone, cc.celular, cc.email from solicitacao_ensaio se"
                                           " left join cad_clientes cc on cc.codigo = se.solicit_cliente"),
                            QStringLiteral("where se.codigo = :Codigo"),
                            QStringLiteral("order by se.codigo"))
QUENLORA_REPORT_QUERY_WHERE(SolicitacaoAnalise,
                            QStringLiteral("select S.* from solicitacao_analise S"),
                            QStringLiteral("where S.COD_SOLICITACAO = :Codigo"),
                            QStringLiteral("ORDER BY S.CODIGO"))
QUENLORA_REPORT_QUERY_WHERE(SolicitacaoParametro,
                            QStringLiteral("select s.COD_SOLICITACAO_ENSAIO, s.COD_SOLICITACAO_PONTO_COLETA, "
                                           "m.PARAMETRO, m.METODOLOGIA, m.UNIDADE, m.CUSTO, c.LOCAL_COLETA, "
                                           "c.ID_FRASCO, p.DESCRICAO as portaria, n.DESCRICAO as matriz"
                                           " from solicitacao_parametro s"
                                           " left join cad_parametros m on s.cod_parametro = m.codigo"
                                           " left join solicitacao_ponto_coleta c on c.codigo = s.cod_solicitacao_ponto_coleta"
                                           " left join cad_matriz n on n.CODIGO = c.COD_MATRIZ"
                                           " left join cad_portaria p on p.CODIGO = c.COD_PORTARIA"),
                            QStringLiteral("where s.COD_SOLICITACAO_ENSAIO = :Codigo"),
                            QStringLiteral("order by c.ID_FRASCO, c.LOCAL_COLETA, m.PARAMETRO"))
QUENLORA_REPORT_QUERY_WHERE(SolicitacaoPontoColeta,
                            QStringLiteral("select S.Codigo, S.COD_SOLICITACAO_ENSAIO, S.LOCAL_COLETA, "
                                           "s.VALOR_AMOSTRA, S.ID_FRASCO, s.COORD_LONG, s.COORD_LAT, "
                                           "N.DESCRICAO as MATRIZ, M.DESCRICAO as PORTARIA"
                                           " from solicitacao_ponto_coleta S"
                                           " left join cad_matriz N on N.Codigo = S.COD_MATRIZ"
                                           " left join cad_portaria M on M.Codigo = S.COD_PORTARIA"),
                            QStringLiteral("where S.COD_SOLICITACAO_ENSAIO = :Codigo"),
                            QStringLiteral("order by s.id_frasco, s.local_coleta"))

// ---- factory ------------------------------------------------------------------

std::shared_ptr<iQueryRelatoriosFactory> TQueryRelatoriosFactory::New(TReportQueryMaker AMaker)
{
    // The maker is passed along as given; an empty one is replaced in the constructor.
    return std::make_shared<TQueryRelatoriosFactory>(std::move(AMaker));
}

// A maker supplied here is used unchanged for every query this factory builds.
TQueryRelatoriosFactory::TQueryRelatoriosFactory(TReportQueryMaker AMaker) : FMaker(std::move(AMaker))
{
    // Returns early so that a caller's maker is never overwritten.
    if (FMaker)
        return;
    // Each query still gets a connection of its own, but the settings behind
    // them are read once for the whole set instead of once per query.
    auto connection = std::make_shared<std::shared_ptr<iModelConnection>>();
    // The connection slot sits behind a shared pointer, so every copy of this lambda fills and
    // reads the same slot.
    FMaker = [connection]() -> std::shared_ptr<iModelConnectionQuery> {
        // The connection is created only when the first report query is built, not when the
        // factory is constructed. A factory that never builds a query never creates a connection.
        if (!*connection)
            *connection = TModelConnectionRDW::New();
        // Each call returns a new query object, and all of them share the same connection.
        return TModelConnectionQueryRDW::New(*connection);
    };
}

// Builds the query on the first call and stores it in Field. Later calls return that same object,
// so parameters given through one handle are consumed by the next DataSet call made through any
// handle obtained from this factory.
#define QUENLORA_FACTORY_GET(Method, Field, Class)                                                   \
    std::shared_ptr<iQueryRelatorios> TQueryRelatoriosFactory::Method()                              \
    {                                                                                                \
        if (!Field)                                                                                  \
            Field = TQueryRelatorios##Class::New(FMaker);                                            \
        return Field;                                                                                \
    }

// The getter names do not always match the class names: QueryCadClientesEngenheiro builds
// CadEgenheiro, which reads cad_clientes_engenheiro filtered by ID_CLIENTE.
QUENLORA_FACTORY_GET(QueryCadAnalise, FQueryCadAnalise, CadAnalise)
QUENLORA_FACTORY_GET(QueryCadBancos, FQueryCadBancos, CadBancos)
QUENLORA_FACTORY_GET(QueryCadClientes, FQueryCadClientes, CadClientes)
QUENLORA_FACTORY_GET(QueryCadClientesEngenheiro, FQueryCadClientesEngenheiro, CadEgenheiro)
QUENLORA_FACTORY_GET(QueryCadCondicaoPagamento, FQueryCadCondicaoPagamento, CadCondicaoPagamento)
QUENLORA_FACTORY_GET(QueryCadConfiguracoes, FQueryCadConfiguracoes, CadConfiguracoes)
QUENLORA_FACTORY_GET(QueryCadConsideracoes, FQueryCadConsideracoes, CadConsideracoes)
QUENLORA_FACTORY_GET(QueryCadContas, FQueryCadContas, CadContas)
QUENLORA_FACTORY_GET(QueryCadEngenheiro, FQueryCadEngenheiro, CadEngenheiro)
QUENLORA_FACTORY_GET(QueryCadEmitente, FQueryCadEmitente, CadEmitente)
QUENLORA_FACTORY_GET(QueryCadFormaPagamento, FQueryCadFormaPagamento, CadFormaPagamento)
QUENLORA_FACTORY_GET(QueryCadFornecedor, FQueryCadFornecedor, CadFornecedor)
QUENLORA_FACTORY_GET(QueryCadFuncionarios, FQueryCadFuncionarios, CadFuncionarios)
QUENLORA_FACTORY_GET(QueryCadMatriz, FQueryCadMatriz, CadMatriz)
QUENLORA_FACTORY_GET(QueryCadParametros, FQueryCadParametros, CadParametros)
QUENLORA_FACTORY_GET(QueryCadPatrimonio, FQueryCadPatrimonio, CadPatrimonio)
QUENLORA_FACTORY_GET(QueryCadPortaria, FQueryCadPortaria, CadPortaria)
QUENLORA_FACTORY_GET(QueryCadPortariaParams, FQueryCadPortariaParams, CadPortariaParams)
QUENLORA_FACTORY_GET(QueryExpedicaoSaida, FQueryExpedicaoSaida, ExpedicaoSaida)
QUENLORA_FACTORY_GET(QueryExpedicaoPatrimonio, FQueryExpedicaoPatrimonio, ExpedicaoPatrimonio)
QUENLORA_FACTORY_GET(QueryFinanContasPagar, FQueryFinanContasPagar, FinanContasPagar)
QUENLORA_FACTORY_GET(QueryFinanContasReceber, FQueryFinanContasReceber, FinanContasReceber)
QUENLORA_FACTORY_GET(QueryFinanTransferenciaContas, FQueryFinanTransferenciaContas, FinanTransferenciaContas)
QUENLORA_FACTORY_GET(QueryFinanTransacoes, FQueryFinanTransacoes, FinanTransacoes)
QUENLORA_FACTORY_GET(QueryProposta, FQueryProposta, Proposta)
QUENLORA_FACTORY_GET(QueryPropostaConsideracao, FQueryPropostaConsideracao, PropostaConsideracao)
QUENLORA_FACTORY_GET(QueryPropostaParametro, FQueryPropostaParametro, PropostaParametro)
QUENLORA_FACTORY_GET(QueryPropostaPontoColeta, FQueryPropostaPontoColeta, PropostaPontoColeta)
QUENLORA_FACTORY_GET(QuerySolicitacao, FQuerySolicitacao, Solicitacao)
QUENLORA_FACTORY_GET(QuerySolicitacaoAnalise, FQuerySolicitacaoAnalise, SolicitacaoAnalise)
QUENLORA_FACTORY_GET(QuerySolicitacaoParametro, FQuerySolicitacaoParametro, SolicitacaoParametro)
QUENLORA_FACTORY_GET(QuerySolicitacaoPontoColeta, FQuerySolicitacaoPontoColeta, SolicitacaoPontoColeta)
QUENLORA_FACTORY_GET(QueryPropostaRevisao, FQueryPropostaRevisao, PropostaRevisao)
QUENLORA_FACTORY_GET(QuerySolicitacaoRevisao, FQuerySolicitacaoRevisao, SolicitacaoRevisao)
QUENLORA_FACTORY_GET(QueryResponsavel, FQueryResponsavel, Responsavel)
