#pragma once

#include <QList>
#include <QtGlobal>

// What reading a block's section finds damaged, which its save writes
// otherwise than the section holds: a jump whose address is no number is
// told by where it leads once the blocks are laid out. What each value
// reads as is told from the section's meaning against the save.
struct BlockReadNotes
{
    // Indexes of the jump elements whose address is no number.
    QList<int> unreadableJumps;
    // Whether the block's saved bytes differ from its section's, and whether
    // in more than the empty lines it ends with: weighed once the block is
    // made, while both are at hand.
    bool savedOtherwise = false;
    bool linesSavedOtherwise = false;
};
