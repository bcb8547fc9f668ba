/*
 * Checks the shared menu bar and the list of open windows in it. A command goes to the client in
 * front and, if that declines, to the application client, so the tests put up windows that serve
 * chosen items, plus a recording application, and look at who got the call. The second half uses
 * plain widgets in place of editors to check the order, texts and lookup of the window entries.
 * The menu state is global, so each test registers its application client at the start and undoes
 * everything at the end.
 */
#include "ShellTestHelpers.h"

#include "app/MenuBar1.h"
#include "app/MenuClient.h"
#include "app/WindowMenu.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A window serving the items named in mServed.
class ServingWin : public QMainWindow, public MenuClient
{
public:
    explicit ServingWin(QStringList served) : mServed(std::move(served))
    {
        MenuBar1::InstallOn(this);
        resize(200, 100);
    }
    // Returning false is what passes the command on to the application client; nothing is recorded
    // in that case.
    bool HandleMenuItem(const QString &itemName) override
    {
        if (!mServed.contains(itemName))
            return false;
        mHandled << itemName;
        return true;
    }
    // Only ever switches items on. Items served by the window that was active before have to be
    // switched off by the menu bar, which enablingFollowsTheActiveWindow() checks.
    void EnableMenuItems() override
    {
        for (const QString &name : std::as_const(mServed))
            MenuBar1::Item(name)->setEnabled(true);
    }

    QStringList mServed;
    QStringList mHandled;
};

// Accepts every command, so anything a window declines ends up in mHandled, and a command sent
// here by mistake is noticed.
class RecordingApp : public MenuClient
{
public:
    bool HandleMenuItem(const QString &itemName) override
    {
        mHandled << itemName;
        return true;
    }
    QStringList mHandled;
};

// Activation is asynchronous, so this waits for it. The result is false if the window does not
// become active in time, and callers must check it.
bool Activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class TestMenuBar : public QObject
{
    Q_OBJECT
private slots:
    void init() { MenuBar1::Get().SetApplicationClient(&mApp); }
    // The order matters: entries are removed while their windows still exist, and only then are
    // the windows deleted. RemoveWindowMenu() closes a window but leaves the object alive, so
    // mWindows can delete each one afterwards.
    void cleanup()
    {
        mApp.mHandled.clear();
        MenuBar1::Get().SetApplicationClient(nullptr);
        for (WindowMenuItem *entry : WindowMenuEntries())
            RemoveWindowMenu(entry->Window());
        qDeleteAll(mWindows);
        mWindows.clear();
    }

    void commandGoesToTheFrontWindowElseToTheApplication_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("windowServes");
        QTest::newRow("served by window") << "FileSave" << true;
        QTest::newRow("not served by window") << "EditAbout" << false;
    }
    void commandGoesToTheFrontWindowElseToTheApplication()
    {
        QFETCH(QString, item);
        QFETCH(bool, windowServes);
        ServingWin *window = Window({QStringLiteral("FileSave"), QStringLiteral("FileClose")});
        QVERIFY(Activate(window));
        MenuBar1::Item(item)->trigger();
        QCOMPARE(window->mHandled.contains(item), windowServes);
        // Exactly one of the two may get the command: FileSave stays with the window, EditAbout is
        // declined there and reaches the application.
        QCOMPARE(mApp.mHandled.contains(item), !windowServes);
    }

    void enablingFollowsTheActiveWindow()
    {
        ServingWin *saver = Window({QStringLiteral("FileSave")});
        ServingWin *copier = Window({QStringLiteral("EditCopy")});
        QVERIFY(Activate(saver));
        QVERIFY(MenuBar1::Item(QStringLiteral("FileSave"))->isEnabled());
        QVERIFY(!MenuBar1::Item(QStringLiteral("EditCopy"))->isEnabled());
        QVERIFY(!MenuBar1::Item(QStringLiteral("FileOpen"))->isEnabled());

        // No refresh is called here: the change of active window alone has to switch FileSave off
        // and EditCopy on.
        QVERIFY(Activate(copier));
        QVERIFY(!MenuBar1::Item(QStringLiteral("FileSave"))->isEnabled());
        QVERIFY(MenuBar1::Item(QStringLiteral("EditCopy"))->isEnabled());
        // Nothing serves Undo; Quit and About are always there.
        QVERIFY(!MenuBar1::Item(QStringLiteral("EditUndo"))->isEnabled());
        QVERIFY(MenuBar1::Item(QStringLiteral("FileQuit"))->isEnabled());
        QVERIFY(MenuBar1::Item(QStringLiteral("EditAbout"))->isEnabled());
    }

    // With no active window (a modal box just closed, or no window manager),
    // the menus must still serve the window whose menu bar was clicked.
    void clickedMenuBarServesItsWindowWhenNoneIsActive()
    {
        ServingWin *saver = Window({QStringLiteral("FileSave")});
        saver->show();
        QVERIFY(QTest::qWaitForWindowExposed(saver));
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!QApplication::activeWindow());

        QTest::mousePress(saver->menuBar(), Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseRelease(saver->menuBar(), Qt::LeftButton, {}, QPoint(1, 1));
        // Cleared once more, because the click may have made the window active again. What follows
        // has to work from the click on the menu bar alone.
        QApplication::setActiveWindow(nullptr);
        MenuBar1::Get().RefreshEnabling();
        QVERIFY(MenuBar1::Item(QStringLiteral("FileSave"))->isEnabled());
        MenuBar1::Item(QStringLiteral("FileSave"))->trigger();
        QCOMPARE(saver->mHandled, QStringList{QStringLiteral("FileSave")});
    }

    // The shortcut works in every window's own menu bar, and only while the
    // front window serves the item.
    void shortcutReachesTheServingWindow()
    {
        ServingWin *saver = Window({QStringLiteral("FileSave")});
        ServingWin *other = Window({});
        QVERIFY(Activate(saver));
        QTest::keyClick(saver, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saver->mHandled, QStringList{QStringLiteral("FileSave")});

        QVERIFY(Activate(other));
        QTest::keyClick(other, Qt::Key_S, Qt::ControlModifier);
        // The count stays at 1 from the first window. The recording application accepts anything,
        // so its empty list shows that the shortcut of a disabled item triggers nothing at all.
        QCOMPARE(saver->mHandled.size(), 1);
        QVERIFY(mApp.mHandled.isEmpty());
    }

    void everyWindowShowsTheSameMenus()
    {
        ServingWin *first = Window({});
        ServingWin *second = Window({});
        // The very same action object has to be in both bars; an equal copy would not pass.
        QAction *fileMenu = MenuBar1::Item(QStringLiteral("FileMenu"));
        QVERIFY(first->menuBar()->actions().contains(fileMenu));
        QVERIFY(second->menuBar()->actions().contains(fileMenu));
    }

    void entriesKeepTheirOrderWhenOneCloses()
    {
        QWidget *a = Listed(QStringLiteral("/A.RM4"));
        QWidget *b = Listed(QStringLiteral("/B.RM4"));
        Listed(QStringLiteral("/C.RM4"));
        QCOMPARE(EntryTexts(), (QStringList{"/A.RM4", "/B.RM4", "/C.RM4"}));
        RemoveWindowMenu(b);
        QVERIFY(!b->isVisible());
        QCOMPARE(EntryTexts(), (QStringList{"/A.RM4", "/C.RM4"}));
        QVERIFY(a->isVisible());
    }

    void unlistedWindowIsNotClosed()
    {
        QWidget *loose = new QWidget;
        // Not made by Listed(), so it is added by hand to be deleted in cleanup().
        mWindows << loose;
        loose->show();
        Listed(QStringLiteral("/A.RM4"));
        RemoveWindowMenu(loose);
        QVERIFY(loose->isVisible());
        QCOMPARE(WindowMenuEntries().size(), 1);
    }

    // An editor is found by its file, not by its title: the same path below
    // two cards gives two files of one title.
    void findsTheEditorOfAFile_data()
    {
        QTest::addColumn<QString>("asked"); // relative to the folder
        QTest::addColumn<int>("found");     // index of the editor, -1 none
        QTest::newRow("the file itself") << "b/ROBO/PROG.RM4" << 1;
        QTest::newRow("the file by a path through ..") << "a/../b/ROBO/./PROG.RM4" << 1;
        QTest::newRow("the same path below another card") << "c/ROBO/PROG.RM4" << -1;
        QTest::newRow("the name in other letter case") << "a/ROBO/prog.rm4" << -1;
        QTest::newRow("no file") << "" << -1;
    }
    void findsTheEditorOfAFile()
    {
        QFETCH(QString, asked);
        QFETCH(int, found);
        QTemporaryDir folder;
        QList<QWidget *> editors;
        for (const char *card : {"a", "b", "c"}) {
            const QString file = folder.filePath(QLatin1String(card) + QStringLiteral("/ROBO/PROG.RM4"));
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile(file).open(QIODevice::WriteOnly);
            // The file on card c exists but gets no editor. That row therefore finds nothing
            // because the file is not open, and not because it is missing. Editors a and b get the
            // indexes 0 and 1 used in the rows.
            if (*card != 'c')
                editors << Listed(QStringLiteral("/ROBO/PROG.RM4"), file);
        }
        // Really exists beside a/ROBO/PROG.RM4, so where letter case counts the two names are two
        // files and must not be taken for one.
        QFile(folder.filePath(QStringLiteral("a/ROBO/prog.rm4"))).open(QIODevice::WriteOnly);
        // A new document has no file: nothing finds it.
        Listed(QStringLiteral("Untitled 001.RM4"));
        editors.first()->raise();

        // An empty name becomes a null path instead of the folder's own path. It must not match
        // the untitled document, whose file path is empty as well.
        const QString path = asked.isEmpty() ? QString() : folder.filePath(asked);
        QCOMPARE(ListedRM4Window(path), found < 0 ? nullptr : editors.at(found));
        QCOMPARE(ShowRM4Window(path), found >= 0);
        if (found >= 0)
            QVERIFY(QTest::qWaitForWindowActive(editors.at(found)));
    }

    // The entry shows the title the window has now, also after a save gave
    // it a new one.
    void entryTextFollowsTheTitle()
    {
        QWidget *editor = Listed(QStringLiteral("Untitled 001.RM4"));
        Listed(QStringLiteral("Untitled 002.RM4"));
        // A single & in an action's text marks a shortcut letter, so the entry doubles it: A&B
        // becomes A&&B. The icon text keeps the plain title.
        editor->setWindowTitle(QStringLiteral("/Motion/A&B.RM4"));
        QCOMPARE(EntryTexts(), (QStringList{"/Motion/A&&B.RM4", "Untitled 002.RM4"}));
        QCOMPARE(WindowMenuEntries().constFirst()->iconText(), QStringLiteral("/Motion/A&B.RM4"));
    }

    void ampersandInATitleShowsAsItself()
    {
        Listed(QStringLiteral("/A&B.RM4"));
        WindowMenuItem *entry = WindowMenuEntries().constFirst();
        QCOMPARE(entry->text(), QStringLiteral("/A&&B.RM4"));
        QCOMPARE(entry->iconText(), QStringLiteral("/A&B.RM4"));
    }

    void choosingAnEntryBringsItsWindowForward()
    {
        QWidget *first = Listed(QStringLiteral("/A.RM4"));
        QWidget *second = Listed(QStringLiteral("/B.RM4"));
        // The second window is put in front first, so that the first one can become active only
        // through its entry.
        QVERIFY(Activate(second));
        WindowMenuEntries().constFirst()->trigger();
        QVERIFY(QTest::qWaitForWindowActive(first));
    }

private:
    ServingWin *Window(QStringList served)
    {
        auto *window = new ServingWin(std::move(served));
        mWindows << window;
        window->show();
        return window;
    }
    // Makes a plain widget pass for an editor: its windowFilePath is what the lookup by file goes
    // by, its title what the entry shows. Left out, the file stays empty, as for a new document.
    QWidget *Listed(const QString &title, const QString &file = QString())
    {
        auto *window = new QWidget;
        mWindows << window;
        window->setWindowFilePath(file);
        window->setWindowTitle(title);
        window->resize(100, 100);
        window->show();
        AddWindowMenu(window);
        return window;
    }

    RecordingApp mApp;
    // Owns the windows, which have no parent; cleanup() deletes them after each test.
    QList<QWidget *> mWindows;
};

QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
