// The pose editor on the link: reading the servos' angles back and the link
// controls it forwards to the servo tester.

#include "pose/PoseWin.h"

#include "common/GlobalState.h"
#include "common/LinkState.h"
#include "common/ui/TellWhenFree.h"
#include "pose/PoseMath.h"
#include "servo/LinkControls.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoWin.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

// Row of the servo tester's request menu that asks for RAM 42 to 59.
constexpr int kRequestPresentPositionRow = 3;

// The tester's own ID check waits as long. An answer takes far less: at
// 9600 baud the request, its echo and the reply are on the line for about
// 60 ms, and the reply is read 10 ms after the line goes quiet.
constexpr int kAnswerWaitMs = 1000;

} // namespace

void PoseWin::WireLink()
{
    AnswerTimer.setSingleShot(true);
    AnswerTimer.setInterval(kAnswerWaitMs);
    // The whole wait, not up to 5% less.
    AnswerTimer.setTimerType(Qt::PreciseTimer);
    connect(&AnswerTimer, &QTimer::timeout, this, &PoseWin::AnswerTimer_Action);
}

// ---------------------------------------------------------------- reading the angles

void PoseWin::ReadAnglePB_Action()
{
    DoRequestAngle();
}

void PoseWin::DoRequestAngle()
{
    if (!ServoWin::LinkIsUp(this))
        return;
    ServoReturnWin *readBack = ServoReturnWin::Instance();
    readBack->hide();
    readBack->mRequestAngle = PoseMath::CheckedIds(CheckedRows());
    mAutoApplyHeld = false;
    mReadTurnPosition.reset();
    if (!readBack->mRequestAngle.isEmpty())
        DoReadAngle(0, 0);
}

void PoseWin::DoReadAngle(int id, int angle)
{
    AnswerTimer.stop();
    ServoReturnWin *readBack = ServoReturnWin::Instance();
    const bool moreToRead = !readBack->mRequestAngle.isEmpty();
    if (PoseMath::IsAcceptedAnswer(id, angle)) {
        mHoldAutoApply = moreToRead;
        TakeAnswer(id, angle);
        mHoldAutoApply = false;
    }
    if (!moreToRead) {
        if (mAutoApplyHeld && AutoApply->isChecked())
            Timer1.start();
        mAutoApplyHeld = false;
        mReadTurnPosition.reset();
        return;
    }
    const int next = readBack->mRequestAngle.constFirst();
    ServoWin *tester = ServoWin::Instance();
    tester->ServoIdCB->setCurrentText(QString::number(next));
    tester->RequestPM->setCurrentIndex(kRequestPresentPositionRow);
    tester->mSid = next;
    tester->DoReturnRequest();
    AnswerTimer.start();
}

void PoseWin::TakeAnswer(int id, int angle)
{
    const int slot = id - 1;
    if (slot == kNeckTurnSlot)
        mReadTurnPosition = PoseMath::PositionOfAngle(slot, angle, {PoseMath::kFullMinimum, PoseMath::kFullMaximum});
    SetServoValue(id, angle);
    // The turn's answer came first, held by the tilt of before the read:
    // the pair read is limited as it now stands.
    if (slot == kNeckTiltSlot && mReadTurnPosition)
        SettleNeckTurn(*mReadTurnPosition);
}

void PoseWin::AnswerTimer_Action()
{
    ServoReturnWin *readBack = ServoReturnWin::OpenInstance();
    if (!readBack || readBack->mRequestAngle.isEmpty())
        return;
    const int silent = readBack->mRequestAngle.constFirst();
    EndAngleRead();
    // A link that went down has said so already.
    if (Globals().Link->IsConnected())
        TellWhenFree(this, QStringLiteral("Servo ID %1 did not answer; Read Pose stopped there.").arg(silent));
}

void PoseWin::EndAngleRead()
{
    AnswerTimer.stop();
    // Nothing more is asked, and an answer that comes late finds no read.
    if (ServoReturnWin *readBack = ServoReturnWin::OpenInstance())
        readBack->mRequestAngle.clear();
    // A half-read pose is not the robot's: auto-apply does not send it.
    mAutoApplyHeld = false;
    mReadTurnPosition.reset();
}

// ---------------------------------------------------------------- link controls

void PoseWin::PortPM_Open()
{
    ServoWin::Instance()->MakeSerialPortPopupMenu();
}

void PoseWin::PortPM_Change()
{
    const int row = PortPM->currentIndex();
    if (row < 0)
        return;
    // Read before reaching the tester: a tester opened afresh rebuilds the list.
    const QString port = PortPM->itemData(row).toString();
    ServoWin::Instance();
    LinkState &link = *Globals().Link;
    // A fresh list without that port leaves the choice as the rebuild made it.
    if (link.Ports().contains(port) && !link.ChoosePort(port))
        mLinkControls->ShowChosenPort();
}

void PoseWin::ConnectBtn_Action()
{
    ServoWin::Instance()->ConnectBtn_Action();
}

void PoseWin::PushButton1_Action()
{
    ServoWin::Instance()->MakeSerialPortPopupMenu();
}
