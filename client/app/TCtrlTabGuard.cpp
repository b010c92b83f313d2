/*
 * Keeps one application-wide filter in a guarded pointer that turns null when the object dies, so
 * IsInstalled and a later Install see whether it still exists; the filter swallows every event
 * IsCtrlTab matches.
 */
#include "app/TCtrlTabGuard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {
QPointer<TCtrlTabGuard> GGuard;
}

TCtrlTabGuard::TCtrlTabGuard(QObject *AParent)
    : QObject(AParent)
{
}

void TCtrlTabGuard::Install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || GGuard)
        return;
    GGuard = new TCtrlTabGuard(app);
    app->installEventFilter(GGuard);
}

void TCtrlTabGuard::Uninstall()
{
    delete GGuard.data();
}

bool TCtrlTabGuard::IsInstalled()
{
    return !GGuard.isNull();
}

bool TCtrlTabGuard::IsCtrlTab(const QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // Accepting the shortcut override keeps any shortcut from taking the key, and the key press
    // that follows is swallowed as well.
    case QEvent::ShortcutOverride: {
        const auto *key = static_cast<const QKeyEvent *>(AEvent);
        // Shift+Tab arrives as Key_Backtab, so this also covers Ctrl+Shift+Tab.
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        return tab && key->modifiers().testFlag(Qt::ControlModifier);
    }
    default:
        return false;
    }
}

bool TCtrlTabGuard::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (IsCtrlTab(AEvent)) {
        AEvent->accept();
        return true;
    }
    return QObject::eventFilter(AWatched, AEvent);
}
