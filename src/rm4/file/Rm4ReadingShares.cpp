/*
 * Spreads a byte count, positive or negative, over a run of damages in repeated passes, the
 * likeliest settings and largest units first, until nothing is left or no damage has room.
 */
#include "rm4/file/Rm4ReadingShares.h"

#include <algorithm>

namespace Rm4ReadingShares {

namespace {

using Rm4Grammar::Damage;
using Rm4Grammar::Program;

// Where a count the jumps tell is likeliest, as Rm4Reading.h says.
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

} // namespace

void ShareOut(const Program &program, qsizetype first, qsizetype last, qint64 more, QList<qsizetype> &bytes)
{
    if (more == 0 || first == last)
        return;
    const bool growing = more > 0;
    qint64 left = growing ? more : -more;
    for (const bool inserted : {false, true}) {
        const auto room = [&](qsizetype d) -> qint64 {
            const Damage &damage = program.damages.at(d);
            if (growing)
                return inserted ? 0 : damage.longest - bytes.at(d);
            // Taking bytes away stops at `shortestKept` in the first round; only the second round
            // goes down to `shortest`.
            return bytes.at(d) - (inserted ? damage.shortest : std::max(damage.shortestKept, damage.shortest));
        };
        for (const bool whole : {true, false}) {
            // The likeliest first; of alike, the one nearest the next place
            // first.
            for (int rank = 0; rank < 3; ++rank) {
                for (qsizetype d = last - 1; d >= first; --d) {
                    if (left == 0 || (whole && left < 2))
                        break;
                    if (Rank(program.damages.at(d), growing) != rank)
                        continue;
                    // Room is negative where `bytes` already stands past its bound, and the floor
                    // of 0 keeps that from moving bytes the wrong way.
                    qint64 given = std::max<qint64>(std::min(room(d), left), 0);
                    // Rounds down to an even count: of 5 bytes, with room for 4 and then 3 at one
                    // rank, this pass gives 4 and the next pass the last 1.
                    if (whole)
                        given &= ~qint64(1);
                    bytes[d] += growing ? given : -given;
                    left -= given;
                }
            }
        }
    }
}

} // namespace Rm4ReadingShares
