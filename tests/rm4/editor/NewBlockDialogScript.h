#pragma once

#include "rm4/editor/NewBlockWin.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Answers the next "Add New Block" dialog from inside its modal loop. A
// dialog the answer left open (a failed check returns early) is cancelled,
// so a test never waits for ever.
inline void AnswerNewBlockDialog(std::function<void(NewBlockWin *)> answer)
{
    QTimer::singleShot(0, [answer] {
        NewBlockWin *dialog = NewBlockWin::Instance();
        answer(dialog);
        if (dialog->isVisible())
            dialog->CancelPB_Action();
    });
}

// Presses "Add" as soon as the dialog opens: a POSE block named "POSE XXX".
inline void AddAtOnce()
{
    AnswerNewBlockDialog([](NewBlockWin *dialog) { dialog->AddPB->click(); });
}
