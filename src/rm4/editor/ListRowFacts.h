#pragma once

#include <QList>

#include <memory>

class MEditClass;

// What the editor needs to know of every row of a long block list: the
// block each row shows, its ID and its type, side by side in row order.
// Reading them from the list's items costs a walk over every item; these
// are made once and then moved along with each row the editor inserts,
// removes or moves.
class ListRowFacts
{
public:
    using Block = std::shared_ptr<MEditClass>;

    void Clear();
    // A row showing the block, with the block's present ID and type.
    void Insert(int row, const Block &block);
    void Remove(int row);
    // The row at from goes to to; the rows between move by one towards it.
    void Move(int from, int to);

    // The row showing the block, -1 when none does.
    int RowOf(const MEditClass *block) const;
    // The row still shows the block with the ID and type noted for it.
    bool Shows(int row, const Block &block) const;

    const QList<Block> &Blocks() const { return mBlocks; }
    const QList<int> &IDs() const { return mIDs; }
    const QList<int> &Types() const { return mTypes; }
    // END blocks below the first row.
    int Ends() const;

private:
    QList<Block> mBlocks;
    QList<int> mIDs;
    QList<int> mTypes;
};
