/*
 * Copy pairs a duplicate with weak references to its jump targets; Paste turns each reference back
 * into an ID of the receiving program. A target deleted in between locks to null and counts as
 * absent.
 */
#include "rm4/editor/BlockPaste.h"

#include "rm4/model/MEditClass.h"

namespace BlockPaste {

CopiedBlock Copy(const Rm4Document &doc, const MEditClass &block)
{
    CopiedBlock copied{std::shared_ptr<MEditClass>(block.Duplicate()), {}};
    for (const qint32 id : block.mJumpID) {
        // As the layout resolves a jump: the first block carrying the ID.
        std::weak_ptr<MEditClass> target;
        // Entry 0 is skipped, and an ID no block carries adds an empty reference, so the list
        // stays parallel to mJumpID.
        for (qsizetype i = 1; i < doc.mBlock.size(); ++i) {
            if (doc.mBlock.at(i)->mID == id) {
                target = doc.mBlock.at(i);
                break;
            }
        }
        copied.mJumpTargets << target;
    }
    return copied;
}

Rm4Document::Block Paste(Rm4Document &doc, const CopiedBlock &copied)
{
    Rm4Document::Block pasted(copied.mBlock->Duplicate());
    pasted->mID = doc.NextFreeID();
    const int newBlockTarget = doc.NewBlockJumpID();
    for (qsizetype j = 0; j < pasted->mJumpID.size() && j < pasted->mJump.size(); ++j) {
        const Rm4Document::Block target = copied.mJumpTargets.value(j).lock();
        // The object is sought, not its ID, since another program may give that number to a
        // different block.
        if (target && doc.mBlock.indexOf(target) > 0) {
            pasted->mJumpID[j] = target->mID;
        } else {
            // The address is the new block's too until the layout resolves it.
            pasted->mJumpID[j] = newBlockTarget;
            pasted->mJump[j] = 0;
        }
    }
    doc.mBlock.insert(doc.InsertIndexForNewBlock(), pasted);
    doc.ApplyBlockPosAfterChange(*pasted);
    return pasted;
}

} // namespace BlockPaste
