/*
 * Works out, without keeping state, the lamps for an ID, the next ID, a row's test angle and each
 * rotation test step.
 */
#include "servo/HardwareTester.h"

#include "common/RealNumbers.h"

namespace HardwareTester {

Leds LedsForId(int id)
{
    Leds leds;
    if (id < 0 || id > 39)
        return leds;
    const int tens = id / 10;
    // ID 7 sets only units[7]; ID 30 sets tens[3] and units[0].
    if (tens > 0)
        leds.tens[tens] = true;
    leds.units[id % 10] = true;
    return leds;
}

int StepId(int id, bool up)
{
    // Steps wrap within 1 to 39: 39 goes up to 1, and 1 goes down to 39.
    if (up)
        return id + 1 == 40 ? 1 : id + 1;
    return id - 1 < 1 ? 39 : id - 1;
}

TestAngle ParseTestAngle(QStringView row)
{
    if (row.isEmpty())
        return {};
    // The first character is split off unread, so a row without a sign loses its first digit.
    return {row.front(), RoundToInt32(ReadDecimal(row.mid(1)))};
}

TestStep RotationTestStep(int step, QChar direction)
{
    const bool plusOnly = direction == QLatin1Char('+');
    const bool minusOnly = direction == QLatin1Char('-');
    switch (step) {
    case 1:
        return {TestAction::TorqueOn, 100};
    case 2:
        return minusOnly ? TestStep{TestAction::Nothing, 1} : TestStep{TestAction::TurnPlus, 500};
    case 3:
        if (plusOnly)
            return {TestAction::Nothing, 1};
        return {TestAction::TurnMinus, minusOnly ? 500 : 1000};
    case 4:
        return {TestAction::Centre, 500};
    case 5:
        return {TestAction::TorqueOff, 100};
    default:
        return {TestAction::Nothing, 0};
    }
}

} // namespace HardwareTester
