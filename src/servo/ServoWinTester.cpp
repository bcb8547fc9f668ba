// The on-screen copy of the hand-held servo tester: its LED digits, the Up
// and Down buttons, the TEST/SET button with its ID check, rotation test and
// set-ID sequence, and the web address label.

#include "servo/ServoWin.h"

#include "common/GlobalState.h"
#include "common/LinkState.h"
#include "common/Localize.h"
#include "common/seams/Browser.h"
#include "common/seams/UserMessages.h"
#include "common/ui/TellWhenFree.h"
#include "servo/HardwareTester.h"
#include "servo/ServoPacket.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoSelection.h"
#include "servo/TesterCanvases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QUrl>

using namespace HardwareTester;

namespace {

constexpr int kTestFirstStepMs = 100;

} // namespace

void ServoWin::LEDONOFF(int id)
{
    const Leds leds = LedsForId(id);
    for (int i = 1; i < int(ledb.size()); ++i)
        ledb[i]->SetOn(leds.tens[i]);
    for (int i = 0; i < int(leda.size()); ++i)
        leda[i]->SetOn(leds.units[i]);
}

void ServoWin::LEDFlash(bool allOn)
{
    if (allOn) {
        mLEDAllON = true;
    } else {
        const qint64 now = mTickCount();
        if (now - mLastFlash < kBlinkTicks)
            return;
        mLastFlash = now;
        mLEDAllON = !mLEDAllON;
    }
    // The tens LED 30 keeps what it shows.
    for (int i = 1; i <= 9; ++i)
        leda[i]->ShowLit(mLEDAllON);
    ledb[1]->ShowLit(mLEDAllON);
    ledb[2]->ShowLit(mLEDAllON);
}

void ServoWin::SetServoID(int id)
{
    mSid = id;
    ServoIdCB->setEditText(QString::number(id));
    LEDONOFF(id);
}

bool ServoWin::UpDwBtn_MouseDown(int index)
{
    UpDwBtn[index]->ShowReleased(false);
    const int id = StepId(ServoSelection::NumberAtStart(ServoIdCB->currentText()), index == 0);
    mStockID = id;
    ServoIdCB->setEditText(QString::number(id));
    LEDONOFF(id);
    return true;
}

void ServoWin::UpDwBtn_MouseUp(int index) { UpDwBtn[index]->ShowReleased(true); }

bool ServoWin::testBtn_MouseDown()
{
    if (mTest >= 1)
        return false;
    testBtn->ShowReleased(false);
    mTest = 0;
    mSetID = false;
    mMdTime = mTickCount();
    if (Globals().Link->IsConnected())
        return true;
    UserMessages::Current().Beep();
    testBtn->ShowReleased(true);
    return false;
}

void ServoWin::testBtn_MouseDrag()
{
    if (mTickCount() - mMdTime > kSetIdHoldTicks) {
        mSetID = true;
        LEDFlash(false);
    }
}

void ServoWin::testBtn_MouseUp()
{
    if (mSetID) {
        LEDFlash(true);
        SetIDTimer.start(); // with the period the last sequence left
    } else {
        DoCheckID();
    }
    testBtn->ShowReleased(true);
}

void ServoWin::PushButton12_Action()
{
    // With the link down no servo can answer: say so, rather than send the
    // user looking for a wiring fault.
    if (!LinkIsUp(this))
        return;
    mCheckID = true;
    DoCheckID();
}

void ServoWin::DoCheckID()
{
    ServoReturnWin *readBack = ServoReturnWin::Instance();
    readBack->hide();
    readBack->ROMLv(2)->setText(QStringLiteral("ID ?"));
    // Every servo takes ID 255; the one on the bus answers whatever its ID.
    mSid = 255;
    ServoIdCB->setEditText(QStringLiteral("255"));
    mSid = ServoSelection::NumberAtStart(ServoIdCB->currentText());
    RequestPM->setCurrentIndex(0);
    CheckServoTimer.start();
    DoReturnRequest();
}

void ServoWin::CheckServoTimer_Action()
{
    const int id = ServoSelection::NumberAtStart(ServoReturnWin::Instance()->ROMLv(2)->text());
    const bool valid = id >= 1 && id <= 127;
    if (valid) {
        mStockID = id;
        SetServoID(id);
    } else if (!AllMoveCB->isChecked()) {
        SetServoID(mStockID);
    }
    if (mCheckID) {
        SetServoID(mStockID);
        // Told once nothing is held: the check's second may run out in the
        // middle of another gesture. A link that went down meanwhile has
        // said so already, and no wiring is to blame.
        if (!valid && Globals().Link->IsConnected())
            TellWhenFree(this, QStringLiteral("Not get…") + QLatin1Char('\n') + Localize::kMsgNotUse(), true);
    } else {
        TestTimer.setInterval(kTestFirstStepMs);
        TestTimer.start();
    }
    mCheckID = false;
}

void ServoWin::TestTimer_Action()
{
    const TestAngle angle = ParseTestAngle(AngPM->currentText());
    ++mTest;
    if (mTest > kRotationTestSteps) {
        mTest = 0;
        mSid = mStockID;
        ServoIdCB->setEditText(QString::number(mStockID));
        mSid = ServoSelection::NumberAtStart(ServoIdCB->currentText());
        return;
    }
    const TestStep step = RotationTestStep(mTest, angle.direction);
    switch (step.action) {
    case TestAction::TorqueOn: TorqueON(); break;
    case TestAction::TurnPlus: RotateServo(angle.degrees); break;
    case TestAction::TurnMinus: RotateServo(-angle.degrees); break;
    case TestAction::Centre: RotateServo(0); break;
    case TestAction::TorqueOff: TorqueOFF(); break;
    case TestAction::Nothing: break;
    }
    TestTimer.setInterval(step.nextDelayMs);
    TestTimer.start();
}

void ServoWin::SetIDTimer_Action()
{
    ++mTest;
    const int id = ServoSelection::NumberAtStart(ServoIdCB->currentText());
    switch (mTest) {
    case 1:
        // Only a real servo ID may go into every servo's memory.
        if (!IsSettableId(id)) {
            UserMessages::Current().Beep();
            mTest = 0;
            SetServoID(mStockID);
            return;
        }
        LEDFlash(true);
        DoSend(ServoPacket::IdChange(ServoPacket::kAllServos, quint8(id)));
        SetIDTimer.setInterval(500);
        break;
    case 2:
        LEDFlash(true);
        DoSend(ServoPacket::WriteToRom(ServoPacket::kAllServos));
        SetIDTimer.setInterval(1000);
        break;
    case 3:
        LEDFlash(true);
        DoSend(ServoPacket::Restart(ServoPacket::kAllServos));
        SetIDTimer.setInterval(1000);
        break;
    default:
        LEDONOFF(id);
        mTest = 0;
        return;
    }
    SetIDTimer.start();
}

bool ServoWin::StaticText1121_MouseDown()
{
    if (!StaticText1121->text().isEmpty())
        Browser::Current().OpenUrl(QUrl(StaticText1121->text()));
    return false;
}

bool ServoWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StaticText1121 && event->type() == QEvent::MouseButtonPress)
        return StaticText1121_MouseDown();
    return ToolWindow::eventFilter(watched, event);
}
