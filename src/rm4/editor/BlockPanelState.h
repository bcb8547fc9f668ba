#pragma once

#include "rm4/editor/BlockReadBack.h"
#include "rm4/editor/EyeLeds.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class MEditClass;

// Everything the block property panel shows, as plain values: the window
// copies its controls into one of these, lets the rules below work on it and
// copies it back. A pop-up is its items and selected index (-1: none).
struct BlockPanelState
{
    // Header.
    int mPage = 0;
    QString mTypeText = QStringLiteral("Not selected");
    bool mIDVisible = false;
    QString mIDText;
    bool mHeaderVisible = false; // name, Next, Apply and Return
    bool mNextEnabled = false;
    bool mReturnEnabled = false;
    QString mName;
    QStringList mNextItems;
    QList<int> mNextItemIDs; // the row IDs the items were made from
    int mNextIndex = -1;
    bool mReturn = false;

    // POSE: speed in ms; per row (servo 2 to 21) the ANGLE, PWR and Enable
    // cells; the LED working state.
    QString mSpeed = QStringLiteral("500");
    std::array<std::array<QString, 3>, 20> mServoRows{};
    PanelLeds mLeds;

    // Compare.
    QStringList mFalseItems;
    QList<int> mFalseItemIDs;
    int mFalseIndex = -1;
    std::array<QString, 2> mCompVar{QStringLiteral("0x0F00"), QStringLiteral("0")};
    std::array<QString, 2> mCompSize{QStringLiteral("1"), QStringLiteral("1")};
    int mCompOpe = 0;
    int mCompVarType = 0; // 0 constant, 1 variable
    bool mCompSize1Enabled = true;

    // Calc: operand 0, operand 1, result.
    std::array<QString, 3> mCalcVar{QStringLiteral("0x0F00"), QStringLiteral("0"),
                                    QStringLiteral("0x0F00")};
    std::array<QString, 3> mCalcSize{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
    int mCalcOpe = 0;
    std::array<int, 2> mCalcVarType{0, 0};
    bool mCalcOperand1Enabled = false; // kind, field, pick list and size box
    std::array<bool, 2> mCalcSizeEnabled{true, false};

    // Start, End and Call-Write.
    std::array<bool, 2> mBusyWait{};
    bool mBusyWait0Visible = true;
    bool mBusyWait1Visible = true;
    bool mRWVisible = true; // the address row
    QString mFileName;
    QString mRWVar = QStringLiteral("0x0F00");

    // Comment and Wait.
    QString mComment;
    QString mWaitTime;
};

// The selected list row as the show reads it: its tags and its Name cell.
struct PanelRow
{
    int mID = 0;
    int mType = -1;
    QString mName;
    int mNextTag = 0;
    int mFalseTag = -1;
};

namespace BlockPanel {

// Items of the operator pop-ups; an index is the operator code.
inline constexpr int kCompOperatorCount = 8;
inline constexpr int kCalcOperatorCount = 9; // "なし" to "OR", then "XOR"

// The page of a type code (0 for EOF, none and unknown codes).
int PageOf(int type);

// Fills the panel for the selected row (null: none selected) and its block,
// offering the IDs of rows 1 onwards as jump targets. Controls the type does
// not fill keep what they showed.
void Show(BlockPanelState &state, const PanelRow *row, const MEditClass *block,
          const QList<int> &rowIDs);

// Whether the panel differs from the block. A differing name loses its line
// breaks in the panel. Letter case alone is no difference; an operator the
// pop-up cannot show is none either.
bool Compare(BlockPanelState &state, const MEditClass &block);

// Writes what differs into the block's fields; the caller lays the program
// out again so its text and every jump address follow. A typed number is
// written as the value the check before Apply reads (BlockPanelFields): a
// changed constant as its decimal number, an enable entry likewise; a
// number that reading refuses leaves the field as it was.
void Apply(const BlockPanelState &state, MEditClass &block);

// The text fields Apply would write into the block, where the user changed
// them: the name, and the file of a Call, Play, Read or Write block, or the
// comment of a REM block. A text that still shows what the block holds
// (letter case aside, as Apply compares) is not among them: Apply leaves it
// as read.
QList<TypedText> EditedTexts(const BlockPanelState &state, const MEditClass &block);

// The characters a file cannot hold (AttributeText) in the edited texts; a
// name and a file are one line each. Empty: all can be written.
QStringList RefusedTexts(const BlockPanelState &state, const MEditClass &block);

// The name field's filter: the text unchanged when it equals the block's
// name (letter case ignored), else without CR LF, CR and LF.
QString FilterName(const QString &text, const QString &blockName);
QString WithoutLineBreaks(QString text);

// Operand enabling after the Calc operator, a Calc operand kind (0 or 1) or
// the Compare operand kind changed.
void CalcOperatorChanged(BlockPanelState &state);
void CalcKindChanged(BlockPanelState &state, int operand);
void CompareKindChanged(BlockPanelState &state);

// The memory pick lists: line k of the memory map chosen from the list of
// the Compare (operand 0 or 1), Calc (0, 1 or result 2) or Read/Write page
// writes its address, its size and makes the operand a variable, with the
// enabling that follows. A negative k changes nothing.
enum class PickList { Compare, Calc, ReadWrite };
void ChooseMemoryLine(BlockPanelState &state, PickList list, int index, int k);

} // namespace BlockPanel
