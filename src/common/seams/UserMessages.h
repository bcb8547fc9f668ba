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
    // A modal question; true when the user agrees.
    virtual bool Confirm(QWidget *parent, const QString &text) = 0;

    static UserMessages &Current();
    static void Install(UserMessages *replacement);
};
