/*
 * Describes the name, unit, range and reading rule of each typed number in the panel, and works
 * out which operand form the panel's pop-ups stand for. Both the check and Apply build their
 * descriptions here, so changing a range changes what is refused and what is stored together.
 */
#include "rm4/editor/BlockPanelFields.h"

#include "rm4/editor/BlockPanelState.h"
#include "rm4/model/MEditClass.h"

#include <limits>

namespace BlockPanel {

namespace {

// The maximum counts ticks, not milliseconds: 65535 ticks for the speed is 1310700 ms.
TypedNumberField TimeField(const QString &name, qint64 maximumTicks)
{
    // Whole milliseconds, kept in the block's 20 ms ticks (rounded down), as
    // the refusal says.
    return {name, QStringLiteral("milliseconds"), 0, maximumTicks, TypedConversion::WholeSteps, 20};
}

TypedNumberField WordField(const QString &name)
{
    return {name, QString(), -32768, 32767, TypedConversion::Rounded};
}

} // namespace

TypedNumberField SpeedField()
{
    return TimeField(QStringLiteral("Speed"), 0xFFFF);
}

TypedNumberField WaitField()
{
    return TimeField(QStringLiteral("Wait time"), std::numeric_limits<qint32>::max());
}

TypedNumberField AngleField(int servo)
{
    return WordField(QStringLiteral("Servo %1 ANGLE").arg(servo));
}

TypedNumberField PowerField(int servo)
{
    return WordField(QStringLiteral("Servo %1 PWR").arg(servo));
}

TypedNumberField EnableField(int servo)
{
    return {QStringLiteral("Servo %1 Enable").arg(servo), QString(), 0, 0xFFFF, TypedConversion::Whole};
}

TypedNumberField ConstantField(const QString &operand)
{
    // The range joins the signed and unsigned 16-bit ranges, so -1 and 65535 are both accepted and
    // stand for the same bits.
    return {operand + QStringLiteral(" constant"), QString(), -32768, 65535, TypedConversion::Whole};
}

TypedNumberField AddressField(const QString &name)
{
    return {name, QString(), 0, 0xFFFF, TypedConversion::Whole, 1, TypedSpelling::RobotHexAddress};
}

TypedNumberField SizeField(const QString &name)
{
    return {name, QStringLiteral("bytes"), 1, 4, TypedConversion::Whole};
}

bool IsNoEntry(const QString &cell)
{
    for (QChar c : cell) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

int CalcForm(const BlockPanelState &state, const MEditClass &block)
{
    if (state.mCalcOpe < 0)
        return block.mCalcType;
    // With an operator, the second operand's kind alone decides between forms 3 and 4; without
    // one, the first operand's kind decides between 1 and 2.
    if (state.mCalcOpe != 0)
        return state.mCalcVarType[1] == 0 ? 3 : 4;
    return state.mCalcVarType[0] == 0 ? 1 : 2;
}

int CompareForm(const BlockPanelState &state, const MEditClass &block)
{
    // Item 0 is form 1 and item 1 is form 2; with nothing selected (-1) the block keeps its form.
    return state.mCompVarType >= 0 ? state.mCompVarType + 1 : block.mCalcType;
}

} // namespace BlockPanel
