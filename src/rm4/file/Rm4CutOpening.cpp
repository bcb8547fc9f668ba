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
// quote and no line end.
bool ReadsAs(QByteArrayView tail, QByteArrayView opening)
{
    if (tail.size() <= opening.size())
        return opening.startsWith(tail);
    if (!tail.startsWith(opening))
        return false;
    const QByteArrayView name = tail.sliced(opening.size());
    return name.indexOf('"') < 0 && name.indexOf('\r') < 0 && name.indexOf('\n') < 0;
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
    const qsizetype gap = file.first(end).lastIndexOf(Rm4Grammar::Gap);
    if (gap < 0)
        return -1;
    const qsizetype start = gap + Rm4Grammar::Gap.size();
    // A cut block's name never runs long; nor is a longer tail weighed.
    constexpr qsizetype kLongestTail = 256;
    const QByteArrayView tail = file.sliced(start, end - start);
    if (tail.size() < 2 || tail.size() > kLongestTail)
        return -1;
    return IsOpeningCutShort(tail) ? start : -1;
}

} // namespace Rm4CutOpening
