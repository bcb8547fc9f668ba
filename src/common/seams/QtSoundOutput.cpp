#include "SoundOutput.h"

#include "Seam.h"
#include "common/WavProbe.h"

#include <QSoundEffect>
#include <QUrl>

#include <algorithm>

namespace {

// QSoundEffect loads asynchronously; whether a file is a sound at all is
// decided beforehand by the header probe, so no audio device is needed to
// answer that.
class QtSound final : public Sound
{
public:
    explicit QtSound(const QString &path) { mEffect.setSource(QUrl::fromLocalFile(path)); }
    ~QtSound() override { mEffect.stop(); }
    void Play() override { mEffect.play(); }
    void Stop() override { mEffect.stop(); }
    bool IsPlaying() const override { return mEffect.isPlaying(); }
    void SetVolume(int percent) override { mEffect.setVolume(std::clamp(percent, 0, 100) / 100.0); }
    bool Failed() const override { return mEffect.status() == QSoundEffect::Error; }
    bool IsLoading() const override { return mEffect.status() == QSoundEffect::Loading; }

private:
    QSoundEffect mEffect;
};

class QtSoundOutput final : public SoundOutput
{
public:
    std::unique_ptr<Sound> Open(const QString &path) override
    {
        if (!ProbeWavFile(path))
            return nullptr;
        return std::make_unique<QtSound>(path);
    }
};

using SoundOutputSeam = Seam<SoundOutput, QtSoundOutput>;

} // namespace

SoundOutput &SoundOutput::Current() { return SoundOutputSeam::Current(); }
void SoundOutput::Install(SoundOutput *replacement) { SoundOutputSeam::Install(replacement); }
