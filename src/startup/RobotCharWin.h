#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

#include <array>

class QButtonGroup;
class QPushButton;
class QRadioButton;

// The robot character window: one of three characters or none, saved to and
// loaded from the robot's 8-byte character file. One at a time, reached
// through Instance().
class RobotCharWin : public ToolWindow, public SingleInstance<RobotCharWin>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    RobotCharWin();

    // CharRb(0) "Not Set", then Naughty, Normal and Optimistic.
    QRadioButton *CharRb(int index) const { return mCharRb.at(index); }
    QPushButton *PushButton2() const { return mPushButton2; }
    QPushButton *PushButton3() const { return mPushButton3; }

    void CharRb_Action(int index);
    // Save and Load.
    void PushButton2_Action();
    void PushButton3_Action();

    // The character file last loaded; Save writes to it without asking.
    QString mCharFile;

private:
    int Selection() const;
    void Fail(const QString &file, const QString &what);

    std::array<QRadioButton *, 4> mCharRb{};
    QButtonGroup *mGroup = nullptr;
    QPushButton *mPushButton2 = nullptr;
    QPushButton *mPushButton3 = nullptr;
};
