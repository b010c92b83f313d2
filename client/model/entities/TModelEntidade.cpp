#include "model/entities/TModelEntidade.h"
#include "core/ExceptionQuenloraAviso.h"
#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/connection/TModelConnectionFactory.h"
#include "model/connection/TModelConnectionQueryRDW.h"
#include "model/data/TDataSetModel.h"
#include "model/entities/TEntidadeAmbiente.h"
#include "model/utils/TCodIdentificador.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cmath>
#include <exception>
#include <functional>
#include <utility>

namespace {

// The columns a saved row is read back through: the users' passwords are
// nobody's to read, so that table's columns are named, all but the password.
QString ColunasRelidas(const QString &ATabela)
{
    if (ATabela.compare(QStringLiteral("cad_usuario"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CODIGO, USUARIO, NOME_COMPLETO, FUNCIONARIO, FUNCAO, STATUS, ID_USUARIO, DATA_ALTERACAO");
    return QStringLiteral("*");
}

} // namespace

namespace {

const QString kMascaraDinheiro = QStringLiteral("###,###,##0.00");
const QString kChave = QStringLiteral("CODIGO");

// A name that goes into the SQL text as it is: only plain identifiers pass.
QString Identificador(const QString &ANome)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!valido.match(ANome).hasMatch())
        throw ExceptionQuenlora(QStringLiteral("Nome de coluna inválido: ") + ANome);
    return u'`' + ANome + u'`';
}

TBatchParam ParametroDe(const QJsonValue &AValor)
{
    switch (AValor.type()) {
    case QJsonValue::Bool:
        return TBatchParam::FromText(AValor.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    case QJsonValue::Double: {
        const double d = AValor.toDouble();
        if (std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            return TBatchParam::FromText(QString::number(qint64(d)));
        return TBatchParam::FromText(QString::number(d, 'g', 17));
    }
    case QJsonValue::String:
        return TBatchParam::FromText(AValor.toString());
    default:
        return TBatchParam::Null();
    }
}

// Writes a data set's change batch together with statements on other
// tables (flags the rows keep elsewhere) as one atomic batch of the service:
// the rows' own changes first, then the others. Either everything is
// written or nothing is.
// The message for a refused statement on other tables: its own, when it
// has one, else the server's text.
QString MensagemApos(const ExceptionQuenlora &AErro, qsizetype AIndice, const QList<QString> &AMensagens)
{
    if (dynamic_cast<const ExceptionQuenloraConflito *>(&AErro) && AIndice >= 0 && AIndice < AMensagens.size()
        && !AMensagens.at(AIndice).isEmpty())
        return AMensagens.at(AIndice);
    return RetornoDoServidor(AErro);
}

// A refused apply: another user's change is the user's to look at again (a
// message), anything else a fault.
[[noreturn]] void FalhaAoGravar(const TDataSet &ADados, const QString &AClassName, const QString &AUnitName)
{
    const QString texto = QStringLiteral("Erro ao salvar o registro:\r") + ADados.LastError();
    if (ADados.Conflict())
        throw ExceptionQuenloraAviso(texto, AClassName, AUnitName);
    throw ExceptionQuenlora(texto, AClassName, AUnitName);
}

class TProvedorAtomico final : public iDataSetProvider {
public:
    TProvedorAtomico(iDataSetProvider *AOriginal, iModelConnectionQuery &AQuery, const QList<TBatchStatement> &AApos,
                     const QList<QString> &AMensagens)
        : FOriginal(AOriginal), FQuery(AQuery), FApos(AApos), FMensagens(AMensagens) {}

    TApplyAnswer ApplyChanges(const QString &ATable, const QString &AKeyField, const QJsonArray &AChanges,
                              bool AReturnRows) override
    {
        const QString tabela = Identificador(ATable);
        QList<TBatchStatement> instrucoes;
        QList<bool> insercoes;
        QList<bool> principais; // per statement: the one that answers for its change
        // Per change: the statement that reads the row back as written, or -1.
        // Answering with the rows spares the data set a refresh, which over
        // a slow link is a round trip of its own.
        QList<int> releituras;
        // Per statement: the change it belongs to (the flags after them: -1).
        QList<int> mudancaDe;
        for (const QJsonValue &item : AChanges) {
            const int indice = int(releituras.size());
            const QJsonObject mudanca = item.toObject();
            const QString op = mudanca.value(u"op").toString();
            const QJsonObject valores = mudanca.value(u"values").toObject();
            TBatchStatement instrucao;
            int n = 0;
            if (op == u"insert") {
                QStringList colunas;
                QStringList marcas;
                for (auto it = valores.begin(); it != valores.end(); ++it) {
                    // As the service's own apply: null means "not given".
                    if (it.value().isNull())
                        continue;
                    const QString nome = QStringLiteral("v%1").arg(n++);
                    colunas.append(Identificador(it.key()));
                    marcas.append(u':' + nome);
                    instrucao.ParamList.insert(nome, ParametroDe(it.value()));
                }
                instrucao.SQL = colunas.isEmpty()
                    ? QStringLiteral("INSERT INTO %1 () VALUES ()").arg(tabela)
                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
            } else {
                instrucao.ParamList.insert(QStringLiteral("chave"), ParametroDe(mudanca.value(u"key")));
                // The row must still hold what was read, as in the service's
                // own apply: otherwise the whole batch stops as a conflict.
                QString guarda = QStringLiteral("%1 = :chave").arg(Identificador(AKeyField));
                const QJsonObject onde = mudanca.value(u"where").toObject();
                for (auto it = onde.begin(); it != onde.end(); ++it) {
                    const QString nome = QStringLiteral("w%1").arg(n++);
                    guarda += QStringLiteral(" AND %1 <=> :%2").arg(Identificador(it.key()), nome);
                    instrucao.ParamList.insert(nome, ParametroDe(it.value()));
                }
                QStringList atribuicoes;
                for (auto it = valores.begin(); it != valores.end(); ++it) {
                    const QString nome = QStringLiteral("v%1").arg(n++);
                    atribuicoes.append(Identificador(it.key()) + QStringLiteral(" = :") + nome);
                    instrucao.ParamList.insert(nome, ParametroDe(it.value()));
                }
                instrucao.ExpectRows = 1;
                if (op == u"update") {
                    instrucao.SQL = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                        .arg(tabela, atribuicoes.join(QStringLiteral(", ")), guarda);
                } else {
                    if (!atribuicoes.isEmpty()) {
                        // Who deletes the row goes on it first, for its history.
                        TBatchStatement carimbo = instrucao;
                        carimbo.SQL = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                          .arg(tabela, atribuicoes.join(QStringLiteral(", ")), guarda);
                        instrucoes.append(carimbo);
                        insercoes.append(false);
                        principais.append(false);
                        mudancaDe.append(indice);
                        instrucao.ParamList.clear();
                        instrucao.ParamList.insert(QStringLiteral("chave"), ParametroDe(mudanca.value(u"key")));
                        guarda = QStringLiteral("%1 = :chave").arg(Identificador(AKeyField));
                    }
                    instrucao.SQL = QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, guarda);
                }
            }
            instrucoes.append(instrucao);
            insercoes.append(op == u"insert");
            principais.append(true);
            mudancaDe.append(indice);
            releituras.append(-1);
            if (AReturnRows && op != u"delete") {
                TBatchStatement releitura(QStringLiteral("SELECT %3 FROM %1 WHERE %2 = :chave")
                                              .arg(tabela, Identificador(AKeyField), ColunasRelidas(ATable)),
                                          true);
                const QJsonValue chaveNova = valores.value(AKeyField);
                if (!chaveNova.isUndefined() && !chaveNova.isNull())
                    releitura.ParamList.insert(QStringLiteral("chave"), ParametroDe(chaveNova));
                else if (op == u"insert")
                    releitura.ParamKeyOf(QStringLiteral("chave"), int(instrucoes.size() - 1));
                else
                    releitura.ParamList.insert(QStringLiteral("chave"), ParametroDe(mudanca.value(u"key")));
                releituras.last() = int(instrucoes.size());
                instrucoes.append(releitura);
                insercoes.append(false);
                principais.append(false);
                mudancaDe.append(indice);
            }
        }
        instrucoes.append(FApos);
        QList<TBatchResult> resultados;
        try {
            resultados = FQuery.ExecuteBatch(instrucoes);
        } catch (const ExceptionQuenloraConflito &e) {
            // The service names the refused statement; the data set wants
            // the change and the row as it is now, to show it again.
            const int mudanca = e.Change >= 0 && e.Change < mudancaDe.size() ? mudancaDe.at(e.Change) : -1;
            if (mudanca < 0)
                throw ExceptionQuenlora(MensagemApos(e, e.Change - mudancaDe.size(), FMensagens));
            QList<TFieldDef> campos;
            QVariantList linha;
            try {
                TBatchStatement atual(QStringLiteral("SELECT %3 FROM %1 WHERE %2 = :chave")
                                          .arg(tabela, Identificador(AKeyField), ColunasRelidas(ATable)),
                                      true);
                atual.ParamList.insert(QStringLiteral("chave"),
                                       ParametroDe(AChanges.at(mudanca).toObject().value(u"key")));
                const QList<TBatchResult> lido = FQuery.ExecuteBatch({atual});
                if (!lido.isEmpty() && !lido.first().Rows.isEmpty()) {
                    campos = lido.first().Fields;
                    linha = lido.first().Rows.first();
                }
            } catch (const ExceptionQuenlora &) {
                // Not read: the data set treats the row as gone, as a refused
                // delete would.
            }
            throw ExceptionQuenloraConflito(e.Message(), mudanca, campos, linha);
        } catch (const ExceptionQuenlora &e) {
            // The data set keeps its change log; the entity adds its prefix.
            throw ExceptionQuenlora(RetornoDoServidor(e));
        }
        TApplyAnswer resposta;
        for (qsizetype i = 0; i < insercoes.size(); ++i) {
            const qint64 id = i < resultados.size() ? resultados.at(i).LastInsertId : 0;
            if (principais.at(i))
                resposta.Keys.append(insercoes.at(i) && id ? QVariant(id) : QVariant());
        }
        for (const int releitura : std::as_const(releituras)) {
            if (releitura < 0 || releitura >= resultados.size() || resultados.at(releitura).Rows.isEmpty()) {
                resposta.Rows.append(QVariantList());
                continue;
            }
            if (resposta.Fields.isEmpty())
                resposta.Fields = resultados.at(releitura).Fields;
            resposta.Rows.append(resultados.at(releitura).Rows.first());
        }
        return resposta;
    }

    void RefreshDataSet() override
    {
        if (FOriginal)
            FOriginal->RefreshDataSet();
    }

private:
    iDataSetProvider *FOriginal;
    iModelConnectionQuery &FQuery;
    QList<TBatchStatement> FApos;
    QList<QString> FMensagens;
};

// A save or delete as two procedures: the request part (its failure kept)
// and the part back on the entity's thread.
class TGravacaoEmPassos final : public iGravacaoEntidade {
public:
    std::function<void()> FEnviar;
    std::function<void(const std::exception_ptr &)> FConcluir;

    void Enviar() override
    {
        try {
            if (FEnviar)
                FEnviar();
        } catch (...) {
            FErro = std::current_exception();
        }
    }
    void Concluir() override
    {
        if (FConcluir)
            FConcluir(FErro);
        else if (FErro)
            std::rethrow_exception(FErro);
    }

private:
    std::exception_ptr FErro;
};

} // namespace

bool AplicarComInstrucoes(TDataSet &ADados, iModelConnectionQuery &AQuery, const QList<TBatchStatement> &AApos)
{
    iDataSetProvider *original = ADados.Provider();
    TProvedorAtomico atomico(original, AQuery, AApos, QList<QString>(AApos.size()));
    ADados.SetProvider(&atomico);
    const auto restaurar = qScopeGuard([&ADados, original] { ADados.SetProvider(original); });
    return ADados.ApplyUpdates();
}

TModelEntidade::TModelEntidade(const TEntidadeDef &ADef)
    : FConexao(TModelConnectionFactory::New()),
      FQuery(FConexao->Query()),
      FSQl(FQuery->DataSet()),
      FDef(ADef)
{
}

TModelEntidade::~TModelEntidade() = default;

void TModelEntidade::Raise(const QString &AMessage) const
{
    throw ExceptionQuenlora(AMessage, FDef.ClassName, FDef.UnitName);
}

IModelEntidade &TModelEntidade::Open()
{
    // A fresh open drops the change log, and with it what was to follow it.
    DesagendarAposGravar();
    if (VerificaParams())
        return OpenParams();
    FQuery->OpenSQL(FDef.SqlLista);
    return *this;
}

IModelEntidade &TModelEntidade::OpenParams()
{
    if (!VerificaParams())
        return *this;
    DesagendarAposGravar();
    // Emptied whatever happens: a failed open must not make the next search
    // fail with a parameter collected twice.
    const auto params = std::exchange(*FParamsList, {});
    for (const auto &[name, value] : params)
        FQuery->Params(name, value);
    if (FDef.Pagina <= 0) {
        FQuery->OpenSQL(SqlDaPesquisa(params));
        MarcarChave();
        return *this;
    }
    if (FDef.SqlTotais.isEmpty()) {
        FQuery->OpenSQL(SqlPagina(params, 0));
    } else {
        if (!FQueryTotais)
            FQueryTotais = TModelConnectionFactory::New()->Query();
        for (const auto &[name, value] : params)
            FQueryTotais->Params(name, value);
        TModelConnectionQueryRDW::OpenSeveral({{FQuery.get(), SqlPagina(params, 0)}, {FQueryTotais.get(), FDef.SqlTotais}});
    }
    FParamsPaginas = params;
    MarcarChave();
    FLinhasLidas = FSQl.RecordCount();
    FTemMais = FLinhasLidas == FDef.Pagina;
    return *this;
}

void TModelEntidade::MarcarChave()
{
    // A search sorted through a temporary table (the keys-first searches)
    // comes back without the key's flags; the rows are still the table's
    // own, found again by their CODIGO as the plain search's rows are.
    if (!FSQl.KeyFieldName().isEmpty())
        return;
    TField *key = FSQl.FindField(kChave);
    if (key && key->Origin().compare(FDef.Tabela, Qt::CaseInsensitive) == 0)
        FSQl.SetAutoIncFieldName(key->FieldName());
}

QString TModelEntidade::SqlDaPesquisa(const QList<QPair<QString, QString>> &AParams) const
{
    if (FDef.SqlPesquisaSemTexto.isEmpty())
        return FDef.SqlPesquisa;
    for (const auto &[name, value] : AParams)
        if (name.compare(QLatin1String("Consulta"), Qt::CaseInsensitive) == 0)
            return value == QLatin1String("%") || value == QLatin1String("%%") ? FDef.SqlPesquisaSemTexto
                                                                               : FDef.SqlPesquisa;
    return FDef.SqlPesquisa;
}

QString TModelEntidade::SqlPagina(const QList<QPair<QString, QString>> &AParams, int AOffset) const
{
    // Numbers of our own, never typed by the user: they go into the text.
    return SqlDaPesquisa(AParams) + QStringLiteral(" limit ") + QString::number(FDef.Pagina) + QStringLiteral(" offset ")
        + QString::number(AOffset);
}

bool TModelEntidade::TemMaisLinhas()
{
    return FDef.Pagina > 0 && FTemMais && FSQl.Active();
}

IModelEntidade &TModelEntidade::BuscarMaisLinhas()
{
    if (!TemMaisLinhas() || FSQl.State() != TDataSetState::dsBrowse)
        return *this;
    if (!FQueryPagina)
        FQueryPagina = TModelConnectionFactory::New()->Query();
    for (const auto &[name, value] : std::as_const(FParamsPaginas))
        FQueryPagina->Params(name, value);
    FQueryPagina->OpenSQL(SqlPagina(FParamsPaginas, FLinhasLidas));
    TDataSet &pagina = FQueryPagina->DataSet();
    const int lidas = pagina.RecordCount();
    QList<QVariantList> linhas;
    linhas.reserve(lidas);
    for (int linha = 0; linha < lidas; ++linha) {
        QVariantList valores;
        valores.reserve(pagina.FieldCount());
        for (int campo = 0; campo < pagina.FieldCount(); ++campo)
            valores.append(pagina.Value(linha, campo));
        linhas.append(std::move(valores));
    }
    // The page's copy is not kept: the listing holds its rows once.
    pagina.Close();
    FSQl.AppendLoaded(std::move(linhas));
    FLinhasLidas += lidas;
    FTemMais = lidas == FDef.Pagina;
    return *this;
}

const TDataSet *TModelEntidade::Totais()
{
    return FQueryTotais && FQueryTotais->DataSet().Active() ? &FQueryTotais->DataSet() : nullptr;
}

IModelEntidade &TModelEntidade::DataSet(TDataSetModel &ADataSource)
{
    if (!ADataSource.DataSet())
        ADataSource.SetDataSet(&FSQl);
    return *this;
}

TDataSet &TModelEntidade::DataSet()
{
    return FSQl;
}

IModelEntidade &TModelEntidade::Params(const QString &AParam, const QString &AValue)
{
    if (!FParamsList)
        FParamsList = std::make_unique<QList<QPair<QString, QString>>>();
    if (ParamJaInformado(*FParamsList, AParam))
        Raise(ParamRepetido(AParam));
    FParamsList->append({AParam, AValue});
    return *this;
}

bool TModelEntidade::VerificaParams()
{
    return FParamsList != nullptr;
}

IModelEntidade &TModelEntidade::SetConfig()
{
    FSQl.SetUpdateTableName(FDef.Tabela);
    if (TField *key = FSQl.FindField(kChave)) {
        FSQl.SetAutoIncFieldName(key->FieldName());
        key->SetFlags(TFieldFlag::AutoInc | TFieldFlag::ReadOnly | TFieldFlag::InUpdate
                      | TFieldFlag::InWhere | TFieldFlag::InKey);
    }
    for (const auto &coluna : FDef.Exibicao) {
        if (TField *field = FSQl.FindField(coluna.Nome)) {
            field->SetFlag(TFieldFlag::InUpdate, false)
                .SetFlag(TFieldFlag::InWhere, false)
                .SetFlag(TFieldFlag::InKey, false)
                .SetFlag(TFieldFlag::Required, false)
                .SetReadOnly(!coluna.Gravavel);
        }
    }
    for (const auto &nome : FDef.Mascaras)
        if (TField *field = FSQl.FindField(nome))
            field->SetDisplayFormat(kMascaraDinheiro);
    // A row's history names who deleted it too.
    FSQl.SetDeleteStamp(QStringLiteral("ID_USUARIO"), TEntidadeAmbiente::UsuarioLogado());
    return *this;
}

IModelEntidade &TModelEntidade::Insert()
{
    FSQl.Insert();
    return *this;
}

IModelEntidade &TModelEntidade::Edit()
{
    FSQl.Edit();
    DoAfterEdit();
    return *this;
}

IModelEntidade &TModelEntidade::Cancel()
{
    FSQl.Cancel();
    return *this;
}

void TModelEntidade::SetFieldIfExists(const QString &AName, const QVariant &AValue)
{
    if (TField *field = FSQl.FindField(AName))
        field->SetValue(AValue);
}

void TModelEntidade::Carimbar()
{
    const bool editing = FSQl.State() == TDataSetState::dsEdit;
    const bool inserting = FSQl.State() == TDataSetState::dsInsert;
    const QDateTime now = QDateTime::currentDateTime();
    switch (FDef.Carimbo) {
    case TEntidadeCarimbo::Padrao:
        if (editing)
            SetFieldIfExists(QStringLiteral("DATA_ALTERACAO"), now);
        SetFieldIfExists(QStringLiteral("ID_USUARIO"), TEntidadeAmbiente::UsuarioLogado());
        break;
    case TEntidadeCarimbo::SomenteUsuario:
        SetFieldIfExists(QStringLiteral("ID_USUARIO"), TEntidadeAmbiente::UsuarioLogado());
        break;
    case TEntidadeCarimbo::SomenteAlteracao:
        if (editing)
            SetFieldIfExists(QStringLiteral("DATA_ALTERACAO"), now);
        break;
    case TEntidadeCarimbo::PontoColeta:
        if (editing) {
            SetFieldIfExists(QStringLiteral("DATA_ALTERACAO"), now);
        } else if (inserting) {
            const TField *portaria = FSQl.FindField(QStringLiteral("COD_PORTARIA"));
            const bool temPortaria = portaria && portaria->AsInteger() > 0;
            SetFieldIfExists(QStringLiteral("ADD_PARAMETRO"), temPortaria ? QStringLiteral("N") : QStringLiteral("S"));
            SetFieldIfExists(QStringLiteral("ID_USUARIO"), TEntidadeAmbiente::UsuarioLogado());
            SetFieldIfExists(QStringLiteral("COD_IDENTIFICADOR"), TCodIdentificador::New()->GetCodIdentificador());
        }
        break;
    case TEntidadeCarimbo::Nenhum:
    case TEntidadeCarimbo::Expedicao:
    case TEntidadeCarimbo::ExpedicaoPatrimonio:
        break;
    }
}

IModelEntidade &TModelEntidade::Post()
{
    // A row posted before a refused apply is already in the change log.
    if (FSQl.State() != TDataSetState::dsInsert && FSQl.State() != TDataSetState::dsEdit)
        return *this;
    Carimbar();
    DoBeforePost();
    FSQl.Post();
    return *this;
}

void TModelEntidade::AgendarAposGravar(const TBatchStatement &AStatement, const QString &AMensagemConflito)
{
    FAposGravar.append(AStatement);
    FMensagensApos.append(AMensagemConflito);
}

void TModelEntidade::DesagendarAposGravar()
{
    FAposGravar.clear();
    FMensagensApos.clear();
}

IModelEntidade &TModelEntidade::ApplyUpdates()
{
    const auto gravacao = Gravacao();
    gravacao->Enviar();
    gravacao->Concluir();
    return *this;
}

std::shared_ptr<iGravacaoEntidade> TModelEntidade::Gravacao()
{
    AntesDeGravar();
    auto passos = std::make_shared<TGravacaoEmPassos>();
    auto envio = std::make_shared<TEnvioAlteracoes>();
    // The query is the provider: the request part keeps it alive.
    const std::shared_ptr<iModelConnectionQuery> query = FQuery;
    if (FAposGravar.isEmpty()) {
        if (FSQl.ChangeCount() == 0)
            return passos;
        if (!FSQl.PrepararEnvio(*envio))
            FalhaAoGravar(FSQl, FDef.ClassName, FDef.UnitName);
        iDataSetProvider *provedor = FSQl.Provider();
        passos->FEnviar = [envio, provedor, query] { envio->Enviar(*provedor); };
        passos->FConcluir = [this, envio](const std::exception_ptr &) {
            if (!FSQl.ConcluirEnvio(*envio))
                FalhaAoGravar(FSQl, FDef.ClassName, FDef.UnitName);
        };
        return passos;
    }
    // Flags kept in other tables change in the same transaction as the rows
    // that own them: a refused row never leaves a flag flipped, and a refused
    // flag never leaves the row written. On failure both stay pending, so
    // that saving again sends them again.
    if (FSQl.State() == TDataSetState::dsEdit || FSQl.State() == TDataSetState::dsInsert)
        FSQl.Post();
    if (FSQl.ChangeCount() == 0) {
        const QList<TBatchStatement> apos = FAposGravar;
        passos->FEnviar = [query, apos] { query->ExecuteBatch(apos); };
        passos->FConcluir = [this, mensagens = FMensagensApos](const std::exception_ptr &AErro) {
            if (AErro) {
                try {
                    std::rethrow_exception(AErro);
                } catch (const ExceptionQuenloraConflito &e) {
                    Raise(QStringLiteral("Erro ao salvar o registro:\r") + MensagemApos(e, e.Change, mensagens));
                } catch (const ExceptionQuenlora &e) {
                    Raise(QStringLiteral("Erro ao salvar o registro:\r") + RetornoDoServidor(e));
                }
            }
            DesagendarAposGravar();
        };
        return passos;
    }
    auto atomico = std::make_shared<TProvedorAtomico>(FSQl.Provider(), *FQuery, FAposGravar, FMensagensApos);
    if (!FSQl.PrepararEnvio(*envio))
        FalhaAoGravar(FSQl, FDef.ClassName, FDef.UnitName);
    passos->FEnviar = [envio, atomico, query] { envio->Enviar(*atomico); };
    passos->FConcluir = [this, envio](const std::exception_ptr &) {
        if (!FSQl.ConcluirEnvio(*envio))
            FalhaAoGravar(FSQl, FDef.ClassName, FDef.UnitName);
        DesagendarAposGravar();
    };
    return passos;
}

int TModelEntidade::CodigoAtual()
{
    return FSQl.FieldByName(kChave).AsInteger();
}

QList<TBatchStatement> TModelEntidade::DeleteStatements()
{
    const QString codigo = QString::number(CodigoAtual());
    QList<TBatchStatement> statements;
    for (const auto &sql : FDef.Dependentes)
        statements.append(TBatchStatement(sql).Param(QStringLiteral("CODIGO"), codigo));
    statements.append(TBatchStatement(QStringLiteral("DELETE FROM %1 WHERE CODIGO = :CODIGO").arg(FDef.Tabela))
                          .Param(QStringLiteral("CODIGO"), codigo));
    return statements;
}

void TModelEntidade::ExcluirAtual()
{
    // The row and the rows that depend on it go in one transaction, so a
    // refused delete never leaves a parent without its children. The first
    // statement finds the row as it was read (or stops everything: another
    // user changed it meanwhile) and names who deletes it, for its history.
    QList<TBatchStatement> statements = DeleteStatements();
    statements.prepend(GuardaExclusao());
    try {
        FQuery->ExecuteBatch(statements);
    } catch (const ExceptionQuenloraConflito &) {
        // The current values replace the stale ones the user saw.
        RecarregarAposExclusao();
        throw ExceptionQuenloraAviso(QStringLiteral("Este registro foi alterado ou excluído por outro usuário desde que foi aberto. "
                             "Nada foi excluído; a lista foi recarregada com os valores atuais."));
    } catch (const ExceptionQuenlora &e) {
        const auto *instrucao = dynamic_cast<const ExceptionQuenloraInstrucao *>(&e);
        const int indice = instrucao ? instrucao->Instrucao() - 1 : -1;
        // The dependents come first in the batch; the row's own delete keeps
        // the generic message.
        if (!FDef.PrefixoExclusao.isEmpty() && indice >= 0 && indice < FDef.Dependentes.size())
            Raise(FDef.PrefixoExclusao + RetornoDoServidor(e));
        Raise(QStringLiteral("Erro ao salvar o registro:\r") + RetornoDoServidor(e));
    }
}

IModelEntidade &TModelEntidade::Delete()
{
    if (const auto exclusao = Exclusao()) {
        exclusao->Enviar();
        exclusao->Concluir();
    }
    return *this;
}

std::shared_ptr<iGravacaoEntidade> TModelEntidade::Exclusao()
{
    if (!TEntidadeAmbiente::Perguntar(
            QStringLiteral("Banco de dados"), QStringLiteral("Deseja realmente excluir este registro?"),
            QStringLiteral("Caso confirme, o registro será excluído permanentemente do banco de dados.")))
        return nullptr;

    if (FSQl.IsEmpty())
        throw ExceptionQuenloraAviso(QStringLiteral("Não há registro selecionado para excluir."), FDef.ClassName,
                                     FDef.UnitName);

    FRecarregarAposExclusao = false;
    auto passos = std::make_shared<TGravacaoEmPassos>();
    passos->FEnviar = [this] { ExcluirAtual(); };
    passos->FConcluir = [this](const std::exception_ptr &AErro) {
        if (AErro) {
            if (std::exchange(FRecarregarAposExclusao, false)) {
                Refresh();
                SetConfig();
            }
            std::rethrow_exception(AErro);
        }
        // The row is gone: it leaves the data set here instead of by a
        // second request (the window reloads its list anyway).
        FSQl.Delete();
        FSQl.MergeChangeLog();
        SetConfig();
    };
    return passos;
}

TBatchStatement TModelEntidade::GuardaExclusao()
{
    static const QRegularExpression nomeSimples(QStringLiteral("^[A-Za-z0-9_]+$"));
    const QString codigo = QString::number(CodigoAtual());
    const bool temUsuario = FSQl.FindField(QStringLiteral("ID_USUARIO")) != nullptr;
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE CODIGO = :CODIGO")
                      .arg(FDef.Tabela, temUsuario ? QStringLiteral("ID_USUARIO = :QUENLORA_USUARIO")
                                                   : QStringLiteral("CODIGO = CODIGO"));
    TBatchStatement guarda;
    int n = 0;
    for (const auto &[nome, valor] : FSQl.ValuesAsRead()) {
        // Names come from the service's own description of the columns;
        // anything else is left out rather than put into the statement.
        if (!nomeSimples.match(nome).hasMatch())
            continue;
        const QString param = QStringLiteral("QUENLORA_LIDO%1").arg(n++);
        sql += QStringLiteral(" AND `%1` <=> :%2").arg(nome, param);
        if (valor.isNull() || valor.isUndefined())
            guarda.ParamNull(param);
        else if (valor.isBool())
            guarda.Param(param, valor.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        else if (valor.isDouble())
            guarda.Param(param, QString::number(valor.toDouble(), 'g', 17));
        else
            guarda.Param(param, valor.toString());
    }
    guarda.SQL = sql;
    guarda.Param(QStringLiteral("CODIGO"), codigo);
    if (temUsuario)
        guarda.Param(QStringLiteral("QUENLORA_USUARIO"), QString::number(TEntidadeAmbiente::UsuarioLogado()));
    guarda.ExpectRows = 1;
    return guarda;
}

IModelEntidade &TModelEntidade::Refresh()
{
    // A save that brought its rows back already is the refresh.
    if (!FSQl.TakeFreshFromApply()) {
        FSQl.Refresh();
        // A paged search comes back with its first page.
        FLinhasLidas = FSQl.RecordCount();
        FTemMais = FDef.Pagina > 0 && FLinhasLidas == FDef.Pagina;
    }
    if (FDef.RefreshPrimeiro)
        FSQl.First();
    return *this;
}
