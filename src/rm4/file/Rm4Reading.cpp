#include "rm4/file/Rm4Reading.h"

#include "rm4/file/Rm4ReadingShares.h"
#include "rm4/file/Rm4ReadingWays.h"

#include <algorithm>
#include <limits>
#include <optional>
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

using Rm4ReadingWays::At;
using Rm4ReadingWays::Best;
using Rm4ReadingWays::Envelope;
using Rm4ReadingWays::Overlapping;
using Rm4ReadingWays::Piece;
using Rm4ReadingWays::Score;
using Rm4ReadingWays::Step;

// What an unshown shift costs.
constexpr Score kUnshownShift{-1, 0, 0, 0, 1};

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
    // Whether `usual` ascends: a damage across a place's start may leave a
    // place before the one it follows.
    bool inOrder = true;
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
    problem.inOrder = std::is_sorted(problem.usual.cbegin(), problem.usual.cend());
    return problem;
}

// What the blocks a save writes anew tell of a place: a section that stood
// longer or shorter in the editor's text, by the bytes the save leaves out
// or puts back (its tag line written twice over, however many times).
void AddRewritten(Problem &problem, const SavedSections &saved)
{
    const qsizetype places = qsizetype(problem.usual.size());
    for (qsizetype k = 1; k + 1 < places; ++k) {
        const qsizetype length = saved.length(k);
        if (length < 0)
            continue;
        const qint64 rewritten = length - (problem.usual[std::size_t(k + 1)] - problem.usual[std::size_t(k)]);
        if (rewritten != 0 && saved.standsForItsSection(k))
            problem.windows[std::size_t(k + 1)].TakeRewritten(rewritten);
    }
}

// The first of the ascending values not below `value`, sought outwards from
// `hint`: what a place asks after lies near what the place before it did.
std::size_t LowerBoundFrom(const std::vector<qint64> &values, std::size_t hint, qint64 value)
{
    const std::size_t count = values.size();
    std::size_t lo = std::min(hint, count);
    std::size_t hi = lo;
    std::size_t stride = 1;
    if (lo < count && values[lo] < value) {
        for (lo = hi = lo + 1; hi < count && values[hi] < value; stride *= 2) {
            lo = hi + 1;
            hi = std::min(count, hi + stride);
        }
    } else {
        while (lo > 0 && values[lo - 1] >= value) {
            hi = lo - 1;
            lo = lo > stride ? lo - stride : 0;
            stride *= 2;
        }
    }
    return std::size_t(std::lower_bound(values.cbegin() + qsizetype(lo), values.cbegin() + qsizetype(hi), value)
                       - values.cbegin());
}

// The first place whose usual offset is not below `value`, sought from the
// place `hint` where the places are in order; where they are not, a search
// from a hint may find another place than one over them all.
std::size_t UsualAtLeast(const Problem &problem, std::size_t hint, qint64 value)
{
    if (!problem.inOrder)
        return std::size_t(std::lower_bound(problem.usual.cbegin(), problem.usual.cend(), value)
                           - problem.usual.cbegin());
    return LowerBoundFrom(problem.usual, hint, value);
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
        // The jumps that land on each place as the file stands.
        mStanding.resize(mProblem.usual.size());
        std::size_t usualHint = 0;
        std::size_t asItStandsHint = 0;
        for (std::size_t k = 0; k < mProblem.usual.size(); ++k)
            mStanding[k] = {WeightAt(mProblem.usual[k], usualHint), WeightAt(mProblem.asItStands[k], asItStandsHint)};
    }

    // The shift each place stands at, and whether the shift before it is
    // unshown.
    std::pair<std::vector<qint64>, std::vector<bool>> Solve();

    // How many jumps hold the address; `hint`, where the last address
    // asked after stood, is moved to where this one does.
    qint64 WeightAt(qint64 address, std::size_t &hint) const
    {
        hint = LowerBoundFrom(mAddress, hint, address);
        return hint < mAddress.size() && mAddress[hint] == address ? mWeight[hint] : 0;
    }

private:
    Score VoteAt(qsizetype k, qint64 shift, qint64 weight) const
    {
        if (weight > 0 && !Shown(k, shift) && NearlyNamesAnother(k, mProblem.usual[std::size_t(k)] + shift))
            weight = 0;
        const qint64 landed = weight > 0 ? 1 : 0;
        const qint64 given = Lost(k, shift, weight);
        const bool givenAsUsual = weight < 2 && shift != 0 && mStanding[std::size_t(k)].first == 1;
        return {landed, given >= 2 ? 1 : 0, shift == 0 ? landed : 0, weight, 0, given == 1 ? 1 : 0, givenAsUsual};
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
        const auto near =
            mProblem.usual.cbegin() + qsizetype(UsualAtLeast(mProblem, std::size_t(k), address - kNearMiss));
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
        const auto [usual, asItStands] = mStanding[std::size_t(k)];
        qint64 given = 0;
        if (weight < 2 && at != mProblem.usual[std::size_t(k)])
            given = usual;
        if (weight < 2 && at != mProblem.asItStands[std::size_t(k)])
            given = std::max(given, asItStands);
        return given;
    }
    // How many jumps land on place k as the file stands.
    qint64 StandingWeight(qsizetype k) const
    {
        return std::max(mStanding[std::size_t(k)].first, mStanding[std::size_t(k)].second);
    }
    // Step k, from step k - 1.
    void Next(qsizetype k);
    Step StepAt(qsizetype k) const { return mSteps[std::size_t(k)]; }
    // Room for `pieces` more pieces that stay where they are.
    std::vector<Piece> &Room(std::size_t pieces);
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
    // Per place: the jumps that land on it, its damages read as usual and
    // as their bytes stand.
    std::vector<std::pair<qint64, qint64>> mStanding;
    // Where the last place's jumps began.
    std::size_t mFirstJump = 0;
    // Every step's pieces, in stores that never move them: a vector grown
    // anew would copy them all, time and again.
    std::vector<std::vector<Piece>> mStores;
    std::vector<Step> mSteps;
    // Room each step uses anew.
    std::vector<Piece> mReached;
    std::vector<Piece> mWidened;
    std::vector<Piece> mOpen;
    std::vector<Piece> mKept;
};

void Solver::Next(qsizetype k)
{
    const Step previous = StepAt(k - 1);
    const Window &window = mProblem.windows[std::size_t(k)];
    // A way that leads fewer than the best way with an unshown shift more
    // never leads more than it.
    const qint64 least = Best(previous).led + kUnshownShift.led;
    const qint64 down = UnshownDown(k);
    mReached.clear();
    for (const Piece &piece : previous) {
        if (piece.score.led < least)
            continue;
        mReached.push_back({piece.lo + window.lo, piece.hi + window.hi, piece.score});
        if (window.rewritten != 0)
            mReached.push_back(
                {piece.lo + window.lo + window.rewritten, piece.hi + window.hi + window.rewritten, piece.score});
        // An unshown shift, where jumps past it may agree on one; below
        // the least, no shift it covers is kept.
        if (piece.score.led + kUnshownShift.led >= least)
            mReached.push_back({piece.lo - down, piece.hi + kUnshownReach, piece.score + kUnshownShift});
    }
    Envelope(mReached, mWidened, mOpen);
    std::vector<Piece> &widened = mWidened;
    std::erase_if(widened, [least](const Piece &piece) { return piece.score.led < least; });
    // Pieces that land about as many are kept, the best first, so jumps at
    // random cannot make the ways many.
    if (widened.size() > kPiecesAtMost) {
        mKept = widened;
        std::nth_element(mKept.begin(), mKept.begin() + kPiecesAtMost - 1, mKept.end(),
                         [](const Piece &a, const Piece &b) { return b.score < a.score; });
        const Score fewest = mKept[kPiecesAtMost - 1].score;
        std::erase_if(widened, [&fewest](const Piece &piece) { return piece.score < fewest; });
    }

    // The jumps that land at this place, each on the piece of its shift;
    // every shift no jump names gives up those that land as the file stands.
    const qint64 usual = mProblem.usual[std::size_t(k)];
    const qint64 standing = StandingWeight(k);
    const Score idle{0, standing >= 2 ? 1 : 0, 0, 0, 0, standing == 1 ? 1 : 0, mStanding[std::size_t(k)].first == 1};
    mFirstJump = LowerBoundFrom(mAddress, mFirstJump, usual + widened.front().lo);
    const auto first = mAddress.cbegin() + qsizetype(mFirstJump);
    const std::size_t end = LowerBoundFrom(mAddress, mFirstJump, usual + widened.back().hi + 1);
    const auto last = mAddress.cbegin() + qsizetype(end);
    std::vector<Piece> &out = Room(widened.size() + std::size_t(last - first) * 2);
    const std::size_t begin = out.size();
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
    mSteps.push_back(Step(out).subspan(begin));
}

std::vector<Piece> &Solver::Room(std::size_t pieces)
{
    // Stores under 64 KiB: the allocator keeps freed blocks that small for
    // the next file, where larger ones go back to the system and come back
    // page by page.
    constexpr std::size_t kStore = 65000 / sizeof(Piece);
    if (mStores.empty() || mStores.back().capacity() - mStores.back().size() < pieces) {
        mStores.emplace_back();
        mStores.back().reserve(std::max(kStore, pieces));
    }
    return mStores.back();
}

std::pair<std::vector<qint64>, std::vector<bool>> Solver::Solve()
{
    const qsizetype count = qsizetype(mProblem.usual.size());
    mStores.clear();
    mSteps.clear();
    mSteps.reserve(std::size_t(count));
    std::vector<Piece> &start = Room(1);
    start.push_back({0, 0, {}});
    mSteps.push_back(Step(start).subspan(start.size() - 1));
    for (qsizetype k = 1; k < count; ++k)
        Next(k);
    std::vector<qint64> shift(std::size_t(count), 0);
    std::vector<bool> unshown(std::size_t(count), false);
    // The best way's last place, as little moved as can be; then back, each
    // place as near the one after it as it may be.
    const Step lastStep = StepAt(count - 1);
    const Score best = Best(lastStep);
    qint64 at = 0;
    bool found = false;
    for (const Piece &piece : lastStep) {
        if (!(piece.score == best))
            continue;
        const qint64 nearest = std::clamp<qint64>(0, piece.lo, piece.hi);
        if (!found || std::abs(nearest) < std::abs(at))
            at = nearest;
        found = true;
    }
    std::size_t hint = mAddress.size();
    for (qsizetype k = count - 1; k > 0; --k) {
        shift[std::size_t(k)] = at;
        const Step previous = StepAt(k - 1);
        const qint64 weight = WeightAt(mProblem.usual[std::size_t(k)] + at, hint);
        const Score before = *At(StepAt(k), at) - VoteAt(k, at, weight);
        const Window &window = mProblem.windows[std::size_t(k)];
        // A shown shift, as small as can be; a rewritten section's only
        // where the damages alone cannot make it.
        std::optional<qint64> from;
        for (const qint64 rewritten : {qint64(0), window.rewritten}) {
            for (const Piece &piece : Overlapping(previous, at - rewritten - window.hi, at - rewritten - window.lo)) {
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
            for (const Piece &piece : Overlapping(previous, at - kUnshownReach, at + down)) {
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
    const SavedSections saved{[&savedBytes](qsizetype place) { return savedBytes.value(place, -1); },
                              [](qsizetype) { return true; }};
    return Read(program, addresses, saved);
}

Reading Read(const Program &program, const QList<std::pair<qint64, int>> &addresses, const SavedSections &saved,
             const QList<qsizetype> *usualBytes)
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
    std::size_t near = 0;
    const bool everyOneStands = std::all_of(addresses.cbegin(), addresses.cend(), [&](const auto &address) {
        if (address.first <= 0)
            return true;
        near = UsualAtLeast(problem, near, address.first);
        return near < problem.usual.size() && problem.usual[near] == address.first;
    });
    if (everyOneStands)
        return reading;
    AddRewritten(problem, saved);

    Solver solver(problem, addresses);
    const auto [shift, unshown] = solver.Solve();
    const qsizetype count = program.places.size();
    // The damages before place k are first[k]..first[k + 1] - 1: each
    // stands before the place it precedes, in the file's order.
    std::vector<qsizetype> first(std::size_t(count) + 1, program.damages.size());
    for (qsizetype d = program.damages.size() - 1; d >= 0; --d)
        first[std::size_t(problem.before[std::size_t(d)])] = d;
    for (qsizetype k = count - 1; k >= 0; --k)
        first[std::size_t(k)] = std::min(first[std::size_t(k)], first[std::size_t(k + 1)]);
    // Only the places a jump lands on tell the shifts. Between two of them
    // the shift is shared out among every damage between, as the header
    // says; an unshown one stands where the jumps begin to miss, just past
    // the first of them. Past the last, nothing tells otherwise.
    std::vector<qint64> unshownAt(static_cast<std::size_t>(count), 0);
    qsizetype from = 0;
    std::size_t hint = 0;
    for (qsizetype k = 1; k < count; ++k) {
        if (solver.WeightAt(problem.usual[std::size_t(k)] + shift[std::size_t(k)], hint) == 0)
            continue;
        qint64 shown = 0;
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
        }
        Rm4ReadingShares::ShareOut(program, first[std::size_t(from + 1)], first[std::size_t(k + 1)], shown, reading.bytes);
        qint64 rewritten = 0;
        for (qsizetype j = from + 1; j <= k; ++j)
            rewritten += unshownAt[std::size_t(j)];
        unshownAt[std::size_t(from + 1)] += shift[std::size_t(k)] - shift[std::size_t(from)] - shown - rewritten;
        from = k;
    }
    qint64 moved = 0;
    for (qsizetype k = 1; k < count; ++k) {
        for (qsizetype d = first[std::size_t(k)]; d < first[std::size_t(k + 1)]; ++d)
            moved += reading.bytes.at(d) - program.damages.at(d).usual;
        moved += unshownAt[std::size_t(k)];
        reading.at[k] = problem.usual[std::size_t(k)] + moved;
    }
    return reading;
}

} // namespace Rm4Reading
