#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

// The window of the pose editor: one at a time, reached through Instance().
class PoseWin : public ToolWindow, public SingleInstance<PoseWin>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    PoseWin();
};
