#pragma once

#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <functional>

// The tab control in which a form manager docks its windows, one page per
// key. A page is named after its key. With a close handler each page gets a
// close button "btnClose" whose "TagString" property is the key; the handler
// receives the button and applies the close rules of its window (the main
// window shows "Inicio" first when the active page closes).
class TFormContainer final {
public:
    using TFecharAba = std::function<void(QObject *ASender)>;

    explicit TFormContainer(QTabWidget *ATabs, TFecharAba AFecharAba = {});

    [[nodiscard]] QTabWidget *Tabs() const { return FTabs; }
    // Puts AContent (a window) into a new page and activates it. The page
    // becomes AContent's parent; AContent keeps its own object name.
    QWidget *AddPage(const QString &AKey, const QString &ACaption, QWidget *AContent);
    [[nodiscard]] QWidget *FindPage(const QString &AKey) const;
    void ActivatePage(const QString &AKey);
    // Takes the page out of the tab control and deletes it with its content.
    bool RemovePage(const QString &AKey);

private:
    QPointer<QTabWidget> FTabs;
    TFecharAba FFecharAba;
};
