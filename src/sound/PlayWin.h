#pragma once

#include "app/ToolWindow.h"

#include <memory>

class QPushButton;
class QTimer;
class Sound;

// A small player for one sound, with a single Play/Stop button. Any number
// may be open; each owns its sound, and closing the window stops it.
class PlayWin : public ToolWindow
{
    Q_OBJECT
public:
    PlayWin();
    ~PlayWin() override;

    // Opens the WAV file at path and plays it in a new window titled with
    // the file's name. None, and no window, when it does not open as a sound.
    static PlayWin *PlaySoundFile(const QString &path);

    // Titles the window, keeps the sound, starts it and shows the window.
    void DoSound(std::unique_ptr<Sound> snd, const QString &title);

    QPushButton *PushButton1() const { return mButton; }
    QTimer *Timer1() const { return mTimer; }
    // The button acts on the caption it shows, which only the timer updates.
    void PushButton1_Action();
    void Timer1_Action();

private:
    std::unique_ptr<Sound> mSnd;
    QPushButton *mButton;
    QTimer *mTimer;
};
