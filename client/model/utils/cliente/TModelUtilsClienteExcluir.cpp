/*
 * Removes every engineer link of one client: the rows of cad_clientes_engenheiro whose ID_CLIENTE
 * is the code set by IdCliente. That code must be set before Excluir is called.
 */
#include "model/utils/cliente/TModelUtilsClienteExcluir.h"
#include "model/connection/ExceptionQuenloraInstrucao.h"
#include "model/connection/TModelConnectionFactory.h"

std::shared_ptr<iModelUtilsClienteExcluir> TModelUtilsClienteExcluir::New()
{
    return std::shared_ptr<iModelUtilsClienteExcluir>(new TModelUtilsClienteExcluir());
}

TModelUtilsClienteExcluir::TModelUtilsClienteExcluir()
    : FQuery(TModelConnectionFactory::New()->Query())
{
}

iModelUtilsClienteExcluir &TModelUtilsClienteExcluir::IdCliente(const QString &AValue)
{
    FIdCliente = AValue;
    return *this;
}

iModelUtilsClienteExcluir &TModelUtilsClienteExcluir::Excluir()
{
    try {
        // One statement removes all of the client's links; a client without links deletes nothing.
        // A failure is raised with the server's return appended.
        FQuery->Params(QStringLiteral("CODIGO"), FIdCliente)
            .ExecuteSQL(QStringLiteral("DELETE FROM cad_clientes_engenheiro WHERE ID_CLIENTE = :CODIGO"));
    } catch (const ExceptionQuenlora &e) {
        QUENLORA_RAISE(QStringLiteral("Erro ao deletar o cliente. Retorno do servidor: ")
                       + RetornoDoServidor(e));
    }
    return *this;
}
