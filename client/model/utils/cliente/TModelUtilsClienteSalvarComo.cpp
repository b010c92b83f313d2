/*
 * Copies a client row into a new row, together with its engineer links, in one batch. SalvarComo
 * reads the source row by FIdClientePesquisa and binds every column of kColunas plus the logged
 * user into an INSERT ... SET statement. It then appends the link statements built against the key
 * of statement 0 and sends everything through FQuery. Each failure is raised with a prefix naming
 * the failing step, and the new code is kept in FIdNovoCliente.
 */
#include "model/utils/cliente/TModelUtilsClienteSalvarComo.h"

#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/connection/TModelConnectionFactory.h"
#include "model/entities/TEntidadeAmbiente.h"
#include "model/utils/cliente/TModelUtilsClienteEngenheiro.h"

namespace {

// The columns a copy carries over, in the order of the insert.
const QStringList kColunas = {
    QStringLiteral("COD_INTERNO"), QStringLiteral("NOME_DO_CLIENTE"), QStringLiteral("NOME_FANTASIA"),
    QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CNPJ"), QStringLiteral("INSCRICAO_ESTADUAL"),
    QStringLiteral("INSCRICAO_MUNICIPAL"), QStringLiteral("CPF"), QStringLiteral("PESSOA"),
    QStringLiteral("ENDERECO"), QStringLiteral("NUMERO"), QStringLiteral("COMPLEMENTO"),
    QStringLiteral("BAIRRO"), QStringLiteral("CEP"), QStringLiteral("CIDADE"), QStringLiteral("UF"),
    QStringLiteral("TELEFONE"), QStringLiteral("CELULAR"), QStringLiteral("FAX"), QStringLiteral("EMAIL"),
    QStringLiteral("CONTATO")};

const QString kErro = QStringLiteral("Erro ao salvar o cliente. Retorno do servidor: ");
const QString kErroEngenheiro = QStringLiteral("Erro ao salvar o engenheiro. Retorno do servidor: ");

} // namespace

std::shared_ptr<iModelUtilsClienteSalvarComo> TModelUtilsClienteSalvarComo::New()
{
    return std::shared_ptr<iModelUtilsClienteSalvarComo>(new TModelUtilsClienteSalvarComo());
}

TModelUtilsClienteSalvarComo::TModelUtilsClienteSalvarComo()
    : FQuery(TModelConnectionFactory::New()->Query())
{
}

iModelUtilsClienteSalvarComo &TModelUtilsClienteSalvarComo::IdClientePesquisa(const QString &AValue)
{
    FIdClientePesquisa = AValue;
    return *this;
}

iModelUtilsClienteSalvarComo &TModelUtilsClienteSalvarComo::SalvarComo()
{
    // Reset first, so that a missing source or a raise leaves IdNovoCliente at 0 rather than the
    // code of the previous copy.
    FIdNovoCliente = 0;
    try {
        FQuery->Params(QStringLiteral("Codigo"), FIdClientePesquisa)
            .OpenSQL(QStringLiteral("select * from cad_clientes where Codigo = :Codigo"));
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(kErro + RetornoDoServidor(e));
    }
    TDataSet &origem = FQuery->DataSet();
    // No source row: nothing is written and FIdNovoCliente stays 0.
    if (origem.IsEmpty())
        return *this;
    origem.First();

    QStringList atribuicoes;
    TBatchStatement insert;
    for (const QString &coluna : kColunas) {
        atribuicoes.append(coluna + QStringLiteral(" = :") + coluna);
        // A column absent from the result set is bound as an empty string instead of failing.
        const TField *field = origem.FindField(coluna);
        insert.Param(coluna, field ? field->AsString() : QString());
    }
    atribuicoes.append(QStringLiteral("ID_USUARIO = :ID_USUARIO"));
    insert.Param(QStringLiteral("ID_USUARIO"), QString::number(TEntidadeAmbiente::UsuarioLogado()));
    // With the 21 columns plus ID_USUARIO this yields 22 assignments, such as "INSERT INTO
    // cad_clientes SET COD_INTERNO = :COD_INTERNO,...,ID_USUARIO = :ID_USUARIO".
    insert.SQL = QStringLiteral("INSERT INTO cad_clientes SET ") + atribuicoes.join(u',');

    // The copy and its links go in one transaction, and the links take the
    // key the service generated for this very insert: a concurrent insert by
    // someone else can neither receive them nor leave a copy without links.
    QList<TBatchStatement> comandos{insert};
    auto links = TModelUtilsClienteEngenheiro::New();
    links->IdClientePesquisa(FIdClientePesquisa);
    // The insert must stay at index 0, because KeyOf(0), the error routing below and the read of
    // the first result all count on it.
    comandos += links->Comandos(TBatchParam::KeyOf(0));

    QList<TBatchResult> resultados;
    try {
        resultados = FQuery->ExecuteBatch(comandos);
    } catch (const ExceptionQuenloraInstrucao &e) {
        // Statement 0 is the client itself; every later one is a link.
        QUENLORA_RAISE((e.Instrucao() > 0 ? kErroEngenheiro : kErro) + RetornoDoServidor(e));
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(kErro + RetornoDoServidor(e));
    }
    if (!resultados.isEmpty())
        FIdNovoCliente = resultados.first().LastInsertId;
    return *this;
}
