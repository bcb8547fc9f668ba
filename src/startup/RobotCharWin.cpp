#include "startup/RobotCharWin.h"

#include "common/GlobalState.h"
#include "common/Localize.h"

RobotCharWin::RobotCharWin()
    : ToolWindow(Localize::kRobotChar(), QSize(424, 98), Sizing::Resizable, MenuClose::NotServed)
{
}

bool &RobotCharWin::OpenFlag()
{
    return Globals().RobotCharWinOpen;
}
