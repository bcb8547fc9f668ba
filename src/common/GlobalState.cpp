/*
 * Holds the shared state in a function static; resetting assigns over it in place.
 */
#include "GlobalState.h"

#include "LinkState.h"

std::shared_ptr<LinkState> MakeLinkState()
{
    return std::make_shared<LinkState>();
}

GlobalState &Globals()
{
    static GlobalState state;
    return state;
}

void ResetGlobals()
{
    Globals() = GlobalState{};
}
