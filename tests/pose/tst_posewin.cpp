/*
 * Works the pose editor and the servo tester as a user would, and compares what reaches a
 * simulated bus byte for byte with packets written out by hand. Qt Test runs init() and cleanup()
 * around each test and each data row, so a fresh bus stands behind every case. A test takes the
 * window unconnected from PoseWin::Instance(), or connected with a chosen set of rows checked from
 * ConnectedPoseEditor(). Slots count from 0 and servo IDs from 1, so ServoSL(4) belongs to ID 5.
 * Slider positions put angle 0 at 1500, and angles are in tenths of a degree. Checks that nothing
 * is sent wait out kQuietWatchMs, since an early look would pass too easily.
 */
#include "PlatformInput.h"
#include "PoseEditorOnBus.h"
#include "SeamDoubles.h"
#include "SimulatedServoBus.h"

#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "common/LinkState.h"
#include "common/Localize.h"
#include "pose/PoseWin.h"
#include "startup/UpDownArrows.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoWin.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <limits>
#include <memory>

// The pose editor against the simulated servo bus over a pseudo-terminal:
// its rows and limits, the torque and move packets as they arrive, and
// reading the servos' angles back.
class TestPoseWin : public QObject, protected PoseEditorOnBusFixture
{
    Q_OBJECT
private slots:
    // Pairs of servo ID and the angle that servo reports, in tenths of a degree. ID 4 is left out
    // on purpose: the tests of a silent servo ask for it and must get no answer. The read tests
    // expect these exact angles, so a change here changes their labels and packet bytes too.
    void init() { StartOnBus({{2, 300}, {3, -450}, {5, 125}, {15, -5}, {17, 700}, {24, 1500}}); }
    void cleanup() { FinishOnBus(); }

    // ------------------------------------------------------------ window

    void opensAloneWithItsPortListAndTheHomePose()
    {
        PoseWin *win = PoseWin::Instance();
        QVERIFY(Globals().PoseMotionWinOpen);
        // Opening the pose editor brings the tester up with it, as the port list and the link are
        // handled through the tester.
        QVERIFY(ServoWin::IsOpen());
        QCOMPARE(win->PortPM->count(), ServoWin::Instance()->PortPM->count());
        QVERIFY(win->PortPM->findText(mBus->slavePath()) >= 0);
        QCOMPARE(win->PortPM->currentIndex(), 0);
        QCOMPARE(win->windowTitle(), QStringLiteral("POSE"));
        QCOMPARE(win->centralWidget()->size(), QSize(850, 600));
        // Slots 1 to 20, that is IDs 2 to 21, start checked. Tests that rely on a row being
        // checked without setting it, such as the auto-apply ones, depend on this.
        for (int slot = 0; slot < 24; ++slot) {
            QCOMPARE(win->ServoCB(slot)->text(), QString::number(slot + 1));
            QCOMPARE(win->ServoCB(slot)->isChecked(), slot >= 1 && slot <= 20);
        }
        // A position is 1500 plus or minus the angle, the sign being fixed for each servo. ID 17
        // counts up: 1500 + 600 = 2100. ID 2 counts down: 1500 - 20 = 1480. ID 20 counts up again:
        // 1500 - 600 = 900.
        QCOMPARE(win->ServoSL(16)->value(), 2100);
        QCOMPARE(win->ServoLV(16)->text(), QStringLiteral("600"));
        QCOMPARE(win->ServoSL(1)->value(), 1480);
        QCOMPARE(win->ServoLV(1)->text(), QStringLiteral("20"));
        QCOMPARE(win->ServoSL(19)->value(), 900);
        QCOMPARE(win->ServoLV(19)->text(), QStringLiteral("-600"));
        QCOMPARE(win->ServoLV(0)->text(), QStringLiteral("0"));
        // Limits are kept as positions, so for a servo that counts down the minimum is the largest
        // angle: 460 stands for 1040 and 1630 for -130.
        QCOMPARE(win->ServoSL(1)->minimum(), 460);
        QCOMPARE(win->ServoSL(1)->maximum(), 1630);
        QCOMPARE(win->ServoSL(13)->minimum(), 1090);
        QCOMPARE(win->ServoSL(13)->maximum(), 1770);
        // ID 24 has the whole scale, from -1500 to 1500 in angle.
        QCOMPARE(win->ServoSL(23)->minimum(), 0);
        QCOMPARE(win->ServoSL(23)->maximum(), 3000);
        QCOMPARE(win->mvtEF->currentText(), QStringLiteral("400"));
        QCOMPARE(win->mvtEF->count(), 10);
        QCOMPARE(win->TrqLv->text(), QStringLiteral("Torque: OFF"));
        QVERIFY(win->TrqLv->font().bold());
        QVERIFY(!win->ApplyPB->toolTip().isEmpty() && !win->ReadAnglePB->toolTip().isEmpty());
        QVERIFY(win->ConnectBtn->toolTip().isEmpty());
        QCOMPARE(win->ServoCB(13)->geometry(), QRect(30, 70, 40, 20));
        QCOMPARE(win->ServoUD(13)->geometry(), QRect(200, 71, 13, 23));
        QCOMPARE(win->ServoLV(23)->geometry(), QRect(795, 556, 35, 20));
        QCOMPARE(win->TorquePB(1)->text(), QStringLiteral("ON"));
        // An index past the last widget gives a null pointer, not a neighbour's widget, so callers
        // can test for it.
        QVERIFY(!win->TorquePB(2) && !win->ServoSL(24) && !win->HomePB(1));
    }

    // The neck turn's reach depends on the tilt, so the window gives the
    // turn its home angle only once the tilt has its own.
    void opensWithTheSavedNeck()
    {
        // Home angles are indexed by servo ID here, not by slot, and must be in place before the
        // window is built. With the default home tilt the turn's maximum is 1770, so -300, which
        // needs position 1800, would be cut to -270 if the turn were set first.
        Globals().HomeData[14] = 80;
        Globals().HomeData[13] = -300;
        PoseWin *win = PoseWin::Instance();
        QCOMPARE(win->ServoLV(14)->text(), QStringLiteral("80"));
        QCOMPARE(win->ServoLV(13)->text(), QStringLiteral("-300"));
        QCOMPARE(win->ServoSL(13)->value(), 1800);
        QCOMPARE(win->ServoSL(13)->minimum(), 1220);
        QCOMPARE(win->ServoSL(13)->maximum(), 1850);
    }

    void closingClearsTheSharedFlag()
    {
        PoseWin *win = PoseWin::Instance();
        // Closing has to reset both the window's own open state and the shared flag, which other
        // code can read without touching the window.
        win->_FileClose_Action();
        QVERIFY(!PoseWin::IsOpen());
        QVERIFY(!Globals().PoseMotionWinOpen);
    }

    // ------------------------------------------------------------ rows

    void setServoValueIsHeldInsideTheRange_data()
    {
        // The angle column is 64 bits wide so that the rows can go beyond what the slider's int
        // can hold.
        QTest::addColumn<int>("id");
        QTest::addColumn<qint64>("angle");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("label");
        QTest::newRow("ID 2 2000") << 2 << qint64(2000) << 460 << "1040";
        QTest::newRow("ID 1 -1500") << 1 << qint64(-1500) << 0 << "-1500";
        // Adding 1500 to this angle would overflow an int, so the value has to be limited before
        // it is narrowed.
        QTest::newRow("ID 1 near int max") << 1 << qint64(std::numeric_limits<int>::max()) << 3000 << "1500";
        // ID 3 counts down, and the smallest 64-bit number has no positive counterpart, so
        // negating it before limiting it would overflow. The expected result is the end of the
        // range: 1500 + 970 = 2470.
        QTest::newRow("ID 3 int64 min") << 3 << std::numeric_limits<qint64>::min() << 2470 << "-970";
    }
    void setServoValueIsHeldInsideTheRange()
    {
        QFETCH(int, id);
        QFETCH(qint64, angle);
        QFETCH(int, position);
        QFETCH(QString, label);
        PoseWin *win = PoseWin::Instance();
        win->SetServoValue(id, angle);
        QCOMPARE(win->ServoSL(id - 1)->value(), position);
        QCOMPARE(win->ServoLV(id - 1)->text(), label);
        // IDs 0 and 25 lie just outside the 24 rows. Nothing is compared afterwards: getting
        // through both calls without touching a missing row is the check.
        win->SetServoValue(0, 100);
        win->SetServoValue(25, 100);
    }

    void arrowsStepByModifiersAndStopAtLimits()
    {
        PoseWin *win = PoseWin::Instance();
        // Auto-apply is on so that Timer1 shows whether a step counted as a change. Nothing goes
        // out, as the link is down and the timer is stopped before it can run.
        win->AutoApply->setChecked(true);
        win->SetServoValue(4, 1100);
        // Setting the value armed the timer, as row 4 is checked by default. It is stopped here
        // and again before the step at the limit, so that an active timer could come from that
        // step alone.
        win->Timer1.stop();
        mKeys->mShift = true;
        // With Shift a step is 100, so 1100 would become 1200 and is cut to the limit of 1150. ID
        // 4 counts down, which puts it at position 1500 - 1150 = 350.
        win->ServoUD(3)->UpButton()->click();
        QCOMPARE(win->ServoLV(3)->text(), QStringLiteral("1150"));
        QCOMPARE(win->ServoSL(3)->value(), 350);
        win->Timer1.stop();
        win->ServoUD_Up(3); // already at the limit: nothing is written, nothing armed
        QVERIFY(!win->Timer1.isActive());
        mKeys->mAlt = true; // Shift wins
        // Both modifiers are held: 1150 falls by Shift's 100 to 1050, not by Alt's 1. With Alt
        // alone, the next click goes from 1050 to 1049.
        win->ServoUD_Down(3);
        QCOMPARE(win->ServoLV(3)->text(), QStringLiteral("1050"));
        mKeys->mShift = false;
        win->ServoUD(3)->DownButton()->click();
        QCOMPARE(win->ServoLV(3)->text(), QStringLiteral("1049"));
        mKeys->mAlt = false;
        // With no modifier the step is 10. ID 5 counts up where ID 4 counts down, so this also
        // shows that an up arrow raises the angle whichever way the slider runs.
        win->ServoUD_Up(4); // direction +1
        QCOMPARE(win->ServoLV(4)->text(), QStringLiteral("160"));
    }

    void autoApplyArmsOnlyForCheckedRows()
    {
        PoseWin *win = PoseWin::Instance();
        win->AutoApply->setChecked(true);
        // Timer1 is what leads to a move under auto-apply, so the test looks at whether it is
        // armed rather than at packets.
        win->ServoSL(0)->setValue(1600); // ID 1 is unchecked
        QVERIFY(!win->Timer1.isActive());
        win->ServoSL(2)->setValue(1600);
        QVERIFY(win->Timer1.isActive());
        QCOMPARE(win->Timer1.interval(), 10);
        win->Timer1.stop();
        // The flag holds back the arming but not the label: position 1700 on ID 3 still shows 1500
        // - 1700 = -200. Code that sets many sliders in a row can thus keep the display right
        // without sending a move for each.
        win->mPreventApply = true;
        win->ServoSL(2)->setValue(1700);
        QCOMPARE(win->ServoLV(2)->text(), QStringLiteral("-200"));
        QVERIFY(!win->Timer1.isActive());
        // Auto goes off before the flag is cleared, so that the last change tests the unchecked
        // box by itself.
        win->AutoApply->setChecked(false);
        win->mPreventApply = false;
        win->ServoSL(2)->setValue(1800);
        QVERIFY(!win->Timer1.isActive());
    }

    // The neck tilt (ID 15) narrows the neck turn (ID 14) and pulls it in.
    void neckTiltLimitsTheTurn()
    {
        PoseWin *win = PoseWin::Instance();
        // Both neck rows are unchecked to show that Timer2 and the tilt's limits do not depend on
        // the check boxes, unlike Timer1.
        win->ServoCB(13)->setChecked(false);
        win->ServoCB(14)->setChecked(false);
        win->SetServoValue(14, 400);
        // ID 14 counts down, so 400 is position 1100, just inside the home minimum of 1090. That
        // leaves it outside the narrower range which the tilt sets next.
        QCOMPARE(win->ServoSL(13)->value(), 1100);
        QVERIFY(win->Timer2.isActive());
        win->Timer2.stop();
        // The turn stood at 1100. The new minimum of 1220 pushes it up there, and its label
        // follows: 1500 - 1220 = 280.
        win->SetServoValue(15, 80);
        QCOMPARE(win->ServoSL(13)->minimum(), 1220);
        QCOMPARE(win->ServoSL(13)->maximum(), 1850);
        QCOMPARE(win->ServoSL(13)->value(), 1220);
        QCOMPARE(win->ServoLV(13)->text(), QStringLiteral("280"));
        QVERIFY(win->Timer2.isActive());
        // The tilt is in tenths, so -5 is half a degree below zero. Cutting toward zero would pick
        // the limits for degree 0, while rounding down picks those for degree -1.
        win->SetServoValue(15, -5); // floored to -1 degree
        QCOMPARE(win->ServoSL(13)->minimum(), 1080);
        QCOMPARE(win->ServoSL(13)->maximum(), 1760);
        win->Timer2.stop();
        // With the flag set, a new tilt leaves the turn's limits as the last tilt set them, here
        // 1080 from degree -1, and Timer2 stays idle.
        win->mPreventApply = true;
        win->SetServoValue(15, 80);
        QCOMPARE(win->ServoSL(13)->minimum(), 1080);
        QVERIFY(!win->Timer2.isActive());
    }

    // ------------------------------------------------------------ torque and move

    void applySendsTorqueThenMove()
    {
        // A packet to several servos is FA AF, ID 00, flag 00, an address, the bytes per servo,
        // the number of servos, the servos' entries and a checksum, which is the XOR of all bytes
        // after FA AF. For the torque packet 24^02^02^02^01^05^01 gives 23.
        PoseWin *win = ConnectedPoseEditor({2, 5});
        // Position 1200 on ID 2 is angle 300, sent low byte first as 2C 01. Position 1100 on ID 5
        // is -400, sent as 70 FE in two's complement. The time of 400 ms travels in units of 10
        // ms: 40, or 28 00.
        win->ServoSL(1)->setValue(1200);
        win->ServoSL(4)->setValue(1100);
        win->ApplyPB->click();
        // Both packets are waited for before comparing, since they come over the pseudo-terminal
        // some time after the click. Torque must come first, or the servos would get the move
        // while still limp.
        QVERIFY(Arrived(2));
        QCOMPARE(Bytes(mBus->packets()),
                 (QList<QByteArray>{Hex("FAAF0000240202020105 0123"),
                                    Hex("FAAF00001E050202 2C012800 0570FE2800BD")}));
        QCOMPARE(win->TrqLv->text(), QStringLiteral("Torque: ON"));
        QCOMPARE(win->TrqLv->palette().color(QPalette::WindowText), QColor(0, 187, 0));
        QVERIFY(mBus->torqueOn(2) && mBus->torqueOn(5));
        // Later checks index packets from 0, so the earlier ones are dropped before the next
        // command.
        mBus->clearPackets();
        win->TorquePB(0)->click();
        QVERIFY(Arrived(1));
        QCOMPARE(mBus->packets().at(0).bytes, Hex("FAAF000024020202000500 23"));
        QCOMPARE(win->TrqLv->text(), QStringLiteral("Torque: OFF"));
        QCOMPARE(win->TrqLv->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    void movePacketsFollowRowsAndTime_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QByteArray>("arrives");
        // 455 ms becomes 45 units, 2D 00, with the remaining 5 ms dropped. Slot 2 is moved in this
        // case too, but its row is unchecked, so it must not show up in the packet.
        QTest::newRow("ID 1 and 24, 455 ms")
            << QList<int>{1, 24} << "455" << Hex("FAAF00001E0502 01 0000 2D00 18 0000 2D00 00");
        // -970 is FC36 in two's complement, sent as 36 FC.
        QTest::newRow("ID 3 at its minimum, 90 ms")
            << QList<int>{3} << "90" << Hex("FAAF00001E0501 03 36FC 0900 DA");
        // 655359 / 10 rounds down to 65535, the largest value the two-byte time field holds.
        QTest::newRow("ID 3, the longest time")
            << QList<int>{3} << "655359" << Hex("FAAF00001E0501 03 36FC FFFF D3");
    }
    void movePacketsFollowRowsAndTime()
    {
        QFETCH(QList<int>, ids);
        QFETCH(QString, time);
        QFETCH(QByteArray, arrives);
        PoseWin *win = ConnectedPoseEditor(ids);
        for (int id : ids)
            win->SetServoValue(id, 0);
        // Set after the loop, so that for ID 3 it replaces the 0 just given: 1500 - 2470 = -970.
        win->ServoSL(2)->setValue(2470);
        win->mvtEF->setCurrentText(time);
        win->MoveServo();
        QVERIFY(Arrived(1));
        QCOMPARE(mBus->packets().at(0).bytes.toHex(' '), arrives.toHex(' '));
    }

    // What the time field takes is checked and sent by one reading: every
    // form it accepts goes out as its value, whole milliseconds in 10 ms
    // units rounded down, as the message says; a fraction is refused, not
    // cut down.
    void typedTimeFormsGoOutAsTheirValue_data()
    {
        // The text goes in as typed, blanks and tab included. Expected units are the two time
        // bytes of the packet, low byte first, so 400 ms is 40 or 28 00.
        QTest::addColumn<QString>("time");
        QTest::addColumn<QByteArray>("units"); // empty: refused
        QTest::newRow("decimal") << "400" << Hex("2800");
        QTest::newRow("&h") << "&h190" << Hex("2800");
        QTest::newRow("&H") << "&H190" << Hex("2800");
        QTest::newRow("blanks around") << " 400\t" << Hex("2800");
        QTest::newRow("a whole number with a point") << "400.0" << Hex("2800");
        QTest::newRow("455 ms in 10 ms units") << "455" << Hex("2D00");
        // A value of 0 is in range for the field, so a short time is sent as 0 and not refused.
        QTest::newRow("5 ms, below one 10 ms step, goes out as 0") << "5" << Hex("0000");
        QTest::newRow("655359 ms goes out as 655350") << "655359" << Hex("FFFF");
        QTest::newRow("0x is no typed form") << "0x190" << QByteArray();
        QTest::newRow("99.9 is refused, not sent as 90 ms") << "99.9" << QByteArray();
        QTest::newRow("455.5 is refused, not sent as 450 ms") << "455.5" << QByteArray();
    }
    void typedTimeFormsGoOutAsTheirValue()
    {
        QFETCH(QString, time);
        QFETCH(QByteArray, units);
        PoseWin *win = ConnectedPoseEditor({5});
        win->ServoSL(4)->setValue(1600);
        win->mvtEF->setCurrentText(time);
        win->ApplyPB->click();
        // The refusal has to stop the torque packet as well, so not even one packet may arrive.
        if (units.isEmpty()) {
            QVERIFY(!Arrived(1, kQuietWatchMs));
            QCOMPARE(mMessages->mMessages, QStringList{kMoveTimeRefusal});
            return;
        }
        QVERIFY(Arrived(2));
        // The first packet is torque and the second the move. Bytes 0 to 9 run up to the angle, 64
        // 00 for position 1600, and the time takes the next two.
        const QByteArray move = mBus->packets().at(1).bytes;
        QCOMPARE(move.left(10).toHex(' '), Hex("FAAF00001E050105 6400").toHex(' '));
        QCOMPARE(move.mid(10, 2).toHex(' '), units.toHex(' '));
        QVERIFY(mMessages->mMessages.isEmpty());
    }

    // A time the move field cannot carry (not a number, below 0, beyond the
    // 16-bit field, a fraction) sends nothing, torque included, and says once
    // what the field takes; the whole poses keep their own 800 ms.
    void aRefusedTimeSendsNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("time");
        // Each way of starting a move is crossed with each kind of bad time, 16 rows in all. The
        // command names also steer the test: those containing "Auto" get auto-apply switched on
        // first.
        for (const char *command : {"Apply", "Auto drag", "Paste with Auto", "MoveServo"}) {
            for (const char *time : {"abc", "-500", "99999999", "99.9"})
                QTest::addRow("%s, %s", command, time) << command << time;
        }
    }
    void aRefusedTimeSendsNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, time);
        PoseWin *win = ConnectedPoseEditor({5});
        win->ServoSL(4)->setValue(1600);
        // The copy is taken at 1600 and the slider then moved to 1500, so that the later paste
        // really changes the row. A paste of equal values would give auto-apply nothing to act on.
        win->_EditCopy_Action();
        win->ServoSL(4)->setValue(1500);
        if (command.contains(QLatin1String("Auto"))) {
            // Clicking Auto sends a torque packet of its own. It is awaited and cleared before the
            // bad time is entered, so that it is not mistaken for something the refused command
            // sent.
            win->AutoApply->click();
            QVERIFY(Arrived(1));
            mBus->clearPackets();
        }
        win->mvtEF->setCurrentText(time);
        // Taken after Auto has had its effect, so the comparison at the end shows whether the
        // refused command itself changed the torque label.
        const QString torqueLabel = win->TrqLv->text();
        if (command == QLatin1String("Apply")) {
            win->ApplyPB->click();
        } else if (command == QLatin1String("Auto drag")) {
            Drag(win->ServoSL(4), 2); // one drag: no second message
        } else if (command == QLatin1String("Paste with Auto")) {
            win->_EditPaste_Action();
        } else {
            win->MoveServo();
        }
        QVERIFY(!Arrived(1, kQuietWatchMs));
        // Auto-apply refuses from its timer, which a loaded machine may run
        // after the quiet watch: the refusal is waited for.
        QTRY_COMPARE(mMessages->mMessages, QStringList{kMoveTimeRefusal});
        QCOMPARE(win->TrqLv->text(), torqueLabel);
    }

    void homeKeepsItsOwnTimeWhateverTheField()
    {
        PoseWin *win = ConnectedPoseEditor({5});
        win->mvtEF->setCurrentText(QStringLiteral("abc"));
        win->HomePB_Action();
        QVERIFY(Arrived(2));
        // Bytes 10 and 11 of a move to one servo are the time: 800 / 10 = 80, or 50 00. The field
        // still holds "abc", which neither blocks the pose nor brings up a message.
        QCOMPARE(mBus->packets().at(1).bytes.mid(10, 2), Hex("5000")); // 800 ms
        QVERIFY(mMessages->mMessages.isEmpty());
    }

    void allRowsMakeTheLongestPackets()
    {
        PoseWin *win = ConnectedPoseEditor({});
        for (int slot = 0; slot < 24; ++slot)
            win->ServoCB(slot)->setChecked(true);
        win->ApplyPB_Action();
        QVERIFY(Arrived(2));
        // Seven bytes come before the entries and one checksum follows. Torque takes 2 bytes a
        // servo, 7 + 24 * 2 + 1 = 56, and a move takes 5, 7 + 24 * 5 + 1 = 128. A buffer for these
        // packets needs at least that room.
        QCOMPARE(mBus->packets().at(0).bytes.size(), 56);
        QCOMPARE(mBus->packets().at(1).bytes.size(), 128);
        QCOMPARE(quint8(mBus->packets().at(1).bytes.at(6)), quint8(24));
    }

    void noCheckedRowSendsNothing()
    {
        PoseWin *win = ConnectedPoseEditor({});
        const QString torqueLabel = win->TrqLv->text();
        // Five ways to send are tried in a row and one quiet watch covers them all. The torque
        // label must stay as it was, since no servo was told anything.
        win->ApplyPB->click();
        win->TorquePB(1)->click();
        win->AutoApply->click();
        win->Timer1_Action();
        win->DoRequestAngle();
        QVERIFY(!Arrived(1, kQuietWatchMs));
        QCOMPARE(win->TrqLv->text(), torqueLabel);
        // Asking for angles creates the read-back window even with an empty list, but does not
        // show it.
        QVERIFY(ServoReturnWin::IsOpen());
        QVERIFY(!ServoReturnWin::Instance()->isVisible());
    }

    void checkingAutoSwitchesTorqueOnAndASliderMoves()
    {
        PoseWin *win = ConnectedPoseEditor({5});
        win->AutoApply->click();
        QVERIFY(Arrived(1));
        QCOMPARE(mBus->packets().at(0).bytes, Hex("FAAF000024020105 01 23"));
        // The timing counts here: the quiet watch must end before the checked row is moved, or a
        // packet from the unchecked row could pass for the expected second one.
        win->ServoSL(0)->setValue(1700); // unchecked row
        QVERIFY(!Arrived(2, kQuietWatchMs));
        win->ServoSL(4)->setValue(1600);
        QVERIFY(Arrived(2));
        // The move carries ID 5 alone, at angle 100 (64 00), although slot 0 was changed as well.
        QCOMPARE(mBus->packets().at(1).bytes, Hex("FAAF00001E050105 6400 2800 53"));
        win->AutoApply->click(); // unchecking sends nothing
        QVERIFY(!Arrived(3, kQuietWatchMs));
    }

    // ------------------------------------------------------------ reading the angles

    void readPoseSetsTheCheckedSliders()
    {
        PoseWin *win = ConnectedPoseEditor({3, 5, 17});
        win->ReadAnglePB->click();
        // Servos are asked one after another in ID order, so the last one's label shows that the
        // earlier answers are in. The request list is awaited too, as it may empty a little later
        // than the label changes.
        QTRY_COMPARE_WITH_TIMEOUT(win->ServoLV(16)->text(), QStringLiteral("700"), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(ServoReturnWin::Instance()->mRequestAngle.isEmpty(), kPatienceMs);
        QCOMPARE(win->ServoLV(2)->text(), QStringLiteral("-450"));
        QCOMPARE(win->ServoSL(2)->value(), 1950);
        QCOMPARE(win->ServoLV(4)->text(), QStringLiteral("125"));
        QCOMPARE(win->ServoSL(4)->value(), 1625);
        QCOMPARE(win->ServoSL(1)->value(), 1480); // unchecked: unchanged
        // A request has the servo's ID in its header, then flag 09 and a count of 01. For ID 3 the
        // checksum is 03^09^00^00^01 = 0B.
        QCOMPARE(Bytes(mBus->packets()),
                 (QList<QByteArray>{Hex("FAAF03090000010B"), Hex("FAAF05090000010D"),
                                    Hex("FAAF110900000119")}));
        ServoReturnWin *readBack = ServoReturnWin::Instance();
        QVERIFY(!readBack->isVisible());
        // The read-back window keeps the last answer, servo 17's 700 tenths shown as 70 degrees.
        // The tester follows the read as well and is left on ID 17 with request entry 3, the one
        // for flag 9.
        QCOMPARE(readBack->RAM42Lv(0)->text(), QStringLiteral("70deg"));
        ServoWin *tester = ServoWin::Instance();
        QCOMPARE(tester->mSid, 17);
        QCOMPARE(tester->ServoIdCB->currentText(), QStringLiteral("17"));
        QCOMPARE(tester->RequestPM->currentIndex(), 3);
        QVERIFY(!Arrived(4, kQuietWatchMs));
    }

    // With Auto on, the read sends no move until it ends, then exactly one.
    void readPoseWithAutoSendsOneMoveAtTheEnd()
    {
        PoseWin *win = ConnectedPoseEditor({2, 3, 5});
        win->AutoApply->click();
        QVERIFY(Arrived(1));
        mBus->clearPackets();
        win->DoRequestAngle();
        // Three requests and one move. Each answer sets a slider, and each would send a move of
        // its own if auto-apply were not held until the list is done.
        QVERIFY(Arrived(4, kPatienceMs));
        // Arrived() is satisfied by the fourth packet, so this wait gives a surplus move time to
        // show up in the count.
        QTest::qWait(kQuietWatchMs);
        const QList<QByteArray> packets = Bytes(mBus->packets());
        QCOMPARE(packets.size(), 4);
        QCOMPARE(packets.at(0), Hex("FAAF02090000010A"));
        QCOMPARE(packets.at(1), Hex("FAAF03090000010B"));
        QCOMPARE(packets.at(2), Hex("FAAF05090000010D"));
        // The move carries the angles just read, not those from before: 300 is 2C 01, -450 is 3E
        // FE and 125 is 7D 00.
        QCOMPARE(packets.at(3), Hex("FAAF00001E0503 02 2C01 2800 03 3EFE 2800 05 7D00 2800 A4"));
        QCOMPARE(win->ServoLV(1)->text(), QStringLiteral("300"));
        QCOMPARE(win->ServoLV(2)->text(), QStringLiteral("-450"));
        QCOMPARE(win->ServoLV(4)->text(), QStringLiteral("125"));
        QVERIFY(ServoReturnWin::Instance()->mRequestAngle.isEmpty());
    }

    // An answer for another servo, or out of range, moves no slider, and the
    // read still goes on to the next ID.
    void oddAnswersSetNothingAndTheReadGoesOn_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("position");
        QTest::newRow("ID 25") << 25 << 100 << 2 << 1600;
        QTest::newRow("ID 0") << 0 << 100 << 2 << 1600;
        // 1501 and -1501 are one step past the scale and leave slot 2 at 1600. The row with 1500
        // shows that the end itself still counts, at 1500 + 1500 = 3000.
        QTest::newRow("1501") << 3 << 1501 << 2 << 1600;
        QTest::newRow("-1501") << 3 << -1501 << 2 << 1600;
        QTest::newRow("1500 is taken") << 1 << 1500 << 0 << 3000;
        QTest::newRow("another servo's answer") << 7 << 100 << 6 << 1400;
    }
    void oddAnswersSetNothingAndTheReadGoesOn()
    {
        QFETCH(int, id);
        QFETCH(int, angle);
        QFETCH(int, slot);
        QFETCH(int, position);
        PoseWin *win = ConnectedPoseEditor({3, 5});
        win->ServoSL(2)->setValue(1600);
        ServoReturnWin *readBack = ServoReturnWin::Instance();
        // The list is filled by hand and the answer passed straight to DoSetData(), because the
        // simulated servos would not give such answers. The servo at the front is the one being
        // waited for.
        readBack->mRequestAngle = {3, 5};
        // Seven header bytes, 18 data bytes and one place for the checksum. The ID sits at index 2
        // and the angle at 7 and 8, low byte first.
        QByteArray reply = Hex("FDDF00002A1201") + QByteArray(18, '\0') + '\0';
        reply[2] = char(id);
        reply[7] = char(angle & 0xFF);
        reply[8] = char((angle >> 8) & 0xFF);
        char sum = 0;
        // The XOR starts after the two leading bytes and stops before the checksum's own place. It
        // has to be worked out after the ID and angle are filled in.
        for (int i = 2; i < reply.size() - 1; ++i)
            sum = char(sum ^ reply[i]);
        reply[reply.size() - 1] = sum;
        readBack->DoSetData(9, reply);
        // The front entry goes whatever the answer held, and the request for ID 5 follows. If a
        // bad answer kept it there, the read would stall on one servo.
        QCOMPARE(readBack->mRequestAngle, QList<int>{5});
        QCOMPARE(win->ServoSL(slot)->value(), position);
        QVERIFY(Arrived(1));
        QCOMPARE(mBus->packets().at(0).bytes, Hex("FAAF05090000010D"));
        QVERIFY(win->isVisible());
    }

    // A servo that does not answer ends the read once its time is up, with
    // one message naming it: the sliders read keep their values, nothing
    // more is asked or sent, the link stays up, and a new press starts over.
    void aSilentServoIsToldAndEndsTheRead_data()
    {
        QTest::addColumn<bool>("autoApply");
        QTest::newRow("Auto off") << false;
        QTest::newRow("Auto on: the half-read pose is not sent") << true;
    }
    void aSilentServoIsToldAndEndsTheRead()
    {
        QFETCH(bool, autoApply);
        PoseWin *win = ConnectedPoseEditor({2, 4, 5});
        if (autoApply) {
            // The torque packet from switching Auto on is cleared, so that packet 0 below is the
            // request to servo 2 with Auto on or off.
            win->AutoApply->click();
            QVERIFY(Arrived(1));
            mBus->clearPackets();
        }
        const QString unread = win->ServoLV(4)->text();
        QElapsedTimer clock;
        clock.start();
        win->ReadAnglePB->click();
        QVERIFY(Arrived(2));
        // Servo 2 answers and the read moves on to 4, which is not on the bus. ID 5 comes after it
        // and must never be asked.
        QCOMPARE(mBus->packets().at(1).bytes, Hex("FAAF04090000010C"));
        QTRY_COMPARE_WITH_TIMEOUT(mMessages->mMessages,
                                  QStringList{QStringLiteral("Servo ID 4 did not answer; Read Pose stopped there.")},
                                  kPatienceMs);
        // The bound is a little under the 1 s wait, which leaves room for a timer that fires
        // slightly early.
        QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed()))); // the 1 s wait
        QVERIFY(ServoReturnWin::Instance()->mRequestAngle.isEmpty());
        QCOMPARE(win->ServoLV(1)->text(), QStringLiteral("300"));
        QCOMPARE(win->ServoLV(4)->text(), unread);
        // A third packet would be either the request to servo 5 or, with Auto on, a move made from
        // a pose that is only partly read.
        QVERIFY(!Arrived(3, kQuietWatchMs));
        QCOMPARE(mMessages->mMessages.size(), 1);
        QVERIFY(Globals().Link->IsConnected());

        mBus->clearPackets();
        win->ReadAnglePB->click();
        QVERIFY(Arrived(2));
        // The new read begins at servo 2 again, not at the servo where the last one ended.
        QCOMPARE(mBus->packets().at(0).bytes, Hex("FAAF02090000010A"));
    }

    // With Auto on and the link down, a slider drag says once that the
    // robot is not connected, however many steps it moves; each further
    // drag or arrow click says it again.
    void autoWithTheLinkDownSaysSoOncePerDrag()
    {
        PoseWin *win = PoseWin::Instance();
        win->ServoCB(4)->setChecked(true);
        // setChecked() does not emit clicked(), so the box is on without a click having taken
        // place.
        win->AutoApply->setChecked(true); // left on from a link that was up
        QSlider *slider = win->ServoSL(4);
        for (int drag = 1; drag <= 2; ++drag) {
            Drag(slider, 5);
            QTRY_COMPARE_WITH_TIMEOUT(mMessages->mMessages.size(), drag, kPatienceMs);
            // The message is already there. This wait gives a second one from the same drag time
            // to appear before the list is compared.
            QTest::qWait(kQuietWatchMs);
            QCOMPARE(mMessages->mMessages, QStringList(drag, Localize::kRobotNotConnected()));
        }
        win->ServoUD_Up(4);
        QTRY_COMPARE_WITH_TIMEOUT(mMessages->mMessages.size(), 3, kPatienceMs);
        QVERIFY(!Arrived(1, kQuietWatchMs));
        QCOMPARE(mMessages->mMessages.size(), 3);
    }

    // With Auto on, what stops a move is told once per drag or key press
    // series and once for each change on its own (an arrow click, a single
    // change): the first refusal does not silence every later change.
    void autoTellsWhyItCannotSendOncePerSeries_data()
    {
        QTest::addColumn<bool>("linkDown");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("told");
        // Changes are written as words with blanks between them, and each becomes one MakeChange()
        // call. A drag or key series makes five steps but adds one to the expected count, just
        // like a single arrow click.
        auto row = [](const char *name, bool linkDown, const char *changes, int told) {
            QTest::newRow(name) << linkDown << QString::fromLatin1(changes).split(u' ') << told;
        };
        row("time refused: a change, then arrow clicks", false, "change arrow arrow", 3);
        row("time refused: a change, then a drag", false, "change drag", 2);
        row("time refused: two drags", false, "drag drag", 2);
        row("time refused: two key series", false, "keys keys", 2);
        row("time refused: a key series, then an arrow click", false, "keys arrow", 2);
        row("link down: two key series", true, "keys keys", 2);
        row("link down: a key series, then a drag", true, "keys drag", 2);
    }
    void autoTellsWhyItCannotSendOncePerSeries()
    {
        QFETCH(bool, linkDown);
        QFETCH(QStringList, changes);
        QFETCH(int, told);
        PoseWin *win = nullptr;
        // The two branches set up the two reasons for a refusal: no link at all, or a good link
        // with a time that cannot be sent. In the second, the time is spoiled after the torque
        // packet from Auto has been cleared.
        if (linkDown) {
            win = PoseWin::Instance();
            win->ServoCB(4)->setChecked(true);
            win->AutoApply->setChecked(true); // left on from a link that was up
        } else {
            win = ConnectedPoseEditor({5});
            win->AutoApply->click();
            QVERIFY(Arrived(1));
            mBus->clearPackets();
            win->mvtEF->setCurrentText(QStringLiteral("abc"));
        }
        for (const QString &change : changes)
            MakeChange(win, change);
        QTest::qWait(kQuietWatchMs);
        const QString why = linkDown ? Localize::kRobotNotConnected() : kMoveTimeRefusal;
        // Comparing the whole list checks the number of messages and also that each one gives the
        // right reason.
        QCOMPARE(mMessages->mMessages, QStringList(told, why));
        QVERIFY(mBus->packets().isEmpty());
    }

    // Closing the pose editor ends its Read Pose: nothing more of the read is
    // asked, nothing is told later, the tester's own commands go out as
    // pressed, and no answer opens the pose editor again.
    void closingThePoseEditorEndsItsRead_data()
    {
        // Commands are parted by a comma and a blank: "request" with a servo ID and a menu index,
        // where index 0 stands for flag 3 and index 3 for flag 9, or "torque".
        QTest::addColumn<QString>("tester");
        QTest::addColumn<QList<QByteArray>>("sent");
        QTest::newRow("nothing more") << QString() << QList<QByteArray>{};
        QTest::newRow("flag 3 to servo 3") << QStringLiteral("request 3 0") << QList<QByteArray>{Hex("FAAF030300000101")};
        QTest::newRow("flag 9 to servo 2, answered")
            << QStringLiteral("request 2 3") << QList<QByteArray>{Hex("FAAF02090000010A")};
        QTest::newRow("flag 9 to servo 2, then torque on")
            << QStringLiteral("request 2 3, torque")
            << QList<QByteArray>{Hex("FAAF02090000010A"), Hex("FAAF020024010101 27")};
    }
    void closingThePoseEditorEndsItsRead()
    {
        QFETCH(QString, tester);
        QFETCH(QList<QByteArray>, sent);
        PoseWin *win = ConnectedPoseEditor({2, 4, 5}); // servo 4 is silent
        win->ReadAnglePB->click();
        // The window is closed while the read is waiting for servo 4, which is when its timer and
        // its list are both still in use.
        QVERIFY(Arrived(2));
        QCOMPARE(mBus->packets().at(1).bytes, Hex("FAAF04090000010C"));
        win->close();
        // A deferred delete is not carried out by an ordinary pass over the event queue, so it is
        // sent here. The window may be gone afterwards, and win must not be used again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mBus->clearPackets();
        ServoWin *servoWin = ServoWin::Instance();
        // Empty parts must be skipped. Otherwise the row without commands would give one empty
        // word, fall into the last branch and send a torque packet.
        for (const QString &command : tester.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            const QStringList words = command.split(u' ');
            if (words.at(0) == QLatin1String("request")) {
                servoWin->ServoIdCB->setEditText(words.at(1));
                servoWin->RequestPM->setCurrentIndex(words.at(2).toInt());
                servoWin->ShortPB07->click();
            } else {
                servoWin->PushButton1->click();
            }
            QTest::qWait(kQuietWatchMs); // an answer has come by now
        }
        // The read waits 1 s for an answer. Staying past that would let a timer left running send
        // its packet or show its message before the checks.
        QTest::qWait(1200); // past the read's wait for servo 4
        QCOMPARE(Bytes(mBus->packets()), sent);
        QVERIFY(!PoseWin::IsOpen());
        QVERIFY(mMessages->mMessages.isEmpty());
        QVERIFY(ServoReturnWin::Instance()->mRequestAngle.isEmpty());
    }

    // ------------------------------------------------------------ link controls

    void portChoiceAndConnectGoThroughTheTester()
    {
        // A port that comes first in the list puts the bus on a later row, so choosing the bus is
        // a real change from row 0. The variable is set before the windows are asked for.
        qputenv("KESTROVA_SERIAL_PORTS", "/dev/kestrova-none:" + mBus->slavePath().toLocal8Bit());
        PoseWin *win = PoseWin::Instance();
        ServoWin *tester = ServoWin::Instance();
        const int row = win->PortPM->findText(mBus->slavePath());
        QVERIFY(row > 0);
        win->PortPM->setCurrentIndex(row);
        QCOMPARE(tester->PortPM->currentIndex(), row);
        QCOMPARE(Globals().Link->ChosenPort(), mBus->slavePath());
        // The choice is mirrored both ways: the pose editor set the tester's menu above, and here
        // the tester sets the pose editor's.
        tester->PortPM->setCurrentIndex(0);
        QCOMPARE(win->PortPM->currentIndex(), 0);
        win->PortPM->setCurrentIndex(row);
        win->ConnectBtn->click();
        QVERIFY(tester->ConnectedTimer.isActive());
        // The timer's action is run by hand instead of waiting for it. Stopping it first keeps it
        // from running a second time, which could upset the button text checked next.
        tester->ConnectedTimer.stop();
        tester->ConnectedTimer_Action();
        QCOMPARE(win->ConnectBtn->text(), QStringLiteral("Disconnect"));
        win->ConnectBtn_Action();
        tester->ConnectedTimer.stop();
        tester->ConnectedTimer_Action();
        QVERIFY(!Globals().Link->IsConnected());
        QCOMPARE(win->ConnectBtn->text(), QStringLiteral("Connect"));
        win->PushButton1->click(); // Scan: first port in both menus
        QCOMPARE(win->PortPM->currentIndex(), 0);
        QCOMPARE(tester->PortPM->currentIndex(), 0);
    }

    void choosingAPortReopensAClosedTester()
    {
        qputenv("KESTROVA_SERIAL_PORTS", "/dev/kestrova-none:" + mBus->slavePath().toLocal8Bit());
        PoseWin *win = PoseWin::Instance();
        // The port menu acts through the tester, so a closed tester has to be made again when a
        // port is chosen.
        ServoWin::Instance()->close();
        QVERIFY(!ServoWin::IsOpen());
        const int row = win->PortPM->findText(mBus->slavePath());
        win->PortPM->setCurrentIndex(row);
        QVERIFY(ServoWin::IsOpen());
        QCOMPARE(ServoWin::Instance()->PortPM->currentIndex(), row);
        // The new tester fills its own port list. That must not throw the pose editor's menu or
        // the chosen port back to the first entry.
        QCOMPARE(win->PortPM->currentIndex(), row);
        QCOMPARE(Globals().Link->ChosenPort(), mBus->slavePath());
    }
private:
    // One change of servo ID 5's row that auto-apply refuses, waiting until
    // auto-apply has acted on it and the refusal has been told: "change" sets
    // the slider once, "arrow" clicks its up arrow, "drag" drags the slider's
    // handle with the mouse over five steps, "keys" holds the right arrow key
    // on it for five steps.
    void MakeChange(PoseWin *win, const QString &change)
    {
        // Counted before the change, so that the last wait looks for a new message and not one
        // left from an earlier change. If a check in here fails it returns from this method alone,
        // and the caller's loop goes on to the next change.
        const qsizetype told = mMessages->mMessages.size();
        QSlider *slider = win->ServoSL(4);
        if (change == QLatin1String("change")) {
            slider->setValue(slider->value() + 10);
        } else if (change == QLatin1String("arrow")) {
            win->ServoUD(4)->UpButton()->click();
        } else if (change == QLatin1String("drag")) {
            Drag(slider, 5);
        } else if (change == QLatin1String("keys")) {
            QVERIFY(PlatformInput::GiveFocus(slider));
            for (int step = 0; step < 5; ++step) {
                // The first press is a fresh one and the rest are marked as auto-repeat, as when a
                // key is held down. The release after the loop is what ends the series.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), step > 0);
                QApplication::sendEvent(slider, &press);
                // Longer than Timer1's 10 ms, so auto-apply acts on each step while the key is
                // still held. Without the pause the steps could run together into one refusal, and
                // the once-per-series rule would go untested.
                QTest::qWait(30);
            }
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(slider, &release);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown change ") + change));
        }
        // An idle Timer1 means auto-apply has dealt with the last step, so the next change starts
        // from rest.
        QTRY_VERIFY_WITH_TIMEOUT(!win->Timer1.isActive(), kPatienceMs);
        // Told once the change has ended and nothing is held.
        QTRY_VERIFY_WITH_TIMEOUT(mMessages->mMessages.size() > told, kPatienceMs);
    }

    // A drag of the slider's handle with the mouse, `steps` moves to the
    // right with auto-apply's wait run out after each, then let go.
    static void Drag(QSlider *slider, int steps)
    {
        // The inner call runs first, so all the moves are done before the button is let go, and
        // its result is what Release() needs to end the drag.
        PlatformInput::Release(slider, PlatformInput::DragHandle(slider, steps));
    }
};

// Provides a main() with a QApplication, which the widgets need, and runs the private slots as
// tests. The moc output is included below because the Q_OBJECT class is declared in a source file
// and not in a header.
QTEST_MAIN(TestPoseWin)
#include "tst_posewin.moc"
