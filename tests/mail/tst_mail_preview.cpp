// "Enviar por e-mail" in the report preview, driven through its toolbar
// button and the e-mail form: the PDF reaches a local SMTP server with the
// client's address and the document's subject; a refused login shows the
// reason and leaves the preview open with its export still at hand.
#include "core/TQuenloraMessage.h"
#include "model/config/TModelCriptografia.h"
#include "report/TReportMail.h"
#include "report/TReportPreview.h"
#include "report/TReportTemplate.h"

#include "SmtpTestServer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Runs AProc on the first visible window of type T as soon as it shows.
template <class T>
void WhenShown(std::function<void(T *)> AProc, int ATries = 500)
{
    // Polls every 20 ms instead of blocking, so the event loop keeps running, including a modal
    // dialog's own loop. With 500 retries it gives up after about 10 s, and AProc is then never
    // called.
    QTimer::singleShot(20, [AProc, ATries] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<T *>(w); window && window->isVisible())
                return AProc(window);
        if (ATries > 0)
            WhenShown<T>(AProc, ATries - 1);
    });
}

} // namespace

class TestMailPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sendFromPreview_data();
    void sendFromPreview();

private:
    QTemporaryDir FDir;
    QSslCertificate FCertificate;
    QSslKey FKey;
};

void TestMailPreview::initTestCase()
{
    QVERIFY(FDir.isValid());
    QVERIFY(SmtpTestCertificate(FDir.path(), FCertificate, FKey));
}

void TestMailPreview::sendFromPreview_data()
{
    QTest::addColumn<QString>("storedPassword");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("message");
    // Each row stores a password for the configured user, and only the first row's password
    // matches the test server's. message is a substring that the outcome must contain.
    QTest::newRow("sent") << "s3nha-do-teste" << true << "E-mail enviado para cliente@exemplo.com.br";
    QTest::newRow("refused login") << "errada" << false << "recusou o usuário ou a senha";
}

void TestMailPreview::sendFromPreview()
{
    QFETCH(QString, storedPassword);
    QFETCH(bool, sent);
    QFETCH(QString, message);

    SmtpTestServer server;
    server.Certificate = FCertificate;
    server.Key = FKey;
    // Port 0 lets the system choose a free port, which the configuration row below reads back.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    TReportData data;
    // The settings row points at the local server with STARTTLS. The password column holds the
    // output of Cryptography, not the plain text, and the sender column is left empty.
    data.Add(QStringLiteral("DBConfiguracoes"),
             {QStringLiteral("EMPRESA"), QStringLiteral("PROPOSTA_EMAIL"), QStringLiteral("SMTP_HOST"),
              QStringLiteral("SMTP_PORTA"), QStringLiteral("SMTP_SEGURANCA"), QStringLiteral("SMTP_USUARIO"),
              QStringLiteral("SMTP_SENHA"), QStringLiteral("SMTP_REMETENTE")})
        .AppendRow({QStringLiteral("Aqualab"), QStringLiteral("comercial@aqualab.com.br"), QStringLiteral("127.0.0.1"),
                    QString::number(server.serverPort()), QStringLiteral("STARTTLS"), QString::fromUtf8(server.User),
                    TModelCriptografia::New()->Cryptography(storedPassword), QString()});
    data.Add(QStringLiteral("DBEmitente"), {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("NOME_FANTASIA")})
        .AppendRow({QStringLiteral("Aqualab Laboratório Ltda."), QStringLiteral("Aqualab")});
    data.Add(QStringLiteral("DBProposta"), {QStringLiteral("N_PROPOSTA"), QStringLiteral("EMAIL")})
        .AppendRow({QStringLiteral("002/2025"), QStringLiteral("cliente@exemplo.com.br")});
    // The report title and the DBProposta row feed the subject and the attachment name that are
    // checked below.
    const auto reportTemplate = TReportTemplate::LoadFromText(
        QStringLiteral("<report title=\"Proposta Comercial [DBProposta.N_PROPOSTA]\"><band>"
                       "<text x=\"0\" y=\"0\" w=\"100\" h=\"6\">PROPOSTA [DBProposta.N_PROPOSTA]</text></band></report>"),
        FDir.path(), QStringLiteral("p.qrt"));

    TReportPreview preview(reportTemplate, data);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));

    QString to;
    QString subject;
    // Registered before the toolbar click, so its timer is already pending when the form opens. It
    // records the prefilled recipient and subject, then sends.
    WhenShown<TReportMailDialog>([&](TReportMailDialog *ADialog) {
        to = ADialog->edtPara->text();
        subject = ADialog->edtAssunto->text();
        QTest::mouseClick(ADialog->btnEnviar, Qt::LeftButton);
    });
    // The outcome as the message dialog would show it.
    QString shown;
    // Captures every message body instead of showing a box, so no dialog blocks the test. The
    // previous handler is restored after the wait.
    const auto previous = TQuenloraMessenger::SetShowProc([&](const TQuenloraMessage &AMessage) {
        shown += AMessage.Body;
        return true;
    });
    QToolButton *button = nullptr;
    // Clicking the button bound to acEnviarEmail exercises the toolbar path, not just the action.
    for (QToolButton *candidate : preview.findChildren<QToolButton *>())
        if (candidate->defaultAction() == preview.acEnviarEmail)
            button = candidate;
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // Waits up to 20 s for any captured message.
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
    TQuenloraMessenger::SetShowProc(previous);

    QCOMPARE(to, QStringLiteral("cliente@exemplo.com.br"));
    QCOMPARE(subject, QStringLiteral("Proposta Comercial nº 002/2025"));
    QVERIFY2(shown.contains(message), qPrintable(shown));
    // In both rows the preview stays open and PDF export remains enabled.
    QVERIFY(preview.isVisible());
    QVERIFY(preview.acExportarPDF->isEnabled());
    QCOMPARE(server.Authenticated, sent);
    if (sent) {
        QCOMPARE(server.Recipients, QList<QByteArray>{"cliente@exemplo.com.br"});
        QVERIFY(server.Data.contains("filename=\"Proposta Comercial 002-2025.pdf\""));
        // The attachment's base64 starts after the blank line that ends its part headers and stops
        // at the next boundary line, which begins with CRLF and two dashes.
        const qsizetype at = server.Data.indexOf("Content-Disposition: attachment");
        const qsizetype start = server.Data.indexOf("\r\n\r\n", at) + 4;
        const QByteArray pdf = QByteArray::fromBase64(server.Data.mid(start, server.Data.indexOf("\r\n--", start) - start));
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(pdf.contains("%%EOF"));
    } else {
        // A refusal points the user to exporting the PDF, and no DATA reached the server.
        QVERIFY(shown.contains(QStringLiteral("Exportar PDF")));
        QVERIFY(server.Data.isEmpty());
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Set before the test object runs, so widgets created during the test format text under
    // Brazilian Portuguese.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TestMailPreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mail_preview.moc"
