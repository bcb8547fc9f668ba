/*
 * Converts between one neck angle and the two slider positions, and derives the turn slider's
 * range from the tilt, using only the arguments and the limit tables.
 */
#include "pose/NeckCoupling.h"

#include "common/NeckLimits.h"

#include <algorithm>

bool IsNeckCoupled(int turnPosition, int tiltPosition, int turnDirection, int tiltDirection)
{
    return turnDirection * (turnPosition - 1500) == tiltDirection * (1500 - tiltPosition);
}

NeckPositions PositionsForNeckAngle(int angle, int turnDirection, int tiltDirection)
{
    // The tilt angle comes out as angle x turnDirection, the negative of the turn angle when that
    // direction is -1. Angle 100 with tilt direction 1 then gives 1400 for both.
    return {angle * turnDirection + 1500, angle * turnDirection * tiltDirection + 1500};
}

int CoupledNeckAngle(int tiltPosition, int tiltDirection)
{
    return tiltDirection * (1500 - tiltPosition);
}

SliderRange TurnSlotRange(int tiltPosition, int turnDirection, int tiltDirection)
{
    const int tiltAngle = (tiltPosition - 1500) * tiltDirection;
    // The turn slot's direction is -1, so its lowest angle sets the slider's
    // maximum and its highest angle the minimum.
    return {GetLimitMax(tiltAngle) * turnDirection + 1500,
            GetLimitMin(tiltAngle) * turnDirection + 1500};
}

int SteppedNeckAngle(int angle, int step, bool up)
{
    const int stepped = up ? angle + step : angle - step;
    return std::clamp(stepped, kNeckMinAngle, kNeckMaxAngle);
}
