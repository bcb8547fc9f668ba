#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

// The window of the motion editor: one at a time, reached through Instance().
class MotionWin : public ToolWindow, public SingleInstance<MotionWin>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    MotionWin();

    // Inserts text and a line end at the script's cursor, replacing the
    // selection.
    void DoReadPose(const QString &text);

protected:
    // The pose and motion editors share one open flag, so they close together.
    void closeEvent(QCloseEvent *event) override;
};
