#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

// The program's error log: a text file beside the program, named after it
// with the extension ".log". Lines are gathered into a block in memory and
// SalvarLog appends that block to the end of the file in one write, so two
// copies of the program sharing a folder never erase each other's entries.
// The file is UTF-8 and is never truncated.
class iModelUtilsLog {
public:
    virtual ~iModelUtilsLog() = default;
    // Starts a block with "{==== <short date> <time> ====}".
    virtual iModelUtilsLog &AddTimesTamp() = 0;
    // Adds one line to the block being gathered. Line breaks inside the text
    // are kept on the same log line so a block stays one line per label.
    virtual iModelUtilsLog &LogMensage(const QString &AMessage) = 0;
    // Appends the gathered block to the file and empties it. A file that
    // cannot be opened loses that block (it is printed to stderr instead):
    // logging must never become a second error for the user.
    virtual iModelUtilsLog &SalvarLog() = 0;
};

class TModelUtilsLog final : public iModelUtilsLog {
public:
    // A log writing to AFilePath; an empty path means the default path.
    [[nodiscard]] static std::shared_ptr<iModelUtilsLog> New(const QString &AFilePath = {});

    // The process-wide log, created on first request.
    [[nodiscard]] static std::shared_ptr<iModelUtilsLog> Instance();
    // Releases the process-wide log (program end); the next Instance() makes a new one.
    static void ReleaseInstance();

    // The program's path with its extension replaced by ".log", or the
    // override (tests, or the environment variable QUENLORA_LOG_FILE).
    [[nodiscard]] static QString DefaultFilePath();
    static void SetDefaultFilePath(const QString &AFilePath);

    // Texts that must never reach the log or a message (passwords, keys,
    // tokens of the configuration). Every logged line has them masked.
    static void RegisterSecret(const QString &ASecret);
    static void ClearSecrets();
    [[nodiscard]] static QString MaskSecrets(const QString &AText);

    iModelUtilsLog &AddTimesTamp() override;
    iModelUtilsLog &LogMensage(const QString &AMessage) override;
    iModelUtilsLog &SalvarLog() override;

    [[nodiscard]] QString FilePath() const { return FFilePath; }

    // The time-stamp line for ADateTime, as AddTimesTamp writes it.
    [[nodiscard]] static QString TimeStampLine(const class QDateTime &ADateTime);

private:
    explicit TModelUtilsLog(const QString &AFilePath);

    QString FFilePath;
    QStringList FBlock;
    QMutex FMutex;
};
