#include "sound/RecWrdPlyWin.h"

#include "common/GlobalState.h"
#include "common/Localize.h"

RecWrdPlyWin::RecWrdPlyWin()
    : ToolWindow(Localize::kVoicePlayer(), QSize(450, 620), Sizing::Fixed, MenuClose::NotServed)
{
}

bool &RecWrdPlyWin::OpenFlag()
{
    return Globals().RecWrdWinOpen;
}
