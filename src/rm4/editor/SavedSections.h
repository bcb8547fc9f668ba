#pragma once

#include "rm4/editor/JumpArithmetic.h"
#include "rm4/editor/Rm4Layout.h"

#include <QByteArray>
#include <QList>

// A section of a file as first read, and the length a save writes it with.
struct SavedSection
{
    QByteArray piece;
    // The beginning of the layout it starts at; -1 for none.
    qsizetype beginning = -1;
    // Its text as a save writes it, without the gap after it.
    qsizetype savedBytes = 0;
    // A block the writer writes anew from its fields (not kept as read).
    bool writtenAnew = false;
};

// A section damaged on the card (a jump line doubled, a quote lost, a line
// end lost in the gap after it) is a few bytes longer or shorter than the
// editor wrote it, and a save writes it as the editor did: the jumps past it
// may count it so. Each section a save writes at another length is a leap
// from its beginning to the next section's, by the bytes it gains. A block
// written anew counts only where the section holds no other block: two
// joined by a damaged line or gap between them were two sections, and the
// save of the first says nothing of where the second stood.
QList<JumpArithmetic::Leap> LeapsOfSavedSections(const Rm4Layout::Layout &layout,
                                                 const QList<SavedSection> &sections);
