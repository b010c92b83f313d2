/*
 * Declares the CNPJ look-up: Buscar fills all eleven fields from one answer, and each getter
 * returns its field unchanged. Email has no field and returns an empty string. Made only through
 * New, because the constructor is private.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/consulta/iModelUtilsConsulta.h"

#include <memory>

// CNPJ look-up against the public service's CNPJ endpoint
// ({base}/cnpj/v1/{14 digits}). See iModelUtilsConsultaCNPJ.
class TModelUtilsConsultaCNPJ final : public iModelUtilsConsultaCNPJ {
    QUENLORA_UNIT("TModelUtilsConsultaCNPJ", "Quenlora.Model.Utils.ConsultaCNPJ")
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsConsultaCNPJ> New();

    iModelUtilsConsultaCNPJ &Buscar(const QString &ACNPJ) override;
    QString RazaoSocial() const override { return FRazaoSocial; }
    QString Fantasia() const override { return FFantasia; }
    QString Telefone() const override { return FTelefone; }
    QString Email() const override { return {}; }
    // Already joined with the street type by Buscar unless the name starts with it: "AVENIDA" and
    // "PAULISTA" give "AVENIDA PAULISTA".
    QString Logradouro() const override { return FLogradouro; }
    QString Numero() const override { return FNumero; }
    QString Bairro() const override { return FBairro; }
    QString CEP() const override { return FCEP; }
    QString Municipio() const override { return FMunicipio; }
    QString UF() const override { return FUF; }
    QString Complemento() const override { return FComplemento; }
    QString CNPJ() const override { return FCNPJ; }

private:
    TModelUtilsConsultaCNPJ() = default;
    QString FRazaoSocial, FFantasia, FTelefone, FLogradouro, FNumero, FBairro, FCEP, FMunicipio, FUF,
        FComplemento, FCNPJ;
};
