#pragma once

#include <QString>

// What the block panel's time fields take, as their refusals say: whole
// milliseconds, kept in the block's 20 ms ticks.
inline const QString kWaitRefusal =
    QStringLiteral("Wait time: a whole number of milliseconds from 0 to 42949672940, kept in 20 ms steps.");
inline const QString kSpeedRefusal =
    QStringLiteral("Speed: a whole number of milliseconds from 0 to 1310700, kept in 20 ms steps.");
