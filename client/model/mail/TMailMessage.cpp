/*
 * Builds the text of an outgoing e-mail. ToMime writes the headers, then a base64 text part and
 * one base64 part per attachment, separated by boundaries. The address helpers check and split
 * what the user typed. Header values pass through OneLine and, when not printable ASCII, through
 * EncodeHeader, so line breaks in a value cannot start a new header.
 */
#include "model/mail/TMailMessage.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <cstdlib>

namespace {

QByteArray Base64Lines(const QByteArray &AData)
{
    const QByteArray encoded = AData.toBase64();
    QByteArray lines;
    // Each 76-character line gains a CRLF, and the reserve leaves room for that plus a last short
    // line. For example, 100 bytes encode to 136 characters, written as lines of 76 and 60.
    lines.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

bool IsPlainAscii(const QString &AText)
{
    // Only 0x20 to 0x7E count, so a tab or an accented letter sends the text to encoded words.
    for (const QChar c : AText)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Line breaks in a header value would start a new header: they become blanks.
QString OneLine(QString AText)
{
    AText.replace(QLatin1Char('\r'), QLatin1Char(' '));
    AText.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return AText;
}

QByteArray RandomToken(int ALength)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray token;
    for (int i = 0; i < ALength; ++i)
        token += alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))];
    return token;
}

QByteArray QuotedParameter(const QString &AText)
{
    QString text = OneLine(AText);
    // Quotes and backslashes are dropped so the name cannot end the quoted name and filename
    // parameters early.
    text.remove(QLatin1Char('"'));
    text.remove(QLatin1Char('\\'));
    return text.toUtf8();
}

} // namespace

bool TMailMessage::ValidAddress(const QString &AAddress)
{
    // The domain needs a dot and a last label of at least two letters, digits or hyphens, so
    // user@host without a dot is refused.
    static const QRegularExpression address(QStringLiteral(R"(^[^\s<>()\[\],;:"@]+@[A-Za-z0-9.-]+\.[A-Za-z0-9-]{2,}$)"));
    return address.match(AAddress).hasMatch();
}

bool TMailMessage::ParseAddresses(const QString &AText, QStringList &AAddresses, QString &ABad)
{
    AAddresses.clear();
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    // Runs of separators count as one, and empty pieces are skipped. A duplicate that differs only
    // in case keeps the first spelling. On a bad item, AAddresses keeps the addresses before it.
    // Text with no address returns false and leaves ABad unchanged.
    for (const QString &item : AText.split(separators, Qt::SkipEmptyParts)) {
        if (!ValidAddress(item)) {
            ABad = item;
            return false;
        }
        if (!AAddresses.contains(item, Qt::CaseInsensitive))
            AAddresses << item;
    }
    return !AAddresses.isEmpty();
}

QByteArray TMailMessage::EncodeHeader(const QString &AText)
{
    const QString text = OneLine(AText);
    if (IsPlainAscii(text))
        return text.toLatin1();
    // Encoded words of at most 75 characters, cut between characters.
    QList<QByteArray> words;
    QString chunk;
    for (const QChar c : text) {
        // Each word holds at most 45 UTF-8 bytes. 45 bytes give 60 base64 characters, and the 12
        // of the =?UTF-8?B? and ?= wrapper make 72, within the 75 limit. No cut falls before a low
        // surrogate, so a surrogate pair is never split.
        if ((chunk + c).toUtf8().size() > 45 && !c.isLowSurrogate()) {
            words << "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
            chunk.clear();
        }
        chunk += c;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
    return words.join("\r\n ");
}

QByteArray TMailMessage::ToMime(const QDateTime &ADate, QByteArray ABoundary) const
{
    if (ABoundary.isEmpty())
        ABoundary = "=_quenlora_" + RandomToken(24);
    const QString domain = From.section(QLatin1Char('@'), 1);
    QByteArray mime;
    const QByteArray from = From.toLatin1();
    mime += "From: " + (FromName.trimmed().isEmpty() ? from : EncodeHeader(FromName.trimmed()) + " <" + from + ">")
            + "\r\n";
    QList<QByteArray> to;
    for (const QString &address : To)
        to << address.toLatin1();
    mime += "To: " + to.join(", ") + "\r\n";
    mime += "Subject: " + EncodeHeader(Subject) + "\r\n";
    // offsetFromUtc is in seconds. For example, -10800 becomes -180 minutes and the zone -0300.
    const int offset = ADate.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps day and month names in English whatever the system language.
    mime += "Date: " + QLocale::c().toString(ADate, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
            + zone.toLatin1() + "\r\n";
    mime += "Message-ID: <" + RandomToken(20) + "@" + (domain.isEmpty() ? QByteArray("quenlora") : domain.toLatin1())
            + ">\r\n";
    mime += "MIME-Version: 1.0\r\n";
    mime += "Content-Type: multipart/mixed; boundary=\"" + ABoundary + "\"\r\n";
    mime += "\r\n";
    mime += "--" + ABoundary + "\r\n";
    mime += "Content-Type: text/plain; charset=UTF-8\r\n";
    mime += "Content-Transfer-Encoding: base64\r\n\r\n";
    QString body = Body;
    // CRLF is first turned into LF so that existing CRLF is not doubled: a\r\nb\nc becomes
    // a\r\nb\r\nc.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    mime += Base64Lines(body.toUtf8());
    for (const TMailAttachment &attachment : Attachments) {
        const QByteArray name = QuotedParameter(attachment.FileName);
        // A non-ASCII name is written as encoded words here and also, below, as a UTF-8
        // percent-encoded filename* parameter.
        const QByteArray encodedName = IsPlainAscii(attachment.FileName) ? name : EncodeHeader(attachment.FileName);
        mime += "--" + ABoundary + "\r\n";
        mime += "Content-Type: " + attachment.MimeType.toLatin1() + "; name=\"" + encodedName + "\"\r\n";
        mime += "Content-Disposition: attachment; filename=\"" + encodedName + "\"";
        if (!IsPlainAscii(attachment.FileName))
            mime += ";\r\n filename*=UTF-8''" + QUrl::toPercentEncoding(attachment.FileName);
        mime += "\r\n";
        mime += "Content-Transfer-Encoding: base64\r\n\r\n";
        mime += Base64Lines(attachment.Data);
    }
    mime += "--" + ABoundary + "--\r\n";
    return mime;
}
