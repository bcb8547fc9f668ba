#pragma once

#include "rm4/editor/BlockRow.h"

#include <QTreeWidgetItem>

#include <memory>

class MEditClass;

// A row of the block list, showing one block. Its cells are made from the
// block when the list first asks for them and kept until the row is shown
// anew, so a long program costs no cell texts for rows nobody looks at. The
// editor walks the rows' blocks often, and reaches them here directly.
class BlockListItem final : public QTreeWidgetItem
{
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    // The ID cell keeps the ID the block had when the row was made.
    explicit BlockListItem(const std::shared_ptr<MEditClass> &block);

    // The block as it is now: its cells are made again when next asked for.
    void Show(const std::shared_ptr<MEditClass> &block);
    // The same for a row that now stands for another block, ID cell included.
    void ShowAnew(const std::shared_ptr<MEditClass> &block);

    QVariant data(int column, int role) const override;

    const std::shared_ptr<MEditClass> &Block() const { return mBlock; }

private:
    const BlockRow &Cells() const;

    std::shared_ptr<MEditClass> mBlock;
    int mIDShown = 0;
    mutable std::unique_ptr<BlockRow> mCells;
};
