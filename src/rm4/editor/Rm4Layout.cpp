#include "rm4/editor/Rm4Layout.h"

#include "rm4/editor/JumpArithmetic.h"
#include "rm4/editor/Rm4Sections.h"
#include "rm4/model/BlockTextReading.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace Rm4Layout {

namespace {

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

constexpr QByteArrayView kCommentStart("<comment data=\"");
constexpr QByteArrayView kMedit("<medit>");
constexpr QByteArrayView kServoEnable("<servoenable");
constexpr QByteArrayView kJumpStart("<jump adr=\"");
// The lines a POSE's or an END's own wait line follows.
constexpr QByteArrayView kTagPartEnd("</medit>");
constexpr QByteArrayView kSpeedLineEnd("</mem_w>");
// The line end of a section above, and the two empty lines of a gap.
constexpr qsizetype kGapLineEnds = 3;

bool StartsWithIgnoringCase(QByteArrayView text, QByteArrayView start)
{
    return text.size() >= start.size() && text.first(start.size()).compare(start, Qt::CaseInsensitive) == 0;
}

// The quotes around places asked for in increasing order, found in time
// linear in the text overall: a long comment holding many "<medit>" lines
// must not be searched again from each of them.
class QuotesAround
{
public:
    explicit QuotesAround(QByteArrayView text)
        : mText(text)
    {
    }

    // The last quote before `at`, or -1.
    qsizetype LastBefore(qsizetype at)
    {
        for (; mScanned < at; ++mScanned) {
            if (mText[mScanned] == '"')
                mLast = mScanned;
        }
        return mLast;
    }

    // The first quote at or after `at`, or -1.
    qsizetype NextFrom(qsizetype at)
    {
        if (mNext < at) {
            mNext = mText.indexOf('"', at);
            if (mNext < 0)
                mNext = mText.size();
        }
        return mNext < mText.size() ? mNext : -1;
    }

private:
    QByteArrayView mText;
    qsizetype mScanned = 0;
    qsizetype mLast = -1;
    qsizetype mNext = -1;
};

// Whether the place stands in the value of a comment that its own quote
// closes later, the quote then "/>" after blanks: the reader takes such a
// comment whole, a "<medit>" line in it included.
bool InClosedComment(QByteArrayView text, qsizetype at, QuotesAround &quotes)
{
    // A comment's value holds no quote: the last one before it opens it.
    const qsizetype opening = quotes.LastBefore(at) + 1;
    if (opening < kCommentStart.size()
        || !StartsWithIgnoringCase(text.sliced(opening - kCommentStart.size()), kCommentStart))
        return false;
    const qsizetype closing = quotes.NextFrom(at);
    if (closing < 0)
        return false;
    QByteArrayView after = text.sliced(closing + 1);
    while (after.startsWith(' ') || after.startsWith('\t'))
        after = after.sliced(1);
    return after.startsWith("/>");
}

// What begins after a stretch of line ends.
struct Following
{
    enum class Kind { Nothing, Medit, EndMarker };
    Kind kind = Kind::Nothing;
    // A "<medit>" line that opens a POSE's servo-enable part.
    bool enablePart = false;
    // A "<medit>" line in a comment closed by its quote.
    bool inClosedComment = false;
    // The end-marker line after the line that ends an END's tag part or a
    // POSE's speed line: it may be the wait line of a last END or POSE.
    bool mayBeWaitLine = false;
};

// `stretch` is where the line ends before `at` begin. The end marker counts
// only as the file's last line, with nothing but line ends after it.
Following WhatFollows(QByteArrayView text, qsizetype stretch, qsizetype at, QuotesAround &quotes)
{
    Following following;
    const QByteArrayView rest = text.sliced(at);
    if (rest.startsWith(kMedit)) {
        qsizetype next = kMedit.size();
        if (next < rest.size() && !IsLineEnd(rest[next]))
            return following;
        while (next < rest.size() && (IsLineEnd(rest[next]) || rest[next] == ' ' || rest[next] == '\t'))
            ++next;
        following.kind = Following::Kind::Medit;
        following.enablePart = StartsWithIgnoringCase(rest.sliced(next), kServoEnable);
        following.inClosedComment = InClosedComment(text, stretch, quotes);
        return following;
    }
    if (!rest.startsWith(Rm4Sections::EndMarker))
        return following;
    for (qsizetype next = Rm4Sections::EndMarker.size(); next < rest.size(); ++next) {
        if (!IsLineEnd(rest[next]))
            return following;
    }
    following.kind = Following::Kind::EndMarker;
    const QByteArrayView before = text.first(stretch);
    following.mayBeWaitLine = before.endsWith(kTagPartEnd) || before.endsWith(kSpeedLineEnd);
    return following;
}

// How many line ends make the gap before what follows: two set a block's
// section apart, and the end marker's where it cannot be a wait line; zero
// where no gap is needed (the line is no section's).
qsizetype LineEndsOfGap(const Following &following)
{
    switch (following.kind) {
    case Following::Kind::Medit:
        return following.enablePart || following.inClosedComment ? 0 : 2;
    case Following::Kind::EndMarker:
        return following.mayBeWaitLine ? kGapLineEnds : 2;
    case Following::Kind::Nothing:
        break;
    }
    return 0;
}

// Whether some line end of the text is a CR LF without a CR before it.
bool HasPlainCrLf(QByteArrayView text)
{
    for (qsizetype at = text.indexOf("\r\n"); at >= 0; at = text.indexOf("\r\n", at + 2)) {
        if (at == 0 || text[at - 1] != '\r')
            return true;
    }
    return false;
}

// The line ends and the bytes a stretch may stand for.
void Measure(QByteArrayView text, Stretch &stretch)
{
    for (qsizetype i = stretch.from; i < stretch.to;) {
        qsizetype crs = 0;
        while (i < stretch.to && text[i] == '\r') {
            ++crs;
            ++i;
        }
        if (i < stretch.to) { // an LF, after the run of CRs
            ++i;
            stretch.fewest += 1;
            stretch.most += std::max<qsizetype>(crs, 1);
            stretch.shortest += crs > 0 ? 2 : 1;
            stretch.longest += 2 * std::max<qsizetype>(crs, 1);
        } else { // lone CRs
            stretch.fewest += crs;
            stretch.most += crs;
            stretch.shortest += crs;
            stretch.longest += 2 * crs;
        }
    }
}

// A line a card left in a gap in place of line-end bytes: a few bytes,
// whichever they are, a bracket as well as any other. A line of a block is
// a whole tag or longer, but a POSE's data lines and a comment's text,
// which are longer or in a comment.
bool IsStrayLine(QByteArrayView line)
{
    constexpr qsizetype kStrayBytesAtMost = 4;
    return !line.isEmpty() && line.size() <= kStrayBytesAtMost && !(line.startsWith('<') && line.endsWith('>'));
}

// Whether a lone CR or LF stands inside a line of a block: the line before
// it is no whole line (every line but a comment's text ends with a tag's
// bracket or a POSE's data, and the next begins with a tag or a tab). A
// card may have put it there, a byte the editor never wrote.
bool InsideALine(QByteArrayView text, const Stretch &stretch)
{
    if (stretch.to - stretch.from != 1 || stretch.from == 0 || stretch.to >= text.size())
        return false;
    const char before = text[stretch.from - 1];
    const char after = text[stretch.to];
    return before != '>' && after != '<' && after != '\t';
}

// Whether taking the lone line end out joins one of the marks the reading
// finds its places by ("<medit>", a comment's start, a jump...), in any
// letter case: read so, the text would hold a place this reading never
// weighed, and the save, read back, would be read otherwise.
bool JoiningMakesAMark(QByteArrayView text, const Stretch &stretch)
{
    static constexpr QByteArrayView kMarks[] = {kMedit,     kCommentStart, kServoEnable, Rm4Sections::EndMarker,
                                                kJumpStart, kTagPartEnd,   kSpeedLineEnd};
    constexpr qsizetype kLongestMark = 32;
    const qsizetype from = std::max<qsizetype>(stretch.from - kLongestMark, 0);
    QByteArray joined = text.sliced(from, stretch.from - from).toByteArray();
    const qsizetype joinAt = joined.size();
    joined += text.sliced(stretch.to).first(std::min<qsizetype>(text.size() - stretch.to, kLongestMark));
    joined = std::move(joined).toLower();
    for (const QByteArrayView mark : kMarks) {
        for (qsizetype at = joined.indexOf(mark); at >= 0; at = joined.indexOf(mark, at + 1)) {
            if (at < joinAt && joinAt < at + mark.size())
                return true;
        }
    }
    return false;
}

// How many of the stretch's line ends are a plain CR LF.
qsizetype PlainCrLfs(QByteArrayView text, const Stretch &stretch)
{
    qsizetype count = 0;
    for (qsizetype i = stretch.from; i + 1 < stretch.to; ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n' && (i == stretch.from || text[i - 1] != '\r'))
            ++count;
    }
    return count;
}

// The values of comments in the text, each to its closing quote, or, for
// one never closed, to the end of its line.
QList<std::pair<qsizetype, qsizetype>> CommentValues(QByteArrayView text)
{
    QList<std::pair<qsizetype, qsizetype>> values;
    QuotesAround quotes(text);
    for (qsizetype at = text.indexOf('<'); at >= 0; at = text.indexOf('<', at + 1)) {
        if (!StartsWithIgnoringCase(text.sliced(at), kCommentStart))
            continue;
        const qsizetype from = at + kCommentStart.size();
        qsizetype to = text.indexOf('"', from);
        if (to < 0 || !InClosedComment(text, from, quotes)) {
            to = from;
            while (to < text.size() && !IsLineEnd(text[to]))
                ++to;
        }
        values.append({from, to});
        at = std::max(at, to - 1);
    }
    return values;
}

} // namespace

Layout Scan(const QByteArray &file)
{
    Layout layout;
    layout.marks = Rm4Sections::LeadingMarks(file);
    const QByteArrayView text = QByteArrayView(file).sliced(layout.marks);
    const QList<std::pair<qsizetype, qsizetype>> comments = CommentValues(text);
    auto comment = comments.cbegin();
    QuotesAround quotes(text);
    // A file without one plain CR LF went through text mode whole: its runs
    // of CRs are each one line end.
    std::optional<bool> plainCrLf;

    // Room for a stretch at every line: a damaged file may list them all.
    const qsizetype lines = std::count(text.begin(), text.end(), '\n') + 1;
    layout.stretches.reserve(lines);
    layout.beginnings.append({layout.marks, -1, 0, false});
    qint64 offset = 0;
    bool asWritten = true;
    // Where the line before the next stretch began, and the line ends since
    // the last line that is no stray byte of a gap.
    qsizetype lineFrom = 0;
    qsizetype sinceALine = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (!IsLineEnd(text[i])) {
            ++i;
            ++offset;
            continue;
        }
        Stretch stretch;
        stretch.from = i;
        while (i < text.size() && IsLineEnd(text[i]))
            ++i;
        stretch.to = i;
        Measure(text, stretch);
        const Following following = WhatFollows(text, stretch.from, stretch.to, quotes);
        // A line the robot reads inside the block it began.
        const bool inBlock = following.kind == Following::Kind::Medit
                             && (following.enablePart || following.inClosedComment);

        // A run of CRs is one line end, but in the empty lines before a
        // section, where it makes as many of the gap's line ends as its CRs
        // give; the file's first line has no section above it.
        stretch.lineEnds = stretch.fewest;
        const qsizetype gap = LineEndsOfGap(following);
        if (gap > 0 && stretch.from > 0 && stretch.most > stretch.fewest && stretch.fewest < kGapLineEnds
            && stretch.most >= gap) {
            if (!plainCrLf)
                plainCrLf = HasPlainCrLf(text);
            if (*plainCrLf)
                stretch.lineEnds = std::min(stretch.most, kGapLineEnds);
        }
        stretch.bytes = 2 * stretch.lineEnds;
        // Made a line end, a lone CR in a closed comment would set its
        // "<medit>" line apart as a section the robot never sees.
        if (following.kind == Following::Kind::Medit && following.inClosedComment && text[stretch.to - 1] == '\r'
            && stretch.fewest >= 2) {
            stretch.keepsLoneCr = true;
            stretch.lineEnds = stretch.fewest - 1;
            stretch.bytes = 2 * stretch.lineEnds + 1;
        }

        stretch.beforeLineInBlock = inBlock && (stretch.fewest < 2 || stretch.keepsLoneCr);

        const bool lineInComment = comment != comments.cend() && comment->first <= lineFrom
                                   && lineFrom < comment->second;
        while (comment != comments.cend() && comment->second <= stretch.from)
            ++comment;
        if (comment != comments.cend() && comment->first <= stretch.from)
            stretch.place = Place::InComment;
        else if (gap > 0 || (following.kind == Following::Kind::Medit && !following.enablePart))
            stretch.place = Place::BeforeSection;
        if (stretch.place == Place::InComment && !stretch.beforeLineInBlock)
            stretch.split = PlainCrLfs(text, stretch);
        stretch.mayBeInserted = stretch.place == Place::InSection && InsideALine(text, stretch)
                                && !JoiningMakesAMark(text, stretch);

        const bool afterStray = lineFrom > 0 && !lineInComment
                                && IsStrayLine(text.sliced(lineFrom, stretch.from - lineFrom));
        sinceALine = (afterStray ? sinceALine : 0) + stretch.most;
        lineFrom = stretch.to;

        offset += stretch.bytes;
        const bool plain = stretch.shortest == stretch.longest && stretch.bytes == stretch.to - stretch.from
                           && !stretch.keepsLoneCr;
        asWritten = asWritten && plain;
        if (plain && stretch.split == 0 && following.kind == Following::Kind::Nothing)
            continue;
        if (following.kind != Following::Kind::Nothing) {
            const bool endMarker = following.kind == Following::Kind::EndMarker;
            const bool landable = endMarker || (inBlock ? !stretch.beforeLineInBlock : sinceALine >= 2);
            layout.beginnings.append(
                {layout.marks + stretch.to, layout.stretches.size(), offset, endMarker, landable});
        }
        stretch.from += layout.marks;
        stretch.to += layout.marks;
        layout.stretches.append(stretch);
    }
    layout.asWritten = asWritten && layout.marks == 0 && (text.isEmpty() || text.endsWith("\r\n"));
    return layout;
}

Reading FirstReading(const Layout &layout)
{
    Reading reading;
    reading.bytes.reserve(layout.stretches.size());
    for (const Stretch &stretch : layout.stretches)
        reading.bytes.append(stretch.bytes);
    reading.named.fill(false, layout.beginnings.size());
    reading.moved.fill(0, layout.beginnings.size());
    return reading;
}

qsizetype Longest(const Stretch &stretch)
{
    return stretch.longest + 2 * stretch.split;
}

qsizetype LineEndsFor(const Stretch &stretch, qsizetype bytes)
{
    if (bytes == stretch.bytes)
        return stretch.lineEnds;
    if (bytes == 0 && stretch.mayBeInserted)
        return 0;
    return std::clamp(bytes / 2, stretch.fewest, stretch.most + stretch.split);
}

qint64 Text::OffsetInEditorText(qsizetype written) const
{
    const auto after = std::upper_bound(ahead.cbegin(), ahead.cend(), written,
                                        [](qsizetype at, const std::pair<qsizetype, qint64> &step) {
                                            return at < step.first;
                                        });
    return written + (after == ahead.cbegin() ? 0 : std::prev(after)->second);
}

namespace {

bool IsFirstReading(const Layout &layout, const Reading &reading)
{
    for (qsizetype s = 0; s < layout.stretches.size(); ++s) {
        if (reading.bytes.at(s) != layout.stretches.at(s).bytes)
            return false;
    }
    return std::none_of(reading.named.cbegin(), reading.named.cend(), [](bool named) { return named; })
           && std::all_of(reading.moved.cbegin(), reading.moved.cend(), [](qint64 moved) { return moved == 0; });
}

// The text of a file written as it stands is the file's own bytes, shared.
Text AsItStands(const QByteArray &file, const Layout &layout)
{
    Text out;
    out.text = file;
    const qsizetype count = layout.beginnings.size();
    out.at.reserve(count);
    out.starts.reserve(count);
    out.offset.reserve(count);
    for (const Beginning &beginning : layout.beginnings) {
        out.at.append(beginning.at);
        out.offset.append(beginning.at);
        out.starts.append(beginning.stretch < 0
                          || (!beginning.endMarker && QByteArrayView(file).first(beginning.at).endsWith("\r\n\r\n")));
    }
    return out;
}

} // namespace

Text Render(const QByteArray &file, const Layout &layout, const Reading &reading, bool withText)
{
    if (withText && layout.asWritten && IsFirstReading(layout, reading))
        return AsItStands(file, layout);
    Text out;
    if (withText)
        out.text.reserve(file.size() + file.size() / 16 + 2);
    const qsizetype count = layout.beginnings.size();
    out.at.fill(-1, count);
    out.starts.fill(false, count);
    out.offset.fill(0, count);
    out.at[0] = 0;
    out.starts[0] = true;

    // Where the text has come to, written or only counted.
    qsizetype written = 0;
    qint64 ahead = 0;
    const auto aheadBy = [&out, &ahead, &written](qint64 more) {
        if (more == 0)
            return;
        ahead += more;
        if (!out.ahead.isEmpty() && out.ahead.last().first == written)
            out.ahead.last().second = ahead;
        else
            out.ahead.append({written, ahead});
    };
    qsizetype copied = layout.marks;
    qsizetype next = 1;
    for (qsizetype s = 0; s < layout.stretches.size(); ++s) {
        const Stretch &stretch = layout.stretches.at(s);
        if (withText)
            out.text.append(file.constData() + copied, stretch.from - copied);
        written += stretch.from - copied;
        copied = stretch.to;
        const qsizetype bytes = reading.bytes.at(s);
        const bool keepLoneCr = stretch.keepsLoneCr && bytes == stretch.bytes;
        const qsizetype lineEnds = LineEndsFor(stretch, bytes);
        if (withText) {
            for (qsizetype n = 0; n < lineEnds; ++n)
                out.text.append("\r\n", 2);
            if (keepLoneCr)
                out.text.append('\r');
        }
        written += 2 * lineEnds + (keepLoneCr ? 1 : 0);
        aheadBy(bytes - 2 * lineEnds - (keepLoneCr ? 1 : 0));
        while (next < count && layout.beginnings.at(next).stretch == s) {
            aheadBy(reading.moved.at(next));
            out.at[next] = written;
            out.offset[next] = written + ahead;
            // Two line ends set a section apart; a jump's name does alone
            // where a jump may name it.
            const Beginning &beginning = layout.beginnings.at(next);
            out.starts[next] = !beginning.endMarker
                               && ((lineEnds >= 2 && !keepLoneCr) || (reading.named.at(next) && beginning.landable));
            ++next;
        }
    }
    if (withText) {
        out.text.append(file.constData() + copied, file.size() - copied);
        // Every written section ends with its line end; a last line without
        // one would gain it only on the next save.
        if (!out.text.isEmpty() && !out.text.endsWith("\r\n"))
            out.text += "\r\n";
    }
    return out;
}

bool SameLineEnds(const Layout &layout, const Reading &one, const Reading &other)
{
    for (qsizetype s = 0; s < layout.stretches.size(); ++s) {
        const Stretch &stretch = layout.stretches.at(s);
        const bool keptByOne = stretch.keepsLoneCr && one.bytes.at(s) == stretch.bytes;
        const bool keptByOther = stretch.keepsLoneCr && other.bytes.at(s) == stretch.bytes;
        if (keptByOne != keptByOther
            || LineEndsFor(stretch, one.bytes.at(s)) != LineEndsFor(stretch, other.bytes.at(s)))
            return false;
    }
    return true;
}

QList<std::pair<qint64, int>> JumpAddresses(const QByteArray &file)
{
    // "<" is never the second byte of a Shift-JIS character, so the element
    // is found in the bytes as they stand.
    const QByteArrayView text(file);
    QList<qint64> addresses;
    for (qsizetype at = text.indexOf('<'); at >= 0; at = text.indexOf('<', at + 1)) {
        if (!StartsWithIgnoringCase(text.sliced(at), kJumpStart))
            continue;
        const qsizetype from = at + kJumpStart.size();
        qsizetype to = from;
        while (to < text.size() && text[to] != '"' && text[to] != '<' && !IsLineEnd(text[to]))
            ++to;
        const qint64 address = ReadNumber(QString::fromLatin1(text.sliced(from, to - from)), true);
        if (address > 0)
            addresses.append(address);
    }
    return JumpArithmetic::CountAddresses(std::move(addresses));
}

QByteArray FirstText(const QByteArray &file)
{
    const Layout layout = Scan(file);
    return Render(file, layout, FirstReading(layout)).text;
}

} // namespace Rm4Layout
