#pragma once

#include "motion/MotionLines.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// What the motion editor reads from and sets in the pose editor. Each call
// reaches the pose editor through its Instance, opening it when closed.
namespace MotionPoseLink {

// Per slot: whether its check box is checked (the servo takes part).
std::array<bool, 24> CheckedSlots();

// The pose editor's pose text, "Move(" ... ")", or nothing while its move
// time is one it refuses.
std::optional<QString> PoseText();

// Checks or unchecks each named slot and moves the checked ones' sliders;
// the pose editor reacts as to the user's own changes.
void Apply(const QList<MotionLines::SlotSetting> &settings);

} // namespace MotionPoseLink
