// The e-mail unit against a local SMTP server started by the test: what the
// server receives (envelope, headers, attachment bytes), the TLS and AUTH
// exchange, and the messages of the failures a user meets.
#include "model/mail/TMailMessage.h"
#include "model/mail/TModelMailSmtp.h"

#include "SmtpTestServer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QtTest>

class TestMailSmtp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sends_data();
    void sends();
    void failures_data();
    void failures();
    void headersOfNonAsciiText();

private:
    QTemporaryDir FDir;
    QSslCertificate FCertificate;
    QSslKey FKey;
    QByteArray FPdf;

    // The message has two recipients, a non-ASCII sender name and subject, a body with a line
    // holding only a dot, and FPdf as its attachment. A fresh copy is built per call, so each
    // scenario can alter its own.
    TMailMessage Message() const
    {
        TMailMessage message;
        message.From = QStringLiteral("comercial@aqualab.com.br");
        message.FromName = QStringLiteral("Aqualab Laboratório");
        message.To = {QStringLiteral("cliente@vaaleverde.com.br"), QStringLiteral("qualidade@valeverde.com.br")};
        message.Subject = QStringLiteral("Proposta Comercial nº 002/2025");
        message.Body = QStringLiteral("Prezado cliente,\n.\nSegue a proposta em anexo.");
        message.Attachments.append({QStringLiteral("Proposta Comercial 002-2025.pdf"), QStringLiteral("application/pdf"),
                                    FPdf});
        return message;
    }

    // Certificate and key are copied before listening because the server applies them to each
    // accepted socket; port 0 picks a free port.
    void Prepare(SmtpTestServer &AServer) const
    {
        AServer.Certificate = FCertificate;
        AServer.Key = FKey;
        QVERIFY(AServer.listen(QHostAddress::LocalHost, 0));
    }
};

// The attachment's bytes as the recipient's program decodes them.
static QByteArray AttachmentOf(const QByteArray &AData)
{
    const qsizetype disposition = AData.indexOf("Content-Disposition: attachment");
    if (disposition < 0)
        return {};
    // Skips the attachment part's headers up to the blank line, then decodes up to the next
    // boundary line. A message without the attachment header gives an empty array.
    const qsizetype start = AData.indexOf("\r\n\r\n", disposition) + 4;
    const qsizetype end = AData.indexOf("\r\n--", start);
    return QByteArray::fromBase64(AData.mid(start, end - start));
}

void TestMailSmtp::initTestCase()
{
    QVERIFY(FDir.isValid());
    // The client trusts the test's certificate as if a CA had signed it.
    QVERIFY(SmtpTestCertificate(FDir.path(), FCertificate, FKey));

    // A "PDF" with every byte value and a line that starts with a dot.
    FPdf = "%PDF-1.4\r\n.\r\n";
    // 256 * 40 = 10240 bytes cycling through 0..255, so each byte value appears 40 times, after a
    // header and a dot-only line.
    for (int i = 0; i < 256 * 40; ++i)
        FPdf += char(i % 256);
}

void TestMailSmtp::sends_data()
{
    QTest::addColumn<bool>("implicitTls");
    QTest::addColumn<bool>("plain");
    QTest::newRow("STARTTLS, AUTH PLAIN") << false << true;
    QTest::newRow("STARTTLS, AUTH LOGIN") << false << false;
    QTest::newRow("implicit TLS") << true << true;
}

void TestMailSmtp::sends()
{
    QFETCH(bool, implicitTls);
    QFETCH(bool, plain);
    SmtpTestServer server;
    server.ImplicitTls = implicitTls;
    Prepare(server);
    if (!plain) {
        // A LOGIN-only server with a non-ASCII password: the client must choose LOGIN and send the
        // password's UTF-8 bytes, which Check compares byte for byte.
        server.Mechanisms = "LOGIN";
        server.Password = "só LOGIN";
    }

    TMailSettings settings;
    settings.Host = QStringLiteral("127.0.0.1");
    settings.Port = server.serverPort();
    settings.Seguranca = implicitTls ? TMailSettings::Security::Tls : TMailSettings::Security::StartTls;
    settings.User = QString::fromUtf8(server.User);
    settings.Password = QString::fromUtf8(server.Password);

    TModelMailSmtp smtp;
    QList<int> progress;
    connect(&smtp, &TModelMailSmtp::Progress, this, [&](int APercent, const QString &) { progress << APercent; });
    QSignalSpy finished(&smtp, &TModelMailSmtp::Finished);
    smtp.Send(settings, Message());
    QVERIFY(finished.wait(20000));
    // Finished carries a success flag and, on failure, the reason, which is printed if this check
    // fails.
    QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(finished.at(0).at(1).toString()));
    QCOMPARE(finished.size(), 1);
    // Progress must end at 100 and never go back.
    QCOMPARE(progress.last(), 100);
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));

    QVERIFY(server.Authenticated);
    QVERIFY(!server.AuthenticatedInClear);
    QCOMPARE(server.MailFrom, QByteArray("comercial@aqualab.com.br"));
    QCOMPARE(server.Recipients,
             (QList<QByteArray>{"cliente@vaaleverde.com.br", "qualidade@valeverde.com.br"}));
    // The exchange: STARTTLS first (in clear), then everything over TLS.
    const QString transcript = server.Transcript.join(QLatin1Char('\n'));
    if (!implicitTls) {
        // Index 0 is the first command, sent in clear. STARTTLS must follow directly, and every
        // later line must be marked as sent over TLS.
        QVERIFY2(server.Transcript.value(1) == u"C: STARTTLS", qPrintable(transcript));
        for (int i = 2; i < server.Transcript.size(); ++i)
            QVERIFY2(server.Transcript.at(i).startsWith(u"C[tls]: "), qPrintable(transcript));
    }
    QVERIFY2(transcript.contains(plain ? QStringLiteral("AUTH PLAIN ") : QStringLiteral("AUTH LOGIN")),
             qPrintable(transcript));

    const QByteArray data = server.Data;
    // The non-ASCII subject must go out as UTF-8 base64 encoded words.
    QVERIFY(data.contains("Subject: =?UTF-8?B?"));
    QVERIFY(data.contains("To: cliente@vaaleverde.com.br, qualidade@valeverde.com.br\r\n"));
    QVERIFY(data.contains("filename=\"Proposta Comercial 002-2025.pdf\""));
    // Byte-for-byte equality with FPdf shows that every byte value survived the encoding.
    QCOMPARE(AttachmentOf(data), FPdf);
    // The subject decodes to the text given.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
    QString subject;
    // The Subject header is taken up to the Date header that follows it, folded lines included.
    // The decoded payloads of its encoded words are then joined in order.
    const qsizetype from = data.indexOf("Subject: ");
    const QString header = QString::fromLatin1(data.mid(from, data.indexOf("\r\nDate:") - from));
    for (auto it = word.globalMatch(header); it.hasNext();)
        subject += QString::fromUtf8(QByteArray::fromBase64(it.next().captured(1).toLatin1()));
    QCOMPARE(subject, QStringLiteral("Proposta Comercial nº 002/2025"));
}

void TestMailSmtp::failures_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused login") << "wrong password" << "recusou o usuário ou a senha";
    QTest::newRow("unreachable host") << "closed port" << "Não foi possível falar com o servidor de e-mail";
    QTest::newRow("no STARTTLS offered") << "no starttls" << "não oferece STARTTLS";
    QTest::newRow("password without TLS") << "no security" << "não é enviada sem criptografia";
    QTest::newRow("bad recipient") << "bad recipient" << "não é válido";
    QTest::newRow("no server configured") << "no host" << "não está configurado";
}

void TestMailSmtp::failures()
{
    QFETCH(QString, scenario);
    QFETCH(QString, message);
    SmtpTestServer server;
    // Only the no-STARTTLS scenario drops the advertisement; every other row keeps the default
    // server.
    server.OfferStartTls = scenario != u"no starttls";
    Prepare(server);

    TMailSettings settings;
    settings.Host = QStringLiteral("127.0.0.1");
    settings.Port = server.serverPort();
    settings.User = QString::fromUtf8(server.User);
    settings.Password = scenario == u"wrong password" ? QStringLiteral("errada") : QString::fromUtf8(server.Password);
    settings.TimeoutMs = 10000;
    TMailMessage mail = Message();
    if (scenario == u"closed port") {
        // Binding a probe to a free port and then closing it yields a port that nothing listens
        // on, so the connection is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        settings.Port = probe.serverPort();
        probe.close();
    }
    if (scenario == u"no security")
        settings.Seguranca = TMailSettings::Security::None;
    if (scenario == u"bad recipient")
        mail.To = {QStringLiteral("cliente@exemplo.com.br\r\nRCPT TO:<outro@x.com>")};
    if (scenario == u"no host")
        settings.Host.clear();

    // SendAndWait returns the error text, which must contain the row's message.
    const QString error = TModelMailSmtp::SendAndWait(settings, mail);
    QVERIFY2(error.contains(message), qPrintable(error));
    // No scenario may let a message, a recipient or a clear-text login reach the server.
    QVERIFY(server.Data.isEmpty());
    QVERIFY(server.Recipients.isEmpty());
    QVERIFY(!server.AuthenticatedInClear);
}

void TestMailSmtp::headersOfNonAsciiText()
{
    // Long accented subjects become several encoded words of at most 75
    // characters; line breaks never reach a header.
    const QString subject = QStringLiteral("Solicitação de Ensaio nº SE-0101/2025 — Análise crítica e declaração "
                                           "de conformidade\r\nBcc: intruso@x.com");
    const QByteArray header = TMailMessage::EncodeHeader(subject);
    // The CRLF inside the subject must not survive as a header break that would start a Bcc line.
    QVERIFY(!header.contains("\r\nBcc"));
    // Lines are split on LF and trimmed, so folding whitespace and the CR do not count toward the
    // 75-character limit of an encoded word.
    for (const QByteArray &line : header.split('\n'))
        QVERIFY2(line.trimmed().size() <= 75, line.constData());
    QStringList addresses;
    QString bad;
    // Both ; and , separate addresses, and a repeated address is dropped, keeping first-seen
    // order.
    QVERIFY(TMailMessage::ParseAddresses(QStringLiteral("a@b.com.br; c@d.org, a@b.com.br"), addresses, bad));
    QCOMPARE(addresses, (QStringList{QStringLiteral("a@b.com.br"), QStringLiteral("c@d.org")}));
    // An entry without @ makes parsing fail, and that entry is returned in bad.
    QVERIFY(!TMailMessage::ParseAddresses(QStringLiteral("a@b.com.br, sem-arroba"), addresses, bad));
    QCOMPARE(bad, QStringLiteral("sem-arroba"));
}

// Runs under QCoreApplication, since no widget is needed.
QTEST_GUILESS_MAIN(TestMailSmtp)
#include "tst_mail_smtp.moc"
