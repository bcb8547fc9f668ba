/*
 * Keeps three parallel lists, one entry per row: the block and the ID and type it had when
 * inserted. They change together, so Shows can tell a row whose block has been edited since.
 */
#include "rm4/editor/ListRowFacts.h"

#include "rm4/model/MEditClass.h"

#include <algorithm>

void ListRowFacts::Clear()
{
    mBlocks.clear();
    mIDs.clear();
    mTypes.clear();
}

void ListRowFacts::Insert(int row, const Block &block)
{
    mBlocks.insert(row, block);
    mIDs.insert(row, block->mID);
    mTypes.insert(row, block->mType);
}

void ListRowFacts::Remove(int row)
{
    mBlocks.remove(row);
    mIDs.remove(row);
    mTypes.remove(row);
}

void ListRowFacts::Move(int from, int to)
{
    // The row ends at index `to` and those between shift by one: A B C D moved from 0 to 2 becomes
    // B C A D.
    const auto move = [from, to](auto &list) {
        if (from < to)
            std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
        else
            std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    };
    move(mBlocks);
    move(mIDs);
    move(mTypes);
}

int ListRowFacts::RowOf(const MEditClass *block) const
{
    for (int row = 0; row < mBlocks.size(); ++row) {
        if (mBlocks.at(row).get() == block)
            return row;
    }
    return -1;
}

bool ListRowFacts::Shows(int row, const Block &block) const
{
    return row >= 0 && row < mBlocks.size() && mBlocks.at(row) == block && block
           && mIDs.at(row) == block->mID && mTypes.at(row) == block->mType;
}

int ListRowFacts::Ends() const
{
    // Row 0 is not counted; the min keeps the start within an empty list.
    return int(std::count(mTypes.cbegin() + std::min<qsizetype>(1, mTypes.size()), mTypes.cend(), int(kBlockEnd)));
}
