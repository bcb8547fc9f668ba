/*
 * Works the servo tester window through its controls and timers and compares what the simulated
 * bus received, what its servos did and which beeps and messages the user got. Tester() sets up
 * the bus, the message recorder and the window with the link down; ConnectedTester() also connects
 * it. A packet is FA AF, ID, flags, address, length, count, data and a checksum, the XOR of the
 * bytes from the ID to the last data byte. Tests that need no bus take the window straight from
 * ServoWin::Instance().
 */
#include "SeamDoubles.h"
#include "SimulatedServoBus.h"
#include "TesterOnBus.h"

#include "common/GlobalState.h"
#include "common/LinkState.h"
#include "common/Localize.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoWin.h"
#include "servo/TesterCanvases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <memory>

using namespace TesterOnBus;

// The servo tester's commands, servo selection and on-screen hardware tester,
// checked as the bytes that reach a simulated servo over a pseudo-terminal.
// Timed sequences are stepped by hand: each step's action runs when the test
// calls it, and the wait it sets is read from its timer.
class TestServoTester : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // The windows go first, while the message recorder and the bus they work with still exist.
        CloseTesterWindows();
        mMessages.reset();
        mBus.reset();
    }

    void commandsToOneServo_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("sent");
        // Positions go to address 1E in tenths of a degree, low byte first: -100 degrees is -1000,
        // FC18 hex, sent as 18 FC. The checksum is 01^00^1E^02^01^18^FC = F8.
        QTest::newRow("-100") << "-100" << Hex("FAAF01001E020118FCF8");
        QTest::newRow("0") << "0" << Hex("FAAF01001E020100001C");
        QTest::newRow("100") << "100" << Hex("FAAF01001E0201E803F7");
        QTest::newRow("torque on") << "on" << Hex("FAAF01002401010124");
        QTest::newRow("torque off") << "off" << Hex("FAAF01002401010025");
        QTest::newRow("direction") << "dir" << Hex("FAAF01000501010105");
        QTest::newRow("baud 115200") << "baud" << Hex("FAAF01000601010700");
        // The last three buttons carry no data. What they ask for is in the flags byte: 40 writes
        // to ROM, 20 restarts and 10 initialises.
        QTest::newRow("write to ROM") << "rom" << Hex("FAAF0140FF0000BE");
        QTest::newRow("restart") << "restart" << Hex("FAAF0120FF0000DE");
        QTest::newRow("initialise") << "init" << Hex("FAAF0110FFFF0011");
        QTest::newRow("free packet, untidy") << "free" << Hex("FAAF01002401010124");
    }
    void commandsToOneServo()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, sent);
        ServoWin *win = ConnectedTester({{1, 0}});
        if (command == "-100") {
            win->PushButton9->click();
            QCOMPARE(win->SliderST->text(), QStringLiteral("-100"));
        } else if (command == "0") {
            // The slider is moved off centre first, so that going to 0 is a real change. Its own
            // packet is waited for and cleared, or the check below could take it for the button's.
            win->Slider1->setValue(150);
            mBus->waitForPackets(1);
            mBus->clearPackets();
            win->PushButton10->click();
        } else if (command == "100") {
            win->PushButton3->click();
        } else if (command == "on") {
            win->PushButton1->click();
        } else if (command == "off") {
            win->PushButton2->click();
        } else if (command == "dir") {
            win->ShortPB04->click();
        } else if (command == "baud") {
            win->ShortPB05->click();
        } else if (command == "rom") {
            win->ShortPB06->click();
        } else if (command == "restart") {
            win->ShortPB01->click();
        } else if (command == "init") {
            win->ShortPB02->click();
        } else if (command == "free") {
            // Lower case and extra spaces are accepted. The final 00 only holds the place of the
            // checksum, which goes out as 24.
            win->PacketEF->setText(QStringLiteral("  fa af 01 00 24  01 01 01 00 "));
            win->ShortPB08->click();
        }
        QVERIFY(mBus->waitForPackets(1));
        QCOMPARE(mBus->packets().constLast().bytes.toHex(' '), sent.toHex(' '));
    }

    void theDefaultFreePacketGoesToTheChosenServo()
    {
        ServoWin *win = ConnectedTester({{3, 0}});
        // The field's default packet takes its ID from the chosen servo: 03 here. Its data C2 01
        // is 01C2 hex, 450 tenths, so the servo ends up at 45 degrees.
        win->ServoIdCB->setEditText(QStringLiteral("3"));
        win->DoPacketFieldSend();
        QVERIFY(mBus->waitForPackets(1));
        QCOMPARE(mBus->packets().at(0).bytes, Hex("FAAF03001E0201C201DD"));
        QTRY_COMPARE_WITH_TIMEOUT(mBus->presentPosition(3), qint16(450), kPatienceMs);

        // 100 has three digits and is no byte, so the whole packet is refused. An empty field
        // sends nothing either. The first packet is still counted, which is why the check waits
        // for a second.
        win->PacketEF->setText(QStringLiteral("FA AF 03 00 24 01 01 100 00"));
        win->DoPacketFieldSend();
        win->PacketEF->clear();
        win->DoPacketFieldSend();
        QVERIFY(!mBus->waitForPackets(2, kQuietWatchMs));
    }

    void anIdListGetsLongPackets()
    {
        ServoWin *win = ConnectedTester({{1, 0}, {2, 0}, {3, 0}});
        win->ServoIdCB->setEditText(QStringLiteral("1 2 3"));
        // A mSid of 0 stands for list mode. The eight short-packet buttons address one servo and
        // are therefore disabled, while torque and the slider still work.
        QCOMPARE(win->mSid, 0);
        for (QPushButton *button : {win->ShortPB01, win->ShortPB02, win->ShortPB03, win->ShortPB04,
                                    win->ShortPB05, win->ShortPB06, win->ShortPB07, win->ShortPB08})
            QVERIFY(!button->isEnabled());
        win->PushButton1->click();
        win->Slider1->setValue(150);
        QVERIFY(mBus->waitForPackets(2));
        // A long packet has ID 00, and its length covers one servo's share with the ID in it: 02
        // for ID and torque, 03 for ID and a two-byte position. The count 03 is the number of
        // servos.
        QCOMPARE(mBus->packets().at(0).bytes, Hex("FAAF000024020301010201030124"));
        // The slider's centre is 140, so 150 means 10 degrees, or 100 tenths: 64 00 for each of
        // the three servos.
        QCOMPARE(mBus->packets().at(1).bytes, Hex("FAAF00001E03030164000264000364007A"));
        QTRY_VERIFY_WITH_TIMEOUT(mBus->presentPosition(2) == 100 && mBus->torqueOn(3), kPatienceMs);

        win->ServoIdCB->setEditText(QStringLiteral("5"));
        QCOMPARE(win->mSid, 5);
        QVERIFY(win->ShortPB07->isEnabled());
        QCOMPARE(win->mIDs, (QList<quint8>{0, 1, 2, 3})); // kept, unread
    }

    void idChangeFollowsTheServo()
    {
        ServoWin *win = ConnectedTester({{1, 0}});
        QCOMPARE(win->ToIdPM->count(), 127);
        QCOMPARE(win->ToIdPM->currentText(), QStringLiteral("2"));
        // The packet goes to the old ID, 1, and carries the new one, 2. Only then does the field
        // move on to 2, so that later commands reach the servo under its new ID.
        win->ShortPB03->click();
        QVERIFY(mBus->waitForPackets(1));
        QCOMPARE(mBus->packets().at(0).bytes, Hex("FAAF01000401010207"));
        QCOMPARE(win->ServoIdCB->currentText(), QStringLiteral("2"));
        QCOMPARE(win->mSid, 2);
        QVERIFY(win->IDChangeTimer.isActive());
        // The simulated servo answers to 2 only once it has taken in the packet, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!mBus->memory(2).isEmpty(), kPatienceMs);

        win->ToIdPM->setCurrentIndex(99); // ID 100: beyond the field's rows
        win->ShortPB03->click();
        QCOMPARE(win->ServoIdCB->currentText(), QStringLiteral("100"));
        QCOMPARE(win->mSid, 100);
    }

    void theIdFieldsDelayedReread()
    {
        ServoWin *win = ServoWin::Instance();
        win->ServoIdCB->setCurrentIndex(23);
        QCOMPARE(win->mSid, 24);
        QVERIFY(win->IDChangeTimer.isActive());
        QCOMPARE(win->IDChangeTimer.interval(), 200);
        // The field is read twice. At once, SingleId raises 0 to 1; after 200 ms the reread takes
        // the number without a floor, so mSid becomes 0 and the window is in list mode, with its
        // buttons disabled.
        win->ServoIdCB->setEditText(QStringLiteral("0"));
        QCOMPARE(win->mSid, 1);
        // The timer is stopped before its action is called by hand, so that the action cannot run
        // a second time from the event loop.
        win->IDChangeTimer.stop();
        win->IDChangeTimer_Action();
        QCOMPARE(win->mSid, 0);
        QVERIFY(!win->ShortPB01->isEnabled());
    }

    // Numbers in the ID field may be written in hexadecimal, as elsewhere.
    void theIdFieldReadsHexadecimal()
    {
        ServoWin *win = ServoWin::Instance();
        win->ServoIdCB->setEditText(QStringLiteral("&h0C"));
        QCOMPARE(win->mSid, 12);
        win->IDChangeTimer.stop();
        win->IDChangeTimer_Action();
        QCOMPARE(win->mSid, 12);
        // Button 0 counts up from the 12 read out of the hexadecimal text, and the field is
        // rewritten in decimal.
        win->UpDwBtn_MouseDown(0);
        QCOMPARE(win->mStockID, 13);
        QCOMPARE(win->ServoIdCB->currentText(), QStringLiteral("13"));
        win->ServoIdCB->setEditText(QStringLiteral("&h2 &h1F"));
        QCOMPARE(win->mIDs, (QList<quint8>{0, 2, 31}));
    }

    void rotateServoIsHeldAtTheSlidersEnds()
    {
        ServoWin *win = ConnectedTester({{1, 0}});
        // 150 degrees would be 140 + 150 = 290 on the slider, which ends at 280. The packet
        // therefore carries 140 degrees, 1400 tenths or 0578 hex, sent as 78 05. -100 degrees
        // fits, at 40.
        win->RotateServo(150);
        QCOMPARE(win->Slider1->value(), 280);
        QVERIFY(mBus->waitForPackets(1));
        QCOMPARE(mBus->packets().at(0).bytes, Hex("FAAF01001E0201780561"));
        win->RotateServo(-100);
        QCOMPARE(win->Slider1->value(), 40);
    }

    void returnRequestEmptiesTheBufferFirst()
    {
        ServoWin *win = ConnectedTester({{1, 0}});
        QSignalSpy delivered(win, &ServoWin::ReplyDelivered);
        // The first bytes look like the start of a reply from servo 1. Left in the buffer, they
        // would stand in front of the real answer and spoil its framing.
        mBus->inject(Hex("FDDF0100") + QByteArray(30, 'x')); // a stale, broken answer
        // Gives the event loop time to read the stale bytes in before the request is sent;
        // otherwise there would be nothing for the request to empty.
        QTest::qWait(kQuietWatchMs);
        win->RequestPM->setCurrentIndex(3);
        win->ShortPB07->click();
        QCOMPARE(win->mRequest, 9);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, kPatienceMs);
        QCOMPARE(mBus->packets().constLast().bytes, Hex("FAAF010900000109"));
    }

    void contextualMenuSetsTheRateForTheNextConnect()
    {
        ServoWin *win = ServoWin::Instance();
        QCOMPARE(ServoWin::ContextualMenuItems().constLast(), Localize::kScan());
        QVERIFY(!win->Event_MouseDown(QPoint(10, 10), false));
        win->ContextualMenuChosen(QStringLiteral("9600"));
        QCOMPARE(win->BaudPM->currentIndex(), 0);
        win->ContextualMenuChosen(QStringLiteral("115200"));
        QCOMPARE(win->BaudPM->currentIndex(), 6);
        win->ContextualMenuChosen(QString()); // dismissed
        QCOMPARE(win->BaudPM->currentIndex(), 6);
    }

    void ledsAndUpDown()
    {
        ServoWin *win = ServoWin::Instance();
        QVERIFY(win->leda[1]->mON && win->leda[1]->IsShowingLit());
        for (int i = 2; i <= 9; ++i)
            QVERIFY(!win->leda[i]->mON);
        // Counting down from 1 wraps to 39, and counting up from 39 wraps to 1.
        QVERIFY(win->UpDwBtn_MouseDown(1)); // Down from 1
        QVERIFY(!win->UpDwBtn[1]->IsShowingReleased());
        win->UpDwBtn_MouseUp(1);
        QVERIFY(win->UpDwBtn[1]->IsShowingReleased());
        QCOMPARE(win->mStockID, 39);
        QCOMPARE(win->ServoIdCB->currentText(), QStringLiteral("39"));
        // ledb shows the tens and leda the units, so 39 lights ledb 3 and leda 9.
        QVERIFY(win->ledb[3]->mON && win->leda[9]->mON && !win->ledb[1]->mON);
        win->UpDwBtn_MouseDown(0); // Up from 39
        QCOMPARE(win->mStockID, 1);
        win->LEDONOFF(127); // nothing to show, nothing breaks
        for (int i = 0; i <= 9; ++i)
            QVERIFY(!win->leda[i]->mON);
    }

    void testClickChecksTheIdThenTurnsTheServo()
    {
        ServoWin *win = ConnectedTester({{5, 0}});
        qint64 ticks = 1000;
        // The test supplies the clock, so the length of a press is exact: up to 120 ticks is a
        // click, 121 is a hold.
        win->mTickCount = [&] { return ticks; };
        QVERIFY(win->testBtn_MouseDown());
        ticks += 120; // exactly 120 ticks is still a click
        win->testBtn_MouseDrag();
        win->testBtn_MouseUp();
        QVERIFY(!win->mSetID);
        // The check is sent to ID 255, which whatever servo is connected answers. The ID in its
        // reply reaches ROMLv(2) of the hidden read-back window, where CheckServoTimer_Action
        // picks it up.
        QCOMPARE(win->mSid, 255);
        QVERIFY(win->CheckServoTimer.isActive());
        QVERIFY(mBus->waitForPackets(1));
        QCOMPARE(mBus->packets().at(0).bytes, Hex("FAAFFF03000001FD"));
        QTRY_COMPARE_WITH_TIMEOUT(ServoReturnWin::Instance()->ROMLv(2)->text(), QStringLiteral("5"),
                                  kPatienceMs);
        QVERIFY(!ServoReturnWin::Instance()->isVisible());
        win->CheckServoTimer.stop();
        win->CheckServoTimer_Action();
        QCOMPARE(win->mStockID, 5);
        QVERIFY(win->leda[5]->mON);

        // Each row pairs the wait set before a step with the packet that step sends. 30 degrees is
        // 300 tenths, 012C hex, sent as 2C 01; -30 degrees is FED4 hex, sent as D4 FE.
        const QList<QPair<int, QByteArray>> expected = {
            {100, Hex("FAAF05002401010120")},     // torque on
            {100, Hex("FAAF05001E02012C0135")},   // +30 degrees
            {500, Hex("FAAF05001E0201D4FE32")}, // -30 degrees
            {1000, Hex("FAAF05001E0201000018")},  // centre
            {500, Hex("FAAF05002401010021")},     // torque off
        };
        mBus->clearPackets();
        for (const auto &[wait, packet] : expected) {
            QVERIFY(win->TestTimer.isActive());
            QCOMPARE(win->TestTimer.interval(), wait);
            win->TestTimer.stop();
            // mTest is still 0 while the first step is pending. From 1 on a sequence is running,
            // and a new press must not start another.
            if (win->mTest >= 1)
                QVERIFY(!win->testBtn_MouseDown()); // refused from the first step on
            win->TestTimer_Action();
        }
        QVERIFY(mBus->waitForPackets(5));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(mBus->packets().at(i).bytes.toHex(' '), expected.at(i).second.toHex(' '));
        // One more step follows the five packets. It sends nothing, leaves the timer stopped and
        // puts mTest back to 0, so that the button works again.
        QCOMPARE(win->TestTimer.interval(), 100);
        win->TestTimer.stop();
        win->TestTimer_Action();
        QVERIFY(!win->TestTimer.isActive());
        QCOMPARE(win->mTest, 0);
        QCOMPARE(win->mSid, 5);
        QCOMPARE(win->ServoIdCB->currentText(), QStringLiteral("5"));
    }

    void holdingTestWritesTheShownId()
    {
        ServoWin *win = ConnectedTester({{1, 0}});
        qint64 ticks = 500;
        win->mTickCount = [&] { return ticks; };
        win->ServoIdCB->setEditText(QStringLiteral("12"));
        for (int round = 0; round < 2; ++round) {
            mBus->clearPackets();
            QVERIFY(win->testBtn_MouseDown());
            // One tick over the limit turns the press into a hold; the drag handler notices this
            // and sets mSetID before the button is released.
            ticks += 121;
            win->testBtn_MouseDrag();
            QVERIFY(win->mSetID);
            win->testBtn_MouseUp();
            QVERIFY(win->SetIDTimer.isActive());
            // The first sequence of the window starts after 100 ms, later ones after 1000 ms.
            QCOMPARE(win->SetIDTimer.interval(), round == 0 ? 100 : 1000);
            // All three packets go to ID FF: the new ID 0C (12) to address 04, then a write to
            // ROM, then a restart. Here the number in a row is the wait the step sets for the one
            // after it.
            const QList<QPair<int, QByteArray>> steps = {
                {500, Hex("FAAFFF000401010CF7")},
                {1000, Hex("FAAFFF40FF000040")},
                {1000, Hex("FAAFFF20FF000020")},
            };
            for (const auto &[next, packet] : steps) {
                win->SetIDTimer.stop();
                win->SetIDTimer_Action();
                QCOMPARE(win->SetIDTimer.interval(), next);
                QVERIFY(win->leda[9]->IsShowingLit()); // flashing LEDs lit
            }
            // The fourth action sends nothing: it ends the sequence, turns the flashing LEDs off
            // and shows 12 as ledb 1 and leda 2.
            win->SetIDTimer.stop();
            win->SetIDTimer_Action();
            QCOMPARE(win->mTest, 0);
            QVERIFY(win->ledb[1]->mON && win->leda[2]->mON && !win->leda[9]->IsShowingLit());
            QVERIFY(mBus->waitForPackets(3));
            for (int i = 0; i < 3; ++i)
                QCOMPARE(mBus->packets().at(i).bytes, steps.at(i).second);
            // Every servo on the bus took the new ID.
            QTRY_VERIFY_WITH_TIMEOUT(!mBus->memory(12).isEmpty(), kPatienceMs);
        }
    }

    void anIdThatNoServoMayHoldIsNeverWritten()
    {
        ServoWin *win = ConnectedTester({{1, 0}});
        win->mStockID = 7;
        win->ServoIdCB->setEditText(QStringLiteral("128"));
        // Sets the state a long press leaves behind, so that the release alone starts the write.
        win->mSetID = true;
        win->testBtn_MouseUp();
        win->SetIDTimer.stop();
        // 128 is one above the highest ID, 127. The first step refuses it with a beep, sends
        // nothing and puts the last good ID, 7, back into the field and on the LEDs.
        win->SetIDTimer_Action();
        QCOMPARE(mMessages->mBeeps, 1);
        QCOMPARE(win->mTest, 0);
        QVERIFY(!win->SetIDTimer.isActive());
        QCOMPARE(win->ServoIdCB->currentText(), QStringLiteral("7"));
        QVERIFY(win->leda[7]->mON);
        QVERIFY(!mBus->waitForPackets(1, kQuietWatchMs));
    }

    void testWithTheLinkDownOnlyBeeps()
    {
        ServoWin *win = Tester({{1, 0}});
        QVERIFY(!win->testBtn_MouseDown());
        QCOMPARE(mMessages->mBeeps, 1);
        QVERIFY(win->testBtn->IsShowingReleased());
        QVERIFY(!win->CheckServoTimer.isActive());
    }

    // With the link down the ID check asks no servo and blames no wiring:
    // it says the robot is not connected, as the other commands do.
    void checkIdWithTheLinkDownSaysTheRobotIsNotConnected()
    {
        ServoWin *win = Tester({{1, 0}});
        win->PushButton12->click();
        QCOMPARE(mMessages->mMessages, QStringList{Localize::kRobotNotConnected()});
        QVERIFY(!win->CheckServoTimer.isActive());
        // Leaves time for a late report of a missing answer, which would show up as a second
        // message or a beep.
        QTest::qWait(kQuietWatchMs);
        QCOMPARE(mMessages->mMessages.size(), 1);
        QCOMPARE(mMessages->mBeeps, 0);
        QVERIFY(!mBus->waitForPackets(1, 0));
    }

    void checkIdWithoutAnswerReports()
    {
        ServoWin *win = ConnectedTester({{1, 0}});
        win->mStockID = 4;
        // With this box checked as well, a check that got no answer must not start the turning
        // sequence.
        win->AllMoveCB->setChecked(true);
        win->PushButton12->click();
        QCOMPARE(win->mSid, 255);
        win->CheckServoTimer.stop();
        // The action runs straight after the click, without a turn of the event loop, so no reply
        // has reached the read-back window and the check counts as unanswered. mSid goes from 255
        // back to mStockID, 4.
        win->CheckServoTimer_Action();
        QCOMPARE(mMessages->mBeeps, 1);
        QCOMPARE(mMessages->mMessages,
                 QStringList{QStringLiteral("Not get…\n") + Localize::kMsgNotUse()});
        QCOMPARE(win->mSid, 4);
        QVERIFY(!win->TestTimer.isActive());
    }

    // A port that goes away during the check is told as that, once: the
    // check blames no wiring, and still puts the ID back.
    void checkIdWhenThePortGoesBlamesNoWiring()
    {
        ServoWin *win = ConnectedTester({});
        win->mStockID = 4;
        win->PushButton12->click();
        mBus->unplug();
        // The loss has to be noticed before the check's action runs; only then can the action tell
        // a lost port from a servo that does not answer.
        QTRY_VERIFY_WITH_TIMEOUT(!Globals().Link->IsConnected(), kPatienceMs);
        win->CheckServoTimer.stop();
        win->CheckServoTimer_Action();
        QTest::qWait(kQuietWatchMs);
        QCOMPARE(mMessages->mMessages,
                 QStringList{QStringLiteral("The serial port %1 is gone; the link is down.").arg(mBus->slavePath())});
        QCOMPARE(mMessages->mBeeps, 0);
        QCOMPARE(win->mSid, 4);
        QVERIFY(!win->mCheckID);
        QVERIFY(!win->TestTimer.isActive());
    }

    // No made-up address is shown: the label is empty until there is a page.
    void theWebLabelShowsNoAddressOfItsOwn()
    {
        QCOMPARE(ServoWin::Instance()->StaticText1121->text(), QString());
    }

    void aClickOnTheWebLabelOpensWhatItShows_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::newRow("an address") << "https://kestrova.invalid/docs/"
                                    << QList<QUrl>{QUrl("https://kestrova.invalid/docs/")};
        QTest::newRow("nothing") << "" << QList<QUrl>{};
    }
    void aClickOnTheWebLabelOpensWhatItShows()
    {
        QFETCH(QString, shown);
        QFETCH(QList<QUrl>, opened);
        // Has to exist before the click, because the test compares what it records with the
        // address shown. An empty label must open nothing.
        RecordingBrowser browser;
        ServoWin *win = ServoWin::Instance();
        win->StaticText1121->setText(shown);
        QTest::mouseClick(win->StaticText1121, Qt::LeftButton);
        QCOMPARE(browser.mOpened, opened);
    }

private:
    // Order matters here: the bus must exist before its port path can be put into the environment
    // variable, and both must be in place before OnBus() sets up the window. The link stays down.
    // The map gives each servo's ID and its starting value.
    ServoWin *Tester(const QMap<quint8, qint16> &servos)
    {
        ResetGlobals();
        mBus = std::make_unique<SimulatedServoBus>(servos);
        qputenv("KESTROVA_SERIAL_PORTS", mBus->slavePath().toLocal8Bit());
        mMessages = std::make_unique<RecordingUserMessages>();
        return OnBus(*mBus);
    }
    ServoWin *ConnectedTester(const QMap<quint8, qint16> &servos)
    {
        Tester(servos);
        return ConnectedOnBus(*mBus);
    }

    std::unique_ptr<SimulatedServoBus> mBus;
    std::unique_ptr<RecordingUserMessages> mMessages;
};

QTEST_MAIN(TestServoTester)
#include "tst_servotester.moc"
