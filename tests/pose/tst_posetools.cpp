/*
 * Works the pose editor through clicks, slider moves and direct calls, then compares labels,
 * sliders, clipboard, home file and the packets that reach the simulated bus. Every test gets its
 * own start on the bus in init() and ends in cleanup(). Doubles supply the modifier keys, collect
 * messages and beeps, and a replaceable function answers the mirror menu. Widgets are reached by
 * slot, 0 to 23, whereas SetServoValue() takes the ID, which is one more. Tests about sending wait
 * until a given number of packets has arrived, or watch for a while that none does.
 */
#include "PoseEditorOnBus.h"
#include "SeamDoubles.h"
#include "SimulatedServoBus.h"

#include "app/MenuBar1.h"
#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "common/Preferences.h"
#include "motion/MotionWin.h"
#include "pose/Mirroring.h"
#include "pose/PoseWin.h"
#include "pose/RobotLeaderLines.h"
#include "pose/RobotPicture.h"
#include "startup/UpDownArrows.h"
#include "servo/ServoWin.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

QStringList Captions(const QList<MirrorMenuItem> &menu)
{
    QStringList captions;
    for (const MirrorMenuItem &item : menu)
        captions << item.caption;
    return captions;
}

} // namespace

// The pose editor's tools in the real window against the simulated servo
// bus: the pose text and the clipboard, Write Pose, Home and Sit down,
// saving the home pose, the neck control, mirroring and the robot picture.
class TestPoseTools : public QObject, protected PoseEditorOnBusFixture
{
    Q_OBJECT
private slots:
    void init()
    {
        StartOnBus({{2, 0}, {3, 0}, {4, 0}, {5, 0}, {9, 0}});
        // The path can hold a file after a saving test, or a folder after
        // aFailedHomeSaveBeepsAndSaysSo(). QFile::remove() does not delete a folder and rmdir()
        // does not delete a file, so both are tried; the one that does not apply just returns
        // false.
        QFile::remove(QDir(GetPrefFolder()).filePath(QStringLiteral("HomeData01.txt")));
        QDir(GetPrefFolder()).rmdir(QStringLiteral("HomeData01.txt"));
    }
    void cleanup() { FinishOnBus(); }

    // ------------------------------------------------------------ pose text

    void copyThenPasteGivesBackTheRows()
    {
        PoseWin *win = PoseWin::Instance();
        // Slots 1, 3 and 16 are IDs 2, 4 and 17. Only checked rows put an angle into the text, the
        // others give x.
        for (int slot = 0; slot < 24; ++slot)
            win->ServoCB(slot)->setChecked(slot == 1 || slot == 3 || slot == 16);
        win->SetServoValue(2, 125);
        win->SetServoValue(4, -250);
        win->SetServoValue(17, 600);
        win->mvtEF->setCurrentText(QStringLiteral("400"));
        QVERIFY(win->HandleMenuItem(QStringLiteral("EditCopy")));
        const QString copied = QApplication::clipboard()->text();
        QCOMPARE(copied, QStringLiteral("Move(x,125,x,-250,x,x,x,x,x,x,x,x,x,x,x,x,600,x,x,x,x,x,x,x,400)"));
        QCOMPARE(copied, win->MakeTextPoseData().value_or(QString()));

        // The rows are disturbed before the paste: the even slots are checked, so 1 and 3 lose
        // their mark, and the three angles go to 0. A field that the paste skipped would leave
        // some of this behind.
        for (int slot = 0; slot < 24; ++slot)
            win->ServoCB(slot)->setChecked(slot % 2 == 0);
        win->SetServoValue(2, 0);
        win->SetServoValue(4, 0);
        win->SetServoValue(17, 0);
        win->mvtEF->setCurrentText(QStringLiteral("900"));
        QVERIFY(win->HandleMenuItem(QStringLiteral("EditPaste")));
        // Paste leaves the move time alone. The last four characters, "400)", are cut off and
        // replaced by the 900 that was typed before the paste.
        QCOMPARE(win->MakeTextPoseData().value_or(QString()), copied.left(copied.size() - 4) + QStringLiteral("900)"));
        QCOMPARE(win->ServoLV(1)->text(), QStringLiteral("125"));
        QCOMPARE(win->mvtEF->currentText(), QStringLiteral("900"));
    }

    // Each pasted field sets its row: checked with the slider at the angle,
    // rounded half away from zero and held in the slider's range, or cleared.
    void pasteSetsRowsFromFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("position");
        // With two fields in front these 22 make the 24 servo fields, and the 400 that follows is
        // the time.
        const QString xs = QStringLiteral("x,").repeated(22);
        QTest::newRow("12.5 on a +1 slot") << "Move(12.5,x," + xs + "400)" << 0 << true << 1513;
        QTest::newRow("12.5 on ID 17 (+1)")
            << "Move(" + QStringLiteral("x,").repeated(16) + "12.5,x,x,x,x,x,x,x,400)" << 16 << true << 1513;
        // 1500 - 12.5 is 1487.5, which rounds to 1488; rounding the angle first would give 1487.
        QTest::newRow("12.5 on ID 2 (-1)") << "Move(x,12.5," + xs + "400)" << 1 << true << 1488;
        QTest::newRow("-12.5 on ID 2 (-1)") << "Move(x,-12.5," + xs + "400)" << 1 << true << 1513;
        // Only the check mark goes. The slider stays at 1480, which is ID 2's home angle of 20 at
        // direction -1.
        QTest::newRow("capital X leaves out") << "MOVE(x,X," + xs + "400)" << 1 << false << 1480;
        QTest::newRow("blank x is angle 0") << "move(x, x," + xs + "400)" << 1 << true << 1500;
        QTest::newRow("beyond the range is held") << "Move(x,2000," + xs + "400)" << 1 << true << 460;
        QTest::newRow("inf is no number") << "Move(x,inf," + xs + "400)" << 1 << true << 1500;
        // Field 24 is -300, which is position 1200 at direction 1. The two fields after it are not
        // servos and change nothing.
        QTest::newRow("26 fields, time with a comma")
            << "Move(" + QStringLiteral("x,").repeated(23) + "-300,4,00)" << 23 << true << 1200;
    }
    void pasteSetsRowsFromFields()
    {
        QFETCH(QString, text);
        QFETCH(int, slot);
        QFETCH(bool, checked);
        QFETCH(int, position);
        PoseWin *win = PoseWin::Instance();
        QApplication::clipboard()->setText(text);
        QVERIFY(win->_EditPaste_Action());
        QCOMPARE(win->ServoCB(slot)->isChecked(), checked);
        QCOMPARE(win->ServoSL(slot)->value(), position);
        QCOMPARE(win->mvtEF->currentText(), QStringLiteral("400"));
    }

    void pasteIsOfferedOnlyForAPoseText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        // 24 fields, each with its comma. A pose text needs these 24 commas and the closing
        // bracket as its last character, so an empty time passes while a line end after the
        // bracket does not.
        const QString fields = QStringLiteral("x,").repeated(24);
        QTest::newRow("pose text") << "Move(" + fields + "400)" << true;
        QTest::newRow("lower case") << "move(" + fields + ")" << true;
        QTest::newRow("line end after") << "Move(" + fields + "400)\n" << false;
        QTest::newRow("23 commas") << "Move(" + QStringLiteral("x,").repeated(23) + "400)" << false;
        QTest::newRow("plain text") << QStringLiteral("hello") << false;
    }
    void pasteIsOfferedOnlyForAPoseText()
    {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        PoseWin *win = PoseWin::Instance();
        const QString before = win->MakeTextPoseData().value_or(QString());
        QApplication::clipboard()->setText(text);
        // Paste is first set to the opposite of what is expected, and Copy is switched off, so the
        // checks below pass only if EnableMenuItems() really sets both.
        MenuBar1::Item(QStringLiteral("EditPaste"))->setEnabled(!enabled);
        MenuBar1::Item(QStringLiteral("EditCopy"))->setEnabled(false);
        win->EnableMenuItems();
        QCOMPARE(MenuBar1::Item(QStringLiteral("EditPaste"))->isEnabled(), enabled);
        QVERIFY(MenuBar1::Item(QStringLiteral("EditCopy"))->isEnabled());
        if (!enabled) {
            // The action returns true even for a text it cannot use: the command counts as handled
            // and the rows stay as they were.
            QVERIFY(win->_EditPaste_Action());
            QCOMPARE(win->MakeTextPoseData().value_or(QString()), before);
        }
    }

    void writePoseOpensTheMotionEditorWithTheLine()
    {
        PoseWin *win = PoseWin::Instance();
        QVERIFY(!MotionWin::IsOpen());
        win->SetMovePB->click();
        QVERIFY(MotionWin::IsOpen());
        auto *script = MotionWin::Instance()->findChild<QPlainTextEdit *>();
        QVERIFY(script);
        QCOMPARE(script->toPlainText(), win->MakeTextPoseData().value_or(QString()) + u'\n');
        win->SetMovePB->click();
        // A second click adds another line below the first instead of replacing the script.
        QCOMPARE(script->toPlainText(), (win->MakeTextPoseData().value_or(QString()) + u'\n').repeated(2));
    }

    // Copy, Write Pose and the motion editor's Pose (Read) carry the move
    // time as the value the field would send, so the motion editor and the
    // RM4 paste read the time that the pose editor moves at; a time the field
    // refuses is told and nothing is copied or written.
    void poseTextCarriesTheTimeTheFieldSends_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("carried"); // empty: refused
        QTest::newRow("decimal") << "500" << "500";
        QTest::newRow("blanks around") << " 500\t" << "500";
        QTest::newRow("&h") << "&h1F4" << "500";
        QTest::newRow("a whole number with .0") << "400.0" << "400";
        // 655350 ms is 65535 units of 10 ms, the most that a 16-bit time can hold; 700000 would
        // need 70000 units.
        QTest::newRow("the longest") << "655350" << "655350";
        QTest::newRow("0x is not the field's") << "0x1F4" << "";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("a fraction") << "99.9" << "";
        QTest::newRow("negative") << "-20" << "";
        QTest::newRow("beyond the packet") << "700000" << "";
    }

    void poseTextCarriesTheTimeTheFieldSends()
    {
        QFETCH(QString, typed);
        QFETCH(QString, carried);
        PoseWin *win = PoseWin::Instance();
        for (int slot = 0; slot < 24; ++slot)
            win->ServoCB(slot)->setChecked(slot == 1);
        win->SetServoValue(2, 125);
        win->mvtEF->setCurrentText(typed);
        // ID 1 is left out, ID 2 is at 125, and 22 more fields fill up the 24 before the time.
        const QString expected = "Move(x,125," + QStringLiteral("x,").repeated(22) + carried + ")";

        QApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(win->HandleMenuItem(QStringLiteral("EditCopy")));
        // A refused time must not touch the clipboard, so the marker text put there beforehand has
        // to survive.
        QCOMPARE(QApplication::clipboard()->text(), carried.isEmpty() ? QStringLiteral("before") : expected);

        win->SetMovePB->click();
        MotionWin *motion = MotionWin::Instance();
        motion->PosePB->click();
        auto *script = motion->findChild<QPlainTextEdit *>();
        QVERIFY(script);
        if (carried.isEmpty()) {
            QCOMPARE(script->toPlainText(), QString());
            // One refusal for each of the three ways tried: Copy, Write Pose and the motion
            // editor's button.
            QCOMPARE(mMessages->mMessages, QStringList(3, kMoveTimeRefusal));
        } else {
            QCOMPARE(script->toPlainText(), (expected + u'\n').repeated(2));
            QCOMPARE(mMessages->mMessages, QStringList());
        }
    }

    // Paste is offered as soon as the clipboard holds a pose text, so its
    // shortcut works right after Copy, without a menu opened in between.
    void pasteFollowsTheClipboard()
    {
        PoseWin *win = PoseWin::Instance();
        win->show();
        win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win));
        QAction *paste = MenuBar1::Item(QStringLiteral("EditPaste"));
        QApplication::clipboard()->setText(QStringLiteral("hello"));
        // The test asks for a refresh only here. From then on the item has to follow the clipboard
        // through the copy, the new text and the clearing.
        win->EnableMenuItems();
        QVERIFY(!paste->isEnabled());
        win->_EditCopy_Action();
        QVERIFY(paste->isEnabled());
        QApplication::clipboard()->setText(QStringLiteral("hello"));
        QVERIFY(!paste->isEnabled());
        QApplication::clipboard()->clear();
        QVERIFY(!paste->isEnabled());
    }

    // ------------------------------------------------------------ whole poses

    void homeSendsTorqueThenAn800msMove()
    {
        PoseWin *win = ConnectedPoseEditor({2, 5});
        // Auto-apply is on and the time field says 100, so an automatic move, or a Home move that
        // took its time from the field, would show up in the packets.
        win->AutoApply->setChecked(true);
        win->mvtEF->setCurrentText(QStringLiteral("100"));
        for (int slot = 0; slot < 24; ++slot)
            win->ServoSL(slot)->setValue(1000);
        // The slider changes above can leave a timer running. With the timers stopped and the
        // packets cleared, whatever arrives next comes from the Home click.
        win->Timer1.stop();
        win->Timer2.stop();
        mBus->clearPackets();
        win->HomePB(0)->click();
        QVERIFY(Arrived(2));
        QVERIFY(!Arrived(3, kQuietWatchMs)); // no auto-apply from the bulk change
        // In the second packet 02 1400 5000 is ID 2, angle 20 and 80 units of 10 ms, each number
        // low byte first; ID 5 follows with 150. So the move takes 800 ms, whatever the time field
        // says.
        QCOMPARE(Bytes(mBus->packets()),
                 (QList<QByteArray>{Hex("FAAF0000240202020105 0123"),
                                    Hex("FAAF00001E050202140050000596005000 9C")}));
        // All 24 rows go to their home angles, although only the checked IDs 2 and 5 are sent.
        for (int slot = 0; slot < 24; ++slot)
            QCOMPARE(win->ServoLV(slot)->text(), QString::number(Globals().HomeData[std::size_t(slot)]));
    }

    void sitDownPutsTheSittingPoseAndSends()
    {
        PoseWin *win = ConnectedPoseEditor({3, 4});
        win->SitdownPB->click();
        QVERIFY(Arrived(2));
        // 76FD is -650 for ID 3 and 7E04 is 1150 for ID 4. At direction -1 these are the slider
        // positions 2150 and 350 checked next, and the move again takes 80 units.
        QCOMPARE(Bytes(mBus->packets()),
                 (QList<QByteArray>{Hex("FAAF00002402020301040123"),
                                    Hex("FAAF00001E05020376FD5000047E045000EF")}));
        QCOMPARE(win->ServoSL(2)->value(), 2150);
        QCOMPARE(win->ServoSL(3)->value(), 350);
        // IDs 4, 5, 9 and 10 sit exactly on a limit.
        for (int slot : {3, 4, 8, 9}) {
            const QSlider *slider = win->ServoSL(slot);
            // ID 4 sits at 350, its minimum, and ID 5 at 850, which is position 2350, its maximum.
            // If one of these limits were made tighter, the slider could no longer reach the
            // sitting pose.
            QVERIFY2(slider->value() == slider->minimum() || slider->value() == slider->maximum(),
                     qPrintable(QString::number(slot)));
        }
        QCOMPARE(win->ServoLV(4)->text(), QStringLiteral("850"));
        QCOMPARE(win->ServoLV(9)->text(), QStringLiteral("-850"));
    }

    // The neck turn's reach depends on the tilt: Home must give the tilt
    // back first, or the turn would be held at the limit of the tilt it
    // happened to have.
    void homeGivesBackTheSavedNeck()
    {
        PoseWin *win = PoseWin::Instance();
        // The tilt has to be set before the turn: at a tilt of 0 the turn may go from -270 to 410,
        // so 400 fits, while at 80 it would be cut to 280.
        win->SetServoValue(15, 0);
        win->SetServoValue(14, 400);
        QCOMPARE(win->ServoLV(13)->text(), QStringLiteral("400"));
        mKeys->mAlt = true;
        // Alt must be down at the time of the press, as the handler saves only with that key. It
        // is let go afterwards so that the following steps run without it.
        QTest::mousePress(win->SaveHomeBB, Qt::LeftButton);
        QTest::mouseRelease(win->SaveHomeBB, Qt::LeftButton);
        mKeys->mAlt = false;
        QCOMPARE(Globals().HomeData[13], 400);
        QCOMPARE(Globals().HomeData[14], 0);
        QVERIFY(mMessages->mMessages.isEmpty());
        QFile saved(QDir(GetPrefFolder()).filePath(QStringLiteral("HomeData01.txt")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("0,20,100,-250,150,-20,-20,-100,250,-150,20,0,40,400,0,"));

        win->SetServoValue(15, 80);
        // At a tilt of 80 the turn's slider starts at 1220, so the turn is pushed from position
        // 1100 to 1220, and 1500 - 1220 is 280.
        QCOMPARE(win->ServoLV(13)->text(), QStringLiteral("280"));
        win->HomePB_Action();
        QCOMPARE(win->ServoLV(14)->text(), QStringLiteral("0"));
        QCOMPARE(win->ServoLV(13)->text(), QStringLiteral("400"));
        QCOMPARE(win->ServoSL(13)->minimum(), 1090);
        QCOMPARE(win->ServoSL(13)->maximum(), 1770);
    }

    void saveHomeWithoutAltOnlyTellsHow()
    {
        PoseWin *win = PoseWin::Instance();
        // This is a copy of the whole array and not a reference, otherwise the comparison below
        // would compare the data with itself.
        const auto before = Globals().HomeData;
        win->SetServoValue(17, 100);
        QTest::mousePress(win->SaveHomeBB, Qt::LeftButton);
        QTest::mouseRelease(win->SaveHomeBB, Qt::LeftButton);
        QCOMPARE(mMessages->mBeeps, 1);
        QCOMPARE(mMessages->mMessages,
                 QStringList{QStringLiteral("Rewrite Home data, Click together with \"OPT\" or \"Alt\" key…")});
        QVERIFY(Globals().HomeData == before);
        QVERIFY(!QFile::exists(QDir(GetPrefFolder()).filePath(QStringLiteral("HomeData01.txt"))));
    }

    void aFailedHomeSaveBeepsAndSaysSo()
    {
        PoseWin *win = PoseWin::Instance();
        // A folder where the file should be: the save cannot replace it.
        QVERIFY(QDir(GetPrefFolder()).mkpath(QStringLiteral("HomeData01.txt")));
        win->SetServoValue(17, 100);
        mKeys->mAlt = true;
        // The handler is called directly here because its return value tells whether the save
        // worked, which a click would not show.
        QVERIFY(!win->SaveHomeBB_MouseDown());
        QCOMPARE(mMessages->mBeeps, 1);
        QCOMPARE(mMessages->mMessages.size(), 1);
        QVERIFY(mMessages->mMessages.at(0).contains(QStringLiteral("could not be saved")));
        QCOMPARE(Globals().HomeData[16], 100); // in force for this run
        QVERIFY(QFileInfo(QDir(GetPrefFolder()).filePath(QStringLiteral("HomeData01.txt"))).isDir());
    }

    // ------------------------------------------------------------ neck

    void neckSliderMovesBothNeckServos_data()
    {
        QTest::addColumn<int>("neck");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("turnMinimum");
        QTest::addColumn<int>("turnMaximum");
        // A neck angle of 220 is a turn of 220 and a tilt of -220. The two have opposite
        // directions, so both sliders stand at 1500 - 220 = 1280, and the turn's range is the one
        // that belongs to the new tilt.
        QTest::newRow("220") << 220 << 1280 << 920 << 1580;
        QTest::newRow("-80") << -80 << 1580 << 1220 << 1850;
        QTest::newRow("100") << 100 << 1400 << 1010 << 1670;
    }
    void neckSliderMovesBothNeckServos()
    {
        QFETCH(int, neck);
        QFETCH(int, position);
        QFETCH(int, turnMinimum);
        QFETCH(int, turnMaximum);
        PoseWin *win = PoseWin::Instance();
        win->NeckUDSL->setValue(neck);
        QCOMPARE(win->ServoSL(13)->value(), position);
        QCOMPARE(win->ServoSL(14)->value(), position);
        QCOMPARE(win->ServoLV(13)->text(), QString::number(neck));
        QCOMPARE(win->ServoLV(14)->text(), QString::number(-neck));
        QCOMPARE(win->ServoSL(13)->minimum(), turnMinimum);
        QCOMPARE(win->ServoSL(13)->maximum(), turnMaximum);
        // The slider move starts this timer, and its action settles whether the neck controls may
        // be used. The test stops the timer and calls the action itself, which gives the result
        // without waiting.
        QVERIFY(win->Timer2.isActive());
        win->Timer2.stop();
        win->Timer2_Action();
        QVERIFY(win->NeckUDSL->isEnabled() && win->NeckUDUD->isEnabled());
    }

    void neckArrowsStepByModifiersWithinTheRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<int>("to");
        QTest::newRow("down 10") << 0 << false << false << false << -10;
        QTest::newRow("up 1 with Alt") << 0 << true << false << true << 1;
        QTest::newRow("Shift wins") << 0 << true << true << true << 100;
        QTest::newRow("Shift down held at -80") << -30 << false << true << false << -80;
        // 200 + 100 would be 300 and is held at 220, just as -30 - 100 in the row above is held at
        // -80.
        QTest::newRow("Shift up held at 220") << 200 << true << true << false << 220;
    }
    void neckArrowsStepByModifiersWithinTheRange()
    {
        QFETCH(int, from);
        QFETCH(bool, up);
        QFETCH(bool, shift);
        QFETCH(bool, alt);
        QFETCH(int, to);
        PoseWin *win = PoseWin::Instance();
        win->NeckUDSL->setValue(from);
        mKeys->mShift = shift;
        mKeys->mAlt = alt;
        QTest::mouseClick(up ? win->NeckUDUD->UpButton() : win->NeckUDUD->DownButton(), Qt::LeftButton);
        QCOMPARE(win->NeckUDSL->value(), to);
        QCOMPARE(win->ServoSL(13)->value(), 1500 - to);
        QCOMPARE(win->ServoSL(14)->value(), 1500 - to);
    }

    void tiltAloneUncouplesAndUDCouplesAgain()
    {
        PoseWin *win = PoseWin::Instance();
        // Only the tilt moves. The turn stays at 1500, which is still inside its new range, so the
        // two positions differ and the neck controls have to go off. That happens after a delay,
        // hence the waiting check.
        win->ServoSL(14)->setValue(1400);
        QCOMPARE(win->ServoSL(13)->minimum(), 1010);
        QCOMPARE(win->ServoSL(13)->maximum(), 1670);
        QTRY_VERIFY_WITH_TIMEOUT(!win->NeckUDSL->isEnabled(), kPatienceMs);
        QVERIFY(!win->NeckUDUD->isEnabled());
        // The button takes its angle from the tilt, not from the turn: 1400 gives 100, and the
        // turn is brought to 1400 to match.
        win->NeckUDPB->click();
        QCOMPARE(win->ServoSL(13)->value(), 1400);
        QCOMPARE(win->ServoLV(13)->text(), QStringLiteral("100"));
        QCOMPARE(win->NeckUDSL->value(), 100);
        QVERIFY(win->NeckUDSL->isEnabled() && win->NeckUDUD->isEnabled());
    }

    // Home leaves the neck control where it was (kept on purpose); its next
    // step starts from there.
    void neckControlKeepsItsValueAfterHome()
    {
        PoseWin *win = PoseWin::Instance();
        win->NeckUDSL->setValue(100);
        win->HomePB_Action();
        QCOMPARE(win->ServoLV(13)->text(), QStringLiteral("0"));
        QCOMPARE(win->ServoLV(14)->text(), QStringLiteral("0"));
        QCOMPARE(win->NeckUDSL->value(), 100);
        // After Home both neck sliders stand at 1500. Equal positions count as coupled, so the
        // control stays enabled although its own value is still 100, and the next click gives 110
        // instead of 10.
        QVERIFY(win->NeckUDSL->isEnabled());
        QTest::mouseClick(win->NeckUDUD->UpButton(), Qt::LeftButton);
        QCOMPARE(win->ServoLV(13)->text(), QStringLiteral("110"));
        QCOMPARE(win->ServoLV(14)->text(), QStringLiteral("-110"));
    }

    // ------------------------------------------------------------ mirroring

    void contextualClickOnALabelOffersItsPairAndSends()
    {
        PoseWin *win = ConnectedPoseEditor({4, 9});
        QList<MirrorMenuItem> shown;
        // This function takes the place of the popup: it records the items on offer and answers
        // with the tag of the chosen one. 901 is the copy from ID 4 to ID 9.
        win->mChooseMirrorCommand = [&](const QList<MirrorMenuItem> &menu) {
            shown = menu;
            return 901;
        };
        win->ServoSL(3)->setValue(1800);
        win->Timer2.stop();
        QTest::mouseClick(win->ServoLV(3), Qt::LeftButton); // plain click: nothing
        QVERIFY(shown.isEmpty());
        QTest::mouseClick(win->ServoLV(3), Qt::RightButton);
        QCOMPARE(Captions(shown).mid(0, 4),
                 (QStringList{"ID4 => ID9", "ID4 <= ID9", "ID4 <> ID9", "ID4=Home"}));
        // IDs 4 and 9 have opposite directions, so the same position is the mirrored angle: 1800
        // is -300 on ID 4 and 300 on ID 9.
        QCOMPARE(win->ServoSL(8)->value(), 1800);
        QCOMPARE(win->ServoLV(8)->text(), QStringLiteral("300"));
        QVERIFY(Arrived(1));
        // Both checked rows go out in one packet, not just the changed one: D4FE is -300, 2C01 is
        // 300, and 2800 is 40 units, or 400 ms.
        QCOMPARE(Bytes(mBus->packets()), QList<QByteArray>{Hex("FAAF00001E050204D4FE2800092C01280013")});
        QVERIFY(!win->mPreventApply);
    }

    void mirroringCommandsOnAKnownPose_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("clickedSlot");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("positions");
        // ID 4 at 1800 (angle -300), ID 9 at 1600 (angle 100).
        QTest::newRow("swap") << 903 << 3 << QList<int>{3, 8} << QList<int>{1600, 1800};
        // 902 copies the other way round: ID 4 takes the 1600 of ID 9. The clicked slot only picks
        // the pair, so clicking either partner gives the same left and right.
        QTest::newRow("copy left to right") << 902 << 8 << QList<int>{3, 8} << QList<int>{1600, 1600};
        // The home angles are 250 for ID 9 and -250 for ID 4. With their opposite directions both
        // come to position 1750, and only the named side moves.
        QTest::newRow("ID9=Home") << 907 << 8 << QList<int>{3, 8} << QList<int>{1800, 1750};
        QTest::newRow("Right=Home") << 106 << -1 << QList<int>{3, 8} << QList<int>{1750, 1600};
        // IDs 4 and 9 are not part of the arms, so both keep their positions.
        QTest::newRow("arms only") << 201 << -1 << QList<int>{3, 8} << QList<int>{1800, 1600};
    }
    void mirroringCommandsOnAKnownPose()
    {
        QFETCH(int, tag);
        QFETCH(int, clickedSlot);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, positions);
        PoseWin *win = ConnectedPoseEditor({});
        win->mChooseMirrorCommand = [&](const QList<MirrorMenuItem> &) { return tag; };
        win->ServoSL(3)->setValue(1800);
        win->ServoSL(8)->setValue(1600);
        // A slot below 0 stands for a command that needs no pair. It is given through the window's
        // background, and the point lies on a bare part of it.
        if (clickedSlot < 0)
            QTest::mouseClick(win->centralWidget(), Qt::RightButton, {}, QPoint(5, 590));
        else
            QTest::mouseClick(win->ServoLV(clickedSlot), Qt::RightButton);
        for (qsizetype k = 0; k < rows.size(); ++k)
            QCOMPARE(win->ServoSL(rows[k])->value(), positions[k]);
        QVERIFY(!Arrived(1, kQuietWatchMs)); // no row checked: nothing sent
    }

    void backgroundMenuHasNoPairSection()
    {
        PoseWin *win = PoseWin::Instance();
        QList<MirrorMenuItem> shown;
        win->mChooseMirrorCommand = [&](const QList<MirrorMenuItem> &menu) {
            shown = menu;
            return 0;
        };
        const QString before = win->MakeTextPoseData().value_or(QString());
        // Ctrl with the left button counts as a contextual click as well. The answer 0 stands for
        // a menu closed without a choice.
        QTest::mouseClick(win->centralWidget(), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 590));
        QCOMPARE(Captions(shown).first(), QStringLiteral("RightArm => LeftArm"));
        QCOMPARE(Captions(shown), Captions(MirrorMenu(-1)));
        QCOMPARE(win->MakeTextPoseData().value_or(QString()), before); // dismissed: nothing changes
    }

    // The menu belongs to the window's background: a contextual click on a
    // control (or on the robot picture) opens nothing and moves nothing.
    void contextualClicksOnControlsOpenNoMenu_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("controlKey");
        // QtTest calls the data function before init(), so the rows carry names, and the test
        // looks up the widget once its own window is there.
        for (const char *control : {"slider", "check box", "push button", "torque label", "port label",
                                    "arrows", "picture"})
            QTest::addRow("%s, right button", control) << QString::fromLatin1(control) << false;
        QTest::newRow("picture, Ctrl+click") << QStringLiteral("picture") << true;
    }
    void contextualClicksOnControlsOpenNoMenu()
    {
        QFETCH(QString, control);
        QFETCH(bool, controlKey);
        PoseWin *win = ConnectedPoseEditor({4, 9});
        win->show();
        int shown = 0;
        win->mChooseMirrorCommand = [&](const QList<MirrorMenuItem> &) {
            ++shown;
            // 106 would send the right side home, so a menu that opened by mistake would change
            // the pose text as well as the count.
            return 106;
        };
        const QString before = win->MakeTextPoseData().value_or(QString());
        const QMap<QString, QWidget *> controls{
            {QStringLiteral("slider"), win->ServoSL(3)},       {QStringLiteral("check box"), win->ServoCB(3)},
            {QStringLiteral("push button"), win->ApplyPB},     {QStringLiteral("torque label"), win->TrqLv},
            {QStringLiteral("port label"), win->StaticText1}, {QStringLiteral("arrows"), win->ServoUD(3)},
            {QStringLiteral("picture"), win->rbcv},
        };
        // Qt hands a mouse event that a widget ignores on to its parent. A contextual press on a
        // control could thus reach the background and open the menu there, which is what the count
        // below rules out.
        QWidget *target = controls.value(control);
        if (controlKey)
            QTest::mouseClick(target, Qt::LeftButton, Qt::ControlModifier, QPoint(2, 2));
        else
            QTest::mouseClick(target, Qt::RightButton, {}, QPoint(2, 2));
        QCOMPARE(shown, 0);
        QCOMPARE(win->MakeTextPoseData().value_or(QString()), before);
        QVERIFY(!Arrived(1, kQuietWatchMs));
        // The bare background still offers it.
        QTest::mouseClick(win->centralWidget(), Qt::RightButton, {}, QPoint(5, 590));
        // The count goes from 0 to exactly 1, which also proves that the function above was in use
        // all along.
        QCOMPARE(shown, 1);
    }

    // Homing the tilt alone gives the turn its range back at once.
    void homingTheNeckTiltResetsTheTurnRange()
    {
        PoseWin *win = PoseWin::Instance();
        win->SetServoValue(15, 80);
        QCOMPARE(win->ServoSL(13)->minimum(), 1220);
        // 908 is the command that homes the right-hand partner of a clicked pair or, as here, the
        // clicked neck tilt.
        win->mChooseMirrorCommand = [](const QList<MirrorMenuItem> &) { return 908; };
        QTest::mouseClick(win->ServoLV(14), Qt::RightButton);
        QCOMPARE(win->ServoLV(14)->text(), QStringLiteral("0"));
        // The command moves only the tilt, yet the turn's limits must be worked out again from it:
        // 1220 belongs to a tilt of 80, 1090 to a tilt of 0. Leaving the old range in place would
        // block turns that are allowed again.
        QCOMPARE(win->ServoSL(13)->minimum(), 1090);
        QCOMPARE(win->ServoSL(13)->maximum(), 1770);
    }

    // ------------------------------------------------------------ picture

    void leaderLinesJoinRowsToJoints()
    {
        PoseWin *win = PoseWin::Instance();
        win->show();
        // The first ten lines start at the left edge and the other ten at the picture's width, 300
        // here. The order follows the slots 0 to 19, and each start height comes from
        // StartHeights(), so moving a row in the window changes these numbers.
        const QList<QLine> lines = RobotLeaderLines(win->rbcv->StartHeights(), win->rbcv->width());
        const QList<QLine> expected = {
            {0, 243, 120, 225}, {0, 278, 120, 240}, {0, 313, 90, 295},  {0, 348, 75, 330},
            {0, 383, 73, 348},  {0, 93, 137, 131},  {0, 128, 110, 140}, {0, 163, 73, 165},
            {0, 6, 135, 108},   {0, 44, 135, 111},  {300, 8, 175, 110}, {300, 203, 163, 193},
            {300, 243, 190, 225}, {300, 278, 190, 240}, {300, 313, 200, 295}, {300, 348, 205, 325},
            {300, 383, 205, 348}, {300, 93, 190, 130}, {300, 128, 220, 140}, {300, 163, 252, 170},
        };
        QCOMPARE(lines, expected);
        const QImage drawn = win->rbcv->grab().toImage();
        // An image's size counts device pixels, so 300 by 400 holds only at a scale factor of 1.
        QCOMPARE(drawn.size(), QSize(300, 400));
        // One pixel in from the left, the first line has risen by 18 / 120 = 0.15 and is still
        // drawn at 243. Two pixels in from the right, the last line is at about 163.3 and is drawn
        // at 163.
        QCOMPARE(QColor(drawn.pixel(1, 243)), QColor(255, 0, 0));
        QCOMPARE(QColor(drawn.pixel(298, 163)), QColor(255, 0, 0));
    }
};

QTEST_MAIN(TestPoseTools)
#include "tst_posetools.moc"
