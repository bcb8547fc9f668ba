#include "sound/UnheardSound.h"

#include "common/seams/SoundOutput.h"
#include "common/seams/UserMessages.h"

#include <QPushButton>

void TellWhyNotHeard(Sound *sound, QPushButton *button, QWidget *window)
{
    // Taken before it is shown: the button's timer runs on under the message.
    const QString why = sound ? sound->TakePlayFailure() : QString();
    if (why.isEmpty())
        return;
    const QString play = QStringLiteral("Play");
    if (button->text().compare(play, Qt::CaseInsensitive) != 0)
        button->setText(play);
    UserMessages::Current().ShowMessage(window, why);
}
