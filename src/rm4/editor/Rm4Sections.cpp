#include "rm4/editor/Rm4Sections.h"

#include <algorithm>
#include <iterator>
#include <optional>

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

bool IsLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The line ends in a stretch of CRs and LFs: each CR LF, lone CR and lone LF
// is one; a run of CRs before an LF is one at the fewest and one per CR at
// the most.
struct LineEndCount
{
    qsizetype fewest = 0;
    qsizetype most = 0;
};

template <typename Char>
LineEndCount CountLineEnds(const Char *chars, qsizetype from, qsizetype to)
{
    LineEndCount count;
    for (qsizetype i = from; i < to;) {
        qsizetype crs = 0;
        while (i < to && chars[i] == u'\r') {
            ++crs;
            ++i;
        }
        if (i < to) { // an LF
            ++i;
            count.fewest += 1;
            count.most += std::max<qsizetype>(crs, 1);
        } else {
            count.fewest += crs;
            count.most += crs;
        }
    }
    return count;
}

// The line end of a section above, and the two empty lines of a gap.
constexpr qsizetype kGapLineEnds = 3;

// What begins at a place in the text: a section of a block (a "<medit>"
// line that neither opens a POSE's servo-enable part nor stands in a closed
// comment), the end-marker section (the end-marker line with nothing but
// line ends after it), or no section. The end-marker line after the line
// that ends an END's tag part or a POSE's speed line may also be the wait
// line of a last END or POSE.
enum class Beginning { NoSection, Block, EndMarkerOrWait, EndMarker };

constexpr QByteArrayView kCommentStart("<comment data=\"");

// Whether the place stands in the value of a comment that its own quote
// closes later, the quote then "/>" after blanks: the reader takes such a
// comment whole, a "<medit>" line in it included.
bool InClosedComment(QByteArrayView text, qsizetype at)
{
    // A comment's value holds no quote: the last one before it opens it.
    const qsizetype opening = text.first(at).lastIndexOf('"') + 1;
    if (opening < kCommentStart.size()
        || text.sliced(opening - kCommentStart.size(), kCommentStart.size())
                   .compare(kCommentStart, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype closing = text.indexOf('"', at);
    if (closing < 0)
        return false;
    QByteArrayView after = text.sliced(closing + 1);
    while (after.startsWith(' ') || after.startsWith('\t'))
        after = after.sliced(1);
    return after.startsWith("/>");
}

// `stretch` is where the line ends before `at` begin.
Beginning SectionBeginningAt(QByteArrayView text, qsizetype stretch, qsizetype at)
{
    const QByteArrayView rest = text.sliced(at);
    if (rest.startsWith("<medit>")) {
        qsizetype next = 7;
        if (next < rest.size() && !IsLineEnd(rest[next]))
            return Beginning::NoSection;
        while (next < rest.size() && (IsLineEnd(rest[next]) || rest[next] == ' ' || rest[next] == '\t'))
            ++next;
        constexpr QByteArrayView kServoEnable("<servoenable");
        const QByteArrayView line = rest.sliced(next);
        const bool enablePart = line.size() >= kServoEnable.size()
                                && line.first(kServoEnable.size()).compare(kServoEnable, Qt::CaseInsensitive) == 0;
        return enablePart || InClosedComment(text, stretch) ? Beginning::NoSection : Beginning::Block;
    }
    if (!rest.startsWith(EndMarker))
        return Beginning::NoSection;
    for (qsizetype next = EndMarker.size(); next < rest.size(); ++next) {
        if (!IsLineEnd(rest[next]))
            return Beginning::NoSection;
    }
    const QByteArrayView before = text.first(stretch);
    return before.endsWith("</medit>") || before.endsWith("</mem_w>") ? Beginning::EndMarkerOrWait
                                                                      : Beginning::EndMarker;
}

Beginning SectionBeginningAt(QStringView, qsizetype, qsizetype)
{
    return Beginning::NoSection;
}

// How many line ends the stretch before a section is read as: the gap's,
// where its fewest line ends fall short of them and the CRs read as line
// ends make enough of them. In the form the editor writes, a block's
// "<medit>" line and the end marker's line stand after a gap only, so the
// two line ends that set their section apart are enough; but a line that
// may be the wait line ending a last END or POSE is the end marker only
// after the whole gap.
qsizetype GapLineEnds(const LineEndCount &count, Beginning beginning)
{
    const qsizetype enough = beginning == Beginning::EndMarkerOrWait ? kGapLineEnds : 2;
    if (beginning == Beginning::NoSection || count.fewest >= kGapLineEnds || count.most < enough)
        return count.fewest;
    return std::min(count.most, kGapLineEnds);
}

// Whether some line end of the text is a CR LF without a CR before it.
template <typename Text>
bool HasPlainCrLf(const Text &text)
{
    const auto *chars = text.constData();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (chars[i] == u'\r' && chars[i + 1] == u'\n' && (i == 0 || chars[i - 1] != u'\r'))
            return true;
    }
    return false;
}

// Every line end made CR LF, a run of CRs before an LF read as `runs` says,
// a lone CR or a lone LF one line end. Where a stretch of line ends changes
// length or hides line ends, the shift from the new text to the old one is
// recorded.
template <typename Text>
Text CrLfOnly(const Text &text, CrRun runs, QList<Shift> *shifts = nullptr, qsizetype shiftBefore = 0,
              const QList<MoreLineEnds> &more = {})
{
    if (!HasOtherLineEnd(text))
        return text;
    const auto *chars = text.constData();
    const qsizetype size = text.size();
    using Char = typename Text::value_type;
    Text out;
    out.reserve(size + size / 16);
    std::optional<bool> plainCrLf;
    for (qsizetype i = 0; i < size;) {
        if (!IsLineEnd(chars[i])) {
            out.append(chars[i++]);
            continue;
        }
        qsizetype end = i;
        while (end < size && IsLineEnd(chars[end]))
            ++end;
        const LineEndCount count = CountLineEnds(chars, i, end);
        const auto named = std::lower_bound(more.cbegin(), more.cend(), shiftBefore + end,
                                            [](const MoreLineEnds &m, qsizetype at) { return m.end < at; });
        const qsizetype added = named != more.cend() && named->end == shiftBefore + end ? named->more : 0;
        qsizetype lineEnds = count.fewest;
        // The file's first line has no section above it.
        if (runs == CrRun::SectionGaps && i > 0 && count.most > count.fewest) {
            const qsizetype gap = GapLineEnds(count, SectionBeginningAt(text, i, end));
            if (gap != lineEnds) {
                if (!plainCrLf)
                    plainCrLf = HasPlainCrLf(text);
                if (*plainCrLf)
                    lineEnds = gap;
            }
        }
        lineEnds = std::min(lineEnds + added, count.most);
        for (qsizetype n = 0; n < lineEnds; ++n) {
            out.append(Char(u'\r'));
            out.append(Char(u'\n'));
        }
        const qsizetype hidden = count.most - lineEnds;
        if (shifts && (end - i != 2 * lineEnds || hidden > 0))
            shifts->append({out.size(), shiftBefore + end - out.size(), hidden});
        i = end;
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

QByteArray AsWritten(const QByteArray &text, QList<Shift> *shifts, CrRun runs, const QList<MoreLineEnds> &more)
{
    // Each save of a text that kept a second mark would be shorter again.
    const qsizetype marks = LeadingMarks(text);
    if (shifts && marks > 0)
        shifts->append({0, marks, 0});
    // No Shift-JIS trail byte is a CR or an LF, so bytes can be replaced:
    // a line end a text editor left alone among CR LF ones is one too.
    QByteArray out = CrLfOnly(marks > 0 ? text.sliced(marks) : text, runs, shifts, marks, more);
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
