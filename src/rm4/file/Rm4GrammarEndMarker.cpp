// The end marker that closes the program: where it may stand, and which of
// those places it is chosen at once every section is known.

#include "rm4/file/Rm4GrammarScanner.h"

#include <algorithm>

namespace Rm4Grammar {

namespace {

// Whether the file ends with one byte that is no line end, the end marker
// and nothing but line ends, from `at` on.
bool IsEndMarkerAfterAByte(QByteArrayView text, qsizetype at)
{
    if (at >= text.size() || IsLineEnd(text[at]) || !text.sliced(at + 1).startsWith(EndMarker))
        return false;
    const QByteArrayView after = text.sliced(at + 1 + EndMarker.size());
    return std::all_of(after.begin(), after.end(), [](char c) { return IsLineEnd(c); });
}

} // namespace

void Scanner::NoteEndMarker(const Stretch &stretch, const Region &region, bool afterALine)
{
    if (stretch.opening == Opening::EndMarker && afterALine && region.most >= 2) {
        mCandidates.append({stretch.to, region, stretch.measured->fewest});
    } else if (stretch.opening == Opening::Nothing && stretch.from > 0 && IsEndMarkerAfterAByte(mText, stretch.to)
               && !stretch.nextInComment) {
        // A byte a card left before the end marker that ends the file:
        // the robot still finds the end marker there, and the byte is a
        // stray one of the gap before it.
        Region strayed = RegionBefore(stretch.to);
        if (strayed.from > 0 && strayed.most >= 2) {
            strayed.plain = false;
            strayed.stray = true;
            strayed.longest += 1;
            mCandidates.append({stretch.to + 1, strayed, stretch.measured->fewest});
        }
    }
}

void Scanner::TakeCutEndMarker(qsizetype lastLine)
{
    // Only what stands after a gap, as the end marker does.
    const QByteArrayView line = mText.sliced(lastLine);
    if (line.isEmpty() || line.size() >= EndMarker.size() || !EndMarker.startsWith(line) || mPassed.isEmpty()
        || mPassed.last().to != lastLine || FileAt(lastLine) <= mProgram.places.last().at)
        return;
    const Region region = RegionBefore(lastLine);
    if (region.most < 2)
        return;
    mProgram.places.append(TakeGap(region, lastLine, true));
    mProgram.endMarker = mProgram.places.size() - 1;
    mProgram.endMarkerCut = true;
}

bool Scanner::NothingButEndMarkersUpTo(qsizetype from, qsizetype to) const
{
    for (qsizetype at = from; at < to;) {
        if (IsLineEnd(mText[at]))
            ++at;
        else if (mText.sliced(at).startsWith(EndMarker))
            at += EndMarker.size();
        else
            return false;
    }
    return true;
}

// Whether the program may end at the candidate, in a section that ends at
// `sectionEnd` and is or is not the file's last.
bool Scanner::EndsAt(const EndMarkerCandidate &candidate, bool last, qsizetype sectionEnd) const
{
    const Region &region = candidate.region;
    // Line ends every reading makes a gap are written as one: they are read
    // as a whole gap is, so that the save reads back the same.
    const bool gap = region.plain || candidate.fewest >= 2;
    // Its line may hold a byte a card left inside it.
    const qsizetype lineEnd = EndOfLine(mText, candidate.at) < candidate.at + EndMarker.size()
                                  ? LogicalLineEnd(mText, candidate.at)
                                  : candidate.at + EndMarker.size();
    const bool onlyEndMarkersAfter = NothingButEndMarkersUpTo(lineEnd, sectionEnd);
    // After a POSE's speed line or the line that ends a block's tag part,
    // the line is the block's own wait line, but after a whole gap or as
    // the file's last line after two plain line ends.
    const QByteArray lastLine = BeforeAJump(region.lastLine).toByteArray() + region.strayText;
    const bool mayBeWaitLine = lastLine.contains(kMemWrite) || lastLine.contains(MeditEnd.chopped(1));
    if (mayBeWaitLine && region.most < kGapLineEnds && !(gap && last && onlyEndMarkersAfter))
        return false;
    // Of two readings that assume as many damaged bytes, the one that leaves
    // nothing after the end marker is the program: the block's own wait line,
    // its line end damaged, before the end marker that closes the file after
    // a whole gap.
    static const QByteArray kClosingEndMarker = LineEnd.toByteArray() + Gap.toByteArray() + EndMarker.toByteArray();
    if (mayBeWaitLine && !region.plain && !region.stray && mText.sliced(lineEnd).startsWith(kClosingEndMarker)
        && NothingButEndMarkersUpTo(lineEnd, mText.size())) {
        const QByteArrayView lineEnds = mText.sliced(region.from, candidate.at - region.from);
        if (lineEnds.size() <= 16 && std::all_of(lineEnds.begin(), lineEnds.end(), IsLineEnd)
            && DamagedBytes(lineEnds, 1) <= DamagedBytes(lineEnds, kGapLineEnds))
            return false;
    }
    // The last section ends at its first end marker after a gap, whatever
    // follows, or after damaged line ends, where nothing but line ends
    // follows it. Sections after an end marker are a longer program's tail:
    // only a gap, and line ends after it, make one.
    return last ? gap || onlyEndMarkersAfter : gap && onlyEndMarkersAfter;
}

// The candidate, from `first` on, where the program (or the tail behind its
// end marker) ends; -1 for none.
qsizetype Scanner::FirstEndMarker(qsizetype first) const
{
    const QList<Place> &places = mProgram.places;
    for (qsizetype c = first; c < mCandidates.size(); ++c) {
        // The section it stands in: its end is the next place.
        const auto next = std::upper_bound(places.cbegin(), places.cend(), FileAt(mCandidates.at(c).at),
                                           [](qsizetype at, const Place &place) { return at < place.at; });
        const bool last = next == places.cend();
        if (!EndsAt(mCandidates.at(c), last, last ? mText.size() : next->before - mProgram.marks))
            continue;
        // A save that leaves out what follows writes the section before it
        // last: it must end there too when read back, at the section's
        // first end marker the last section would end at.
        const qsizetype sectionFrom = std::prev(next)->at - mProgram.marks;
        qsizetype chosen = c;
        for (bool earlier = true; earlier;) {
            earlier = false;
            const Region &region = mCandidates.at(chosen).region;
            const qsizetype before = region.plain ? mCandidates.at(chosen).at - Gap.size() : region.from;
            for (qsizetype e = first; e < chosen && !earlier; ++e) {
                if (mCandidates.at(e).at > sectionFrom && EndsAt(mCandidates.at(e), true, before)) {
                    chosen = e;
                    earlier = true;
                }
            }
        }
        return chosen;
    }
    return -1;
}

void Scanner::ChooseEndMarker()
{
    QList<Place> &places = mProgram.places;
    for (qsizetype first = 0;;) {
        const qsizetype chosen = FirstEndMarker(first);
        if (chosen < 0)
            return;
        const EndMarkerCandidate &candidate = mCandidates.at(chosen);
        const auto next = std::upper_bound(places.cbegin(), places.cend(), FileAt(candidate.at),
                                           [](qsizetype at, const Place &place) { return at < place.at; });
        const qsizetype index = next - places.cbegin();
        places.insert(index, TakeGap(candidate.region, candidate.at, true));
        // A tail of sections behind the end marker may end at its own, past
        // the bytes the chosen one's section holds.
        if (mProgram.endMarker >= 0 || index + 1 == places.size()) {
            if (mProgram.endMarker < 0)
                mProgram.endMarker = index;
            return;
        }
        mProgram.endMarker = index;
        first = chosen + 1;
        while (first < mCandidates.size() && FileAt(mCandidates.at(first).at) < places.at(index + 1).at)
            ++first;
    }
}

} // namespace Rm4Grammar
