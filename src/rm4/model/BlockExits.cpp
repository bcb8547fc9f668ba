#include "rm4/model/BlockExits.h"

#include "rm4/model/MEditClass.h"

#include <QSet>

#include <optional>

ShownExit ShownNext(const MEditClass &block)
{
    if (!block.mJumpID.isEmpty())
        return {ShownExit::Kind::Jump, block.mJumpID.at(0)};
    if (block.mType == kBlockComp)
        return {ShownExit::Kind::FallThrough, block.mID + 1};
    if (block.mType == kBlockEnd || block.mType == kBlockEof)
        return {};
    if (block.mReturn && block.WritesReturn())
        return {ShownExit::Kind::Return};
    return {ShownExit::Kind::FallThrough, block.mID + 1};
}

ShownExit ShownFalse(const MEditClass &block)
{
    if (block.mType != kBlockComp)
        return {};
    if (block.mJumpID.size() >= 2)
        return {ShownExit::Kind::Jump, block.mJumpID.at(1)};
    return {ShownExit::Kind::FallThrough, block.mID + 1};
}

QList<MEditClass *> GiveJumpsWhereOrderParts(const QList<std::shared_ptr<MEditClass>> &sections)
{
    // Only an exit whose follower is another block asks whether its target
    // is a block at all: a program in its own order never builds the set.
    std::optional<QSet<int>> ids;
    const auto isBlock = [&](int id) {
        if (!ids) {
            ids.emplace();
            ids->reserve(sections.size());
            for (qsizetype i = 1; i < sections.size(); ++i)
                ids->insert(sections.at(i)->mID);
        }
        return ids->contains(id);
    };

    QList<MEditClass *> gained;
    for (qsizetype i = 1; i < sections.size(); ++i) {
        MEditClass &block = *sections.at(i);
        if (block.IsKeptAsRead())
            continue;
        const MEditClass *follower = i + 1 < sections.size() ? sections.at(i + 1).get() : nullptr;
        // A Comp writes its Next whether or not it has one: address 0 then.
        const auto needsJump = [&](const ShownExit &exit, bool alwaysWritten) {
            // A target no block carries has no address to jump to.
            return exit.mKind == ShownExit::Kind::FallThrough
                   && (alwaysWritten || !follower || follower->mID != exit.mID) && isBlock(exit.mID);
        };
        bool added = false;
        if (needsJump(ShownNext(block), block.mType == kBlockComp)) {
            block.mJumpID.append(block.mID + 1);
            block.mJump.append(-1); // laid out with the others
            added = true;
        }
        // Only the next slot can be filled: a False jump never stands in the
        // place of a missing Next.
        if (block.mJumpID.size() == 1 && needsJump(ShownFalse(block), false)) {
            block.mJumpID.append(block.mID + 1);
            block.mJump.append(-1);
            added = true;
        }
        if (added)
            gained << &block;
    }
    return gained;
}
