#include "rm4/editor/BlockAutoOrder.h"

#include "rm4/editor/BlockRow.h"
#include "rm4/model/MEditClass.h"

namespace {

bool EndsTheWalk(const MEditClass &block)
{
    return block.mType == kBlockEnd || block.mType == kBlockEof;
}

bool StaysInPlace(const MEditClass &block)
{
    return block.mType == kBlockStart || EndsTheWalk(block);
}

} // namespace

QList<std::shared_ptr<MEditClass>> AutoOrderBlocks(QList<std::shared_ptr<MEditClass>> rows)
{
    const int last = int(rows.size()) - 1;
    int i = 0;
    while (i <= last) {
        const MEditClass &block = *rows.at(i);
        if (EndsTheWalk(block)) {
            ++i;
            continue;
        }
        // The Next target as the list shows it: the jump, or the ID after
        // the block's own for one that falls through (0 for a Return).
        const int next = MakeBlockRow(block).mTag[kColNext].toInt();
        int place = i + 1;
        while (place <= last && StaysInPlace(*rows.at(place)))
            ++place;
        if (place > last) {
            ++i;
            continue;
        }
        for (int k = place + 1; k <= last; ++k) {
            if (rows.at(k)->mID != next)
                continue;
            // A START found lower down stays too: it belongs on the first row.
            if (!StaysInPlace(*rows.at(k)))
                rows.move(k, place);
            break;
        }
        i = place;
    }
    return rows;
}
