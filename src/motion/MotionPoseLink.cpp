#include "motion/MotionPoseLink.h"

#include "pose/PoseWin.h"

#include <QCheckBox>
#include <QSlider>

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
    PoseWin *pose = PoseWin::Instance();
    for (const MotionLines::SlotSetting &setting : settings) {
        if (setting.mSlot < 0 || setting.mSlot >= 24)
            continue;
        pose->ServoCB(setting.mSlot)->setChecked(setting.mChecked);
        // The slider holds the value inside the slot's range.
        if (setting.mChecked)
            pose->ServoSL(setting.mSlot)->setValue(setting.mSliderValue);
    }
}

} // namespace MotionPoseLink
