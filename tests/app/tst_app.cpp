/*
 * Drives the one App object through a whole run: start-up with queued files, the ways of opening a
 * program, the Window menu entries, servo replies and quitting. QtTest calls the slots in the
 * order they are declared and the application's state carries over between them, so start-up has
 * to stay first and quitting last. Results are read from editor titles, open flags and the
 * enabling of menu items. Windows are closed after each test, while the temporary folder and the
 * exit counter last for the run.
 */
#include "SeamDoubles.h"
#include "ShellTestHelpers.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/RunningCopy.h"
#include "rm4/editor/NewRm4Template.h"
#include "rm4/editor/RM4Editor.h"
#include "app/WindowMenu.h"
#include "common/GlobalState.h"
#include "common/Preferences.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Refreshes before reading, because the flag on the action is only as current as the last refresh;
// a window opened or closed from code need not have caused one.
bool Enabled(const QString &item)
{
    MenuBar1::Get().RefreshEnabling();
    return MenuBar1::Item(item)->isEnabled();
}

const QStringList kWindowItems = {"WinToolItem", "WinServoItem", "WinPoseItem",
                                  "WinMotionItem", "WinRobotCharItem", "WinStartUpItem",
                                  "WinRecWrdItem", "WinMemMapItem"};

// Notes, when the palette first shows, whether the shared state was filled.
class PaletteShowWatcher : public QObject
{
public:
    // Installed on qApp, it sees the events of every widget, hence the cast to pick out the
    // palette. mSeen limits the sample to the first show, as a later one would say nothing about
    // the order of start-up. Returning false lets each event go on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<ToolWin *>(watched) && !mSeen) {
            mSeen = true;
            mStateFilled = Globals().CRLF == QLatin1String("\r\n")
                           && Globals().LEDName.size() == 64;
        }
        return false;
    }
    bool mSeen = false;
    bool mStateFilled = false;
};

} // namespace

class TestApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(mFolder.isValid());
        // Quitting ends in this hook. Counting here instead of leaving the event loop lets the
        // test go on after the quit and check that it came exactly once.
        App::Current().mExitEventLoop = [this] { ++mExits; };
    }
    // Later tests rely on this: they expect the entry of a window to be off, or the list of
    // editors to be empty, before they open anything themselves.
    void cleanup()
    {
        CloseToolWindowsAndEditors();
    }

    // Runs first: start-up happens once per run.
    void startUpFillsTheStateBeforeThePaletteAndOpensQueuedFilesAfter()
    {
        // The saved card root names card A; the queued file lies in card B,
        // so B wins only if the file opens after the preferences were read.
        WriteFile(Path("A/STARTUP.XML"), "<xml/>");
        WriteFile(Path("B/STARTUP.XML"), "<xml/>");
        WriteFile(Path("B/Motion/W1.RM4"), NewRM4Text());
        // Saved and then wiped from memory, so that card A can come back only if Event_Open()
        // reads the preferences.
        Globals().HartFolder = Path("A");
        QVERIFY(SaveHartFolder());
        ResetGlobals();

        App &app = App::Current();
        // The same file is asked for twice, directly and by a file-open event. Before start-up
        // both requests must only be queued, and together they must give one editor.
        app.RequestOpenDocument(Path("B/Motion/W1.RM4"));
        QFileOpenEvent openEvent(Path("B/Motion/W1.RM4"));
        QCoreApplication::sendEvent(qApp, &openEvent);
        QVERIFY(EditorTitles().isEmpty());
        QVERIFY(!ToolWin::IsOpen());

        PaletteShowWatcher watcher;
        // The filter is a local object, so it is removed again as soon as start-up is over; it has
        // to be in place before Event_Open() shows the palette.
        qApp->installEventFilter(&watcher);
        app.Event_Open();
        qApp->removeEventFilter(&watcher);

        QVERIFY(watcher.mSeen);
        QVERIFY(watcher.mStateFilled);
        QVERIFY(ToolWin::OpenInstance()->isVisible());
        // The title is the path below the card root: B/Motion/W1.RM4 in card B shows as
        // /Motion/W1.RM4.
        QCOMPARE(EditorTitles(), QStringList{QStringLiteral("/Motion/W1.RM4")});
        QCOMPARE(Globals().HartFolder, Path("B"));
        QCOMPARE(MenuBar1::Item(QStringLiteral("WinSepRM4Item"))->data().toString(),
                 QStringLiteral("RM4FileMenu"));

        // Of the application's own items only Tool and About are on.
        for (const QString &item : kWindowItems)
            QCOMPARE(Enabled(item), item == QLatin1String("WinToolItem"));
        QVERIFY(Enabled(QStringLiteral("EditAbout")));

        // Once open, a request is handled at once.
        app.RequestOpenDocument(Path("B/Motion/W1.RM4"));
        // Still one editor: asking for a file that is already open adds no second window.
        QCOMPARE(EditorTitles().size(), 1);
    }

    void documentRequestsOpenOnlyRm4Files_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        QTest::newRow("upper case") << "W1.RM4" << true;
        QTest::newRow("lower case") << "w2.rm4" << true;
        QTest::newRow("folder named like one") << "Folder.RM4/" << false;
        QTest::newRow("further extension") << "W3.RM4.bak" << false;
        QTest::newRow("other file") << "notes.txt" << false;
    }
    void documentRequestsOpenOnlyRm4Files()
    {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        QString path = Path(QStringLiteral("loose/") + name);
        // The trailing slash only marks the row that wants a folder. It is chopped off after the
        // folder is made, so the application gets a path ending in .RM4 and has to notice by
        // itself that this is no file.
        if (name.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            path.chop(1);
        } else {
            WriteFile(path, NewRM4Text());
        }
        App::Current().Event_OpenDocument(path);
        // Unlike the file in card B, these have their whole path as title, as no STARTUP.XML is
        // written into the loose folder.
        QCOMPARE(EditorTitles(), opens ? QStringList{path} : QStringList{});
    }

    // The program's own name comes first; later names may be relative to the
    // working folder.
    void commandLineNamesOpenFromTheWorkingFolder()
    {
        WriteFile(Path("cmd/Program.RM4"), NewRM4Text());
        WriteFile(Path("cmd/Sub/C1.RM4"), NewRM4Text());
        const QString workingFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Path("cmd")));
        // The first name is a real, readable program file on purpose. If it were not skipped, a
        // second title would turn up below.
        App::Current().RequestCommandLineDocuments(
            {Path("cmd/Program.RM4"), QStringLiteral("Sub/C1.RM4")});
        // Restored before the comparison, because a failing QCOMPARE returns from the test at once
        // and would leave the later tests in the wrong folder.
        QDir::setCurrent(workingFolder);
        QCOMPARE(EditorTitles(),
                 QStringList{QFileInfo(Path("cmd/Sub/C1.RM4")).canonicalFilePath()});
    }

    void fileHoldingNoProgramIsRefusedFromEveryWayOfOpening_data() { AddWaysOfOpening(); }
    void fileHoldingNoProgramIsRefusedFromEveryWayOfOpening()
    {
        QFETCH(QString, way);
        const QString path = Path(QStringLiteral("foreign/README.RM4"));
        const QByteArray text = "Read me first.\r\nThis is not a program.\r\n";
        WriteFile(path, text);
        RecordingUserMessages messages;
        // The condition matters only for the second launch, the one way that finishes later; the
        // others are done when OpenBy() returns.
        OpenBy(way, path, [&messages] { return messages.mMessages.size() == 1; });
        QCOMPARE(messages.mMessages.size(), 1);
        QVERIFY2(messages.mMessages.constFirst().startsWith(
                     QStringLiteral("The file \"%1\" could not be read.").arg(path)),
                 qPrintable(messages.mMessages.constFirst()));
        QVERIFY(EditorTitles().isEmpty());
        // The refusal must leave the disk alone: no further file beside the refused one, and its
        // bytes unchanged.
        QCOMPARE(QDir(Path(QStringLiteral("foreign"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("README.RM4")});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
    }

    // Two cards each hold ROBO/PROG.RM4: two documents of one title, each
    // opened in its own window whichever way it is opened.
    void filesOfOneNameOnTwoCardsOpenInTwoWindows_data() { AddWaysOfOpening(); }
    void filesOfOneNameOnTwoCardsOpenInTwoWindows()
    {
        QFETCH(QString, way);
        QStringList paths;
        for (const char *card : {"card1", "card2"}) {
            WriteFile(Path(QLatin1String(card) + QStringLiteral("/STARTUP.XML")), "<xml/>");
            paths << Path(QLatin1String(card) + QStringLiteral("/ROBO/PROG.RM4"));
            // The last character of the card name goes into the text, so card1 gets "POSE 1" and
            // card2 "POSE 2". The two files share a title but not their content.
            WriteFile(paths.last(), QByteArray(NewRM4Text()).replace("POSE 0", "POSE " + QByteArray(card).right(1)));
        }
        for (const QString &path : std::as_const(paths)) {
            // Counted anew for each path, since the second file has to add an entry to the one the
            // first file left.
            const qsizetype before = WindowMenuEntries().size();
            OpenBy(way, path, [before] { return WindowMenuEntries().size() == before + 1; });
        }
        QCOMPARE(EditorTitles(), (QStringList{"/ROBO/PROG.RM4", "/ROBO/PROG.RM4"}));
        QStringList files;
        for (WindowMenuItem *entry : WindowMenuEntries())
            files << qobject_cast<RM4Editor *>(entry->Window())->FilePath();
        // The titles are equal, so only the file paths can tell that each window holds its own
        // file, in the order of opening.
        QCOMPARE(files, paths);
    }

    void windowEntriesFollowTheOpenFlags_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("enabledItems");
        QTest::newRow("servo tester") << "Servo" << QStringList{"WinServoItem"};
        // Its port menu is the servo tester's, so the tester opens with it.
        QTest::newRow("pose editor enables both")
            << "Pose" << QStringList{"WinPoseItem", "WinMotionItem", "WinServoItem"};
        QTest::newRow("motion editor enables both")
            << "Motion" << QStringList{"WinPoseItem", "WinMotionItem"};
        QTest::newRow("character") << "RobotChar" << QStringList{"WinRobotCharItem"};
        QTest::newRow("startup") << "Startup" << QStringList{"WinStartUpItem"};
        QTest::newRow("voice player") << "RecWrd" << QStringList{"WinRecWrdItem"};
        QTest::newRow("memory map") << "MemMap" << QStringList{"WinMemMapItem"};
    }
    void windowEntriesFollowTheOpenFlags()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, enabledItems);
        // Each row names the item of the opened window first; the rest are items that come on
        // along with it. For "Pose" that is WinPoseItem, followed by WinMotionItem and
        // WinServoItem.
        const QString item = enabledItems.constFirst();
        QVERIFY(!Enabled(item));
        // The handler reaches the window through its Instance accessor.
        QVERIFY(App::Current().HandleMenuItem(ItemOf(window)));
        QWidget *opened = OpenToolWindow(window);
        QVERIFY(opened && opened->isVisible());
        // Checks all eight entries, so one that comes on without being listed in the row fails as
        // well. WinToolItem is expected on throughout.
        for (const QString &other : kWindowItems)
            QCOMPARE(Enabled(other),
                     other == QLatin1String("WinToolItem") || enabledItems.contains(other));

        // Chosen from the menu, the entry brings the same window forward.
        ToolWin::Instance()->activateWindow();
        // The palette has to be in front first. Otherwise the window would still be active from
        // its opening, and the check after the trigger would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(ToolWin::OpenInstance()));
        MenuBar1::Item(ItemOf(window))->trigger();
        QCOMPARE(OpenToolWindow(window), opened);
        QVERIFY(QTest::qWaitForWindowActive(opened));

        // Only the window's own entry is checked here; the pair of pose and motion editors has a
        // test of its own below.
        opened->close();
        QVERIFY(!Enabled(item));
    }

    // With only the pose editor open, "Motion" is on and opens the other one.
    void motionEntryOpensTheMotionEditorBesidePose()
    {
        PoseWin::Instance();
        QVERIFY(Enabled(QStringLiteral("WinMotionItem")));
        MenuBar1::Item(QStringLiteral("WinMotionItem"))->trigger();
        QVERIFY(MotionWin::IsOpen());
        QVERIFY(PoseWin::IsOpen());
    }

    // The two editors share one open flag, so they close together and their
    // entries go off together.
    void closingPoseOrMotionClosesBoth_data()
    {
        QTest::addColumn<QString>("closed");
        QTest::newRow("pose") << "Pose";
        QTest::newRow("motion") << "Motion";
    }
    void closingPoseOrMotionClosesBoth()
    {
        QFETCH(QString, closed);
        MotionWin::Instance();
        PoseWin::Instance();
        // Closes just one of the two, chosen by the row, so both directions are covered: pose
        // taking motion along and motion taking pose along.
        QVERIFY(OpenToolWindow(closed)->close());
        QVERIFY(!PoseWin::IsOpen());
        QVERIFY(!MotionWin::IsOpen());
        QVERIFY(!Enabled(QStringLiteral("WinPoseItem")));
        QVERIFY(!Enabled(QStringLiteral("WinMotionItem")));
    }

    void toolEntryBringsBackTheMinimisedPalette_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("hidden") << false;
        QTest::newRow("minimised") << true;
    }
    void toolEntryBringsBackTheMinimisedPalette()
    {
        QFETCH(bool, minimised);
        ToolWin *palette = ToolWin::Instance();
        if (minimised)
            palette->showMinimized();
        else
            palette->hide();
        MenuBar1::Item(QStringLiteral("WinToolItem"))->trigger();
        // The same pointer shows that the palette was brought back and not built a second time.
        QCOMPARE(ToolWin::OpenInstance(), palette);
        QVERIFY(palette->isVisible());
        QVERIFY(!palette->isMinimized());
    }

    void replyOpensAClosedReadBackWindowButLeavesAHiddenOneHidden()
    {
        // No read-back window is open at this point, so the reply itself has to create and show
        // it.
        App::Current().GetReturn(
            9, QByteArray::fromHex("FDDF03002A12017D001E00F4FFFA001F00E40200000000000051"));
        ServoReturnWin *window = ServoReturnWin::OpenInstance();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->RAM42Lv(0)->text(), QStringLiteral("12.5deg"));

        window->hide();
        App::Current().GetReturn(3, QByteArray::fromHex("FDDF0500001E010A01120005010702DC0524FA00004B"
                                                        "0000000000000000FA020A05051405AD"));
        // A hidden window still counts as open. The second reply must fill that same instance, as
        // the field checked below shows, without putting it back on the screen.
        QCOMPARE(ServoReturnWin::OpenInstance(), window);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->ROMLv(2)->text(), QStringLiteral("5"));
    }

    // Last: quitting closes everything.
    void quitClosesEveryWindowWithoutAskingAndEndsOnce()
    {
        ServoWin::Instance();
        MemMapWin::Instance();
        WriteFile(Path("loose/Q.RM4"), NewRM4Text());
        App::Current().Event_OpenDocument(Path("loose/Q.RM4"));
        RecordingUserMessages messages;
        // The counter runs through all tests, so only the difference counts: one more exit for one
        // Quit.
        const int exitsBefore = mExits;
        MenuBar1::Item(QStringLiteral("FileQuit"))->trigger();
        QCOMPARE(mExits, exitsBefore + 1);
        QVERIFY(!ToolWin::IsOpen());
        QVERIFY(!ServoWin::IsOpen() && !MemMapWin::IsOpen());
        QVERIFY(WindowMenuEntries().isEmpty());
        // The servo tester, the memory map and an editor were open, yet neither a message nor a
        // question may appear on the way out.
        QVERIFY(messages.mMessages.isEmpty() && messages.mQuestions.isEmpty());
        // Goes through all top-level widgets, so a window without an open flag is caught too.
        // Menus are top-level widgets themselves and are exempt.
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible() || qobject_cast<QMenu *>(window),
                     qPrintable(window->windowTitle()));
    }

private:
    QString Path(const QString &relative) const { return mFolder.filePath(relative); }
    // Shared by the tests that must hold for each way of opening. The words are matched in
    // OpenBy(), where any unknown one falls into the last branch and counts as a second launch, so
    // a new row needs a branch there.
    static void AddWaysOfOpening()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("command line") << "command line";
        QTest::newRow("the desktop's open request") << "open request";
        QTest::newRow("dropped on the palette") << "drop";
        QTest::newRow("the Open dialog") << "dialog";
        QTest::newRow("a second launch") << "second launch";
    }
    // Opens the file the way the user chose; a second launch hands it to
    // the running copy, which has done with it once `handled` holds.
    void OpenBy(const QString &way, const QString &path, const std::function<bool()> &handled)
    {
        if (way == QLatin1String("command line")) {
            App::Current().RequestCommandLineDocuments({QStringLiteral("kestrova"), path});
        } else if (way == QLatin1String("open request")) {
            QFileOpenEvent openEvent(path);
            QCoreApplication::sendEvent(qApp, &openEvent);
        } else if (way == QLatin1String("drop")) {
            QMimeData dragged;
            dragged.setUrls({QUrl::fromLocalFile(path)});
            // Calls the drop handler directly with the URL a file manager would deliver; no drag
            // is simulated.
            ToolWin::Instance()->BevelButton5_DropObject(&dragged);
        } else if (way == QLatin1String("dialog")) {
            ScriptedFileDialogs dialogs;
            // The answer has to be queued before the click, since the click is what asks for a
            // file.
            dialogs.mAnswers << path;
            QTest::mouseClick(ToolWin::Instance()->BevelButton5(), Qt::LeftButton);
        } else {
            // The running copy hands what a second launch names to the same
            // request as the command line.
            const QString name = Path(QStringLiteral("kestrova.socket"));
            // The server lives only in this branch. It must not go before the file has been dealt
            // with, which is why the wait comes last; QTRY_VERIFY keeps the event loop running
            // meanwhile so that the path can arrive.
            RunningCopy running([](const QString &handed) { App::Current().RequestOpenDocument(handed); });
            QVERIFY(running.Listen(name));
            QVERIFY(RunningCopy::HandOver({path}, name));
            QTRY_VERIFY(handled());
        }
    }
    // Maps the short window names of the data rows to their menu items. A name not in the table
    // gives an empty string.
    static QString ItemOf(const QString &window)
    {
        static const QHash<QString, QString> items = {
            {"Servo", "WinServoItem"},      {"Pose", "WinPoseItem"},
            {"Motion", "WinMotionItem"},    {"RobotChar", "WinRobotCharItem"},
            {"Startup", "WinStartUpItem"}, {"RecWrd", "WinRecWrdItem"},
            {"MemMap", "WinMemMapItem"}};
        return items.value(window);
    }

    // One folder for all tests, removed with the test object. Tests keep apart by using subfolders
    // such as cmd, foreign or card1.
    QTemporaryDir mFolder;
    int mExits = 0;
};

QTEST_MAIN(TestApp)
#include "tst_app.moc"
