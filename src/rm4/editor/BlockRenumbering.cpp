#include "rm4/editor/BlockRenumbering.h"

#include "rm4/editor/BlockRow.h"
#include "rm4/model/JumpAddress.h"
#include "rm4/model/MEditClass.h"

#include <QHash>

#include <array>

void RenumberBlocks(const QList<std::shared_ptr<MEditClass>> &blocks)
{
    const int count = int(blocks.size());
    // Where each old ID now sits (1-based, the first block carrying it), and
    // the targets each row showed before any ID changed: a jump, or for a
    // block without one the ID after its own (-1 END and EOF, 0 Return).
    QHash<int, int> newIdOfOld;
    QList<std::array<int, 2>> shownTargets;
    shownTargets.reserve(count);
    for (int i = count - 1; i >= 0; --i)
        newIdOfOld.insert(blocks.at(i)->mID, i + 1);
    for (const auto &block : blocks) {
        const BlockRow row = MakeBlockRow(*block);
        shownTargets.append({row.mTag[kColNext].toInt(), row.mTag[kColFalse].toInt()});
    }

    for (int i = 0; i < count; ++i)
        blocks.at(i)->mID = i + 1;

    for (int i = 0; i < count; ++i) {
        MEditClass &block = *blocks.at(i);
        const int newId = i + 1;
        for (int j = 0; j < 2; ++j) {
            if (j < block.mJumpID.size()) {
                const auto found = newIdOfOld.constFind(block.mJumpID.at(j));
                if (found != newIdOfOld.constEnd())
                    block.mJumpID[j] = *found;
                continue;
            }
            // Only the next slot can be appended: a False jump never takes
            // the place of a missing Next jump.
            if (j != block.mJumpID.size())
                continue;
            const auto found = newIdOfOld.constFind(shownTargets.at(i)[j]);
            if (found == newIdOfOld.constEnd() || *found == newId + 1)
                continue;
            block.mJumpID.append(*found);
            block.mJump.append(JumpAddress::Naming(blocks.at(*found - 1)->mPos));
        }
    }
}
