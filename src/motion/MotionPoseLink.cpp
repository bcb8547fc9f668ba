#include "motion/MotionPoseLink.h"

#include "pose/PoseWin.h"

namespace MotionPoseLink {

std::array<bool, 24> CheckedSlots()
{
    PoseWin::Instance();
    return {};
}

QString PoseText()
{
    PoseWin::Instance();
    return QString();
}

void Apply(const QList<MotionLines::SlotSetting> &)
{
    PoseWin::Instance();
}

} // namespace MotionPoseLink
