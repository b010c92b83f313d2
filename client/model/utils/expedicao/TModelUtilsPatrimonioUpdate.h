/*
 * Declares the concrete asset-flag updater, which is reachable only through New because its
 * constructor is private. Its fields keep the last asset code and flag, starting at "0" and not in
 * use.
 */
#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/utils/expedicao/iModelUtilsExpedicao.h"

// The in-use flag of an asset (EMUSO "1"/"0", DATA_ALTERACAO stamped).
class TModelUtilsPatrimonioUpdate final : public iModelUtilsPatrimonioUpdate {
public:
    QUENLORA_UNIT("TModelUtilsPatrimonioUpdate", "Quenlora.Model.Utils.Patrimonio")
    [[nodiscard]] static std::shared_ptr<iModelUtilsPatrimonioUpdate> New();
    iModelUtilsPatrimonioUpdate &IdPatrimonio(const QString &AValue) override;
    iModelUtilsPatrimonioUpdate &UsoPatrimonio(bool AValue) override;
    void Update() override;
    TBatchStatement Instrucao() const override;

    // Prefix of a refused flag update.
    static QString Prefixo();

private:
    TModelUtilsPatrimonioUpdate() = default;
    std::shared_ptr<iModelConnectionQuery> FQuery;
    QString FIdPatrimonio = QStringLiteral("0");
    bool FUsoPatrimonio = false;
};
