/*
 * Plays one sound in a small window of its own. PlaySoundFile opens the sound first and creates a
 * window only if that worked; DoSound then takes the sound over, starts it and brings the window
 * up. From there a timer polls the sound and sets the button's caption, and a click acts on that
 * caption.
 */
#include "sound/PlayWin.h"

#include "app/BringToFront.h"
#include "common/seams/SoundOutput.h"
#include "common/ui/UiFonts.h"
#include "sound/UnheardSound.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

namespace {
const QString kStopCaption = QStringLiteral("Stop");
const QString kPlayCaption = QStringLiteral("Play");
} // namespace

PlayWin::PlayWin()
    : ToolWindow(QStringLiteral("Sound"), QSize(198, 68), Sizing::Resizable, MenuClose::NotServed)
    , mButton(new QPushButton(kStopCaption, centralWidget()))
    , mTimer(new QTimer(this))
{
    // Closing deletes the window and with it the sound, so a pointer from PlaySoundFile must not
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    mButton->setGeometry(59, 24, 80, 20);
    SetTextPixels(mButton, 11);
    connect(mButton, &QPushButton::clicked, this, &PlayWin::PushButton1_Action);
    mTimer->setInterval(200);
    connect(mTimer, &QTimer::timeout, this, &PlayWin::Timer1_Action);
    mTimer->start();
}

// The sound goes with its window: destroying it stops it.
PlayWin::~PlayWin() = default;

PlayWin *PlayWin::PlaySoundFile(const QString &path)
{
    std::unique_ptr<Sound> sound = SoundOutput::Current().Open(path);
    if (!sound)
        return nullptr;
    auto *window = new PlayWin;
    window->DoSound(std::move(sound), QFileInfo(path).fileName());
    return window;
}

void PlayWin::DoSound(std::unique_ptr<Sound> snd, const QString &title)
{
    setWindowTitle(title);
    // Assigning destroys a sound the window held before.
    mSnd = std::move(snd);
    if (mSnd)
        mSnd->Play();
    BringToFront(this);
    TellWhyNotHeard(mSnd.get(), mButton, this);
}

void PlayWin::PushButton1_Action()
{
    if (!mSnd)
        return;
    // The caption can lag by one timer period: for up to about 200 ms after a sound has ended, a
    // click still counts as Stop and does not replay it.
    if (mButton->text().compare(kStopCaption, Qt::CaseInsensitive) == 0) {
        mSnd->Stop();
        return;
    }
    mSnd->Play();
    TellWhyNotHeard(mSnd.get(), mButton, this);
}

void PlayWin::Timer1_Action()
{
    if (!mSnd)
        return;
    mButton->setText(mSnd->IsPlaying() ? kStopCaption : kPlayCaption);
    // A sound that waited for its copy may fail only now.
    TellWhyNotHeard(mSnd.get(), mButton, this);
}
