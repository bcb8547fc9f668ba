#pragma once

#include "common/GlobalState.h"

#include <QStringView>

#include <array>

// The built-in sitting pose: the angle of servo ID 1 to 24 in tenths of a
// degree. IDs 1 and 12 to 24 match the built-in home pose.
inline constexpr QStringView kSitdownPose =
    u"0,0,-650,1150,850,0,0,650,-1150,-850,0,0,40,0,0,-30,600,400,30,-600,-400,0,0,0";

std::array<int, kServoSlotCount> SitdownAngles();
