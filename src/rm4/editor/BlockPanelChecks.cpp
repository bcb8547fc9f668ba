#include "rm4/editor/BlockPanelChecks.h"

#include "common/AttributeText.h"
#include "common/TypedNumbers.h"
#include "rm4/editor/BlockPanelState.h"
#include "rm4/model/MEditClass.h"

#include <limits>

namespace BlockPanel {

namespace {

// Times are typed in ms and stored in 20 ms ticks: the speed in 16 bits,
// the wait in a signed 32-bit count that is never negative.
TypedNumberField TimeField(const QString &name, qint64 maximumTicks)
{
    return {name, QStringLiteral("milliseconds"), 0, maximumTicks, TypedConversion::FloorSteps, 20};
}

// Servo values and powers are signed 16-bit words of the pose image.
TypedNumberField WordField(const QString &name)
{
    return {name, QString(), -32768, 32767, TypedConversion::Rounded};
}

// A constant enters the file as its 16 bits, taken signed or unsigned.
TypedNumberField ConstantField(const QString &name)
{
    return {name, QString(), -32768, 65535, TypedConversion::Whole};
}

TypedNumberField AddressField(const QString &name)
{
    return {name, QString(), 0, 0xFFFF, TypedConversion::Whole, 1, TypedSpelling::RobotHexAddress};
}

TypedNumberField SizeField(const QString &name)
{
    return {name, QStringLiteral("bytes"), 1, 4, TypedConversion::Whole};
}

bool SameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Collects the first refusal; later checks of an already refused panel do nothing.
class Checker
{
public:
    // The field counts only when it was edited: its text differs from the
    // text the block shows, or what it means changed (edited is then true).
    void Check(const QString &text, const QString &shown, const TypedNumberField &field, bool edited = false)
    {
        if (mRefusal || (!edited && SameText(text, shown)))
            return;
        if (!ReadTypedNumber(text, field))
            mRefusal = TypedNumberRefusal(field);
    }

    std::optional<QString> mRefusal;
};

QString Decimal(qint64 value) { return QString::number(value); }

void CheckPose(Checker &checker, const BlockPanelState &state, const MEditClass &block)
{
    checker.Check(state.mSpeed, Decimal(qint64(block.mSpeed) * 20), TimeField(QStringLiteral("Speed"), 0xFFFF));
    for (int servo = 2; servo <= 21; ++servo) {
        const auto &cells = state.mServoRows[servo - 2];
        checker.Check(cells[0], Decimal(block.mServo[servo]), WordField(QStringLiteral("Servo %1 ANGLE").arg(servo)));
        checker.Check(cells[1], Decimal(block.mPower[servo]), WordField(QStringLiteral("Servo %1 PWR").arg(servo)));
    }
}

// One operand of a Compare or Calc block: a constant or a memory address,
// checked when its text or its kind was edited.
void CheckOperand(Checker &checker, const QString &text, const QString &held, bool constant,
                  bool kindEdited, const QString &name)
{
    const TypedNumberField field = constant ? ConstantField(name + QStringLiteral(" constant"))
                                            : AddressField(name + QStringLiteral(" address"));
    checker.Check(text, held, field, kindEdited);
}

void CheckCompare(Checker &checker, const BlockPanelState &state, const MEditClass &block)
{
    const int form = state.mCompVarType >= 0 ? state.mCompVarType + 1 : block.mCalcType;
    const bool formEdited = form != block.mCalcType;
    CheckOperand(checker, state.mCompVar[0], block.mCalcVar[0], false, false, QStringLiteral("Compare operand 1"));
    CheckOperand(checker, state.mCompVar[1], block.mCalcVar[1], form == 1, formEdited,
                 QStringLiteral("Compare operand 2"));
    checker.Check(state.mCompSize[0], Decimal(block.mCalcSize[0]), SizeField(QStringLiteral("Compare operand 1 size")));
    if (state.mCompVarType == 1)
        checker.Check(state.mCompSize[1], Decimal(block.mCalcSize[1]),
                      SizeField(QStringLiteral("Compare operand 2 size")), formEdited);
}

// The Calc form the apply writes: 1 constant, 2 variable, 3 variable with
// constant, 4 two variables; an operator the pop-up cannot show keeps the block's.
int CalcForm(const BlockPanelState &state, const MEditClass &block)
{
    if (state.mCalcOpe < 0)
        return block.mCalcType;
    if (state.mCalcOpe != 0)
        return state.mCalcVarType[1] == 0 ? 3 : 4;
    return state.mCalcVarType[0] == 0 ? 1 : 2;
}

void CheckCalc(Checker &checker, const BlockPanelState &state, const MEditClass &block)
{
    const int form = CalcForm(state, block);
    const bool formEdited = form != block.mCalcType;
    CheckOperand(checker, state.mCalcVar[0], block.mCalcVar[0], form == 1, formEdited,
                 QStringLiteral("Calc operand 1"));
    if (form == 3 || form == 4)
        CheckOperand(checker, state.mCalcVar[1], block.mCalcVar[1], form == 3, formEdited,
                     QStringLiteral("Calc operand 2"));
    CheckOperand(checker, state.mCalcVar[2], block.mCalcVar[2], false, false, QStringLiteral("Calc result"));
    const QString names[3] = {QStringLiteral("Calc operand 1 size"), QStringLiteral("Calc operand 2 size"),
                              QStringLiteral("Calc result size")};
    for (int i = 0; i < 3; ++i) {
        if (i == 2 || state.mCalcVarType[i] == 1)
            checker.Check(state.mCalcSize[i], Decimal(block.mCalcSize[i]), SizeField(names[i]));
    }
}

// The typed numbers alone: speed, servo angles and powers, wait time, and
// the Compare, Calc and Read/Write constants, addresses and sizes.
std::optional<QString> NumberRefusal(const BlockPanelState &state, const MEditClass &block)
{
    Checker checker;
    switch (block.mType) {
    case kBlockPose: CheckPose(checker, state, block); break;
    case kBlockComp: CheckCompare(checker, state, block); break;
    case kBlockCalc: CheckCalc(checker, state, block); break;
    case kBlockRead:
    case kBlockWrite:
        checker.Check(state.mRWVar, block.mCalcVar[2], AddressField(QStringLiteral("Read/Write address")));
        break;
    case kBlockWait:
        checker.Check(state.mWaitTime, Decimal(qint64(block.mWaitData) * 20),
                      TimeField(QStringLiteral("Wait time"), std::numeric_limits<qint32>::max()));
        break;
    default: break;
    }
    return checker.mRefusal;
}

} // namespace

std::optional<QString> Refusal(const BlockPanelState &state, const MEditClass &block)
{
    const QStringList refusedCharacters = RefusedTexts(state, block.mType);
    if (!refusedCharacters.isEmpty())
        return AttributeText::RefusalMessage(refusedCharacters);
    return NumberRefusal(state, block);
}

} // namespace BlockPanel
