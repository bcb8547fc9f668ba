#pragma once

#include <QString>
#include <QVariant>

#include <array>

class MEditClass;

// Columns of the block list.
enum BlockColumn {
    kColID, kColType, kColName, kColNext, kColFalse, kColData,
    kColL, kColR, kColM, kColSpeed, kColW, kBlockColumnCount
};

// What one block puts into its list row: a text and a tag per cell. A cell
// that the block's type does not write keeps whatever its row held; the
// block object itself (the Name cell's tag) is added by the list.
struct BlockRow
{
    std::array<QString, kBlockColumnCount> mText;
    std::array<QVariant, kBlockColumnCount> mTag;
    std::array<bool, kBlockColumnCount> mWritten{};
};

BlockRow MakeBlockRow(const MEditClass &block);

// A memory address as a summary shows it: "0x0f00" -> "0F00:Variable00".
QString MemAddAndCont(const QString &address);

// One-line summaries of Comp and Calc blocks ("" for a form they lack).
QString CompSummary(const MEditClass &block);
QString CalcSummary(const MEditClass &block);
