#pragma once

#include <QElapsedTimer>
#include <QString>

#include <deque>
#include <list>
#include <memory>

class Sound;

// The sounds of a compiled script's Play steps, opened at compile time and
// started one by one by playback. A started sound belongs to the window
// until it has ended, so a new compile or Stop does not cut it off.
class MotionSounds
{
public:
    MotionSounds();
    ~MotionSounds();

    // Opens the sound of the next Play step through the sound output; false
    // when the path does not name a regular file that opens as a sound.
    bool Open(const QString &path);
    // Forgets the sounds not yet started (a new compile).
    void DropUnstarted();
    // Starts the next opened sound, if any.
    void PlayNext();
    // Why a started sound was not heard (see Sound::TakePlayFailure), the
    // first such not yet taken, also of a sound forgotten since; empty when
    // none.
    QString TakePlayFailure();
    // True while a started sound is still being read or its copy made: it
    // may yet turn out not to be heard.
    bool StartedLoading() const;

    int UnstartedCount() const { return int(mUnstarted.size()); }
    // Sounds started and not yet known to have ended.
    int StartedCount() const { return int(mStarted.size()); }
    // True while the platform is still reading one of the sounds.
    bool IsLoading() const;

private:
    struct Started
    {
        std::unique_ptr<Sound> mSound;
        QElapsedTimer mSince;
    };
    void ForgetEnded();

    std::deque<std::unique_ptr<Sound>> mUnstarted;
    std::list<Started> mStarted;
    // Why a sound forgotten before anyone asked was not heard.
    QString mForgottenFailure;
};
