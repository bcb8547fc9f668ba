#pragma once

#include <QAction>
#include <QPointer>
#include <QString>

class QWidget;

// The Window-menu entry of one RM4 editor window, below the separator tagged
// "RM4FileMenu". Its text is the editor's title, also after a save gives the
// editor a new one; choosing it brings the editor to the front.
class WindowMenuItem final : public QAction
{
    Q_OBJECT
public:
    explicit WindowMenuItem(QWidget *window);

    bool Event_Action();
    bool IsWindow(const QWidget *window) const;
    QWidget *Window() const { return mWindow; }

private:
    QPointer<QWidget> mWindow;
};

// Lists the editor `window` at the end of the Window menu under its title.
void AddWindowMenu(QWidget *window);
// The first listed editor whose document is the file at `path` (its window
// file path names the same file), or null. Titles do not identify a
// document: the same path below two cards gives two files of one title.
QWidget *ListedRM4Window(const QString &path);
// Brings the first listed editor of the file at `path` to the front; false
// when no editor shows that file.
bool ShowRM4Window(const QString &path);
// Removes the entry of `window` and closes it; nothing when it is not listed.
// Safe to call from the window's own close event.
void RemoveWindowMenu(QWidget *window);
// The listed entries, in menu order.
QList<WindowMenuItem *> WindowMenuEntries();
