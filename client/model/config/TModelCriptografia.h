#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/config/iModelConfiguracao.h"

// XOR of each character's low byte with the low byte of a 19-character key,
// written as two lower-case hex digits per character. The key is a setting:
// the environment variable QUENLORA_CIPHER_KEY overrides the built-in default
// (the CMake cache variable of the same name); a key of another length is
// refused and the default used, since stored files depend on the 19-character
// cycle.
class TModelCriptografia final : public iModelCriptografia {
public:
    QUENLORA_UNIT("TModelCriptografia", "Quenlora.Model.Criptografia")
    [[nodiscard]] static std::shared_ptr<iModelCriptografia> New();
    // A cipher with an explicit key (tests); must be 19 characters.
    [[nodiscard]] static std::shared_ptr<iModelCriptografia> New(const QString &AKey);
    // The key in use by New().
    [[nodiscard]] static QString CipherKey();

    QString Cryptography(const QString &AValue) override;
    QString Decryption(const QString &AValue) override;

    explicit TModelCriptografia(const QString &AKey);

private:
    QString FKey;
};
