#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

// The window of the servo tester: one at a time, reached through Instance().
class ServoWin : public ToolWindow, public SingleInstance<ServoWin>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    ServoWin();
};
