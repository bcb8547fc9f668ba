#pragma once

#include "motion/StepQueue.h"

#include <QObject>
#include <QTimer>

#include <functional>

// Plays a step queue: a start delay on Timer1, then one step per single shot
// of Timer2, each followed by its wait. The steps keep to the schedule their
// waits give (start + 1000 ms + the step period carried from the previous
// run, then each wait in turn) however long sending a packet takes, so the
// run does not drift; a step that falls far behind starts the schedule anew
// from itself instead of hurrying the steps after it.
class MotionPlayback : public QObject
{
    Q_OBJECT
public:
    // What a step does outside the queue.
    class Host
    {
    public:
        virtual ~Host() = default;
        // Select the step's line (from 1, its length in characters).
        virtual void ShowStep(int line, int length) = 0;
        virtual void SendPacket(const QByteArray &packet) = 0;
        // Start the sound of the next Play step.
        virtual void PlayNextSound() = 0;
    };

    // Monotonic time in nanoseconds.
    using Clock = std::function<qint64()>;

    static constexpr int kStartDelay = 1000;
    static constexpr int kFirstStepPeriod = 300;
    // Lateness beyond which the schedule restarts from the late step.
    static constexpr int kCatchUpLimit = 100;

    MotionPlayback(StepQueue &queue, Host &host, Clock clock = {});

    // Both timers off: a playback in progress stops where it is, also from
    // inside a step (the step then arms nothing).
    void StopTimers();
    // Arms Timer1 for the start delay.
    void StartDelay();
    void Timer1_Action();
    void Timer2_Action();

    // The wait Timer2 applies before the next step: 300 ms until the first
    // step ever taken, then the last step's wait, also into the next run.
    int StepPeriod() const { return mStepPeriod; }
    // From the start until Stop or the last step's wait is over; also while
    // a step is being taken, when neither timer is pending.
    bool IsRunning() const { return mRunning; }

    QTimer Timer1;
    QTimer Timer2;

private:
    void ArmStepTimer(qint64 now);

    StepQueue &mQueue;
    Host &mHost;
    Clock mClock;
    int mStepPeriod = kFirstStepPeriod;
    bool mRunning = false;
    qint64 mDue = 0; // when the next timer action is due, ns
};
