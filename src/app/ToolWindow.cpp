/*
 * Builds a tool window around an empty content widget under the shared menu bar, and handles File
 * > Close only for windows that asked for it at construction. The constructor's choice is kept in
 * one flag that governs both enabling the item and acting on it.
 */
#include "app/ToolWindow.h"

#include "app/MenuBar1.h"
#include "common/ui/TellWhenFree.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>

ToolWindow::ToolWindow(const QString &title, QSize contentSize, Sizing sizing,
                       MenuClose menuClose)
    : mServesClose(menuClose == MenuClose::Served)
{
    // A key can be held in a window from its first moment.
    WatchHeldInput();
    setWindowTitle(title);
    MenuBar1::InstallOn(this);
    auto *content = new QWidget(this);
    setCentralWidget(content);
    if (sizing == Sizing::Fixed) {
        // A window that cannot grow offers no maximise button.
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        content->setFixedSize(contentSize);
        // The layout now pins the window to its size hint, so the fixed content also fixes the
        // outer size.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    } else {
        content->setMinimumSize(64, 64);
        content->resize(contentSize);
        // The window's height includes the menu bar: 300 x 200 content under a 22-pixel bar needs
        // a 300 x 222 window.
        resize(contentSize.width(), contentSize.height() + menuBar()->sizeHint().height());
    }
}

bool ToolWindow::HandleMenuItem(const QString &itemName)
{
    if (mServesClose && itemName == QLatin1String("FileClose"))
        return _FileClose_Action();
    return false;
}

void ToolWindow::EnableMenuItems()
{
    if (mServesClose)
        MenuBar1::Item(QStringLiteral("FileClose"))->setEnabled(true);
}

bool ToolWindow::_FileClose_Action()
{
    close();
    // True means the item was handled, even if a close handler refused the close.
    return true;
}
