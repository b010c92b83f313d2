/*
 * Sends one e-mail over SMTP without blocking. Send checks the settings and the message, opens the
 * socket and starts the timer. From then on, each server reply, read in OnReadyRead, moves the
 * state machine in OnReply: greeting, EHLO, optional STARTTLS and a second EHLO, optional AUTH,
 * MAIL FROM, one RCPT TO per recipient, DATA, the dot-stuffed body and QUIT. Every socket event
 * restarts the timer. Fail or Succeed ends the run by returning to Idle and emitting Finished, and
 * once FDone is set a later error counts as success. SendAndWait wraps all this in a local event
 * loop.
 */
#include "model/mail/TModelMailSmtp.h"

#include <QEventLoop>
#include <QHostInfo>

#include <algorithm>
#include <utility>

namespace {

QByteArray DotStuffed(const QByteArray &AMime)
{
    QByteArray out;
    out.reserve(AMime.size() + 64);
    bool lineStart = true;
    for (const char c : AMime) {
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = c == '\n';
    }
    if (!out.endsWith("\r\n"))
        out += "\r\n";
    return out + ".\r\n";
}

QString ServerSays(const QStringList &ALines)
{
    return ALines.join(QLatin1Char(' ')).simplified();
}

} // namespace

TMailSettings::Security TMailSettings::SecurityFromText(const QString &AText)
{
    const QString text = AText.trimmed().toUpper();
    // The text is trimmed and upper-cased first, so " ssl " gives Tls. Any other text, empty
    // included, gives StartTls.
    if (text == u"TLS" || text == u"SSL" || text == u"SSL/TLS")
        return Security::Tls;
    if (text == u"NENHUMA" || text == u"NONE")
        return Security::None;
    return Security::StartTls;
}

TModelMailSmtp::TModelMailSmtp(QObject *AParent) : QObject(AParent)
{
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        Fail(QStringLiteral("O servidor de e-mail %1 não respondeu a tempo.").arg(FSettings.Host));
    });
}

TModelMailSmtp::~TModelMailSmtp()
{
    if (FSocket)
        FSocket->abort();
}

void TModelMailSmtp::Send(const TMailSettings &ASettings, const TMailMessage &AMessage)
{
    if (Running())
        return;
    FSettings = ASettings;
    FMessage = AMessage;
    FBuffer.clear();
    FReplyLines.clear();
    FCapabilities.clear();
    FRecipient = 0;
    FDone = false;
    FState = State::Greeting;

    auto refuse = [this](const QString &AError) {
        // Reported after Send returns, as every other outcome is.
        QMetaObject::invokeMethod(this, [this, AError] { Fail(AError); }, Qt::QueuedConnection);
    };
    if (FSettings.Host.trimmed().isEmpty())
        return refuse(QStringLiteral("O servidor de e-mail (SMTP) não está configurado: informe-o nas "
                                     "Configurações Gerais do Sistema."));
    if (!TMailMessage::ValidAddress(FMessage.From))
        return refuse(QStringLiteral("O endereço do remetente \"%1\" não é válido: confira as Configurações Gerais "
                                     "do Sistema.").arg(FMessage.From));
    if (FMessage.To.isEmpty())
        return refuse(QStringLiteral("Informe o e-mail do destinatário."));
    for (const QString &address : std::as_const(FMessage.To))
        if (!TMailMessage::ValidAddress(address))
            return refuse(QStringLiteral("O e-mail do destinatário \"%1\" não é válido.").arg(address));
    // A user name means a password will be sent, so plain-text transport is refused here, before
    // any connection is made.
    if (!FSettings.User.isEmpty() && FSettings.Seguranca == TMailSettings::Security::None)
        return refuse(QStringLiteral("A senha do e-mail não é enviada sem criptografia: escolha STARTTLS ou TLS nas "
                                     "Configurações Gerais do Sistema."));

    FSocket = new QSslSocket(this);
    connect(FSocket, &QSslSocket::connected, this, &TModelMailSmtp::OnConnected);
    connect(FSocket, &QSslSocket::encrypted, this, &TModelMailSmtp::OnEncrypted);
    connect(FSocket, &QSslSocket::readyRead, this, &TModelMailSmtp::OnReadyRead);
    connect(FSocket, &QSslSocket::bytesWritten, this, &TModelMailSmtp::OnBytesWritten);
    connect(FSocket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // Once the server has accepted the message, a dropped connection, such as the server
        // closing during QUIT, still counts as a success.
        if (FDone)
            return Succeed();
        Fail(QStringLiteral("Não foi possível falar com o servidor de e-mail %1:%2: %3")
                 .arg(FSettings.Host).arg(FSettings.Port).arg(FSocket->errorString()));
    });
    connect(FSocket, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &AErrors) {
        QStringList texts;
        for (const QSslError &error : AErrors)
            texts << error.errorString();
        Fail(QStringLiteral("O certificado do servidor de e-mail %1 não é confiável: %2")
                 .arg(FSettings.Host, texts.join(QStringLiteral("; "))));
    });
    FTimer.start(FSettings.TimeoutMs);
    emit Progress(5, QStringLiteral("Conectando a %1...").arg(FSettings.Host));
    // Tls encrypts from the start. StartTls and None connect in plain text, and StartTls upgrades
    // the connection after the first EHLO.
    if (FSettings.Seguranca == TMailSettings::Security::Tls)
        FSocket->connectToHostEncrypted(FSettings.Host, quint16(FSettings.Port));
    else
        FSocket->connectToHost(FSettings.Host, quint16(FSettings.Port));
}

void TModelMailSmtp::Cancel()
{
    if (Running())
        Fail(QStringLiteral("Envio cancelado."));
}

void TModelMailSmtp::OnConnected()
{
    FTimer.start(FSettings.TimeoutMs);
}

void TModelMailSmtp::OnEncrypted()
{
    FTimer.start(FSettings.TimeoutMs);
    // Only the STARTTLS upgrade sends EHLO here. With implicit TLS the state is still Greeting,
    // and the server's 220 comes next.
    if (FState == State::EhloTls)
        Command("EHLO " + QHostInfo::localHostName().toLatin1().replace(' ', '-') + "\r\n", State::EhloTls);
}

void TModelMailSmtp::OnReadyRead()
{
    if (!FSocket)
        return;
    FTimer.start(FSettings.TimeoutMs);
    FBuffer += FSocket->readAll();
    // Caps the unparsed reply at 1 MiB (1 << 20 bytes), so a server that never sends CRLF cannot
    // make the buffer grow without end.
    if (FBuffer.size() > 1 << 20)
        return Fail(QStringLiteral("O servidor de e-mail enviou uma resposta inválida."));
    qsizetype end;
    while (FSocket && (end = FBuffer.indexOf("\r\n")) >= 0) {
        const QByteArray line = FBuffer.left(end);
        FBuffer.remove(0, end + 2);
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        if (!ok || line.size() < 3)
            return Fail(QStringLiteral("O servidor de e-mail enviou uma resposta inválida: %1")
                            .arg(QString::fromUtf8(line.left(80))));
        // Keeps the text after the code and its separator: 250-AUTH PLAIN LOGIN keeps AUTH PLAIN
        // LOGIN. A dash in the fourth place marks a continuation line, and lines are gathered
        // until one without it.
        FReplyLines << QString::fromUtf8(line.mid(4));
        if (line.size() > 3 && line.at(3) == '-')
            continue;
        const QStringList lines = std::exchange(FReplyLines, {});
        const State before = FState;
        OnReply(code, ServerSays(lines));
        // Nothing the server sent before the TLS handshake is kept after it.
        if (before == State::StartTls) {
            // Otherwise reply lines that arrived before the handshake would be taken as answers to
            // the encrypted EHLO.
            FBuffer.clear();
            return;
        }
    }
}

void TModelMailSmtp::Command(const QByteArray &ALine, State ANext)
{
    FState = ANext;
    FSocket->write(ALine);
}

void TModelMailSmtp::OnReply(int ACode, const QString &AText)
{
    const QString said = QStringLiteral("%1 %2").arg(ACode).arg(AText);
    const QByteArray ehlo = "EHLO " + QHostInfo::localHostName().toLatin1().replace(' ', '-') + "\r\n";
    switch (FState) {
    case State::Greeting:
        if (ACode != 220)
            return Fail(QStringLiteral("O servidor de e-mail recusou a conexão: %1").arg(said));
        emit Progress(15, QStringLiteral("Conectado a %1.").arg(FSettings.Host));
        FCapabilities.clear();
        return Command(ehlo, State::Ehlo);
    case State::Ehlo:
    case State::EhloTls:
        if (ACode != 250)
            return Fail(QStringLiteral("O servidor de e-mail recusou a saudação: %1").arg(said));
        // All reply lines are joined and split into upper-case words, so the capabilities form one
        // flat list. For example, 250-srv, 250-AUTH PLAIN LOGIN and 250 STARTTLS give SRV, AUTH,
        // PLAIN, LOGIN, STARTTLS.
        FCapabilities = AText.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return AfterEhlo();
    case State::StartTls:
        if (ACode != 220)
            return Fail(QStringLiteral("O servidor de e-mail recusou o STARTTLS: %1").arg(said));
        emit Progress(25, QStringLiteral("Iniciando a conexão segura..."));
        // The state moves to EhloTls before the handshake. That way OnEncrypted sends the second
        // EHLO, and its reply goes through AfterEhlo with isEncrypted now true.
        FState = State::EhloTls;
        FSocket->startClientEncryption();
        return;
    case State::AuthPlain:
    case State::AuthPassword:
        if (ACode != 235)
            return Fail(QStringLiteral("O servidor de e-mail recusou o usuário ou a senha: %1").arg(said));
        emit Progress(40, QStringLiteral("Usuário aceito."));
        return Command("MAIL FROM:<" + FMessage.From.toLatin1() + ">\r\n", State::MailFrom);
    case State::AuthLogin:
        if (ACode != 334)
            return Fail(QStringLiteral("O servidor de e-mail recusou a autenticação: %1").arg(said));
        // AUTH LOGIN sends the user and then the password, each in base64 on its own line after a
        // 334 prompt. A 235 then accepts both.
        return Command(FSettings.User.toUtf8().toBase64() + "\r\n", State::AuthUser);
    case State::AuthUser:
        if (ACode != 334)
            return Fail(QStringLiteral("O servidor de e-mail recusou o usuário ou a senha: %1").arg(said));
        return Command(FSettings.Password.toUtf8().toBase64() + "\r\n", State::AuthPassword);
    case State::MailFrom:
        if (ACode != 250)
            return Fail(QStringLiteral("O servidor de e-mail recusou o remetente %1: %2").arg(FMessage.From, said));
        FRecipient = 0;
        return Command("RCPT TO:<" + FMessage.To.at(0).toLatin1() + ">\r\n", State::RcptTo);
    case State::RcptTo:
        if (ACode != 250 && ACode != 251)
            return Fail(QStringLiteral("O servidor de e-mail recusou o destinatário %1: %2")
                            .arg(FMessage.To.at(FRecipient), said));
        if (++FRecipient < FMessage.To.size())
            return Command("RCPT TO:<" + FMessage.To.at(FRecipient).toLatin1() + ">\r\n", State::RcptTo);
        return Command("DATA\r\n", State::Data);
    case State::Data: {
        if (ACode != 354)
            return Fail(QStringLiteral("O servidor de e-mail recusou a mensagem: %1").arg(said));
        emit Progress(50, QStringLiteral("Enviando a mensagem..."));
        const QByteArray body = DotStuffed(FMessage.ToMime());
        FBodySize = body.size();
        FBodyWritten = 0;
        FState = State::Body;
        FSocket->write(body);
        return;
    }
    case State::Body:
        if (ACode != 250)
            return Fail(QStringLiteral("O servidor de e-mail não aceitou a mensagem: %1").arg(said));
        FDone = true;
        emit Progress(95, QStringLiteral("Mensagem aceita pelo servidor."));
        return Command("QUIT\r\n", State::Quit);
    case State::Quit:
        return Succeed();
    case State::Idle:
        return;
    }
}

void TModelMailSmtp::AfterEhlo()
{
    const bool encrypted = FSocket->isEncrypted();
    if (FSettings.Seguranca == TMailSettings::Security::StartTls && !encrypted) {
        // With StartTls chosen, the message is never sent unencrypted: a server that does not
        // offer STARTTLS ends the run.
        if (!FCapabilities.contains(QStringLiteral("STARTTLS")))
            return Fail(QStringLiteral("O servidor de e-mail %1 não oferece STARTTLS; a mensagem não foi enviada "
                                       "sem criptografia.").arg(FSettings.Host));
        return Command("STARTTLS\r\n", State::StartTls);
    }
    if (!FSettings.User.isEmpty())
        return Authenticate();
    emit Progress(40, QStringLiteral("Conectado."));
    Command("MAIL FROM:<" + FMessage.From.toLatin1() + ">\r\n", State::MailFrom);
}

void TModelMailSmtp::Authenticate()
{
    emit Progress(30, QStringLiteral("Autenticando..."));
    // EHLO's AUTH line lists the mechanisms ("AUTH PLAIN LOGIN").
    if (FCapabilities.contains(QStringLiteral("PLAIN")) || !FCapabilities.contains(QStringLiteral("LOGIN"))) {
        const QByteArray token = QByteArray(1, '\0') + FSettings.User.toUtf8() + QByteArray(1, '\0')
                                 + FSettings.Password.toUtf8();
        return Command("AUTH PLAIN " + token.toBase64() + "\r\n", State::AuthPlain);
    }
    Command("AUTH LOGIN\r\n", State::AuthLogin);
}

void TModelMailSmtp::OnBytesWritten(qint64 ABytes)
{
    if (FState != State::Body || FBodySize <= 0)
        return;
    FTimer.start(FSettings.TimeoutMs);
    FBodyWritten += ABytes;
    // Progress runs from 50 to 95 over the body. For example, 500 of 1000 bytes written gives 50 +
    // 22500 / 1000 = 72, and min keeps the value at 95 or below.
    emit Progress(50 + int(45 * std::min<qint64>(FBodyWritten, FBodySize) / FBodySize),
                  QStringLiteral("Enviando a mensagem..."));
}

void TModelMailSmtp::Fail(const QString &AError)
{
    // Because the first outcome returns the state to Idle, a later timeout, socket error or cancel
    // does nothing.
    if (FState == State::Idle)
        return;
    if (FDone)
        return Succeed();   // the message was accepted; only the goodbye failed
    FState = State::Idle;
    FTimer.stop();
    if (FSocket) {
        // Signals are disconnected first so the abort cannot call back into this object.
        // deleteLater lets the socket finish any signal it may be emitting now.
        FSocket->disconnect(this);
        FSocket->abort();
        FSocket->deleteLater();
    }
    emit Finished(false, AError);
}

void TModelMailSmtp::Succeed()
{
    if (FState == State::Idle)
        return;
    FState = State::Idle;
    FTimer.stop();
    if (FSocket) {
        FSocket->disconnect(this);
        // disconnectFromHost lets pending output go out before closing, unlike the abort in Fail.
        FSocket->disconnectFromHost();
        FSocket->deleteLater();
    }
    emit Progress(100, QStringLiteral("E-mail enviado."));
    emit Finished(true, QString());
}

QString TModelMailSmtp::SendAndWait(const TMailSettings &ASettings, const TMailMessage &AMessage)
{
    TModelMailSmtp smtp;
    QEventLoop loop;
    QString result;
    connect(&smtp, &TModelMailSmtp::Finished, &loop, [&](bool AOk, const QString &AError) {
        result = AOk ? QString() : AError;
        loop.quit();
    });
    smtp.Send(ASettings, AMessage);
    // Blocks the caller until Finished while still processing events. The result is empty on
    // success and holds the error text otherwise.
    loop.exec();
    return result;
}
