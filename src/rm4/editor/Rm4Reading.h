#pragma once

#include "rm4/editor/JumpArithmetic.h"
#include "rm4/editor/Rm4Layout.h"

#include <QList>

#include <utility>

// The reading of a file's line ends that its jumps tell: the bytes each
// stretch held in the editor's text, found from where the jumps land.
namespace Rm4Reading {

// What a lone CR or LF may stand for: a cut line end only, or also a byte
// that was never a line end (one a card replaced), whose one byte the jumps
// past it count.
enum class LoneLineEnds { Cut, CutOrByte };

// What the editor's text may have held between each beginning and the next
// beyond the file as first read. `rewritten` are the sections that may have
// held other counts: each as a save writes it, where it is a block whose
// damage a save mends.
JumpArithmetic::Problem ProblemFor(const Rm4Layout::Layout &layout, const QList<std::pair<qint64, int>> &addresses,
                                   const QList<JumpArithmetic::Leap> &rewritten, LoneLineEnds lone);

// Whether any reading but the first may be the file's.
bool HasChoice(const JumpArithmetic::Problem &problem);

// The reading of the solution. Between two beginnings that jumps name, the
// bytes the stretches between held beyond the first reading are known; they
// go to the stretches where such bytes are the likeliest (Rank), each the
// last first (nearest the beginning that tells them).
Rm4Layout::Reading ReadingFor(const Rm4Layout::Layout &layout, const JumpArithmetic::Problem &problem,
                              const JumpArithmetic::Solution &solution, LoneLineEnds lone);

} // namespace Rm4Reading
