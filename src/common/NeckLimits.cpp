#include "NeckLimits.h"

#include "GlobalState.h"

#include <algorithm>

namespace {

constexpr std::array<int, kNeckLimitCount> kLimitMin = {
    -8,  -9,  -9,  -10, -10, -11, -12, -13, -14, -15, -16, -17, -17, -18, -19, -20,
    -21, -22, -23, -24, -25, -26, -27, -28, -29, -30, -31, -32, -33, -34, -35};
constexpr std::array<int, kNeckLimitCount> kLimitMax = {
    58, 57, 56, 55, 54, 53, 53, 52, 52, 51, 50, 49, 49, 48, 48, 47,
    46, 46, 45, 44, 43, 42, 41, 40, 39, 38, 36, 34, 32, 30, 28};

// Entry of an angle in tenths of a degree: whole degrees rounded toward minus
// infinity (C++ division truncates toward zero, so -5 would wrongly give 0).
std::size_t LimitIndex(int angle)
{
    const long long degrees = angle >= 0 ? angle / 10 : -((-(long long)angle + 9) / 10);
    return std::size_t(std::clamp<long long>(degrees + 22, 0, kNeckLimitCount - 1));
}

} // namespace

void InitLimitTables()
{
    Globals().LimitMinTable = kLimitMin;
    Globals().LimitMaxTable = kLimitMax;
}

int GetLimitMin(int angle) { return Globals().LimitMinTable[LimitIndex(angle)] * 10; }

int GetLimitMax(int angle) { return Globals().LimitMaxTable[LimitIndex(angle)] * 10; }
