#include "rm4/file/Rm4CutOpening.h"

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

} // namespace Rm4CutOpening
