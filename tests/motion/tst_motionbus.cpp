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

#include <QComboBox>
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
    }

    void cleanup()
    {
        for (QWidget *window : std::initializer_list<QWidget *>{MotionWin::OpenInstance(), PoseWin::OpenInstance(),
                                                                ServoWin::OpenInstance()})
            if (window)
                window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
        const QString second = ServoLine("TorqueOFF", {{2, "0"}});
        win->mEF->setPlainText(QStringList{ServoLine("TorqueON", {{2, "1"}}), second, "PLAY(" + sound + ",0)",
                                           ServoLine("TorqueON", {{3, "1"}})}
                                   .join('\n'));
        bool unplugged = false;
        connect(win->mEF, &QPlainTextEdit::cursorPositionChanged, win, [&] {
            if (!unplugged && win->mEF->textCursor().selectedText() == second) {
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

private:
    std::unique_ptr<SimulatedServoBus> mBus;
    std::unique_ptr<RecordingUserMessages> mMessages;
    std::unique_ptr<RecordingSoundOutput> mSounds;
};

QTEST_MAIN(TestMotionBus)
#include "tst_motionbus.moc"
