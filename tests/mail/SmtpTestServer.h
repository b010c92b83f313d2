/*
 * Provides a throwaway TLS certificate and a scripted SMTP peer that the mail tests talk to over
 * loopback. The certificate and key must be assigned before a client connects, because
 * incomingConnection copies them onto each accepted socket. A connection flows from
 * incomingConnection, which resets the session state and greets, through Read, which splits
 * buffered bytes into CRLF command lines or a dot-terminated DATA block, to Command. Command
 * answers each verb and records the envelope, the message and the authentication results in public
 * fields that the tests inspect afterwards.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QTcpServer>

// A self-signed certificate for 127.0.0.1 made with openssl in ADir, and
// trusted by this process's TLS clients from then on.
inline bool SmtpTestCertificate(const QString &ADir, QSslCertificate &ACertificate, QSslKey &AKey)
{
    const QString cert = ADir + QStringLiteral("/cert.pem");
    const QString key = ADir + QStringLiteral("/key.pem");
    QProcess openssl;
    openssl.setStandardErrorFile(QProcess::nullDevice());
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"), key,
                   QStringLiteral("-out"), cert});
    // Gives up after 60 s or on a non-zero exit, leaving ACertificate and AKey untouched.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return false;
    ACertificate = QSslCertificate::fromPath(cert).value(0);
    QFile keyFile(key);
    if (!keyFile.open(QIODevice::ReadOnly))
        return false;
    AKey = QSslKey(keyFile.readAll(), QSsl::Rsa);
    if (ACertificate.isNull() || AKey.isNull())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(ACertificate);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

// A small SMTP server for tests: one session at a time, STARTTLS or implicit
// TLS with a given certificate, AUTH PLAIN/LOGIN against one user, and a
// transcript of what the client said (and whether the line came over TLS).
class SmtpTestServer : public QTcpServer {
public:
    // Read when a client connects, so it must be set before then.
    bool ImplicitTls = false;
    bool OfferStartTls = true;
    QByteArray Mechanisms = "PLAIN LOGIN";
    QByteArray User = "lab@example.com";
    QByteArray Password = "s3nha-do-teste";
    QSslCertificate Certificate;
    QSslKey Key;

    QStringList Transcript;          // "C: EHLO x" / "C[tls]: AUTH PLAIN ..."
    QByteArray MailFrom;
    QList<QByteArray> Recipients;
    QByteArray Data;                 // the message as received, before un-stuffing
    // Sticky: set once any AUTH finishes on an unencrypted socket and never cleared, even by later
    // attempts over TLS.
    bool AuthenticatedInClear = false;
    // Result of the most recent credential check; a later failed attempt overwrites an earlier
    // success.
    bool Authenticated = false;

protected:
    void incomingConnection(qintptr AHandle) override
    {
        // Parented to the server, so accepted sockets are freed with it; later changes to
        // Certificate or Key only affect the next connection.
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(AHandle);
        socket->setLocalCertificate(Certificate);
        socket->setPrivateKey(Key);
        FSocket = socket;
        FBuffer.clear();
        FInData = false;
        FAuthLogin = 0;
        connect(socket, &QSslSocket::readyRead, this, [this] { Read(); });
        if (ImplicitTls) {
            // With implicit TLS the client sends nothing until the handshake ends, so the greeting
            // waits for encrypted instead of being written in clear.
            connect(socket, &QSslSocket::encrypted, this, [this] { Say("220 teste ESMTP"); });
            socket->startServerEncryption();
        } else {
            Say("220 teste ESMTP");
        }
    }

private:
    QPointer<QSslSocket> FSocket;
    QByteArray FBuffer;
    bool FInData = false;
    int FAuthLogin = 0;   // 1: waiting for the user, 2: for the password
    QByteArray FLoginUser;

    void Say(const QByteArray &ALine) { FSocket->write(ALine + "\r\n"); }

    void Read()
    {
        // One readyRead can carry several pipelined commands or only part of one, so all bytes are
        // appended and then consumed in a loop.
        FBuffer += FSocket->readAll();
        while (FSocket) {
            if (FInData) {
                // Example: the buffer "hi\r\n.\r\nQUIT\r\n" gives end 2 and Data "hi\r\n", where
                // the last line keeps its CRLF; removing end+5 = 7 bytes leaves "QUIT\r\n" for the
                // next pass.
                const qsizetype end = FBuffer.indexOf("\r\n.\r\n");
                if (end < 0)
                    return;
                Data = FBuffer.left(end + 2);
                FBuffer.remove(0, end + 5);
                FInData = false;
                Say("250 2.0.0 aceita");
                continue;
            }
            const qsizetype end = FBuffer.indexOf("\r\n");
            if (end < 0)
                return;
            const QByteArray line = FBuffer.left(end);
            FBuffer.remove(0, end + 2);
            Command(line);
        }
    }

    void Check(const QByteArray &AUser, const QByteArray &APassword)
    {
        // isEncrypted is read when the credentials arrive, so a client that authenticated before
        // STARTTLS is still recorded even if it later succeeds over TLS.
        AuthenticatedInClear = AuthenticatedInClear || !FSocket->isEncrypted();
        Authenticated = AUser == User && APassword == Password;
        Say(Authenticated ? "235 2.7.0 ok" : "535 5.7.8 Authentication credentials invalid");
    }

    void Command(const QByteArray &ALine)
    {
        Transcript << (FSocket->isEncrypted() ? QStringLiteral("C[tls]: ") : QStringLiteral("C: "))
                          + QString::fromUtf8(ALine);
        // During a LOGIN exchange the next lines are bare base64 answers, not commands, so they
        // are handled before any verb parsing.
        if (FAuthLogin == 1) {
            FLoginUser = QByteArray::fromBase64(ALine);
            FAuthLogin = 2;
            return Say("334 UGFzc3dvcmQ6");
        }
        if (FAuthLogin == 2) {
            FAuthLogin = 0;
            return Check(FLoginUser, QByteArray::fromBase64(ALine));
        }
        // The verb is the upper-cased text before the first space, or the whole line when there is
        // none: "ehlo x" gives EHLO and a bare "quit" gives QUIT.
        const QByteArray verb = ALine.left(ALine.indexOf(' ') < 0 ? ALine.size() : ALine.indexOf(' ')).toUpper();
        if (verb == "EHLO") {
            Say("250-teste");
            if (OfferStartTls && !FSocket->isEncrypted())
                Say("250-STARTTLS");
            Say("250-AUTH " + Mechanisms);
            return Say("250 SIZE 10485760");
        }
        if (verb == "STARTTLS") {
            Say("220 2.0.0 pronto");
            // The 220 reply must leave in clear before the handshake starts, so it is flushed
            // first.
            FSocket->flush();
            FSocket->startServerEncryption();
            return;
        }
        if (verb == "AUTH") {
            const QList<QByteArray> parts = ALine.split(' ');
            if (parts.value(1).toUpper() == "PLAIN") {
                // A PLAIN response decodes to authorization identity, user and password separated
                // by NUL bytes; "\0u\0p" splits into "", "u" and "p", so fields 1 and 2 are
                // compared.
                const QList<QByteArray> fields = QByteArray::fromBase64(parts.value(2)).split('\0');
                return Check(fields.value(1), fields.value(2));
            }
            // Any mechanism other than PLAIN, LOGIN included, enters the two-step prompts handled
            // at the top of Command.
            FAuthLogin = 1;
            return Say("334 VXNlcm5hbWU6");
        }
        if (verb == "MAIL") {
            // Takes the text between the first < and the first >: in "MAIL FROM:<x@y>" they sit at
            // 10 and 14, so mid(11, 3) yields x@y.
            MailFrom = ALine.mid(ALine.indexOf('<') + 1, ALine.indexOf('>') - ALine.indexOf('<') - 1);
            return Say("250 2.1.0 ok");
        }
        if (verb == "RCPT") {
            Recipients << ALine.mid(ALine.indexOf('<') + 1, ALine.indexOf('>') - ALine.indexOf('<') - 1);
            return Say("250 2.1.5 ok");
        }
        if (verb == "DATA") {
            FInData = true;
            return Say("354 envie");
        }
        if (verb == "QUIT") {
            Say("221 2.0.0 tchau");
            FSocket->disconnectFromHost();
            return;
        }
        Say("502 5.5.2 comando desconhecido");
    }
};
