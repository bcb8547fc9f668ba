#pragma once

#include <QString>

#include <array>

// The default offsets of the servos with IDs 2 to 21, rows 1 to 20 at
// [row - 1], as the built-in settings text holds them.
const std::array<int, 20> &DefaultServoOffsets();

// The built-in default settings text: a complete STARTUP.XML in the robot's
// own layout, a CR after every line. Only the values it yields are used.
const QString &kStartupTemplate();
