#include "sound/MemMapWin.h"

#include "common/GlobalState.h"
#include "common/Localize.h"

MemMapWin::MemMapWin()
    : ToolWindow(Localize::kMemoryMap(), QSize(300, 500), Sizing::Resizable, MenuClose::NotServed)
{
}

bool &MemMapWin::OpenFlag()
{
    return Globals().MemMapWinOpen;
}
