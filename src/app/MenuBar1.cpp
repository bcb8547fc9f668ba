/*
 * Builds the menus once, files their actions in a hash by name, and turns a chosen action into a
 * named command for a client. A triggered item calls Dispatch with its name, which asks the window
 * in front and then the application object. RefreshEnabling visits the same two clients to set
 * what can be chosen. Both find the window through FrontClient, so the window that enabled an item
 * is also the one asked to run it, as long as the front window has not changed in between.
 */
#include "app/MenuBar1.h"

#include "app/MenuClient.h"
#include "common/Localize.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

namespace {

// Items that stay enabled whatever window is in front.
bool AlwaysEnabled(const QString &name)
{
    return name == QLatin1String("FileQuit") || name == QLatin1String("EditAbout");
}

} // namespace

MenuBar1 &MenuBar1::Get()
{
    // Menus are widgets: built on first use, after the QApplication exists,
    // and kept for the whole run.
    static MenuBar1 *bar = new MenuBar1;
    return *bar;
}

MenuBar1::MenuBar1()
{
    Untitled0();
    Untitled1();
    Untitled2();
    // A disabled action ignores its shortcut too, and a shortcut opens no menu. Refreshing only
    // when a menu is about to show would leave Ctrl+S enabled or disabled for the window that was
    // in front before.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MenuBar1::RefreshEnabling);
    // No application client is set yet, so its share of the enabling waits for
    // SetApplicationClient, which refreshes again.
    RefreshEnabling();
}

// The item names are what clients compare in HandleMenuItem and EnableMenuItems; captions are
// localized and only shown. Renaming an item here means renaming it in the clients as well.
void MenuBar1::Untitled0()
{
    QMenu *menu = AddMenu(QStringLiteral("FileMenu"), Localize::kFile());
    AddItem(menu, QStringLiteral("FileNew"), Localize::kNew(), Qt::Key_N);
    AddItem(menu, QStringLiteral("FileOpen"), Localize::kOpenP(), Qt::Key_O);
    AddItem(menu, QStringLiteral("FileClose"), Localize::kClose(), Qt::Key_W);
    AddItem(menu, QStringLiteral("FileRevert"), Localize::kRevert());
    AddSeparator(menu, QStringLiteral("UntitledSeparator0"));
    AddItem(menu, QStringLiteral("FileSave"), Localize::kSave(), Qt::Key_S);
    AddItem(menu, QStringLiteral("FileSaveAs"), Localize::kSaveAsP());
    AddSeparator(menu, QStringLiteral("UntitledSeparator1"));
    AddItem(menu, QStringLiteral("FileExportAsTest"), Localize::kTestSDMotionP());
    AddSeparator(menu, QStringLiteral("UntitledSeparator"));
    AddItem(menu, QStringLiteral("FileQuit"),
            Localize::Lookup(QStringLiteral("App.kFileQuit"), QStringLiteral("Quit")), Qt::Key_Q);
}

void MenuBar1::Untitled1()
{
    QMenu *menu = AddMenu(QStringLiteral("EditMenu"), Localize::kEdit());
    AddItem(menu, QStringLiteral("EditUndo"), Localize::kUndo(), Qt::Key_Z);
    AddSeparator(menu, QStringLiteral("UntitledMenu1"));
    AddItem(menu, QStringLiteral("EditCut"), Localize::kCut(), Qt::Key_X);
    AddItem(menu, QStringLiteral("EditCopy"), Localize::kCopy(), Qt::Key_C);
    // Ctrl+Alt+V pastes into the selected block: Alt stands for the Option
    // key, and a Ctrl+V shortcut does not fire while Alt is held.
    AddItem(menu, QStringLiteral("EditPaste"), Localize::kPaste(), Qt::Key_V)
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V)});
    AddItem(menu, QStringLiteral("EditClear"), Localize::kClear());
    AddSeparator(menu, QStringLiteral("UntitledMenu0"));
    AddItem(menu, QStringLiteral("EditSelectAll"), Localize::kSelectAll(), Qt::Key_A);
    AddSeparator(menu, QStringLiteral("UntitledItem"));
    AddItem(menu, QStringLiteral("EditAbout"), Localize::kAboutKestrova());
}

// An item added here also needs an entry in App's handler table and a line in
// App::Event_EnableMenuItems, because RefreshEnabling passes over this menu.
void MenuBar1::Untitled2()
{
    QMenu *menu = AddMenu(QStringLiteral("WindowMenu"), Localize::kWindow());
    AddItem(menu, QStringLiteral("WinToolItem"), Localize::kTool());
    AddSeparator(menu, QStringLiteral("WinSep0Item"));
    AddItem(menu, QStringLiteral("WinServoItem"), Localize::kServoTester());
    AddSeparator(menu, QStringLiteral("WinSep1Item"));
    AddItem(menu, QStringLiteral("WinPoseItem"), Localize::kPose());
    AddItem(menu, QStringLiteral("WinMotionItem"), Localize::kMotion());
    AddSeparator(menu, QStringLiteral("WinSep2Item"));
    AddItem(menu, QStringLiteral("WinRobotCharItem"), Localize::kRobotChar());
    AddItem(menu, QStringLiteral("WinStartUpItem"), Localize::kStartUpSetting());
    AddItem(menu, QStringLiteral("WinRecWrdItem"), Localize::kRecWrdPlayer());
    AddItem(menu, QStringLiteral("WinMemMapItem"), Localize::kMemoryMap());
    // App::Event_Open looks this separator up by name and attaches data to it, without a check for
    // null.
    AddSeparator(menu, QStringLiteral("WinSepRM4Item"));
}

QMenu *MenuBar1::AddMenu(const QString &name, const QString &caption)
{
    // Made without a parent because several menu bars share it. QMenuBar::addMenu takes no
    // ownership, so a window that closes deletes its own bar but not the menu.
    auto *menu = new QMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    connect(menu, &QMenu::aboutToShow, this, &MenuBar1::RefreshEnabling);
    mMenus << menu;
    mItems.insert(name, menu->menuAction());
    return menu;
}

QAction *MenuBar1::AddItem(QMenu *menu, const QString &name, const QString &caption,
                           int shortcutKey)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    // Zero means no shortcut; Qt::Key_S, for example, becomes Ctrl+S.
    if (shortcutKey)
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(shortcutKey)));
    // The name is captured by value, as the reference may be gone by the time the item is chosen.
    connect(item, &QAction::triggered, this, [this, name] { Dispatch(name); });
    mItems.insert(name, item);
    return item;
}

QAction *MenuBar1::AddSeparator(QMenu *menu, const QString &name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(name);
    // Menus, items and separators share this one hash, so their names must differ: inserting a
    // name again would replace the earlier entry.
    mItems.insert(name, separator);
    return separator;
}

QAction *MenuBar1::Item(const QString &name)
{
    return Get().mItems.value(name);
}

QMenu *MenuBar1::Menu(const QString &name)
{
    for (QMenu *menu : std::as_const(Get().mMenus))
        if (menu->objectName() == name)
            return menu;
    return nullptr;
}

QMenuBar *MenuBar1::InstallOn(QMainWindow *window)
{
    QMenuBar *bar = NewBar(window);
    // The window takes ownership of the bar.
    window->setMenuBar(bar);
    return bar;
}

QMenuBar *MenuBar1::NewBar(QWidget *parent)
{
    auto *bar = new QMenuBar(parent);
    // The filter records which window's bar was clicked, for FrontClient to fall back on.
    bar->installEventFilter(&Get());
    for (QMenu *menu : std::as_const(Get().mMenus))
        bar->addMenu(menu);
    return bar;
}

// The client is not owned and must stay alive while it is set. With null, only the window in front
// is served.
void MenuBar1::SetApplicationClient(MenuClient *client)
{
    mApplicationClient = client;
    RefreshEnabling();
}

bool MenuBar1::eventFilter(QObject *watched, QEvent *event)
{
    // The press is noted and passed on, so the bar still opens its menu. The QPointer turns null
    // if that window is deleted.
    if (event->type() == QEvent::MouseButtonPress)
        if (auto *bar = qobject_cast<QMenuBar *>(watched))
            mClickedBarWindow = bar->window();
    return QObject::eventFilter(watched, event);
}

MenuClient *MenuBar1::FrontClient() const
{
    // A modal window comes first because it blocks input to the others.
    QWidget *front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    if (!front)
        front = mClickedBarWindow;
    // QWidget and MenuClient are unrelated bases, so the cast is resolved at run time. It gives
    // null for a window that is no MenuClient, and also when no window was found.
    return dynamic_cast<MenuClient *>(front);
}

bool MenuBar1::Dispatch(const QString &itemName)
{
    MenuClient *front = FrontClient();
    // A false from the window passes the item on: a "FileQuit" it does not serve reaches App,
    // which runs _FileQuit_Action.
    if (front && front != mApplicationClient && front->HandleMenuItem(itemName))
        return true;
    return mApplicationClient && mApplicationClient->HandleMenuItem(itemName);
}

void MenuBar1::RefreshEnabling()
{
    for (QMenu *menu : std::as_const(mMenus)) {
        if (menu->objectName() == QLatin1String("WindowMenu"))
            continue;
        // Starting from disabled means a window only has to enable what it serves, and nothing
        // stays enabled from the window that was in front before.
        for (QAction *item : menu->actions())
            if (!item->isSeparator())
                item->setEnabled(AlwaysEnabled(item->objectName()));
    }
    if (MenuClient *front = FrontClient(); front && front != mApplicationClient)
        front->EnableMenuItems();
    // Called last, so the application object has the final say on an item that both clients set.
    if (mApplicationClient)
        mApplicationClient->EnableMenuItems();
}
