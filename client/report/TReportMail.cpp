/*
 * Sends a laid-out report as a PDF attachment by e-mail. SendDialog takes its proposals from the
 * report's data through DefaultsFor and lets the user edit them in TReportMailDialog. It then
 * builds a TMailMessage with the sender from SettingsFrom and the PDF from the export object, and
 * hands it to SendWithProgress. SendWithProgress runs the SMTP transfer inside a local event loop
 * under a progress dialog and returns the error text. A non-empty error is raised as
 * ExceptionQuenlora; success ends with a confirmation message. SendJob lays a prepared job out
 * first and then follows the same path.
 */
#include "report/TReportMail.h"

#include "dialogs/TVKMessageDlg.h"
#include "model/config/TModelCriptografia.h"
#include "report/TQuenloraExport.h"
#include "report/TReportEngine.h"

#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <optional>

namespace {

// Reads a column of the table's first row, trimmed. It yields an empty string when the table is
// missing, has no rows or lacks the column, so callers test isEmpty() to fall back to another
// source.
QString Value(const TReportData &AData, const QString &ATable, const QString &AColumn)
{
    const TReportTable *table = AData.Find(ATable);
    if (!table || table->RowCount() == 0)
        return {};
    const int column = table->ColumnIndex(AColumn);
    return column < 0 ? QString() : table->Value(0, column).toString().trimmed();
}

} // namespace

TReportMailDialog::TReportMailDialog(const TReportMail::TDefaults &ADefaults, QWidget *AParent) : TDialogoTema(AParent)
{
    setObjectName(QStringLiteral("TReportMailDialog"));
    SetTitulo(QStringLiteral("Enviar por e-mail"));
    Redimensionavel();
    auto *form = new QFormLayout;
    form->setSpacing(8);
    edtPara = new QLineEdit(ADefaults.To, this);
    edtPara->setObjectName(QStringLiteral("edtPara"));
    edtPara->setPlaceholderText(QStringLiteral("e-mail do destinatário (vários: separe com vírgula)"));
    edtAssunto = new QLineEdit(ADefaults.Subject, this);
    edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    mmMensagem = new QPlainTextEdit(ADefaults.Body, this);
    mmMensagem->setObjectName(QStringLiteral("mmMensagem"));
    form->addRow(QStringLiteral("Para:"), edtPara);
    form->addRow(QStringLiteral("Assunto:"), edtAssunto);
    form->addRow(QStringLiteral("Mensagem:"), mmMensagem);
    Conteudo()->addLayout(form, 1);
    auto *anexo = new QLabel(QStringLiteral("Anexo: %1").arg(ADefaults.FileName), this);
    anexo->setTextFormat(Qt::PlainText);
    Conteudo()->addWidget(anexo);
    btnCancelar = Botao(QStringLiteral("Cancelar"), TEstilo::Normal, QStringLiteral("btnCancelar"));
    btnEnviar = Botao(QStringLiteral("Enviar"), TEstilo::Primario, QStringLiteral("btnEnviar"));
    btnEnviar->setDefault(true);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnEnviar, &QPushButton::clicked, this, [this] {
        QStringList addresses;
        QString bad;
        // The dialog only closes on a list that parses. An empty bad means no address was typed at
        // all; otherwise bad holds the rejected address, which is quoted to the user. Focus
        // returns to Para and the dialog stays open.
        if (!TMailMessage::ParseAddresses(edtPara->text(), addresses, bad)) {
            TVKMessageDlg::New()
                ->MsgTitle(QStringLiteral("Enviar por e-mail"))
                .MsgQuestion(QString())
                .MsgBody(bad.isEmpty() ? QStringLiteral("Informe o e-mail do destinatário.")
                                       : QStringLiteral("O e-mail \"%1\" não é válido.").arg(bad))
                .MsgIcon(TiAttention)
                .MsgType(TyOK)
                .DisplayMessage();
            edtPara->setFocus();
            return;
        }
        accept();
    });
    resize(520, 340);
}

TReportMail::TDefaults TReportMail::DefaultsFor(const TReportDocument &ADocument, const TReportData &AData)
{
    TDefaults defaults;
    // The recipient is the proposal's e-mail, and only when that is empty or absent the request's
    // one; both empty leaves Para blank for the user to fill.
    defaults.To = Value(AData, QStringLiteral("DBProposta"), QStringLiteral("EMAIL"));
    if (defaults.To.isEmpty())
        defaults.To = Value(AData, QStringLiteral("DBSolicitacao"), QStringLiteral("EMAIL"));
    QString title = ADocument.Title.isEmpty() ? QStringLiteral("Relatório") : ADocument.Title;
    // "Proposta Comercial 002/2025" → "Proposta Comercial nº 002/2025"
    static const QRegularExpression number(QStringLiteral(R"(^(.*\D)\s+([\w-]*\d[\w/.-]*)$)"));
    // The pattern needs a last word that holds a digit, after a part ending in a non-digit. For
    // "Relatório de Vendas" the last word has no digit, nothing matches and the subject is the
    // title unchanged.
    const auto match = number.match(title);
    defaults.Subject = match.hasMatch() ? match.captured(1) + QStringLiteral(" nº ") + match.captured(2) : title;
    const QString company = Value(AData, QStringLiteral("DBEmitente"), QStringLiteral("RAZAO_SOCIAL"));
    // The signature is the issuer's legal name, or the configured company name when that is empty;
    // with both empty the line after "Atenciosamente," stays blank.
    defaults.Body = QStringLiteral("Prezado(a),\n\nSegue em anexo %1.\n\nAtenciosamente,\n%2")
                        .arg(defaults.Subject, company.isEmpty()
                                                   ? Value(AData, QStringLiteral("DBConfiguracoes"), QStringLiteral("EMPRESA"))
                                                   : company);
    // The file name comes from the title, not the subject, so it carries no "nº". Characters that
    // file systems refuse become '-': "002/2025" gives "002-2025".
    QString file = title;
    file.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("-"));
    defaults.FileName = file + QStringLiteral(".pdf");
    return defaults;
}

TMailSettings TReportMail::SettingsFrom(const TReportData &AData)
{
    const QString table = QStringLiteral("DBConfiguracoes");
    TMailSettings settings;
    settings.Host = Value(AData, table, QStringLiteral("SMTP_HOST"));
    bool ok = false;
    const int port = Value(AData, table, QStringLiteral("SMTP_PORTA")).toInt(&ok);
    settings.Seguranca = TMailSettings::SecurityFromText(Value(AData, table, QStringLiteral("SMTP_SEGURANCA")));
    // The configured port is kept only when it is a number from 1 to 65535. Otherwise the security
    // mode picks it: 465 for Tls, 25 for None, 587 for any other mode; an empty SMTP_PORTA with
    // security "Tls" gives 465.
    settings.Port = ok && port > 0 && port < 65536 ? port
                    : settings.Seguranca == TMailSettings::Security::Tls ? 465
                    : settings.Seguranca == TMailSettings::Security::None ? 25 : 587;
    settings.User = Value(AData, table, QStringLiteral("SMTP_USUARIO"));
    const QString password = Value(AData, table, QStringLiteral("SMTP_SENHA"));
    // The password is stored enciphered and is deciphered only when present; an empty one leaves
    // Password at its default.
    if (!password.isEmpty())
        settings.Password = TModelCriptografia::New()->Decryption(password);
    settings.From = Value(AData, table, QStringLiteral("SMTP_REMETENTE"));
    // Without a configured sender, the proposals' e-mail address is used as From.
    if (settings.From.isEmpty())
        settings.From = Value(AData, table, QStringLiteral("PROPOSTA_EMAIL"));
    // The display name prefers the issuer's trade name and falls back to the configured company
    // name.
    settings.FromName = Value(AData, QStringLiteral("DBEmitente"), QStringLiteral("NOME_FANTASIA"));
    if (settings.FromName.isEmpty())
        settings.FromName = Value(AData, table, QStringLiteral("EMPRESA"));
    return settings;
}

QString TReportMail::SendWithProgress(QWidget *AParent, const TMailSettings &ASettings, const TMailMessage &AMessage)
{
    QProgressDialog progress(QStringLiteral("Enviando e-mail..."), QStringLiteral("Cancelar"), 0, 100, AParent);
    progress.setObjectName(QStringLiteral("dlgEnviandoEmail"));
    progress.setWindowTitle(QStringLiteral("Enviar por e-mail"));
    progress.setWindowModality(Qt::WindowModal);
    // A minimum duration of 0 shows the dialog at once, and with autoClose and autoReset off,
    // reaching 100 neither hides nor resets it before Finished arrives.
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    TModelMailSmtp smtp;
    // The loop blocks here until Finished quits it. Cancelling only asks the SMTP object to stop,
    // so the result always comes from Finished.
    QEventLoop loop;
    QString error;
    QObject::connect(&smtp, &TModelMailSmtp::Progress, &progress, [&](int APercent, const QString &AStep) {
        progress.setValue(APercent);
        progress.setLabelText(AStep);
    });
    QObject::connect(&smtp, &TModelMailSmtp::Finished, &loop, [&](bool AOk, const QString &AError) {
        error = AOk ? QString() : AError;
        loop.quit();
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &smtp, &TModelMailSmtp::Cancel);
    progress.show();
    // Every connection is made before Send starts, so none of its progress or Finished signals go
    // unheard.
    smtp.Send(ASettings, AMessage);
    loop.exec();
    progress.close();
    return error;
}

bool TReportMail::SendDialog(QWidget *AParent, const TReportDocument &ADocument, const TReportData &AData)
{
    const TDefaults defaults = DefaultsFor(ADocument, AData);
    TReportMailDialog dialog(defaults, AParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // When no export object is registered, a default one is built in fallback and lives until this
    // method returns.
    std::optional<TQuenloraExport> fallback;
    const TQuenloraExport *exporter = TQuenloraExport::Instance();
    if (!exporter)
        exporter = &fallback.emplace();
    TMailMessage message;
    const TMailSettings settings = SettingsFrom(AData);
    message.From = settings.From;
    message.FromName = settings.FromName;
    QString bad;
    // The addresses are parsed again from the same text the dialog already accepted, so the result
    // is not checked here.
    TMailMessage::ParseAddresses(dialog.edtPara->text(), message.To, bad);
    message.Subject = dialog.edtAssunto->text();
    message.Body = dialog.mmMensagem->toPlainText();
    // The attachment keeps the proposed file name even when the user has edited the subject.
    message.Attachments.append({defaults.FileName, QStringLiteral("application/pdf"), exporter->PDF(ADocument)});

    // Raising leaves the caller's document untouched, so a preview can still export the PDF by
    // hand.
    const QString error = SendWithProgress(AParent, settings, message);
    if (!error.isEmpty())
        QUENLORA_RAISE(QStringLiteral("Não foi possível enviar o e-mail. %1\nO relatório continua aberto: use "
                                      "\"Exportar PDF\" para salvá-lo.").arg(error));
    TVKMessageDlg::New()
        ->MsgTitle(QStringLiteral("Enviar por e-mail"))
        .MsgQuestion(QString())
        .MsgBody(QStringLiteral("E-mail enviado para %1.").arg(message.To.join(QStringLiteral(", "))))
        .MsgIcon(TiLike)
        .MsgType(TyOK)
        .DisplayMessage();
    return true;
}

bool TReportMail::SendJob(QWidget *AParent, const TReportJob &AJob)
{
    // The layout uses the template's own page settings; a page setup chosen in a preview does not
    // reach this path.
    const auto reportTemplate = TReportTemplate::LoadFromFile(AJob.TemplateFile);
    const TReportDocument document = TReportEngine::Run(reportTemplate, AJob.Data);
    return SendDialog(AParent, document, AJob.Data);
}

#include "moc_TReportMail.cpp"
