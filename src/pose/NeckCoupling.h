#pragma once

// The neck is two servos that work as a pair: slot 13 (turn, ID 14) and
// slot 14 (tilt, ID 15). Coupled, slot 13's angle is the negative of slot
// 14's. The neck control moves both as one angle; slot 14's angle narrows
// slot 13's range through the neck limit tables. Positions are slider
// values (angle x direction + 1500).

inline constexpr int kNeckTurnSlot = 13;
inline constexpr int kNeckTiltSlot = 14;
inline constexpr int kNeckMinAngle = -80;
inline constexpr int kNeckMaxAngle = 220;

struct NeckPositions
{
    int turn = 1500; // slot 13
    int tilt = 1500; // slot 14
};

struct SliderRange
{
    int minimum = 0;
    int maximum = 0;
};

// True when slot 13's angle is the negative of slot 14's.
bool IsNeckCoupled(int turnPosition, int tiltPosition, int turnDirection, int tiltDirection);

// The two positions that stand at neck angle `angle` (slot 13's angle).
NeckPositions PositionsForNeckAngle(int angle, int turnDirection, int tiltDirection);

// The neck angle that couples slot 13 to slot 14's present position.
int CoupledNeckAngle(int tiltPosition, int tiltDirection);

// Slot 13's slider range for slot 14's present position.
SliderRange TurnSlotRange(int tiltPosition, int turnDirection, int tiltDirection);

// The neck control's value after one arrow click of `step`, held in range.
int SteppedNeckAngle(int angle, int step, bool up);
