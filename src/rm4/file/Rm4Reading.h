#pragma once

#include "rm4/file/Rm4Grammar.h"

#include <QList>

#include <functional>

#include <utility>

// Where the places of a damaged program stood when the editor wrote it,
// told by the addresses its jumps hold, and what each damage the bytes show
// stood for.
//
// Every place (a section's start, the end marker) stands where the file
// puts it, moved by a shift: how many bytes the editor's text held more
// before it. The shift changes only between two places: by what the
// damages between them may have held (each within its bounds), or by the
// length a save writes for a damaged block between them, or by the marks
// before the text where a program counted them (the "shown" shifts); or by
// any count where the file gained or lost bytes the bytes do not show (an
// "unshown" shift: a byte put into a block's line, a line lost), never past
// the place before it. A jump leads to the place whose shifted offset its
// address names; a jump that names no place leads to no block.
//
// The one objective. Readings are compared by, in this order:
//   1. the addresses led to a place (the jumps that hold one address name
//      one place, and count once), less one for every unshown shift: an
//      unshown shift must lead at least two addresses more than the reading
//      without it, so one jump a few bytes off is a stale jump, not a shift;
//      and an address a few bytes off another place as the file stands,
//      led by a shift the damages before it cannot make, counts for none;
//   2. the fewer places given up that two jumps or more name: a place that
//      jumps name as the file stands (its damages read as usual, or as
//      their bytes stand where they may), read where fewer than two jumps
//      name it, loses its block to no agreement;
//   3. the fewer unshown shifts, and places given up that one jump names
//      with every damage read as usual: reading a damage otherwise (a gap
//      with an extra line as the editor's two) to lose a jump that lands
//      is no likelier than a byte lost where the bytes do not show it;
//   4. the fewer places given up that one jump names as the file stands:
//      it may be a stale jump that a damage before the place made land,
//      which the other jumps, counting the file without that damage, show;
//   5. the jumps led: where two readings lead as many places, the one more
//      jumps name;
//   6. the jumps that land as the file stands kept: each damage read as it
//      usually is (a lone CR a cut line end, a run of CRs one line end, a
//      gap the editor's two empty lines, a mark not counted);
//   7. the fewer bytes moved: each place's shift as near the next place's
//      as it can be, and the last as near the file as it stands.
// Between two places the shift is shared out among their damages where
// such bytes are the likeliest: growing, a comment's line ends first, then
// a gap's, then a block's other lines; shrinking, a
// block's line ends first (a byte a card replaced), a gap's last; each
// time the damage nearest the next place first, whole line ends before
// single bytes, and a byte a card inserted only where nothing else does.
// Text changes only there: a reading never splits or joins a section.
namespace Rm4Reading {

struct Reading
{
    // Per damage: the bytes it held in the editor's text.
    QList<qsizetype> bytes;
    // Per place: where it stood in the editor's text.
    QList<qint64> at;
};

// What a save writes of the section at a place, asked for only where a jump
// names no place as the file stands. `length`: where the section is a block
// a save writes anew, that block's length with the gap after it, else -1.
// `standsForItsSection`: whether that block is all the section holds, its
// lines a line more or less; weighed only where the length may tell, for it
// reads the section's bytes.
struct SavedSections
{
    std::function<qsizetype(qsizetype place)> length;
    std::function<bool(qsizetype place)> standsForItsSection;
};

// `addresses`: every address a block's jump holds, with how many hold it,
// in ascending order. `usualBytes`, where the caller has them:
// Rm4Grammar::UsualBytes(program).
Reading Read(const Rm4Grammar::Program &program, const QList<std::pair<qint64, int>> &addresses,
             const SavedSections &saved, const QList<qsizetype> *usualBytes = nullptr);
// `savedBytes`, per place: the length of a block a save writes anew for
// the section there, with the gap after it, else -1.
Reading Read(const Rm4Grammar::Program &program, const QList<std::pair<qint64, int>> &addresses,
             const QList<qsizetype> &savedBytes = {});

// Addresses counted: each one once, with how many of the list hold it, in
// ascending order.
QList<std::pair<qint64, int>> CountAddresses(QList<qint64> addresses);

} // namespace Rm4Reading
