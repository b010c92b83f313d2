/*
 * Builds the catalogue entry of every entity class. Each QUENLORA_ENTIDADE_DEF below defines a
 * class's private constructor, which hands TModelEntidade a TEntidadeDef filled by designated
 * initializers, and defines its New factory. The anonymous namespace holds the pieces several
 * entries share: Lista for plain listings, the two situation columns, FiltroParcela and
 * TotaisParcela for the installment searches and their totals, and TPesquisaNoPeriodo for the
 * proposal and test-request searches with and without a text. The entries are only data, which
 * TModelEntidade reads when it opens, searches, pages, stamps and deletes. The values a search
 * filters on reach the statements as named parameters such as :Consulta and :DataInicial, under
 * exactly those names.
 */
#include "model/entities/TModelEntidades.h"

using namespace Qt::StringLiterals;

// The catalogue of entities: one entry per class. Statements are the ones the
// windows and reports rely on; joined columns are never written back.

namespace {

using C = TEntidadeCarimbo;

// Prefix of every UnitName: each entry appends a dotted suffix to it. For example,
// TModelEntidadeAnalise gets "Quenlora.Model.Entidade.Analise" and
// TModelEntidadePropostaPontoColeta gets "Quenlora.Model.Entidade.Proposta.Ponto.Coleta".
const QString kUnit = QStringLiteral("Quenlora.Model.Entidade.");

// The parameterless listing most entries use as SqlLista: every column of the table, in key order.
// Entries that need another order or a narrower column list (banks, ordinances, users, billing,
// transactions) write their own statement instead.
QString Lista(const QString &ATable)
{
    // The table name is pasted into the text by QString::arg rather than bound as a parameter, so
    // only the literal names the entries pass belong here. Lista(u"CAD_ANALISE"_s) gives "select *
    // from CAD_ANALISE order by codigo".
    return QStringLiteral("select * from %1 order by codigo").arg(ATable);
}

// Builds a display-only column that a window may not fill from a lookup. Use it for values that
// only follow from the joined row, such as a CNPJ, an address field or a computed ICONE.
TColunaExibicao Leitura(const QString &ANome)
{
    // Sets Gravavel to false. The brace form used in the entries, {u"Razao_Social"_s}, leaves
    // Gravavel at its default of true. Either way the column is never written back to the table.
    return {ANome, false};
}

// Computed icon column for the installment searches. 'A' gives 1, 'P' gives 2 and 'V' gives 3. Any
// other letter, or NULL, falls to the ELSE and gives 1. It only works in a statement that aliases
// the installment table as R. The accounts-payable and accounts-receivable searches splice it into
// their select list, and their Exibicao marks ICONE as read-only through Leitura.
const QString kIconeSituacao =
    QStringLiteral("CASE R.SITUACAO WHEN 'A' THEN 1 WHEN 'V' THEN 3 WHEN 'P' THEN 2 ELSE 1 END ICONE");
// Text form of the same situation: 'A' gives 'ABERTO', 'V' gives 'VENCIDO', 'P' gives 'PAGO', and
// any other value gives an empty string. It also needs the alias R. It is used by both installment
// searches and by ContasPagarBaixar's single-row read, which shows the description without the
// icon; ContasReceberBaixar selects neither column.
const QString kDescSituacao = QStringLiteral(
    "CASE R.SITUACAO WHEN 'A' THEN 'ABERTO' WHEN 'V' THEN 'VENCIDO' WHEN 'P' THEN 'PAGO' ELSE '' END DESC_SITUACAO");

// A finance search starts from its period, read through the due-date index;
// the text matches either name or CNPJ within it. The columns compare
// without regard to case (utf8mb4_unicode_ci), so no UPPER() hides them from
// their indexes. The situation is a pattern ("%%" is every one); "AV" asks
// for what is still owed, open or overdue, which no pattern can say. The
// statements are straight joins: a condition on the client's columns lets
// the optimizer start from the clients, and it then reads every installment
// of every client and sorts them all for one page (seconds for a year of
// ten); from the period, a page reads its own rows.
QString FiltroParcela()
{
    // Begins with a space and its own WHERE, so callers append it straight after their last join
    // and add only an ORDER BY after it; it needs the installment table as R and the person table
    // as C. The period is inclusive at both ends. Traced: :SITUACAO 'P' keeps only paid rows; '%%'
    // keeps every row whose SITUACAO is not NULL; 'AV' matches by LIKE only a SITUACAO of exactly
    // 'AV', so its second branch keeps every row that is not 'P'. A row whose person is missing
    // has a NULL name and CNPJ, so even '%' does not match it.
    return QStringLiteral(" where R.DATA_VENCIMENTO between :DataInicial AND :DataFinal"
                          " and (R.SITUACAO like :SITUACAO or (:SITUACAO = 'AV' and R.SITUACAO <> 'P'))"
                          " and (C.Razao_Social like :CONSULTA or C.CNPJ like :CONSULTA)");
}

// A listing searched by text within a period (proposals, test requests):
// the text matches the client's name or CNPJ, or the record's number.
struct TPesquisaNoPeriodo {
    // Colunas is the select list. Tabela is the record table, aliased p. Numero is the record's
    // number column that the text is matched against. Cliente is the column in p that holds the
    // client's Codigo. Juncoes holds joins that follow the client join (aliased C). Ordem is the
    // ORDER BY list. Both statements place these verbatim, so each one must be valid SQL text for
    // that position.
    QString Colunas, Tabela, Numero, Cliente, Juncoes, Ordem;
    // PorTexto inserts this as "where <Filtro> " after the joins, because that part of its
    // statement has no WHERE of its own. SemTexto inserts it as "and <Filtro> " after the period
    // condition. When it is empty, neither adds anything. Every parameter it names must be
    // collected together with the period and the text.
    QString Filtro = {};   // a further condition on the records (p), with its own parameters

    // The keys come first, each way from its own index: the period's
    // numbers from the (date, number) index alone, and the records of the
    // clients whose name or CNPJ matches from the clients (a few thousand
    // rows) through the client index; then the rows by key. OR'ed in one
    // WHERE, these conditions made the database read every record of the
    // period and filter the client's name afterwards.
    [[nodiscard]] QString PorTexto() const
    {
        // Placeholders: %1 is Colunas, %2 Tabela, %3 Numero, %4 Cliente, %5 Juncoes, %6 Ordem and
        // %7 the optional filter. The multi-argument arg() replaces them by number, so %7 can come
        // before %6 in the text. The filter ends with a space, which keeps "order by" apart from
        // it. UNION removes duplicate keys, so a record found both by its number and by its client
        // appears once. The first branch never touches clients, so a record whose client row is
        // missing can still be found by its number. For proposals, %3 is N_PROPOSTA and %4 is
        // COD_CLIENTE.
        return QStringLiteral("select %1 from ("
                              "select p.CODIGO from %2 p where p.DATA between :DataInicial and :DataFinal "
                              "and p.%3 like :Consulta "
                              "union "
                              "select p.CODIGO from cad_clientes C straight_join %2 p on p.%4 = C.Codigo "
                              "where (C.Razao_Social like :Consulta or C.CNPJ like :Consulta) "
                              "and p.DATA between :DataInicial and :DataFinal"
                              ") k straight_join %2 p on p.CODIGO = k.CODIGO "
                              "left join cad_clientes C on C.Codigo = p.%4 %5 %7order by %6")
            .arg(Colunas, Tabela, Numero, Cliente, Juncoes, Ordem,
                 Filtro.isEmpty() ? QString() : u"where "_s + Filtro + u' ');
    }

    // Without a text, the whole period in the listing's order: the database
    // may read it through the order's index and stop at the page's end.
    [[nodiscard]] QString SemTexto() const
    {
        // The same placeholders as PorTexto, except that %6 is now the filter (prefixed with "and
        // ") and %5 is Ordem; %6 again comes before %5 in the text. This statement has no
        // :Consulta, so only the period and the filter's own parameters are read. For proposals
        // this gives "select P.*, … from proposta_comercial p left join cad_clientes C on C.Codigo
        // = p.COD_CLIENTE where p.DATA between :DataInicial and :DataFinal order by P.N_Proposta
        // desc, P.Data desc, P.CODIGO desc".
        return QStringLiteral("select %1 from %2 p left join cad_clientes C on C.Codigo = p.%3 %4 "
                              "where p.DATA between :DataInicial and :DataFinal %6order by %5")
            .arg(Colunas, Tabela, Cliente, Juncoes, Ordem,
                 Filtro.isEmpty() ? QString() : u"and "_s + Filtro + u' ');
    }
};

// Proposals: the text matches N_PROPOSTA or the client, there are no extra joins and no further
// filter. The order ends with the key CODIGO, which the paged search of TModelEntidadeProposta
// (Pagina = kPagina) relies on. The client's CNPJ and COD_INTERNO come from the outer left join,
// and the proposal entry marks them as read-only display columns.
const TPesquisaNoPeriodo kPesquisaPropostas{
    .Colunas = u"P.*, C.Razao_Social, C.CNPJ, C.COD_INTERNO"_s, .Tabela = u"proposta_comercial"_s,
    .Numero = u"N_PROPOSTA"_s, .Cliente = u"COD_CLIENTE"_s, .Juncoes = {},
    .Ordem = u"P.N_Proposta desc, P.Data desc, P.CODIGO desc"_s};

// Test requests: besides the client's name, the select list brings the client's address and
// contact columns and, through Juncoes, the engineer's name as NOME_ENGENHEIRO. The solicitation
// entry lists all of them in Exibicao. Because Filtro is set, every search of this entity, with or
// without text, also needs :EmColeta. Like the proposal order, this one ends with CODIGO, so pages
// stay total.
const TPesquisaNoPeriodo kPesquisaSolicitacoes{
    .Colunas = u"P.*, C.Razao_Social, C.CNPJ, C.ENDERECO, C.NUMERO, C.CIDADE, C.UF, C.COD_INTERNO, C.BAIRRO, "
               "C.TELEFONE, C.CEP, C.COMPLEMENTO, C.CELULAR, C.EMAIL, CE.NOME NOME_ENGENHEIRO"_s,
    .Tabela = u"solicitacao_ensaio"_s, .Numero = u"NUMERO_SOLICIT"_s, .Cliente = u"SOLICIT_CLIENTE"_s,
    .Juncoes = u"left join cad_engenheiro CE on CE.CODIGO = P.ID_ENGENHEIRO"_s,
    .Ordem = u"P.NUMERO_SOLICIT desc, P.Data desc, P.CODIGO desc"_s,
    // "%%" every request, "1" those a dispatch holds.
    .Filtro = u"p.EM_COLETA like :EmColeta"_s};

// Rows per page of the listings that grow with the years.
constexpr int kPagina = 500;

// The four totals of an installment listing over every row of its filter,
// as the window shows them: owed (not paid), overdue, open and paid.
QString TotaisParcela(const QString &ATabela, const QString &APessoa, const QString &AJuncao)
{
    // Totals over every row of the search's filter: it uses the same FiltroParcela and parameter
    // names as SqlPesquisa, but joins only the person table, since the filter reads only R and C.
    // SUM over no rows is NULL, so COALESCE makes an empty search report 0. For rows A 100, V 50
    // and P 30, this gives LINHAS 3, A_RECEBER 150, VENCIDO 50, ABERTO 100 and PAGO 30. A row with
    // any other situation counts in LINHAS and A_RECEBER only. The three arguments are pasted as
    // text, so they must be literal names.
    return u"select straight_join count(*) LINHAS, "
           "coalesce(sum(case when R.SITUACAO <> 'P' then R.VALOR end), 0) A_RECEBER, "
           "coalesce(sum(case when R.SITUACAO = 'V' then R.VALOR end), 0) VENCIDO, "
           "coalesce(sum(case when R.SITUACAO = 'A' then R.VALOR end), 0) ABERTO, "
           "coalesce(sum(case when R.SITUACAO = 'P' then R.VALOR end), 0) PAGO "
           "from "_s + ATabela + u" R left join "_s + AJuncao + u" C on C.Codigo = R."_s + APessoa + FiltroParcela();
}

} // namespace

// Defines what QUENLORA_ENTIDADE declares: the private constructor and New. __VA_ARGS__ passes the
// designated initializers, commas and all, into TEntidadeDef{…}. Designated initializers must
// follow TEntidadeDef's member order, so each entry lists its fields in that order; any field left
// out keeps its default, for example Carimbo Padrao and Pagina 0. The definition is evaluated on
// every construction, so helpers such as Lista and PorTexto run each time an entity is made. New
// calls new directly because the constructor is private to the class.
#define QUENLORA_ENTIDADE_DEF(TClass, ...)                                                           \
    TClass::TClass() : TModelEntidade(TEntidadeDef{__VA_ARGS__}) {}                                  \
    std::shared_ptr<IModelEntidade> TClass::New() { return std::shared_ptr<IModelEntidade>(new TClass()); }

// ---------------------------------------------------------------- registrations

QUENLORA_ENTIDADE_DEF(TModelEntidadeAnalise,
    .ClassName = u"TModelEntidadeAnalise"_s, .UnitName = kUnit + u"Analise"_s,
    .Tabela = u"CAD_ANALISE"_s, .SqlLista = Lista(u"CAD_ANALISE"_s),
    .SqlPesquisa = u"select * from CAD_ANALISE where UPPER(ANALISE_CRITICA) like UPPER(:ANALISE) or COD_INTERNO LIKE :COD_INTERNO order by codigo"_s)

QUENLORA_ENTIDADE_DEF(TModelEntidadeBancos,
    .ClassName = u"TModelEntidadeBancos"_s, .UnitName = kUnit + u"Bancos"_s,
    .Tabela = u"cad_bancos"_s, .SqlLista = u"SELECT * FROM cad_bancos cb ORDER BY cb.banco"_s,
    .SqlPesquisa = u"SELECT * FROM cad_bancos cb WHERE upper(cb.banco) LIKE UPPER(:Consulta) ORDER BY cb.banco"_s)

QUENLORA_ENTIDADE_DEF(TModelEntidadeClientes,
    .ClassName = u"TModelEntidadeClientes"_s, .UnitName = kUnit + u"Clientes"_s,
    .Tabela = u"CAD_CLIENTES"_s, .SqlLista = Lista(u"CAD_CLIENTES"_s),
    .SqlPesquisa = u"select * from CAD_CLIENTES where NOME_FANTASIA like upper(:CONSULTA) or RAZAO_SOCIAL like upper(:CONSULTA) or CNPJ like :CONSULTA or COD_INTERNO like :CONSULTA order by codigo limit 50"_s,
    .Dependentes = {u"DELETE FROM cad_clientes_engenheiro WHERE ID_CLIENTE = :CODIGO"_s},
    .PrefixoExclusao = u"Erro ao deletar o cliente. Retorno do servidor: "_s)

QUENLORA_ENTIDADE_DEF(TModelEntidadeClienteEngenheiro,
    .ClassName = u"TModelEntidadeClienteEngenheiro"_s, .UnitName = kUnit + u"Cliente.Engenheiro"_s,
    .Tabela = u"cad_clientes_engenheiro"_s, .SqlLista = Lista(u"cad_clientes_engenheiro"_s),
    .SqlPesquisa = u"select * from cad_clientes_engenheiro where UPPER(NOME_ENGENHEIRO) like UPPER(:CONSULTA) and ID_CLIENTE = :IDCliente order by codigo"_s)

QUENLORA_ENTIDADE_DEF(TModelCondicaoPagamento,
    .ClassName = u"TModelCondicaoPagamento"_s, .UnitName = kUnit + u"Condicao.Pagamento"_s,
    .Tabela = u"CAD_CONDICAO_PAGAMENTO"_s, .SqlLista = Lista(u"CAD_CONDICAO_PAGAMENTO"_s),
    .SqlPesquisa = u"select cp.*, fp.forma_pagamento desc_Pagamento from CAD_CONDICAO_PAGAMENTO cp left join cad_forma_pagamento fp on fp.codigo = cp.forma_pagamento where upper(cp.CONDICAO_PAGAMENTO) like upper(:CONSULTA) and cp.STATUS = :Status order by cp.codigo"_s,
    .Exibicao = {{u"desc_Pagamento"_s}})

QUENLORA_ENTIDADE_DEF(TModelEntidadeConfiguracao,
    .ClassName = u"TModelEntidadeConfiguracao"_s, .UnitName = kUnit + u"Configuracao"_s,
    .Tabela = u"configuracoes"_s, .SqlLista = Lista(u"configuracoes"_s),
    .SqlPesquisa = u"select * from configuracoes where codigo = :codigo order by codigo"_s)

QUENLORA_ENTIDADE_DEF(TModelEntidadeConsideracoes,
    .ClassName = u"TModelEntidadeConsideracoes"_s, .UnitName = kUnit + u"Consideracoes"_s,
    .Tabela = u"CAD_CONSIDERACOES"_s, .SqlLista = Lista(u"CAD_CONSIDERACOES"_s),
    .SqlPesquisa = u"select * from CAD_CONSIDERACOES cd where UPPER(cd.consideracao) like upper(:Consideracao) or cd.cod_interno like :COD_INTERNO order by codigo"_s)

QUENLORA_ENTIDADE_DEF(TModelContas,
    .ClassName = u"TModelContas"_s, .UnitName = kUnit + u"Contas"_s,
    .Tabela = u"CAD_CONTAS"_s, .SqlLista = Lista(u"CAD_CONTAS"_s),
    .SqlPesquisa = u"select cc.*, cb.banco nomeBanco from cad_contas cc left join cad_bancos cb on cb.codigo = cc.BANCO where upper(cc.NOME_CONTA) like upper(:CONSULTA) and cc.STATUS = :STATUS order by cc.codigo"_s,
    .Exibicao = {{u"nomeBanco"_s}},
    .Mascaras = {u"LIMITE"_s, u"SALDO_INICIAL"_s, u"SALDO_ATUAL"_s})

QUENLORA_ENTIDADE_DEF(TModelEntidadeEngenheiro,
    .ClassName = u"TModelEntidadeEngenheiro"_s, .UnitName = kUnit + u"Engenheiro"_s,
    .Tabela = u"cad_engenheiro"_s, .SqlLista = Lista(u"cad_engenheiro"_s),
    .SqlPesquisa = u"select * from cad_engenheiro where UPPER(NOME) like UPPER(:CONSULTA) order by codigo"_s)

QUENLORA_ENTIDADE_DEF(TModelEntidadeFornecedores,
    .ClassName = u"TModelEntidadeFornecedores"_s, .UnitName = kUnit + u"Fornecedores"_s,
    .Tabela = u"CAD_FORNECEDOR"_s, .SqlLista = Lista(u"CAD_FORNECEDOR"_s),
    .SqlPesquisa = u"select cf.* from CAD_FORNECEDOR cf where (upper(cf.NOME_FANTASIA) like upper(:CONSULTA) and cf.STATUS = :STATUS) or (upper(cf.RAZAO_SOCIAL) like upper(:CONSULTA) and cf.STATUS = :STATUS) or (upper(cf.CNPJ) like upper(:CONSULTA) and cf.STATUS = :STATUS) order by cf.NOME_FANTASIA"_s)

QUENLORA_ENTIDADE_DEF(TModelFormaPagamento,
    .ClassName = u"TModelFormaPagamento"_s, .UnitName = kUnit + u"Forma.Pagamento"_s,
    .Tabela = u"CAD_FORMA_PAGAMENTO"_s, .SqlLista = Lista(u"CAD_FORMA_PAGAMENTO"_s),
    .SqlPesquisa = u"select * from CAD_FORMA_PAGAMENTO where UPPER(FORMA_PAGAMENTO) like UPPER(:CONSULTA) AND STATUS = :Status order by codigo"_s)

QUENLORA_ENTIDADE_DEF(TModelEntidadeFuncionario,
    .ClassName = u"TModelEntidadeFuncionario"_s, .UnitName = kUnit + u"Funcionario"_s,
    .Tabela = u"Cad_funcionarios"_s, .SqlLista = Lista(u"Cad_funcionarios"_s),
    .SqlPesquisa = u"select * from Cad_funcionarios where UPPER(NOME) LIKE UPPER(:NOME) and STATUS = :STATUS order by codigo"_s)

QUENLORA_ENTIDADE_DEF(TModelEntidadeMatriz,
    .ClassName = u"TModelEntidadeMatriz"_s, .UnitName = kUnit + u"Matriz"_s,
    .Tabela = u"cad_matriz"_s, .SqlLista = Lista(u"cad_matriz"_s),
    .SqlPesquisa = u"select * from cad_matriz cm where UPPER(cm.descricao) like upper(:Descricao) order by codigo"_s)

QUENLORA_ENTIDADE_DEF(TModelEntidadeParametros,
    .ClassName = u"TModelEntidadeParametros"_s, .UnitName = kUnit + u"Parametros"_s,
    .Tabela = u"Cad_parametros"_s, .SqlLista = Lista(u"Cad_parametros"_s),
    .SqlPesquisa = u"select p.* from Cad_parametros p where upper(p.parametro) like upper(:PARAMETRO) or upper(p.metodologia) like upper(:METODOLOGIA) order by p.parametro limit 50"_s,
    .Mascaras = {u"CUSTO"_s})

QUENLORA_ENTIDADE_DEF(TModelEntidadePatrimonio,
    .ClassName = u"TModelEntidadePatrimonio"_s, .UnitName = kUnit + u"Patrimonio"_s,
    .Tabela = u"cad_patrimonio"_s, .SqlLista = Lista(u"cad_patrimonio"_s),
    .SqlPesquisa = u"select p.*, f.nome NOME_RESPONSAVEL from cad_patrimonio p left join cad_funcionarios f on f.codigo = p.responsavel where (upper(p.objeto) like upper(:Consulta) and p.status = :STATUS) or (upper(p.serie) like upper(:Consulta) and p.status = :STATUS) order by p.codigo limit 50"_s,
    .Exibicao = {{u"NOME_RESPONSAVEL"_s}},
    .Mascaras = {u"CUSTO_ULTIMA_COMPRA"_s, u"CUSTO_ATUAL"_s})

QUENLORA_ENTIDADE_DEF(TModelEntidadePortaria,
    .ClassName = u"TModelEntidadePortaria"_s, .UnitName = kUnit + u"Portaria"_s,
    .Tabela = u"Cad_PORTARIA"_s, .SqlLista = u"select * from Cad_PORTARIA order by DESCRICAO"_s,
    .SqlPesquisa = u"SELECT p.* FROM Cad_PORTARIA p WHERE upper(p.DESCRICAO) LIKE UPPER(:DESCRICAO) order by p.DESCRICAO"_s,
    .Dependentes = {u"DELETE FROM Cad_PORTARIA_PARAM WHERE COD_PORTARIA = :CODIGO"_s},
    .PrefixoExclusao = u"Erro ao deletar parâmetros da portaria. Retorno do servidor: "_s)

QUENLORA_ENTIDADE_DEF(TModelEntidadePortariaParams,
    .ClassName = u"TModelEntidadePortariaParams"_s, .UnitName = kUnit + u"Portaria.Params"_s,
    .Tabela = u"Cad_PORTARIA_PARAM"_s, .SqlLista = u"select * from Cad_PORTARIA_PARAM order by parametro"_s,
    .SqlPesquisa = u"SELECT * FROM Cad_PORTARIA_PARAM P where P.cod_portaria = :Codigo AND UPPER(P.PARAMETRO) LIKE UPPER(:Consulta) ORDER BY P.parametro"_s)

QUENLORA_ENTIDADE_DEF(TModelEntidadeUsuario,
    .ClassName = u"TModelEntidadeUsuario"_s, .UnitName = kUnit + u"Usuario"_s,
    .Tabela = u"cad_usuario"_s, .SqlLista = u"select u.CODIGO, u.USUARIO, u.NOME_COMPLETO, u.FUNCIONARIO, u.FUNCAO, u.STATUS, u.ID_USUARIO, u.DATA_ALTERACAO from cad_usuario u order by codigo"_s,
    .SqlPesquisa = u"select u.CODIGO, u.USUARIO, u.NOME_COMPLETO, u.FUNCIONARIO, u.FUNCAO, u.STATUS, u.ID_USUARIO, u.DATA_ALTERACAO from cad_usuario u where upper(u.usuario) like upper(:Consulta) AND u.STATUS = :Status or upper(u.nome_completo) like upper(:Consulta) AND u.STATUS = :Status order by codigo"_s,
    .Carimbo = C::SomenteAlteracao,
    .Dependentes = {u"DELETE FROM cad_usuarios_permissoes WHERE ID_USUARIO = :CODIGO"_s})

QUENLORA_ENTIDADE_DEF(TModelEntidadeEmitente,
    .ClassName = u"TModelEntidadeEmitente"_s, .UnitName = kUnit + u"Emitente"_s,
    .Tabela = u"cad_emitente"_s, .SqlLista = Lista(u"cad_emitente"_s),
    .SqlPesquisa = u"select * from cad_emitente where UPPER(NOME_FANTASIA) like UPPER(:FANTASIA) or UPPER(RAZAO_SOCIAL) like UPPER(:RAZAO) or CNPJ LIKE :CNPJ order by codigo"_s,
    .Carimbo = C::Nenhum)

// ------------------------------------------------- proposals and test requests

QUENLORA_ENTIDADE_DEF(TModelEntidadeProposta,
    .ClassName = u"TModelEntidadeProposta"_s, .UnitName = kUnit + u"Proposta"_s,
    .Tabela = u"proposta_comercial"_s, .SqlLista = Lista(u"proposta_comercial"_s),
    .SqlPesquisa = kPesquisaPropostas.PorTexto(), .SqlPesquisaSemTexto = kPesquisaPropostas.SemTexto(),
    .Exibicao = {{u"Razao_Social"_s}, Leitura(u"CNPJ"_s), Leitura(u"COD_INTERNO"_s)},
    .Mascaras = {u"VLOR_PROPOSTA"_s},
    .Dependentes = {u"delete from proposta_consideracao where COD_PROPOSTA = :CODIGO"_s,
                    u"delete from proposta_parametro where COD_PROPOSTA_COMERCIAL = :CODIGO"_s,
                    u"delete from proposta_ponto_coleta where COD_PROPOSTA_COMERCIAL = :CODIGO"_s},
    .PrefixoExclusao = u"Erro ao deletar proposta. Retorno do servidor: "_s,
    .Pagina = kPagina)

QUENLORA_ENTIDADE_DEF(TModelEntidadePropostaPontoColeta,
    .ClassName = u"TModelEntidadePropostaPontoColeta"_s, .UnitName = kUnit + u"Proposta.Ponto.Coleta"_s,
    .Tabela = u"proposta_ponto_coleta"_s, .SqlLista = Lista(u"proposta_ponto_coleta"_s),
    .SqlPesquisa = u"select pc.*, cm.descricao Matriz, po.descricao Portaria, "
                   "CASE pc.add_parametro WHEN 'S' THEN 1 WHEN 'N' THEN 2 END ICONE "
                   "from proposta_ponto_coleta pc "
                   "left join cad_matriz cm on cm.codigo = pc.COD_MATRIZ "
                   "left join cad_portaria po on po.codigo = pc.COD_PORTARIA "
                   "where pc.COD_PROPOSTA_COMERCIAL = :codigo order by pc.ID_Frasco asc"_s,
    .Exibicao = {{u"Matriz"_s}, {u"Portaria"_s}, Leitura(u"ICONE"_s)},
    .Mascaras = {u"VLR_UNITARIO"_s, u"VLR_TOTAL"_s},
    .Carimbo = C::PontoColeta,
    .Dependentes = {u"delete from proposta_parametro where COD_PROPOSTA_PONTO_COLETA = :CODIGO"_s},
    .PrefixoExclusao = u"Erro ao deletar parâmetros. Retorno do servidor: "_s)

QUENLORA_ENTIDADE_DEF(TModelEntidadePropostaParametros,
    .ClassName = u"TModelEntidadePropostaParametros"_s, .UnitName = kUnit + u"Proposta.Parametros"_s,
    .Tabela = u"proposta_parametro"_s, .SqlLista = Lista(u"proposta_parametro"_s),
    .SqlPesquisa = u"select P.*, R.PARAMETRO, R.METODOLOGIA, R.CUSTO from proposta_parametro P "
                   "left join cad_parametros R on R.CODIGO = P.COD_PARAMETRO "
                   "where upper(R.PARAMETRO) like upper(:CONSULTA) and P.COD_PROPOSTA_PONTO_COLETA = :CODIGO "
                   "order by R.PARAMETRO"_s,
    .Exibicao = {{u"PARAMETRO"_s}, {u"METODOLOGIA"_s}, {u"CUSTO"_s}},
    .Mascaras = {u"CUSTO"_s},
    .Carimbo = C::SomenteUsuario)

QUENLORA_ENTIDADE_DEF(TModelEntidadePropostaConsideracao,
    .ClassName = u"TModelEntidadePropostaConsideracao"_s, .UnitName = kUnit + u"Proposta.Consideracao"_s,
    .Tabela = u"proposta_consideracao"_s, .SqlLista = Lista(u"proposta_consideracao"_s),
    .SqlPesquisa = u"select * from proposta_consideracao WHERE cod_proposta = :CODIGO ORDER BY COD_CONSIDERACAO"_s,
    .Carimbo = C::SomenteUsuario)

QUENLORA_ENTIDADE_DEF(TModelEntidadeSolicitacao,
    .ClassName = u"TModelEntidadeSolicitacao"_s, .UnitName = kUnit + u"Solicitacao"_s,
    .Tabela = u"solicitacao_ensaio"_s, .SqlLista = Lista(u"solicitacao_ensaio"_s),
    .SqlPesquisa = kPesquisaSolicitacoes.PorTexto(), .SqlPesquisaSemTexto = kPesquisaSolicitacoes.SemTexto(),
    .Exibicao = {{u"Razao_Social"_s}, Leitura(u"CNPJ"_s), Leitura(u"ENDERECO"_s), Leitura(u"NUMERO"_s),
                 Leitura(u"CIDADE"_s), Leitura(u"UF"_s), {u"COD_INTERNO"_s}, Leitura(u"BAIRRO"_s),
                 Leitura(u"TELEFONE"_s), Leitura(u"CEP"_s), Leitura(u"COMPLEMENTO"_s),
                 Leitura(u"CELULAR"_s), Leitura(u"EMAIL"_s), {u"NOME_ENGENHEIRO"_s}},
    .Mascaras = {u"VALOR_TOTAL"_s},
    .Dependentes = {u"DELETE FROM solicitacao_analise where COD_SOLICITACAO = :CODIGO"_s,
                    u"DELETE FROM solicitacao_parametro where COD_SOLICITACAO_ENSAIO = :CODIGO"_s,
                    u"DELETE FROM solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = :CODIGO"_s},
    .PrefixoExclusao = u"Erro ao deletar solicitação. Retorno do servidor: "_s,
    .RefreshPrimeiro = true,
    .Pagina = kPagina)

QUENLORA_ENTIDADE_DEF(TModelEntidadeSolicitacaoPontoColeta,
    .ClassName = u"TModelEntidadeSolicitacaoPontoColeta"_s, .UnitName = kUnit + u"Solicitacao.Ponto.Coleta"_s,
    .Tabela = u"solicitacao_ponto_coleta"_s, .SqlLista = Lista(u"solicitacao_ponto_coleta"_s),
    .SqlPesquisa = u"select sp.*, m.descricao DESC_MATRIZ, po.descricao DESC_PORTARIA, "
                   "CASE WHEN sp.add_parametro = 'S' THEN 1 ELSE 2 END ICONE "
                   "from solicitacao_ponto_coleta sp "
                   "left join cad_matriz m on m.codigo = sp.COD_MATRIZ "
                   "left join cad_portaria po on po.codigo = sp.COD_PORTARIA "
                   "where sp.COD_SOLICITACAO_ENSAIO = :Codigo order by sp.ID_FRASCO asc"_s,
    .Exibicao = {{u"DESC_MATRIZ"_s}, {u"DESC_PORTARIA"_s}, Leitura(u"ICONE"_s)},
    .Mascaras = {u"VALOR_AMOSTRA"_s},
    .Carimbo = C::PontoColeta,
    .Dependentes = {u"DELETE FROM solicitacao_parametro where COD_SOLICITACAO_PONTO_COLETA = :CODIGO"_s},
    .PrefixoExclusao = u"Erro ao deletar os parâmetros. Retorno do servidor: "_s)

QUENLORA_ENTIDADE_DEF(TModelEntidadeSolicitacaoParametros,
    .ClassName = u"TModelEntidadeSolicitacaoParametros"_s, .UnitName = kUnit + u"Solicitacao.Parametros"_s,
    .Tabela = u"solicitacao_parametro"_s, .SqlLista = Lista(u"solicitacao_parametro"_s),
    .SqlPesquisa = u"select sp.*, p.PARAMETRO, p.METODOLOGIA, p.UNIDADE from solicitacao_parametro sp "
                   "left join cad_parametros p on p.CODIGO = sp.COD_PARAMETRO "
                   "where sp.cod_solicitacao_ponto_coleta = :codigo order by p.PARAMETRO"_s,
    .Exibicao = {{u"PARAMETRO"_s}, {u"METODOLOGIA"_s}, {u"UNIDADE"_s}},
    .Carimbo = C::SomenteUsuario)

QUENLORA_ENTIDADE_DEF(TModelEntidadeSolicitacaoAnalise,
    .ClassName = u"TModelEntidadeSolicitacaoAnalise"_s, .UnitName = kUnit + u"Solicitacao.Analise"_s,
    .Tabela = u"solicitacao_analise"_s, .SqlLista = Lista(u"solicitacao_analise"_s),
    .SqlPesquisa = u"select sa.* from solicitacao_analise sa WHERE sa.COD_SOLICITACAO = :CODIGO order by sa.Cod_Solicitacao"_s,
    .Carimbo = C::SomenteUsuario)

// ---------------------------------------------------------- equipment dispatch

QUENLORA_ENTIDADE_DEF(TModelEntidadeExpedicao,
    .ClassName = u"TModelEntidadeExpedicao"_s, .UnitName = kUnit + u"Expedicao"_s,
    .Tabela = u"EXPEDICAO_SAIDA"_s, .SqlLista = Lista(u"EXPEDICAO_SAIDA"_s),
    .SqlPesquisa = u"select es.*, f.nome NOME_FUNCIONARIO, cc.RAZAO_SOCIAL from EXPEDICAO_SAIDA es "
                   "left join cad_funcionarios f on f.codigo = es.FUNCIONARIO "
                   "left join CAD_CLIENTES cc on cc.codigo = es.COD_CLIENTE "
                   "where (upper(es.numero_solicitacao) like upper(:Consulta) and es.status = :status) "
                   "or (upper(f.NOME) like upper(:Consulta) and es.status = :status) "
                   "or (upper(cc.RAZAO_SOCIAL) like upper(:Consulta) and es.status = :status) "
                   "order by es.DATASAIDA"_s,
    .Exibicao = {{u"NOME_FUNCIONARIO"_s}, {u"RAZAO_SOCIAL"_s}},
    .Carimbo = C::Expedicao)

QUENLORA_ENTIDADE_DEF(TModelEntidadeExpedicaoPatrimonio,
    .ClassName = u"TModelEntidadeExpedicaoPatrimonio"_s, .UnitName = kUnit + u"Expedicao.Patrimonio"_s,
    .Tabela = u"expedicao_patrimonio"_s, .SqlLista = Lista(u"expedicao_patrimonio"_s),
    .SqlPesquisa = u"select ep.*, p.objeto, p.serie, p.Categoria, p.COD_INTERNO, es.datasaida, "
                   "f.nome NOME_FUNCIONARIO, se.numero_solicit NUMERO_SOLICITACAO "
                   "from expedicao_patrimonio ep "
                   "left join cad_patrimonio p on p.codigo = ep.PATRIMONIO "
                   "left join expedicao_saida es on es.codigo = ep.EXPEDICAO_SAIDA "
                   "left join cad_funcionarios f on f.codigo = es.FUNCIONARIO "
                   "left join solicitacao_ensaio se on se.codigo = es.COD_SOLICITACAO "
                   "where ep.EXPEDICAO_SAIDA = :Consulta and p.SERIE like :Serie order by ep.codigo"_s,
    .Exibicao = {{u"objeto"_s}, {u"serie"_s}, {u"Categoria"_s}, {u"COD_INTERNO"_s}, {u"datasaida"_s},
                 {u"NOME_FUNCIONARIO"_s}, {u"NUMERO_SOLICITACAO"_s}},
    .Carimbo = C::ExpedicaoPatrimonio)

QUENLORA_ENTIDADE_DEF(TModelEntidadeExpedicaoSolicitacao,
    .ClassName = u"TModelEntidadeExpedicaoSolicitacao"_s, .UnitName = kUnit + u"Expedicao.Solicitacao"_s,
    .Tabela = u"solicitacao_ensaio"_s, .SqlLista = Lista(u"solicitacao_ensaio"_s),
    .SqlPesquisa = u"select se.codigo, se.data, se.solicit_cliente, se.numero_solicit, c.Razao_Social, "
                   "se.qtd_amostra, se.prazo_coleta from solicitacao_ensaio se "
                   "left join cad_clientes c on c.codigo = se.solicit_cliente where se.CODIGO = :Consulta"_s,
    .Exibicao = {{u"Razao_Social"_s}},
    .Carimbo = C::Nenhum)

// --------------------------------------------------------------------- finance

QUENLORA_ENTIDADE_DEF(TModelEntidadeContasPagar,
    .ClassName = u"TModelEntidadeContasPagar"_s, .UnitName = kUnit + u"Contas.Pagar"_s,
    .Tabela = u"FINAN_CONTAS_PAGAR"_s, .SqlLista = Lista(u"FINAN_CONTAS_PAGAR"_s),
    .SqlPesquisa = u"select straight_join R.*, C.Razao_Social, C.CNPJ, cp.condicao_pagamento desc_Condicao_Pagamento, "
                   "fp.forma_pagamento desc_Forma_Pagamento, "_s + kIconeSituacao + u", "_s + kDescSituacao +
                   u" from FINAN_CONTAS_PAGAR R "
                   "left join cad_fornecedor C on C.Codigo = R.fornecedor "
                   "left join cad_condicao_pagamento cp on cp.codigo = R.condicao_pagamento "
                   "left join cad_forma_pagamento fp on fp.codigo = R.forma_pagamento"_s
                   + FiltroParcela() + u" order by R.DATA_VENCIMENTO, R.codigo"_s,
    .Exibicao = {{u"Razao_Social"_s}, Leitura(u"CNPJ"_s), {u"desc_Condicao_Pagamento"_s},
                 {u"desc_Forma_Pagamento"_s}, Leitura(u"ICONE"_s), {u"DESC_SITUACAO"_s}},
    .Mascaras = {u"VALOR"_s, u"JUROSMULTA"_s, u"VALORTOTAL"_s},
    .Pagina = kPagina,
    .SqlTotais = TotaisParcela(u"FINAN_CONTAS_PAGAR"_s, u"fornecedor"_s, u"cad_fornecedor"_s))

QUENLORA_ENTIDADE_DEF(TModelEntidadeContasPagarBaixar,
    .ClassName = u"TModelEntidadeContasPagarBaixar"_s, .UnitName = kUnit + u"Contas.Pagar.Baixar"_s,
    .Tabela = u"FINAN_CONTAS_PAGAR"_s, .SqlLista = Lista(u"FINAN_CONTAS_PAGAR"_s),
    .SqlPesquisa = u"select R.*, C.Razao_Social, C.CNPJ, cp.condicao_pagamento desc_Condicao_Pagamento, "
                   "fp.forma_pagamento desc_Forma_Pagamento, "_s + kDescSituacao + u", cc.NOME_CONTA"
                   u" from FINAN_CONTAS_PAGAR R "
                   "left join cad_fornecedor C on C.Codigo = R.fornecedor "
                   "left join cad_condicao_pagamento cp on cp.codigo = R.condicao_pagamento "
                   "left join cad_forma_pagamento fp on fp.codigo = R.forma_pagamento "
                   "left join cad_contas cc on cc.codigo = R.ID_CONTA "
                   "where R.CODIGO = :CODIGO"_s,
    .Exibicao = {{u"Razao_Social"_s}, Leitura(u"CNPJ"_s), Leitura(u"desc_Condicao_Pagamento"_s),
                 Leitura(u"desc_Forma_Pagamento"_s), {u"DESC_SITUACAO"_s}, {u"NOME_CONTA"_s}},
    .Mascaras = {u"VALOR"_s, u"JUROSMULTA"_s, u"VALORTOTAL"_s})

QUENLORA_ENTIDADE_DEF(TModelEntidadeContasReceber,
    .ClassName = u"TModelEntidadeContasReceber"_s, .UnitName = kUnit + u"Contas.Receber"_s,
    .Tabela = u"FINAN_CONTAS_RECEBER"_s, .SqlLista = Lista(u"FINAN_CONTAS_RECEBER"_s),
    .SqlPesquisa = u"select straight_join R.*, C.Razao_Social, C.CNPJ, se.NUMERO_SOLICIT, cp.condicao_pagamento desc_Condicao_Pagamento, "
                   "fp.forma_pagamento desc_Forma_Pagamento, "_s + kIconeSituacao + u", "_s + kDescSituacao +
                   u" from FINAN_CONTAS_RECEBER R "
                   "left join solicitacao_ensaio se on se.CODIGO = R.SOLICITACAO "
                   "left join cad_clientes C on C.Codigo = R.CLIENTE "
                   "left join cad_condicao_pagamento cp on cp.codigo = R.condicao_pagamento "
                   "left join cad_forma_pagamento fp on fp.codigo = R.forma_pagamento"_s
                   + FiltroParcela() + u" order by R.DATA_VENCIMENTO, R.codigo"_s,
    .Exibicao = {{u"Razao_Social"_s}, Leitura(u"CNPJ"_s), Leitura(u"NUMERO_SOLICIT"_s),
                 {u"desc_Condicao_Pagamento"_s}, {u"desc_Forma_Pagamento"_s},
                 Leitura(u"ICONE"_s), {u"DESC_SITUACAO"_s}},
    .Mascaras = {u"VALOR"_s, u"JUROSMULTA"_s, u"VALORTOTAL"_s},
    .Pagina = kPagina,
    .SqlTotais = TotaisParcela(u"FINAN_CONTAS_RECEBER"_s, u"CLIENTE"_s, u"cad_clientes"_s))

QUENLORA_ENTIDADE_DEF(TModelEntidadeContasReceberBaixar,
    .ClassName = u"TModelEntidadeContasReceberBaixar"_s, .UnitName = kUnit + u"Contas.Receber.Baixar"_s,
    .Tabela = u"FINAN_CONTAS_RECEBER"_s, .SqlLista = Lista(u"FINAN_CONTAS_RECEBER"_s),
    .SqlPesquisa = u"select R.*, C.Razao_Social, C.CNPJ, se.NUMERO_SOLICIT, cp.condicao_pagamento desc_Condicao_Pagamento, "
                   "fp.forma_pagamento desc_Forma_Pagamento, cc.NOME_CONTA from FINAN_CONTAS_RECEBER R "
                   "left join solicitacao_ensaio se on se.CODIGO = R.SOLICITACAO "
                   "left join cad_clientes C on C.Codigo = R.CLIENTE "
                   "left join cad_condicao_pagamento cp on cp.codigo = R.condicao_pagamento "
                   "left join cad_forma_pagamento fp on fp.codigo = R.forma_pagamento "
                   "left join cad_contas cc on cc.codigo = R.ID_CONTA "
                   "where R.codigo = :Codigo"_s,
    .Exibicao = {{u"Razao_Social"_s}, Leitura(u"CNPJ"_s), Leitura(u"NUMERO_SOLICIT"_s),
                 Leitura(u"desc_Condicao_Pagamento"_s), Leitura(u"desc_Forma_Pagamento"_s), {u"NOME_CONTA"_s}},
    .Mascaras = {u"VALOR"_s, u"JUROSMULTA"_s, u"VALORTOTAL"_s})

QUENLORA_ENTIDADE_DEF(TModelEntidadeFaturamento,
    .ClassName = u"TModelEntidadeFaturamento"_s, .UnitName = kUnit + u"Faturamento"_s,
    .Tabela = u"finan_faturamento"_s, .SqlLista = u"select F.* from finan_faturamento as F order by F.codigo"_s,
    .SqlPesquisa = u"select F.*, fp.forma_pagamento desc_Pagamento, cp.condicao_pagamento desc_Condicao, "
                   "C.Razao_Social, C.CNPJ from finan_faturamento as F "
                   "left join cad_clientes as C on C.Codigo = F.COD_CLIENTE "
                   "left join cad_forma_pagamento fp on fp.codigo = F.FORMA_PAGAMENTO "
                   "left join cad_condicao_pagamento cp on cp.codigo = F.CONDICAO_PAGAMENTO "
                   "where (C.Razao_Social like :Consulta and F.Data between :DataInicial AND :DataFinal) "
                   "or (C.CNPJ like :Consulta and F.Data between :DataInicial AND :DataFinal) "
                   "order by F.data, F.codigo"_s,
    .Exibicao = {{u"desc_Pagamento"_s}, {u"desc_Condicao"_s}, {u"Razao_Social"_s}, {u"CNPJ"_s}},
    .Mascaras = {u"VALOR"_s})

QUENLORA_ENTIDADE_DEF(TModelEntidadeFaturamentoSolicitacao,
    .ClassName = u"TModelEntidadeFaturamentoSolicitacao"_s, .UnitName = kUnit + u"Faturamento.Solicitacao"_s,
    .Tabela = u"solicitacao_ensaio"_s, .SqlLista = Lista(u"solicitacao_ensaio"_s),
    .SqlPesquisa = u"select se.CODIGO, c.RAZAO_SOCIAL, c.CNPJ, se.NUMERO_SOLICIT, se.QTD_AMOSTRA, se.VALOR_TOTAL, "
                   "se.FORMA_PAGAMENTO, se.FINANCEIRO, se.DATA, se.SOLICIT_CLIENTE from solicitacao_ensaio se "
                   "left join cad_clientes c on c.CODIGO = se.SOLICIT_CLIENTE "
                   "where (upper(c.RAZAO_SOCIAL) like upper(:consulta) and se.DATA between :DataInicial and :DataFinal and se.FINANCEIRO = 'NÃO') "
                   "or (c.CNPJ like :consulta and se.DATA between :DataInicial and :DataFinal and se.FINANCEIRO = 'NÃO') "
                   "or (upper(se.NUMERO_SOLICIT) like upper(:consulta) and se.DATA between :DataInicial and :DataFinal and se.FINANCEIRO = 'NÃO') "
                   "order by se.DATA, se.NUMERO_SOLICIT"_s,
    .Exibicao = {Leitura(u"RAZAO_SOCIAL"_s), Leitura(u"CNPJ"_s)},
    .Mascaras = {u"VALOR_TOTAL"_s})

QUENLORA_ENTIDADE_DEF(TModelEntidadeFaturamentoPontoColeta,
    .ClassName = u"TModelEntidadeFaturamentoPontoColeta"_s, .UnitName = kUnit + u"Faturamento.Ponto.Coleta"_s,
    .Tabela = u"solicitacao_ponto_coleta"_s, .SqlLista = Lista(u"solicitacao_ponto_coleta"_s),
    .SqlPesquisa = u"select CODIGO, COD_SOLICITACAO_ENSAIO, ID_AMOSTRA, VALOR_AMOSTRA, LOCAL_COLETA "
                   "from solicitacao_ponto_coleta where COD_SOLICITACAO_ENSAIO = :ID_SOLICITACAO order by local_coleta"_s,
    .Mascaras = {u"VALOR_AMOSTRA"_s})

QUENLORA_ENTIDADE_DEF(TModelFinanceiroTransacoes,
    .ClassName = u"TModelFinanceiroTransacoes"_s, .UnitName = kUnit + u"Financeiro.Transacoes"_s,
    .Tabela = u"finan_transacoes"_s, .SqlLista = u"select ft.* from finan_transacoes ft"_s,
    .SqlPesquisa = u"select ft.*, cc.nome_do_cliente cliente, cf.fornecedor, c.nome_conta, c.saldo_atual, "
                   "CASE ft.TIPO WHEN 'C' THEN 'CRÉDITO' WHEN 'D' THEN 'DÉBITO' END DESC_TIPO, "
                   "CASE ft.TIPO WHEN 'C' THEN 1 WHEN 'D' THEN 2 END ICONE "
                   "from finan_transacoes ft "
                   "left join cad_clientes cc on cc.codigo = ft.id_cliente "
                   "left join cad_fornecedor cf on cf.codigo = ft.id_fornecedor "
                   "left join cad_contas c on c.codigo = ft.id_conta "
                   "where ft.realizada_em between :DataInicial AND :Datafinal and ft.ID_CONTA = :idConta "
                   "order by ft.realizada_em"_s,
    .Exibicao = {Leitura(u"cliente"_s), Leitura(u"fornecedor"_s), Leitura(u"nome_conta"_s),
                 Leitura(u"DESC_TIPO"_s), Leitura(u"ICONE"_s)},
    .Mascaras = {u"SALDO_ANTERIOR"_s, u"VALOR_TRANSACAO"_s, u"SALDO_ATUAL"_s},
    .Carimbo = C::Nenhum)

QUENLORA_ENTIDADE_DEF(TModelFinanceiroTransferenciaContas,
    .ClassName = u"TModelFinanceiroTransferenciaContas"_s, .UnitName = kUnit + u"Financeiro.Transferencia.Contas"_s,
    .Tabela = u"finan_trans_contas"_s, .SqlLista = u"select tc.* from finan_trans_contas tc"_s,
    .SqlPesquisa = u"SELECT tc.*, cc.NOME_CONTA CONTASAI, c.NOME_CONTA CONTAENTRA FROM finan_trans_contas tc "
                   "LEFT JOIN cad_contas cc ON cc.CODIGO = tc.ID_CONTA_SAI "
                   "LEFT JOIN cad_contas c ON c.CODIGO = tc.ID_CONTA_ENTRA "
                   "WHERE tc.DATA_TRANS BETWEEN :DataInicial AND :DataFinal ORDER BY tc.CODIGO"_s,
    .Exibicao = {{u"CONTASAI"_s}, {u"CONTAENTRA"_s}},
    .Mascaras = {u"VALOR_TRANS"_s})
