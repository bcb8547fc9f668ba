#pragma once

#include <QList>

#include <memory>

class MEditClass;

// Where a block's exits lead as the block list shows them. An exit without
// a jump element is shown leading to the block numbered after the block; on
// the robot it goes on with the section that follows in the file. The
// document keeps the two the same block by giving such an exit a jump
// wherever they part.
struct ShownExit
{
    enum class Kind {
        None,        // END and EOF have no Next, only Comp has a False
        Return,      // the block returns instead
        Jump,        // a jump element leads to mID
        FallThrough, // no jump element: shown leading to mID, the own ID + 1
    };
    Kind mKind = Kind::None;
    int mID = -1;
};

ShownExit ShownNext(const MEditClass &block);
ShownExit ShownFalse(const MEditClass &block);

// Gives a jump to every exit without one whose shown target is a block but
// not the block that follows in `sections` (element 0 the header). A Comp
// always writes its Next, so a Comp whose Next has no jump gets one too.
// Sections kept as read cannot take a new jump and are passed over. Returns
// the blocks that gained a jump; their texts must be made again.
QList<MEditClass *> GiveJumpsWhereOrderParts(const QList<std::shared_ptr<MEditClass>> &sections);
