#include "rm4/file/Rm4CutOpening.h"

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4Marks.h"

#include <QByteArray>

namespace Rm4CutOpening {

namespace {

const QByteArray &Opening()
{
    static const QByteArray opening = Rm4Marks::Opening.toByteArray() + Rm4Marks::LineEnd.toByteArray() + '\t'
                                      + Rm4Marks::BlockName.toByteArray();
    return opening;
}

// A piece of `opening`, or the whole of it and a name begun that holds no
// quote and no line end, or the tag line cut short after its name: no line
// end, and the tag's close not reached after the name (a name may hold the
// text of a close, "<return/>").
bool ReadsAs(QByteArrayView tail, QByteArrayView opening)
{
    if (tail.size() <= opening.size())
        return opening.startsWith(tail);
    if (!tail.startsWith(opening))
        return false;
    const QByteArrayView rest = tail.sliced(opening.size());
    if (rest.indexOf('\r') >= 0 || rest.indexOf('\n') >= 0)
        return false;
    const qsizetype nameEnd = rest.indexOf('"');
    return nameEnd < 0 || rest.sliced(nameEnd).indexOf(Rm4Marks::EmptyElementEnd) < 0;
}

// Whether `before` ends in a gap one byte off: line ends, at least as many
// as a gap holds less one, with one other byte among them.
bool DamagedGapBefore(QByteArrayView before)
{
    qsizetype at = before.size(), lineEnds = 0, others = 0;
    while (at > 0) {
        if (Rm4Grammar::IsLineEnd(before[at - 1]))
            ++lineEnds;
        else if (others == 0 && at >= 2 && Rm4Grammar::IsLineEnd(before[at - 2]))
            ++others;
        else
            break;
        --at;
    }
    return others == 1 && lineEnds >= Rm4Grammar::Gap.size() - 1;
}

} // namespace

bool IsOpeningCutShort(QByteArrayView tail)
{
    const QByteArray &opening = Opening();
    if (tail.size() >= 2 && ReadsAs(tail, opening))
        return true;
    // The "<medit>" line lost whole: the tag line begun, its tab first.
    const qsizetype reaching = Rm4Marks::Opening.size() + Rm4Marks::LineEnd.size();
    if (tail.size() >= 2 && ReadsAs(tail, QByteArrayView(opening).sliced(reaching)))
        return true;
    // One byte off, the piece must reach past the "<medit>" line: a few
    // bytes one off from its start may as well begin the end marker.
    const auto reads = [&opening, reaching](const QByteArray &edited) {
        return edited.size() > reaching && ReadsAs(edited, opening);
    };
    for (qsizetype at = 0; at < tail.size() && at < opening.size(); ++at) {
        const QByteArray before = tail.first(at).toByteArray();
        if (reads(before + tail.sliced(at + 1).toByteArray()))
            return true;
        QByteArray changed = tail.toByteArray();
        changed[at] = opening[at];
        if (reads(changed) || reads(before + opening[at] + tail.sliced(at).toByteArray()))
            return true;
    }
    return false;
}

qsizetype OpeningCutShortAt(QByteArrayView file)
{
    // A line end may have followed it; a "<" alone may as well begin the
    // end marker.
    qsizetype end = file.size();
    while (end > 0 && Rm4Grammar::IsLineEnd(file[end - 1]))
        --end;
    // A cut block's name never runs long; nor is a longer tail weighed.
    constexpr qsizetype kLongestTail = 256;
    const auto cutShort = [file, end](qsizetype start) {
        const qsizetype size = end - start;
        return start >= 0 && size >= 2 && size <= kLongestTail && IsOpeningCutShort(file.sliced(start, size));
    };
    const qsizetype gap = file.first(end).lastIndexOf(Rm4Grammar::Gap);
    if (gap >= 0 && cutShort(gap + Rm4Grammar::Gap.size()))
        return gap + Rm4Grammar::Gap.size();
    // The gap before it damaged: its line ends with one byte among them
    // that a card changed or put in.
    for (qsizetype start = end - 1; start > 0 && end - start <= kLongestTail; --start) {
        if (!Rm4Grammar::IsLineEnd(file[start - 1]) || Rm4Grammar::IsLineEnd(file[start]))
            continue;
        if (DamagedGapBefore(file.first(start)) && cutShort(start))
            return start;
    }
    return -1;
}

bool BeginsAnOpeningAsWell(QByteArrayView tail)
{
    return tail.size() == 1 && Opening().startsWith(tail) && Rm4Marks::EndMarker.startsWith(tail);
}

} // namespace Rm4CutOpening
