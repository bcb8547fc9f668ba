#include "SoundOutput.h"

#include "Seam.h"
#include "common/WavProbe.h"

#include <QDir>
#include <QFile>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>

namespace {

// QSoundEffect loads asynchronously; whether a file is a sound at all is
// decided beforehand by the header probe, so no audio device is needed to
// answer that.
class QtSound final : public Sound
{
public:
    // converted: the sound rewritten for Qt's reader, kept as long as the
    // sound is, or none when Qt reads the file at path itself.
    QtSound(const QString &path, std::unique_ptr<QTemporaryFile> converted) : mConverted(std::move(converted))
    {
        mEffect.setSource(QUrl::fromLocalFile(mConverted ? mConverted->fileName() : path));
    }
    ~QtSound() override { mEffect.stop(); }
    void Play() override { mEffect.play(); }
    void Stop() override { mEffect.stop(); }
    bool IsPlaying() const override { return mEffect.isPlaying(); }
    void SetVolume(int percent) override { mEffect.setVolume(std::clamp(percent, 0, 100) / 100.0); }
    bool Failed() const override { return mEffect.status() == QSoundEffect::Error; }
    bool IsLoading() const override { return mEffect.status() == QSoundEffect::Loading; }

private:
    std::unique_ptr<QTemporaryFile> mConverted;
    QSoundEffect mEffect;
};

// Float and extensible WAV files, rewritten as plain PCM in a temporary file.
std::unique_ptr<QTemporaryFile> PlainPcmCopy(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const std::optional<QByteArray> pcm = PlainPcmWav(file);
    auto copy = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("kestrova-XXXXXX.wav")));
    if (!pcm || !copy->open() || copy->write(*pcm) != pcm->size() || !copy->flush())
        return nullptr;
    return copy;
}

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
        std::unique_ptr<QTemporaryFile> converted = PlainPcmCopy(path);
        if (!converted)
            return nullptr;
        return std::make_unique<QtSound>(path, std::move(converted));
    }
};

using SoundOutputSeam = Seam<SoundOutput, QtSoundOutput>;

} // namespace

SoundOutput &SoundOutput::Current() { return SoundOutputSeam::Current(); }
void SoundOutput::Install(SoundOutput *replacement) { SoundOutputSeam::Install(replacement); }
