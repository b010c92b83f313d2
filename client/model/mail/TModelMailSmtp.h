#pragma once

#include "core/ExceptionQuenlora.h"
#include "model/mail/TMailMessage.h"

#include <QObject>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>

// How to reach the laboratory's outgoing mail server; kept in the general
// settings (table "configuracoes", columns SMTP_*), the password enciphered
// like every stored secret.
struct TMailSettings {
    enum class Security { None, StartTls, Tls };
    QString Host;
    int Port = 587;
    Security Seguranca = Security::StartTls;
    QString User;        // empty: no authentication
    QString Password;    // in clear, only in memory
    QString From;        // sender address
    QString FromName;
    int TimeoutMs = 30000;

    // "STARTTLS", "TLS"/"SSL" or "NENHUMA" (any case); STARTTLS when empty.
    static Security SecurityFromText(const QString &AText);
};

// A minimal SMTP client (RFC 5321) on Qt's sockets: EHLO, STARTTLS or
// implicit TLS with the system's certificate checks, AUTH PLAIN or LOGIN,
// one message to one or more recipients. Asynchronous: Progress while it
// works, Finished once, on the thread that called Send.
//
// Credentials never travel over a connection without TLS: a user name with
// security "NENHUMA" fails before connecting, and a server that does not
// offer STARTTLS when asked for it is refused rather than used in clear.
class TModelMailSmtp final : public QObject {
    Q_OBJECT
public:
    QUENLORA_UNIT("TModelMailSmtp", "Quenlora.Model.Mail.Smtp")

    explicit TModelMailSmtp(QObject *AParent = nullptr);
    ~TModelMailSmtp() override;

    // Starts sending; a second call while one runs is ignored.
    void Send(const TMailSettings &ASettings, const TMailMessage &AMessage);
    // Stops a running send; Finished reports "cancelled".
    void Cancel();
    bool Running() const { return FState != State::Idle; }

    // Sends and waits (an event loop of its own); returns the error message,
    // empty on success. For the command line and tests.
    static QString SendAndWait(const TMailSettings &ASettings, const TMailMessage &AMessage);

signals:
    void Progress(int APercent, const QString &AStep);
    void Finished(bool AOk, const QString &AError);

private:
    enum class State { Idle, Greeting, Ehlo, StartTls, EhloTls, AuthPlain, AuthLogin, AuthUser, AuthPassword,
                       MailFrom, RcptTo, Data, Body, Quit };

    void OnConnected();
    void OnEncrypted();
    void OnReadyRead();
    void OnReply(int ACode, const QString &AText);
    void OnBytesWritten(qint64 ABytes);
    void Command(const QByteArray &ALine, State ANext);
    void AfterEhlo();
    void Authenticate();
    void Fail(const QString &AError);
    void Succeed();

    TMailSettings FSettings;
    TMailMessage FMessage;
    QPointer<QSslSocket> FSocket;
    QTimer FTimer;
    State FState = State::Idle;
    QByteArray FBuffer;
    QStringList FReplyLines;
    QStringList FCapabilities;
    int FRecipient = 0;
    qint64 FBodySize = 0;
    qint64 FBodyWritten = 0;
    bool FDone = false;
};
