#include "rm4/editor/Rm4Reading.h"

#include <algorithm>
#include <vector>

namespace Rm4Reading {

namespace {

// The stretches that lie in span k: after beginning k, up to and including
// the one just before beginning k + 1 (or to the file's end).
std::pair<qsizetype, qsizetype> StretchesOfSpan(const Rm4Layout::Layout &layout, qsizetype k)
{
    const qsizetype first = layout.beginnings.at(k).stretch + 1;
    const qsizetype end = k + 1 < layout.beginnings.size() ? layout.beginnings.at(k + 1).stretch + 1
                                                            : layout.stretches.size();
    return {first, end};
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

// The fewest bytes a stretch may have held.
qsizetype Shortest(const Rm4Layout::Stretch &stretch, LoneLineEnds lone)
{
    return lone == LoneLineEnds::CutOrByte ? stretch.shortest : std::min(stretch.bytes, 2 * stretch.fewest);
}

// Gives the stretches `more` bytes beyond their first reading (fewer when
// negative), as the header of ReadingFor says: whole line ends before single
// bytes.
void Distribute(const Rm4Layout::Layout &layout, QList<qsizetype> stretches, qint64 more, LoneLineEnds lone,
                Rm4Layout::Reading &reading)
{
    if (more == 0)
        return;
    const bool growing = more > 0;
    std::stable_sort(stretches.begin(), stretches.end(), [&layout, growing](qsizetype a, qsizetype b) {
        const int rankA = Rank(layout.stretches.at(a).place, growing);
        const int rankB = Rank(layout.stretches.at(b).place, growing);
        return rankA != rankB ? rankA < rankB : a > b;
    });
    qint64 left = growing ? more : -more;
    const auto room = [&](qsizetype s) {
        const Rm4Layout::Stretch &stretch = layout.stretches.at(s);
        return qint64(growing ? stretch.longest - reading.bytes.at(s) : reading.bytes.at(s) - Shortest(stretch, lone));
    };
    const auto give = [&](qsizetype s, qint64 bytes) {
        reading.bytes[s] += growing ? bytes : -bytes;
        left -= bytes;
    };
    for (const qsizetype s : std::as_const(stretches)) {
        if (left < 2)
            break;
        give(s, std::min(room(s), left) & ~qint64(1));
    }
    for (const qsizetype s : std::as_const(stretches)) {
        if (left == 0)
            break;
        give(s, std::min(room(s), left));
    }
}

} // namespace

JumpArithmetic::Problem ProblemFor(const Rm4Layout::Layout &layout, const QList<std::pair<qint64, int>> &addresses,
                                   const QList<JumpArithmetic::Leap> &rewritten, LoneLineEnds lone)
{
    JumpArithmetic::Problem problem;
    problem.addresses = addresses;
    const qsizetype count = layout.beginnings.size();
    problem.beginnings.reserve(count);
    for (const Rm4Layout::Beginning &beginning : layout.beginnings)
        problem.beginnings.append(beginning.offset);
    problem.spans.resize(std::max<qsizetype>(count - 1, 0));
    for (qsizetype k = 0; k + 1 < count; ++k) {
        JumpArithmetic::Span &span = problem.spans[k];
        const auto [first, end] = StretchesOfSpan(layout, k);
        for (qsizetype s = first; s < end; ++s) {
            const Rm4Layout::Stretch &stretch = layout.stretches.at(s);
            span.fewer += Shortest(stretch, lone) - stretch.bytes;
            span.more += stretch.longest - stretch.bytes;
        }
    }
    const auto leap = [&problem](const JumpArithmetic::Leap &leap) {
        // A count the span before a beginning may hold anyway is no other.
        if (leap.to == leap.from + 1 && leap.bytes >= problem.spans.at(leap.from).fewer
            && leap.bytes <= problem.spans.at(leap.from).more)
            return;
        problem.leaps.append(leap);
    };
    // A program that counted the marks in its offsets.
    if (layout.marks > 0 && count > 1)
        leap({0, 1, layout.marks});
    for (const JumpArithmetic::Leap &section : rewritten)
        leap(section);
    return problem;
}

bool HasChoice(const JumpArithmetic::Problem &problem)
{
    return !problem.leaps.isEmpty()
           || std::any_of(problem.spans.cbegin(), problem.spans.cend(), [](const JumpArithmetic::Span &span) {
                  return span.fewer != 0 || span.more != 0;
              });
}

Rm4Layout::Reading ReadingFor(const Rm4Layout::Layout &layout, const JumpArithmetic::Problem &problem,
                              const JumpArithmetic::Solution &solution, LoneLineEnds lone)
{
    Rm4Layout::Reading reading = Rm4Layout::FirstReading(layout);
    const qsizetype count = layout.beginnings.size();
    // Past the last beginning a jump names, nothing tells a reading.
    qsizetype lastNamed = 0;
    for (qsizetype k = 0; k < count; ++k) {
        if (solution.named.at(k))
            lastNamed = k;
    }
    // The spans a leap passed keep the first reading: the leap says what
    // they held.
    std::vector<bool> leapt(std::size_t(count), false);
    for (qsizetype k = 1; k <= lastNamed; ++k) {
        if (solution.leap.at(k) < 0)
            continue;
        const JumpArithmetic::Leap &leap = problem.leaps.at(solution.leap.at(k));
        reading.moved[k] = leap.bytes;
        for (qsizetype span = leap.from; span < k; ++span)
            leapt[std::size_t(span)] = true;
    }
    qsizetype from = 0;
    qint64 moved = 0;
    QList<qsizetype> stretches;
    for (qsizetype k = 0; k < lastNamed; ++k) {
        moved += reading.moved.at(k + 1);
        if (!leapt[std::size_t(k)]) {
            const auto [first, end] = StretchesOfSpan(layout, k);
            for (qsizetype s = first; s < end; ++s) {
                if (Shortest(layout.stretches.at(s), lone) < layout.stretches.at(s).longest)
                    stretches.append(s);
            }
        }
        if (solution.named.at(k + 1)) {
            Distribute(layout, stretches, solution.moved.at(k + 1) - solution.moved.at(from) - moved, lone, reading);
            from = k + 1;
            moved = 0;
            stretches.clear();
        }
    }
    for (qsizetype k = 0; k < count; ++k)
        reading.named[k] = solution.named.at(k);
    return reading;
}

} // namespace Rm4Reading
