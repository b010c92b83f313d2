#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A file sent with an e-mail.
struct TMailAttachment {
    QString FileName;                                       // as the recipient sees it
    QString MimeType = QStringLiteral("application/pdf");
    QByteArray Data;
};

// An e-mail with a plain-text body and attachments, written out as an
// RFC 5322 message with MIME parts (multipart/mixed, UTF-8, base64).
struct TMailMessage {
    QString From;        // sender address
    QString FromName;    // optional display name
    QStringList To;      // one or more recipient addresses
    QString Subject;
    QString Body;
    QList<TMailAttachment> Attachments;

    // The message text with CRLF line ends, not yet dot-stuffed. ADate and
    // ABoundary are given so that the text is reproducible; an empty boundary
    // gets a random one.
    QByteArray ToMime(const QDateTime &ADate = QDateTime::currentDateTime(), QByteArray ABoundary = {}) const;

    // A plain address "name@domain" without blanks, brackets or line breaks.
    static bool ValidAddress(const QString &AAddress);
    // Addresses separated by commas, semicolons or blanks; false with the
    // first bad one in ABad.
    static bool ParseAddresses(const QString &AText, QStringList &AAddresses, QString &ABad);
    // A header value in RFC 2047 encoded words when it is not plain ASCII.
    static QByteArray EncodeHeader(const QString &AText);
};
