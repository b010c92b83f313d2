/*
 * Builds the client operations lazily: each getter creates its operation on the first call and
 * returns that same shared object afterwards, so values set on it earlier stay until they are set
 * again.
 */
#include "model/utils/cliente/TModelUtilsClienteFactory.h"
#include "model/utils/cliente/TModelUtilsClienteExcluir.h"
#include "model/utils/cliente/TModelUtilsClienteSalvarComo.h"

std::shared_ptr<iModelUtilsClienteFactory> TModelUtilsClienteFactory::New()
{
    return std::shared_ptr<iModelUtilsClienteFactory>(new TModelUtilsClienteFactory());
}

std::shared_ptr<iModelUtilsClienteSalvarComo> TModelUtilsClienteFactory::SalvarComo()
{
    if (!FSalvarComo)
        FSalvarComo = TModelUtilsClienteSalvarComo::New();
    return FSalvarComo;
}

std::shared_ptr<iModelUtilsClienteExcluir> TModelUtilsClienteFactory::Excluir()
{
    if (!FExcluir)
        FExcluir = TModelUtilsClienteExcluir::New();
    return FExcluir;
}
