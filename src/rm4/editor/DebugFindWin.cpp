/*
 * Runs the card-wide check in small steps driven by a timer. Start clears the scan and queues the
 * files below the card root; each tick then checks one file and arms the next tick, until the
 * queue is empty or mFndStp is set. The last tick replaces the progress text with the result.
 */
#include "rm4/editor/DebugFindWin.h"

#include "app/MenuBar1.h"
#include "common/GlobalState.h"

#include <QEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

DebugFindWin::DebugFindWin(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Find"));
    setWindowFlags(windowFlags() & ~Qt::WindowFullscreenButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    MenuBar1::InstallOn(this);

    auto *content = new QWidget(this);
    setCentralWidget(content);
    content->resize(600, 400);

    using A = AnchoredPlacement;
    StartPB = new QPushButton(QStringLiteral("OK"), content);
    StartPB->setAutoDefault(false);
    mPlacement.Place(StartPB, QRect(500, 14, 80, 20), A::Left | A::Top);
    fta = new QPlainTextEdit(content);
    fta->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mPlacement.Place(fta, QRect(0, 46, 600, 334), A::Left | A::Top | A::Right | A::Bottom);
    StopPB = new QPushButton(QStringLiteral("Stop"), content);
    StopPB->setAutoDefault(false);
    mPlacement.Place(StopPB, QRect(388, 14, 80, 20), A::Left | A::Top);
    setTabOrder(StartPB, fta);
    setTabOrder(fta, StopPB);
    // The main window resizes its central widget itself, so the controls are rearranged from that
    // widget's own resize events.
    content->installEventFilter(this);

    FndTmr = new QTimer(this);
    // Single shot, so the next wait begins only after a file has been checked, however long that
    // took, and the event loop runs in between.
    FndTmr->setSingleShot(true);
    FndTmr->setInterval(10);

    connect(StartPB, &QPushButton::clicked, this, &DebugFindWin::StartPB_Action);
    connect(StopPB, &QPushButton::clicked, this, &DebugFindWin::StopPB_Action);
    connect(FndTmr, &QTimer::timeout, this, &DebugFindWin::FndTmr_Action);

    // The menu bar's height is added so that the content keeps about its designed 400 pixels.
    resize(600, 400 + menuBar()->sizeHint().height());
}

bool DebugFindWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        mPlacement.Apply(centralWidget()->size());
    return QMainWindow::eventFilter(watched, event);
}

void DebugFindWin::StartPB_Action()
{
    // A tick left over from an earlier run must not fire into the new one, and the stop flag must
    // be down before FindData, which arms no timer while it is set.
    FndTmr->stop();
    mScan.Reset();
    mFndStp = false;
    // With no card root known there is nothing to walk.
    const QString root = Globals().HartFolder;
    if (!root.isEmpty())
        FindData(root);
}

void DebugFindWin::StopPB_Action()
{
    // Only raises the flag: the tick already due sees it, checks no further file and shows the
    // result so far.
    mFndStp = true;
}

void DebugFindWin::FindData(const QString &path)
{
    mScan.FindData(path);
    // A timer already running is left alone, since starting it again would begin its interval
    // anew.
    if (mScan.HasQueued() && !mFndStp && !FndTmr->isActive())
        FndTmr->start();
}

void DebugFindWin::FndTmr_Action()
{
    FndTmr->stop();  // this tick is the one that was due
    if (!mFndStp && mScan.HasQueued()) {
        const QString file = mScan.TakeNext();
        fta->setPlainText(mScan.ProgressText());
        mScan.Check(file);
        if (!mFndStp && mScan.HasQueued()) {
            FndTmr->start();
            return;
        }
    }
    fta->setPlainText(mScan.ResultText());
}
