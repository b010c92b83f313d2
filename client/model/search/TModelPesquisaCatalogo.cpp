/*
 * Defines every search class by pairing it with its statement, unit suffix and error noun. Each
 * statement binds :Consulta, which LIKE compares as given. The statement adds no wildcards, so any
 * partial match depends on the value the caller passes. Some searches also bind :STATUS, :Status
 * or :Codigo, and each of these must be collected through Params before opening. All entries
 * except the generic and accounts searches cap results with limit 50. The considerations search is
 * the only one split into several lines, so it alone takes the AddSQL path.
 */
#include "model/search/TModelPesquisa.h"

using namespace Qt::StringLiterals;

// The catalogue of searches. Column aliases follow the search dialog's
// convention: CODIGO, NOME, Id, DESCRICAO, Campo1..Campo3, CodInterno.

namespace {
// Unit prefix joined to each entry's suffix; for the banks search the unit becomes
// "Quenlora.Model.Pesquisa.Bancos".
const QString kUnit = u"Quenlora.Model.Pesquisa."_s;
}

// ClassName comes from the stringised class name, so renaming the class changes the name reported
// in errors. Any arguments after the noun become the statement's line list, in order. New uses
// plain new because the constructor is private, which make_shared cannot reach.
#define QUENLORA_PESQUISA_DEF(TClass, AUnit, ANoun, ...)                                             \
    TClass::TClass() : TModelPesquisa(TPesquisaDef{u"" #TClass ""_s, kUnit + AUnit, {__VA_ARGS__}, ANoun}) {} \
    std::shared_ptr<iModelPesquisa> TClass::New() { return std::shared_ptr<iModelPesquisa>(new TClass()); }

// The analysis search matches only on the description text and orders by internal code. Its NOME
// column carries that code, not a name, following the alias convention.
QUENLORA_PESQUISA_DEF(TModelPesquisaAnalise, u"Analise"_s, u"análise"_s,
    u"SELECT ca.CODIGO, ca.ANALISE_CRITICA DESCRICAO, ca.COD_INTERNO NOME FROM CAD_ANALISE ca WHERE UPPER(ca.ANALISE_CRITICA) LIKE UPPER(:Consulta) ORDER BY ca.COD_INTERNO limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaBancos, u"Bancos"_s, u"bancos"_s,
    u"SELECT cb.codigo, cb.banco nome FROM cad_bancos cb where upper(cb.banco) LIKE UPPER(:Consulta) ORDER BY cb.banco limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaClientes, u"Clientes"_s, u"clientes"_s,
    u"SELECT CC.CODIGO, CC.RAZAO_SOCIAL NOME, CC.NOME_FANTASIA DESCRICAO, CC.CNPJ CAMPO1, "
    "CC.COD_INTERNO CodInterno, CC.CONTATO CAMPO2 FROM CAD_CLIENTES CC "
    "WHERE UPPER(CC.RAZAO_SOCIAL) LIKE UPPER(:Consulta) OR UPPER(CC.COD_INTERNO) LIKE UPPER(:Consulta) "
    "OR UPPER(CC.CNPJ) LIKE UPPER(:Consulta) ORDER BY CC.RAZAO_SOCIAL limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaClientesEngenheiro, u"Clientes.Engenheiro"_s, u"os engenheiros desse cliente"_s,
    u"SELECT ce.ID_ENGENHEIRO CODIGO, e.TELEFONE DESCRICAO, ce.NOME_ENGENHEIRO NOME "
    "FROM cad_clientes_engenheiro ce LEFT JOIN cad_engenheiro e ON e.CODIGO = ce.ID_ENGENHEIRO "
    "WHERE UPPER(ce.NOME_ENGENHEIRO) LIKE UPPER(:Consulta) AND ce.ID_CLIENTE = :Codigo "
    "ORDER BY ce.CODIGO limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaCondicaoPagamento, u"Condicao.Pagamento"_s, u"condição de pagamento"_s,
    u"select cm.codigo, cm.condicao_pagamento nome, cm.forma_pagamento Id, cm.MAX_PARCELA campo2, fp.forma_pagamento DESCRICAO from cad_condicao_pagamento cm left join cad_forma_pagamento fp on fp.codigo = cm.forma_pagamento where upper(cm.condicao_pagamento) like upper(:Consulta) and cm.STATUS = :STATUS order by cm.codigo limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaConsideracao, u"Consideracao"_s, u"considerações"_s,
    u"SELECT cc.CODIGO, cc.CONSIDERACAO DESCRICAO, cc.COD_INTERNO NOME"_s,
    u"FROM CAD_CONSIDERACOES cc WHERE"_s,
    u"UPPER(cc.CONSIDERACAO) LIKE UPPER(:Consulta) or"_s,
    u"cc.COD_INTERNO LIKE :Consulta"_s,
    u"ORDER BY cc.COD_INTERNO limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaContas, u"Contas"_s, u"contas"_s,
    u"SELECT c.CODIGO, c.NOME_CONTA nome, c.TIPO_CONTA descricao, c.SALDO_ATUAL campo1 FROM cad_contas c WHERE c.NOME_CONTA like :Consulta AND c.STATUS = :Status"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaEngenheiro, u"Engenheiro"_s, u"engenheiros"_s,
    u"SELECT ce.CODIGO, ce.NOME, ce.TELEFONE DESCRICAO FROM cad_engenheiro ce WHERE UPPER(ce.NOME) LIKE UPPER(:Consulta) ORDER BY ce.CODIGO limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaFormaPagamento, u"Forma.Pagamento"_s, u"forma de pagamento"_s,
    u"select fm.codigo, fm.forma_pagamento nome from cad_forma_pagamento fm where upper(fm.forma_pagamento) like upper(:Consulta) and fm.STATUS = :STATUS order by fm.codigo limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaFornecedores, u"Fornecedores"_s, u"fornecedores"_s,
    u"SELECT CC.CODIGO, CC.RAZAO_SOCIAL NOME, CC.CNPJ DESCRICAO, CC.nome_fantasia CAMPO1 FROM CAD_FORNECEDOR CC "
    "WHERE (UPPER(CC.RAZAO_SOCIAL) LIKE UPPER(:Consulta) AND cc.status = :STATUS) "
    "OR (UPPER(CC.CNPJ) LIKE UPPER(:Consulta) AND cc.status = :STATUS) "
    "ORDER BY CC.RAZAO_SOCIAL limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaFuncionario, u"Funcionario"_s, u"funcionários"_s,
    u"select F.CODIGO, F.NOME from Cad_FUNCIONARIOS F where UPPER(F.NOME) like UPPER(:Consulta) and F.STATUS = :STATUS order by F.codigo limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaGenerica, u"Generica"_s, QString(),
    u"select C.CODIGO, c.Razao_Social NOME, c.CNPJ DESCRICAO, c.Contato descricao2 from CAD_CLIENTES c where UPPER(c.Razao_Social) like UPPER(:Consulta) or UPPER(c.CNPJ) like UPPER(:Consulta) or UPPER(c.Contato) like UPPER(:Consulta) order by c.CODIGO"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaMatriz, u"Matriz"_s, u"matriz"_s,
    u"SELECT cm.CODIGO, cm.descricao NOME FROM CAD_MATRIZ cm WHERE UPPER(cm.descricao) LIKE UPPER(:Consulta) ORDER BY cm.CODIGO limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaParametro, u"Parametro"_s, u"parâmetros"_s,
    u"select P.CODIGO, P.PARAMETRO NOME, P.UNIDADE DESCRICAO, P.METODOLOGIA CAMPO1 FROM cad_PARAMETROS P where UPPER(P.PARAMETRO) LIKE UPPER(:Consulta) ORDER BY P.PARAMETRO limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaPatrimonio, u"Patrimonio"_s, u"patrimônio"_s,
    u"SELECT P.CODIGO, P.SERIE, P.OBJETO NOME, P.CATEGORIA DESCRICAO, P.COD_INTERNO CAMPO1 FROM CAD_PATRIMONIO P "
    "WHERE (UPPER(P.SERIE) LIKE UPPER(:Consulta) AND P.EMUSO = :STATUS) "
    "OR (UPPER(P.OBJETO) LIKE UPPER(:Consulta) AND P.EMUSO = :STATUS) "
    "OR (UPPER(P.COD_INTERNO) LIKE UPPER(:Consulta) AND P.EMUSO = :STATUS) "
    "ORDER BY P.OBJETO limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaPortaria, u"Portaria"_s, u"portaria"_s,
    u"SELECT p.CODIGO, p.DESCRICAO NOME FROM CAD_PORTARIA p WHERE UPPER(p.DESCRICAO) LIKE UPPER(:consulta) ORDER BY p.DESCRICAO limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaProposta, u"Proposta"_s, u"proposta"_s,
    u"SELECT pc.CODIGO, pc.N_PROPOSTA NOME, cc.CODIGO ID, pc.DIST_LABORATORIO CAMPO1, pc.QTD_PONTO CAMPO2, "
    "cc.COD_INTERNO CAMPO3, cc.RAZAO_SOCIAL DESCRICAO FROM PROPOSTA_COMERCIAL pc "
    "LEFT JOIN CAD_CLIENTES cc ON cc.CODIGO = pc.COD_CLIENTE "
    "WHERE UPPER(pc.N_PROPOSTA) LIKE UPPER(:consulta) OR UPPER(cc.RAZAO_SOCIAL) LIKE UPPER(:Consulta) "
    "ORDER BY pc.CODIGO desc limit 50"_s)

QUENLORA_PESQUISA_DEF(TModelPesquisaSolicitacao, u"Solicitacao"_s, u"solicitação"_s,
    u"SELECT se.CODIGO, cc.RAZAO_SOCIAL NOME, cc.COD_INTERNO CAMPO3, se.NUMERO_SOLICIT DESCRICAO "
    "FROM SOLICITACAO_ENSAIO se LEFT JOIN CAD_CLIENTES cc ON cc.CODIGO = se.SOLICIT_CLIENTE "
    "WHERE (UPPER(cc.RAZAO_SOCIAL) LIKE UPPER(:Consulta) AND se.STATUS = 'A' AND se.em_coleta = 'False') "
    "OR (se.NUMERO_SOLICIT LIKE :Consulta AND se.STATUS = 'A' AND se.em_coleta = 'False') "
    "ORDER BY se.NUMERO_SOLICIT limit 50"_s)
