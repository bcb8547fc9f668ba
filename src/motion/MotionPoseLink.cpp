/*
 * Carries check states, pose text and slot settings between the motion editor and the pose editor,
 * and holds nothing itself.
 */
#include "motion/MotionPoseLink.h"

#include "pose/PoseWin.h"

#include <QCheckBox>

namespace MotionPoseLink {

std::array<bool, 24> CheckedSlots()
{
    PoseWin *pose = PoseWin::Instance();
    std::array<bool, 24> checked{};
    for (int slot = 0; slot < 24; ++slot)
        checked[slot] = pose->ServoCB(slot)->isChecked();
    return checked;
}

std::optional<QString> PoseText()
{
    return PoseWin::Instance()->MakeTextPoseData();
}

void Apply(const QList<MotionLines::SlotSetting> &settings)
{
    QList<PoseSlotSetting> pose;
    for (const MotionLines::SlotSetting &setting : settings) {
        // An unchecked slot passes no value: its mSliderValue is only the default 0, which must
        // not reach the slider.
        pose.append({setting.mSlot, setting.mChecked,
                     setting.mChecked ? std::optional<int>(setting.mSliderValue) : std::nullopt});
    }
    PoseWin::Instance()->SetPoseWhole(pose);
}

} // namespace MotionPoseLink
