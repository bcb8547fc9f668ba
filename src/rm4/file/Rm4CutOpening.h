#pragma once

#include <QByteArrayView>

// The opening lines of a block a cut file ends in: "<medit>", then its tag
// line up to its name or cut short after it, a byte of them lost, changed or
// put in at most. The file holds none of that block's lines whole: the
// block before is its last read whole.
namespace Rm4CutOpening {

// Whether `tail` (the file's bytes after its last gap, its closing line
// ends left out) is such an opening cut short.
bool IsOpeningCutShort(QByteArrayView tail);

// Where the file's last bytes after its last gap (or a gap one byte off)
// begin, when they are such an opening cut short; -1 where they are not.
qsizetype OpeningCutShortAt(QByteArrayView file);

// Whether `tail` (the file's bytes from the place of an end marker cut off,
// its closing line ends left out) is the one byte that a block's opening
// line and the end marker begin alike.
bool BeginsAnOpeningAsWell(QByteArrayView tail);

} // namespace Rm4CutOpening
