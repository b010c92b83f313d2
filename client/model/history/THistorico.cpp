/*
 * Reads every stored version of one record from a system-versioned table and turns the rows into a
 * newest-first list of inclusions, changes and deletions, each with its author and a full field
 * snapshot. Ler builds one statement from fixed per-table lists: the user column, the related-name
 * sub-selects and the hidden bookkeeping columns. It then walks the rows in period order and
 * compares each one with the row before it by displayed text. Atual, Comparar and ComoTexto work
 * only on that list, Atual and Comparar relying on its newest-first order and on every snapshot
 * listing the same fields in the same order.
 */
#include "model/history/THistorico.h"

#include "core/QuenloraFormat.h"
#include "model/connection/iModelConnection.h"
#include "model/data/TDataSet.h"

#include <algorithm>

namespace {

// The column naming the lab user of each version, per table; tables that
// have none show no one.
const QHash<QString, QString> &ColunasUsuario()
{
    // Built once on the first call from the Tabelas() list, so every history table defaults to
    // ID_USUARIO before the exceptions below change it.
    static const QHash<QString, QString> colunas = [] {
        QHash<QString, QString> h;
        for (const QString &t : THistorico::Tabelas())
            h.insert(t, QStringLiteral("ID_USUARIO"));
        h.insert(QStringLiteral("expedicao_saida"), QStringLiteral("USUARIO"));
        // With these two keys removed, Ler's value() lookup returns an empty name for these
        // tables, so the statement selects null as the author and joins no user.
        h.remove(QStringLiteral("cad_emitente"));
        h.remove(QStringLiteral("expedicao_patrimonio"));
        return h;
    }();
    return colunas;
}

// Columns of the statement itself, not of the record.
const QString kInicio = QStringLiteral("QUENLORA_INICIO");
// These aliases are added to Ler's hidden list, so they never show as fields of the record.
const QString kFim = QStringLiteral("QUENLORA_FIM");
const QString kQuem = QStringLiteral("QUENLORA_QUEM");
// For a code column such as ID_CLIENTE, the sub-select's alias becomes QUENLORA_NOME_ID_CLIENTE,
// and Ler finds the name field back by that same concatenation.
const QString kNome = QStringLiteral("QUENLORA_NOME_");   // + the code's column

// A code of a related record and how the windows name that record.
struct TReferencia {
    QString Tabela;
    // Placed verbatim in the sub-select, where the related row is matched by r.CODIGO against the
    // code column.
    QString Nome;   // expression over the related row, alias r
};

const TReferencia kCliente{QStringLiteral("cad_clientes"), QStringLiteral("r.RAZAO_SOCIAL")};
const TReferencia kFornecedor{QStringLiteral("cad_fornecedor"), QStringLiteral("r.RAZAO_SOCIAL")};
const TReferencia kEngenheiro{QStringLiteral("cad_engenheiro"), QStringLiteral("r.NOME")};
const TReferencia kFuncionario{QStringLiteral("cad_funcionarios"), QStringLiteral("r.NOME")};
const TReferencia kUsuario{QStringLiteral("cad_usuario"), QStringLiteral("coalesce(r.NOME_COMPLETO, r.USUARIO)")};
const TReferencia kBanco{QStringLiteral("cad_bancos"), QStringLiteral("r.banco")};
const TReferencia kConta{QStringLiteral("cad_contas"), QStringLiteral("r.NOME_CONTA")};
const TReferencia kForma{QStringLiteral("cad_forma_pagamento"), QStringLiteral("r.FORMA_PAGAMENTO")};
const TReferencia kCondicao{QStringLiteral("cad_condicao_pagamento"), QStringLiteral("r.CONDICAO_PAGAMENTO")};
const TReferencia kMatriz{QStringLiteral("cad_matriz"), QStringLiteral("r.DESCRICAO")};
const TReferencia kPortaria{QStringLiteral("cad_portaria"), QStringLiteral("r.DESCRICAO")};
const TReferencia kParametro{QStringLiteral("cad_parametros"), QStringLiteral("r.PARAMETRO")};
const TReferencia kConsideracao{QStringLiteral("cad_consideracoes"), QStringLiteral("coalesce(r.COD_INTERNO, r.CONSIDERACAO)")};
const TReferencia kAnalise{QStringLiteral("cad_analise"), QStringLiteral("coalesce(r.COD_INTERNO, r.ANALISE_CRITICA)")};
const TReferencia kPatrimonio{QStringLiteral("cad_patrimonio"), QStringLiteral("r.OBJETO")};
const TReferencia kProposta{QStringLiteral("proposta_comercial"), QStringLiteral("r.N_PROPOSTA")};
const TReferencia kSolicitacao{QStringLiteral("solicitacao_ensaio"), QStringLiteral("r.NUMERO_SOLICIT")};
const TReferencia kPontoProposta{QStringLiteral("proposta_ponto_coleta"), QStringLiteral("r.COD_IDENTIFICADOR")};
const TReferencia kPontoSolicitacao{QStringLiteral("solicitacao_ponto_coleta"), QStringLiteral("r.COD_IDENTIFICADOR")};

// The codes of each table that name another record, as the windows show
// them. Spelled out per table: a column of the same name can hold text
// elsewhere (the request's FORMA_PAGAMENTO is the form's name).
const QHash<QString, QList<QPair<QString, TReferencia>>> &Referencias()
{
    // Any table not listed here gets an empty list from value(), so Ler adds no sub-selects and
    // shows its codes as they are stored.
    static const QHash<QString, QList<QPair<QString, TReferencia>>> referencias = {
        {QStringLiteral("cad_clientes_engenheiro"),
         {{QStringLiteral("ID_CLIENTE"), kCliente}, {QStringLiteral("ID_ENGENHEIRO"), kEngenheiro}}},
        {QStringLiteral("cad_condicao_pagamento"), {{QStringLiteral("FORMA_PAGAMENTO"), kForma}}},
        {QStringLiteral("cad_contas"), {{QStringLiteral("BANCO"), kBanco}}},
        {QStringLiteral("cad_patrimonio"), {{QStringLiteral("RESPONSAVEL"), kFuncionario}}},
        {QStringLiteral("cad_portaria_param"),
         {{QStringLiteral("COD_PORTARIA"), kPortaria}, {QStringLiteral("COD_PARAM"), kParametro}}},
        {QStringLiteral("cad_usuario"), {{QStringLiteral("FUNCIONARIO"), kFuncionario}}},
        {QStringLiteral("proposta_comercial"), {{QStringLiteral("COD_CLIENTE"), kCliente}}},
        {QStringLiteral("proposta_ponto_coleta"),
         {{QStringLiteral("COD_PROPOSTA_COMERCIAL"), kProposta}, {QStringLiteral("COD_MATRIZ"), kMatriz},
          {QStringLiteral("COD_PORTARIA"), kPortaria}}},
        {QStringLiteral("proposta_parametro"),
         {{QStringLiteral("COD_PROPOSTA_COMERCIAL"), kProposta},
          {QStringLiteral("COD_PROPOSTA_PONTO_COLETA"), kPontoProposta},
          {QStringLiteral("COD_PARAMETRO"), kParametro}}},
        {QStringLiteral("proposta_consideracao"),
         {{QStringLiteral("COD_PROPOSTA"), kProposta}, {QStringLiteral("COD_CONSIDERACAO"), kConsideracao}}},
        {QStringLiteral("solicitacao_ensaio"),
         {{QStringLiteral("SOLICIT_CLIENTE"), kCliente}, {QStringLiteral("ID_ENGENHEIRO"), kEngenheiro},
          {QStringLiteral("COD_PROPOSTA_COMERCIAL"), kProposta}, {QStringLiteral("COD_FORMA_PAGAMENTO"), kForma},
          {QStringLiteral("USUARIO_FECHAMENTO"), kUsuario}, {QStringLiteral("USUARIO_REABERTURA"), kUsuario}}},
        {QStringLiteral("solicitacao_ponto_coleta"),
         {{QStringLiteral("COD_SOLICITACAO_ENSAIO"), kSolicitacao}, {QStringLiteral("COD_MATRIZ"), kMatriz},
          {QStringLiteral("COD_PORTARIA"), kPortaria}}},
        {QStringLiteral("solicitacao_parametro"),
         {{QStringLiteral("COD_SOLICITACAO_ENSAIO"), kSolicitacao},
          {QStringLiteral("COD_SOLICITACAO_PONTO_COLETA"), kPontoSolicitacao},
          {QStringLiteral("COD_PARAMETRO"), kParametro}}},
        {QStringLiteral("solicitacao_analise"),
         {{QStringLiteral("COD_SOLICITACAO"), kSolicitacao}, {QStringLiteral("COD_ANALISE"), kAnalise}}},
        {QStringLiteral("expedicao_saida"),
         {{QStringLiteral("COD_SOLICITACAO"), kSolicitacao}, {QStringLiteral("COD_CLIENTE"), kCliente},
          {QStringLiteral("FUNCIONARIO"), kFuncionario}, {QStringLiteral("USUARIO_RETORNO"), kUsuario}}},
        {QStringLiteral("expedicao_patrimonio"),
         {{QStringLiteral("PATRIMONIO"), kPatrimonio}, {QStringLiteral("USUARIO_SAIDA"), kUsuario},
          {QStringLiteral("USUARIO_ENTRADA"), kUsuario}}},
        {QStringLiteral("finan_contas_pagar"),
         {{QStringLiteral("FORNECEDOR"), kFornecedor}, {QStringLiteral("FORMA_PAGAMENTO"), kForma},
          {QStringLiteral("CONDICAO_PAGAMENTO"), kCondicao}, {QStringLiteral("ID_CONTA"), kConta}}},
        {QStringLiteral("finan_contas_receber"),
         {{QStringLiteral("CLIENTE"), kCliente}, {QStringLiteral("SOLICITACAO"), kSolicitacao},
          {QStringLiteral("FORMA_PAGAMENTO"), kForma}, {QStringLiteral("CONDICAO_PAGAMENTO"), kCondicao},
          {QStringLiteral("ID_CONTA"), kConta}}},
        {QStringLiteral("finan_faturamento"),
         {{QStringLiteral("COD_CLIENTE"), kCliente}, {QStringLiteral("COD_SOLICITACAO"), kSolicitacao},
          {QStringLiteral("FORMA_PAGAMENTO"), kForma}, {QStringLiteral("CONDICAO_PAGAMENTO"), kCondicao}}},
        {QStringLiteral("finan_transacoes"),
         {{QStringLiteral("ID_CONTA"), kConta}, {QStringLiteral("ID_CLIENTE"), kCliente},
          {QStringLiteral("ID_FORNECEDOR"), kFornecedor}}},
        {QStringLiteral("finan_trans_contas"),
         {{QStringLiteral("ID_CONTA_SAI"), kConta}, {QStringLiteral("ID_CONTA_ENTRA"), kConta}}},
    };
    return referencias;
}

// Captions of the columns no window shows as a field of its own.
const QHash<QString, QString> &LegendasComuns()
{
    // Consulted after the caller's captions and before LegendaDoNome, so a window's own caption
    // always wins.
    static const QHash<QString, QString> legendas = {
        {QStringLiteral("CODIGO"), QStringLiteral("Código")},
        {QStringLiteral("COD_INTERNO"), QStringLiteral("Código Interno")},
        {QStringLiteral("STATUS"), QStringLiteral("Status")},
        {QStringLiteral("SITUACAO"), QStringLiteral("Situação")},
        {QStringLiteral("DATA"), QStringLiteral("Data")},
        {QStringLiteral("DATA_CADASTRO"), QStringLiteral("Data de Cadastro")},
        {QStringLiteral("DATACADASTRO"), QStringLiteral("Data de Cadastro")},
        {QStringLiteral("OBS"), QStringLiteral("Observação")},
        {QStringLiteral("ID_CLIENTE"), QStringLiteral("Cliente")},
        {QStringLiteral("COD_CLIENTE"), QStringLiteral("Cliente")},
        {QStringLiteral("SOLICIT_CLIENTE"), QStringLiteral("Cliente")},
        {QStringLiteral("CLIENTE"), QStringLiteral("Cliente")},
        {QStringLiteral("ID_ENGENHEIRO"), QStringLiteral("Engenheiro")},
        {QStringLiteral("ID_FORNECEDOR"), QStringLiteral("Fornecedor")},
        {QStringLiteral("FORNECEDOR"), QStringLiteral("Fornecedor")},
        {QStringLiteral("ID_CONTA"), QStringLiteral("Conta")},
        {QStringLiteral("BANCO"), QStringLiteral("Banco")},
        {QStringLiteral("FUNCIONARIO"), QStringLiteral("Funcionário")},
        {QStringLiteral("RESPONSAVEL"), QStringLiteral("Responsável")},
        {QStringLiteral("COD_MATRIZ"), QStringLiteral("Matriz")},
        {QStringLiteral("COD_PORTARIA"), QStringLiteral("Resolução")},
        {QStringLiteral("COD_PARAMETRO"), QStringLiteral("Parâmetro")},
        {QStringLiteral("COD_PARAM"), QStringLiteral("Parâmetro")},
        {QStringLiteral("COD_PROPOSTA"), QStringLiteral("Proposta")},
        {QStringLiteral("COD_PROPOSTA_COMERCIAL"), QStringLiteral("Proposta")},
        {QStringLiteral("COD_SOLICITACAO"), QStringLiteral("Solicitação")},
        {QStringLiteral("COD_SOLICITACAO_ENSAIO"), QStringLiteral("Solicitação")},
        {QStringLiteral("SOLICITACAO"), QStringLiteral("Solicitação")},
        {QStringLiteral("COD_PROPOSTA_PONTO_COLETA"), QStringLiteral("Ponto de Coleta")},
        {QStringLiteral("COD_SOLICITACAO_PONTO_COLETA"), QStringLiteral("Ponto de Coleta")},
        {QStringLiteral("COD_FORMA_PAGAMENTO"), QStringLiteral("Forma de Pagamento")},
        {QStringLiteral("USUARIO_FECHAMENTO"), QStringLiteral("Fechada por")},
        {QStringLiteral("USUARIO_REABERTURA"), QStringLiteral("Reaberta por")},
        {QStringLiteral("USUARIO_RETORNO"), QStringLiteral("Retorno registrado por")},
        {QStringLiteral("USUARIO_SAIDA"), QStringLiteral("Saída registrada por")},
        {QStringLiteral("USUARIO_ENTRADA"), QStringLiteral("Entrada registrada por")},
    };
    return legendas;
}

// A caption for a column nobody named: its words, not its spelling
// ("NOME_FANTASIA" reads "Nome fantasia").
QString LegendaDoNome(const QString &AColuna)
{
    // simplified() trims the text and collapses runs of spaces, so "__OBS_EXTRA" reads "Obs
    // extra". An empty column name stays empty, which the isEmpty check guards before the first
    // letter is raised.
    QString texto = AColuna.toLower().replace(u'_', u' ').simplified();
    if (!texto.isEmpty())
        texto[0] = texto[0].toUpper();
    return texto;
}

// Secrets kept in settings rows: a version shows that they changed, never
// what they hold.
bool Secreta(const QString &AColuna)
{
    const QString c = AColuna.toUpper();
    // Matching works on the upper-cased name and anywhere in it, so a column called senha_smtp is
    // masked as well.
    return c.contains(u"SENHA") || c.contains(u"PFX");
}

QDateTime Momento(const QVariant &AText)
{
    // Only the first 19 characters are parsed, which drops the ".ffffff" microseconds that the
    // select's date_format adds. Text that does not fit the pattern gives an invalid QDateTime.
    return QDateTime::fromString(AText.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Mostrar(const QDateTime &AValue)
{
    return TQuenloraFormat::ToShortDate(AValue.date()) + u' ' + AValue.time().toString(QStringLiteral("HH:mm:ss"));
}

QString Mostrar(const TField &AField, const QVariant &AValue)
{
    // A null value and an invalid variant both show as an empty string, so Ler's text comparison
    // treats a cleared field and a never-set one alike.
    if (AValue.isNull() || !AValue.isValid())
        return {};
    switch (AField.DataType()) {
    case TFieldType::DateTime:
        return Mostrar(AValue.toDateTime());
    case TFieldType::Date:
        return TQuenloraFormat::ToShortDate(AValue.toDate());
    case TFieldType::Boolean:
        return AValue.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case TFieldType::Decimal:
        // Decimal columns are displayed through TMoney's own display text rather than the raw
        // number.
        return AValue.value<TMoney>().ToDisplay();
    default:
        return AValue.toString();
    }
}

} // namespace

QString THistoricoVersao::AcaoTexto() const
{
    switch (Acao) {
    // Inclusion and deletion return their own text. Alteracao falls through to the closing return,
    // which also serves any value outside the three listed.
    case TAcao::Inclusao: return QStringLiteral("Inclusão");
    case TAcao::Exclusao: return QStringLiteral("Exclusão");
    case TAcao::Alteracao: break;
    }
    return QStringLiteral("Alteração");
}

const QStringList &THistorico::Tabelas()
{
    // Table names are kept lower-case because TabelaPermitida and Ler lower-case the caller's name
    // before looking it up. Only these tables can be read, and their names are the only table
    // names that reach the SQL.
    static const QStringList tabelas = {
        QStringLiteral("cad_analise"), QStringLiteral("cad_bancos"), QStringLiteral("cad_clientes"),
        QStringLiteral("cad_engenheiro"), QStringLiteral("cad_clientes_engenheiro"), QStringLiteral("cad_fornecedor"),
        QStringLiteral("cad_funcionarios"), QStringLiteral("cad_forma_pagamento"),
        QStringLiteral("cad_condicao_pagamento"), QStringLiteral("cad_contas"), QStringLiteral("cad_matriz"),
        QStringLiteral("cad_parametros"), QStringLiteral("cad_consideracoes"), QStringLiteral("cad_patrimonio"),
        QStringLiteral("cad_portaria"), QStringLiteral("cad_portaria_param"), QStringLiteral("cad_emitente"),
        QStringLiteral("configuracoes"), QStringLiteral("cad_usuario"), QStringLiteral("proposta_comercial"),
        QStringLiteral("proposta_ponto_coleta"), QStringLiteral("proposta_parametro"),
        QStringLiteral("proposta_consideracao"), QStringLiteral("solicitacao_ensaio"),
        QStringLiteral("solicitacao_ponto_coleta"), QStringLiteral("solicitacao_parametro"),
        QStringLiteral("solicitacao_analise"), QStringLiteral("expedicao_saida"), QStringLiteral("expedicao_patrimonio"),
        QStringLiteral("finan_contas_pagar"), QStringLiteral("finan_contas_receber"),
        QStringLiteral("finan_faturamento"), QStringLiteral("finan_transacoes"), QStringLiteral("finan_trans_contas"),
    };
    return tabelas;
}

bool THistorico::TabelaPermitida(const QString &ATabela)
{
    // Trims and lower-cases first, so " CAD_CLIENTES " is accepted as cad_clientes.
    return Tabelas().contains(ATabela.trimmed().toLower());
}

QList<THistoricoVersao> THistorico::Ler(iModelConnectionQuery &AQuery, const QString &ATabela, qint64 ACodigo,
                                        const QHash<QString, QString> &ALegendas)
{
    // Wraps a bare caption map into a presentation whose other members keep their defaults, then
    // uses the full overload.
    return Ler(AQuery, ATabela, ACodigo, THistoricoApresentacao{.Legendas = ALegendas});
}

QList<THistoricoVersao> THistorico::Ler(iModelConnectionQuery &AQuery, const QString &ATabela, qint64 ACodigo,
                                        const THistoricoApresentacao &AApresentacao)
{
    // The normalized name is the one used in the statement. The caller's original text appears
    // only in the error message.
    const QString tabela = ATabela.trimmed().toLower();
    if (!TabelaPermitida(tabela))
        QUENLORA_RAISE(QStringLiteral("Tabela sem histórico: ") + ATabela + u'.');
    // Both lookups return empty for tables without an entry: no user column, no related names.
    const QString usuario = ColunasUsuario().value(tabela);
    const auto referencias = Referencias().value(tabela);
    // Every name comes from the lists above, never from the caller's text.
    // Period bounds as text with their microseconds: versions written in one
    // transaction differ only there.
    // The users' passwords are nobody's to read: that table's columns are
    // named, all but the password.
    QString colunas = tabela == u"cad_usuario"
        ? QStringLiteral("t.CODIGO, t.USUARIO, t.NOME_COMPLETO, t.FUNCIONARIO, t.FUNCAO, t.STATUS, t.ID_USUARIO, "
                         "t.DATA_ALTERACAO")
        : QStringLiteral("t.*");
    // The related names in the same request: one sub-select per code column,
    // read against the current rows, as the windows show them.
    for (const auto &[coluna, ref] : referencias)
        colunas += QStringLiteral(", (select %1 from %2 r where r.CODIGO = t.%3) %4%3")
                       .arg(ref.Nome, ref.Tabela, coluna, kNome);
    // The six-argument arg() replaces %1 to %6 in a single pass, so the letter specifiers of
    // date_format (%Y, %i, %f and the rest) are left intact. FOR SYSTEM_TIME ALL returns closed
    // versions as well as the current one.
    QString sql = QStringLiteral("select %6, date_format(t.ROW_START, '%Y-%m-%d %H:%i:%s.%f') %1, "
                                 "date_format(t.ROW_END, '%Y-%m-%d %H:%i:%s.%f') %2, %3 %4 from %5 FOR SYSTEM_TIME ALL t")
                      .arg(kInicio, kFim,
                           usuario.isEmpty() ? QStringLiteral("null")
                                             : QStringLiteral("coalesce(u.NOME_COMPLETO, u.USUARIO)"),
                           kQuem, tabela, colunas);
    // A left join keeps versions whose user key is null or no longer found, with a null author
    // that nomeDe later fills in.
    if (!usuario.isEmpty())
        sql += QStringLiteral(" left join cad_usuario u on u.CODIGO = t.") + usuario;
    // Ordering by period start puts each version right after the one it replaced, which the chain
    // checks below depend on.
    sql += QStringLiteral(" where t.CODIGO = :CODIGO order by t.ROW_START, t.ROW_END");
    // The code is bound as a parameter, never pasted into the text.
    AQuery.Params(QStringLiteral("CODIGO"), QString::number(ACodigo)).OpenSQL(sql);

    TDataSet &d = AQuery.DataSet();
    QHash<QString, QString> legendas;
    // Keys are upper-cased because the lookups below use upper-cased field names, so a caller may
    // write "nome" or "NOME".
    for (auto it = AApresentacao.Legendas.cbegin(); it != AApresentacao.Legendas.cend(); ++it)
        legendas.insert(it.key().toUpper(), it.value());
    QHash<QString, QHash<QString, QString>> textos;
    for (auto it = AApresentacao.Textos.cbegin(); it != AApresentacao.Textos.cend(); ++it)
        textos.insert(it.key().toUpper(), it.value());
    // The coded columns read the same in every window.
    const bool statusAtivo = d.FieldIndex(QStringLiteral("STATUS")) >= 0
        && d.Field(d.FieldIndex(QStringLiteral("STATUS"))).DataType() != TFieldType::String;
    if (statusAtivo && !textos.contains(QStringLiteral("STATUS")))
        textos.insert(QStringLiteral("STATUS"), {{QStringLiteral("1"), QStringLiteral("Ativo")},
                                                 {QStringLiteral("0"), QStringLiteral("Inativo")}});
    // The prefix covers both finan_contas_pagar and finan_contas_receber.
    if (tabela.startsWith(u"finan_contas") && !textos.contains(QStringLiteral("SITUACAO")))
        textos.insert(QStringLiteral("SITUACAO"), {{QStringLiteral("A"), QStringLiteral("ABERTO")},
                                                   {QStringLiteral("V"), QStringLiteral("VENCIDO")},
                                                   {QStringLiteral("P"), QStringLiteral("PAGO")}});
    if (tabela == u"finan_transacoes" && !textos.contains(QStringLiteral("TIPO")))
        textos.insert(QStringLiteral("TIPO"), {{QStringLiteral("C"), QStringLiteral("CRÉDITO")},
                                               {QStringLiteral("D"), QStringLiteral("DÉBITO")}});

    // Bookkeeping columns change with every version and say nothing new.
    QStringList ocultas = {kInicio, kFim, kQuem, QStringLiteral("DATA_ALTERACAO"), usuario.toUpper()};
    // Pairs a code field's index with its sub-selected name field, but only when both columns are
    // present in the result.
    QHash<int, int> nomes;   // code field -> its name field
    for (const auto &[coluna, ref] : referencias) {
        Q_UNUSED(ref);
        ocultas.append(kNome + coluna);
        const int codigo = d.FieldIndex(coluna);
        const int nome = d.FieldIndex(kNome + coluna);
        if (codigo >= 0 && nome >= 0)
            nomes.insert(codigo, nome);
    }
    QList<int> campos;
    // Visible fields keep the result's column order. Every snapshot is built from this one list,
    // which is why Comparar can match fields by position.
    for (int i = 0; i < d.FieldCount(); ++i)
        if (!ocultas.contains(d.Field(i).FieldName().toUpper()))
            campos.append(i);
    const int inicio = d.FieldIndex(kInicio);
    const int fim = d.FieldIndex(kFim);
    const int quem = d.FieldIndex(kQuem);
    // -1 marks a table without a user column, so nomeDe never reads a key there.
    const int chaveUsuario = usuario.isEmpty() ? -1 : d.FieldIndex(usuario);
    // Captions are tried in order: the caller's, the common list, then the column's own words.
    // ID_CLIENTE with no caller caption reads "Cliente".
    auto legenda = [&](int AField) {
        const QString nome = d.Field(AField).FieldName().toUpper();
        if (const QString l = legendas.value(nome); !l.isEmpty())
            return l;
        if (const QString l = LegendasComuns().value(nome); !l.isEmpty())
            return l;
        return LegendaDoNome(nome);
    };
    // The order is: mask secrets, then show the related name when the code is set and the name is
    // non-empty, then format the value and map coded columns. STATUS 1 reads "Ativo", while an
    // unmapped 2 falls back to the formatted "2". A code whose related row is gone shows the raw
    // code.
    auto valor = [&](int ARow, int AField) {
        const QVariant v = d.Value(ARow, AField);
        const QString coluna = d.Field(AField).FieldName().toUpper();
        if (Secreta(coluna))
            return v.isNull() || v.toString().isEmpty() ? QString() : QStringLiteral("(definida)");
        if (const auto nome = nomes.constFind(AField); nome != nomes.cend() && !v.isNull()) {
            const QString texto = d.Value(ARow, *nome).toString();
            if (!texto.isEmpty())
                return texto;
        }
        const QString texto = Mostrar(d.Field(AField), v);
        if (const auto t = textos.constFind(coluna); t != textos.cend() && !v.isNull())
            return t->value(v.toString(), texto);
        return texto;
    };
    // When the join found no name but the row holds a user key, it shows "usuário 12" for key 12.
    // Otherwise it returns whatever was joined, which may be empty.
    auto nomeDe = [&](int ARow) {
        const QString nome = d.Value(ARow, quem).toString();
        if (!nome.isEmpty() || chaveUsuario < 0 || d.Value(ARow, chaveUsuario).isNull())
            return nome;
        return QStringLiteral("usuário %1").arg(d.Value(ARow, chaveUsuario).toString());
    };
    // The full snapshot of one version as caption and text pairs, in the campos order.
    auto registro = [&](int ARow) {
        QList<THistoricoValor> valores;
        valores.reserve(campos.size());
        for (int c : campos)
            valores.append({legenda(c), valor(ARow, c)});
        return valores;
    };

    QList<THistoricoVersao> versoes;
    for (int r = 0; r < d.RecordCount(); ++r) {
        // A row opens a chain when it is the first row or when the previous row's end text differs
        // from its start. A record deleted and later re-inserted under the same CODIGO therefore
        // starts over as a new inclusion.
        const bool primeira = r == 0 || d.Value(r - 1, fim) != d.Value(r, inicio);
        QList<THistoricoCampo> mudancas;
        for (int c : campos) {
            const QString agora = valor(r, c);
            // The first version is compared with empty text, so its change list holds only the
            // fields that have a value.
            const QString antes = primeira ? QString() : valor(r - 1, c);
            if (agora != antes)
                mudancas.append({legenda(c), antes, agora});
        }
        // Marks the last row of a chain, whether that is the last row read or a row whose end does
        // not meet the next row's start.
        const bool ultima = r == d.RecordCount() - 1 || d.Value(r, fim) != d.Value(r + 1, inicio);
        // The current version ends in the far future; any other last one
        // ended with a delete.
        const bool excluida = ultima && !d.Value(r, fim).toString().startsWith(u"2038");
        // Such a row adds nothing visible over the version before it, so only the deletion is
        // recorded, dated at the row's end.
        if (!primeira && mudancas.isEmpty() && excluida) {
            // The version written just before a delete names who deleted.
            versoes.append({Momento(d.Value(r, fim)), nomeDe(r), THistoricoVersao::TAcao::Exclusao, {}, registro(r)});
            continue;
        }
        // A middle version whose only differences are hidden columns, such as DATA_ALTERACAO or
        // the user key, produces no entry at all.
        if (primeira || !mudancas.isEmpty())
            versoes.append({Momento(d.Value(r, inicio)), nomeDe(r),
                            primeira ? THistoricoVersao::TAcao::Inclusao : THistoricoVersao::TAcao::Alteracao,
                            mudancas, registro(r)});
        // A deleted chain whose last row did change gets two entries: the change, then a deletion
        // with the same snapshot and no field list.
        if (excluida)
            versoes.append({Momento(d.Value(r, fim)), nomeDe(r), THistoricoVersao::TAcao::Exclusao, {}, registro(r)});
    }
    // Rows were read oldest first. Reversing puts the newest event first, which Atual reads.
    std::reverse(versoes.begin(), versoes.end());
    return versoes;
}

const THistoricoVersao *THistorico::Atual(const QList<THistoricoVersao> &AVersoes)
{
    // The newest entry is the current state, unless the list is empty or the record's latest event
    // was a deletion, in which case there is none.
    if (AVersoes.isEmpty() || AVersoes.first().Acao == THistoricoVersao::TAcao::Exclusao)
        return nullptr;
    return &AVersoes.first();
}

QList<THistoricoComparacao> THistorico::Comparar(const THistoricoVersao &AVersao, const THistoricoVersao *AAtual)
{
    // Versions read together list the same fields in the same order; two
    // fields can share a caption, so they are matched by place.
    QList<THistoricoComparacao> linhas;
    // Without a current version no fields are paired. Otherwise only the shorter snapshot's length
    // is paired by index.
    const qsizetype comuns = AAtual ? std::min(AVersao.Registro.size(), AAtual->Registro.size()) : 0;
    for (qsizetype i = 0; i < AVersao.Registro.size(); ++i) {
        const THistoricoValor &v = AVersao.Registro[i];
        const QString atual = i < comuns ? AAtual->Registro[i].Valor : QString();
        // A field is flagged as differing when there is no current version or when its text
        // differs from the current one.
        linhas.append({v.Campo, v.Valor, atual, !AAtual || atual != v.Valor});
    }
    // Fields that exist only in the current snapshot are appended with an empty old value and
    // always flagged.
    if (AAtual)
        for (qsizetype i = comuns; i < AAtual->Registro.size(); ++i)
            linhas.append({AAtual->Registro[i].Campo, QString(), AAtual->Registro[i].Valor, true});
    return linhas;
}

QString THistorico::ComoTexto(const QList<THistoricoVersao> &AVersoes)
{
    // Each version gives one header line (time, action, author) followed by one indented line per
    // changed field, e.g. `    Status: "Ativo" -> "Inativo"`. Deletions list no fields.
    QString out;
    for (const THistoricoVersao &v : AVersoes) {
        out += Mostrar(v.Quando) + QStringLiteral("  ") + v.AcaoTexto()
            + QStringLiteral("  por ") + (v.Quem.isEmpty() ? QStringLiteral("(não registrado)") : v.Quem) + u'\n';
        for (const THistoricoCampo &c : v.Campos)
            out += QStringLiteral("    %1: \"%2\" -> \"%3\"\n").arg(c.Campo, c.De, c.Para);
    }
    // An empty list becomes a single message line rather than an empty string.
    if (AVersoes.isEmpty())
        out = QStringLiteral("Nenhuma versão encontrada.\n");
    return out;
}
