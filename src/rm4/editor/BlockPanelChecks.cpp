/*
 * Decides whether the panel's edits may be applied to the block, and returns the message for the
 * first obstacle. Refusal runs three stages in order and stops at the first that objects:
 * characters, typed numbers, then texts that would not read back. For the numbers, the block's
 * type picks a helper that feeds text, held value and field description to one shared Checker.
 * Nothing here changes the state or the block.
 */
#include "rm4/editor/BlockPanelChecks.h"

#include "common/AttributeText.h"
#include "common/TypedNumbers.h"
#include "rm4/editor/BlockPanelFields.h"
#include "rm4/editor/BlockPanelState.h"
#include "rm4/editor/BlockReadBack.h"
#include "rm4/model/MEditClass.h"

namespace BlockPanel {

namespace {

bool SameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Collects the first refusal; later checks of an already refused panel do nothing.
class Checker
{
public:
    // The field counts only when it was edited: its text differs from the
    // text the block shows, or what it means changed (edited is then true).
    void Check(const QString &text, const QString &shown, const TypedNumberField &field, bool edited = false)
    {
        // The edited flag forces a check even on an unchanged text, since the same characters can
        // be valid for one kind of operand and not for another.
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
    // The held value must be formatted exactly as the panel shows it, or an untouched field would
    // look edited: 20 ticks appear as "400".
    checker.Check(state.mSpeed, Decimal(qint64(block.mSpeed) * 20), SpeedField());
    for (int servo = 2; servo <= 21; ++servo) {
        // Servos are numbered 2 to 21 and the panel's rows from 0, so servo 2 is row 0 and servo
        // 21 is row 19.
        const auto &cells = state.mServoRows[servo - 2];
        checker.Check(cells[0], Decimal(block.mServo[servo]), AngleField(servo));
        checker.Check(cells[1], Decimal(block.mPower[servo]), PowerField(servo));
        // A blank cell is a valid answer, meaning no entry, and must not reach the number reader.
        if (!IsNoEntry(cells[2]))
            checker.Check(cells[2], block.mEnable[servo], EnableField(servo));
    }
}

// One operand of a Compare or Calc block: a constant or a memory address,
// checked when its text or its kind was edited.
void CheckOperand(Checker &checker, const QString &text, const QString &held, bool constant,
                  bool kindEdited, const QString &name)
{
    const TypedNumberField field = constant ? ConstantField(name) : AddressField(name + QStringLiteral(" address"));
    checker.Check(text, held, field, kindEdited);
}

void CheckCompare(Checker &checker, const BlockPanelState &state, const MEditClass &block)
{
    const int form = CompareForm(state, block);
    // Switching operand 2 from variable to constant leaves its text alone but changes its rule, so
    // the form change counts as an edit. With no kind selected the form is the block's own and
    // nothing is forced.
    const bool formEdited = form != block.mCalcType;
    CheckOperand(checker, state.mCompVar[0], block.mCalcVar[0], false, false, QStringLiteral("Compare operand 1"));
    CheckOperand(checker, state.mCompVar[1], block.mCalcVar[1], form == 1, formEdited,
                 QStringLiteral("Compare operand 2"));
    checker.Check(state.mCompSize[0], Decimal(block.mCalcSize[0]), SizeField(QStringLiteral("Compare operand 1 size")));
    // A constant has no size to check. When the operand has just become a variable its size starts
    // to count, so it is checked even if its text is unchanged.
    if (state.mCompVarType == 1)
        checker.Check(state.mCompSize[1], Decimal(block.mCalcSize[1]),
                      SizeField(QStringLiteral("Compare operand 2 size")), formEdited);
}

void CheckCalc(Checker &checker, const BlockPanelState &state, const MEditClass &block)
{
    const int form = CalcForm(state, block);
    const bool formEdited = form != block.mCalcType;
    CheckOperand(checker, state.mCalcVar[0], block.mCalcVar[0], form == 1, formEdited,
                 QStringLiteral("Calc operand 1"));
    // Forms 1 and 2 have no second operand, so whatever its box still holds cannot block Apply.
    if (form == 3 || form == 4)
        CheckOperand(checker, state.mCalcVar[1], block.mCalcVar[1], form == 3, formEdited,
                     QStringLiteral("Calc operand 2"));
    CheckOperand(checker, state.mCalcVar[2], block.mCalcVar[2], false, false, QStringLiteral("Calc result"));
    const QString names[3] = {QStringLiteral("Calc operand 1 size"), QStringLiteral("Calc operand 2 size"),
                              QStringLiteral("Calc result size")};
    for (int i = 0; i < 3; ++i) {
        // The result is always an address and its size always counts; an operand's size counts
        // only while its kind is variable. Testing i == 2 first means the kinds are read for
        // indexes 0 and 1 only.
        if (i == 2 || state.mCalcVarType[i] == 1)
            checker.Check(state.mCalcSize[i], Decimal(block.mCalcSize[i]), SizeField(names[i]));
    }
}

// The typed numbers alone: speed, servo angles, powers and enable entries,
// wait time, and the Compare, Calc and Read/Write constants, addresses and
// sizes.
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
        checker.Check(state.mWaitTime, Decimal(qint64(block.mWaitData) * 20), WaitField());
        break;
    default: break;
    }
    return checker.mRefusal;
}

} // namespace

std::optional<QString> Refusal(const BlockPanelState &state, const MEditClass &block)
{
    // This stage covers names, file names and comments; only when it finds nothing are the numbers
    // looked at.
    const QStringList refusedCharacters = RefusedTexts(state, block);
    if (!refusedCharacters.isEmpty())
        return AttributeText::RefusalMessage(refusedCharacters);
    if (const std::optional<QString> number = NumberRefusal(state, block))
        return number;
    if (const std::optional<BlockText> text = TextNotReadBack(block, EditedTexts(state, block)))
        return TextReadBackRefusal(*text);
    return std::nullopt;
}

} // namespace BlockPanel
