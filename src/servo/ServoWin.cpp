#include "servo/ServoWin.h"

#include "common/GlobalState.h"
#include "common/Localize.h"

ServoWin::ServoWin()
    : ToolWindow(Localize::kServoTester(), QSize(500, 500), Sizing::Fixed, MenuClose::Served)
{
}

bool &ServoWin::OpenFlag()
{
    return Globals().ServoWinOpen;
}
