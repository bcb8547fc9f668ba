#include "rm4/editor/Rm4Sections.h"

#include <algorithm>
#include <iterator>

namespace Rm4Sections {

namespace {

constexpr QByteArrayView kByteOrderMark{"\xEF\xBB\xBF"};

// Whether the text holds a line end other than a plain CR LF.
template <typename Text>
bool HasOtherLineEnd(const Text &text)
{
    const auto *chars = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (chars[i] == u'\r') {
            if (i + 1 == size || chars[i + 1] != u'\n')
                return true;
            ++i;
        } else if (chars[i] == u'\n') {
            return true;
        }
    }
    return false;
}

// Every line end made CR LF, a run of CRs before an LF read as `runs` says,
// a lone CR or a lone LF one line end. Where a line end changes length, the
// shift from the new text to the old one is recorded.
template <typename Text>
Text CrLfOnly(const Text &text, CrRun runs, QList<Shift> *shifts = nullptr, qsizetype shiftBefore = 0)
{
    if (!HasOtherLineEnd(text))
        return text;
    const auto *chars = text.constData();
    const qsizetype size = text.size();
    using Char = typename Text::value_type;
    Text out;
    out.reserve(size + size / 16);
    for (qsizetype i = 0; i < size; ++i) {
        const Char c = chars[i];
        if (c != u'\r' && c != u'\n') {
            out.append(c);
            continue;
        }
        qsizetype length = 1;
        if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n') {
            length = 2;
        } else if (c == u'\r' && runs == CrRun::OneLineEnd) {
            qsizetype next = i;
            while (next < size && chars[next] == u'\r')
                ++next;
            if (next < size && chars[next] == u'\n')
                length = next + 1 - i;
        }
        out.append(Char(u'\r'));
        out.append(Char(u'\n'));
        i += length - 1;
        if (shifts && length != 2)
            shifts->append({out.size(), shiftBefore + i + 1 - out.size()});
    }
    return out;
}

// The length of the byte-order marks at the start of the text.
qsizetype LeadingMarks(QByteArrayView text)
{
    qsizetype marks = 0;
    while (text.sliced(marks).startsWith(kByteOrderMark))
        marks += kByteOrderMark.size();
    return marks;
}

// The end marker where it begins a section of its own.
QByteArray EndMarkerAfterGap()
{
    QByteArray marker = QByteArrayLiteral("\r\n\r\n");
    marker += EndMarker;
    return marker;
}

} // namespace

QByteArray AsWritten(const QByteArray &text, QList<Shift> *shifts, CrRun runs)
{
    // Each save of a text that kept a second mark would be shorter again.
    const qsizetype marks = LeadingMarks(text);
    if (shifts && marks > 0)
        shifts->append({0, marks});
    // No Shift-JIS trail byte is a CR or an LF, so bytes can be replaced:
    // a line end a text editor left alone among CR LF ones is one too.
    QByteArray out = CrLfOnly(marks > 0 ? text.sliced(marks) : text, runs, shifts, marks);
    // Every written section ends with its line end; a last line without one
    // would gain it only on the next save, and a final "<medit>" would not
    // be seen as a section.
    if (!out.isEmpty() && !out.endsWith("\r\n"))
        out += "\r\n";
    return out;
}

bool HasCrRun(const QByteArray &text)
{
    return text.contains("\r\r\n");
}

bool HoldsNothing(const QByteArray &text)
{
    return LeadingMarks(text) == text.size();
}

qsizetype OffsetAsRead(const QList<Shift> &shifts, qsizetype written)
{
    // The last shift recorded at or before the offset applies.
    const auto after = std::upper_bound(shifts.cbegin(), shifts.cend(), written,
                                        [](qsizetype offset, const Shift &shift) { return offset < shift.from; });
    return after == shifts.cbegin() ? written : written + std::prev(after)->by;
}

bool HoldsProgram(const QByteArray &asWritten)
{
    // Split finds a second piece exactly where one of these stands.
    if (asWritten.contains(Separator) || asWritten.contains(EndMarkerAfterGap()))
        return true;
    // The header alone, as the editor writes a program whose last block was
    // deleted: one "<medit>" ... "</medit>" section and empty lines after it.
    QByteArrayView header(asWritten);
    while (header.endsWith("\r\n"))
        header.chop(2);
    return header.startsWith("<medit>\r\n") && header.endsWith("\r\n</medit>")
           && header.indexOf("<medit>", 1) < 0;
}

namespace {

// The bytes from..from+length of the text, sharing its buffer rather than
// copying it: the sections of a large program are kept as read, and the
// program's text is kept whole beside them.
QByteArray SharedSlice(const QByteArray &text, qsizetype from, qsizetype length)
{
    // The buffer gains one more owner; the slice gives it back when it goes.
    QByteArray::DataPointer &whole = const_cast<QByteArray &>(text).data_ptr();
    if (!whole.d_ptr())
        return text.sliced(from, length);
    whole.d_ptr()->ref();
    return QByteArray(QByteArray::DataPointer(whole.d_ptr(), whole.data() + from, length));
}

} // namespace

QList<QByteArray> Split(const QByteArray &text)
{
    QList<QByteArray> pieces;
    qsizetype start = 0;
    // Each piece after the first begins with the "<medit>" line that ends
    // the separator before it.
    constexpr qsizetype kEmptyLines = 4;
    for (;;) {
        const qsizetype hit = text.indexOf(Separator, start);
        const qsizetype end = hit < 0 ? text.size() : hit;
        pieces << SharedSlice(text, start, end - start);
        if (hit < 0)
            break;
        start = hit + kEmptyLines;
    }

    // Only the last piece can hold the end-marker section.
    const QByteArray marker = EndMarkerAfterGap();
    QByteArray &last = pieces.last();
    const qsizetype at = last.indexOf(marker);
    if (at >= 0) {
        const qsizetype restStart = at + 4;
        const qsizetype second = last.indexOf(marker, at + marker.size());
        const qsizetype restEnd = second < 0 ? last.size() : second;
        QByteArray eof = last.mid(restStart, restEnd - restStart);
        last.truncate(at);
        pieces << eof;
    }
    return pieces;
}

QString BackupName(const QString &fileName)
{
    const qsizetype at = fileName.indexOf(QStringLiteral(".RM4"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    QString backup = fileName;
    backup.replace(at, 4, QStringLiteral("x.RM4"));
    return backup;
}

QString WithCrLf(const QString &text)
{
    return CrLfOnly(text, CrRun::OneLineEnd);
}

} // namespace Rm4Sections
