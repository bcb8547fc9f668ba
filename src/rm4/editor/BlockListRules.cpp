#include "rm4/editor/BlockListRules.h"

#include "common/TextHelpers.h"

namespace BlockListRules {

namespace {
constexpr int kStart = 3;
constexpr int kEnd = 4;
constexpr int kEof = 999;
constexpr int kNextColumn = 3;
constexpr int kFalseColumn = 4;
constexpr int kFirstLedColumn = 6;
constexpr int kLastLedColumn = 8;
} // namespace

QColor CellColour(int row, int column, const RowTags *tags, const Selection &selection)
{
    QColor colour = row % 2 == 0 ? kEvenRow : kOddRow;
    if (!tags)
        return colour;
    if (selection.mRow >= 0) {
        if (column == kNextColumn && tags->mNext == selection.mID)
            colour = kJumpsHere;
        else if (column == kFalseColumn && tags->mFalse == selection.mID)
            colour = kJumpsHere;
        else if (tags->mID == selection.mNext)
            colour = kNextTarget;
        else if (tags->mID == selection.mFalse)
            colour = kFalseTarget;
    }
    if (tags->mPose && column >= kFirstLedColumn && column <= kLastLedColumn)
        colour = tags->mLed[column - kFirstLedColumn];
    return colour;
}

ToolbarEnabling ToolbarFor(int type, int row, int rowCount, int endRowsBelowFirst)
{
    const int ends = type == kEnd ? endRowsBelowFirst : 2;
    const bool movable = type != kStart && type != kEof;
    ToolbarEnabling enabling;
    enabling.mUp = movable && row >= 2;
    enabling.mDown = movable && row >= 1 && row + 1 < rowCount;
    enabling.mDelete = movable && ends >= 2;
    return enabling;
}

JumpCell JumpCellAt(int x, const QList<int> &columnWidths)
{
    if (columnWidths.size() < 5)
        return JumpCell::None;
    const int a = columnWidths[0] + columnWidths[1] + columnWidths[2];
    const int b = a + columnWidths[3];
    const int c = b + columnWidths[4];
    if (a < x && x < b)
        return JumpCell::Next;
    if (b < x && x < c)
        return JumpCell::False;
    return JumpCell::None;
}

long long LeadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    const qsizetype digits = end;
    while (end < trimmed.size() && trimmed[end].isDigit() && end - digits < 18)
        ++end;
    if (end == digits)
        return 0;
    return trimmed.left(end).toLongLong();
}

std::optional<RowMove> NextRowOrderFix(const QList<int> &rowTypes)
{
    const int count = int(rowTypes.size());
    if (count == 0)
        return std::nullopt;
    const bool startFirst = rowTypes.first() == kStart;
    const bool eofLast = rowTypes.last() == kEof;
    for (int row = 0; row < count; ++row) {
        if (rowTypes[row] == kStart && row != 0 && !startFirst)
            return RowMove{row, 0};
        if (rowTypes[row] == kEof && row != count - 1 && !eofLast)
            return RowMove{row, count - 1};
    }
    return std::nullopt;
}

MenuEnabling MenuFor(const MenuInputs &in)
{
    MenuEnabling out;
    out.mRevert = in.mHasFile && in.mFileExists;
    out.mSave = in.mDirty;
    if (in.mSelectedType) {
        const int type = *in.mSelectedType;
        out.mCopy = type != kStart && type != kEnd && type != kEof;
    }
    if (in.mClipboardHasText)
        out.mPaste = IsMoveText(in.mClipboardText) || IsPlayText(in.mClipboardText);
    else
        out.mPaste = in.mClipboardHasBlock && in.mBlockCopied;
    return out;
}

} // namespace BlockListRules
