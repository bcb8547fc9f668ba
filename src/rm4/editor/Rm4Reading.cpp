#include "rm4/editor/Rm4Reading.h"

#include <QHash>

#include <algorithm>
#include <span>
#include <vector>

namespace Rm4Reading {

namespace {

// What a reading may assume: only damages the bytes show (a CR run, a
// lone CR or LF, a damaged block), or also ones they do not (a comment's
// CR LF standing for two, a line inside a block set apart as a section).
enum class Damages { Shown, Hidden };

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
    Damages damages = Damages::Shown;
    CommentCrLfs crLfs = CommentCrLfs::One;
};

// The stretches after beginning `from` up to and including the one just
// before beginning `to` (both the layout's).
std::pair<qsizetype, qsizetype> StretchesBetween(const Rm4Layout::Layout &layout, qsizetype from, qsizetype to)
{
    return {layout.beginnings.at(from).stretch + 1, layout.beginnings.at(to).stretch + 1};
}

// Where a line end the jumps count is the likeliest: the editor writes an
// empty line in a comment's text; another program may have written more
// empty lines between sections; no one writes one among a block's lines.
// Where the jumps count fewer bytes than read, a lone CR or LF that was
// never a line end (a byte a card replaced) is the likeliest, and fewer
// line ends in a gap, which joins two sections, the least.
int Rank(Rm4Layout::Place place, bool growing)
{
    switch (place) {
    case Rm4Layout::Place::InComment: return growing ? 0 : 1;
    case Rm4Layout::Place::BeforeSection: return growing ? 1 : 2;
    case Rm4Layout::Place::InSection: return growing ? 2 : 0;
    }
    return 2;
}

// The fewest bytes a stretch may have held; without `inserted`, a lone CR
// or LF inside a line holds its byte.
qsizetype Shortest(const Rm4Layout::Stretch &stretch, LoneLineEnds lone, bool inserted = true)
{
    if (lone == LoneLineEnds::Cut)
        return std::min(stretch.bytes, 2 * stretch.fewest);
    return inserted && stretch.mayBeInserted ? 0 : stretch.shortest;
}

// The most bytes a stretch may have held. Before a line the robot reads
// inside its block, what the bytes show gives no line end more than read:
// one more would set the line apart as a section.
qsizetype Longest(const Rm4Layout::Stretch &stretch, Damages damages, CommentCrLfs crLfs)
{
    if (damages == Damages::Shown)
        return stretch.beforeLineInBlock ? stretch.bytes : stretch.longest;
    return crLfs == CommentCrLfs::One ? stretch.longest : Rm4Layout::Longest(stretch);
}

// The rooms a growing stretch gives, in the order they are taken: what the
// stretch shows, then its CR LF read as two, and last the line ends before
// a line the robot reads inside its block. A shrinking one gives what it
// shows (a cut line end, a byte a card replaced), and last a lone CR or LF
// inside a line read as a byte a card inserted.
enum class Room { Shown, WithSplits, BeforeLineInBlock, Inserted };

// Gives the stretches `more` bytes beyond their first reading (fewer when
// negative), as the header of ReadingFor says: whole line ends before single
// bytes, room by room.
void Distribute(const Rm4Layout::Layout &layout, QList<qsizetype> stretches, qint64 more, const Weighing &weighing,
                Rm4Layout::Reading &reading)
{
    if (more == 0)
        return;
    const LoneLineEnds lone = weighing.lone;
    const bool growing = more > 0;
    std::stable_sort(stretches.begin(), stretches.end(), [&layout, growing](qsizetype a, qsizetype b) {
        const int rankA = Rank(layout.stretches.at(a).place, growing);
        const int rankB = Rank(layout.stretches.at(b).place, growing);
        return rankA != rankB ? rankA < rankB : a > b;
    });
    qint64 left = growing ? more : -more;
    const auto give = [&](qsizetype s, qint64 bytes) {
        reading.bytes[s] += growing ? bytes : -bytes;
        left -= bytes;
    };
    static constexpr Room kGrowing[] = {Room::Shown, Room::WithSplits, Room::BeforeLineInBlock};
    static constexpr Room kShrinking[] = {Room::Shown, Room::Inserted};
    for (const Room taken : growing ? std::span<const Room>(kGrowing) : std::span<const Room>(kShrinking)) {
        if (growing && taken != Room::Shown && weighing.damages == Damages::Shown)
            break;
        if (taken == Room::WithSplits && weighing.crLfs == CommentCrLfs::One)
            continue;
        const auto room = [&](qsizetype s) {
            const Rm4Layout::Stretch &stretch = layout.stretches.at(s);
            if (!growing)
                return qint64(reading.bytes.at(s) - Shortest(stretch, lone, taken == Room::Inserted));
            if (stretch.beforeLineInBlock != (taken == Room::BeforeLineInBlock))
                return qint64(0);
            const qsizetype longest = taken == Room::Shown ? stretch.longest : Rm4Layout::Longest(stretch);
            return qint64(longest - reading.bytes.at(s));
        };
        for (const qsizetype s : std::as_const(stretches)) {
            if (left < 2)
                break;
            give(s, std::max<qint64>(std::min(room(s), left), 0) & ~qint64(1));
        }
        for (const qsizetype s : std::as_const(stretches)) {
            if (left == 0)
                break;
            give(s, std::max<qint64>(std::min(room(s), left), 0));
        }
    }
}

// `rewritten` are the sections that may have held other counts: each as a
// save writes it, where it is a block whose damage a save mends.
Weighing WeighingFor(const Rm4Layout::Layout &layout, const QList<std::pair<qint64, int>> &addresses,
                     const QList<JumpArithmetic::Leap> &rewritten, LoneLineEnds lone, Damages damages,
                     CommentCrLfs crLfs)
{
    Weighing weighing;
    weighing.lone = lone;
    weighing.damages = damages;
    weighing.crLfs = crLfs;
    JumpArithmetic::Problem &problem = weighing.problem;
    problem.addresses = addresses;
    const qsizetype count = layout.beginnings.size();
    std::vector<qsizetype> weighed(std::size_t(count), -1);
    for (qsizetype k = 0; k < count; ++k) {
        if (k > 0 && !layout.beginnings.at(k).landable)
            continue;
        weighed[std::size_t(k)] = weighing.beginnings.size();
        weighing.beginnings.append(k);
        problem.beginnings.append(layout.beginnings.at(k).offset);
    }
    const qsizetype weighedCount = weighing.beginnings.size();
    problem.spans.resize(std::max<qsizetype>(weighedCount - 1, 0));
    for (qsizetype w = 0; w + 1 < weighedCount; ++w) {
        JumpArithmetic::Span &span = problem.spans[w];
        const auto [first, end] = StretchesBetween(layout, weighing.beginnings.at(w), weighing.beginnings.at(w + 1));
        for (qsizetype s = first; s < end; ++s) {
            const Rm4Layout::Stretch &stretch = layout.stretches.at(s);
            span.fewer += Shortest(stretch, lone) - stretch.bytes;
            span.more += Longest(stretch, damages, crLfs) - stretch.bytes;
        }
    }
    const auto leap = [&problem, &weighed](const JumpArithmetic::Leap &section) {
        const qsizetype from = weighed[std::size_t(section.from)];
        const qsizetype to = weighed[std::size_t(section.to)];
        if (from < 0 || to < 0)
            return;
        // A count the span before a beginning may hold anyway is no other.
        if (to == from + 1 && section.bytes >= problem.spans.at(from).fewer
            && section.bytes <= problem.spans.at(from).more)
            return;
        problem.leaps.append({from, to, section.bytes});
    };
    // A program that counted the marks in its offsets.
    if (layout.marks > 0 && weighedCount > 1)
        leap({0, weighing.beginnings.at(1), layout.marks});
    for (const JumpArithmetic::Leap &section : rewritten)
        leap(section);
    return weighing;
}

// Whether any reading but the first may be the file's.
bool HasChoice(const Weighing &weighing)
{
    const JumpArithmetic::Problem &problem = weighing.problem;
    return !problem.leaps.isEmpty()
           || std::any_of(problem.spans.cbegin(), problem.spans.cend(), [](const JumpArithmetic::Span &span) {
                  return span.fewer != 0 || span.more != 0;
              });
}

// The reading of the solution. Between two beginnings that jumps name, the
// bytes the stretches between held beyond the first reading are known; they
// go to the stretches where such bytes are the likeliest (Rank), each the
// last first (nearest the beginning that tells them), and to a comment's CR
// LF standing for two only where what the stretches show cannot hold them.
Rm4Layout::Reading ReadingFor(const Rm4Layout::Layout &layout, const Weighing &weighing,
                              const JumpArithmetic::Solution &solution)
{
    const LoneLineEnds lone = weighing.lone;
    const JumpArithmetic::Problem &problem = weighing.problem;
    Rm4Layout::Reading reading = Rm4Layout::FirstReading(layout);
    const qsizetype count = weighing.beginnings.size();
    // Past the last beginning a jump names, nothing tells a reading.
    qsizetype lastNamed = 0;
    for (qsizetype w = 0; w < count; ++w) {
        if (solution.named.at(w))
            lastNamed = w;
    }
    // The spans a leap passed keep the first reading: the leap says what
    // they held.
    std::vector<bool> leapt(std::size_t(count), false);
    for (qsizetype w = 1; w <= lastNamed; ++w) {
        if (solution.leap.at(w) < 0)
            continue;
        const JumpArithmetic::Leap &leap = problem.leaps.at(solution.leap.at(w));
        reading.moved[weighing.beginnings.at(w)] = leap.bytes;
        for (qsizetype span = leap.from; span < w; ++span)
            leapt[std::size_t(span)] = true;
    }
    qsizetype from = 0;
    qint64 moved = 0;
    QList<qsizetype> stretches;
    for (qsizetype w = 0; w < lastNamed; ++w) {
        moved += reading.moved.at(weighing.beginnings.at(w + 1));
        if (!leapt[std::size_t(w)]) {
            const auto [first, end] =
                StretchesBetween(layout, weighing.beginnings.at(w), weighing.beginnings.at(w + 1));
            for (qsizetype s = first; s < end; ++s) {
                const Rm4Layout::Stretch &stretch = layout.stretches.at(s);
                if (Shortest(stretch, lone) < Longest(stretch, weighing.damages, weighing.crLfs))
                    stretches.append(s);
            }
        }
        if (solution.named.at(w + 1)) {
            Distribute(layout, stretches, solution.moved.at(w + 1) - solution.moved.at(from) - moved, weighing,
                       reading);
            from = w + 1;
            moved = 0;
            stretches.clear();
        }
    }
    for (qsizetype w = 0; w < count; ++w)
        reading.named[weighing.beginnings.at(w)] = solution.named.at(w);
    return reading;
}

// Where the sections start under a reading, in the editor's text: the
// beginning that starts at each offset.
QHash<qint64, qsizetype> SectionStarts(const Rm4Layout::Layout &layout, const Rm4Layout::Reading &reading)
{
    const Rm4Layout::Text text = Rm4Layout::Render(QByteArray(), layout, reading, false);
    QHash<qint64, qsizetype> starts;
    starts.reserve(text.starts.size());
    for (qsizetype k = 1; k < text.starts.size(); ++k) {
        if (text.starts.at(k) && !starts.contains(text.offset.at(k)))
            starts.insert(text.offset.at(k), k);
    }
    return starts;
}

// How many of the jumps name a section.
qint64 Landed(const QHash<qint64, qsizetype> &starts, const QList<std::pair<qint64, int>> &addresses)
{
    qint64 landed = 0;
    for (const auto &[address, weight] : addresses)
        landed += address > 0 && starts.contains(address) ? weight : 0;
    return landed;
}

// Whether every jump that names a section under one reading names one
// under the other, the same one where `sameSection`.
bool LandsEveryOne(const QHash<qint64, qsizetype> &one, const QHash<qint64, qsizetype> &other,
                   const QList<std::pair<qint64, int>> &addresses, bool sameSection)
{
    for (const auto &[address, weight] : addresses) {
        const auto before = one.constFind(address);
        if (address <= 0 || before == one.cend())
            continue;
        const auto after = other.constFind(address);
        if (after == other.cend() || (sameSection && *after != *before))
            return false;
    }
    return true;
}

// Whether a damage the bytes do not show could be assumed anywhere.
bool HiddenRoom(const Rm4Layout::Layout &layout, bool splits)
{
    return std::any_of(layout.stretches.cbegin(), layout.stretches.cend(), [splits](const Rm4Layout::Stretch &s) {
        return (s.beforeLineInBlock && s.longest > s.bytes) || (splits && s.split > 0);
    });
}

} // namespace

std::optional<Rm4Layout::Reading> ReadingTold(const Rm4Layout::Layout &layout,
                                              const QList<std::pair<qint64, int>> &addresses,
                                              const QList<JumpArithmetic::Leap> &rewritten, LoneLineEnds lone,
                                              Landing landing, const Rm4Layout::Reading &first,
                                              const QList<std::pair<qint64, int>> &counted, CommentSplits splits)
{
    const auto solve = [](const Weighing &weighing, Landing landing) -> std::optional<JumpArithmetic::Solution> {
        if (!HasChoice(weighing))
            return std::nullopt;
        return landing == Landing::EveryJump ? JumpArithmetic::SolveLandingAll(weighing.problem)
                                             : JumpArithmetic::Solve(weighing.problem);
    };
    // A jump that names a section as the file stands names it in the
    // reading taken. Only jumps that agree outweigh it: where a damage
    // earlier in the file moved the sections, a jump that held another's
    // address may name one as it stands, and most jumps name none.
    const QHash<qint64, qsizetype> standing = SectionStarts(layout, first);
    const qint64 landedAsItStands = Landed(standing, addresses);
    const auto keepsStanding = [&](const QHash<qint64, qsizetype> &starts) {
        return LandsEveryOne(standing, starts, addresses, true);
    };
    // The best reading by what the bytes show, and the sections it starts.
    const Weighing shown = WeighingFor(layout, addresses, rewritten, lone, Damages::Shown, CommentCrLfs::One);
    std::optional<Rm4Layout::Reading> byShown;
    QHash<qint64, qsizetype> shownStarts = standing;
    const auto takeShown = [&](Landing asked) {
        if (const std::optional<JumpArithmetic::Solution> solution = solve(shown, asked)) {
            Rm4Layout::Reading reading = ReadingFor(layout, shown, *solution);
            QHash<qint64, qsizetype> starts = SectionStarts(layout, reading);
            if (keepsStanding(starts) || Landed(starts, addresses) >= landedAsItStands + 2) {
                byShown = std::move(reading);
                shownStarts = std::move(starts);
            }
        }
    };
    takeShown(landing);
    if ((byShown && landing == Landing::EveryJump) || !HiddenRoom(layout, splits == CommentSplits::Weighed))
        return byShown;
    // A damage the bytes do not show is assumed only where jumps agree on
    // it: one jump a few bytes off is what a stale jump looks like. It must
    // land two more of the jumps a save writes anew than the best reading
    // without it, and every one that reading lands.
    if (landing == Landing::EveryJump)
        takeShown(Landing::MostJumps);
    const qint64 landedByShown = Landed(shownStarts, counted);
    qint64 jumps = 0;
    for (const auto &[address, weight] : counted)
        jumps += address > 0 ? weight : 0;
    if (landedByShown + 2 > jumps)
        return landing == Landing::EveryJump ? std::nullopt : byShown;
    const Weighing hidden =
        WeighingFor(layout, splits == CommentSplits::Weighed ? counted : addresses, rewritten, lone, Damages::Hidden,
                    splits == CommentSplits::Weighed ? CommentCrLfs::OneOrTwo : CommentCrLfs::One);
    if (const std::optional<JumpArithmetic::Solution> solution = solve(hidden, landing)) {
        Rm4Layout::Reading reading = ReadingFor(layout, hidden, *solution);
        const QHash<qint64, qsizetype> starts = SectionStarts(layout, reading);
        if (keepsStanding(starts) && Landed(starts, counted) >= landedByShown + 2
            && LandsEveryOne(shownStarts, starts, counted, false))
            return reading;
    }
    return landing == Landing::EveryJump ? std::nullopt : byShown;
}

std::pair<Rm4Layout::Reading, bool> FirstReadingNamed(const Rm4Layout::Layout &layout,
                                                      const QList<std::pair<qint64, int>> &addresses)
{
    QHash<qint64, qsizetype> landableAt;
    landableAt.reserve(layout.beginnings.size());
    for (qsizetype k = 1; k < layout.beginnings.size(); ++k) {
        if (layout.beginnings.at(k).landable)
            landableAt.insert(layout.beginnings.at(k).offset, k);
    }
    Rm4Layout::Reading reading = Rm4Layout::FirstReading(layout);
    bool everyJump = true;
    for (const auto &[address, weight] : addresses) {
        if (address <= 0)
            continue;
        const auto found = landableAt.constFind(address);
        if (found == landableAt.constEnd()) {
            everyJump = false;
            continue;
        }
        // Named only where the name alone sets it apart, so that a file read
        // as it stands is still written as it stands.
        const Rm4Layout::Stretch &before = layout.stretches.at(layout.beginnings.at(*found).stretch);
        if (before.lineEnds < 2 || before.keepsLoneCr)
            reading.named[*found] = true;
    }
    return {reading, everyJump};
}

} // namespace Rm4Reading
