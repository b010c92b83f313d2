#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Puts the contents of an update archive into the program's folder.
//
// Nothing on disk changes until the archive has passed every check: its
// SHA-256 equals the digest the catalogue gave, it reads as a sound ZIP
// (every entry's CRC), and every entry stays inside the folder (no "..", no
// absolute or drive path, no symbolic link, no existing link leading out).
// Then each file to be replaced is renamed to "<name>.old", the new files are
// written, and the ".old" files are removed. If writing fails half-way, the
// new files are removed and the ".old" files renamed back, so the folder is
// as it was.
class TModelUpdateInstaller final {
public:
    enum class TResult { Ok, Corrupt, Refused, Failed };

    explicit TModelUpdateInstaller(const QString &ATargetDir);

    // "&ALL" (the default) installs every entry; otherwise only the entries
    // whose path is in the list.
    TModelUpdateInstaller &FileList(const QStringList &AList) { FFileList = AList; return *this; }
    // Called with "Renomeando arquivos...", "Desempacotando..." and "Feito!".
    TModelUpdateInstaller &OnState(std::function<void(const QString &)> AOnState) { FOnState = std::move(AOnState); return *this; }

    TResult Install(const QByteArray &AArchive, const QString &AExpectedSha256);
    // Why the last Install did not give Ok, for the user.
    [[nodiscard]] const QString &Error() const { return FError; }

    // Empty when AName is a safe relative path inside the folder; otherwise
    // the reason.
    [[nodiscard]] static QString CheckEntryName(const QString &AName);
    // Hex SHA-256 of AData, lower case.
    [[nodiscard]] static QString Sha256(const QByteArray &AData);

private:
    void State(const QString &AText) { if (FOnState) FOnState(AText); }
    QString FTargetDir;
    QStringList FFileList{QStringLiteral("&ALL")};
    std::function<void(const QString &)> FOnState;
    QString FError;
};
