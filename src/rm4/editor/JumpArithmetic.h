#pragma once

#include <QList>

#include <optional>

#include <utility>

// Where the sections of a damaged program stood when the editor wrote it,
// told by the addresses its jumps hold. Each place a section may begin has
// an offset in the file as read; between two such places the editor's text
// may have held a few bytes more or fewer than read (the stretches of line
// ends between may stand for more or fewer bytes, within known bounds), or
// a whole other count (a block as a save writes it). The offsets
// whose beginnings the most jumps name are the editor's: they are found for
// the whole file at once, by dynamic programming over the beginnings with
// the offset as its state.
namespace JumpArithmetic {

// What the editor's text may have held between one beginning and the next,
// beyond what was read: any count from `fewer` to `more` (fewer <= 0 <=
// more).
struct Span
{
    qint64 fewer = 0;
    qint64 more = 0;
};

// Another count the editor's text may have held from beginning `from` to
// beginning `to`: `bytes` more than read, the beginnings between standing
// in the one section with `from` (its block as a save writes it, or a mark
// counted before the first block).
struct Leap
{
    qsizetype from = 0;
    qsizetype to = 0;
    qint64 bytes = 0;
};

// Addresses counted: each one once, with how many of the list hold it, in
// ascending order.
QList<std::pair<qint64, int>> CountAddresses(QList<qint64> addresses);

struct Problem
{
    // The offset of each beginning as read; the first is the file's start.
    QList<qint64> beginnings;
    // spans[k] lies between beginnings k and k + 1.
    QList<Span> spans;
    QList<Leap> leaps;
    // Every address a jump holds with how many jumps hold it, in ascending
    // order of address.
    QList<std::pair<qint64, int>> addresses;
};

struct Solution
{
    // How many bytes the editor's text held more than read before each
    // beginning.
    QList<qint64> moved;
    // Per beginning: the index of the leap that reached it, -1 when the span
    // before it did (within its bounds).
    QList<qsizetype> leap;
    // Per beginning: whether a jump names it.
    QList<bool> named;
    // How many jumps name a beginning, and how many could name one at all
    // (their addresses within reach of some beginning).
    qint64 landed = 0;
    qint64 landable = 0;
};

// Where the most jumps land. Of the ways that land as many, the one that
// moves the least: each beginning as close to where the one after it stood
// as it can be, and reached by its span rather than by a leap. Where jumps
// that contradict each other make too many ways land about as many to
// weigh them all, the ways that land the most so far are followed, a few
// at each beginning, so the time stays linear in the file; nothing where
// the way found lands no more than half of the jumps, which are then no
// program's but garbage.
std::optional<Solution> Solve(const Problem &problem);

// The same where every jump (with an address past the file's start) lands:
// nothing where that cannot be. It costs little either way.
std::optional<Solution> SolveLandingAll(const Problem &problem);

} // namespace JumpArithmetic
