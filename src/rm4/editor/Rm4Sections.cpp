#include "rm4/editor/Rm4Sections.h"

#include <algorithm>

namespace Rm4Sections {

namespace {

constexpr QByteArrayView kByteOrderMark{"\xEF\xBB\xBF"};
constexpr QStringView kMedit(u"<medit>");

// The end marker where it begins a section of its own.
QByteArray EndMarkerAfterGap()
{
    QByteArray marker = QByteArrayLiteral("\r\n\r\n");
    marker += EndMarker;
    return marker;
}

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

// Whether the last line of the text is one a POSE's or an END's own wait
// line follows: a POSE's speed line, or the line that ends a block's tag
// part, however damaged.
bool MayBeAWaitLineAfter(QByteArrayView text)
{
    const QByteArrayView line = text.sliced(std::max(text.lastIndexOf('\n'), text.lastIndexOf('\r')) + 1);
    return line.contains("mem_w") || line.contains("</medit");
}

// Where the first end marker after a gap stands in the text, or -1. After
// a POSE's speed line or the line that ends an END's tag part, one empty
// line leaves it the block's own wait line after a damaged line end: there
// it is the end only after a whole gap.
qsizetype FirstEndMarker(QByteArrayView text)
{
    const QByteArray marker = EndMarkerAfterGap();
    qsizetype found = text.indexOf(marker);
    while (found >= 0 && MayBeAWaitLineAfter(text.first(found)))
        found = text.indexOf(marker, found + 4);
    return found;
}

} // namespace

qsizetype LeadingMarks(QByteArrayView text)
{
    qsizetype marks = 0;
    while (text.sliced(marks).startsWith(kByteOrderMark))
        marks += kByteOrderMark.size();
    return marks;
}

bool HoldsNothing(const QByteArray &text)
{
    return LeadingMarks(text) == text.size();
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

QList<QByteArray> Split(const QByteArray &text)
{
    // Each piece after the first begins with the "<medit>" line that ends
    // the separator before it.
    constexpr qsizetype kEmptyLines = 4;
    QList<qsizetype> starts;
    for (qsizetype hit = text.indexOf(Separator); hit >= 0; hit = text.indexOf(Separator, hit + kEmptyLines))
        starts << hit + kEmptyLines;
    return SplitAt(text, starts);
}

QList<QByteArray> SplitAt(const QByteArray &text, const QList<qsizetype> &starts, QList<qsizetype> *at)
{
    QList<QByteArray> pieces;
    pieces.reserve(starts.size() + 2);
    if (at) {
        at->clear();
        at->reserve(starts.size() + 2);
    }
    qsizetype start = 0;
    for (qsizetype k = 0; k <= starts.size(); ++k) {
        qsizetype end = k < starts.size() ? starts.at(k) : text.size();
        const qsizetype next = end;
        if (k < starts.size() && QByteArrayView(text).first(end).endsWith("\r\n\r\n"))
            end -= 4;
        pieces << SharedSlice(text, start, end - start);
        if (at)
            at->append(start);
        start = next;
    }

    // Only the last piece can hold the end-marker section.
    const QByteArray marker = EndMarkerAfterGap();
    QByteArray &last = pieces.last();
    // A block's own wait line after a damaged line end is passed over where
    // an end marker follows it; the file's last line is the end either way.
    qsizetype found = FirstEndMarker(last);
    if (found < 0)
        found = last.indexOf(marker);
    if (found >= 0) {
        const qsizetype restStart = found + 4;
        const qsizetype second = last.indexOf(marker, found + marker.size());
        const qsizetype restEnd = second < 0 ? last.size() : second;
        QByteArray eof = last.mid(restStart, restEnd - restStart);
        last.truncate(found);
        pieces << eof;
        if (at)
            at->append(at->last() + restStart);
    }
    return pieces;
}

qsizetype EndMarkerAtEnd(QByteArrayView piece)
{
    // Every section is asked: only one whose last line is an end marker is
    // searched for the first.
    QByteArrayView last = piece;
    while (last.endsWith('\r') || last.endsWith('\n'))
        last.chop(1);
    if (!last.endsWith(EndMarker))
        return -1;
    // The first end marker, as in the last section: more of them after it
    // are what it closed.
    const qsizetype found = FirstEndMarker(piece);
    if (found < 0)
        return -1;
    for (QByteArrayView rest = piece.sliced(found + 4); !rest.isEmpty();) {
        if (rest.startsWith(EndMarker))
            rest = rest.sliced(EndMarker.size());
        else if (rest.front() == '\r' || rest.front() == '\n')
            rest = rest.sliced(1);
        else
            return -1;
    }
    return found;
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
    const QChar *chars = text.constData();
    const qsizetype size = text.size();
    bool plain = true;
    for (qsizetype i = 0; i < size && plain; ++i) {
        if (chars[i] == u'\n' || (chars[i] == u'\r' && (i + 1 == size || chars[i + 1] != u'\n')))
            plain = false;
        else if (chars[i] == u'\r')
            ++i;
    }
    if (plain)
        return text;
    QString out;
    out.reserve(size + size / 16);
    for (qsizetype i = 0; i < size;) {
        const QChar c = chars[i];
        if (c != u'\r' && c != u'\n') {
            out.append(c);
            ++i;
            continue;
        }
        if (c == u'\r' && QStringView(text).sliced(i + 1).startsWith(kMedit)) {
            out.append(c);
            ++i;
            continue;
        }
        // A run of CRs before an LF is one line end.
        qsizetype end = i;
        while (end < size && chars[end] == u'\r')
            ++end;
        // Else a lone CR or LF, each one line end.
        i = end < size && chars[end] == u'\n' ? end + 1 : i + 1;
        out.append(u"\r\n");
    }
    return out;
}

} // namespace Rm4Sections
