#pragma once

#include <QStringView>

// Built-in home angle (tenths of a degree) and direction of each servo slot,
// slot 0 to 23 for servo ID 1 to 24.
inline constexpr QStringView kDefaultHomeData =
    u"0,20,100,-250,150,-20,-20,-100,250,-150,20,0,40,0,0,-30,600,400,30,-600,-400,0,0,0";
inline constexpr QStringView kDefaultServoDirection =
    u"1,-1,-1,-1,1,-1,-1,1,1,-1,-1,-1,-1,-1,1,-1,1,1,-1,1,1,1,1,1";

// Fills the shared state once at start-up: line ends, memory map, home and
// direction defaults, neck limits, then the preference files (so a saved
// home pose overrides the defaults), then the eye patterns. Robot text is
// converted by FromSJIS / ToSJIS, which need no set-up.
void InitGlobals();
