#include "app/WindowMenu.h"

#include "app/BringToFront.h"
#include "app/MenuBar1.h"

#include <QMenu>
#include <QWidget>

namespace {

// "&" marks a mnemonic in action text; a path may hold one.
QString PlainActionText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QMenu *WindowMenu()
{
    return MenuBar1::Menu(QStringLiteral("WindowMenu"));
}

} // namespace

WindowMenuItem::WindowMenuItem(QWidget *window) : mWindow(window)
{
    connect(this, &QAction::triggered, this, &WindowMenuItem::Event_Action);
}

bool WindowMenuItem::Event_Action()
{
    if (mWindow)
        BringToFront(mWindow);
    return false;
}

bool WindowMenuItem::IsWindow(const QWidget *window) const
{
    return mWindow == window;
}

QList<WindowMenuItem *> WindowMenuEntries()
{
    QList<WindowMenuItem *> entries;
    for (QAction *action : WindowMenu()->actions())
        if (auto *entry = qobject_cast<WindowMenuItem *>(action))
            entries << entry;
    return entries;
}

void AddWindowMenu(QWidget *window)
{
    auto *entry = new WindowMenuItem(window);
    entry->setParent(WindowMenu());
    entry->setText(PlainActionText(window->windowTitle()));
    WindowMenu()->addAction(entry);
}

QWidget *ListedRM4Window(const QString &title)
{
    for (WindowMenuItem *entry : WindowMenuEntries()) {
        QWidget *window = entry->Window();
        if (window && window->windowTitle().compare(title, Qt::CaseInsensitive) == 0)
            return window;
    }
    return nullptr;
}

bool ShowRM4Window(const QString &title)
{
    QWidget *window = ListedRM4Window(title);
    if (window)
        BringToFront(window);
    return window;
}

void RemoveWindowMenu(QWidget *window)
{
    for (WindowMenuItem *entry : WindowMenuEntries()) {
        if (entry->IsWindow(window)) {
            WindowMenu()->removeAction(entry);
            entry->deleteLater();
            // Qt ignores close() on a window that is already closing.
            window->close();
            return;
        }
    }
}
