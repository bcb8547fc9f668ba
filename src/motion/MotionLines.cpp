/*
 * Writes the torque and sound lines that go into a script, and reads a selected Move line back as
 * settings for the pose editor's slots. The functions keep no state. Reading cuts the argument
 * text out of the selection, then judges field by field whether a servo is left out or which
 * slider value its angle gives.
 */
#include "motion/MotionLines.h"

#include "motion/MotionScript.h"
#include "pose/PoseText.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace MotionLines {

namespace {
constexpr int kSlots = 24;
constexpr int kPoseTextFields = kSlots + 1;
} // namespace

QString TorqueLine(bool on, const std::array<bool, 24> &takesPart)
{
    QStringList fields;
    for (bool part : takesPart)
        fields << (part ? QString(on ? QStringLiteral("1") : QStringLiteral("0")) : QStringLiteral("x"));
    return (on ? QStringLiteral("TorqueON(") : QStringLiteral("TorqueOFF(")) + fields.join(QLatin1Char(','))
        + QLatin1Char(')');
}

QString PlayLine(const QString &nativePath)
{
    return QStringLiteral("PLAY(") + nativePath + QStringLiteral(",1000)");
}

std::optional<QList<SlotSetting>> ReadPoseApply(const QString &selection,
                                                const std::array<int, 24> &direction)
{
    static const QString kMoveOpen = QStringLiteral("Move(");
    const qsizetype start = selection.indexOf(kMoveOpen, 0, Qt::CaseSensitive);
    if (start < 0)
        return std::nullopt;
    QString inner = selection.mid(start + kMoveOpen.size());
    // A missing ")" is accepted: the fields then run to the end of the selection.
    const qsizetype close = inner.indexOf(QLatin1Char(')'));
    if (close >= 0)
        inner.truncate(close);
    const QStringList fields = inner.split(QLatin1Char(','));
    if (fields.size() < kPoseTextFields)
        return std::nullopt;

    QList<SlotSetting> settings;
    // The last field is not a slot, so 25 fields give min(24, 24) slots and 30 give min(29, 24),
    // again 24.
    const int slotCount = std::min<int>(int(fields.size()) - 1, kSlots);
    for (int slot = 0; slot < slotCount; ++slot) {
        SlotSetting setting;
        setting.mSlot = slot;
        setting.mChecked = !MotionScript::IsLeftOut(fields[slot]);
        // The value is clamped while still 64 bits wide, so a huge typed angle ends at an int
        // limit. The field "-300" with direction -1 gives 1800.
        if (setting.mChecked)
            setting.mSliderValue = int(std::clamp<qint64>(
                PositionForPastedAngle(MotionScript::FieldNumber(fields[slot]), direction[size_t(slot)]),
                std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        settings << setting;
    }
    return settings;
}

} // namespace MotionLines
