#pragma once

#include "rm4/editor/JumpArithmetic.h"
#include "rm4/editor/Rm4Layout.h"

#include <QList>

#include <optional>
#include <utility>

// The reading of a file's line ends that its jumps tell: the bytes each
// stretch held in the editor's text, found from where the jumps land.
namespace Rm4Reading {

// What a lone CR or LF may stand for: a cut line end only, or also a byte
// that was never a line end (one a card replaced), whose one byte the jumps
// past it count.
enum class LoneLineEnds { Cut, CutOrByte };

// The first reading, the beginnings that only a name sets apart named where
// a jump names them as the file stands; and whether every jump does. Where
// every one does, no reading lands more, and none moves less.
std::pair<Rm4Layout::Reading, bool> FirstReadingNamed(const Rm4Layout::Layout &layout,
                                                      const QList<std::pair<qint64, int>> &addresses);

// Whether the jumps must all land, or as many as can.
enum class Landing { EveryJump, MostJumps };

// Whether a comment's CR LF may be read as two.
enum class CommentSplits { Never, Weighed };

// The reading the jumps tell: nothing where the file leaves no choice, or
// where no reading lands the jumps as asked and keeps every jump that names
// a section under `first` naming that section.
// A damage the bytes do not show (a comment's CR LF read as two, with
// `splits`, or a line inside a block set apart as a section) is assumed
// only where it lands at least two more of `counted` than the best reading
// without it, and every one that reading lands. `counted` must be jumps a
// save writes anew (leading to a section or to 0), so that the save, read
// back, tells the same.
std::optional<Rm4Layout::Reading> ReadingTold(const Rm4Layout::Layout &layout,
                                              const QList<std::pair<qint64, int>> &addresses,
                                              const QList<JumpArithmetic::Leap> &rewritten, LoneLineEnds lone,
                                              Landing landing, const Rm4Layout::Reading &first,
                                              const QList<std::pair<qint64, int>> &counted, CommentSplits splits);

} // namespace Rm4Reading
