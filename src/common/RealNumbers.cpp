/*
 * Turns text into real numbers and real numbers into integers, with a defined result for every
 * input. ReadNumber chooses between hexadecimal and ReadDecimal by the prefix. The rounding
 * functions first make the value whole as a double, then share one saturating conversion to 64
 * bits, which the 32-bit form narrows further.
 */
#include "common/RealNumbers.h"

#include "common/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Far enough below the largest double (about 1.8e308) that one more "times 10 plus digit" step
// cannot reach infinity.
constexpr double kLargestRead = 1e300;

} // namespace

double ReadDecimal(QStringView text, bool *found)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Digits accumulate in a double: each step is exact until the value
    // passes 2^53, after which the result is as close as a double gets.
    double value = 0;
    bool anyDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        anyDigit = true;
        // Digits past the cap are still consumed, so the loop ends at the real end of the number
        // and a following "." is still recognised.
        if (value < kLargestRead)
            value = value * 10 + (text[i].unicode() - u'0');
    }
    if (i < text.size() && text[i] == u'.') {
        double scale = 0.1;
        // "3.25" adds 2 * 0.1 and then 5 * 0.01 to 3.
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            anyDigit = true;
            value += (text[i].unicode() - u'0') * scale;
            scale /= 10;
        }
    }
    if (found)
        *found = anyDigit;
    // Returning here makes a lone "-" give plain 0 rather than negative zero.
    if (!anyDigit)
        return 0;
    value = std::min(value, kLargestRead);
    return negative ? -value : value;
}

namespace {

// 2^63 is exactly representable; anything at or beyond it saturates.
qint64 SaturatedInt64(double whole)
{
    // NaN fails both comparisons below and would otherwise reach the cast, which is undefined for
    // it.
    if (std::isnan(whole))
        return 0;
    constexpr double kLimit = 9223372036854775808.0;
    if (whole >= kLimit)
        return std::numeric_limits<qint64>::max();
    // Strictly less, because -2^63 itself fits in a qint64.
    if (whole < -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(whole);
}

} // namespace

qint64 RoundHalfAwayFromZero(double value)
{
    return SaturatedInt64(std::round(value));
}

qint64 FloorToInt64(double value)
{
    return SaturatedInt64(std::floor(value));
}

double ReadNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    // The prefix must follow the blanks directly: "-&h10" goes to ReadDecimal, which finds no
    // digit after the sign and gives 0.
    if (i + 1 < text.size() && text[i] == u'&' && (text[i + 1] == u'h' || text[i + 1] == u'H'))
        return double(ValInt64(text));
    return ReadDecimal(text);
}

qint32 RoundToInt32(double value)
{
    // 3e9 becomes 3000000000 in 64 bits and is then clamped to 2147483647.
    const qint64 wide = RoundHalfAwayFromZero(value);
    return static_cast<qint32>(std::clamp<qint64>(wide, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}
