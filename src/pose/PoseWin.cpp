#include "pose/PoseWin.h"

#include "common/GlobalState.h"
#include "common/Localize.h"

PoseWin::PoseWin()
    : ToolWindow(Localize::kLongpacketPOSE(), QSize(850, 600), Sizing::Fixed, MenuClose::Served)
{
}

bool &PoseWin::OpenFlag()
{
    return Globals().PoseMotionWinOpen;
}
