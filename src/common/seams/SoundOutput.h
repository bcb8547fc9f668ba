#pragma once

#include <QString>

#include <memory>

// One opened sound. It stops when it is destroyed.
class Sound
{
public:
    virtual ~Sound() = default;
    // Starts the sound from its beginning; one still loading (or being
    // converted) starts once it is ready, and counts as playing till then.
    // A sound that cannot be heard (no audio output device, no copy of the
    // file could be made) ends at once instead: it does not count as
    // playing, and TakePlayFailure says why.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // Loudness 0 to 100 (clamped); it applies at once, also while playing.
    // A sound whose volume is never set plays at the platform's default.
    virtual void SetVolume(int percent) = 0;
    // True once the platform has given up loading the file.
    virtual bool Failed() const = 0;
    // True while the platform is still reading the file, or its copy is
    // still being made.
    virtual bool IsLoading() const = 0;
    // Why a Play was not heard, in words for the user that name the cause;
    // given once, then empty until another Play fails. A Play that waited
    // for the sound to be ready can fail after it returned.
    virtual QString TakePlayFailure() = 0;
};

// Opens WAV files as sounds. Open gives none unless the path names a regular
// file whose header probes as a playable PCM WAV (see WavProbe.h), so callers
// can keep Play disabled instead of failing silently later. Float and
// extensible files play from a plain PCM copy, as Qt reads no other kind,
// made in the background once per file (WavCopies.h).
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    virtual std::unique_ptr<Sound> Open(const QString &path) = 0;

    static SoundOutput &Current();
    static void Install(SoundOutput *replacement);
};
