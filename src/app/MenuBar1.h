#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class MenuClient;
class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

// The application's one set of menus: File, Edit and Window, one QAction per
// item name. Every window shows them in a menu bar of its own (InstallOn), so
// enabling an item or listing an RM4 document shows in all windows at once.
//
// A chosen item goes to the window in front when it serves the item
// (MenuClient::HandleMenuItem), else to the application object. Enabling is
// refreshed when a menu is about to show and when the active window changes:
// every File and Edit item but Quit and About is disabled, then the window in
// front enables what it serves, then the application object sets the Window
// items. When no window is active (a modal box just closed, or no window
// manager runs), the window whose menu bar was clicked counts as in front.
class MenuBar1 final : public QObject
{
    Q_OBJECT
public:
    // The single menu set, built on the first call.
    static MenuBar1 &Get();

    // An item or separator by its name ("FileSave", "WinSepRM4Item"), or a
    // menu's own action by the menu's name ("WindowMenu"); null if unknown.
    static QAction *Item(const QString &name);
    // "FileMenu", "EditMenu" or "WindowMenu"; null if unknown.
    static QMenu *Menu(const QString &name);

    // Gives the window a menu bar showing the shared menus.
    static QMenuBar *InstallOn(QMainWindow *window);
    // A menu bar showing the shared menus, for windows without QMainWindow.
    static QMenuBar *NewBar(QWidget *parent);

    // The receiver of items the window in front does not serve.
    void SetApplicationClient(MenuClient *client);

    // Runs the item's command as if chosen; true when someone handled it.
    bool Dispatch(const QString &itemName);
    void RefreshEnabling();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MenuBar1();
    void Untitled0();
    void Untitled1();
    void Untitled2();
    QMenu *AddMenu(const QString &name, const QString &caption);
    QAction *AddItem(QMenu *menu, const QString &name, const QString &caption,
                     int shortcutKey = 0);
    QAction *AddSeparator(QMenu *menu, const QString &name);
    MenuClient *FrontClient() const;

    QList<QMenu *> mMenus;
    QHash<QString, QAction *> mItems;
    MenuClient *mApplicationClient = nullptr;
    QPointer<QWidget> mClickedBarWindow;
};
