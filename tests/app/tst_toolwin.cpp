/*
 * Drives the tool palette with clicks, drag events and direct calls, and checks which windows and
 * editors come of it, along with where new windows are placed. Each test gets globals freshly
 * reset and a palette from init(), and cleanup() closes the windows it opened. The temporary
 * folder is shared by the whole run, so what Write() puts there stays until something removes it.
 * The App's exit hook is replaced by a counter, which lets the last test click the quit button and
 * go on to check the result.
 */
#include "SeamDoubles.h"
#include "ShellTestHelpers.h"

#include "app/App.h"
#include "app/BringToFront.h"
#include "app/WindowMenu.h"
#include "common/GlobalState.h"
#include "rm4/editor/NewRm4Template.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/Rm4Documents.h"

#include <QMainWindow>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the data a file drag carries, a list of local file URLs. The caller owns the returned
// object, and the tests hold it in a unique_ptr.
QMimeData *Dragging(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

} // namespace

class TestToolWin : public QObject
{
    Q_OBJECT
private slots:
    void newWindowOpensInsideTheScreen()
    {
        QWidget window;
        window.resize(300, 200);
        const QRect area = window.screen()->availableGeometry();
        // Puts the top left corner just inside the screen, so that about 200 of the 300 pixels of
        // width and 150 of the 200 of height lie outside until BringToFront() moves the window.
        window.move(area.right() - 100, area.bottom() - 50);
        BringToFront(&window);
        QVERIFY(area.contains(window.frameGeometry().topLeft()));
        QVERIFY(window.frameGeometry().right() <= area.right());
        QVERIFY(window.frameGeometry().bottom() <= area.bottom());
    }

    // A window another window opens with a plain show() is kept on screen too.
    void windowShownByOtherWindowsOpensInsideTheScreen()
    {
        App::Current();
        QMainWindow window;
        window.resize(300, 200);
        const QRect area = window.screen()->availableGeometry();
        window.move(area.right() - 100, area.bottom() - 50);
        window.show();
        // QTRY_VERIFY handles events while it waits, so the window may be moved after show() has
        // returned. The two checks after it are made only once.
        QTRY_VERIFY(window.frameGeometry().right() <= area.right());
        QVERIFY(window.frameGeometry().bottom() <= area.bottom());
        QVERIFY(area.contains(window.frameGeometry().topLeft()));
    }

    void initTestCase()
    {
        // Qt runs initTestCase() before the other slots wherever it is declared, so the counter is
        // in place before the first palette opens.
        App::Current().mExitEventLoop = [this] { ++mExits; };
        QVERIFY(mFolder.isValid());
    }
    void init()
    {
        // The globals are reset before the palette is created, so nothing an earlier test left in
        // them reaches it.
        ResetGlobals();
        mPalette = ToolWin::Instance();
    }
    void cleanup()
    {
        CloseToolWindowsAndEditors();
    }

    // Each row pairs the object name of a palette button with the name by which OpenToolWindow()
    // finds the window it opens.
    void toolButtonOpensOneWindowOfItsClass_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("Servo Tester") << "BevelButton1" << "Servo";
        QTest::newRow("Robot Charactor") << "BevelButton6" << "RobotChar";
        QTest::newRow("Startup Setting") << "BevelButton4" << "Startup";
        QTest::newRow("Voice Player") << "BevelButton8" << "RecWrd";
        QTest::newRow("Memory Map") << "BevelButton7" << "MemMap";
    }
    void toolButtonOpensOneWindowOfItsClass()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QPushButton *pressed = mPalette->findChild<QPushButton *>(button);
        QVERIFY(pressed);
        // Without this check, a window left open earlier would let the test pass even if the click
        // did nothing.
        QVERIFY(!OpenToolWindow(window));
        QTest::mouseClick(pressed, Qt::LeftButton);
        QPointer<QWidget> first = OpenToolWindow(window);
        QVERIFY(first && first->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(first));

        // The palette is made active first. Otherwise the tool window would still be active from
        // the first click, and the wait below would succeed even if the second click did not bring
        // it forward.
        mPalette->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mPalette));
        QTest::mouseClick(pressed, Qt::LeftButton);
        QCOMPARE(OpenToolWindow(window), first.data());
        QVERIFY(QTest::qWaitForWindowActive(first));

        first->close();
        QTest::mouseClick(pressed, Qt::LeftButton);
        QWidget *fresh = OpenToolWindow(window);
        // The comparison holds whether or not the closed window is already destroyed: while it
        // waits for its delete the addresses differ, and once it is gone the QPointer is null.
        QVERIFY(fresh && fresh != first.data());
    }

    // A window of fixed size offers no maximise button.
    void fixedSizeWindowCannotBeMaximised_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("Servo Tester") << "BevelButton1" << "Servo";
        QTest::newRow("Voice Player") << "BevelButton8" << "RecWrd";
        QTest::newRow("Pose") << "BevelButton2" << "Pose";
    }
    void fixedSizeWindowCannotBeMaximised()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QTest::mouseClick(mPalette->findChild<QPushButton *>(button), Qt::LeftButton);
        QWidget *opened = OpenToolWindow(window);
        QVERIFY(opened);
        // Equal minimum and maximum sizes are what fixes the size of a Qt window.
        QCOMPARE(opened->minimumSize(), opened->maximumSize());
        QVERIFY(!opened->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }

    void hiddenSearchButtonOpensTheCheckTool()
    {
        QVERIFY(!mPalette->BevelButton9()->isVisible());
        // A hidden button cannot be clicked, so its action is called directly. The button has to
        // stay hidden after that too.
        mPalette->BevelButton9_Action();
        QVERIFY(OpenToolWindow(QStringLiteral("Find")));
        QVERIFY(!mPalette->BevelButton9()->isVisible());
    }

    // Either window may be open already when the button is pressed. The order in which they came
    // to exist must not decide which one ends in front.
    void poseAndMotionOpensBothWithPoseInFront_data()
    {
        QTest::addColumn<QString>("openBefore");
        QTest::newRow("neither") << "";
        QTest::newRow("pose") << "Pose";
        QTest::newRow("motion") << "Motion";
    }
    void poseAndMotionOpensBothWithPoseInFront()
    {
        QFETCH(QString, openBefore);
        if (openBefore == QLatin1String("Pose"))
            PoseWin::Instance();
        if (openBefore == QLatin1String("Motion"))
            MotionWin::Instance();
        QTest::mouseClick(mPalette->BevelButton2(), Qt::LeftButton);
        QVERIFY(MotionWin::IsOpen());
        QVERIFY(PoseWin::IsOpen());
        QVERIFY(QTest::qWaitForWindowActive(PoseWin::OpenInstance()));
        QVERIFY(Globals().PoseMotionWinOpen);
    }

    void newAndOpenButtonsMakeEditors()
    {
        const QString file = Write(QStringLiteral("W1.RM4"));
        ScriptedFileDialogs dialogs;
        // The dialogs hand out these answers in order, one for each click on the open button. The
        // new button clicked before them takes none, as its editor appears under an untitled name.
        dialogs.mAnswers = {file, QString()};
        QTest::mouseClick(mPalette->BevelButton10(), Qt::LeftButton);
        QTest::mouseClick(mPalette->BevelButton5(), Qt::LeftButton);
        QTest::mouseClick(mPalette->BevelButton5(), Qt::LeftButton); // cancelled
        QCOMPARE(EditorTitles(), (QStringList{"Untitled 001.RM4", file}));
    }

    void droppedFileOpensOnlyWhenItIsAnRm4File_data()
    {
        QTest::addColumn<QStringList>("dragged");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("upper case") << QStringList{"A.RM4"} << QStringList{"A.RM4"};
        QTest::newRow("lower case") << QStringList{"a.rm4"} << QStringList{"a.rm4"};
        QTest::newRow("only the first of several")
            << QStringList{"A.RM4", "B.RM4"} << QStringList{"A.RM4"};
        QTest::newRow("another kind of file") << QStringList{"notes.txt"} << QStringList{};
        // The trailing slash makes Write() create a folder, so the name has the right extension
        // but there is no file to open.
        QTest::newRow("a folder named like one") << QStringList{"Dir.RM4/"} << QStringList{};
        QTest::newRow("a further extension") << QStringList{"A.RM4.bak"} << QStringList{};
    }
    void droppedFileOpensOnlyWhenItIsAnRm4File()
    {
        QFETCH(QStringList, dragged);
        QFETCH(QStringList, opened);
        QStringList paths;
        for (const QString &name : dragged)
            paths << Write(name);
        QStringList expected;
        for (const QString &name : opened)
            expected << mFolder.filePath(name);
        std::unique_ptr<QMimeData> data(Dragging(paths));
        // Calls the drop handler directly, without the button's drag events, so this test covers
        // only the choice among the dropped paths. The events have a test of their own below.
        mPalette->BevelButton5_DropObject(data.get());
        QCOMPARE(EditorTitles(), expected);
    }

    // The button itself only takes drags of RM4 files, and hands a drop on.
    void dropOnTheButtonGoesThroughItsDragEvents_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("RM4 file") << "A.RM4" << true;
        QTest::newRow("text file") << "notes.txt" << false;
    }
    void dropOnTheButtonGoesThroughItsDragEvents()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // The events only point to the data and do not own it, so it has to live until the drop
        // has been handled.
        std::unique_ptr<QMimeData> data(Dragging({Write(name)}));
        QPushButton *button = mPalette->BevelButton5();
        const QPoint centre = button->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        // Qt sends a drop only to a widget that accepted the drag, so a refused enter event ends
        // the row here.
        if (accepted) {
            QDropEvent drop(QPointF(centre), Qt::CopyAction, data.get(), Qt::LeftButton,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(button, &drop);
            QCOMPARE(EditorTitles(), QStringList{mFolder.filePath(name)});
        }
    }

    // A file far larger than any card program is refused by its size,
    // whichever way it comes: nothing opens, the document of its editor is
    // not replaced, and the card and folder last used stay as they were.
    void programFileTooLargeIsRefusedWhereverItOpens_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("chosen in the open button's dialog") << "dialog";
        QTest::newRow("dropped on the open button") << "drop";
        QTest::newRow("handed to the running copy or named on its command line") << "handed";
        QTest::newRow("reverted in the editor of the file") << "revert";
    }
    void programFileTooLargeIsRefusedWhereverItOpens()
    {
        QFETCH(QString, way);
        // In a card of its own, so that a card lookup would show.
        Write(QStringLiteral("card/"));
        QFile startup(mFolder.filePath(QStringLiteral("card/STARTUP.XML")));
        QVERIFY(startup.open(QIODevice::WriteOnly));
        const QString path = Write(QStringLiteral("card/HUGE.RM4"));
        const bool revert = way == QLatin1String("revert");
        // The revert row needs an editor that read the file while it was still small, so it opens
        // the file before it grows. The other rows start without one.
        RM4Editor *editor = revert ? OpenRM4File(path) : nullptr;
        QCOMPARE(bool(editor), revert);
        // These values are taken after that opening, so whatever it changed belongs to the state
        // that must survive the refusal.
        const QString card = Globals().HartFolder;
        const QString folder = Globals().LastDocumentFolder;
        const QStringList titles = EditorTitles();
        // Sparse: its 300 MB take no room on the disk, but reading them would.
        constexpr qint64 kSize = qint64(300) * 1024 * 1024;
        // Lengthens the file to 300 × 1024 × 1024 = 314,572,800 bytes, the figure the message has
        // to name, well over the 256 MB it gives as the limit.
        QVERIFY(QFile(path).resize(kSize));

        // The recorder is created only after the setup, so the count of one below covers nothing
        // but the refused opening.
        RecordingUserMessages messages;
        ScriptedFileDialogs dialogs;
        if (way == QLatin1String("dialog")) {
            dialogs.mAnswers = {path};
            QTest::mouseClick(mPalette->BevelButton5(), Qt::LeftButton);
        } else if (way == QLatin1String("drop")) {
            std::unique_ptr<QMimeData> data(Dragging({path}));
            QPushButton *button = mPalette->BevelButton5();
            const QPoint centre = button->rect().center();
            QDragEnterEvent enter(centre, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &enter);
            QDropEvent drop(QPointF(centre), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &drop);
        } else if (way == QLatin1String("handed")) {
            App::Current().Event_OpenDocument(path);
        } else {
            // The action returns true although the file is refused. The refusal shows only in the
            // message and in the text left unchanged.
            QVERIFY(editor->_FileRevert_Action());
        }

        // Exactly one message: the layers an opening passes through must not each report the same
        // refusal.
        QCOMPARE(messages.mMessages.size(), 1);
        const QString &told = messages.mMessages.constFirst();
        QVERIFY2(told.startsWith(QStringLiteral("The file \"%1\" could not be read.").arg(path)), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("too large to be a program of the robot: it holds 314572800 bytes "
                                              "(300.0 MB), and a program holds at most 256 MB.")),
                 qPrintable(told));
        QCOMPARE(EditorTitles(), titles);
        if (editor)
            QCOMPARE(editor->DocumentText(), NewRM4Text());
        QCOMPARE(Globals().HartFolder, card);
        QCOMPARE(Globals().LastDocumentFolder, folder);
        // Refusing the file must not shorten or rewrite it on the disk.
        QCOMPARE(QFileInfo(path).size(), kSize);
        // The folder outlasts this row, so the card is removed to let the next row start without
        // its STARTUP.XML and its huge file.
        QVERIFY(QDir(mFolder.filePath(QStringLiteral("card"))).removeRecursively());
    }

    void cardButtonOpensTheCardsPage()
    {
        RecordingBrowser browser;
        QTest::mouseClick(mPalette->CardBtn(), Qt::LeftButton);
        QCOMPARE(browser.mOpened, QList<QUrl>{QUrl(QStringLiteral("http://192.168.0.1/"))});
    }

    // Last: closing the palette ends the run.
    void quitClosesEveryWindowAndEndsOnce()
    {
        ServoWin::Instance();
        RM4Editor *editor = NewRM4File();
        QPointer<RM4Editor> watched = editor;
        // Earlier tests may already have raised the counter, so only the difference made by this
        // click is checked.
        const int exitsBefore = mExits;
        QTest::mouseClick(mPalette->BevelButton3(), Qt::LeftButton);
        QCOMPARE(mExits, exitsBefore + 1);
        QVERIFY(!ToolWin::IsOpen());
        QVERIFY(!ServoWin::IsOpen());
        QVERIFY(!Globals().ServoWinOpen);
        QVERIFY(WindowMenuEntries().isEmpty());
        // Closing may destroy the editor at once or leave its delete pending. Either will do, as
        // long as it is no longer on screen.
        QVERIFY(!watched || !watched->isVisible());
    }

private:
    // Creates a folder when the name ends in a slash and a file otherwise, and returns its full
    // path. Each file gets the text of a new program whatever its extension, so a refused
    // notes.txt is refused for its name and not for its contents.
    QString Write(const QString &name)
    {
        const QString path = mFolder.filePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            // mkpath() also succeeds when the folder exists already. cleanPath() then drops the
            // trailing slash, so the returned path looks like that of a file.
            QDir().mkpath(path);
            return QDir::cleanPath(path);
        }
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(NewRM4Text());
        return path;
    }
    QTemporaryDir mFolder;
    // Set anew by init() for each test, because closing the palette leaves the old pointer
    // unusable.
    ToolWin *mPalette = nullptr;
    int mExits = 0;
};

QTEST_MAIN(TestToolWin)
#include "tst_toolwin.moc"
