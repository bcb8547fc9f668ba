#include "rm4/file/Rm4JumpsRewritten.h"

#include "rm4/model/MEditClass.h"

#include <QSet>

#include <utility>

QList<Rm4LoadNotes::RewrittenJump> RewrittenOnceReadAgain(const QList<Rm4LoadNotes::RewrittenJump> &first,
                                                          const QHash<int, int> &firstToFinal,
                                                          const QList<Rm4LoadNotes::RewrittenJump> &second,
                                                          const QList<std::shared_ptr<MEditClass>> &blocks)
{
    QHash<int, const MEditClass *> byId;
    for (const auto &block : blocks)
        byId.insert(block->mID, block.get());
    QList<Rm4LoadNotes::RewrittenJump> rewritten;
    QSet<std::pair<int, int>> firstJumps;
    for (const Rm4LoadNotes::RewrittenJump &jump : first) {
        const int id = firstToFinal.value(jump.id, -1);
        const MEditClass *block = id < 0 ? nullptr : byId.value(id);
        if (!block) {
            // A block the second reading did not find stays as the first
            // reading told it.
            rewritten.append({-1, jump.exit, jump.fileAddress});
            continue;
        }
        firstJumps.insert({id, jump.exit});
        // One the second reading leads to no block is told with its block.
        const bool leadsToABlock = block->mJumpID.value(jump.exit, 0) > 0;
        if (leadsToABlock && block->mJump.value(jump.exit) != jump.fileAddress)
            rewritten.append({id, jump.exit, jump.fileAddress});
    }
    // A jump the first reading wrote as the file held it, the second moved.
    for (const Rm4LoadNotes::RewrittenJump &jump : second) {
        if (!firstJumps.contains({jump.id, jump.exit}))
            rewritten.append(jump);
    }
    return rewritten;
}
