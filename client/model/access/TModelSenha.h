#pragma once

#include "core/ExceptionQuenlora.h"

#include <QString>

// Users' passwords as they are kept in cad_usuario.SENHA: a salted, slow hash
// in the same text form as the service's own credentials,
//   "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>",
// so neither the database nor anyone reading it can get a password back.
//
// Rows written before hashing hold the password enciphered with the client's
// cipher (TModelCriptografia). Conferir still accepts them and says so, so the
// caller can replace the row's value by a hash at once.
class TModelSenha final {
public:
    QUENLORA_UNIT("TModelSenha", "Quenlora.Model.Senha")

    enum class TConferencia {
        Invalida, // wrong password, or nothing stored
        Valida,   // matches a hash
        Legada    // matches the old enciphered form: store Gerar() instead
    };

    static constexpr int kIteracoes = 120000;

    // A new hash of APassword with a fresh random salt. Raises when the
    // system has no random bytes to give.
    [[nodiscard]] static QString Gerar(const QString &APassword, int AIteracoes = kIteracoes);
    // Compares APassword with a stored value (hash or old enciphered text).
    // An empty password or stored value never matches.
    [[nodiscard]] static TConferencia Conferir(const QString &APassword, const QString &AStored);
    // True when AStored is in the hashed form (and so needs no upgrade).
    [[nodiscard]] static bool EhHash(const QString &AStored);
};
