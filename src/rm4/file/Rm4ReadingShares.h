#pragma once

#include "rm4/file/Rm4Grammar.h"

#include <QList>

// How the jump search (Rm4Reading) shares the bytes the jumps tell of the
// stretch between two places out among the damages in it.
namespace Rm4ReadingShares {

// Gives the damages first..last - 1 `more` bytes beyond what `bytes` holds
// for them (fewer when negative), where such bytes are the likeliest: whole
// line ends before single bytes, an inserted byte last.
void ShareOut(const Rm4Grammar::Program &program, qsizetype first, qsizetype last, qint64 more,
              QList<qsizetype> &bytes);

} // namespace Rm4ReadingShares
