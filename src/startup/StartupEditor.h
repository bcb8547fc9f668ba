#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

// The window of the STARTUP.XML settings editor: one at a time, reached through Instance().
class StartupEditor : public ToolWindow, public SingleInstance<StartupEditor>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    StartupEditor();
};
