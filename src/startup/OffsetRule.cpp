/*
 * Reads an offset field's text as a number, then limits or steps it and returns decimal text.
 */
#include "startup/OffsetRule.h"

#include "common/RealNumbers.h"

#include <algorithm>

std::optional<QString> OffsetReplacement(const QString &text)
{
    const double number = ReadNumber(text);
    const qint64 limited = std::clamp<qint64>(RoundHalfAwayFromZero(number), -kOffsetLimit, kOffsetLimit);
    // 12.5 differs from its rounded 13, so "13" comes back; 1200 gives "999".
    if (number == static_cast<double>(limited))
        return std::nullopt;
    return QString::number(limited);
}

QString SteppedOffset(const QString &text, int delta)
{
    return QString::number(static_cast<qint64>(RoundToInt32(ReadNumber(text))) + delta);
}
