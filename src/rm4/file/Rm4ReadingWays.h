#pragma once

#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

// The ways the jump search (Rm4Reading) weighs at each place: what a way is
// worth, and the shifts the ways that are worth the most reach it at.
namespace Rm4ReadingWays {

// A reading's worth, compared as the objective in Rm4Reading.h says. A
// place many jumps name is one place: an address counts once, the jumps
// that hold it only where all else is equal.
struct Score
{
    qint64 led = 0;
    qint64 lost = 0;
    qint64 standing = 0;
    qint64 jumps = 0;
    qint64 unshown = 0;
    qint64 lostToOne = 0;
    // Of those, the places one jump names with every damage read as usual.
    qint64 lostAsUsual = 0;

    auto Ranks() const { return std::tuple(led, -lost, -(unshown + lostAsUsual), -lostToOne, jumps, standing); }
    friend bool operator<(const Score &a, const Score &b) { return a.Ranks() < b.Ranks(); }
    friend bool operator==(const Score &a, const Score &b) { return a.Ranks() == b.Ranks(); }
    friend Score operator+(const Score &a, const Score &b)
    {
        return {a.led + b.led,         a.lost + b.lost,       a.standing + b.standing,
                a.jumps + b.jumps,     a.unshown + b.unshown, a.lostToOne + b.lostToOne,
                a.lostAsUsual + b.lostAsUsual};
    }
    friend Score operator-(const Score &a, const Score &b)
    {
        return {a.led - b.led,         a.lost - b.lost,       a.standing - b.standing,
                a.jumps - b.jumps,     a.unshown - b.unshown, a.lostToOne - b.lostToOne,
                a.lostAsUsual - b.lostAsUsual};
    }
};

// The shifts lo..hi at a place, each reached with `score`.
struct Piece
{
    qint64 lo = 0;
    qint64 hi = 0;
    Score score;
};

// Every shift a place may stand at, each with the best score of a way to
// it: pieces in order of shift.
using Step = std::span<const Piece>;

inline std::optional<Score> At(Step step, qint64 shift)
{
    const auto found =
        std::upper_bound(step.begin(), step.end(), shift, [](qint64 s, const Piece &p) { return s < p.lo; });
    if (found != step.begin() && std::prev(found)->hi >= shift)
        return std::prev(found)->score;
    return std::nullopt;
}

// The pieces that may hold a shift from lo to hi: a search back through the
// places finds each step's pieces long out of the cache.
inline Step Overlapping(Step step, qint64 lo, qint64 hi)
{
    const auto first = std::partition_point(step.begin(), step.end(), [lo](const Piece &p) { return p.hi < lo; });
    const auto last = std::partition_point(first, step.end(), [hi](const Piece &p) { return p.lo <= hi; });
    return step.subspan(std::size_t(first - step.begin()), std::size_t(last - first));
}

inline Score Best(Step step)
{
    Score best = step.front().score;
    for (const Piece &piece : step)
        best = std::max(best, piece.score);
    return best;
}

// The highest score over every shift the pieces cover, each shift once,
// into `out`. `open` is room the caller lends: a place weighs a few pieces,
// and there are many places.
void Envelope(std::vector<Piece> &pieces, std::vector<Piece> &out, std::vector<Piece> &open);

} // namespace Rm4ReadingWays
