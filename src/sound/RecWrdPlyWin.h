#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

// The window of the voice player: one at a time, reached through Instance().
class RecWrdPlyWin : public ToolWindow, public SingleInstance<RecWrdPlyWin>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    RecWrdPlyWin();
};
