#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

// Script lines written from the pose editor and from a chosen sound, and the
// reading of a selected Move line back into the pose editor.
namespace MotionLines {

// "TorqueON(" or "TorqueOFF(", per servo "1" (on) or "0" (off) when it takes
// part and "x" when not, joined by ",", then ")".
QString TorqueLine(bool on, const std::array<bool, 24> &takesPart);

// "PLAY(" + the sound's native path + ",1000)".
QString PlayLine(const QString &nativePath);

// What Pose (Apply) does to one slot of the pose editor.
struct SlotSetting
{
    int mSlot = 0;          // 0 to 23
    bool mChecked = false;  // false: the slot is unchecked, its slider untouched
    int mSliderValue = 0;   // angle x direction + 1500, when checked
};

// The settings a selected text gives: from its first "Move(" (this letter
// case only) to the next ")", at least 25 fields; every field but the last
// names a slot, and fields past slot 23 are ignored. None when the text is
// not such a Move.
std::optional<QList<SlotSetting>> ReadPoseApply(const QString &selection,
                                                const std::array<int, 24> &direction);

} // namespace MotionLines
