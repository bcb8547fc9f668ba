/*
 * Converts between servo angles and slider positions, works out slider ranges and turns move times
 * into units of 10 ms. The functions that take a slot read its direction from Globals() at each
 * call, so their results follow that table as it then stands. Ranges come from the fixed limits,
 * except for the neck turn slot, whose range TurnSlotRange() derives from the tilt position.
 */
#include "pose/PoseMath.h"

#include "common/RealNumbers.h"
#include "common/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace PoseMath {

namespace {

int Direction(int slot) { return Globals().ServoDirection[std::size_t(slot)]; }

// Lower and upper angle of each slot; {0, 0} marks a slot without fixed limits.
constexpr std::array<AngleLimits, kServoSlotCount> kLimits = {{
    {0, 0},       {-130, 1040},  {-970, 970},  {-320, 1150}, {-420, 850},  {-850, 150},
    {-1040, 130}, {-970, 970},   {-1150, 320}, {-850, 420},  {-150, 850},  {-950, 950},
    {-850, 850},  {0, 0},        {-220, 80},   {-1050, 1050}, {-640, 840}, {-50, 900},
    {-1050, 1050}, {-840, 640},  {-900, 50},   {0, 0},       {0, 0},       {0, 0},
}};

SliderRange RangeOfLimits(int slot, AngleLimits limits)
{
    // With a negative direction the limits swap ends as well as sign, which keeps minimum below
    // maximum: -130 to 1040 becomes kCentre - 1040 to kCentre + 130.
    if (Direction(slot) >= 0)
        return {kCentre + limits.lower, kCentre + limits.upper};
    return {kCentre - limits.upper, kCentre - limits.lower};
}

} // namespace

std::optional<AngleLimits> FixedAngleLimits(int slot)
{
    const AngleLimits limits = kLimits[std::size_t(slot)];
    if (limits.lower == 0 && limits.upper == 0)
        return std::nullopt;
    return limits;
}

SliderRange OpeningRange(int slot)
{
    // This test comes first because the turn slot is {0, 0} in the table and would otherwise get
    // the full range. The tilt is taken to be at the centre.
    if (slot == kNeckTurnSlot)
        return NeckTurnRange(kCentre);
    if (const std::optional<AngleLimits> limits = FixedAngleLimits(slot))
        return RangeOfLimits(slot, *limits);
    return {kFullMinimum, kFullMaximum};
}

SliderRange NeckTurnRange(int tiltPosition)
{
    return TurnSlotRange(tiltPosition, Direction(kNeckTurnSlot), Direction(kNeckTiltSlot));
}

int AngleOfPosition(int slot, int position) { return Direction(slot) * (position - kCentre); }

int PositionOfAngle(int slot, qint64 angle, SliderRange range)
{
    return PositionForDirection(angle, Direction(slot), range);
}

int PositionForDirection(qint64 angle, int direction, SliderRange range)
{
    // |angle| < 2^63 / 2 is not guaranteed, so saturate before the product.
    const qint64 bounded = std::clamp<qint64>(angle, -(qint64(1) << 40), qint64(1) << 40);
    // After the clamp to 2^40 either way, a direction of 1 or -1 cannot overflow 64 bits, and the
    // range then brings the result back to int size.
    const qint64 position = bounded * direction + kCentre;
    return int(std::clamp<qint64>(position, range.minimum, range.maximum));
}

int ArrowStep(bool shift, bool alt)
{
    if (shift)
        return 100;
    return alt ? 1 : 10;
}

int SteppedPosition(int slot, int position, int step, bool up, SliderRange range)
{
    // The step is in angle, so "up" raises the angle even where that lowers the slider: with
    // direction -1, a step of 10 up moves 1500 to 1490.
    const int delta = step * Direction(slot);
    if (up)
        return std::max(std::min(position + delta, range.maximum), range.minimum);
    return std::min(std::max(position - delta, range.minimum), range.maximum);
}

quint16 MoveTimeUnits(double ms)
{
    // Part units are dropped, so 1239 ms gives 123, and NaN gives 0. Only the low 16 bits are kept
    // below, so 655360 ms wraps to 0.
    const qint32 units = std::isnan(ms) ? 0 : RoundToInt32(std::floor(ms / 10.0));
    return quint16(quint32(units) & 0xFFFFu);
}

const TypedNumberField &MoveTimeField()
{
    // A whole number of milliseconds, as the refusal says: a fraction is
    // refused rather than cut to a time nobody typed.
    static const TypedNumberField field{QStringLiteral("Move time"), QStringLiteral("milliseconds"), 0, 0xFFFF,
                                        TypedConversion::WholeSteps, 10};
    return field;
}

std::optional<quint16> MoveTimeOfText(const QString &text)
{
    const std::optional<qint64> units = ReadTypedNumber(text, MoveTimeField());
    if (!units)
        return std::nullopt;
    return quint16(*units);
}

std::optional<QString> PoseTextTimeOfText(const QString &text)
{
    // Reads through the same field as MoveTimeOfText(), but returns the value as text instead of a
    // 16-bit number.
    const std::optional<double> ms = ReadTypedValue(text, MoveTimeField());
    if (!ms)
        return std::nullopt;
    return FormatInt64(RoundHalfAwayFromZero(*ms));
}

QList<int> CheckedIds(const std::array<bool, kServoSlotCount> &checked)
{
    QList<int> ids;
    // IDs come out in ascending order, one above their slots: slots 0 and 5 give 1 and 6.
    for (int slot = 0; slot < kServoSlotCount; ++slot)
        if (checked[std::size_t(slot)])
            ids.append(slot + 1);
    return ids;
}

bool IsAcceptedAnswer(int id, int angle)
{
    return id >= 1 && id <= kServoSlotCount && angle >= -1500 && angle <= 1500;
}

} // namespace PoseMath
