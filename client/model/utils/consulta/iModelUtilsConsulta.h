#pragma once

#include <QString>

// Address look-up by CEP. Buscar runs the request; the getters read its
// answer. Each window creates a new object per look-up:
//
//   auto cep = TModelUtilsConsultaCEP::New();
//   cep->Buscar(edtCep->text());
//   row.FieldByName(u"ENDERECO"_s).SetAsString(cep->Rua());
//
// Buscar raises ExceptionQuenlora ("Ocorreu um erro na chamada do serviço
// externo! Retorno do servidor: " + the cause) when the CEP is not 8 digits
// once its punctuation is removed (no request is made then), or when the
// service fails, answers an error or cannot be reached in time. The getters
// keep the last successful answer.
class iModelUtilsConsultaCEP {
public:
    virtual ~iModelUtilsConsultaCEP() = default;
    virtual iModelUtilsConsultaCEP &Buscar(const QString &ACEP) = 0;
    [[nodiscard]] virtual QString Bairro() const = 0;
    [[nodiscard]] virtual QString Rua() const = 0;
    [[nodiscard]] virtual QString CEP() const = 0;
    [[nodiscard]] virtual QString Cidade() const = 0;
    [[nodiscard]] virtual QString UF() const = 0;
    // The service answers no complement: always empty.
    [[nodiscard]] virtual QString Complemento() const = 0;
};

// Company look-up by CNPJ; as the CEP look-up, with 14 digits.
class iModelUtilsConsultaCNPJ {
public:
    virtual ~iModelUtilsConsultaCNPJ() = default;
    virtual iModelUtilsConsultaCNPJ &Buscar(const QString &ACNPJ) = 0;
    [[nodiscard]] virtual QString RazaoSocial() const = 0;
    [[nodiscard]] virtual QString Fantasia() const = 0;
    // The first telephone with its area code, as the service writes it.
    [[nodiscard]] virtual QString Telefone() const = 0;
    // The service answers no usable e-mail: always empty.
    [[nodiscard]] virtual QString Email() const = 0;
    [[nodiscard]] virtual QString Logradouro() const = 0;
    [[nodiscard]] virtual QString Numero() const = 0;
    [[nodiscard]] virtual QString Bairro() const = 0;
    [[nodiscard]] virtual QString CEP() const = 0;
    [[nodiscard]] virtual QString Municipio() const = 0;
    [[nodiscard]] virtual QString UF() const = 0;
    [[nodiscard]] virtual QString Complemento() const = 0;
    [[nodiscard]] virtual QString CNPJ() const = 0;
};
