#pragma once

#include <QString>

// The client's small reversible cipher: each character's low byte XOR the
// low byte of the key character at the same position (modulo the key
// length), written as two lower-case hexadecimal digits. The service uses it
// only to write values the client reads (the administrator's password, the
// client's stored service password).
namespace QuenloraCipher {

// The key in force: QUENLORA_CIPHER_KEY from the environment, else the
// configured one, else the client's default.
QString effectiveKey(const QString &configured);

QString encipher(const QString &text, const QString &key);
QString decipher(const QString &hex, const QString &key);

} // namespace QuenloraCipher
