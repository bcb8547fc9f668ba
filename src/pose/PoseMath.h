#pragma once

#include "common/GlobalState.h"
#include "common/TypedNumbers.h"
#include "pose/NeckCoupling.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// The arithmetic of the pose editor's 24 servo slots: slider position and
// joint angle, each slot's slider range, the step arrows, the move time and
// the angle read. Angles are in tenths of a degree; a position is
// angle x ServoDirection + 1500, 0 to 3000.

namespace PoseMath {

inline constexpr int kCentre = 1500;
inline constexpr int kFullMinimum = 0;
inline constexpr int kFullMaximum = 3000;

struct AngleLimits
{
    int lower;
    int upper;
};

// The joint's angle limits of a slot with fixed limits; none for the slots
// without limits (IDs 1, 22, 23, 24) and for the neck turn, whose limits
// follow the neck tilt.
std::optional<AngleLimits> FixedAngleLimits(int slot);

// The slider range a slot opens with: its limits turned into positions by its
// direction (the neck turn: the limits for a tilt of 0); 0 to 3000 without.
SliderRange OpeningRange(int slot);

// The neck turn's range for the neck tilt's present slider position.
SliderRange NeckTurnRange(int tiltPosition);

int AngleOfPosition(int slot, int position);

// Computed in 64 bits and held inside `range`, so angles from files near the
// integer limits still give a sane position.
int PositionOfAngle(int slot, qint64 angle, SliderRange range);
// The same for a direction (+1 or -1) given outright.
int PositionForDirection(qint64 angle, int direction, SliderRange range);

// Tenths of a degree per click of a step arrow: Shift 100 (also with Alt),
// Alt 1, else 10.
int ArrowStep(bool shift, bool alt);

// The position after one click: the shown angle rises (up) or falls by the
// step, held inside the range.
int SteppedPosition(int slot, int position, int step, bool up, SliderRange range);

// Floor(ms / 10) as a 32-bit integer (saturating; not a number gives 0), cut to
// its low 16 bits: the time field of a move.
quint16 MoveTimeUnits(double ms);

// The time field: whole milliseconds, sent in 10 ms units (rounded down) as
// a 16-bit field.
const TypedNumberField &MoveTimeField();

// The time field of a move for the time field's text, or nothing when the
// text is not a time a move can carry (TypedNumbers' rule).
std::optional<quint16> MoveTimeOfText(const QString &text);

// The time as a pose text carries it: the whole number of milliseconds the
// field's text holds, in decimal, so that every reader of the pose text
// takes the time the field would send; nothing when the field refuses it.
std::optional<QString> PoseTextTimeOfText(const QString &text);

// IDs (slot + 1) of the checked slots, in slot order.
QList<int> CheckedIds(const std::array<bool, kServoSlotCount> &checked);

// Whether an answer of an angle read may go on a slider.
bool IsAcceptedAnswer(int id, int angle);

} // namespace PoseMath
