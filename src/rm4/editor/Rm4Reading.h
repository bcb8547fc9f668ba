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

// What a plain CR LF in a comment may stand for: one line end, or also two
// (a line end cut to a lone CR just before an empty line's cut to a lone
// LF), which only the jumps tell.
enum class CommentCrLfs { One, OneOrTwo };

// What the jumps are weighed against: only the beginnings a jump may name
// (and the file's start), each with what the editor's text may have held
// between it and the next beyond the file as first read. A place no jump
// may name is part of the span it stands in.
struct Weighing
{
    JumpArithmetic::Problem problem;
    // The layout's beginning that each of the problem's is.
    QList<qsizetype> beginnings;
    LoneLineEnds lone = LoneLineEnds::Cut;
    CommentCrLfs crLfs = CommentCrLfs::One;
};

// `rewritten` are the sections that may have held other counts: each as a
// save writes it, where it is a block whose damage a save mends.
Weighing WeighingFor(const Rm4Layout::Layout &layout, const QList<std::pair<qint64, int>> &addresses,
                     const QList<JumpArithmetic::Leap> &rewritten, LoneLineEnds lone, CommentCrLfs crLfs);

// Whether any reading but the first may be the file's.
bool HasChoice(const Weighing &weighing);

// The first reading, the beginnings that only a name sets apart named where
// a jump names them as the file stands; and whether every jump does. Where
// every one does, no reading lands more, and none moves less.
std::pair<Rm4Layout::Reading, bool> FirstReadingNamed(const Rm4Layout::Layout &layout,
                                                      const QList<std::pair<qint64, int>> &addresses);

// The reading of the solution. Between two beginnings that jumps name, the
// bytes the stretches between held beyond the first reading are known; they
// go to the stretches where such bytes are the likeliest (Rank), each the
// last first (nearest the beginning that tells them), and to a comment's CR
// LF standing for two only where what the stretches show cannot hold them.
Rm4Layout::Reading ReadingFor(const Rm4Layout::Layout &layout, const Weighing &weighing,
                              const JumpArithmetic::Solution &solution);

// Whether the jumps must all land, or as many as can.
enum class Landing { EveryJump, MostJumps };

// The reading the jumps tell. With `splitBy`, a comment's CR LF is read as
// two where that lands more of those jumps than the reading without: they
// must be jumps a save writes anew (leading to a section or to 0), so that
// the save, read back, tells the same. Nothing where the file leaves no
// choice or no reading lands the jumps as asked.
std::optional<Rm4Layout::Reading> ReadingTold(const Rm4Layout::Layout &layout,
                                              const QList<std::pair<qint64, int>> &addresses,
                                              const QList<JumpArithmetic::Leap> &rewritten, LoneLineEnds lone,
                                              Landing landing,
                                              const QList<std::pair<qint64, int>> *splitBy = nullptr);

} // namespace Rm4Reading
