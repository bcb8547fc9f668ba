#pragma once

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarLineEnds.h"

#include <array>

// What the scan of places keeps of the line ends it passed, and of the
// stretches it weighs as the gap before a place.
namespace Rm4Grammar {
// One stretch of line ends the scan went past, and the line before it.
struct Passed
{
    qsizetype lineFrom = 0;
    qsizetype from = 0;
    qsizetype to = 0;
    Measured measured;
};

// The last stretches passed, oldest first: enough for the stray lines of a
// gap. Every line passes through it, so it is a ring that never allocates.
class RecentStretches
{
public:
    static constexpr qsizetype kKept = 16;

    // The newest, made in place of the oldest once the ring is full.
    Passed &Push()
    {
        if (mSize < kKept)
            ++mSize;
        else
            mFirst = (mFirst + 1) % kKept;
        Passed &newest = mItems[std::size_t((mFirst + mSize - 1) % kKept)];
        newest = Passed{};
        return newest;
    }
    qsizetype size() const { return mSize; }
    bool isEmpty() const { return mSize == 0; }
    const Passed &at(qsizetype k) const { return mItems[std::size_t((mFirst + k) % kKept)]; }
    const Passed &last() const { return at(mSize - 1); }

private:
    std::array<Passed, kKept> mItems{};
    qsizetype mFirst = 0;
    qsizetype mSize = 0;
};

// The line ends and stray lines before a place: from the end of the last
// line that is no stray byte of a gap up to the place.
struct Region : Bounds
{
    qsizetype from = 0;
    // Whether a stray line stands in it.
    bool stray = false;
    bool plain = true;
    // The line before the region, which tells whether an end-marker line
    // after it may be a block's own wait line, and the stray lines after
    // it, joined: a card's lone CR or LF may have cut its end off.
    QByteArrayView lastLine;
    QByteArray strayText;
};

// A place where the end marker may stand, decided once every section is.
struct EndMarkerCandidate
{
    qsizetype at = 0;
    Region region;
    // The line ends just before the line that any reading gives it.
    qsizetype fewest = 0;
};

} // namespace Rm4Grammar
