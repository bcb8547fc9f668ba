#include "motion/MotionCompiler.h"
#include "motion/MotionPlayback.h"

#include "MotionTestLines.h"

#include <QtTest>

namespace {

constexpr qint64 kMs = 1000000;

// Records what the steps do, at the test clock's time.
class RecordingHost final : public MotionPlayback::Host
{
public:
    explicit RecordingHost(const qint64 &now) : mNow(now) {}
    void ShowStep(int line, int length) override { mShown << QPair<int, int>(line, length); }
    void SendPacket(const QByteArray &packet) override { mActions << Action{mNow / kMs, packet.toHex()}; }
    void PlayNextSound() override { mActions << Action{mNow / kMs, "sound"}; }

    struct Action
    {
        qint64 mAt;
        QByteArray mWhat;
        bool operator==(const Action &) const = default;
    };
    const qint64 &mNow;
    QList<Action> mActions;
    QList<QPair<int, int>> mShown;
};

const QString kSound = QStringLiteral("/s/a.wav");

// A queue, the playback over it and a clock the test moves.
struct Fixture
{
    qint64 mNow = 0;
    StepQueue mQueue;
    RecordingHost mHost{mNow};
    MotionPlayback mPlayback{mQueue, mHost, [this] { return mNow; }};
    MotionCompiler mCompiler{[](const QString &path) { return path == kSound; }};

    void Compile(const QString &script)
    {
        mPlayback.StopTimers();
        QVERIFY(mCompiler.MakePacketInit(script, mQueue).mOK);
    }
    // Moves the clock to when the pending timer is due and runs its action;
    // returns the interval it was armed with.
    int Fire()
    {
        if (mPlayback.Timer1.isActive()) {
            const int interval = mPlayback.Timer1.interval();
            mNow += interval * kMs;
            mPlayback.Timer1.stop();
            mPlayback.Timer1_Action();
            return interval;
        }
        if (mPlayback.Timer2.isActive()) {
            const int interval = mPlayback.Timer2.interval();
            mNow += interval * kMs;
            mPlayback.Timer2.stop();
            mPlayback.Timer2_Action();
            return interval;
        }
        return -1;
    }
};

const QString kTorque = ServoLine("TorqueON", {{2, "1"}});
const QString kMove = MoveLine({{2, "-250"}}, "500");

} // namespace

class TestMotionPlayback : public QObject
{
    Q_OBJECT
private slots:
    // Start delay 1000, first step 300 later, then each step's wait; one
    // empty tick ends the run.
    void firstRunSchedule()
    {
        Fixture f;
        const QString play = "PLAY(" + kSound + ",1000)";
        const QString home = MoveLine({{2, "0"}}, "800");
        f.Compile(QStringList{kTorque, "", kMove, play, home}.join('\n'));
        f.mPlayback.StartDelay();
        QList<int> intervals;
        for (int interval; (interval = f.Fire()) >= 0;)
            intervals << interval;
        QCOMPARE(intervals, (QList<int>{1000, 300, 10, 500, 1000, 800}));
        QCOMPARE(f.mHost.mActions.size(), 4);
        QCOMPARE(f.mHost.mActions[0], (RecordingHost::Action{1300, "faaf00002402010201" "00"}));
        QCOMPARE(f.mHost.mActions[1].mAt, 1310);
        QCOMPARE(f.mHost.mActions[2], (RecordingHost::Action{1810, "sound"}));
        QCOMPARE(f.mHost.mActions[3].mAt, 2810);
        QCOMPARE(f.mHost.mShown, (QList<QPair<int, int>>{{1, kTorque.size()}, {3, kMove.size()}, {4, play.size()}, {5, home.size()}}));
        QVERIFY(!f.mPlayback.IsRunning());
    }

    // The second run's first step follows the previous run's last wait.
    void laterRunCarriesThePeriod()
    {
        Fixture f;
        f.Compile(MoveLine({{1, "0"}}, "800"));
        f.mPlayback.StartDelay();
        while (f.Fire() >= 0) {}
        f.Compile(kTorque);
        const qint64 start = f.mNow;
        f.mPlayback.StartDelay();
        while (f.Fire() >= 0) {}
        QCOMPARE(f.mHost.mActions.last().mAt - start / kMs, 1800);
    }

    void stopDuringDelaySendsNothing()
    {
        Fixture f;
        f.Compile(kTorque);
        f.mPlayback.StartDelay();
        f.mNow += 400 * kMs;
        f.mPlayback.StopTimers();
        QVERIFY(!f.mPlayback.IsRunning());
        QCOMPARE(f.Fire(), -1);
        QVERIFY(f.mHost.mActions.isEmpty());
        QCOMPARE(f.mQueue.Size(), 1); // kept until the next compile
    }

    // Start while playing compiles afresh: the old schedule is gone.
    void startDuringPlaybackStartsOver()
    {
        Fixture f;
        f.Compile(kTorque + "\n" + kMove + "\n" + kMove);
        f.mPlayback.StartDelay();
        f.Fire();
        f.Fire(); // torque sent at 1300
        f.Compile(kMove);
        f.mPlayback.StartDelay();
        QList<int> intervals;
        for (int interval; (interval = f.Fire()) >= 0;)
            intervals << interval;
        QCOMPARE(intervals, (QList<int>{1000, 10, 500}));
        QCOMPARE(f.mHost.mActions.size(), 2);
        QCOMPARE(f.mHost.mActions[1].mAt, 1300 + 1000 + 10);
    }

    void emptyQueueTickDoesNothing()
    {
        Fixture f;
        f.mPlayback.Timer2_Action();
        QVERIFY(!f.mPlayback.IsRunning());
        QVERIFY(f.mHost.mActions.isEmpty());
        QCOMPARE(f.mPlayback.StepPeriod(), MotionPlayback::kFirstStepPeriod);
    }

    // Waits of 0 and below follow at once.
    void negativeWaitFollowsAtOnce()
    {
        Fixture f;
        f.Compile("PLAY(" + kSound + ",-20)\n" + kTorque);
        f.mPlayback.StartDelay();
        QList<int> intervals;
        for (int interval; (interval = f.Fire()) >= 0;)
            intervals << interval;
        QCOMPARE(intervals, (QList<int>{1000, 300, 0, 10}));
    }

    // Sending that takes time does not push the later steps back: each is
    // armed for what is left of its wait.
    void slowSendDoesNotDrift()
    {
        Fixture f;
        f.Compile(QStringList(5, MoveLine({{1, "0"}}, "100")).join('\n'));
        struct SlowHost : MotionPlayback::Host
        {
            qint64 &now;
            QList<qint64> sentAt;
            explicit SlowHost(qint64 &n) : now(n) {}
            void ShowStep(int, int) override {}
            void SendPacket(const QByteArray &) override
            {
                sentAt << now / kMs;
                now += 7 * kMs; // the write blocks for 7 ms
            }
            void PlayNextSound() override {}
        } host(f.mNow);
        MotionPlayback playback(f.mQueue, host, [&f] { return f.mNow; });
        playback.StartDelay();
        QList<int> intervals;
        auto fire = [&](QTimer &timer, auto action) {
            const int interval = timer.interval();
            f.mNow += interval * kMs;
            timer.stop();
            (playback.*action)();
            intervals << interval;
        };
        fire(playback.Timer1, &MotionPlayback::Timer1_Action);
        while (playback.Timer2.isActive())
            fire(playback.Timer2, &MotionPlayback::Timer2_Action);
        QCOMPARE(host.sentAt, (QList<qint64>{1300, 1400, 1500, 1600, 1700}));
        QCOMPARE(intervals, (QList<int>{1000, 300, 93, 93, 93, 93, 93}));
    }

    // A step far behind its time restarts the schedule from itself rather
    // than sending the next ones in a burst.
    void farBehindStartsAnew()
    {
        Fixture f;
        f.Compile(QStringList(3, MoveLine({{1, "0"}}, "100")).join('\n'));
        f.mPlayback.StartDelay();
        f.Fire();
        f.mNow += 300 * kMs + 500 * kMs; // the event loop was held up
        f.mPlayback.Timer2.stop();
        f.mPlayback.Timer2_Action();
        QCOMPARE(f.mPlayback.Timer2.interval(), 100);
    }
};

QTEST_GUILESS_MAIN(TestMotionPlayback)
#include "tst_motionplayback.moc"
