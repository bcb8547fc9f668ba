#pragma once

#include <QAction>
#include <QPointer>
#include <QString>

class QWidget;

// The Window-menu entry of one RM4 editor window, below the separator tagged
// "RM4FileMenu". Its text is the editor's title when it was listed and is
// never updated; choosing it brings the editor to the front.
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
// The first listed editor whose current title equals `title`, letter case
// ignored, or null.
QWidget *ListedRM4Window(const QString &title);
// Brings the first listed editor whose current title equals `title`, letter
// case ignored, to the front; false when none has that title.
bool ShowRM4Window(const QString &title);
// Removes the entry of `window` and closes it; nothing when it is not listed.
// Safe to call from the window's own close event.
void RemoveWindowMenu(QWidget *window);
// The listed entries, in menu order.
QList<WindowMenuItem *> WindowMenuEntries();
