// The gap before a place: the line ends and stray lines weighed as one, and
// the damages listed for it.

#include "rm4/file/Rm4GrammarScanner.h"

#include <algorithm>

namespace Rm4Grammar {

namespace {

// What a block's opening line held in the editor's text, its line end too.
constexpr qsizetype kOpeningBytes = Medit.size() + LineEnd.size();

} // namespace

template <typename IsStray>
Region Scanner::GapBefore(qsizetype place, qsizetype k, IsStray isStray) const
{
    Region region;
    region.from = place;
    for (; k >= 0; --k) {
        const Passed &passed = mPassed.at(k);
        region.from = passed.from;
        region += passed.measured;
        region.plain = region.plain && passed.measured.plain;
        const QByteArrayView line = mText.sliced(passed.lineFrom, passed.from - passed.lineFrom);
        if (!isStray(k, passed, line, region)) {
            region.lastLine = line;
            break;
        }
        region.plain = false;
        region.stray = true;
        region.longest += line.size();
        region.from = passed.lineFrom;
        region.strayText.prepend(line.data(), line.size());
    }
    return region;
}

Region Scanner::RegionBefore(qsizetype place) const
{
    // The file's first line has no gap above it. A card leaves bytes in a
    // gap's line ends: a short line that a whole gap follows is the
    // section's last.
    Region region = GapBefore(place, mPassed.size() - 1,
                              [this](qsizetype k, const Passed &passed, QByteArrayView line, const Region &region) {
                                  const bool afterStrayOpening = mStrayOpening >= 0 && passed.lineFrom >= mStrayOpening;
                                  return k > 0 && passed.lineFrom > 0
                                         && (IsStrayLine(line) || passed.lineFrom == mStrayOpening)
                                         && (region.most < kGapLineEnds || afterStrayOpening);
                                  });
    // The gap around a stray opening line held the editor's three line
    // ends: the line and the line ends beside it were put in.
    if (mStrayOpening >= 0 && mStrayOpening >= region.from)
        TakeAsAGap(region);
    return region;
}

Region Scanner::StrayRegionBefore(qsizetype opening) const
{
    qsizetype k = mPassed.size() - 1;
    while (k >= 0 && mPassed.at(k).to > opening)
        --k;
    Region region = GapBefore(opening, k, [&](qsizetype, const Passed &passed, QByteArrayView line, const Region &) {
        return passed.lineFrom >= mOwnLinesEnd && !InComment(passed.lineFrom) && !IsProgramLine(line);
    });
    TakeAsAGap(region);
    return region;
}

void Scanner::TakeAsAGap(Region &region)
{
    // Line ends alone, as many as the editor writes or more, are a whole
    // gap. Else the gap held the editor's three line ends: what stands in
    // their place was put in, or they were cut.
    if (!region.plain || region.most < kGapLineEnds) {
        region.plain = false;
        region.shortest = std::min(region.shortest, kGapBytes);
        region.longest = std::max(region.longest, kGapBytes);
        region.most = std::max(region.most, kGapLineEnds);
    }
}

void Scanner::TakeOpening(qsizetype at, qsizetype tag)
{
    const QByteArrayView opening = mText.sliced(at, tag - at);
    if (opening.size() == kOpeningBytes && opening.startsWith(Medit) && opening.endsWith(LineEnd))
        return;
    // What was listed inside it (a lone byte the line read across) is part
    // of it now.
    QList<Damage> &damages = mProgram.damages;
    while (!damages.isEmpty() && damages.last().from >= FileAt(at))
        damages.removeLast();
    Damage damage;
    damage.kind = Damage::Kind::Opening;
    damage.from = FileAt(at);
    damage.to = FileAt(tag);
    damage.fewest = damage.fewestKept = damage.most = 1;
    damage.usual = damage.shortest = damage.shortestKept = damage.longest = kOpeningBytes;
    damages.append(damage);
}

Place Scanner::TakeGap(const Region &region, qsizetype at, bool endMarker)
{
    // A stray opening line is taken by the first gap after it.
    mStrayOpening = -1;
    Place place;
    place.at = FileAt(at);
    place.endMarker = endMarker;
    QList<Damage> &damages = mProgram.damages;
    // The stretches of the gap were listed as damages of their own.
    const auto first = std::lower_bound(damages.begin(), damages.end(), FileAt(region.from),
                                        [](const Damage &d, qsizetype from) { return d.from < from; });
    auto end = first;
    while (end != damages.end() && end->to <= place.at)
        ++end;
    const qsizetype index = first - damages.begin();
    const qsizetype listed = end - first;
    damages.erase(first, end);

    Damage gap;
    gap.kind = Damage::Kind::Gap;
    gap.place = Damage::Setting::BeforeSection;
    gap.from = FileAt(region.from);
    gap.to = place.at;
    place.strayBytes = region.stray;
    Bounds bounds;
    if (region.plain) {
        // A whole gap: the section before keeps every line end but its two,
        // as another program may have written more. Two line ends alone
        // leave the section without its own: a line end may have been lost.
        place.before = place.at - Gap.size();
        const qsizetype bytes = gap.to - gap.from;
        gap.usual = bounds.shortest = bounds.longest = bytes;
        (bytes < kGapBytes ? bounds.longest : bounds.shortest) = kGapBytes;
        bounds.shortestKept = bounds.shortest;
    } else {
        // A damaged gap: the section before keeps its last line end.
        bounds = region;
        gap.usual = std::clamp(kGapBytes, bounds.shortest, bounds.longest);
        place.before = gap.from;
        place.lineEndAdded = true;
    }
    static_cast<BoundsOf<qint32> &>(gap) = bounds;
    if (bounds.shortest != bounds.longest || gap.usual != gap.to - gap.from) {
        place.gap = index;
        damages.insert(index, gap);
    }
    // The places after it (only an end marker's is taken after them) count
    // the damages one further on or back.
    const qsizetype moved = (place.gap >= 0 ? 1 : 0) - listed;
    for (auto later = mProgram.places.rbegin(); later != mProgram.places.rend() && later->at > place.at; ++later) {
        if (later->gap >= 0)
            later->gap += moved;
    }
    return place;
}

} // namespace Rm4Grammar
