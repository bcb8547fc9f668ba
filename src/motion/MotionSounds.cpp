/*
 * Holds opened sounds in a waiting queue and moves each to a list of started ones when its turn
 * comes. PlayNext takes them in the order of the Open calls, which must therefore match the order
 * of the Play steps. Ended sounds are not removed by themselves but when PlayNext or DropUnstarted
 * next runs.
 */
#include "motion/MotionSounds.h"

#include "common/seams/SoundOutput.h"

#include <algorithm>
#include <utility>

namespace {

// A sound still loading reports that it is not playing; give it this long
// before it counts as ended.
constexpr qint64 kLoadingGrace = 2000;

} // namespace

MotionSounds::MotionSounds() = default;
// Defined here because the header only declares Sound, and destroying the unique_ptrs needs the
// full type.
MotionSounds::~MotionSounds() = default;

bool MotionSounds::Open(const QString &path)
{
    std::unique_ptr<Sound> sound = SoundOutput::Current().Open(path);
    if (!sound)
        return false;
    mUnstarted.push_back(std::move(sound));
    return true;
}

void MotionSounds::DropUnstarted()
{
    mUnstarted.clear();
    ForgetEnded();
}

void MotionSounds::PlayNext()
{
    ForgetEnded();
    if (mUnstarted.empty())
        return;
    Started started{std::move(mUnstarted.front()), {}};
    mUnstarted.pop_front();
    started.mSound->Play();
    started.mSince.start();
    mStarted.push_back(std::move(started));
}

QString MotionSounds::TakePlayFailure()
{
    // The kept reason comes first, as its sound is already gone from mStarted; exchange empties it
    // so that it is told once.
    if (!mForgottenFailure.isEmpty())
        return std::exchange(mForgottenFailure, QString());
    for (Started &started : mStarted) {
        if (QString why = started.mSound->TakePlayFailure(); !why.isEmpty())
            return why;
    }
    return {};
}

bool MotionSounds::IsLoading() const
{
    return std::any_of(mUnstarted.begin(), mUnstarted.end(), [](const auto &s) { return s->IsLoading(); })
        || StartedLoading();
}

bool MotionSounds::StartedLoading() const
{
    return std::any_of(mStarted.begin(), mStarted.end(), [](const Started &s) { return s.mSound->IsLoading(); });
}

void MotionSounds::ForgetEnded()
{
    mStarted.remove_if([this](const Started &s) {
        // A failed sound goes at once, a silent one only after the grace time. Its reason is taken
        // here, before the sound is destroyed.
        const bool ended = s.mSound->Failed() || (!s.mSound->IsPlaying() && s.mSince.elapsed() > kLoadingGrace);
        if (ended && mForgottenFailure.isEmpty())
            mForgottenFailure = s.mSound->TakePlayFailure();
        return ended;
    });
}
