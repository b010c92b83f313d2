/*
 * Declares the CEP look-up: Buscar fills the five fields, and each getter returns its field as the
 * last successful Buscar left it. Complemento has no field and returns an empty string. Made only
 * through New.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/consulta/iModelUtilsConsulta.h"

#include <memory>

// CEP look-up against version 2 of the public service's CEP endpoint
// ({base}/cep/v2/{8 digits}). See iModelUtilsConsultaCEP.
class TModelUtilsConsultaCEP final : public iModelUtilsConsultaCEP {
    QUENLORA_UNIT("TModelUtilsConsultaCEP", "Quenlora.Model.Utils.ConsultaCEP")
public:
    [[nodiscard]] static std::shared_ptr<iModelUtilsConsultaCEP> New();

    iModelUtilsConsultaCEP &Buscar(const QString &ACEP) override;
    QString Bairro() const override { return FBairro; }
    QString Rua() const override { return FRua; }
    QString CEP() const override { return FCEP; }
    QString Cidade() const override { return FCidade; }
    QString UF() const override { return FUF; }
    QString Complemento() const override { return {}; }

private:
    TModelUtilsConsultaCEP() = default;
    // Empty until the first successful Buscar.
    QString FBairro, FRua, FCEP, FCidade, FUF;
};
