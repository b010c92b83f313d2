/*
 * Manages the pages of one tab control, each identified by an object name equal to its key.
 * Lookups scan the tabs in order and return the first page with that name. AddPage wraps a window
 * in a margin-free page. When a close handler was given, AddPage also adds a close button whose
 * click passes the button itself to that handler. RemovePage takes the tab out and deletes the
 * page together with its content.
 */
#include "controller/forms/TFormContainer.h"
#include "utils/TQuenloraExceptions.h"

#include <QIcon>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

TFormContainer::TFormContainer(QTabWidget *ATabs, TFecharAba AFecharAba)
    : FTabs(ATabs), FFecharAba(std::move(AFecharAba))
{
}

QWidget *TFormContainer::FindPage(const QString &AKey) const
{
    // FTabs is a guarded pointer, so once the tab control is destroyed lookups return nullptr and
    // ActivatePage and RemovePage do nothing.
    if (!FTabs)
        return nullptr;
    // Only the page's object name is compared, not the name of the window inside it.
    for (int i = 0; i < FTabs->count(); ++i)
        if (FTabs->widget(i)->objectName() == AKey)
            return FTabs->widget(i);
    return nullptr;
}

void TFormContainer::ActivatePage(const QString &AKey)
{
    if (QWidget *page = FindPage(AKey))
        FTabs->setCurrentWidget(page);
}

QWidget *TFormContainer::AddPage(const QString &AKey, const QString &ACaption, QWidget *AContent)
{
    // An existing page with this key is activated and returned unchanged; AContent is not put into
    // it.
    if (QWidget *page = FindPage(AKey)) {
        FTabs->setCurrentWidget(page);
        return page;
    }
    auto *page = new QWidget(FTabs);
    page->setObjectName(AKey);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (AContent) {
        AContent->setParent(page);
        // Qt::Widget turns the former top-level window into an embedded child. show() is needed
        // because reparenting hides a widget.
        AContent->setWindowFlags(Qt::Widget);
        layout->addWidget(AContent);
        AContent->show();
    }
    const int index = FTabs->addTab(page, ACaption);
    if (FFecharAba) {
        auto *close = new QToolButton(FTabs->tabBar());
        close->setObjectName(QStringLiteral("btnClose"));
        // The key travels on the button, so the handler can tell which page to close.
        close->setProperty("TagString", AKey);
        close->setIcon(QIcon(QStringLiteral(":/icons/fechar.svg")));
        if (close->icon().isNull())
            close->setText(QStringLiteral("×"));
        close->setIconSize(QSize(12, 12));
        close->setAutoRaise(true);
        close->setToolTip(QStringLiteral("Fechar"));
        close->setCursor(Qt::PointingHandCursor);
        close->setFocusPolicy(Qt::NoFocus);
        QObject::connect(close, &QToolButton::clicked, close, QuenloraGuard([handler = FFecharAba, close] { handler(close); }));
        FTabs->tabBar()->setTabButton(index, QTabBar::RightSide, close);
    }
    FTabs->setCurrentIndex(index);
    return page;
}

bool TFormContainer::RemovePage(const QString &AKey)
{
    QWidget *page = FindPage(AKey);
    if (!page)
        return false;
    // removeTab does not delete the widget, hence the explicit delete, which also deletes the
    // content parented to the page.
    FTabs->removeTab(FTabs->indexOf(page));
    delete page;
    return true;
}
