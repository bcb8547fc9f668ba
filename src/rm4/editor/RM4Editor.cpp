#include "rm4/editor/RM4Editor.h"

#include "app/BringToFront.h"
#include "app/MenuBar1.h"
#include "app/WindowMenu.h"
#include "rm4/editor/CardRoot.h"

#include <QAction>
#include <QCloseEvent>

RM4Editor::RM4Editor(QWidget *parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RM4Editor"));
    resize(950, 620);
    MenuBar1::InstallOn(this);
}

void RM4Editor::ShowData(const QString &path, const QByteArray &text)
{
    mFilePath = path;
    mText = text;
    setWindowTitle(path.isEmpty() ? QStringLiteral("Untitled.RM4")
                                  : GetRelativePath(path, FindHartFolder(path)));
    BringToFront(this);
}

bool RM4Editor::HandleMenuItem(const QString &itemName)
{
    if (itemName == QLatin1String("FileClose"))
        return _FileClose_Action();
    return false;
}

void RM4Editor::EnableMenuItems()
{
    MenuBar1::Item(QStringLiteral("FileClose"))->setEnabled(true);
}

bool RM4Editor::_FileClose_Action()
{
    close();
    return true;
}

void RM4Editor::closeEvent(QCloseEvent *event)
{
    RemoveWindowMenu(this);
    event->accept();
}
