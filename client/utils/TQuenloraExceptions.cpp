/*
 * Routes exceptions that escaped their callers into one dialog-and-log path. HandleException drops
 * null and EAbort, lets TQuenloraAvisos show refusals, turns everything else into text and passes
 * it to the installed handler or a temporary one. GCurrent points at the handler New created last
 * and is cleared when that handler is destroyed. Handle masks and splits the text, shows only the
 * message part, then logs all parts with the active window and the operating-system user.
 */
#include "utils/TQuenloraExceptions.h"

#include "core/ExceptionQuenlora.h"
#include "core/TModelUtilsLog.h"
#include "core/TQuenloraMessage.h"
#include "core/TQuenloraUtilsGlobal.h"
#include "utils/TQuenloraAvisos.h"
#include "utils/validation/EAbort.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {

// Non-owning; the shared_ptr returned by New owns the handler this points to.
TQuenloraExceptions *GCurrent = nullptr;

} // namespace

QString TQuenloraExceptions::ExceptionText(const std::exception_ptr &AError)
{
    // Rethrowing is the only way to inspect the exception's type; ExceptionQuenlora is matched
    // first so the program's own text is used.
    try {
        std::rethrow_exception(AError);
    } catch (const ExceptionQuenlora &E) {
        return E.Message();
    } catch (const std::exception &E) {
        return QString::fromUtf8(E.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

TQuenloraErrorParts TQuenloraErrorParts::Split(const QString &AText)
{
    // "Falha|EDb|uPedido" gives message "Falha", class "EDb", unit "uPedido"; "a|b" leaves the
    // unit empty through value(2); text without "|" is one part and becomes the whole message.
    const QStringList parts = AText.split(u'|');
    if (parts.size() > 1)
        return {parts.at(0), parts.at(1), parts.value(2)};
    return {AText, {}, {}};
}

std::shared_ptr<TQuenloraExceptions> TQuenloraExceptions::New()
{
    auto handler = std::shared_ptr<TQuenloraExceptions>(new TQuenloraExceptions());
    GCurrent = handler.get();
    return handler;
}

TQuenloraExceptions::~TQuenloraExceptions()
{
    // Only the installed handler clears GCurrent, so destroying an older handler leaves a newer
    // one in place.
    if (GCurrent == this)
        GCurrent = nullptr;
}

void TQuenloraExceptions::HandleCurrentException() noexcept
{
    HandleException(std::current_exception());
}

bool TQuenloraExceptions::IsSilent(const std::exception_ptr &AError) noexcept
{
    try {
        std::rethrow_exception(AError);
    } catch (const EAbort &) {
        return true;
    } catch (...) {
        return false;
    }
}

void TQuenloraExceptions::HandleException(const std::exception_ptr &AError) noexcept
{
    // The null check comes first because IsSilent and Mostrar rethrow the pointer; a refusal shown
    // by Mostrar ends handling here, unlogged.
    if (!AError || IsSilent(AError) || TQuenloraAvisos::Mostrar(AError))
        return;
    const QString text = ExceptionText(AError);
    if (GCurrent) {
        GCurrent->Handle(text);
        return;
    }
    // With no installed handler, a stack handler with FShowing at zero shows and logs this one
    // error.
    TQuenloraExceptions temporary;
    temporary.Handle(text);
}

void TQuenloraExceptions::Handle(const QString &AText) noexcept
{
    try {
        // Secrets are masked before splitting, so the dialog and the log both get the masked text.
        const TQuenloraErrorParts parts = TQuenloraErrorParts::Split(TModelUtilsLog::MaskSecrets(AText));

        QString formName;
        QString formCaption;
        // activeWindow is asked only when the application object is a QApplication; otherwise the
        // window name and caption stay empty.
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            if (const QWidget *active = QApplication::activeWindow()) {
                formName = active->objectName();
                formCaption = active->windowTitle();
            }
        }

        // An error raised while an error dialog is open (a repaint that keeps
        // failing, say) is logged only: a cascade of dialogs helps nobody.
        if (FShowing == 0) {
            ++FShowing;
            try {
                TQuenloraMessenger::Show({Title, Question, parts.Mensagem, TiError, TyOK});
            } catch (...) {
            }
            --FShowing;
        }

        QString osUser;
        try {
            // A failure to read the user name leaves it empty instead of stopping the log entry.
            osUser = TQuenloraUtilsGlobal::New()->ObterNomeUsuario();
        } catch (...) {
        }

        const auto log = TModelUtilsLog::Instance();
        log->AddTimesTamp()
            .LogMensage(QStringLiteral("Usuário do Windows.......: ") + osUser)
            .LogMensage(QStringLiteral("Classe Exceção...........: ") + parts.ClassName)
            .LogMensage(QStringLiteral("Formulário...............: ") + formName)
            .LogMensage(QStringLiteral("Titulo do Formulário.....: ") + formCaption)
            .LogMensage(QStringLiteral("Unit.....................: ") + parts.UnitName)
            .LogMensage(QStringLiteral("Mensagem.................: ") + parts.Mensagem)
            .SalvarLog();
    } catch (...) {
        // Reached when showing or logging throws; writing to stderr keeps the function noexcept.
        std::fputs("Quenlora: failed to report an error\n", stderr);
    }
}
