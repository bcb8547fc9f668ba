#include "sound/UnheardSound.h"

#include "common/seams/SoundOutput.h"
#include "common/ui/TellWhenFree.h"

#include <QPushButton>

void TellWhyNotHeard(Sound *sound, QPushButton *button, QWidget *window)
{
    // Taken before it is told: the button's timer runs on under the message.
    const QString why = sound ? sound->TakePlayFailure() : QString();
    if (why.isEmpty())
        return;
    const QString play = QStringLiteral("Play");
    if (button->text().compare(play, Qt::CaseInsensitive) != 0)
        button->setText(play);
    // A Play block's double-click plays while its second press is held, and
    // a refresh may find the failure while the user holds the mouse.
    TellWhenFree(window, why);
}
