#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

// The window of the robot character window: one at a time, reached through Instance().
class RobotCharWin : public ToolWindow, public SingleInstance<RobotCharWin>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    RobotCharWin();
};
