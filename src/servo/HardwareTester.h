#pragma once

#include <QChar>
#include <QStringView>

#include <array>

// The rules of the servo tester's on-screen copy of a hand-held tester:
// its LED digits, its Up/Down ring of IDs, the rotation test's steps and
// the TEST/SET hold. The window holds the pictures and timers.
namespace HardwareTester {

// Lit LEDs for an ID: tens[1..3] stand for 10, 20 and 30, units[1..9] for
// the units digit (units[0] is the unseen element of a 0 digit). IDs below 0
// or above 39 light nothing.
struct Leds
{
    std::array<bool, 4> tens{};
    std::array<bool, 10> units{};
};
Leds LedsForId(int id);

// Up and Down step through the ring 1..39; a value above 39 steps by one
// without wrapping.
int StepId(int id, bool up);

// A TEST/SET press held for more than this many ticks (60 a second) writes
// the ID instead of testing.
inline constexpr qint64 kSetIdHoldTicks = 120;
// The blink toggles at most once every this many ticks.
inline constexpr qint64 kBlinkTicks = 10;

// Servo IDs the set-ID sequence may write.
inline bool IsSettableId(int id) { return id >= 1 && id <= 127; }

// The rotation test's direction ('±', '+' or '-') and amount in degrees
// from a row of the angle menu ("±30").
struct TestAngle
{
    QChar direction;
    int degrees = 0;
};
TestAngle ParseTestAngle(QStringView row);

// One step (1 to 5) of the rotation test and the wait before the next one.
enum class TestAction { TorqueOn, TurnPlus, TurnMinus, Centre, TorqueOff, Nothing };
struct TestStep
{
    TestAction action;
    int nextDelayMs;
};
TestStep RotationTestStep(int step, QChar direction);
inline constexpr int kRotationTestSteps = 5;

} // namespace HardwareTester
