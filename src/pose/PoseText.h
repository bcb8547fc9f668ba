#pragma once

#include "common/GlobalState.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// The pose text "Move(a1,...,a24,time)" that carries a pose between the pose
// editor, the clipboard, the motion script and the RM4 editor. Angles are in
// tenths of a degree; "x" leaves a servo out.

// One slot's part in a pose: its angle, or nothing when the servo is left out.
using PoseAngles = std::array<std::optional<qint64>, kServoSlotCount>;

// "Move(" + 24 fields each followed by "," + moveTime + ")". The move time is
// taken as typed, unchecked.
QString MakePoseText(const PoseAngles &angles, const QString &moveTime);

// What a pasted pose text says of one slot, in slot order from slot 0.
struct PastedServo
{
    bool checked = false; // false for an "x" field
    double angle = 0;     // tenths of a degree; a field without a number is 0
};

// One servo field, as every reader of a pose text takes it (the pose
// editor's Paste, the motion script, the RM4 editor's Paste): "x" in either
// case, the whole field with nothing trimmed, leaves the servo out (" x"
// does not); any other field is its leading decimal number, 0 without one.
bool IsLeftOutField(QStringView field);
PastedServo ReadPoseField(QStringView field);

// Reads the servo fields of a text that passed IsMoveText: the body runs from
// the first "Move(" (any case) to a second "Move(" if there is one, then up
// to its first ")" (or the end). Every field but the body's last one is a
// servo field; beyond slot 24 they are ignored. An early ")" gives fewer.
QList<PastedServo> ReadPoseTextServos(const QString &text);

// The slider position for a pasted angle, rounded half away from zero; the
// caller clamps it to the slot's range.
qint64 PositionForPastedAngle(double angle, int direction);
