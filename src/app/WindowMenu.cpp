#include "app/WindowMenu.h"

#include "app/BringToFront.h"
#include "app/MenuBar1.h"

#include <QDir>
#include <QFileInfo>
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

// Two paths of one file: the same file once links and "." or ".." are
// resolved, compared as the file system compares names. A file that is
// gone is known only by its path.
bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first == second;
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

} // namespace

WindowMenuItem::WindowMenuItem(QWidget *window) : mWindow(window)
{
    setText(PlainActionText(window->windowTitle()));
    connect(this, &QAction::triggered, this, &WindowMenuItem::Event_Action);
    connect(window, &QWidget::windowTitleChanged, this,
            [this](const QString &title) { setText(PlainActionText(title)); });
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
    WindowMenu()->addAction(entry);
}

QWidget *ListedRM4Window(const QString &path)
{
    for (WindowMenuItem *entry : WindowMenuEntries()) {
        QWidget *window = entry->Window();
        if (window && SameFile(window->windowFilePath(), path))
            return window;
    }
    return nullptr;
}

bool ShowRM4Window(const QString &path)
{
    QWidget *window = ListedRM4Window(path);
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
