#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/config/iModelConfiguracao.h"

class TModelConfiguracaoParams;

// Reads and writes "appConfig.ini". The file is written by hand, not through
// QSettings, so that it stays a plain INI a person can edit: no quoting, no
// escaping, keys in the fixed order.
class TModelConfiguracao final : public iModelConfiguracao,
                                 public std::enable_shared_from_this<TModelConfiguracao> {
public:
    QUENLORA_UNIT("TModelConfiguracao", "Quenlora.Model.Configuracoes")
    // Uses QuenloraPaths::ConfigFilePath().
    [[nodiscard]] static std::shared_ptr<iModelConfiguracao> New();
    [[nodiscard]] static std::shared_ptr<iModelConfiguracao> New(const QString &AFilePath);

    bool VerificaConfig() override;
    bool VerificaPooler() override;
    iModelConfiguracaoParams &Params() override;
    iModelConfiguracao &Carregar() override;
    iModelConfiguracao &Salvar() override;

    [[nodiscard]] const QString &FilePath() const { return FPath; }

    explicit TModelConfiguracao(const QString &AFilePath);
    ~TModelConfiguracao() override;

private:
    QString FPath;
    std::unique_ptr<TModelConfiguracaoParams> FParams;
    std::shared_ptr<iModelCriptografia> FCripto;
};

// Standard text-to-Boolean conversion of the stored settings: "True"/"False"
// (any case), "T"/"F", or an integer text (0 is false, anything else true).
// Sets *AOk to false for any other text, the empty one included.
bool QuenloraStrToBool(const QString &AText, bool *AOk);
