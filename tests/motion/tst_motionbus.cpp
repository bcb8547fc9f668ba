#include "motion/MotionWin.h"

#include "MotionTestLines.h"
#include "SeamDoubles.h"
#include "SimulatedServoBus.h"
#include "TesterOnBus.h"
#include "WavFixture.h"
#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "common/LinkState.h"
#include "common/Localize.h"
#include "pose/PoseWin.h"
#include "servo/ServoWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSlider>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Generous: the machine may be busy; nothing waits this long when right.
constexpr int kPatienceMs = 10000;

} // namespace

// Playback through the real serial link to the simulated servo bus on a
// pseudo-terminal.
class TestMotionBus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitGlobals(); }

    void init()
    {
        mBus = std::make_unique<SimulatedServoBus>(QMap<quint8, qint16>{{2, 0}, {3, 0}});
        qputenv("KESTROVA_SERIAL_PORTS", mBus->slavePath().toLocal8Bit());
        mMessages = std::make_unique<RecordingUserMessages>();
        mSounds = std::make_unique<RecordingSoundOutput>();
        mDialogs = std::make_unique<ScriptedFileDialogs>();
    }

    void cleanup()
    {
        for (QWidget *window : std::initializer_list<QWidget *>{MotionWin::OpenInstance(), PoseWin::OpenInstance(),
                                                                ServoWin::OpenInstance()})
            if (window)
                window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mDialogs.reset();
        mSounds.reset();
        mMessages.reset();
        mBus.reset();
    }

    // The packets arrive whole, checksum completed, one wait apart; the
    // servos end where the script sent them.
    void scriptPlaysOnTheBus()
    {
        TesterOnBus::ConnectedOnBus(*mBus);
        MotionWin *win = MotionWin::Instance();
        win->mEF->setPlainText(QStringList{ServoLine("TorqueON", {{2, "1"}, {3, "1"}}),
                                           MoveLine({{2, "-250"}}, "500"), MoveLine({{3, "100"}}, "200")}
                                   .join('\n'));
        win->StartPB->click();
        // The event loop runs the timers while waiting.
        QTRY_VERIFY_WITH_TIMEOUT(mBus->packets().size() >= 3, kPatienceMs);
        const auto packets = mBus->packets();
        QCOMPARE(packets[0].bytes.toHex(' '), QByteArray("fa af 00 00 24 02 02 02 01 03 01 25"));
        QCOMPARE(packets[1].bytes.toHex(' '), QByteArray("fa af 00 00 1e 05 01 02 06 ff 32 00 d3"));
        // The bus stamps a packet when its thread reads it, which a busy
        // machine may delay: only a loose bound on the 510 ms of waits.
        const qint64 span = packets[2].arrivalMs - packets[0].arrivalMs;
        QVERIFY2(span >= 300 && span < 510 + 2000, qPrintable(QString::number(span)));
        QVERIFY(packets[1].arrivalMs >= packets[0].arrivalMs);
        QVERIFY(mBus->torqueOn(2));
        QTRY_COMPARE_WITH_TIMEOUT(mBus->presentPosition(3), qint16(100), kPatienceMs);
        QCOMPARE(mBus->presentPosition(2), qint16(-250));
        QVERIFY(win->StopPB->isEnabled());
    }

    // With the servo tester closed the link is down: Execute plays
    // nothing, opens no tester and says why.
    void executeWithTheTesterClosedSaysTheRobotIsNotConnected()
    {
        MotionWin *win = MotionWin::Instance();
        win->mEF->setPlainText(ServoLine("TorqueOFF", {{1, "0"}}));
        win->StartPB->click();
        QVERIFY(!win->Timer1().isActive());
        QVERIFY(!win->StopPB->isEnabled());
        QVERIFY(!ServoWin::IsOpen());
        QCOMPARE(mMessages->mMessages, QStringList{Localize::kRobotNotConnected()});
    }

    // The adapter goes away as a step starts, so the link is found down
    // inside that step's send: playback ends there. No further packet or
    // sound, Stop disabled, and only the one message of the lost link.
    void aLinkLostInsideAStepEndsPlayback()
    {
        QTemporaryDir dir;
        const QString sound = dir.filePath("a.wav");
        QVERIFY(WritePcmWav(sound));
        TesterOnBus::ConnectedOnBus(*mBus);
        MotionWin *win = MotionWin::Instance();
        win->mEF->setPlainText(QStringList{ServoLine("TorqueON", {{2, "1"}}), ServoLine("TorqueOFF", {{2, "0"}}),
                                           "PLAY(" + sound + ",0)",
                                           ServoLine("TorqueON", {{3, "1"}})}
                                   .join('\n'));
        bool unplugged = false;
        connect(win, &MotionWin::StepLineShown, win, [&](int line) {
            if (!unplugged && line == 2) {
                unplugged = true;
                mBus->waitForPackets(1); // the first step's packet is in
                mBus->unplug();
            }
        });
        win->StartPB->click();
        QTRY_VERIFY_WITH_TIMEOUT(unplugged, kPatienceMs);
        QVERIFY(!Globals().Link->IsConnected());
        QVERIFY(!win->StopPB->isEnabled());
        QVERIFY(!win->Timer1().isActive() && !win->Timer2().isActive());
        QTest::qWait(TesterOnBus::kQuietWatchMs);
        QVERIFY(!mSounds->Find(sound) || mSounds->Find(sound)->plays == 0);
        QCOMPARE(mBus->packets().size(), 1);
        QCOMPARE(mMessages->mMessages.size(), 1);
        QVERIFY(mMessages->mMessages.at(0).contains(mBus->slavePath()));
    }

    // A script of sounds alone does not use the link: neither opening the
    // port nor losing the link stops it.
    void soundsAlonePlayOnThroughLinkChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("Connect pressed") << QStringLiteral("connect");
        QTest::newRow("the link lost") << QStringLiteral("unplug");
    }
    void soundsAlonePlayOnThroughLinkChanges()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        QStringList sounds, lines;
        for (const char *name : {"a.wav", "b.wav", "c.wav"}) {
            sounds << dir.filePath(name);
            QVERIFY(WritePcmWav(sounds.last()));
        }
        lines << "PLAY(" + sounds[0] + ",0)" << "PLAY(" + sounds[1] + ",800)" << "PLAY(" + sounds[2] + ",0)";
        ServoWin *tester = change == QLatin1String("unplug") ? TesterOnBus::ConnectedOnBus(*mBus)
                                                             : TesterOnBus::OnBus(*mBus);
        MotionWin *win = MotionWin::Instance();
        win->mEF->setPlainText(lines.join('\n'));
        win->StartPB->click();
        QTRY_VERIFY_WITH_TIMEOUT(mSounds->Find(sounds[1]) && mSounds->Find(sounds[1])->plays == 1, kPatienceMs);
        if (change == QLatin1String("connect")) {
            tester->ConnectBtn->click();
            QVERIFY(Globals().Link->IsPortOpen());
        } else {
            mBus->unplug();
            QTRY_VERIFY_WITH_TIMEOUT(!Globals().Link->IsConnected(), kPatienceMs);
        }
        QVERIFY(win->StopPB->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(mSounds->Find(sounds[2]) && mSounds->Find(sounds[2])->plays == 1, kPatienceMs);
        QVERIFY(win->StopPB->isEnabled());
    }

    // Keys typed while the script plays go where the user put the cursor,
    // one letter after each step: no step takes the cursor or selection,
    // no line of the script is replaced, and the run sends what was compiled.
    void typingDuringPlaybackGoesToTheCursor_data()
    {
        QTest::addColumn<int>("from");  // the user's selection, in the script
        QTest::addColumn<int>("to");
        const int lineLength = int(PlaybackScript().at(0).size()) + 1;
        QTest::newRow("cursor at the end") << -1 << -1;
        QTest::newRow("cursor at the start") << 0 << 0;
        QTest::newRow("cursor inside line 3") << 2 * lineLength + 5 << 2 * lineLength + 5;
        QTest::newRow("a word of line 2 selected") << lineLength << lineLength + 4;
    }
    void typingDuringPlaybackGoesToTheCursor()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        TesterOnBus::ConnectedOnBus(*mBus);
        MotionWin *win = MotionWin::Instance();
        const QString script = PlaybackScript().join('\n');
        win->mEF->setPlainText(script);
        if (from < 0)
            from = to = int(script.size());
        win->StartPB->click();
        // The user clicks into the script once the run is under way.
        QTRY_VERIFY_WITH_TIMEOUT(!mBus->packets().isEmpty(), kPatienceMs);
        QTextCursor cursor = win->mEF->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        win->mEF->setTextCursor(cursor);
        const QString typed = "HELLO";
        for (int i = 0; i < typed.size(); ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(mBus->packets().size() > i + 1, kPatienceMs);
            QVERIFY(win->StopPB->isEnabled());
            QTest::keyClick(win->mEF, typed[i].toLatin1());
        }
        const QString expected = script.left(from) + typed + script.mid(to);
        QCOMPARE(win->mEF->toPlainText(), expected);
        QCOMPARE(win->mEF->textCursor().position(), from + int(typed.size()));
        QTRY_VERIFY_WITH_TIMEOUT(mBus->packets().size() == PlaybackScript().size(), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(!win->Timer2().isActive(), kPatienceMs);
        QCOMPARE(mBus->packets().last().bytes.toHex(' '), QByteArray("fa af 00 00 1e 05 01 02 64 00 1e 00 62"));
        QCOMPARE(win->mEF->toPlainText(), expected);
    }

    // After a run that ended or was stopped, Pose (Apply) takes the last
    // line played (or, once the user has gone to another line, the
    // cursor's line), while ON, OFF, Pose (Read) and Sound insert at the
    // cursor and never replace the line played.
    void poseApplyAfterPlayback_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("clickedLine"); // 0: none
        QTest::addColumn<int>("appliedLine");
        QTest::newRow("ended") << false << 0 << 3;
        QTest::newRow("stopped") << true << 0 << 3;
        QTest::newRow("ended, then line 2 clicked") << false << 2 << 2;
    }
    void poseApplyAfterPlayback()
    {
        QFETCH(bool, stop);
        QFETCH(int, clickedLine);
        QFETCH(int, appliedLine);
        TesterOnBus::ConnectedOnBus(*mBus);
        MotionWin *win = MotionWin::Instance();
        const QStringList lines{ServoLine("TorqueON", {{2, "1"}, {3, "1"}}), MoveLine({{2, "-100"}, {3, "100"}}, "300"),
                                MoveLine({{2, "150"}, {3, "-50"}}, stop ? "60000" : "300")};
        const QString script = lines.join('\n') + '\n';
        win->mEF->setPlainText(script);
        win->mEF->moveCursor(QTextCursor::End);
        win->StartPB->click();
        QTRY_VERIFY_WITH_TIMEOUT(mBus->packets().size() == 3, kPatienceMs);
        if (stop) {
            QVERIFY(win->Timer2().isActive());
            win->StopPB->click();
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!win->Timer2().isActive(), kPatienceMs);
        }
        if (clickedLine > 0) {
            const QRect line = win->mEF->cursorRect(
                QTextCursor(win->mEF->document()->findBlockByNumber(clickedLine - 1)));
            QTest::mouseClick(win->mEF->viewport(), Qt::LeftButton, {}, line.center() + QPoint(20, 0));
            QCOMPARE(win->mEF->textCursor().blockNumber(), clickedLine - 1);
        }
        const int at = win->mEF->textCursor().position();

        win->PosePB1->click();
        QVERIFY(PoseWin::IsOpen());
        PoseWin *pose = PoseWin::Instance();
        const QMap<int, int> angles = appliedLine == 3 ? QMap<int, int>{{2, 150}, {3, -50}}
                                                       : QMap<int, int>{{2, -100}, {3, 100}};
        for (int slot = 0; slot < 24; ++slot) {
            QCOMPARE(pose->ServoCB(slot)->isChecked(), angles.contains(slot + 1));
            if (angles.contains(slot + 1))
                QCOMPARE(pose->ServoSL(slot)->value(),
                         angles[slot + 1] * Globals().ServoDirection[size_t(slot)] + 1500);
        }

        const QString poseText = pose->MakeTextPoseData().value_or(QString());
        mDialogs->mAnswers << "/card/voice/a.wav";
        win->TorquePB(1)->click();
        win->TorquePB(0)->click();
        win->PosePB->click();
        win->SoundPB->click();
        const QString inserted = ServoLine("TorqueON", {{2, "1"}, {3, "1"}}) + '\n'
            + ServoLine("TorqueOFF", {{2, "0"}, {3, "0"}}) + '\n' + poseText + "\nPLAY(/card/voice/a.wav,1000)\n";
        QCOMPARE(win->mEF->toPlainText(), script.left(at) + inserted + script.mid(at));
    }

    // A Move time the packet (10 ms units in 16 bits) cannot hold stops the
    // compile with a message naming the line: nothing is sent, and the next
    // script starts after the usual delay.
    void aMoveTimeThePacketCannotHoldIsRefused_data()
    {
        QTest::addColumn<QString>("time");
        QTest::newRow("700000") << QStringLiteral("700000");
        QTest::newRow("99999999999") << QStringLiteral("99999999999");
    }
    void aMoveTimeThePacketCannotHoldIsRefused()
    {
        QFETCH(QString, time);
        TesterOnBus::ConnectedOnBus(*mBus);
        MotionWin *win = MotionWin::Instance();
        win->mEF->setPlainText(ServoLine("TorqueON", {{2, "1"}}) + "\n\n" + MoveLine({{2, "100"}}, time));
        win->StartPB->click();
        QCOMPARE(mMessages->mMessages,
                 QStringList{"Line 3 cannot be sent. Move time: a whole number of milliseconds from 0 to 655350, "
                             "kept in 10 ms steps."});
        QVERIFY(!win->Timer1().isActive() && !win->Timer2().isActive());
        QVERIFY(!win->StopPB->isEnabled());
        QTest::qWait(TesterOnBus::kQuietWatchMs);
        QVERIFY(mBus->packets().isEmpty());

        win->mEF->setPlainText(MoveLine({{2, "100"}}, "200"));
        QElapsedTimer started;
        started.start();
        win->StartPB->click();
        QTRY_VERIFY_WITH_TIMEOUT(mBus->packets().size() == 1, kPatienceMs);
        QVERIFY2(started.elapsed() >= 1300, qPrintable(QString::number(started.elapsed())));
        QCOMPARE(mBus->packets().first().bytes.toHex(' '), QByteArray("fa af 00 00 1e 05 01 02 64 00 14 00 68"));
        QCOMPARE(mMessages->mMessages.size(), 1);
    }

private:
    // Moves of ID 2, one line each, 300 ms apart.
    static QStringList PlaybackScript()
    {
        QStringList lines;
        for (int i = 0; i < 8; ++i)
            lines << MoveLine({{2, i % 2 ? "100" : "0"}}, "300");
        return lines;
    }

    std::unique_ptr<SimulatedServoBus> mBus;
    std::unique_ptr<RecordingUserMessages> mMessages;
    std::unique_ptr<RecordingSoundOutput> mSounds;
    std::unique_ptr<ScriptedFileDialogs> mDialogs;
};

QTEST_MAIN(TestMotionBus)
#include "tst_motionbus.moc"
