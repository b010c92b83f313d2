#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/connection/iModelConnectionQuery.h"
#include "model/utils/cliente/iModelUtilsCliente.h"

class TModelUtilsClienteEngenheiro final : public iModelUtilsClienteEngenheiro {
    QUENLORA_UNIT("TModelUtilsClienteEngenheiro", "Quenlora.Model.Utils.Cliente.Engenheiro")
public:
    [[nodiscard]] static std::shared_ptr<TModelUtilsClienteEngenheiro> New();

    iModelUtilsClienteEngenheiro &IdClientePesquisa(const QString &AValue) override;
    iModelUtilsClienteEngenheiro &IdNewCliente(const QString &AValue) override;
    iModelUtilsClienteEngenheiro &SalvarComo() override;

    // The inserts that copy the source client's links, in their order, each
    // giving ID_CLIENTE the value ANovoCliente (a text, or the key of an
    // earlier statement of the same batch). Reads the links from the
    // service; raises as SalvarComo does.
    [[nodiscard]] QList<TBatchStatement> Comandos(const TBatchParam &ANovoCliente);

private:
    TModelUtilsClienteEngenheiro();
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FIdClientePesquisa;
    QString FIdNewCliente;
};
