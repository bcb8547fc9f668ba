#pragma once

#include "common/InitGlobals.h"
#include "common/TextHelpers.h"
#include "pose/Mirroring.h"

// The built-in direction and home tables, as the pose tools receive them.
inline MirrorTables DefaultPoseTables()
{
    MirrorTables tables;
    const QList<QStringView> directions = kDefaultServoDirection.split(u',');
    const QList<QStringView> home = kDefaultHomeData.split(u',');
    for (int slot = 0; slot < kServoSlotCount; ++slot) {
        tables.direction[slot] = ValInt(directions[slot]);
        tables.home[slot] = ValInt(home[slot]);
    }
    return tables;
}
