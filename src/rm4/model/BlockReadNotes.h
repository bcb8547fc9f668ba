#pragma once

#include "rm4/file/Rm4MarkRepair.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// What reading a block's section finds damaged, which its save writes
// otherwise than the section holds: a jump whose address is no number is
// told by where it leads once the blocks are laid out. What each value
// reads as is told from the section's meaning against the save.
struct BlockReadNotes
{
    // Indexes of the jump elements whose address is no number, or was read
    // otherwise than its text stands.
    QList<int> unreadableJumps;
    // The jump elements whose address is not written as a writer writes
    // one, by index, with their text: a byte of it may have been lost, put
    // in or changed.
    struct DamagedJump
    {
        int index = 0;
        QString text;
        // The address one byte set right made of a text that is no number,
        // once it led to a block; -1 otherwise.
        qint64 readAs = -1;
    };
    QList<DamagedJump> damagedJumps;
    // Whether the block's saved bytes differ from its section's, and whether
    // in more than the empty lines it ends with: weighed once the block is
    // made, while both are at hand.
    bool savedOtherwise = false;
    bool linesSavedOtherwise = false;
    // Whether its section, as read, holds no mark one byte off: weighed as
    // the block is read, and not again where the load is told.
    bool marksWhole = false;
    // By how many bytes the block, a mark one byte off read the first way,
    // came out longer than the jumps count its section: its marks were
    // read the other way (see RepairedMarks), and are weighed so again.
    qsizetype longerThanCounted = 0;
    // The section's marks one byte off as mended while the block was read,
    // with the bytes they were read from: where the load is told from the
    // same bytes they are not read again (a tag line damaged twice is read
    // many ways before one holds). Kept only where a mark was mended.
    QByteArray marksMendedFrom;
    Rm4MendedMarks marksMended;
};
