#pragma once

#include <QString>

class QWidget;

// Message boxes, the beep and the one confirmation the program asks for.
class UserMessages
{
public:
    virtual ~UserMessages() = default;
    virtual void Beep() = 0;
    // A modal message box with an OK button.
    virtual void ShowMessage(QWidget *parent, const QString &text) = 0;
    // A modal caution box: the question, its explanation below it, the
    // action button (the default) and Cancel. True when the action is chosen.
    virtual bool Confirm(QWidget *parent, const QString &text, const QString &explanation,
                         const QString &actionCaption) = 0;

    static UserMessages &Current();
    static void Install(UserMessages *replacement);
};
