#pragma once

#include "dialogs/TDialogoTema.h"

#include "core/ExceptionQuenlora.h"
#include "model/mail/TModelMailSmtp.h"
#include "model/reports/iModelRelatorio.h"
#include "report/TReportDocument.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Enviar por e-mail": a report as a PDF attachment to the client's address
// (or the ones typed), through the SMTP settings of the general settings.
// The preview uses it, and so can any window that prints a record:
//
//   TReportMail::SendJob(this, report->Prepare());      // no preview needed
//
// Sending shows its progress; a failure raises ExceptionQuenlora with the
// reason, and the caller's report (the preview) stays as it was, so the PDF
// can still be saved.
class TReportMail {
public:
    QUENLORA_UNIT("TReportMail", "Quenlora.Report.Mail")

    struct TDefaults {
        QString To;         // the client's e-mail from the report's data
        QString Subject;    // "Proposta Comercial nº 002/2025"
        QString Body;
        QString FileName;   // "Proposta Comercial 002-2025.pdf"
    };

    // Asks for recipients, subject and message, then sends; false when the
    // user gave up. Raises ExceptionQuenlora when sending fails.
    static bool SendDialog(QWidget *AParent, const TReportDocument &ADocument, const TReportData &AData);
    // Lays out a prepared job (as the preview would) and calls SendDialog.
    static bool SendJob(QWidget *AParent, const TReportJob &AJob);

    static TDefaults DefaultsFor(const TReportDocument &ADocument, const TReportData &AData);
    // The SMTP settings in the report's DBConfiguracoes (password deciphered).
    static TMailSettings SettingsFrom(const TReportData &AData);
    // Sends with a progress dialog; returns the error, empty on success.
    static QString SendWithProgress(QWidget *AParent, const TMailSettings &ASettings, const TMailMessage &AMessage);
};

// The small form of "Enviar por e-mail": Para, Assunto, Mensagem.
class TReportMailDialog final : public TDialogoTema {
    Q_OBJECT
public:
    explicit TReportMailDialog(const TReportMail::TDefaults &ADefaults, QWidget *AParent = nullptr);

    QLineEdit *edtPara = nullptr;
    QLineEdit *edtAssunto = nullptr;
    QPlainTextEdit *mmMensagem = nullptr;
    QPushButton *btnEnviar = nullptr;
    QPushButton *btnCancelar = nullptr;
};
