/*
 * Sweeps upward over the shifts with a heap of the pieces open at the current one, best score on
 * top, and writes out disjoint pieces in ascending order, which is the order At searches by.
 */
#include "rm4/file/Rm4ReadingWays.h"

namespace Rm4ReadingWays {

void Envelope(std::vector<Piece> &pieces, std::vector<Piece> &out, std::vector<Piece> &open)
{
    std::sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.lo < b.lo; });
    out.clear();
    open.clear();
    const auto lower = [](const Piece &a, const Piece &b) { return a.score < b.score; };
    std::size_t next = 0;
    qint64 at = pieces.empty() ? 0 : pieces.front().lo;
    while (next < pieces.size() || !open.empty()) {
        if (open.empty())
            at = std::max(at, pieces[next].lo);
        while (next < pieces.size() && pieces[next].lo <= at) {
            open.push_back(pieces[next++]);
            std::push_heap(open.begin(), open.end(), lower);
        }
        // Only an expired top matters: one buried deeper cannot win, and it goes when it surfaces.
        while (!open.empty() && open.front().hi < at) {
            std::pop_heap(open.begin(), open.end(), lower);
            open.pop_back();
        }
        if (open.empty())
            continue;
        const Piece top = open.front();
        qint64 end = top.hi;
        // A piece that starts later may score higher, so the stretch stops before it: 0..10 with a
        // better 4..6 gives 0..3, 4..6, 7..10.
        if (next < pieces.size() && pieces[next].lo <= end)
            end = pieces[next].lo - 1;
        if (!out.empty() && out.back().score == top.score && out.back().hi + 1 == at)
            out.back().hi = end;
        else
            out.push_back({at, end, top.score});
        at = end + 1;
    }
}

} // namespace Rm4ReadingWays
