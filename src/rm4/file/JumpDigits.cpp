#include "rm4/file/JumpDigits.h"

#include "rm4/file/Rm4Grammar.h"

namespace JumpDigits {

namespace {

using Rm4Grammar::Latin1;

const QString kElementStart = Latin1(Rm4Marks::JumpAddress) + QLatin1String("0x");
const QString kElementEnd = Latin1(Rm4Marks::ValueClose) + Latin1(Rm4Marks::LineEnd);
// A compare's calculation ends, and an empty line follows it.
const QString kCalcClose = Latin1(Rm4Marks::CalcEnd) + Latin1(Rm4Marks::LineEnd) + Latin1(Rm4Marks::LineEnd);
constexpr qsizetype kDigits = 8;

char Digit(quint32 value, int place)
{
    return "0123456789abcdef"[(value >> (4 * (kDigits - 1 - place))) & 0xf];
}

bool HoldsAddress(QStringView text, qsizetype at, quint32 address)
{
    if (at < 0 || at + kDigits > text.size())
        return false;
    for (int place = 0; place < kDigits; ++place) {
        if (text[at + place] != QLatin1Char(Digit(address, place)))
            return false;
    }
    return true;
}

} // namespace

QList<qsizetype> FindFromEnd(const QString &text, const QList<qint32> &jumps)
{
    const QStringView view(text);
    const QList<qsizetype> notInPlace(jumps.size(), -1);
    QList<qsizetype> fromEnd(jumps.size());
    // Walk back from the end: the element of the last jump closes the text,
    // and each earlier one is followed by the next directly or by the end of
    // a compare's calculation.
    qsizetype end = view.size();
    for (qsizetype k = jumps.size() - 1; k >= 0; --k) {
        if (view.first(end).endsWith(kCalcClose))
            end -= kCalcClose.size();
        if (!view.first(end).endsWith(kElementEnd))
            return notInPlace;
        const qsizetype digits = end - kElementEnd.size() - kDigits;
        if (digits < kElementStart.size()
            || !view.sliced(digits - kElementStart.size()).startsWith(kElementStart)
            || !HoldsAddress(view, digits, quint32(jumps[k])))
            return notInPlace;
        fromEnd[k] = view.size() - digits;
        end = digits - kElementStart.size();
        // Only a TAB may stand before an element on its line.
        if (end > 0 && view[end - 1] == QLatin1Char('\t'))
            --end;
        if (end > 0 && view[end - 1] != QLatin1Char('\n'))
            return notInPlace;
    }
    return fromEnd;
}

void Write(QString &text, QByteArray &bytes, qsizetype fromEnd, quint32 address)
{
    char *raw = bytes.data() + (bytes.size() - fromEnd);
    for (int place = 0; place < kDigits; ++place)
        raw[place] = Digit(address, place);
    if (text.isNull())
        return;
    QChar *chars = text.data() + (text.size() - fromEnd);
    for (int place = 0; place < kDigits; ++place)
        chars[place] = QLatin1Char(Digit(address, place));
}

} // namespace JumpDigits
