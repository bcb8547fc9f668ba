#include "SoundOutput.h"

#include "Seam.h"
#include "common/WavCopies.h"
#include "common/WavProbe.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>

namespace {

// Without an audio output device Qt's sound effect takes Play, says it is
// playing for ever and never ends (its only sign is "No audio device
// detected" on standard error). So the device is asked for before every
// start, and a sound that finds none ends at once and says so.
bool HasAudioOutput()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

// QSoundEffect loads asynchronously; whether a file is a sound at all is
// decided beforehand by the header probe, so no audio device is needed to
// answer that.
class QtSound final : public Sound
{
public:
    // copy: the plain PCM copy the sound plays from, or none when Qt reads
    // the file at path itself.
    QtSound(const QString &path, std::unique_ptr<WavCopies::Use> copy) : mPath(path), mCopy(std::move(copy))
    {
        if (!mCopy)
            Load(mPath);
        else
            mCopy->WhenDone(&mCopyNews, [this] { CopyDone(); });
    }
    ~QtSound() override
    {
        if (mEffect)
            mEffect->stop();
    }

    void Play() override
    {
        mPlayFailure.clear();
        if (mCopy && mCopy->CurrentState() == WavCopies::Use::State::Making) {
            mStartWhenCopied = true;
            return;
        }
        if (mCopy && mCopy->CurrentState() == WavCopies::Use::State::Failed) {
            mPlayFailure = CopyFailure();
            return;
        }
        Start();
    }
    void Stop() override
    {
        mStartWhenCopied = false;
        mStarted = false;
        if (mEffect)
            mEffect->stop();
    }
    bool IsPlaying() const override { return mStartWhenCopied || (mEffect && mEffect->isPlaying()); }
    void SetVolume(int percent) override
    {
        mVolume = std::clamp(percent, 0, 100);
        if (mEffect)
            mEffect->setVolume(*mVolume / 100.0);
    }
    bool Failed() const override { return mEffect && mEffect->status() == QSoundEffect::Error; }
    bool IsLoading() const override
    {
        return (mCopy && mCopy->CurrentState() == WavCopies::Use::State::Making)
            || (mEffect && mEffect->status() == QSoundEffect::Loading);
    }
    QString TakePlayFailure() override
    {
        if (mPlayFailure.isEmpty() && mStarted && Failed()) {
            mStarted = false;
            mPlayFailure = QStringLiteral("%1 cannot be played: the sound system could not read it.").arg(Name());
        }
        return std::exchange(mPlayFailure, QString());
    }

private:
    QString Name() const { return QFileInfo(mPath).fileName(); }
    QString CopyFailure() const
    {
        return QStringLiteral("%1 cannot be played: it plays from a converted copy, and %2.")
            .arg(Name(), mCopy->Failure());
    }

    // A sound effect reading file, at the volume asked for.
    void Load(const QString &file)
    {
        mEffect = std::make_unique<QSoundEffect>();
        // Qt picks the device once it has read the file; an effect that
        // found none then stays silent even once there is one.
        mLoadedWithoutDevice = !HasAudioOutput();
        if (mVolume)
            mEffect->setVolume(*mVolume / 100.0);
        mEffect->setSource(QUrl::fromLocalFile(file));
    }

    void Start()
    {
        if (!HasAudioOutput()) {
            mPlayFailure = QStringLiteral("%1 cannot be played: no audio output device was found (no sound card, "
                                          "or no sound server running).")
                               .arg(Name());
            return;
        }
        if (!mEffect)
            Load(mCopy->Path());
        else if (mLoadedWithoutDevice)
            Load(mEffect->source().toLocalFile());
        mStarted = true;
        mEffect->play();
    }

    void CopyDone()
    {
        const bool start = std::exchange(mStartWhenCopied, false);
        if (mCopy->CurrentState() == WavCopies::Use::State::Ready) {
            // A sound due at once on a machine without an audio device
            // cannot be heard, and Start says so: it is not read in vain,
            // which would leave Qt's sample cache reading it after the sound
            // is let go of.
            if (!start || HasAudioOutput())
                Load(mCopy->Path());
            if (start)
                Start();
        } else if (start) {
            mPlayFailure = CopyFailure();
        }
    }

    QString mPath;
    std::unique_ptr<WavCopies::Use> mCopy;
    std::unique_ptr<QSoundEffect> mEffect;
    std::optional<int> mVolume;
    bool mLoadedWithoutDevice = false;
    bool mStartWhenCopied = false;
    bool mStarted = false; // a start reached the platform: a read error after it is this Play's
    QString mPlayFailure;
    // News of the copy reaches this sound only while it lives.
    QObject mCopyNews;
};

class QtSoundOutput final : public SoundOutput
{
public:
    std::unique_ptr<Sound> Open(const QString &path) override
    {
        const std::optional<WavFormat> format = ProbeWavFile(path);
        if (!format)
            return nullptr;
        if (QtReadsWav(*format))
            return std::make_unique<QtSound>(path, nullptr);
        return std::make_unique<QtSound>(path, mCopies.Acquire(path));
    }

private:
    WavCopies mCopies;
};

using SoundOutputSeam = Seam<SoundOutput, QtSoundOutput>;

} // namespace

SoundOutput &SoundOutput::Current() { return SoundOutputSeam::Current(); }
void SoundOutput::Install(SoundOutput *replacement) { SoundOutputSeam::Install(replacement); }
