#include "rm4/editor/JumpArithmetic.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <queue>
#include <vector>

namespace JumpArithmetic {

namespace {

// How many pieces the search keeps, over all its guesses, before it gives
// up: so many for each beginning, and at least so many. Jumps that agree
// need about one a beginning; places whose spans widen on and on (a comment
// of 100,000 "<medit>" lines never closed) fill any room, and the room is
// what they cost.
constexpr std::size_t kPiecesPerBeginning = 4;
constexpr std::size_t kPiecesAtLeast = 65536;
// Where that room does not do, the ways that land the most so far, so many
// at each beginning: jumps that agree keep theirs among them, however many
// others contradict them (two in five of 32,000 blocks' jumps at random).
constexpr std::size_t kLeadingPieces = 16;

// The offsets lo..hi of a beginning, each reached with `value` jumps named
// on the way.
struct Piece
{
    qint64 lo = 0;
    qint64 hi = 0;
    qint64 value = 0;
};
using Pieces = std::vector<Piece>;

// The pieces of every beginning one after another: those of beginning k are
// pieces[from[k]] up to pieces[from[k + 1]].
struct Reached
{
    Pieces pieces;
    std::vector<std::size_t> from;

    std::size_t Begin(qsizetype k) const { return from[k]; }
    std::size_t End(qsizetype k) const { return from[k + 1]; }
    bool Empty(qsizetype k) const { return from[k] == from[k + 1]; }
};

// The addresses that some beginning can reach, with their weights summed
// from each to the last, so that how many jumps may still land past an
// offset is read at once.
class Addresses
{
public:
    explicit Addresses(const Problem &problem, const std::vector<std::vector<Leap>> &leapsTo)
    {
        // Where each beginning may stand at all.
        const qsizetype count = problem.beginnings.size();
        std::vector<std::pair<qint64, qint64>> moved(count, {0, 0});
        std::vector<std::pair<qint64, qint64>> windows;
        windows.reserve(count);
        for (qsizetype k = 1; k < count; ++k) {
            const Span &span = problem.spans.at(k - 1);
            moved[k] = {moved[k - 1].first + span.fewer, moved[k - 1].second + span.more};
            for (const Leap &leap : leapsTo[k]) {
                moved[k].first = std::min(moved[k].first, moved[leap.from].first + leap.bytes);
                moved[k].second = std::max(moved[k].second, moved[leap.from].second + leap.bytes);
            }
            windows.push_back({problem.beginnings.at(k) + moved[k].first, problem.beginnings.at(k) + moved[k].second});
        }
        std::sort(windows.begin(), windows.end());
        auto window = windows.cbegin();
        qint64 reach = -1;
        for (const auto &[address, weight] : problem.addresses) {
            while (window != windows.cend() && window->first <= address) {
                reach = std::max(reach, window->second);
                ++window;
            }
            if (address > 0 && address <= reach && weight > 0) {
                mAddress.push_back(address);
                mWeight.push_back(weight);
            }
        }
        mFrom.resize(mAddress.size() + 1, 0);
        for (qsizetype i = qsizetype(mAddress.size()) - 1; i >= 0; --i)
            mFrom[i] = mFrom[i + 1] + mWeight[i];
        // mFrom falls as the index grows: for each count, the last address
        // from which on that many jumps still lie.
        mLastWith.assign(std::size_t(mFrom[0] + 1), std::numeric_limits<qint64>::min() / 4);
        for (std::size_t i = 0; i < mAddress.size(); ++i) {
            for (qint64 needed = mFrom[i + 1] + 1; needed <= mFrom[i]; ++needed)
                mLastWith[std::size_t(needed)] = mAddress[i];
        }
    }

    qint64 WeightAt(qint64 address) const
    {
        const auto found = std::lower_bound(mAddress.cbegin(), mAddress.cend(), address);
        return found != mAddress.cend() && *found == address ? mWeight[found - mAddress.cbegin()] : 0;
    }

    // The jumps whose addresses are `address` or later.
    qint64 FromOn(qint64 address) const
    {
        return mFrom[std::lower_bound(mAddress.cbegin(), mAddress.cend(), address) - mAddress.cbegin()];
    }

    // The last address from which on at least `needed` jumps lie; below the
    // first address when none does. Read at once: it is asked for every
    // piece of every beginning.
    qint64 LastWithAtLeast(qint64 needed) const
    {
        if (needed <= 0)
            return std::numeric_limits<qint64>::max() / 4;
        if (needed >= qint64(mLastWith.size()))
            return std::numeric_limits<qint64>::min() / 4;
        return mLastWith[std::size_t(needed)];
    }

    // The addresses within from..to, as indexes.
    std::pair<qsizetype, qsizetype> Within(qint64 from, qint64 to) const
    {
        const auto first = std::lower_bound(mAddress.cbegin(), mAddress.cend(), from);
        const auto last = std::upper_bound(first, mAddress.cend(), to);
        return {first - mAddress.cbegin(), last - mAddress.cbegin()};
    }

    qint64 Address(qsizetype i) const { return mAddress[i]; }
    qsizetype Count() const { return qsizetype(mAddress.size()); }
    qint64 Weight(qsizetype i) const { return mWeight[i]; }

    // The address nearest to `at` within from..to, or none.
    std::optional<qint64> Nearest(qint64 at, qint64 from, qint64 to) const
    {
        const auto above = std::lower_bound(mAddress.cbegin(), mAddress.cend(), at);
        std::optional<qint64> best;
        if (above != mAddress.cend() && *above <= to)
            best = *above;
        if (above != mAddress.cbegin() && *std::prev(above) >= from
            && (!best || at - *std::prev(above) < *best - at))
            best = *std::prev(above);
        return best;
    }

private:
    std::vector<qint64> mAddress;
    std::vector<qint64> mWeight;
    std::vector<qint64> mFrom;
    std::vector<qint64> mLastWith;
};

// A way through the file that follows the nearest landing each time, span
// by span: how many jumps the best way lands at least.
qint64 NearestLandings(const Problem &problem, const Addresses &addresses)
{
    qint64 moved = 0;
    qint64 landed = 0;
    for (qsizetype k = 0; k + 1 < problem.beginnings.size(); ++k) {
        const Span &span = problem.spans.at(k);
        const qint64 at = problem.beginnings.at(k + 1) + moved;
        if (const std::optional<qint64> best = addresses.Nearest(at, at + span.fewer, at + span.more)) {
            landed += addresses.WeightAt(*best);
            moved += *best - at;
        }
    }
    return landed;
}

// Appends a piece, joined to the last (from `first` on) where they meet with
// one value.
void Append(Pieces &out, qint64 lo, qint64 hi, qint64 value, std::size_t first = 0)
{
    if (out.size() > first && out.back().value == value && out.back().hi + 1 == lo)
        out.back().hi = hi;
    else
        out.push_back({lo, hi, value});
}

// The highest value over every offset that pieces lo..hi of `from`, each
// widened by fewer..more, cover. The pieces are disjoint and in order, so
// the widened ones covering an offset are a run of them whose first and
// last only move on: the highest is kept at the head of a queue.
void Widened(const Pieces &from, std::size_t lo, std::size_t hi, qint64 fewer, qint64 more, Pieces &out,
             std::vector<std::size_t> &open)
{
    out.clear();
    open.clear();
    std::size_t head = 0;
    std::size_t next = lo;
    qint64 at = lo < hi ? from[lo].lo + fewer : 0;
    while (next < hi || head < open.size()) {
        if (head == open.size())
            at = std::max(at, from[next].lo + fewer);
        for (; next < hi && from[next].lo + fewer <= at; ++next) {
            while (open.size() > head && from[open.back()].value <= from[next].value)
                open.pop_back();
            open.push_back(next);
        }
        while (head < open.size() && from[open[head]].hi + more < at)
            ++head;
        if (head == open.size())
            continue;
        const Piece &top = from[open[head]];
        qint64 end = top.hi + more;
        if (next < hi && from[next].lo + fewer <= end)
            end = from[next].lo + fewer - 1;
        Append(out, at, end, top.value);
        at = end + 1;
    }
}

// The highest value over every offset the pieces cover, each offset once.
void Envelope(std::vector<Piece> &pieces, Pieces &out)
{
    std::sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.lo < b.lo; });
    out.clear();
    // The pieces covering the offset reached, the highest value first.
    const auto lower = [](const Piece &a, const Piece &b) { return a.value < b.value; };
    std::priority_queue<Piece, std::vector<Piece>, decltype(lower)> open(lower);
    std::size_t next = 0;
    qint64 at = pieces.empty() ? 0 : pieces.front().lo;
    while (next < pieces.size() || !open.empty()) {
        if (open.empty())
            at = std::max(at, pieces[next].lo);
        while (next < pieces.size() && pieces[next].lo <= at)
            open.push(pieces[next++]);
        while (!open.empty() && open.top().hi < at)
            open.pop();
        if (open.empty())
            continue;
        const Piece top = open.top();
        qint64 end = top.hi;
        if (next < pieces.size() && pieces[next].lo <= end)
            end = pieces[next].lo - 1;
        Append(out, at, end, top.value);
        at = end + 1;
    }
}

enum class Reaching { Enough, TooFew, TooManyWays };

// Keeps the `most` pieces from `first` on that land the most jumps so far,
// of those alike the ones that move the least, in their order.
void KeepLeading(Pieces &pieces, std::size_t first, std::size_t most, std::vector<std::size_t> &order)
{
    if (pieces.size() - first <= most)
        return;
    order.resize(pieces.size() - first);
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = first + i;
    const auto movedLeast = [&pieces](std::size_t i) {
        return std::abs(std::clamp<qint64>(0, pieces[i].lo, pieces[i].hi));
    };
    std::nth_element(order.begin(), order.begin() + std::ptrdiff_t(most), order.end(),
                     [&](std::size_t a, std::size_t b) {
                         if (pieces[a].value != pieces[b].value)
                             return pieces[a].value > pieces[b].value;
                         return movedLeast(a) < movedLeast(b);
                     });
    order.resize(most);
    std::sort(order.begin(), order.end());
    std::size_t kept = first;
    for (const std::size_t i : order)
        pieces[kept++] = pieces[i];
    pieces.resize(kept);
}

// Every offset each beginning may stand at, with how many jumps the ways
// to it land, giving up the ways that cannot land `enough` jumps; with
// `leading`, also all but that many ways at each beginning that land the
// most so far. Whether some way to the last beginning lands them; or that
// the ways kept grew past `room` pieces.
Reaching Reach(const Problem &problem, const Addresses &addresses, const std::vector<std::vector<Leap>> &leapsTo,
               const std::vector<qsizetype> &farthestLeap, qint64 enough, std::size_t room, std::size_t leading,
               Reached &reached)
{
    std::vector<std::size_t> order;
    const qsizetype count = problem.beginnings.size();
    // A guess that gives way more room costs more pieces: a few times the
    // last guess's, room enough not to grow the list piece by piece.
    reached.pieces.reserve(4 * reached.pieces.size() + std::size_t(count));
    reached.pieces.assign(1, {0, 0, 0});
    reached.from.reserve(std::size_t(count) + 1);
    reached.from.assign(1, 0);
    reached.from.push_back(1);
    // How far a leap from a beginning still reached may take a way.
    qsizetype leapsReach = farthestLeap[0];
    Pieces widened;
    Pieces sources;
    Pieces covered;
    std::vector<std::size_t> open;
    for (qsizetype k = 0; k + 1 < count; ++k) {
        if (reached.Empty(k) && k >= leapsReach)
            return Reaching::TooFew;
        if (reached.pieces.size() > room)
            return Reaching::TooManyWays;
        const Span &span = problem.spans.at(k);
        Widened(reached.pieces, reached.Begin(k), reached.End(k), span.fewer, span.more, widened, open);
        const Pieces *envelope = &widened;
        if (!leapsTo[k + 1].empty()) {
            sources = widened;
            for (const Leap &leap : leapsTo[k + 1]) {
                for (std::size_t i = reached.Begin(leap.from); i < reached.End(leap.from); ++i) {
                    const Piece &piece = reached.pieces[i];
                    sources.push_back({piece.lo + leap.bytes, piece.hi + leap.bytes, piece.value});
                }
            }
            Envelope(sources, covered);
            envelope = &covered;
        }
        const qint64 at = problem.beginnings.at(k + 1);
        // Past an offset whose piece cannot land enough jumps any more, as
        // no beginning after stands before it; a jump at the offset itself
        // lands here, none before it after here.
        const auto keep = [&](qint64 lo, qint64 hi, qint64 value, qint64 past) {
            hi = std::min(hi, addresses.LastWithAtLeast(enough - value) - at - past);
            if (lo <= hi)
                Append(reached.pieces, lo, hi, value, reached.End(k));
        };
        // The pieces come in order of their offsets, so the addresses they
        // cover are found by walking on.
        qsizetype first = envelope->empty() ? 0 : addresses.Within(at + envelope->front().lo, at).first;
        for (const Piece &piece : *envelope) {
            const qint64 hi = std::min(piece.hi, addresses.LastWithAtLeast(enough - piece.value) - at);
            while (first < addresses.Count() && addresses.Address(first) < at + piece.lo)
                ++first;
            qsizetype last = first;
            while (last < addresses.Count() && addresses.Address(last) <= at + hi)
                ++last;
            qint64 from = piece.lo;
            for (qsizetype i = first; i < last; ++i) {
                const qint64 offset = addresses.Address(i) - at;
                if (offset > from)
                    keep(from, offset - 1, piece.value, 1);
                keep(offset, offset, piece.value + addresses.Weight(i), 1);
                from = offset + 1;
            }
            if (from <= hi)
                keep(from, hi, piece.value, 1);
        }
        if (leading > 0)
            KeepLeading(reached.pieces, reached.End(k), leading, order);
        reached.from.push_back(reached.pieces.size());
        if (!reached.Empty(k + 1))
            leapsReach = std::max(leapsReach, farthestLeap[k + 1]);
    }
    // The last beginning has no jumps after it to land.
    return std::any_of(reached.pieces.cbegin() + std::ptrdiff_t(reached.Begin(count - 1)), reached.pieces.cend(),
                       [enough](const Piece &piece) { return piece.value >= enough; })
               ? Reaching::Enough
               : Reaching::TooFew;
}

std::optional<Solution> Solved(const Problem &problem, bool onlyLandingAll)
{
    const qsizetype count = problem.beginnings.size();
    Solution solution;
    solution.moved.fill(0, count);
    solution.named.fill(false, count);
    solution.leap.fill(-1, count);
    if (count < 2)
        return solution;

    std::vector<std::vector<Leap>> leapsTo(count);
    std::vector<std::vector<qsizetype>> leapIndexTo(count);
    std::vector<qsizetype> farthestLeap(count, 0);
    for (qsizetype i = 0; i < problem.leaps.size(); ++i) {
        const Leap &leap = problem.leaps.at(i);
        if (leap.from >= 0 && leap.from < leap.to && leap.to < count) {
            leapsTo[leap.to].push_back(leap);
            leapIndexTo[leap.to].push_back(i);
            farthestLeap[leap.from] = std::max(farthestLeap[leap.from], leap.to);
        }
    }
    const Addresses addresses(problem, leapsTo);
    // The pieces are kept few by giving up every piece that can no longer
    // land as many jumps as the best way surely lands. That is not known
    // before the end, so it is guessed from above: every jump landing, then
    // one fewer, three fewer, seven, ..., down to what following the nearest
    // landing lands. The first guess some way reaches is the most any way
    // lands, and each guess that none reaches fails early and costs little.
    if (onlyLandingAll) {
        // A jump no beginning can reach does not land.
        qint64 jumps = 0;
        for (const auto &[address, weight] : problem.addresses)
            jumps += address > 0 ? weight : 0;
        if (jumps > addresses.FromOn(0))
            return std::nullopt;
    }
    const qint64 nearest = onlyLandingAll ? addresses.FromOn(0) : NearestLandings(problem, addresses);
    // Where the jumps contradict each other in great numbers (most of them
    // lead nowhere in any reading), the ways that land about as many are
    // many: past this room the search gives up rather than keep the window
    // waiting, a few times what jumps that agree ever need.
    std::size_t room = kPiecesPerBeginning * std::size_t(count) + kPiecesAtLeast;
    Reached reached;
    bool leadingOnly = false;
    for (qint64 missed = 0;; missed = 2 * missed + 1) {
        const qint64 enough = std::max(nearest, addresses.FromOn(0) - missed);
        const Reaching reaching = Reach(problem, addresses, leapsTo, farthestLeap, enough, room, 0, reached);
        if (reaching == Reaching::Enough)
            break;
        if (reaching == Reaching::TooManyWays && !onlyLandingAll) {
            // Jumps that contradict each other in numbers: the ways that
            // land the most so far are followed, as many at each beginning
            // as keep the search linear in the file.
            if (Reach(problem, addresses, leapsTo, farthestLeap, nearest, std::numeric_limits<std::size_t>::max(),
                      kLeadingPieces, reached)
                != Reaching::Enough)
                return std::nullopt;
            leadingOnly = true;
            break;
        }
        if (reaching == Reaching::TooManyWays || enough == nearest)
            return std::nullopt;
        room -= std::min(room, reached.pieces.size());
    }

    // The last beginning where the most jumps landed, as little moved as can
    // be; then back, each beginning as near the one after it as it may be.
    qint64 value = -1;
    qint64 offset = 0;
    for (std::size_t i = reached.Begin(count - 1); i < reached.End(count - 1); ++i) {
        const Piece &piece = reached.pieces[i];
        const qint64 nearest = std::clamp<qint64>(0, piece.lo, piece.hi);
        if (piece.value > value || (piece.value == value && std::abs(nearest) < std::abs(offset))) {
            value = piece.value;
            offset = nearest;
        }
    }
    solution.landed = std::max<qint64>(value, 0);
    solution.landable = addresses.FromOn(0);
    // Where no way lands most of the jumps, the few that land tell nothing
    // of the file: its jumps are garbage, not a program's that a few
    // others contradict.
    if (leadingOnly && 2 * solution.landed <= solution.landable)
        return std::nullopt;
    const auto holds = [&reached](qsizetype k, qint64 at, qint64 wanted) {
        for (std::size_t i = reached.Begin(k); i < reached.End(k); ++i) {
            const Piece &piece = reached.pieces[i];
            if (piece.value == wanted && piece.lo <= at && at <= piece.hi)
                return true;
        }
        return false;
    };
    for (qsizetype k = count - 1; k > 0;) {
        solution.moved[k] = offset;
        const qint64 weight = addresses.WeightAt(problem.beginnings.at(k) + offset);
        solution.named[k] = weight > 0;
        value -= weight;
        const Span &span = problem.spans.at(k - 1);
        std::optional<qint64> before;
        for (std::size_t i = reached.Begin(k - 1); i < reached.End(k - 1); ++i) {
            const Piece &piece = reached.pieces[i];
            if (piece.value != value || piece.hi < offset - span.more || piece.lo > offset - span.fewer)
                continue;
            const qint64 nearest = std::clamp(offset, std::max(piece.lo, offset - span.more),
                                              std::min(piece.hi, offset - span.fewer));
            if (!before || std::abs(offset - nearest) < std::abs(offset - *before))
                before = nearest;
        }
        if (before) {
            offset = *before;
            --k;
            continue;
        }
        // Each offset kept was reached from one before it: by a leap here.
        qsizetype from = k - 1;
        for (std::size_t i = 0; i < leapsTo[k].size(); ++i) {
            const Leap &leap = leapsTo[k][i];
            if (holds(leap.from, offset - leap.bytes, value)) {
                solution.leap[k] = leapIndexTo[k][i];
                from = leap.from;
                offset -= leap.bytes;
                break;
            }
        }
        // The beginnings the leap passed stand in the section it began in.
        for (qsizetype between = from + 1; between < k; ++between)
            solution.moved[between] = offset;
        k = from;
    }
    return solution;
}

} // namespace

QList<std::pair<qint64, int>> CountAddresses(QList<qint64> addresses)
{
    std::sort(addresses.begin(), addresses.end());
    QList<std::pair<qint64, int>> counted;
    for (const qint64 address : std::as_const(addresses)) {
        if (!counted.isEmpty() && counted.last().first == address)
            ++counted.last().second;
        else
            counted.append({address, 1});
    }
    return counted;
}

std::optional<Solution> Solve(const Problem &problem)
{
    return Solved(problem, false);
}

std::optional<Solution> SolveLandingAll(const Problem &problem)
{
    return Solved(problem, true);
}

} // namespace JumpArithmetic
