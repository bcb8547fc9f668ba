/*
 * Ties the shared menus, the program's windows and documents handed in from outside to one
 * application object. Menu items arrive by name in HandleMenuItem, which finds the member handler
 * in a table; most handlers bring a window to the front. Paths from the command line or a
 * file-open event pass through RequestOpenDocument, which queues them until Event_Open has run, so
 * nothing queued opens before that. The same object filters the application's events, both to
 * catch file-open requests and to keep newly shown windows on the screen.
 */
#include "app/App.h"

#include "app/AboutWin.h"
#include "app/BringToFront.h"
#include "app/MenuBar1.h"
#include "app/ToolWin.h"
#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "common/ui/TellWhenFree.h"
#include "motion/MotionWin.h"
#include "pose/PoseWin.h"
#include "rm4/editor/Rm4Documents.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoWin.h"
#include "sound/MemMapWin.h"
#include "sound/RecWrdPlyWin.h"
#include "startup/RobotCharWin.h"
#include "startup/StartupEditor.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QTimer>
#include <QHash>

namespace {

using Handler = bool (App::*)();

const QHash<QString, Handler> &Handlers()
{
    // Built on the first call and shared afterwards. An application item needs its name here as
    // well as in MenuBar1, or choosing it counts as not handled.
    static const QHash<QString, Handler> handlers = {
        {QStringLiteral("WinToolItem"), &App::_WinToolItem_Action},
        {QStringLiteral("WinServoItem"), &App::_WinServoItem_Action},
        {QStringLiteral("WinPoseItem"), &App::_WinPoseItem_Action},
        {QStringLiteral("WinMotionItem"), &App::_WinMotionItem_Action},
        {QStringLiteral("WinRobotCharItem"), &App::_WinRobotCharItem_Action},
        {QStringLiteral("WinStartUpItem"), &App::_WinStartUpItem_Action},
        {QStringLiteral("WinRecWrdItem"), &App::_WinRecWrdItem_Action},
        {QStringLiteral("WinMemMapItem"), &App::_WinMemMapItem_Action},
        {QStringLiteral("EditAbout"), &App::_EditAbout_Action},
        {QStringLiteral("FileQuit"), &App::_FileQuit_Action},
    };
    return handlers;
}

// The name must be one that MenuBar1 has registered, since Item returns null for any other.
void SetEnabled(const char *itemName, bool enabled)
{
    MenuBar1::Item(QLatin1String(itemName))->setEnabled(enabled);
}

} // namespace

App &App::Current()
{
    // The QApplication must exist before the first call: the constructor installs a filter on it
    // and builds the menus.
    static App *app = new App;
    return *app;
}

App::App() : mExitEventLoop([] { QCoreApplication::quit(); })
{
    qApp->installEventFilter(this);
    // This calls EnableMenuItems straight back, so Event_EnableMenuItems already runs here, before
    // Event_Open has called InitGlobals.
    MenuBar1::Get().SetApplicationClient(this);
}

void App::Event_Open()
{
    if (mOpened)
        return;
    MenuBar1::Item(QStringLiteral("WinSepRM4Item"))->setData(QStringLiteral("RM4FileMenu"));
    InitGlobals();
    // Held keys are known from the start, in every window.
    WatchHeldInput();
    BringToFront(ToolWin::Instance());
    // Set before the queue is worked off, so a request that arrives while one of these documents
    // opens goes straight to Event_OpenDocument and not into a queue that is no longer read.
    mOpened = true;
    const QStringList pending = std::exchange(mPendingDocuments, {});
    for (const QString &path : pending)
        Event_OpenDocument(path);
}

void App::Event_EnableMenuItems()
{
    const GlobalState &state = Globals();
    SetEnabled("WinToolItem", true);
    SetEnabled("WinServoItem", state.ServoWinOpen);
    // Pose and Motion follow one flag, so the two items are enabled and disabled together.
    SetEnabled("WinPoseItem", state.PoseMotionWinOpen);
    SetEnabled("WinMotionItem", state.PoseMotionWinOpen);
    SetEnabled("WinRobotCharItem", state.RobotCharWinOpen);
    SetEnabled("WinStartUpItem", state.StartupWinOpen);
    SetEnabled("WinRecWrdItem", state.RecWrdWinOpen);
    SetEnabled("WinMemMapItem", state.MemMapWinOpen);
}

void App::Event_OpenDocument(const QString &path)
{
    if (IsRm4DocumentPath(path))
        OpenRM4File(path);
}

void App::RequestOpenDocument(const QString &path)
{
    if (mOpened)
        Event_OpenDocument(path);
    else
        mPendingDocuments << path;
}

void App::RequestCommandLineDocuments(const QStringList &arguments)
{
    for (const QString &path : CommandLineDocuments(arguments))
        RequestOpenDocument(path);
}

QStringList App::CommandLineDocuments(const QStringList &arguments)
{
    // Started in /home/u with the arguments {"prog", "notes/a"}, this gives {"/home/u/notes/a"}; a
    // list with only the program's name gives an empty one. Whether the file exists is not
    // checked.
    QStringList paths;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        paths << QFileInfo(arguments.at(i)).absoluteFilePath();
    return paths;
}

bool App::_WinToolItem_Action()
{
    ShowInstance<ToolWin>();
    return true;
}

bool App::_WinServoItem_Action()
{
    ShowInstance<ServoWin>();
    return true;
}

bool App::_WinPoseItem_Action()
{
    ShowInstance<PoseWin>();
    return true;
}

bool App::_WinMotionItem_Action()
{
    ShowInstance<MotionWin>();
    return true;
}

bool App::_WinRobotCharItem_Action()
{
    ShowInstance<RobotCharWin>();
    return true;
}

bool App::_WinStartUpItem_Action()
{
    ShowInstance<StartupEditor>();
    return true;
}

bool App::_WinRecWrdItem_Action()
{
    ShowInstance<RecWrdPlyWin>();
    return true;
}

bool App::_WinMemMapItem_Action()
{
    ShowInstance<MemMapWin>();
    return true;
}


bool App::_EditAbout_Action()
{
    // Instance already shows a newly made box; exec then runs it modally, so this handler does not
    // return until the box has closed.
    AboutWin *box = AboutWin::Instance();
    // Chosen again from the box's own menu bar while it runs.
    if (box->IsRunning())
        BringToFront(box);
    else
        box->exec();
    return true;
}

bool App::_FileQuit_Action()
{
    Quit();
    return true;
}

void App::GetReturn(int flag, const QByteArray &packet)
{
    ServoReturnWin::Instance()->DoSetData(flag, packet);
}

void App::Quit()
{
    // Closing the palette asks to quit again while this runs.
    if (mQuitting)
        return;
    mQuitting = true;
    // The result is not used: the event loop is told to end even if a window refuses to close.
    QApplication::closeAllWindows();
    mExitEventLoop();
    mQuitting = false;
}

bool App::HandleMenuItem(const QString &itemName)
{
    // For an unknown name value() gives a null member pointer, so the call is skipped and the
    // result is false.
    const Handler handler = Handlers().value(itemName);
    return handler && (this->*handler)();
}

bool App::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::FileOpen) {
        RequestOpenDocument(static_cast<QFileOpenEvent *>(event)->file());
        return true;
    }
    // Windows opened by other windows (the servo tester by the pose editor,
    // an editor by a Call row) keep inside the screen as well; popups and
    // tool tips place themselves.
    if (event->type() == QEvent::Show) {
        auto *window = qobject_cast<QWidget *>(watched);
        if (window && window->isWindow()
            && (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog)) {
            // The filter runs before the window has handled its own Show event, so the check waits
            // for the event loop. With the window as context, the call is dropped if the window is
            // destroyed first.
            QTimer::singleShot(0, window, [window] { KeepInsideScreen(window); });
        }
    }
    return false;
}
