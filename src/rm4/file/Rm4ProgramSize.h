#pragma once

#include <QString>
#include <QtGlobal>

// How large a program file may be. A program on the robot's card is a few
// megabytes at most: a file far past that is no program of it, and reading
// it whole would hold the window, and as much memory, for nothing.
namespace Rm4ProgramSize {

inline constexpr qint64 kLargestFile = qint64(256) * 1024 * 1024;

// Why a file of `bytes` cannot be a program of the robot, naming its size;
// empty where it can be one.
QString TooLarge(qint64 bytes);

} // namespace Rm4ProgramSize
