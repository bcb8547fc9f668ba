#include "MotionTestLines.h"
#include "PoseEditorOnBus.h"
#include "SeamDoubles.h"
#include "SimulatedServoBus.h"

#include "common/GlobalState.h"
#include "common/LinkState.h"
#include "motion/MotionWin.h"
#include "pose/PoseWin.h"
#include "servo/SerialLink.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The one serial link as every window shows it: the servo tester, the pose
// editor and the motion editor open on the simulated bus, the link brought
// up and down and the windows opened and closed in every order. After each
// step the windows must agree with the link: the port really open chosen in
// every port menu, a Connect button that matches the link, and a torque
// label that claims nothing the link cannot vouch for.
class TestOneLink : public QObject, protected PoseEditorOnBusFixture
{
    Q_OBJECT
private slots:
    void init()
    {
        mLinkHasChanged = false;
        StartOnBus({{2, 0}, {5, 0}});
        // The bus is not the first port, so a menu that falls back to its
        // first row shows another port than the one open.
        qputenv("KESTROVA_SERIAL_PORTS", "/dev/kestrova-none:" + mBus->slavePath().toLocal8Bit());
    }
    void cleanup() { FinishOnBus(); }

    // Each step: tester / pose / motion open a window; connectT / connectP
    // connect on the bus's port from the tester or the pose editor;
    // disconnectT / disconnectP; torqueOn / torqueOff in the pose editor; scan in the
    // pose editor; closeT / closeP / closeM close a window; unplug pulls the
    // adapter.
    void windowsFollowTheLink_data()
    {
        QTest::addColumn<QStringList>("steps");
        auto row = [](const char *name, const char *steps) {
            QTest::newRow(name) << QString::fromLatin1(steps).split(u' ');
        };
        row("connect, then open the pose editor", "tester connectT pose");
        row("open the pose editor, then connect from it", "pose connectP torqueOn");
        row("connect, pose, scan keeps the open port", "tester connectT pose scan");
        row("connect from the pose editor, disconnect in the tester", "pose connectP torqueOn disconnectT");
        row("connect in the tester, disconnect in the pose editor", "pose connectT torqueOn disconnectP");
        row("close the tester under a connected pose editor", "pose connectP torqueOn closeT");
        row("close the tester, then reconnect from the pose editor",
            "pose connectP torqueOn closeT connectP");
        row("unplug under a connected pose editor", "motion pose connectT torqueOn unplug");
        row("close the pose editor, reopen it on the live link", "pose connectP torqueOn closeP pose");
        row("close the motion editor (and the pose editor with it), reopen",
            "motion pose connectT torqueOn closeM pose");
        row("connect, pose, close both editors, close the tester, pose again",
            "tester connectT motion pose closeP closeT pose");
    }
    void windowsFollowTheLink()
    {
        QFETCH(QStringList, steps);
        for (const QString &step : steps) {
            Do(step);
            CheckWindowsAgree(step);
        }
    }

    // The torque label shows the last torque command this window sent on the
    // link as it stands: OFF before any link, the caption alone once the link
    // has changed (nothing vouches for the servos then, and no packet was
    // sent), until the next command, in a window reopened too.
    void theTorqueLabelClaimsOnlyWhatTheLinkVouchesFor_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("label");
        auto row = [](const char *name, const char *steps, const char *label) {
            QTest::newRow(name) << QString::fromLatin1(steps).split(u' ') << QString::fromLatin1(label);
        };
        row("before any link", "pose", "Torque: OFF");
        row("connected, no command yet", "pose connectP", "Torque: ");
        row("ON, then Disconnect", "pose connectP torqueOn disconnectP", "Torque: ");
        row("ON, Disconnect, Connect", "pose connectP torqueOn disconnectP connectP", "Torque: ");
        row("ON, Disconnect in the tester, Connect", "pose connectT torqueOn disconnectT connectT", "Torque: ");
        row("ON, then the tester closed", "pose connectP torqueOn closeT", "Torque: ");
        row("ON, then unplugged", "pose connectP torqueOn unplug", "Torque: ");
        row("ON, Disconnect, pose editor reopened", "pose connectP torqueOn disconnectP closeP pose", "Torque: ");
        row("ON, pose editor reopened on the live link", "pose connectP torqueOn closeP pose", "Torque: ON");
        row("ON, Disconnect, Connect, ON", "pose connectP torqueOn disconnectP connectP torqueOn", "Torque: ON");
        row("ON, Disconnect, Connect, OFF", "pose connectP torqueOn disconnectP connectP torqueOff", "Torque: OFF");
        // Every window's torque commands count: the label shows what the
        // servos were last sent, or the caption alone when that is not one
        // state (a command to some of them only, a servo restarted).
        row("ON, then playback OFF for the same servos", "pose connectP torqueOn playOff", "Torque: OFF");
        row("OFF, then playback ON for the same servos", "pose connectP torqueOff playOn", "Torque: ON");
        row("ON, then the tester's OFF to one of the servos", "pose connectP torqueOn testerOff:5", "Torque: ");
        row("ON, then the tester's OFF to every servo", "pose connectP torqueOn testerOff:255", "Torque: OFF");
        row("ON for servo 2, then the tester's OFF to it", "pose only:2 connectP poseOn testerOff:2", "Torque: OFF");
        row("ON for servo 2, then the tester's OFF over a list with it",
            "pose only:2 connectP poseOn testerOff:2,5", "Torque: OFF");
        row("the tester's ON alone", "pose connectT testerOn:5", "Torque: ON");
        row("the tester's OFF, then the pose editor's ON to more servos", "pose connectP testerOff:5 torqueOn",
            "Torque: ON");
        row("ON for servo 2, then a free packet switching it off", "pose only:2 connectP poseOn freeOff:2",
            "Torque: OFF");
        row("ON for servo 2, then the tester restarts it", "pose only:2 connectP poseOn restart:2", "Torque: ");
        // Servo 1 was restarted (or initialised) with the others and never
        // sent ON.
        row("every servo restarted, then ON to servos 2 to 21",
            "pose connectP restart:255 only:2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21 poseOn", "Torque: ");
        row("every servo initialised, then ON to servos 2 to 21",
            "pose connectP initialise:255 only:2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21 poseOn", "Torque: ");
        row("ON for servo 2, then the tester's rotation test on it", "pose only:2 connectP poseOn rotationTest:2",
            "Torque: OFF");
        row("OFF for servo 2, then ON for servo 5 alone", "pose only:2 connectP poseOff only:5 poseOn", "Torque: ");
    }
    void theTorqueLabelClaimsOnlyWhatTheLinkVouchesFor()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, label);
        int sent = 0;
        for (const QString &step : steps) {
            Do(step);
            sent += PacketsSentBy(step);
            QVERIFY2(Arrived(sent), qPrintable(step));
        }
        QVERIFY(!Arrived(sent + 1, kQuietWatchMs));
        const PoseWin *pose = PoseWin::Instance();
        QCOMPARE(pose->TrqLv->text(), label);
        const QColor colour = label.endsWith(QLatin1String("ON")) ? QColor(0, 187, 0) : QColor(Qt::black);
        QCOMPARE(pose->TrqLv->palette().color(QPalette::WindowText), colour);
    }

    // A command that needs the link, given while it is down, sends nothing
    // and says so once, however many packets it would have sent.
    void commandsWhileDownSayItOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("down");
        for (const char *command : {"readPose", "apply", "home", "sitDown", "on", "off", "auto", "execute"}) {
            for (const char *down : {"never connected", "disconnected", "tester closed", "unplugged"})
                QTest::addRow("%s, %s", command, down) << QString::fromLatin1(command) << QString::fromLatin1(down);
        }
    }
    void commandsWhileDownSayItOnce()
    {
        QFETCH(QString, command);
        QFETCH(QString, down);
        MotionWin *motion = MotionWin::Instance();
        PoseWin *pose = PoseWin::Instance();
        for (int slot = 0; slot < 24; ++slot)
            pose->ServoCB(slot)->setChecked(slot == 1 || slot == 4);
        if (down != QLatin1String("never connected")) {
            Do(QStringLiteral("connectP"));
            Do(down == QLatin1String("disconnected")    ? QStringLiteral("disconnectP")
               : down == QLatin1String("tester closed") ? QStringLiteral("closeT")
                                                        : QStringLiteral("unplug"));
        }
        const bool testerWasOpen = ServoWin::IsOpen();
        mBus->clearPackets();
        mMessages->mMessages.clear();

        if (command == QLatin1String("readPose"))
            pose->ReadAnglePB->click();
        else if (command == QLatin1String("apply"))
            pose->ApplyPB->click();
        else if (command == QLatin1String("home"))
            pose->HomePB(0)->click();
        else if (command == QLatin1String("sitDown"))
            pose->SitdownPB->click();
        else if (command == QLatin1String("on"))
            pose->TorquePB(1)->click();
        else if (command == QLatin1String("off"))
            pose->TorquePB(0)->click();
        else if (command == QLatin1String("auto"))
            pose->AutoApply->click();
        else if (command == QLatin1String("execute")) {
            motion->mEF->setPlainText(QStringList{ServoLine("TorqueON", {{2, "1"}, {5, "1"}}),
                                                  MoveLine({{2, "-250"}}, "100")}
                                          .join(u'\n'));
            motion->StartPB->click();
            QVERIFY(!motion->Timer1().isActive()); // nothing is played
        }

        QCOMPARE(mMessages->mMessages.size(), 1);
        QVERIFY2(mMessages->mMessages.at(0).contains(QStringLiteral("not connected")),
                 qPrintable(mMessages->mMessages.at(0)));
        QCOMPARE(pose->TrqLv->text(), mLinkHasChanged ? QStringLiteral("Torque: ") : QStringLiteral("Torque: OFF"));
        QCOMPARE(ServoWin::IsOpen(), testerWasOpen); // no tester opened to send into
        QVERIFY(!Arrived(1, kQuietWatchMs));
        QCOMPARE(mMessages->mMessages.size(), 1);
    }

    // Once the link is up the same commands go out as before, without a word.
    void commandsWhileUpSendAsBefore()
    {
        MotionWin *motion = MotionWin::Instance();
        PoseWin *pose = PoseWin::Instance();
        for (int slot = 0; slot < 24; ++slot)
            pose->ServoCB(slot)->setChecked(slot == 1 || slot == 4);
        Do(QStringLiteral("connectP"));
        pose->ApplyPB->click();
        QVERIFY(Arrived(2));
        motion->mEF->setPlainText(ServoLine("TorqueOFF", {{2, "0"}}));
        motion->StartPB->click();
        QVERIFY(motion->Timer1().isActive());
        motion->Timer1().stop();
        motion->Timer1_Action();
        motion->Timer2().stop();
        motion->Timer2_Action();
        QVERIFY(Arrived(3));
        QCOMPARE(mBus->packets().at(2).bytes, Hex("FAAF000024020102 00 25"));
        QVERIFY(mMessages->mMessages.isEmpty());
    }

    // A playback whose link goes down stops: no step goes out into nothing.
    void playbackStopsWhenTheLinkGoesDown()
    {
        MotionWin *motion = MotionWin::Instance();
        PoseWin::Instance();
        Do(QStringLiteral("connectT"));
        // The first step waits 5 s for its move, long enough to go down in.
        motion->mEF->setPlainText(QStringList{MoveLine({{2, "100"}}, "5000"), ServoLine("TorqueOFF", {{2, "0"}})}
                                      .join(u'\n'));
        motion->StartPB->click();
        motion->Timer1().stop();
        motion->Timer1_Action();
        motion->Timer2().stop();
        motion->Timer2_Action();
        QVERIFY(Arrived(1));
        QVERIFY(motion->Timer2().isActive());
        Do(QStringLiteral("disconnectT"));
        QVERIFY(!motion->Timer1().isActive() && !motion->Timer2().isActive());
        QVERIFY(!motion->StopPB->isEnabled());
        QVERIFY(!Arrived(2, kQuietWatchMs));
    }

    // The link state is the one truth: once it reports the link down, every
    // window acts on that, whatever the tester last did itself.
    void everyWindowAsksTheLinkState_data()
    {
        QTest::addColumn<QString>("press");
        QTest::newRow("the tester's Connect") << QStringLiteral("connectT");
        QTest::newRow("the pose editor's Connect") << QStringLiteral("connectP");
        QTest::newRow("TEST/SET") << QStringLiteral("testSet");
    }
    void everyWindowAsksTheLinkState()
    {
        QFETCH(QString, press);
        PoseWin *pose = PoseWin::Instance();
        Do(QStringLiteral("connectT"));
        Globals().Link->PortClosed();
        QCOMPARE(pose->ConnectBtn->text(), QStringLiteral("Connect"));
        if (press == QLatin1String("testSet")) {
            ServoWin *tester = ServoWin::Instance();
            QVERIFY(!tester->testBtn_MouseDown());
            QCOMPARE(mMessages->mBeeps, 1);
            QVERIFY(!tester->CheckServoTimer.isActive());
        } else {
            // The caption offers Connect, so the press connects.
            Do(press);
            QVERIFY(Globals().Link->IsConnected());
            QVERIFY(ServoWin::Instance()->MySerial->IsOpen());
        }
    }

private:
    // A connect step has run: the servos' torque is unknown from then on.
    bool mLinkHasChanged = false;

    void Complete()
    {
        ServoWin *tester = ServoWin::OpenInstance();
        QVERIFY(tester);
        QVERIFY(tester->ConnectedTimer.isActive());
        tester->ConnectedTimer.stop();
        tester->ConnectedTimer_Action();
    }

    // The packets a step of Do sends.
    static int PacketsSentBy(const QString &step)
    {
        if (step.startsWith(QLatin1String("rotationTest:")))
            return 5; // torque on, three turns, torque off
        for (const char *sender : {"torqueO", "poseO", "playO", "tester", "restart:", "initialise:", "freeOff:"}) {
            if (step.startsWith(QLatin1String(sender)))
                return 1;
        }
        return 0;
    }

    // Also: only:IDS checks only those rows in the pose editor (IDs split by
    // ","); poseOn / poseOff press its ON or OFF as the rows stand; playOn /
    // playOff play the motion editor's ON or OFF line for those rows;
    // testerOn:IDS / testerOff:IDS press the tester's torque buttons for the
    // IDs (one, or a list), restart:ID its Restart, initialise:ID its
    // Initialization, freeOff:ID send a free
    // packet switching that servo's torque off, rotationTest:ID run its
    // TEST rotation on the servo.
    void Do(const QString &step)
    {
        const QString bus = mBus->slavePath();
        const QString argument = step.section(u':', 1);
        if (step == QLatin1String("tester")) {
            ServoWin::Instance();
        } else if (step == QLatin1String("pose")) {
            PoseWin::Instance();
        } else if (step == QLatin1String("motion")) {
            MotionWin::Instance();
        } else if (step == QLatin1String("connectT")) {
            mLinkHasChanged = true;
            ServoWin *tester = ServoWin::Instance();
            tester->PortPM->setCurrentIndex(tester->PortPM->findData(bus));
            tester->ConnectBtn->click();
            Complete();
        } else if (step == QLatin1String("connectP")) {
            mLinkHasChanged = true;
            PoseWin *pose = PoseWin::Instance();
            pose->PortPM->setCurrentIndex(pose->PortPM->findText(bus));
            pose->ConnectBtn->click();
            Complete();
        } else if (step == QLatin1String("disconnectT")) {
            ServoWin::Instance()->ConnectBtn->click();
            Complete();
        } else if (step == QLatin1String("disconnectP")) {
            PoseWin::Instance()->ConnectBtn->click();
            Complete();
        } else if (step == QLatin1String("torqueOn") || step == QLatin1String("torqueOff")) {
            PoseWin *pose = PoseWin::Instance();
            pose->ServoCB(1)->setChecked(true);
            pose->TorquePB(step == QLatin1String("torqueOn") ? 1 : 0)->click();
        } else if (step.startsWith(QLatin1String("only:"))) {
            const QStringList ids = argument.split(u',');
            PoseWin *pose = PoseWin::Instance();
            for (int slot = 0; slot < 24; ++slot)
                pose->ServoCB(slot)->setChecked(ids.contains(QString::number(slot + 1)));
        } else if (step == QLatin1String("poseOn") || step == QLatin1String("poseOff")) {
            PoseWin::Instance()->TorquePB(step == QLatin1String("poseOn") ? 1 : 0)->click();
        } else if (step == QLatin1String("playOn") || step == QLatin1String("playOff")) {
            // The motion editor's line for the pose editor's rows, played.
            MotionWin *motion = MotionWin::Instance();
            motion->mEF->clear();
            motion->TorquePB(step == QLatin1String("playOn") ? 1 : 0)->click();
            motion->StartPB->click();
            motion->Timer1().stop();
            motion->Timer1_Action();
            motion->Timer2().stop();
            motion->Timer2_Action();
        } else if (step.startsWith(QLatin1String("tester")) || step.startsWith(QLatin1String("restart:"))
                   || step.startsWith(QLatin1String("initialise:")) || step.startsWith(QLatin1String("freeOff:"))) {
            ServoWin *tester = ServoWin::Instance();
            tester->ServoIdCB->setEditText(QString(argument).replace(u',', u' '));
            if (step.startsWith(QLatin1String("testerOn:")))
                tester->PushButton1->click();
            else if (step.startsWith(QLatin1String("testerOff:")))
                tester->PushButton2->click();
            else if (step.startsWith(QLatin1String("restart:")))
                tester->ShortPB01->click();
            else if (step.startsWith(QLatin1String("initialise:")))
                tester->ShortPB02->click();
            else {
                tester->PacketEF->setText(QStringLiteral("FA AF 01 00 24 01 01 00 00"));
                tester->ShortPB08->click();
            }
        } else if (step.startsWith(QLatin1String("rotationTest:"))) {
            // The TEST button's rotation test, stepped by hand to its end.
            ServoWin *tester = ServoWin::Instance();
            tester->ServoIdCB->setEditText(argument);
            for (int stepOfTest = 0; stepOfTest <= 5; ++stepOfTest) {
                tester->TestTimer.stop();
                tester->TestTimer_Action();
            }
        } else if (step == QLatin1String("scan")) {
            PoseWin::Instance()->PushButton1->click();
        } else if (step == QLatin1String("closeT")) {
            ServoWin::Instance()->close();
        } else if (step == QLatin1String("closeP")) {
            PoseWin::Instance()->close();
        } else if (step == QLatin1String("closeM")) {
            MotionWin::Instance()->close();
        } else if (step == QLatin1String("unplug")) {
            ServoWin *tester = ServoWin::Instance();
            mBus->unplug();
            QTRY_VERIFY_WITH_TIMEOUT(!Globals().Link->IsConnected(), kPatienceMs);
            QVERIFY(!tester->MySerial->IsOpen());
            // The loss is told once the port's signal has returned.
            const QString gone = QStringLiteral("The serial port %1 is gone; the link is down.").arg(mBus->slavePath());
            QTRY_VERIFY_WITH_TIMEOUT(mMessages->mMessages.contains(gone), kPatienceMs);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void CheckWindowsAgree(const QString &after)
    {
        const ServoWin *tester = ServoWin::OpenInstance();
        const PoseWin *pose = PoseWin::OpenInstance();
        const bool up = Globals().Link->IsConnected();
        QVERIFY2(!up || (tester && tester->MySerial->IsOpen()), "a link up without its port");
        const QString caption = up ? QStringLiteral("Disconnect") : QStringLiteral("Connect");
        const QByteArray where = "after " + after.toLatin1();
        if (tester) {
            QVERIFY2(tester->ConnectBtn->text() == caption, where);
            if (up)
                QVERIFY2(tester->PortPM->currentText() == mBus->slavePath(), where);
        }
        if (pose) {
            QVERIFY2(pose->ConnectBtn->text() == caption, where);
            if (up)
                QVERIFY2(pose->PortPM->currentText() == mBus->slavePath(), where);
            else
                QVERIFY2(pose->TrqLv->text() == (mLinkHasChanged ? QStringLiteral("Torque: ")
                                                                 : QStringLiteral("Torque: OFF")),
                         where);
            if (tester)
                QVERIFY2(pose->PortPM->currentText() == tester->PortPM->currentText(), where);
        }
    }
};

QTEST_MAIN(TestOneLink)
#include "tst_onelink.moc"
