#include "rm4/file/Rm4Reading.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <queue>
#include <tuple>
#include <vector>

namespace Rm4Reading {

namespace {

using Rm4Grammar::Damage;
using Rm4Grammar::Program;

// How far an unshown shift may move the places after it: more than a lost
// line of a block, so the jumps past one still agree on it.
constexpr qint64 kUnshownReach = 256;
// How far a jump may miss a place and still be taken to name it.
constexpr qint64 kNearMiss = 6;
// The fewest bytes a section and its gap take in the editor's text.
constexpr qint64 kShortestSection = 13;
// A few ways at each place are enough for jumps that agree; jumps drawn at
// random may leave many ways tie, and the time stays linear in the file.
constexpr std::size_t kPiecesAtMost = 64;

// A reading's worth, compared as the objective in the header says. A place
// many jumps name is one place: an address counts once, the jumps that hold
// it only where all else is equal.
struct Score
{
    qint64 led = 0;
    qint64 lost = 0;
    qint64 standing = 0;
    qint64 jumps = 0;
    qint64 unshown = 0;
    qint64 lostToOne = 0;

    auto Ranks() const { return std::tuple(led, -lost, -unshown, -lostToOne, jumps, standing); }
    friend bool operator<(const Score &a, const Score &b) { return a.Ranks() < b.Ranks(); }
    friend bool operator==(const Score &a, const Score &b) { return a.Ranks() == b.Ranks(); }
    friend Score operator+(const Score &a, const Score &b)
    {
        return {a.led + b.led,         a.lost + b.lost,       a.standing + b.standing,
                a.jumps + b.jumps,     a.unshown + b.unshown, a.lostToOne + b.lostToOne};
    }
    friend Score operator-(const Score &a, const Score &b)
    {
        return {a.led - b.led,         a.lost - b.lost,       a.standing - b.standing,
                a.jumps - b.jumps,     a.unshown - b.unshown, a.lostToOne - b.lostToOne};
    }
};

// What an unshown shift costs.
constexpr Score kUnshownShift{-1, 0, 0, 0, 1};

// The shifts lo..hi at a place, each reached with `score`.
struct Piece
{
    qint64 lo = 0;
    qint64 hi = 0;
    Score score;
};

// Every shift a place may stand at, each with the best score of a way to
// it: pieces in order of shift.
struct Step
{
    std::vector<Piece> pieces;

    std::optional<Score> At(qint64 shift) const
    {
        const auto found = std::upper_bound(pieces.cbegin(), pieces.cend(), shift,
                                            [](qint64 s, const Piece &p) { return s < p.lo; });
        if (found != pieces.cbegin() && std::prev(found)->hi >= shift)
            return std::prev(found)->score;
        return std::nullopt;
    }

    Score Best() const
    {
        Score best = pieces.front().score;
        for (const Piece &piece : pieces)
            best = std::max(best, piece.score);
        return best;
    }
};

// The highest score over every shift the pieces cover, each shift once.
std::vector<Piece> Envelope(std::vector<Piece> pieces)
{
    std::sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.lo < b.lo; });
    std::vector<Piece> out;
    const auto lower = [](const Piece &a, const Piece &b) { return a.score < b.score; };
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
        if (!out.empty() && out.back().score == top.score && out.back().hi + 1 == at)
            out.back().hi = end;
        else
            out.push_back({at, end, top.score});
        at = end + 1;
    }
    return out;
}

// The shifts between place k - 1 and place k the damages between them may
// make, as counts beyond their usual bytes; and, where the section before
// place k is a block a save writes at another length, the same shifted by
// that length: the bytes the file gained or lost in it.
// A whole gap with more empty lines than the editor writes may have held
// fewer, as many whole line ends fewer as it has more: never an odd byte,
// for its CR LFs are whole. That count stands as the window's other length
// where no rewritten section takes it, and widens the window where one does.
struct Window
{
    qint64 lo = 0;
    qint64 hi = 0;
    qint64 rewritten = 0;
    bool wholeGap = false;
    bool Holds(qint64 delta) const { return lo <= delta && delta <= hi; }
    bool HoldsRewritten(qint64 delta) const { return rewritten != 0 && Holds(delta - rewritten); }
    void TakeRewritten(qint64 length)
    {
        if (wholeGap) {
            lo += std::min<qint64>(rewritten, 0);
            wholeGap = false;
        }
        rewritten = length;
    }
};

struct Problem
{
    // Each place's offset in the editor's text with every damage read as
    // usual.
    std::vector<qint64> usual;
    // Each place's offset with every damage read as its bytes stand, where
    // they may stand for what the editor wrote.
    std::vector<qint64> asItStands;
    // windows[k] lies between places k - 1 and k.
    std::vector<Window> windows;
    // Per damage: the place it stands before.
    std::vector<qsizetype> before;
};

Problem ProblemOf(const Program &program)
{
    Problem problem;
    const qsizetype places = program.places.size();
    problem.usual.resize(std::size_t(places), 0);
    problem.asItStands.resize(std::size_t(places), 0);
    problem.windows.resize(std::size_t(places));
    problem.before.resize(std::size_t(program.damages.size()), places);
    qint64 moved = 0;
    qint64 movedAsItStands = 0;
    qsizetype d = 0;
    for (qsizetype k = 0; k < places; ++k) {
        const qsizetype at = program.places.at(k).at;
        // A damage that takes no bytes at a place (an opening line lost)
        // stands in the place's own section.
        for (; d < program.damages.size() && program.damages.at(d).to <= at && program.damages.at(d).from < at;
             ++d) {
            const Damage &damage = program.damages.at(d);
            const qint64 asItIs = damage.to - damage.from;
            moved += damage.usual - asItIs;
            if (asItIs < damage.shortest || asItIs > damage.longest)
                movedAsItStands += damage.usual - asItIs;
            // The marks stand before the header: the first block moves.
            const qsizetype place = std::max<qsizetype>(k, 1);
            problem.before[std::size_t(d)] = place;
            if (place < places) {
                Window &window = problem.windows[std::size_t(place)];
                const Rm4Grammar::Place &after = program.places.at(place);
                if (damage.kind == Damage::Kind::Gap && after.gap == d && !after.lineEndAdded && !after.strayBytes
                    && damage.longest == damage.usual && damage.shortest < damage.usual && window.rewritten == 0) {
                    window.rewritten = damage.shortest - damage.usual;
                    window.wholeGap = true;
                    continue;
                }
                window.lo += damage.shortest - damage.usual;
                window.hi += damage.longest - damage.usual;
            }
        }
        problem.usual[std::size_t(k)] = k == 0 ? 0 : at + moved;
        problem.asItStands[std::size_t(k)] = k == 0 ? 0 : at + movedAsItStands;
    }
    // A program may have counted the marks before it in its offsets.
    if (places > 1 && program.marks > 0)
        problem.windows[1].TakeRewritten(program.marks);
    return problem;
}

// What the blocks a save writes anew tell of a place: a section that stood
// a few bytes longer or shorter in the editor's text.
void AddRewritten(Problem &problem, const QList<qsizetype> &savedBytes)
{
    const qsizetype places = qsizetype(problem.usual.size());
    for (qsizetype k = 1; k + 1 < places && k < savedBytes.size(); ++k) {
        const qint64 rewritten =
            savedBytes.at(k) - (problem.usual[std::size_t(k + 1)] - problem.usual[std::size_t(k)]);
        if (savedBytes.at(k) >= 0 && std::abs(rewritten) <= kUnshownReach && rewritten != 0)
            problem.windows[std::size_t(k + 1)].TakeRewritten(rewritten);
    }
}

class Solver
{
public:
    Solver(const Problem &problem, const QList<std::pair<qint64, int>> &addresses)
        : mProblem(problem)
    {
        for (const auto &[address, weight] : addresses) {
            if (address > 0) {
                mAddress.push_back(address);
                mWeight.push_back(weight);
            }
        }
        // The shifts the damages the bytes show can make, each place.
        mShownLo.resize(mProblem.windows.size(), 0);
        mShownHi.resize(mProblem.windows.size(), 0);
        for (std::size_t k = 1; k < mProblem.windows.size(); ++k) {
            const Window &window = mProblem.windows[k];
            mShownLo[k] = mShownLo[k - 1] + window.lo + std::min<qint64>(window.rewritten, 0);
            mShownHi[k] = mShownHi[k - 1] + window.hi + std::max<qint64>(window.rewritten, 0);
        }
    }

    // The shift each place stands at, and whether the shift before it is
    // unshown.
    std::pair<std::vector<qint64>, std::vector<bool>> Solve() const;

    // How many jumps hold the address.
    qint64 WeightAt(qint64 address) const
    {
        const auto found = std::lower_bound(mAddress.cbegin(), mAddress.cend(), address);
        return found != mAddress.cend() && *found == address ? mWeight[std::size_t(found - mAddress.cbegin())] : 0;
    }

private:
    Score VoteAt(qsizetype k, qint64 shift) const
    {
        return VoteAt(k, shift, WeightAt(mProblem.usual[std::size_t(k)] + shift));
    }
    Score VoteAt(qsizetype k, qint64 shift, qint64 weight) const
    {
        if (weight > 0 && !Shown(k, shift) && NearlyNamesAnother(k, mProblem.usual[std::size_t(k)] + shift))
            weight = 0;
        const qint64 landed = weight > 0 ? 1 : 0;
        const qint64 given = Lost(k, shift, weight);
        return {landed, given >= 2 ? 1 : 0, shift == 0 ? landed : 0, weight, 0, given == 1 ? 1 : 0};
    }
    // Whether the damages the bytes show before place k, and a few bytes a
    // jump may miss by, can make the shift.
    bool Shown(qsizetype k, qint64 shift) const
    {
        return mShownLo[std::size_t(k)] - kNearMiss <= shift && shift <= mShownHi[std::size_t(k)] + kNearMiss;
    }
    // Whether the address misses another place than k, as the file
    // stands, by a few bytes: a stale jump, or one a damage just before
    // that place moved, which an unshown shift never leads elsewhere.
    bool NearlyNamesAnother(qsizetype k, qint64 address) const
    {
        const auto near = std::lower_bound(mProblem.usual.cbegin(), mProblem.usual.cend(), address - kNearMiss);
        for (auto place = near; place != mProblem.usual.cend() && *place <= address + kNearMiss; ++place) {
            if (*place != address && place - mProblem.usual.cbegin() != k)
                return true;
        }
        return false;
    }
    // How many jumps place k, at the shift, gives up that land on it as the
    // file stands (its damages read as usual, or its bytes as they are),
    // with fewer than two jumps agreeing on the shift instead.
    qint64 Lost(qsizetype k, qint64 shift, qint64 weight) const
    {
        const qint64 at = mProblem.usual[std::size_t(k)] + shift;
        qint64 given = 0;
        for (const qint64 standing : {mProblem.usual[std::size_t(k)], mProblem.asItStands[std::size_t(k)]}) {
            if (weight < 2 && at != standing)
                given = std::max(given, WeightAt(standing));
        }
        return given;
    }
    // How many jumps land on place k as the file stands.
    qint64 StandingWeight(qsizetype k) const
    {
        return std::max(WeightAt(mProblem.usual[std::size_t(k)]), WeightAt(mProblem.asItStands[std::size_t(k)]));
    }
    Step Next(qsizetype k, const Step &previous) const;
    // How far an unshown shift before place k may move it back: the place
    // stays after the one before in the editor's text.
    qint64 UnshownDown(qsizetype k) const
    {
        const qint64 span = mProblem.usual[std::size_t(k)] - mProblem.usual[std::size_t(k - 1)];
        return std::min(kUnshownReach, span - kShortestSection);
    }

    const Problem &mProblem;
    std::vector<qint64> mAddress;
    std::vector<qint64> mWeight;
    std::vector<qint64> mShownLo;
    std::vector<qint64> mShownHi;
};

Step Solver::Next(qsizetype k, const Step &previous) const
{
    const Window &window = mProblem.windows[std::size_t(k)];
    // A way that leads fewer than the best way with an unshown shift more
    // never leads more than it.
    const qint64 least = previous.Best().led + kUnshownShift.led;
    const qint64 down = UnshownDown(k);
    std::vector<Piece> reached;
    reached.reserve(previous.pieces.size() * 3);
    for (const Piece &piece : previous.pieces) {
        if (piece.score.led < least)
            continue;
        reached.push_back({piece.lo + window.lo, piece.hi + window.hi, piece.score});
        if (window.rewritten != 0)
            reached.push_back(
                {piece.lo + window.lo + window.rewritten, piece.hi + window.hi + window.rewritten, piece.score});
        // An unshown shift, where jumps past it may agree on one.
        reached.push_back({piece.lo - down, piece.hi + kUnshownReach, piece.score + kUnshownShift});
    }
    std::vector<Piece> widened = Envelope(std::move(reached));
    std::erase_if(widened, [least](const Piece &piece) { return piece.score.led < least; });
    // Pieces that land about as many are kept, the best first, so jumps at
    // random cannot make the ways many.
    if (widened.size() > kPiecesAtMost) {
        std::vector<Piece> kept = widened;
        std::nth_element(kept.begin(), kept.begin() + kPiecesAtMost - 1, kept.end(),
                         [](const Piece &a, const Piece &b) { return b.score < a.score; });
        const Score fewest = kept[kPiecesAtMost - 1].score;
        std::erase_if(widened, [&fewest](const Piece &piece) { return piece.score < fewest; });
    }

    // The jumps that land at this place, each on the piece of its shift;
    // every shift no jump names gives up those that land as the file stands.
    const qint64 usual = mProblem.usual[std::size_t(k)];
    const qint64 standing = StandingWeight(k);
    const Score idle{0, standing >= 2 ? 1 : 0, 0, 0, 0, standing == 1 ? 1 : 0};
    const auto first = std::lower_bound(mAddress.cbegin(), mAddress.cend(), usual + widened.front().lo);
    const auto last = std::upper_bound(first, mAddress.cend(), usual + widened.back().hi);
    Step step;
    std::vector<Piece> &out = step.pieces;
    out.reserve(widened.size() + std::size_t(last - first) * 2);
    const auto unvoted = [&out, &idle](qint64 lo, qint64 hi, const Score &score) {
        out.push_back({lo, hi, score + idle});
    };
    // The widened pieces in order; `rest` the part of the current one not
    // yet passed.
    auto piece = widened.cbegin();
    Piece rest;
    bool inRest = false;
    for (auto address = first; address != last; ++address) {
        const qint64 shift = *address - usual;
        while (true) {
            if (!inRest && piece != widened.cend()) {
                rest = *piece++;
                inRest = true;
            }
            if (!inRest || rest.hi >= shift)
                break;
            unvoted(rest.lo, rest.hi, rest.score);
            inRest = false;
        }
        if (!inRest || rest.lo > shift)
            continue;
        if (rest.lo < shift)
            unvoted(rest.lo, shift - 1, rest.score);
        out.push_back({shift, shift, rest.score + VoteAt(k, shift, mWeight[std::size_t(address - mAddress.cbegin())])});
        if (rest.hi == shift)
            inRest = false;
        else
            rest.lo = shift + 1;
    }
    if (inRest)
        unvoted(rest.lo, rest.hi, rest.score);
    for (; piece != widened.cend(); ++piece)
        unvoted(piece->lo, piece->hi, piece->score);
    return step;
}

std::pair<std::vector<qint64>, std::vector<bool>> Solver::Solve() const
{
    const qsizetype count = qsizetype(mProblem.usual.size());
    std::vector<Step> steps(static_cast<std::size_t>(count));
    steps[0].pieces.push_back({0, 0, {}});
    for (qsizetype k = 1; k < count; ++k)
        steps[std::size_t(k)] = Next(k, steps[std::size_t(k - 1)]);
    std::vector<qint64> shift(std::size_t(count), 0);
    std::vector<bool> unshown(std::size_t(count), false);
    // The best way's last place, as little moved as can be; then back, each
    // place as near the one after it as it may be.
    const Step &lastStep = steps.back();
    const Score best = lastStep.Best();
    qint64 at = 0;
    bool found = false;
    for (const Piece &piece : lastStep.pieces) {
        if (!(piece.score == best))
            continue;
        const qint64 nearest = std::clamp<qint64>(0, piece.lo, piece.hi);
        if (!found || std::abs(nearest) < std::abs(at))
            at = nearest;
        found = true;
    }
    for (qsizetype k = count - 1; k > 0; --k) {
        shift[std::size_t(k)] = at;
        const Step &step = steps[std::size_t(k)];
        const Step &previous = steps[std::size_t(k - 1)];
        const Score before = *step.At(at) - VoteAt(k, at);
        const Window &window = mProblem.windows[std::size_t(k)];
        // A shown shift, as small as can be; a rewritten section's only
        // where the damages alone cannot make it.
        std::optional<qint64> from;
        for (const qint64 rewritten : {qint64(0), window.rewritten}) {
            for (const Piece &piece : previous.pieces) {
                const qint64 lo = std::max(piece.lo, at - rewritten - window.hi);
                const qint64 hi = std::min(piece.hi, at - rewritten - window.lo);
                if (!(piece.score == before) || lo > hi)
                    continue;
                const qint64 nearest = std::clamp(at - rewritten, lo, hi);
                if (!from || std::abs(at - rewritten - nearest) < std::abs(at - rewritten - *from))
                    from = nearest;
            }
            if (from || window.rewritten == 0)
                break;
        }
        if (!from) {
            // An unshown shift, as small as can be.
            unshown[std::size_t(k)] = true;
            const qint64 down = UnshownDown(k);
            for (const Piece &piece : previous.pieces) {
                const qint64 lo = std::max(piece.lo, at - kUnshownReach);
                const qint64 hi = std::min(piece.hi, at + down);
                if (!(piece.score + kUnshownShift == before) || lo > hi)
                    continue;
                const qint64 nearest = std::clamp(at, lo, hi);
                if (!from || std::abs(at - nearest) < std::abs(at - *from))
                    from = nearest;
            }
        }
        at = from.value_or(0);
    }
    return {shift, unshown};
}

// Where a count the jumps tell is likeliest, as the header says.
int Rank(const Damage &damage, bool growing)
{
    using P = Damage::Setting;
    switch (damage.place) {
    case P::InComment: return growing ? 0 : 1;
    case P::BeforeSection: return growing ? 1 : 2;
    case P::InSection: return growing ? 2 : 0;
    }
    return 2;
}

// Gives the damages `more` bytes beyond their usual ones (fewer when
// negative): whole line ends before single bytes, an inserted byte last.
void ShareOut(const Program &program, std::vector<qsizetype> damages, qint64 more, QList<qsizetype> &bytes)
{
    if (more == 0 || damages.empty())
        return;
    const bool growing = more > 0;
    std::stable_sort(damages.begin(), damages.end(), [&](qsizetype a, qsizetype b) {
        const int rankA = Rank(program.damages.at(a), growing);
        const int rankB = Rank(program.damages.at(b), growing);
        return rankA != rankB ? rankA < rankB : a > b;
    });
    qint64 left = growing ? more : -more;
    for (const bool inserted : {false, true}) {
        const auto room = [&](qsizetype d) -> qint64 {
            const Damage &damage = program.damages.at(d);
            if (growing)
                return inserted ? 0 : damage.longest - bytes.at(d);
            return bytes.at(d) - (inserted ? damage.shortest : std::max(damage.shortestKept, damage.shortest));
        };
        for (const bool whole : {true, false}) {
            for (const qsizetype d : damages) {
                if (left == 0 || (whole && left < 2))
                    break;
                qint64 given = std::max<qint64>(std::min(room(d), left), 0);
                if (whole)
                    given &= ~qint64(1);
                bytes[d] += growing ? given : -given;
                left -= given;
            }
        }
    }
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

Reading Read(const Program &program, const QList<std::pair<qint64, int>> &addresses,
             const QList<qsizetype> &savedBytes)
{
    return Read(program, addresses, [&savedBytes] { return savedBytes; });
}

Reading Read(const Program &program, const QList<std::pair<qint64, int>> &addresses,
             const std::function<QList<qsizetype>()> &savedBytes, const QList<qsizetype> *usualBytes)
{
    Reading reading;
    reading.bytes = usualBytes ? *usualBytes : Rm4Grammar::UsualBytes(program);
    Problem problem = ProblemOf(program);
    reading.at.reserve(program.places.size());
    for (const qint64 usual : problem.usual)
        reading.at.append(usual);
    if (program.places.size() < 2)
        return reading;
    // Where every jump names a place as the file stands, no reading leads
    // more, and none moves less.
    const bool everyOneStands = std::all_of(addresses.cbegin(), addresses.cend(), [&](const auto &address) {
        return address.first <= 0 || std::binary_search(problem.usual.cbegin(), problem.usual.cend(), address.first);
    });
    if (everyOneStands)
        return reading;
    AddRewritten(problem, savedBytes());

    const Solver solver(problem, addresses);
    const auto [shift, unshown] = solver.Solve();
    const qsizetype count = program.places.size();
    std::vector<std::vector<qsizetype>> between(static_cast<std::size_t>(count));
    for (qsizetype d = 0; d < program.damages.size(); ++d) {
        const qsizetype place = problem.before[std::size_t(d)];
        if (place < count)
            between[std::size_t(place)].push_back(d);
    }
    // Only the places a jump lands on tell the shifts. Between two of them
    // the shift is shared out among every damage between, as the header
    // says; an unshown one stands where the jumps begin to miss, just past
    // the first of them. Past the last, nothing tells otherwise.
    std::vector<qint64> unshownAt(static_cast<std::size_t>(count), 0);
    qsizetype from = 0;
    for (qsizetype k = 1; k < count; ++k) {
        if (solver.WeightAt(problem.usual[std::size_t(k)] + shift[std::size_t(k)]) == 0)
            continue;
        qint64 shown = 0;
        std::vector<qsizetype> damages;
        for (qsizetype j = from + 1; j <= k; ++j) {
            const qint64 delta = shift[std::size_t(j)] - shift[std::size_t(j - 1)];
            const Window &window = problem.windows[std::size_t(j)];
            if (!unshown[std::size_t(j)] && !window.Holds(delta) && window.HoldsRewritten(delta)) {
                // The rewritten section's bytes stand where it does.
                unshownAt[std::size_t(j)] += window.rewritten;
                shown += delta - window.rewritten;
            } else if (!unshown[std::size_t(j)]) {
                shown += delta;
            }
            damages.insert(damages.end(), between[std::size_t(j)].cbegin(), between[std::size_t(j)].cend());
        }
        ShareOut(program, damages, shown, reading.bytes);
        qint64 rewritten = 0;
        for (qsizetype j = from + 1; j <= k; ++j)
            rewritten += unshownAt[std::size_t(j)];
        unshownAt[std::size_t(from + 1)] += shift[std::size_t(k)] - shift[std::size_t(from)] - shown - rewritten;
        from = k;
    }
    qint64 moved = 0;
    for (qsizetype k = 1; k < count; ++k) {
        for (const qsizetype d : between[std::size_t(k)])
            moved += reading.bytes.at(d) - program.damages.at(d).usual;
        moved += unshownAt[std::size_t(k)];
        reading.at[k] = problem.usual[std::size_t(k)] + moved;
    }
    return reading;
}

} // namespace Rm4Reading
