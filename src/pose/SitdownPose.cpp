#include "pose/SitdownPose.h"

#include "common/TextHelpers.h"

std::array<int, kServoSlotCount> SitdownAngles()
{
    std::array<int, kServoSlotCount> angles{};
    const QList<QStringView> fields = kSitdownPose.split(u',');
    for (int slot = 0; slot < kServoSlotCount && slot < fields.size(); ++slot)
        angles[slot] = ValInt(fields[slot]);
    return angles;
}
