#pragma once

#include <QString>
#include <memory>

// Copies a client with its engineer links, in one transaction:
//
//   TModelUtilsClienteFactory::New()->SalvarComo()->IdClientePesquisa(codigo).SalvarComo();
//
// A source that does not exist copies nothing. Raises ExceptionQuenlora
// "Erro ao salvar o cliente. Retorno do servidor: " + the service's text when
// the copy is refused; nothing is written then.
class iModelUtilsClienteSalvarComo {
public:
    virtual ~iModelUtilsClienteSalvarComo() = default;
    virtual iModelUtilsClienteSalvarComo &IdClientePesquisa(const QString &AValue) = 0;
    virtual iModelUtilsClienteSalvarComo &SalvarComo() = 0;
    // The code the service gave the copy made by the last SalvarComo; 0 when
    // nothing was copied.
    [[nodiscard]] virtual qint64 IdNovoCliente() const = 0;
};

// Copies the engineer links of one client to another, in one transaction.
// Raises "Erro ao salvar o engenheiro. Retorno do servidor: " + the
// service's text; nothing is written then.
class iModelUtilsClienteEngenheiro {
public:
    virtual ~iModelUtilsClienteEngenheiro() = default;
    virtual iModelUtilsClienteEngenheiro &IdClientePesquisa(const QString &AValue) = 0;
    virtual iModelUtilsClienteEngenheiro &IdNewCliente(const QString &AValue) = 0;
    virtual iModelUtilsClienteEngenheiro &SalvarComo() = 0;
};

// Removes the engineer links of a client. Raises "Erro ao deletar o
// cliente. Retorno do servidor: " + the service's text.
class iModelUtilsClienteExcluir {
public:
    virtual ~iModelUtilsClienteExcluir() = default;
    virtual iModelUtilsClienteExcluir &IdCliente(const QString &AValue) = 0;
    virtual iModelUtilsClienteExcluir &Excluir() = 0;
};

// The client operations, each created on first use and kept.
class iModelUtilsClienteFactory {
public:
    virtual ~iModelUtilsClienteFactory() = default;
    virtual std::shared_ptr<iModelUtilsClienteSalvarComo> SalvarComo() = 0;
    virtual std::shared_ptr<iModelUtilsClienteExcluir> Excluir() = 0;
};
