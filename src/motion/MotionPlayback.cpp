/*
 * Runs a compiled step queue against a monotonic clock with two single-shot timers. StartDelay
 * arms Timer1, whose action arms Timer2; each Timer2 action takes one step, hands it to the host
 * and arms Timer2 again until the queue is empty. mDue holds the planned time of the next action,
 * and each wait is added to it, not to the current time.
 */
#include "motion/MotionPlayback.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace {

constexpr qint64 kNsPerMs = 1000000;

qint64 SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

MotionPlayback::MotionPlayback(StepQueue &queue, Host &host, Clock clock)
    : mQueue(queue), mHost(host), mClock(clock ? std::move(clock) : Clock(SteadyNow))
{
    for (QTimer *timer : {&Timer1, &Timer2}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    Timer1.setInterval(kStartDelay);
    Timer2.setInterval(kFirstStepPeriod);
    connect(&Timer1, &QTimer::timeout, this, &MotionPlayback::Timer1_Action);
    connect(&Timer2, &QTimer::timeout, this, &MotionPlayback::Timer2_Action);
}

void MotionPlayback::StopTimers()
{
    mRunning = false;
    Timer1.stop();
    Timer2.stop();
}

void MotionPlayback::StartDelay()
{
    mRunning = true;
    mDue = mClock() + kStartDelay * kNsPerMs;
    Timer1.start(kStartDelay);
}

void MotionPlayback::Timer1_Action()
{
    const qint64 now = mClock();
    if (now - mDue > kCatchUpLimit * kNsPerMs)
        mDue = now;
    mDue += qint64(mStepPeriod) * kNsPerMs;
    ArmStepTimer(now);
}

void MotionPlayback::Timer2_Action()
{
    // The end is noticed one shot after the last step, so IsRunning stays true through that step's
    // wait.
    if (mQueue.IsEmpty()) {
        mRunning = false;
        return;
    }
    const StepQueue::Step step = mQueue.TakeFirst();
    mHost.ShowStep(step.mLine, step.mLLen);
    // A wait below 0 means "at once": the next step follows promptly.
    mStepPeriod = std::max(0, step.mPeriod);
    if (step.IsSound())
        mHost.PlayNextSound();
    else
        mHost.SendPacket(step.mPacket);
    // The step may have stopped this run (a link lost inside the send) or
    // started another: then its schedule is no longer this run's to keep.
    if (!mRunning || Timer1.isActive() || Timer2.isActive())
        return;

    // With mDue at 5000 ms, a wait of 200 and now at 5030, the next step is due at 5200 and Timer2
    // gets 170 ms. At 5150 the step is over 100 ms late, so it counts from there: 5350.
    const qint64 now = mClock();
    if (now - mDue > kCatchUpLimit * kNsPerMs)
        mDue = now;
    mDue += qint64(mStepPeriod) * kNsPerMs;
    ArmStepTimer(now);
}

void MotionPlayback::ArmStepTimer(qint64 now)
{
    // Half a millisecond is added to round to the nearest: 1.6 ms arms 2. An overdue step arms 0.
    const qint64 remaining = std::max<qint64>(0, mDue - now);
    Timer2.start(int(std::min<qint64>((remaining + kNsPerMs / 2) / kNsPerMs, std::numeric_limits<int>::max())));
}
