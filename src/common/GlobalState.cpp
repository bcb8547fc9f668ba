#include "GlobalState.h"

GlobalState &Globals()
{
    static GlobalState state;
    return state;
}

void ResetGlobals()
{
    Globals() = GlobalState{};
}
