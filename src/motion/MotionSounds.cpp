#include "motion/MotionSounds.h"

#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace {

// A regular file with a RIFF/WAVE header.
bool LooksLikeWav(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

// A sound still loading reports that it is not playing; give it this long
// before it counts as ended.
constexpr qint64 kLoadingGrace = 2000;

} // namespace

MotionSounds::MotionSounds() = default;
MotionSounds::~MotionSounds() = default;

bool MotionSounds::Open(const QString &path)
{
    if (!LooksLikeWav(path))
        return false;
    auto sound = std::make_unique<QSoundEffect>();
    sound->setSource(QUrl::fromLocalFile(path));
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
    started.mSound->play();
    started.mSince.start();
    mStarted.push_back(std::move(started));
}

void MotionSounds::ForgetEnded()
{
    mStarted.remove_if([](const Started &s) {
        return !s.mSound->isPlaying() && s.mSince.elapsed() > kLoadingGrace;
    });
}
