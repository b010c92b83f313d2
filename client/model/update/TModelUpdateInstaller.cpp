/*
 * Installs an update archive into a target folder in two phases. The first phase only checks: the
 * archive's SHA-256 against the catalogue, the soundness of the ZIP, each entry name, and every
 * existing path component a write would pass through. A failure there returns before anything
 * changes. The second phase renames the files about to be replaced to ".old", creates folders and
 * writes files, recording each step, so that a failure can call rollback to undo them in reverse
 * order.
 */
#include "model/update/TModelUpdateInstaller.h"

#include "model/update/TModelUpdateZip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace {
// Update archives hold the program and its templates; anything near this
// size is not one of ours.
constexpr qint64 kMaxInflated = qint64(2) * 1024 * 1024 * 1024;

// Appended to errors returned before any change, and after a rollback has run.
const QString kNothingChanged = QStringLiteral(" Nenhum arquivo do sistema foi alterado.");

// Maps the permission bits of a Unix st_mode to Qt flags, setting both the Owner and the User
// flags for the owner bits. For example, 0755 gives the owner read, write and execute, and gives
// group and others read and execute.
QFile::Permissions FromUnixMode(int AMode)
{
    QFile::Permissions p;
    if (AMode & 0400) p |= QFile::ReadOwner | QFile::ReadUser;
    if (AMode & 0200) p |= QFile::WriteOwner | QFile::WriteUser;
    if (AMode & 0100) p |= QFile::ExeOwner | QFile::ExeUser;
    if (AMode & 0040) p |= QFile::ReadGroup;
    if (AMode & 0020) p |= QFile::WriteGroup;
    if (AMode & 0010) p |= QFile::ExeGroup;
    if (AMode & 0004) p |= QFile::ReadOther;
    if (AMode & 0002) p |= QFile::WriteOther;
    if (AMode & 0001) p |= QFile::ExeOther;
    return p;
}

// Compares canonical paths with a separator after the root. For root /opt/q, the path /opt/q/a is
// inside but /opt/qx/a is not, and an empty path is never inside.
bool IsInside(const QString &ACanonicalRoot, const QString &ACanonicalPath)
{
    return ACanonicalPath == ACanonicalRoot || ACanonicalPath.startsWith(ACanonicalRoot + u'/');
}
}

TModelUpdateInstaller::TModelUpdateInstaller(const QString &ATargetDir)
    : FTargetDir(ATargetDir)
{
}

QString TModelUpdateInstaller::Sha256(const QByteArray &AData)
{
    return QString::fromLatin1(QCryptographicHash::hash(AData, QCryptographicHash::Sha256).toHex());
}

QString TModelUpdateInstaller::CheckEntryName(const QString &AName)
{
    const QString refused = QStringLiteral("O pacote de atualização contém o caminho \"%1\", que sai da pasta do sistema.").arg(AName);
    // Backslashes are refused anywhere, so a Windows-style separator cannot hide a ".." step.
    if (AName.isEmpty() || AName.startsWith(u'/') || AName.startsWith(u'\\') || AName.contains(u'\\'))
        return refused;
    // "C:..." and similar drive forms.
    if (AName.size() >= 2 && AName.at(1) == u':')
        return refused;
    QString path = AName;
    if (path.endsWith(u'/'))
        path.chop(1);
    // After one trailing slash is dropped, every component must be non-empty and must not be "."
    // or "..". So "a//b" and "a/../b" are refused, while "dir/" is accepted.
    const QStringList parts = path.split(u'/');
    for (const QString &part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return refused;
        for (const QChar c : part)
            if (c.unicode() < 32)
                return refused;
    }
    return {};
}

TModelUpdateInstaller::TResult TModelUpdateInstaller::Install(const QByteArray &AArchive,
                                                              const QString &AExpectedSha256)
{
    FError.clear();
    // The digest is compared before the archive is parsed, so bytes that do not match never reach
    // the ZIP reader.
    const QString expected = AExpectedSha256.trimmed().toLower();
    if (expected.isEmpty()) {
        FError = QStringLiteral("A atualização foi recusada: o catálogo não informa o SHA256 do pacote.") + kNothingChanged;
        return TResult::Refused;
    }
    if (Sha256(AArchive) != expected) {
        FError = QStringLiteral("A atualização foi recusada: o pacote baixado não confere com o SHA256 do catálogo.") + kNothingChanged;
        return TResult::Refused;
    }

    TModelUpdateZip zip;
    if (!zip.Read(AArchive, kMaxInflated)) {
        FError = zip.Error();
        return TResult::Corrupt;
    }

    const QDir root(FTargetDir);
    // canonicalFilePath is empty when the folder does not exist, which is refused below. Otherwise
    // it is the root that IsInside measures against.
    const QString canonicalRoot = QFileInfo(FTargetDir).canonicalFilePath();
    if (canonicalRoot.isEmpty() || !QFileInfo(canonicalRoot).isDir()) {
        FError = QStringLiteral("Pasta do sistema não encontrada: \"%1\".").arg(FTargetDir) + kNothingChanged;
        return TResult::Failed;
    }
    const bool all = FFileList.contains(QStringLiteral("&ALL"), Qt::CaseInsensitive);

    // Check everything first; later entries of the same path win.
    QStringList dirs;
    QStringList files;
    QHash<QString, const TModelUpdateZip::TEntry *> byPath;
    for (const TModelUpdateZip::TEntry &entry : zip.Entries()) {
        if (const QString why = CheckEntryName(entry.Name); !why.isEmpty()) {
            FError = QStringLiteral("A atualização foi recusada: ") + why + kNothingChanged;
            return TResult::Refused;
        }
        if (entry.IsSymLink) {
            FError = QStringLiteral("A atualização foi recusada: o pacote contém o atalho \"%1\".").arg(entry.Name) + kNothingChanged;
            return TResult::Refused;
        }
        QString rel = entry.Name;
        if (entry.IsDir) {
            rel.chop(1);
            if (!dirs.contains(rel))
                dirs.append(rel);
            continue;
        }
        // With an explicit file list, a path must match exactly, case included.
        if (!all && !FFileList.contains(rel))
            continue;
        // A path listed twice keeps its first place in files, while byPath ends up pointing at the
        // later entry, so the last copy in the archive is the one written.
        if (!byPath.contains(rel))
            files.append(rel);
        byPath.insert(rel, &entry);
    }
    // With an explicit list only the listed files are written, and makePath creates their parent
    // folders on demand, so directory entries are dropped.
    if (!all)
        dirs.clear();

    // An existing link or folder on the way must not lead the writes out.
    auto checkTarget = [&](const QString &ARel, bool AIsDir) -> bool {
        // Walks the path one component at a time: for "lib/x.so" it inspects lib, then lib/x.so.
        // The walk stops at the first missing component, since nothing beneath it can exist yet.
        const QStringList parts = ARel.split(u'/');
        QString walk;
        for (int i = 0; i < parts.size(); ++i) {
            walk += (i ? QStringLiteral("/") : QString()) + parts.at(i);
            const QFileInfo info(root.filePath(walk));
            const bool last = i == parts.size() - 1;
            if (info.isSymLink() || info.exists()) {
                // A link is judged by its canonical target. A dangling link has an empty canonical
                // path and is therefore refused as well.
                if (info.isSymLink() && !IsInside(canonicalRoot, info.canonicalFilePath())) {
                    FError = QStringLiteral("A atualização foi recusada: \"%1\" leva para fora da pasta do sistema.").arg(walk) + kNothingChanged;
                    return false;
                }
                if (last && !AIsDir && info.isDir()) {
                    FError = QStringLiteral("Não foi possível instalar a atualização: \"%1\" é uma pasta.").arg(walk) + kNothingChanged;
                    return false;
                }
                // If it exists, every component before the last must already be a folder, and so
                // must the last one for a directory entry.
                if ((!last || AIsDir) && !info.isDir()) {
                    FError = QStringLiteral("Não foi possível instalar a atualização: \"%1\" não é uma pasta.").arg(walk) + kNothingChanged;
                    return false;
                }
            } else {
                break;
            }
        }
        return true;
    };
    for (const QString &rel : std::as_const(dirs))
        if (!checkTarget(rel, true))
            return TResult::Refused;
    for (const QString &rel : std::as_const(files))
        if (!checkTarget(rel, false))
            return TResult::Refused;

    // From here on every change is recorded so that a failure can undo it.
    QList<QPair<QString, QString>> renamed;   // target -> backup
    QStringList written;
    QStringList createdDirs;
    // Undoes the changes in reverse order. The new files are removed first so that each backup can
    // be renamed back onto a free name. Then the folders created here are removed, deepest first.
    auto rollback = [&] {
        for (auto it = written.crbegin(); it != written.crend(); ++it)
            QFile::remove(*it);
        for (auto it = renamed.crbegin(); it != renamed.crend(); ++it)
            QFile::rename(it->second, it->first);
        for (auto it = createdDirs.crbegin(); it != createdDirs.crend(); ++it)
            root.rmdir(*it);
    };
    // Creates each missing component of ARel and records it in createdDirs, so that rollback
    // removes only folders this run created.
    auto makePath = [&](const QString &ARel) -> bool {
        const QStringList parts = ARel.split(u'/');
        QString walk;
        for (int i = 0; i < parts.size(); ++i) {
            walk += (i ? QStringLiteral("/") : QString()) + parts.at(i);
            if (QFileInfo(root.filePath(walk)).isDir())
                continue;
            if (!root.mkdir(walk))
                return false;
            createdDirs.append(walk);
        }
        return true;
    };

    State(QStringLiteral("Renomeando arquivos..."));
    QHash<QString, QFile::Permissions> oldPermissions;
    for (const QString &rel : std::as_const(files)) {
        const QString target = root.filePath(rel);
        const QFileInfo info(target);
        // Only existing files or links are backed up; new paths have nothing to restore.
        if (!info.exists() && !info.isSymLink())
            continue;
        oldPermissions.insert(rel, info.permissions());
        const QString backup = target + QStringLiteral(".old");
        // QFile::rename does not overwrite, so an existing ".old" file is removed first.
        if (QFileInfo::exists(backup) || QFileInfo(backup).isSymLink())
            QFile::remove(backup);
        if (!QFile::rename(target, backup)) {
            FError = QStringLiteral("Não foi possível renomear \"%1\".").arg(rel);
            rollback();
            FError += kNothingChanged;
            return TResult::Failed;
        }
        renamed.append({target, backup});
    }

    State(QStringLiteral("Desempacotando..."));
    for (const QString &rel : std::as_const(dirs)) {
        if (!makePath(rel)) {
            FError = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(rel);
            rollback();
            FError += kNothingChanged;
            return TResult::Failed;
        }
    }
    for (const QString &rel : std::as_const(files)) {
        const TModelUpdateZip::TEntry &entry = *byPath.value(rel);
        const qsizetype slash = rel.lastIndexOf(u'/');
        if (slash > 0 && !makePath(rel.left(slash))) {
            FError = QStringLiteral("Não foi possível criar a pasta de \"%1\".").arg(rel);
            rollback();
            FError += kNothingChanged;
            return TResult::Failed;
        }
        const QString target = root.filePath(rel);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves the target path free for rollback.
        QSaveFile out(target);
        bool ok = out.open(QIODevice::WriteOnly) && out.write(entry.Data) == entry.Data.size();
        ok = ok && out.commit();
        if (!ok) {
            FError = QStringLiteral("Não foi possível gravar \"%1\": %2").arg(rel, out.errorString());
            out.cancelWriting();
            rollback();
            FError += kNothingChanged;
            return TResult::Failed;
        }
        written.append(target);
        // A mode taken from a Unix archive wins. Otherwise the replaced file's permissions are
        // reapplied, so an executable stays executable.
        if (entry.UnixMode > 0)
            QFile::setPermissions(target, FromUnixMode(entry.UnixMode));
        else if (oldPermissions.contains(rel))
            QFile::setPermissions(target, oldPermissions.value(rel));
    }

    // The replaced files are no longer needed; a program still running from
    // one of them keeps its open copy.
    for (const auto &pair : std::as_const(renamed))
        QFile::remove(pair.second);
    State(QStringLiteral("Feito!"));
    return TResult::Ok;
}
