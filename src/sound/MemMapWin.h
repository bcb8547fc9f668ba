#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

// The window of the memory-map viewer: one at a time, reached through Instance().
class MemMapWin : public ToolWindow, public SingleInstance<MemMapWin>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    MemMapWin();
};
