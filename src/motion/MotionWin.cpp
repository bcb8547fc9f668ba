#include "motion/MotionWin.h"

#include "common/GlobalState.h"
#include "common/Localize.h"

MotionWin::MotionWin()
    : ToolWindow(Localize::kLongpacketMOTION(), QSize(750, 420), Sizing::Resizable, MenuClose::Served)
{
}

bool &MotionWin::OpenFlag()
{
    return Globals().PoseMotionWinOpen;
}
