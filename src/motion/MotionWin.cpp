#include "motion/MotionWin.h"

#include "common/GlobalState.h"
#include "common/Localize.h"
#include "pose/PoseWin.h"

#include <QCloseEvent>

MotionWin::MotionWin()
    : ToolWindow(Localize::kLongpacketMOTION(), QSize(750, 420), Sizing::Resizable, MenuClose::Served)
{
}

bool &MotionWin::OpenFlag()
{
    return Globals().PoseMotionWinOpen;
}

void MotionWin::closeEvent(QCloseEvent *event)
{
    if (PoseWin *other = PoseWin::OpenInstance())
        other->close();
    event->accept();
}
