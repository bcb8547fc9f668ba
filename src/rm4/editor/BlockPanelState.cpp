/*
 * Moves a block's values into the panel's state and back. Show fills the state from a row and its
 * block, Compare looks for fields that no longer match, and Apply writes the changed ones; each
 * picks a helper by block type. Texts are compared without regard to letter case, and most numbers
 * as the decimal text Show produced, so untouched fields are left alone. Between those calls, the
 * Changed functions and ChooseMemoryLine keep dependent controls in step. Apply reports nothing
 * and skips numbers it cannot read, so Refusal must be asked first.
 */
#include "rm4/editor/BlockPanelState.h"

#include "common/AttributeText.h"
#include "common/GlobalState.h"
#include "common/TextHelpers.h"
#include "rm4/editor/BlockPanelFields.h"
#include "rm4/model/MEditClass.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace BlockPanel {

namespace {

bool SameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Decimal(qint64 value)
{
    return QString::number(value);
}

QString Selected(const QStringList &items, int index)
{
    // An index outside the list, including -1 for no selection, gives an empty string.
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

// Every row's ID but the first (START is never offered as a jump target);
// the item of the row that carries target is selected. A target no offered
// row carries (START, an ID no block has) gets an item of its own after the
// rows, so the pop-up shows what the block holds and an unedited panel never
// differs from it. The row items are written again only when the rows
// changed: they list every block.
void OfferTargets(QStringList &items, QList<int> &itemIDs, int &index, const QList<int> &rowIDs,
                  int target)
{
    // The first row is left out, and the lower bound of 0 covers an empty list, where the
    // subtraction would give -1.
    const qsizetype offered = std::max<qsizetype>(rowIDs.size() - 1, 0);
    // itemIDs holds the row IDs, first row included, and never the extra target. With rows 0, 5, 7
    // and target 9 the items are "5", "7", "9"; on the next show the rows still match and only the
    // "9" is cut off.
    if (itemIDs != rowIDs) {
        items.clear();
        items.reserve(rowIDs.size());
        for (int i = 1; i < rowIDs.size(); ++i)
            items << Decimal(rowIDs.at(i));
        itemIDs = rowIDs;
    } else if (items.size() > offered) {
        items.resize(offered); // the last show's own item
    }
    index = -1;
    // There is no early exit, so if two rows carry the same ID the last one is selected.
    for (int i = 1; i < rowIDs.size(); ++i) {
        if (rowIDs.at(i) == target)
            index = i - 1;
    }
    if (index < 0) {
        items << Decimal(target);
        index = int(items.size() - 1);
    }
}

int OperatorIndex(int code, int count)
{
    return code >= 0 && code < count ? code : -1;
}

// The operator item the Calc page shows for the block; -1 shows no item,
// and the block keeps its operator and form until the user chooses one. A
// Calc without a second operand (forms 1 and 2) shows none (item 0): the
// code its operation word may carry is not the user's to see, and it stays
// as read until the user chooses an operator or another form. A Calc with
// one (forms 3 and 4) shows its operator, or no item for a code the pop-up
// cannot show and for code 0, as "none" would take its second operand away.
int ShownCalcOperator(const MEditClass &block)
{
    if (block.mCalcType == 1 || block.mCalcType == 2)
        return 0;
    return block.mCalcOpeNum == 0 ? -1 : OperatorIndex(block.mCalcOpeNum, kCalcOperatorCount);
}

int NextTarget(const MEditClass &block)
{
    // An empty jump list means the block simply continues at the next ID: block 5 without an entry
    // goes to 6.
    return block.mJumpID.isEmpty() ? block.mID + 1 : block.mJumpID.at(0);
}

int FalseTarget(const MEditClass &block)
{
    // Entry 0 is the Next target and entry 1 the False target, so with fewer than two entries the
    // False branch also falls through to the next ID.
    return block.mJumpID.size() >= 2 ? block.mJumpID.at(1) : block.mID + 1;
}

std::array<qint32, 3> Bytes(const QColor &color)
{
    return {color.red(), color.green(), color.blue()};
}

bool SameColor(const QColor &a, const QColor &b)
{
    // The mask drops alpha, so colours that differ only in transparency count as equal.
    return (a.rgb() & 0xFFFFFF) == (b.rgb() & 0xFFFFFF);
}

void ShowPose(BlockPanelState &state, const MEditClass &block)
{
    for (int servo = 2; servo <= 21; ++servo) {
        auto &cells = state.mServoRows[servo - 2];
        cells[0] = Decimal(block.mServo[servo]);
        cells[1] = Decimal(block.mPower[servo]);
        cells[2] = block.mEnable[servo];
    }
    state.mSpeed = Decimal(qint64(block.mSpeed) * 20);
    state.mLeds.ShowBlock(block);
}

void ShowCompare(BlockPanelState &state, const MEditClass &block)
{
    for (int i = 0; i < 2; ++i) {
        state.mCompVar[i] = block.mCalcVar[i];
        state.mCompSize[i] = Decimal(block.mCalcSize[i]);
    }
    state.mCompOpe = OperatorIndex(block.mCalcOpeNum, kCompOperatorCount);
    // The pop-up counts from 0 and the forms from 1: form 1 (constant) is item 0, form 2
    // (variable) is item 1.
    if (block.mCalcType == 1 || block.mCalcType == 2)
        state.mCompVarType = block.mCalcType - 1;
    CompareKindChanged(state);
}

void ShowCalc(BlockPanelState &state, const MEditClass &block)
{
    for (int i = 0; i < 3; ++i) {
        state.mCalcVar[i] = block.mCalcVar[i];
        state.mCalcSize[i] = Decimal(block.mCalcSize[i]);
    }
    // Each pair holds the kinds of operands 1 and 2, with 0 for a constant and 1 for a variable.
    // Form 2 has no second operand and gets 0 in that place.
    switch (block.mCalcType) {
    case 1: state.mCalcOpe = ShownCalcOperator(block); state.mCalcVarType = {0, 0}; break;
    case 2:
    case 3: state.mCalcOpe = ShownCalcOperator(block); state.mCalcVarType = {1, 0}; break;
    case 4: state.mCalcOpe = ShownCalcOperator(block); state.mCalcVarType = {1, 1}; break;
    default: break;
    }
    // The operator first, so the kinds have the last word on the size boxes.
    CalcOperatorChanged(state);
    // In form 3, for example, the operator step turns the second size box on, and the second kind,
    // a constant, turns it off again.
    CalcKindChanged(state, 0);
    CalcKindChanged(state, 1);
}

bool PoseDiffers(const BlockPanelState &state, const MEditClass &block)
{
    // A speed that cannot be read differs, so Apply says why it is refused.
    const std::optional<qint64> ticks = ReadTypedNumber(state.mSpeed, SpeedField());
    // The comparison is in ticks, not text. A block of 20 ticks shows "400"; typing "410" still
    // reads as 20 ticks, so it is no change.
    if (!ticks || *ticks != block.mSpeed)
        return true;
    for (int servo = 2; servo <= 21; ++servo) {
        const auto &cells = state.mServoRows[servo - 2];
        if (!SameText(cells[0], Decimal(block.mServo[servo]))
            || !SameText(cells[1], Decimal(block.mPower[servo]))
            || !SameText(cells[2], block.mEnable[servo]))
            return true;
    }
    return !SameColor(state.mLeds.mLEDEyeLC, block.mLEDEyeLC)
           || !SameColor(state.mLeds.mLEDEyeRC, block.mLEDEyeRC)
           || !SameColor(state.mLeds.mLEDMouthC, block.mLEDMouthC);
}

bool CompareDiffers(const BlockPanelState &state, const MEditClass &block)
{
    if (!SameText(state.mCompVar[0], block.mCalcVar[0]) || !SameText(state.mCompVar[1], block.mCalcVar[1])
        || !SameText(state.mCompSize[0], Decimal(block.mCalcSize[0])))
        return true;
    // The second size matters only while operand 2 is a variable; for a constant a leftover text
    // in the box is ignored.
    if (state.mCompVarType == 1 && !SameText(state.mCompSize[1], Decimal(block.mCalcSize[1])))
        return true;
    // A selection of -1 means the pop-up has no item for the block's operator, which is not an
    // edit.
    if (state.mCompOpe >= 0 && state.mCompOpe != block.mCalcOpeNum)
        return true;
    return state.mFalseIndex >= 0
           && !SameText(Selected(state.mFalseItems, state.mFalseIndex), Decimal(FalseTarget(block)));
}

bool CalcDiffers(const BlockPanelState &state, const MEditClass &block)
{
    for (int i = 0; i < 3; ++i) {
        if (!SameText(state.mCalcVar[i], block.mCalcVar[i]))
            return true;
    }
    for (int i = 0; i < 3; ++i) {
        const bool counted = i == 2 || state.mCalcVarType[i] == 1;
        if (counted && !SameText(state.mCalcSize[i], Decimal(block.mCalcSize[i])))
            return true;
    }
    // Compared with the operator as shown, not as stored. A form 1 block whose operation word
    // carries code 3 shows item 0, and comparing that with 3 would report an edit nobody made.
    return state.mCalcOpe >= 0 && state.mCalcOpe != ShownCalcOperator(block);
}

bool FieldsDiffer(const BlockPanelState &state, const MEditClass &block)
{
    switch (block.mType) {
    case kBlockPose: return PoseDiffers(state, block);
    case kBlockComp: return CompareDiffers(state, block);
    case kBlockCalc: return CalcDiffers(state, block);
    // END keeps its wait flag in slot 0 while CALL and PLAY use slot 1; Show, Compare and Apply
    // must agree on the slot.
    case kBlockEnd: return state.mBusyWait[0] != block.mWait;
    case kBlockCall:
    case kBlockPlay:
        return !SameText(state.mFileName, block.mExecFile) || state.mBusyWait[1] != block.mWait;
    case kBlockRead:
    case kBlockWrite:
        return !SameText(state.mFileName, block.mExecFile) || !SameText(state.mRWVar, block.mCalcVar[2]);
    case kBlockRem: return !SameText(state.mComment, block.mComment);
    // Widened before multiplying, because a wait near the 32-bit maximum would overflow when
    // turned into milliseconds.
    case kBlockWait: return !SameText(state.mWaitTime, Decimal(qint64(block.mWaitData) * 20));
    default: return false;
    }
}

void SetText(QString &field, const QString &text)
{
    // A change of letter case alone is not written, so the block keeps its own spelling.
    if (!SameText(field, text))
        field = text;
}

// A typed number the user changed, written as the value the check read.
template <typename Stored>
void SetNumber(Stored &field, const QString &text, const TypedNumberField &typed)
{
    if (SameText(text, Decimal(field)))
        return;
    // A text that cannot be read leaves the field as it was. The cast relies on the caller passing
    // a description whose range fits the stored type.
    if (const std::optional<qint64> value = ReadTypedNumber(text, typed))
        field = Stored(*value);
}

// An operand's text as Apply stores it: a constant the user changed (its
// text, or the kind that makes it one) as the number the check read; an
// address, or any text the user left, as SetText stores it.
void SetOperand(QString &field, const QString &text, bool constant, bool kindEdited)
{
    // An unchanged text is still converted when the operand has just become a constant, since its
    // spelling as an address need not be how a constant is stored.
    if (!constant || (!kindEdited && SameText(field, text))) {
        SetText(field, text);
        return;
    }
    if (const std::optional<qint64> value = ReadTypedNumber(text, ConstantField(QString())))
        field = Decimal(*value);
}

// An enable entry the user changed: none when left empty, else its number.
void SetEnable(QString &field, const QString &cell, int servo)
{
    if (SameText(cell, field))
        return;
    if (IsNoEntry(cell))
        field.clear();
    else if (const std::optional<qint64> value = ReadTypedNumber(cell, EnableField(servo)))
        field = Decimal(*value);
}

void ApplyPose(const BlockPanelState &state, MEditClass &block)
{
    const std::optional<qint64> ticks = ReadTypedNumber(state.mSpeed, SpeedField());
    if (ticks && *ticks != block.mSpeed)
        block.mSpeed = quint16(*ticks);
    for (int servo = 2; servo <= 21; ++servo) {
        const auto &cells = state.mServoRows[servo - 2];
        SetNumber(block.mServo[servo], cells[0], AngleField(servo));
        SetNumber(block.mPower[servo], cells[1], PowerField(servo));
        // std::as_const selects the read-only access for the comparison, so the modifiable access
        // on the next line happens only for an edited cell.
        if (!SameText(cells[2], std::as_const(block.mEnable)[servo]))
            SetEnable(block.mEnable[servo], cells[2], servo);
    }
    const PanelLeds &leds = state.mLeds;
    // Each LED is held both as a colour and as three bytes. The two are written together so that
    // they cannot disagree.
    if (!SameColor(leds.mLEDEyeLC, block.mLEDEyeLC)) {
        block.mLEDEyeLC = leds.mLEDEyeLC;
        block.mLEDEyeL = Bytes(leds.mLEDEyeLC);
    }
    if (!SameColor(leds.mLEDEyeRC, block.mLEDEyeRC)) {
        block.mLEDEyeRC = leds.mLEDEyeRC;
        block.mLEDEyeR = Bytes(leds.mLEDEyeRC);
    }
    if (!SameColor(leds.mLEDMouthC, block.mLEDMouthC)) {
        block.mLEDMouthC = leds.mLEDMouthC;
        block.mLEDMouth = Bytes(leds.mLEDMouthC);
        block.mLEDMouthCx = leds.mLEDMouthCx;
    }
}

// Stores the chosen False target in entry 1 of the jump list. mJumpID and mJump are parallel, so
// entries are added to and removed from both. The next ID is expressed by having no entry: for
// block 5, choosing 6 removes an existing entry 1, while choosing 9 adds or overwrites it.
void ApplyFalseJump(const BlockPanelState &state, MEditClass &block)
{
    if (state.mFalseIndex < 0)
        return;
    const int g = ValInt(Selected(state.mFalseItems, state.mFalseIndex));
    if (block.mJumpID.size() < 2) {
        if (g == block.mID + 1)
            return;
        // A damaged block without any jump: its Next goes first, so the
        // False target never takes the Next place.
        if (block.mJumpID.isEmpty()) {
            block.mJumpID.append(block.mID + 1);
            block.mJump.append(-1);
        }
        block.mJumpID.append(g);
        block.mJump.append(-1);
    } else if (g != block.mJumpID.at(1)) {
        if (g == block.mID + 1) {
            block.mJumpID.removeAt(1);
            block.mJump.removeAt(1);
        } else {
            block.mJumpID[1] = g;
        }
    }
}

void ApplyCompare(const BlockPanelState &state, MEditClass &block)
{
    const int form = CompareForm(state, block);
    SetText(block.mCalcVar[0], state.mCompVar[0]);
    // The form is compared with mCalcType here, so this has to come before mCalcType is
    // overwritten below.
    SetOperand(block.mCalcVar[1], state.mCompVar[1], form == 1, form != block.mCalcType);
    SetNumber(block.mCalcSize[0], state.mCompSize[0], SizeField(QString()));
    if (state.mCompVarType == 1)
        SetNumber(block.mCalcSize[1], state.mCompSize[1], SizeField(QString()));
    if (state.mCompVarType >= 0) {
        block.mCalcType = form;
        // The constant is a copy of operand 2 and is taken after that operand was written, so it
        // holds the converted number. For a variable it stays empty.
        block.mCalcConst.clear();
        if (block.mCalcType == 1)
            block.mCalcConst = block.mCalcVar[1];
    }
    // An operator the pop-up cannot show stays as it is.
    if (state.mCompOpe >= 0 && state.mCompOpe != block.mCalcOpeNum) {
        block.mCalcOpeNum = state.mCompOpe;
        block.mCalcOpeStr = GetCompareString(state.mCompOpe);
    }
    ApplyFalseJump(state, block);
}

void ApplyCalc(const BlockPanelState &state, MEditClass &block)
{
    const int form = CalcForm(state, block);
    // Worked out before mCalcType is overwritten at the end; afterwards the two would be equal and
    // a change of form would go unnoticed.
    const bool formEdited = form != block.mCalcType;
    SetOperand(block.mCalcVar[0], state.mCalcVar[0], form == 1, formEdited);
    SetOperand(block.mCalcVar[1], state.mCalcVar[1], form == 3, formEdited);
    SetText(block.mCalcVar[2], state.mCalcVar[2]);
    for (int i = 0; i < 3; ++i) {
        if (i == 2 || state.mCalcVarType[i] == 1)
            SetNumber(block.mCalcSize[i], state.mCalcSize[i], SizeField(QString()));
    }
    // An operator the pop-up cannot show keeps the block's operator and form.
    if (state.mCalcOpe < 0)
        return;
    // ShownCalcOperator reads the block's old form, so this test must precede the assignment to
    // mCalcType. If neither the form nor the shown item changed, the stored code stays, even one
    // hidden behind item 0.
    if (formEdited || state.mCalcOpe != ShownCalcOperator(block)) {
        block.mCalcOpeNum = state.mCalcOpe;
        block.mCalcOpeStr = GetCalcString(state.mCalcOpe);
    }
    block.mCalcType = form;
    block.mCalcConst.clear();
    // The constant is operand 2 in form 3 and operand 1 in form 1; forms 2 and 4 have none and
    // leave it empty.
    if (form == 3)
        block.mCalcConst = block.mCalcVar[1];
    else if (form == 1)
        block.mCalcConst = block.mCalcVar[0];
}

} // namespace

// Page 0 serves the types without fields of their own, and also -1, which Show passes when no row
// is selected.
int PageOf(int type)
{
    switch (type) {
    case kBlockPose: return 1;
    case kBlockComp: return 2;
    case kBlockCalc: return 3;
    case kBlockStart:
    case kBlockEnd: return 4;
    case kBlockCall:
    case kBlockPlay:
    case kBlockRead:
    case kBlockWrite: return 5;
    case kBlockRem: return 6;
    case kBlockWait: return 7;
    default: return 0;
    }
}

// Fills the state in three steps: what needs no row, what the row's tags give, and what only the
// block can give. A null row or block ends it after the matching step. The page and fields follow
// the row's type, whereas Compare and Apply go by the block's, so both must describe the same
// block.
void Show(BlockPanelState &state, const PanelRow *row, const MEditClass *block,
          const QList<int> &rowIDs)
{
    const int type = row ? row->mType : -1;
    state.mIDVisible = row != nullptr;
    state.mTypeText = GetBlockTypeString(type);
    state.mPage = PageOf(type);
    const bool editable = type >= 0 && type <= 10;
    state.mName.clear();
    state.mHeaderVisible = editable;
    state.mNextEnabled = editable && type != kBlockEnd;
    if (!row)
        return;

    state.mIDText = QStringLiteral("ID") + Decimal(row->mID);
    state.mName = row->mName;
    // The targets the comparison reads: the row's Next tag is empty for a
    // block that ends with Return, which the block continues by number.
    const int next = block ? NextTarget(*block) : row->mNextTag;
    const int falseTarget = block ? FalseTarget(*block) : row->mFalseTag;
    OfferTargets(state.mNextItems, state.mNextItemIDs, state.mNextIndex, rowIDs, next);
    // Only a Compare block has a False branch, so the list is not rebuilt for other types.
    if (type == kBlockComp)
        OfferTargets(state.mFalseItems, state.mFalseItemIDs, state.mFalseIndex, rowIDs, falseTarget);
    if (!block)
        return;

    state.mReturn = block->mReturn;
    state.mReturnEnabled = type == kBlockPose || type == kBlockCall || type == kBlockPlay;
    switch (type) {
    case kBlockPose: ShowPose(state, *block); break;
    case kBlockComp: ShowCompare(state, *block); break;
    case kBlockCalc: ShowCalc(state, *block); break;
    // START and END share a page, but only END has a wait flag, so the box is hidden for START.
    case kBlockStart: state.mBusyWait0Visible = false; break;
    case kBlockEnd:
        state.mBusyWait0Visible = true;
        state.mBusyWait[0] = block->mWait;
        break;
    case kBlockCall:
    case kBlockPlay:
    case kBlockRead:
    case kBlockWrite: {
        // These four types share a page: CALL and PLAY show the wait box, Read and Write show the
        // address box in its place.
        const bool readWrite = type == kBlockRead || type == kBlockWrite;
        state.mFileName = block->mExecFile;
        state.mBusyWait1Visible = !readWrite;
        state.mBusyWait[1] = block->mWait;
        state.mRWVisible = readWrite;
        if (readWrite)
            state.mRWVar = block->mCalcVar[2];
        break;
    }
    case kBlockRem: state.mComment = block->mComment; break;
    case kBlockWait: state.mWaitTime = Decimal(qint64(block->mWaitData) * 20); break;
    default: break;
    }
}

// Tells whether the panel differs from the block. The state is not const because an edited name
// loses its line breaks here, before Apply stores it. A name that still matches the block is left
// as it is, breaks included.
bool Compare(BlockPanelState &state, const MEditClass &block)
{
    bool differs = false;
    if (!SameText(state.mName, block.mNameUTF)) {
        state.mName = WithoutLineBreaks(state.mName);
        differs = true;
    }
    // END has no following block, so its Next selection is ignored here and in Apply.
    if (block.mType != kBlockEnd && state.mNextIndex >= 0
        && !SameText(Selected(state.mNextItems, state.mNextIndex), Decimal(NextTarget(block))))
        differs = true;
    if (state.mReturn != block.mReturn)
        differs = true;
    return differs || FieldsDiffer(state, block);
}

void Apply(const BlockPanelState &state, MEditClass &block)
{
    SetText(block.mNameUTF, state.mName);

    // Next is handled before Return on purpose: switching Return on below may clear the entry
    // written here, and the reverse order would put a jump back into a block that returns.
    if (block.mType != kBlockEnd && state.mNextIndex >= 0) {
        const int c = ValInt(Selected(state.mNextItems, state.mNextIndex));
        if (block.mJumpID.isEmpty()) {
            // With an empty list the next ID is already implied, so block 5 gets an entry for 9
            // but none for 6.
            if (c != block.mID + 1) {
                block.mJumpID.append(c);
                block.mJump.append(-1); // laid out with the others
            }
        } else if (c != block.mJumpID.at(0)) {
            block.mJumpID[0] = c;
        }
    }

    if (state.mReturn != block.mReturn) {
        block.mReturn = state.mReturn;
        // A block that returns needs no Next entry, so a single one is dropped from both lists.
        // With two or more entries the lists are kept, since removing the first would move the
        // False target into its place.
        if (block.mReturn && block.mJumpID.size() <= 1) {
            block.mJumpID.clear();
            block.mJump.clear();
        }
    }

    switch (block.mType) {
    case kBlockPose: ApplyPose(state, block); break;
    case kBlockComp: ApplyCompare(state, block); break;
    case kBlockCalc: ApplyCalc(state, block); break;
    case kBlockEnd: block.mWait = state.mBusyWait[0]; break;
    case kBlockCall:
    case kBlockPlay:
        SetText(block.mExecFile, state.mFileName);
        block.mWait = state.mBusyWait[1];
        break;
    case kBlockRead:
    case kBlockWrite:
        SetText(block.mExecFile, state.mFileName);
        SetText(block.mCalcVar[2], state.mRWVar);
        break;
    case kBlockRem: SetText(block.mComment, state.mComment); break;
    case kBlockWait: {
        const std::optional<qint64> ticks = ReadTypedNumber(state.mWaitTime, WaitField());
        // As with the speed, ticks are compared, so typing "410" over "400" writes nothing.
        if (ticks && *ticks != block.mWaitData)
            block.mWaitData = qint32(*ticks);
        break;
    }
    default: break;
    }
}

// Lists the texts that differ from the block, each with its kind, for the character check and the
// read-back check. Texts the block already holds are left out, so odd content in an untouched
// field does not stop Apply.
QList<TypedText> EditedTexts(const BlockPanelState &state, const MEditClass &block)
{
    QList<TypedText> edited;
    const auto take = [&edited](BlockText kind, const QString &shown, const QString &held) {
        if (!SameText(shown, held))
            edited.append({kind, shown});
    };
    take(BlockText::Name, state.mName, block.mNameUTF);
    switch (block.mType) {
    case kBlockCall:
    case kBlockPlay:
    case kBlockRead:
    case kBlockWrite: take(BlockText::File, state.mFileName, block.mExecFile); break;
    case kBlockRem: take(BlockText::Comment, state.mComment, block.mComment); break;
    default: break;
    }
    return edited;
}

QStringList RefusedTexts(const BlockPanelState &state, const MEditClass &block)
{
    QStringList refused;
    for (const TypedText &text : EditedTexts(state, block)) {
        AttributeText::CollectRefused(text.mText, refused,
                                      text.mKind == BlockText::Comment ? AttributeText::Lines::Many
                                                                       : AttributeText::Lines::One);
    }
    return refused;
}

QString WithoutLineBreaks(QString text)
{
    // Breaks are removed without a space in their place, so "a", a break and "b" become "ab". The
    // text is passed by value and the caller's string stays as it was.
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

QString FilterName(const QString &text, const QString &blockName)
{
    // A name equal to the block's passes through with any line breaks it has, so merely showing it
    // does not turn it into an edit.
    return SameText(text, blockName) ? text : WithoutLineBreaks(text);
}

void CalcOperatorChanged(BlockPanelState &state)
{
    // An operator the pop-up cannot show still has a second operand.
    const bool withOperator = state.mCalcOpe != 0;
    state.mCalcOperand1Enabled = withOperator;
    state.mCalcSizeEnabled[1] = withOperator;
}

void CalcKindChanged(BlockPanelState &state, int operand)
{
    // The result, index 2, has no kind and is turned away here.
    if (operand < 0 || operand > 1)
        return;
    // Operand 2 needs both a variable kind and an operator before its size can be edited; operand
    // 1 needs only the variable kind.
    state.mCalcSizeEnabled[operand] =
        state.mCalcVarType[operand] != 0 && (operand == 0 || state.mCalcOpe != 0);
}

void CompareKindChanged(BlockPanelState &state)
{
    state.mCompSize1Enabled = state.mCompVarType == 1;
}

// Copies the address and size of memory map line k into the operand the pick list was opened for.
// An index out of range for that list leaves the state untouched.
void ChooseMemoryLine(BlockPanelState &state, PickList list, int index, int k)
{
    const GlobalState &globals = Globals();
    // The lines and addresses are separate lists read at the same position, so k has to lie inside
    // both.
    if (k < 0 || k >= globals.MemMapLine.size() || k >= globals.MemMapAddress.size())
        return;
    const QString address = globals.MemMapAddress.at(k);
    // The size is the second comma-separated part, as sections count from 0: a line "x,2,y" gives
    // "2".
    const QString size = globals.MemMapLine.at(k).section(QLatin1Char(','), 1, 1);
    switch (list) {
    case PickList::Compare:
        if (index < 0 || index > 1)
            return;
        state.mCompVar[index] = address;
        state.mCompSize[index] = size;
        // A memory address makes the operand a variable, so the kind follows the choice and the
        // size box is enabled. Operand 1 of a Compare is always an address and has no kind to set.
        if (index == 1) {
            state.mCompVarType = 1;
            CompareKindChanged(state);
        }
        break;
    case PickList::Calc:
        if (index < 0 || index > 2)
            return;
        state.mCalcVar[index] = address;
        state.mCalcSize[index] = size;
        // The result has no kind, so only the two operands switch to variable.
        if (index < 2) {
            state.mCalcVarType[index] = 1;
            CalcKindChanged(state, index);
        }
        break;
    // Read and Write take the address alone; index and size are not used.
    case PickList::ReadWrite: state.mRWVar = address; break;
    }
}

} // namespace BlockPanel
