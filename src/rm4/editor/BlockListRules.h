#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The rules of the block list that do not need a widget: cell colours, the
// toolbar's enabling, double-click zones and the row-order check.
namespace BlockListRules {

// What the painting reads from a row's tags.
struct RowTags
{
    int mID = 0;
    int mNext = -1;
    int mFalse = -1;
    bool mPose = false;
    QColor mLed[3]; // L, R, M cells of a POSE row
};

// The selected row (-1 for none), its block's ID and its two jump targets.
struct Selection
{
    int mRow = -1;
    int mID = -1;
    int mNext = -1;
    int mFalse = -2;
};

inline const QColor kEvenRow{0xD2, 0xFF, 0xF3};
inline const QColor kOddRow{0xD2, 0xED, 0xF5};
inline const QColor kJumpsHere{0xF7, 0xFF, 0x71};
inline const QColor kNextTarget{0x82, 0xFF, 0x71};
inline const QColor kFalseTarget{0xFF, 0x71, 0xF0};

// Background of a cell; tags is null for the empty area below the last row.
QColor CellColour(int row, int column, const RowTags *tags, const Selection &selection);

struct ToolbarEnabling
{
    bool mUp = false;
    bool mDown = false;
    bool mDelete = false;
};

// Up, Down and Delete for the selected row: START and EOF stay put, row 1
// cannot go above START, the last row has nowhere to go down, and an END
// block can go only while another END row exists.
ToolbarEnabling ToolbarFor(int type, int row, int rowCount, int endRowsBelowFirst);

enum class JumpCell { None, Next, False };

// Which jump cell a double-click at x hits, from the list's column widths.
JumpCell JumpCellAt(int x, const QList<int> &columnWidths);

// The leading number of a text ("ID12" after "ID" is removed, "400ms"); 0 when
// the text does not begin with one.
long long LeadingNumber(const QString &text);

// The row-order check's next move: a START row back to row 0 unless row 0 is
// already a START, else an EOF row to the last row unless the last row is
// already an EOF. Nothing when the order is right, so it ends after one
// correction even with two START or two EOF rows.
struct RowMove
{
    int mFrom = 0;
    int mTo = 0;
};
std::optional<RowMove> NextRowOrderFix(const QList<int> &rowTypes);

// What the File and Edit items of an editor window depend on.
struct MenuInputs
{
    bool mHasFile = false;
    bool mFileExists = false;
    bool mDirty = false;
    std::optional<int> mSelectedType; // none without a selected block
    bool mClipboardHasText = false;
    QString mClipboardText;
    bool mClipboardHasBlock = false; // a copied block's entry
    bool mBlockCopied = false;       // a block copied in this run
};

struct MenuEnabling
{
    bool mRevert = false;
    bool mSave = false;
    std::optional<bool> mCopy; // left alone without a selected block
    bool mPaste = false;
};

// Close and Save As are always enabled; Revert needs an existing file, Save a
// changed document, Copy a selected block other than START, END and EOF, and
// Paste pose or play text, or, with no text, a block copied in this run.
MenuEnabling MenuFor(const MenuInputs &in);

} // namespace BlockListRules
