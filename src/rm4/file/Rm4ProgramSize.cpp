/*
 * Checks a byte count against the size limit and words the refusal.
 */
#include "rm4/file/Rm4ProgramSize.h"

namespace Rm4ProgramSize {

QString TooLarge(qint64 bytes)
{
    if (bytes <= kLargestFile)
        return {};
    constexpr qint64 kMegabyte = 1024 * 1024;
    // Dividing as double keeps one decimal: 300000000 bytes read as 286.1 MB.
    return QStringLiteral("It is too large to be a program of the robot: it holds %1 bytes (%2 MB), and a program "
                          "holds at most %3 MB.")
        .arg(bytes)
        .arg(double(bytes) / kMegabyte, 0, 'f', 1)
        .arg(kLargestFile / kMegabyte);
}

} // namespace Rm4ProgramSize
