/*
 * Copies a client's engineer links onto another client. Comandos reads the source client's rows of
 * cad_clientes_engenheiro into the held query's dataset and builds one insert per row. SalvarComo
 * sends those inserts as one batch under FIdNewCliente. A caller building a larger batch can take
 * Comandos alone and give it a key from that batch. IdClientePesquisa must be set before either
 * call.
 */
#include "model/utils/cliente/TModelUtilsClienteEngenheiro.h"
#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/connection/TModelConnectionFactory.h"
#include "model/entities/TEntidadeAmbiente.h"

std::shared_ptr<TModelUtilsClienteEngenheiro> TModelUtilsClienteEngenheiro::New()
{
    return std::shared_ptr<TModelUtilsClienteEngenheiro>(new TModelUtilsClienteEngenheiro());
}

// One query object serves both the read and the batch for this object's lifetime.
TModelUtilsClienteEngenheiro::TModelUtilsClienteEngenheiro()
    : FQuery(TModelConnectionFactory::New()->Query())
{
}

iModelUtilsClienteEngenheiro &TModelUtilsClienteEngenheiro::IdClientePesquisa(const QString &AValue)
{
    FIdClientePesquisa = AValue;
    return *this;
}

iModelUtilsClienteEngenheiro &TModelUtilsClienteEngenheiro::IdNewCliente(const QString &AValue)
{
    FIdNewCliente = AValue;
    return *this;
}

QList<TBatchStatement> TModelUtilsClienteEngenheiro::Comandos(const TBatchParam &ANovoCliente)
{
    const QString erro = QStringLiteral("Erro ao salvar o engenheiro. Retorno do servidor: ");
    try {
        FQuery->Params(QStringLiteral("Codigo"), FIdClientePesquisa)
            .OpenSQL(QStringLiteral("select * from cad_clientes_engenheiro where ID_CLIENTE = :Codigo order by CODIGO"));
    } catch (const ExceptionQuenlora &e) {
        // A failed read is raised with the server's return appended, before any insert is built.
        QUENLORA_RAISE(erro + RetornoDoServidor(e));
    }

    // Every copied row is stamped with the same logged-in user.
    const QString usuario = QString::number(TEntidadeAmbiente::UsuarioLogado());
    QList<TBatchStatement> comandos;
    TDataSet &links = FQuery->DataSet();
    // Rows are visited by index; "order by CODIGO" keeps the source's order in the copies.
    for (int row = 0; row < links.RecordCount(); ++row) {
        links.SetCurrentRow(row);
        TBatchStatement insert(QStringLiteral(
            "INSERT INTO cad_clientes_engenheiro SET ID_CLIENTE = :ID_CLIENTE,ID_ENGENHEIRO = :ID_ENGENHEIRO,"
            "NOME_ENGENHEIRO = :NOME_ENGENHEIRO, ID_USUARIO = :ID_USUARIO"));
        // The value is inserted as a TBatchParam rather than as text, so it may be the key of an
        // earlier statement in the same batch.
        insert.ParamList.insert(QStringLiteral("ID_CLIENTE"), ANovoCliente);
        insert.Param(QStringLiteral("ID_ENGENHEIRO"), links.FieldByName(QStringLiteral("ID_ENGENHEIRO")).AsString())
            .Param(QStringLiteral("NOME_ENGENHEIRO"), links.FieldByName(QStringLiteral("NOME_ENGENHEIRO")).AsString())
            .Param(QStringLiteral("ID_USUARIO"), usuario);
        comandos.append(insert);
    }
    return comandos;
}

iModelUtilsClienteEngenheiro &TModelUtilsClienteEngenheiro::SalvarComo()
{
    const auto comandos = Comandos(TBatchParam::FromText(FIdNewCliente));
    // A client with no links sends no request at all.
    if (comandos.isEmpty())
        return *this;
    try {
        FQuery->ExecuteBatch(comandos);
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(QStringLiteral("Erro ao salvar o engenheiro. Retorno do servidor: ")
                       + RetornoDoServidor(e));
    }
    return *this;
}
