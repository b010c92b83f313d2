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
    static const QHash<QString, QString> colunas = [] {
        QHash<QString, QString> h;
        for (const QString &t : THistorico::Tabelas())
            h.insert(t, QStringLiteral("ID_USUARIO"));
        h.insert(QStringLiteral("expedicao_saida"), QStringLiteral("USUARIO"));
        h.remove(QStringLiteral("cad_emitente"));
        h.remove(QStringLiteral("expedicao_patrimonio"));
        return h;
    }();
    return colunas;
}

// Columns of the statement itself, not of the record.
const QString kInicio = QStringLiteral("QUENLORA_INICIO");
const QString kFim = QStringLiteral("QUENLORA_FIM");
const QString kQuem = QStringLiteral("QUENLORA_QUEM");

QDateTime Momento(const QVariant &AText)
{
    return QDateTime::fromString(AText.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Mostrar(const QDateTime &AValue)
{
    return TQuenloraFormat::ToShortDate(AValue.date()) + u' ' + AValue.time().toString(QStringLiteral("HH:mm:ss"));
}

QString Mostrar(const TField &AField, const QVariant &AValue)
{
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
        return AValue.value<TMoney>().ToDisplay();
    default:
        return AValue.toString();
    }
}

} // namespace

QString THistoricoVersao::AcaoTexto() const
{
    switch (Acao) {
    case TAcao::Inclusao: return QStringLiteral("Inclusão");
    case TAcao::Exclusao: return QStringLiteral("Exclusão");
    case TAcao::Alteracao: break;
    }
    return QStringLiteral("Alteração");
}

const QStringList &THistorico::Tabelas()
{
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
    return Tabelas().contains(ATabela.trimmed().toLower());
}

QList<THistoricoVersao> THistorico::Ler(iModelConnectionQuery &AQuery, const QString &ATabela, qint64 ACodigo,
                                        const QHash<QString, QString> &ALegendas)
{
    const QString tabela = ATabela.trimmed().toLower();
    if (!TabelaPermitida(tabela))
        QUENLORA_RAISE(QStringLiteral("Tabela sem histórico: ") + ATabela + u'.');
    const QString usuario = ColunasUsuario().value(tabela);
    // The name comes from the list above, never from the caller's text.
    // Period bounds as text with their microseconds: versions written in one
    // transaction differ only there.
    // The users' passwords are nobody's to read: that table's columns are
    // named, all but the password.
    const QString colunas = tabela == u"cad_usuario"
        ? QStringLiteral("t.CODIGO, t.USUARIO, t.NOME_COMPLETO, t.FUNCIONARIO, t.FUNCAO, t.STATUS, t.ID_USUARIO, "
                         "t.DATA_ALTERACAO")
        : QStringLiteral("t.*");
    QString sql = QStringLiteral("select %6, date_format(t.ROW_START, '%Y-%m-%d %H:%i:%s.%f') %1, "
                                 "date_format(t.ROW_END, '%Y-%m-%d %H:%i:%s.%f') %2, %3 %4 from %5 FOR SYSTEM_TIME ALL t")
                      .arg(kInicio, kFim,
                           usuario.isEmpty() ? QStringLiteral("null")
                                             : QStringLiteral("coalesce(u.NOME_COMPLETO, u.USUARIO)"),
                           kQuem, tabela, colunas);
    if (!usuario.isEmpty())
        sql += QStringLiteral(" left join cad_usuario u on u.CODIGO = t.") + usuario;
    sql += QStringLiteral(" where t.CODIGO = :CODIGO order by t.ROW_START, t.ROW_END");
    AQuery.Params(QStringLiteral("CODIGO"), QString::number(ACodigo)).OpenSQL(sql);

    TDataSet &d = AQuery.DataSet();
    QHash<QString, QString> legendas;
    for (auto it = ALegendas.cbegin(); it != ALegendas.cend(); ++it)
        legendas.insert(it.key().toUpper(), it.value());
    // Bookkeeping columns change with every version and say nothing new.
    const QStringList ocultas = {kInicio, kFim, kQuem, QStringLiteral("DATA_ALTERACAO"), usuario.toUpper()};
    QList<int> campos;
    for (int i = 0; i < d.FieldCount(); ++i)
        if (!ocultas.contains(d.Field(i).FieldName().toUpper()))
            campos.append(i);
    const int inicio = d.FieldIndex(kInicio);
    const int fim = d.FieldIndex(kFim);
    const int quem = d.FieldIndex(kQuem);
    const int chaveUsuario = usuario.isEmpty() ? -1 : d.FieldIndex(usuario);
    auto legenda = [&](int AField) {
        const QString nome = d.Field(AField).FieldName();
        return legendas.value(nome.toUpper(), nome);
    };
    auto nomeDe = [&](int ARow) {
        const QString nome = d.Value(ARow, quem).toString();
        if (!nome.isEmpty() || chaveUsuario < 0 || d.Value(ARow, chaveUsuario).isNull())
            return nome;
        return QStringLiteral("usuário %1").arg(d.Value(ARow, chaveUsuario).toString());
    };

    QList<THistoricoVersao> versoes;
    for (int r = 0; r < d.RecordCount(); ++r) {
        const bool primeira = r == 0 || d.Value(r - 1, fim) != d.Value(r, inicio);
        QList<THistoricoCampo> mudancas;
        for (int c : campos) {
            const QString agora = Mostrar(d.Field(c), d.Value(r, c));
            const QString antes = primeira ? QString() : Mostrar(d.Field(c), d.Value(r - 1, c));
            if (agora != antes)
                mudancas.append({legenda(c), antes, agora});
        }
        const bool ultima = r == d.RecordCount() - 1 || d.Value(r, fim) != d.Value(r + 1, inicio);
        // The current version ends in the far future; any other last one
        // ended with a delete.
        const bool excluida = ultima && !d.Value(r, fim).toString().startsWith(u"2038");
        if (!primeira && mudancas.isEmpty() && excluida) {
            // The version written just before a delete names who deleted.
            versoes.append({Momento(d.Value(r, fim)), nomeDe(r), THistoricoVersao::TAcao::Exclusao, {}});
            continue;
        }
        if (primeira || !mudancas.isEmpty())
            versoes.append({Momento(d.Value(r, inicio)), nomeDe(r),
                            primeira ? THistoricoVersao::TAcao::Inclusao : THistoricoVersao::TAcao::Alteracao,
                            mudancas});
        if (excluida)
            versoes.append({Momento(d.Value(r, fim)), nomeDe(r), THistoricoVersao::TAcao::Exclusao, {}});
    }
    std::reverse(versoes.begin(), versoes.end());
    return versoes;
}

QString THistorico::ComoTexto(const QList<THistoricoVersao> &AVersoes)
{
    QString out;
    for (const THistoricoVersao &v : AVersoes) {
        out += Mostrar(v.Quando) + QStringLiteral("  ") + v.AcaoTexto()
            + QStringLiteral("  por ") + (v.Quem.isEmpty() ? QStringLiteral("(não registrado)") : v.Quem) + u'\n';
        for (const THistoricoCampo &c : v.Campos)
            out += QStringLiteral("    %1: \"%2\" -> \"%3\"\n").arg(c.Campo, c.De, c.Para);
    }
    if (AVersoes.isEmpty())
        out = QStringLiteral("Nenhuma versão encontrada.\n");
    return out;
}
