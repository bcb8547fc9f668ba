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

protected:
    // The pose and motion editors share one open flag, so they close together.
    void closeEvent(QCloseEvent *event) override;
};
