#include "rm4/file/Rm4MarkRepair.h"

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarLines.h"
#include "rm4/file/Rm4LineMends.h"
#include "rm4/file/Rm4MarkEdits.h"
#include "rm4/file/Rm4Marks.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using Rm4Grammar::AsciiLower;
using Rm4Grammar::IsHexDigit;
using Rm4Grammar::IsLineEnd;
using Rm4Grammar::SameIgnoringCase;
using Rm4MarkEdits::EditsAtMost;
using Rm4MarkEdits::IsValueByte;
using Rm4MarkEdits::OneEditAway;
using Rm4MarkEdits::WithBlanksAfter;
using namespace Rm4LineMends;

// A tag line read from its end, with the one mark it may have to write anew.
struct TagReader
{
    QByteArrayView line;
    // The mark written anew: where it stood in the line and its length.
    qsizetype repairAt = -1;
    qsizetype repairLength = 0;
    QByteArrayView repairMark;

    // Reads `mark` ending at `end`, exactly or with the one edit the line
    // may hold, then what must stand before it; the start of the mark in
    // the line, or nullopt.
    template <typename Before>
    bool Mark(qsizetype end, QByteArrayView mark, int valueSide, Before before)
    {
        if (end >= mark.size() && SameIgnoringCase(line.sliced(end - mark.size(), mark.size()), mark)
            && before(end - mark.size()))
            return true;
        if (repairAt >= 0)
            return false;
        for (const qsizetype size : {mark.size() - 1, mark.size(), mark.size() + 1}) {
            if (size > end || !OneEditAway(line.sliced(end - size, size), mark, valueSide))
                continue;
            repairAt = end - size;
            repairLength = size;
            repairMark = mark;
            if (before(end - size))
                return true;
            repairAt = -1;
        }
        return false;
    }

    // The line with its one mark written anew, where it read whole so and
    // a mark was off.
    std::optional<QByteArray> Repaired(bool whole) const
    {
        if (!whole || repairAt < 0)
            return std::nullopt;
        QByteArray repaired = line.toByteArray();
        repaired.replace(repairAt, repairLength, repairMark.toByteArray());
        return repaired;
    }
};

// The tag's attributes after its name, last first, as the editor writes them.
constexpr std::array<QByteArrayView, 5> kAttributes{Rm4Marks::RedArrow, Rm4Marks::BlueArrow, Rm4Marks::Ypos,
                                                    Rm4Marks::Xpos, Rm4Marks::Type};

// Reads the tag line from its end: "/>", then each attribute's digits and
// mark, then the tag's start with its name.
bool ReadTagFrom(TagReader &reader, qsizetype end, std::size_t attribute)
{
    if (attribute == kAttributes.size()) {
        // The tag's start, then its name, which may hold any byte.
        const QByteArrayView head = reader.line.first(end);
        const qsizetype tab = head.startsWith('\t') ? 1 : 0;
        const QByteArrayView start = Rm4Marks::BlockName;
        if (SameIgnoringCase(head.sliced(tab).first(std::min(head.size() - tab, start.size())), start))
            return true;
        if (reader.repairAt >= 0)
            return false;
        // The start is read where its quote stands, or its "=" where the
        // quote was lost: one byte off, or, every other mark whole, two
        // bytes lost.
        for (qsizetype most = 1; most <= 2; ++most) {
            for (qsizetype size = start.size() - most; size <= start.size() + most && tab + size <= head.size(); ++size) {
                const QByteArrayView text = head.sliced(tab, size);
                const bool read = text.endsWith('"') ? EditsAtMost(text, start, most)
                                                     : text.endsWith('=') && EditsAtMost(text, start.chopped(1), most - 1);
                // Two bytes off, only two lost: bytes put in may be another
                // line's; and a name holding a quote says the start stood
                // elsewhere.
                if (!read || (most == 2 && (size != start.size() - 2 || head.sliced(tab + size).contains('"'))))
                    continue;
                reader.repairAt = tab;
                reader.repairLength = size;
                reader.repairMark = start;
                return true;
            }
        }
        return false;
    }
    qsizetype digits = end;
    while (digits > 0 && IsValueByte(reader.line[digits - 1]))
        --digits;
    return reader.Mark(digits, kAttributes.at(attribute), +1,
                       [&](qsizetype before) { return ReadTagFrom(reader, before, attribute + 1); });
}

std::optional<QByteArray> RepairedTagLine(QByteArrayView line)
{
    static constexpr QByteArrayView kClose = Rm4Marks::ValueClose;
    TagReader reader;
    reader.line = line;
    const bool whole = reader.Mark(line.size(), kClose, -1, [&](qsizetype before) {
        return ReadTagFrom(reader, before, 0);
    });
    return reader.Repaired(whole);
}

// A POSE's servo-enable line: its start, the servo's number, the data mark,
// the enable word and the close, each number whole.
std::optional<QByteArray> RepairedEnableLine(QByteArrayView line)
{
    static constexpr QByteArrayView kStart = Rm4Marks::ServoEnable, kData = Rm4Marks::NextData,
                                    kClose = Rm4Marks::ValueClose;
    // A TAB, the start, one or two digits, the mark, one to ten digits (the
    // enable word is signed) and the close, one byte more or fewer.
    constexpr qsizetype kShortest = kStart.size() + 1 + kData.size() + 1 + kClose.size() - 1,
                        kLongest = 1 + kStart.size() + 2 + kData.size() + 1 + 10 + kClose.size() + 1;
    if (line.size() < kShortest || line.size() > kLongest)
        return std::nullopt;
    const qsizetype tab = line.startsWith('\t') ? 1 : 0;
    const auto digitsBefore = [&](qsizetype end) {
        qsizetype from = end;
        while (from > tab && Rm4Grammar::IsDigit(line[from - 1]))
            --from;
        return from;
    };
    TagReader reader;
    reader.line = line;
    const bool whole = reader.Mark(line.size(), kClose, -1, [&](qsizetype beforeClose) {
        const qsizetype digits = digitsBefore(beforeClose);
        const qsizetype value = digits > tab && line[digits - 1] == '-' ? digits - 1 : digits;
        return digits < beforeClose && reader.Mark(value, kData, +1, [&](qsizetype beforeData) {
                   const qsizetype servo = digitsBefore(beforeData);
                   if (servo == beforeData)
                       return false;
                   const QByteArrayView start = line.sliced(tab, servo - tab);
                   if (SameIgnoringCase(start, kStart))
                       return true;
                   if (reader.repairAt >= 0 || !OneEditAway(start, kStart, +1))
                       return false;
                   reader.repairAt = tab;
                   reader.repairLength = start.size();
                   reader.repairMark = kStart;
                   return true;
               });
    });
    return reader.Repaired(whole);
}

// The header's format line one byte off; another format number is no
// damage of it.
std::optional<QByteArray> RepairedFormatLine(QByteArrayView line)
{
    const qsizetype tab = line.startsWith('\t') ? 1 : 0;
    const QByteArrayView body = line.sliced(tab), mark = Rm4Marks::Format;
    if (body == mark || !OneEditAway(body, mark, 0))
        return std::nullopt;
    static constexpr QByteArrayView kData = Rm4Marks::AttributeMarkOf(Rm4Marks::Format);
    const qsizetype value = body.indexOf(kData);
    if (value >= 0) {
        qsizetype end = value + kData.size();
        while (end < body.size() && Rm4Grammar::IsDigit(body[end]))
            ++end;
        const QByteArrayView number = body.sliced(value + kData.size(), end - value - kData.size());
        if (!number.isEmpty() && number != Rm4Marks::LastValueOf(Rm4Marks::Format))
            return std::nullopt;
    }
    return line.first(tab).toByteArray() + mark.toByteArray();
}

std::optional<QByteArray> RepairedCommentLine(QByteArrayView line)
{
    const qsizetype tab = line.startsWith('\t') ? 1 : 0;
    const QByteArrayView body = line.sliced(tab);
    const QByteArrayView mark = Rm4Marks::CommentData;
    if (body.size() >= mark.size() && SameIgnoringCase(body.first(mark.size()), mark))
        return std::nullopt;
    // The comment's text may begin with any byte, so a mark one byte off
    // may read two ways: the one whose closing quote stands, else the one
    // that keeps every byte of the text.
    const auto reads = [&](qsizetype size) { return size <= body.size() && OneEditAway(body.first(size), mark, 0); };
    std::optional<qsizetype> chosen;
    for (const qsizetype size : {mark.size() - 1, mark.size(), mark.size() + 1}) {
        if (reads(size) && body[size - 1] == '"') {
            chosen = size;
            break;
        }
    }
    for (const qsizetype size : {mark.size() - 1, mark.size(), mark.size() + 1}) {
        if (!chosen && reads(size))
            chosen = size;
    }
    if (chosen) {
        const qsizetype size = *chosen;
        QByteArray repaired = line.first(tab).toByteArray();
        repaired += mark;
        repaired += body.sliced(size);
        return repaired;
    }
    return std::nullopt;
}

struct Line
{
    qsizetype from = 0;
    qsizetype to = 0;
};

// Every section is read so, most of them undamaged: its line ends are
// found with memchr, not byte by byte.
Line LineAt(QByteArrayView text, qsizetype from)
{
    const char *const start = text.data() + from;
    const qsizetype left = text.size() - from;
    const void *const lf = std::memchr(start, '\n', std::size_t(left));
    const qsizetype untilLf = lf ? static_cast<const char *>(lf) - start : left;
    const void *const cr = std::memchr(start, '\r', std::size_t(untilLf));
    return {from, from + (cr ? static_cast<const char *>(cr) - start : untilLf)};
}

qsizetype NextLine(QByteArrayView text, qsizetype to)
{
    if (to < text.size() && text[to] == '\r')
        ++to;
    if (to < text.size() && text[to] == '\n')
        ++to;
    return to;
}

// Whether the section holds the header's lines alone: its opening and
// closing lines and, at `formatLine`, its format line. A section that holds
// more (a block's tag line the opening it lost left to the header) keeps its
// format line as it stands, for the reading of the lines after it turns on
// it.
bool OnlyHeaderLines(QByteArrayView section, const Line &formatLine)
{
    for (qsizetype at = 0; at < section.size();) {
        const Line line = LineAt(section, at);
        at = NextLine(section, line.to);
        if (line.from == formatLine.from)
            continue;
        QByteArrayView text = section.sliced(line.from, line.to - line.from);
        while (!text.isEmpty() && Rm4Grammar::IsBlank(text.front()))
            text = text.sliced(1);
        while (!text.isEmpty() && Rm4Grammar::IsBlank(text.back()))
            text.chop(1);
        if (!text.isEmpty() && text != Rm4Marks::Opening && text != Rm4Marks::Closing)
            return false;
    }
    return true;
}

// Whether every line of the section but `weighed` is one the header holds:
// blank, its opening or closing line, or its format line, whole or one byte
// off; and its format line stands, which no other section holds (a piece of
// a comment's text may hold opening lines alone).
bool HeaderLinesBut(QByteArrayView section, const Line &weighed)
{
    // The header holds three lines: a section of more is none.
    constexpr int kHeaderLines = 3;
    int lines = 0;
    bool formatLine = false;
    for (qsizetype at = 0; at < section.size();) {
        const Line line = LineAt(section, at);
        at = NextLine(section, line.to);
        const QByteArrayView text = section.sliced(line.from, line.to - line.from);
        if (Rm4Grammar::HoldsMoreThanBlanks(text) && ++lines > kHeaderLines)
            return false;
        if (line.from == weighed.from)
            continue;
        const QByteArrayView body = text.startsWith('\t') ? text.sliced(1) : text;
        if (body == Rm4Marks::Format || RepairedFormatLine(text))
            formatLine = true;
        else if (Rm4Grammar::HoldsMoreThanBlanks(text) && text != Rm4Marks::Opening && text != Rm4Marks::Closing)
            return false;
    }
    return formatLine;
}

// The header's opening or closing line one byte off, in a section that
// holds the header's lines alone; the mark it stands for, or nullopt. The
// two marks are one byte apart, so where the line stands tells which, even
// where it reads as the other whole: the opening is the header's first line.
std::optional<QByteArrayView> RepairedHeaderMark(QByteArrayView section, const Line &line)
{
    const QByteArrayView text = section.sliced(line.from, line.to - line.from);
    // Most lines are neither, told by their length; a section's lines are
    // weighed in turn, so nothing here walks the section before that.
    if (text.size() < Rm4Marks::Opening.size() - 1 || text.size() > Rm4Marks::Closing.size() + 1)
        return std::nullopt;
    const QByteArrayView before = section.first(line.from);
    const bool afterALine = std::any_of(before.begin(), before.end(),
                                        [](char c) { return !Rm4Grammar::IsBlank(c) && !IsLineEnd(c); });
    const QByteArrayView mark = afterALine ? Rm4Marks::Closing : Rm4Marks::Opening;
    if (text == mark || std::abs(text.size() - mark.size()) > 1 || !OneEditAway(text, mark, 0)
        || !HeaderLinesBut(section, line))
        return std::nullopt;
    return mark;
}

// The letters a to z among the bytes, case aside, as a set.
quint32 Letters(QByteArrayView bytes)
{
    quint32 letters = 0;
    for (const char c : bytes) {
        const char lower = AsciiLower(c);
        if (lower >= 'a' && lower <= 'z')
            letters |= quint32(1) << (lower - 'a');
    }
    return letters;
}

// A line that is a tag line, its start whole or the marks after its name.
bool IsTagLineAtAll(QByteArrayView line)
{
    return line.indexOf(Rm4Marks::BlockName) >= 0
           || (line.indexOf(Rm4Marks::Type) >= 0 && line.indexOf(Rm4Marks::Xpos) >= 0);
}

// A line a card split inside its mark (a tag's start with the name's
// opening quote, a comment's opening), a line end in place of one of its
// bytes or put in among them: a piece of the mark alone on its line, the
// rest of the line on the next. Joined, it is mended as the one line a save
// writes, whatever the text after the mark spells.
std::optional<QByteArray> LineSplitInItsMark(QByteArrayView section, const Line &line, qsizetype next,
                                             QByteArrayView mark, std::optional<QByteArray> (*mend)(QByteArrayView),
                                             bool (*isWhole)(QByteArrayView))
{
    const QByteArrayView text = section.sliced(line.from, line.to - line.from);
    const QByteArrayView start = text.startsWith('\t') ? text.sliced(1) : text;
    if (start.isEmpty() || start.size() >= mark.size() || !mark.startsWith(start) || next >= section.size())
        return std::nullopt;
    const Line after = LineAt(section, next);
    if (after.to == after.from)
        return std::nullopt;
    const QByteArray joined = text.toByteArray() + section.sliced(after.from, after.to - after.from).toByteArray();
    if (std::optional<QByteArray> mended = WithBlanksAfter(joined, mend))
        return mended;
    if (isWhole(joined))
        return joined;
    return std::nullopt;
}

bool StartsWithCommentData(QByteArrayView line)
{
    const QByteArrayView body = line.startsWith('\t') ? line.sliced(1) : line;
    return body.startsWith(Rm4Marks::CommentData);
}

bool IsRemark(QByteArrayView tagLine)
{
    // A REM's type code, closed by its quote.
    static const QByteArray kRemarkType =
        Rm4Marks::Type.toByteArray() + QByteArray::number(9) + Rm4Marks::Quote.toByteArray();
    return tagLine.indexOf(kRemarkType) >= 0;
}

} // namespace

std::optional<QByteArray> RepairedJumpMark(QByteArrayView line)
{
    return WithBlanksAfter(line, RepairedJumpLine);
}

Rm4MendedMarks RepairedMarks(QByteArrayView section, bool tagLineOnly)
{
    Rm4MendedMarks mended;
    QByteArray &repaired = mended.bytes;
    qsizetype copied = 0;
    const auto replace = [&](const Line &line, const QByteArray &bytes, const QString &clause) {
        repaired += section.sliced(copied, line.from - copied);
        repaired += bytes;
        copied = line.to;
        if (!mended.clauses.contains(clause))
            mended.clauses << clause;
    };
    bool tagSeen = false;
    for (qsizetype at = 0; at < section.size();) {
        const Line line = LineAt(section, at);
        const QByteArrayView text = section.sliced(line.from, line.to - line.from);
        at = NextLine(section, line.to);
        if (!tagSeen) {
            const std::optional<QByteArray> format =
                OnlyHeaderLines(section, line) ? WithBlanksAfter(text, RepairedFormatLine) : std::nullopt;
            if (format) {
                replace(line, *format, QStringLiteral("its format line, damaged, is written anew"));
                continue;
            }
            if (const std::optional<QByteArrayView> headerMark = RepairedHeaderMark(section, line)) {
                replace(line, headerMark->toByteArray(),
                        *headerMark == Rm4Marks::Opening ? QStringLiteral("its opening line, damaged, is written anew")
                                                         : QStringLiteral("its closing line, damaged, is written anew"));
                continue;
            }
            Line tagLine = line;
            std::optional<QByteArray> tag;
            if (IsTagLineAtAll(text)) {
                tag = WithBlanksAfter(text, RepairedTagLine);
            } else {
                tag = LineSplitInItsMark(section, line, at, Rm4Marks::BlockName, RepairedTagLine,
                                         Rm4Grammar::IsWholeTagLine);
                if (!tag)
                    continue;
                tagLine.to = LineAt(section, at).to;
                at = NextLine(section, tagLine.to);
            }
            tagSeen = true;
            if (tag)
                replace(tagLine, *tag, QStringLiteral("its tag line, damaged, is written anew"));
            if (tagLineOnly)
                break;
            if (!IsRemark(tag ? QByteArrayView(*tag) : text) || at >= section.size())
                continue;
            // A remark's comment follows its tag line; its text, up to the
            // close, holds no mark of ours.
            Line commentLine = LineAt(section, at);
            const QByteArrayView comment = section.sliced(commentLine.from, commentLine.to - commentLine.from);
            std::optional<QByteArray> commentMended = RepairedCommentLine(comment);
            if (!commentMended) {
                const qsizetype next = NextLine(section, commentLine.to);
                commentMended = LineSplitInItsMark(section, commentLine, next, Rm4Marks::CommentData,
                                                   RepairedCommentLine, StartsWithCommentData);
                if (commentMended)
                    commentLine.to = LineAt(section, next).to;
            }
            if (commentMended)
                replace(commentLine, *commentMended, QStringLiteral("its comment's opening, damaged, is written anew"));
            const QByteArrayView value = commentMended ? QByteArrayView(*commentMended) : comment;
            at = NextLine(section, commentLine.to);
            if (value.indexOf(Rm4Marks::CommentData) < 0 || value.endsWith(Rm4Marks::CommentClose))
                continue;
            // A comment may run to thousands of lines: its close is sought
            // at once, and its lines are not weighed.
            const qsizetype close = section.indexOf(Rm4Marks::CommentClose, at);
            at = close < 0 ? section.size() : NextLine(section, LineAt(section, close).to);
            continue;
        }
        // The lines after the tag line that one mark or close frames, each
        // tried in turn: a line is at most one of them. Its mark, whole or
        // one byte off, keeps its second or third letter among the line's
        // first bytes: a line whose first bytes hold none of a mend's
        // letters is not tried by it, as nearly every line is not.
        static const struct
        {
            std::optional<QByteArray> (*mend)(QByteArrayView);
            quint32 letters;
            QString clause;
        } kLineMends[] = {
            {RepairedJumpLine, Letters("ju"), QStringLiteral("its jump line, damaged, is written anew")},
            {RepairedEnableLine, Letters("se"), QStringLiteral("a servo enable line, damaged, is written anew")},
            {RepairedWaitTimeLine, Letters("wa"), QStringLiteral("its time line, damaged, is written anew")},
            {RepairedWaitLine, Letters("wa"), QStringLiteral("its wait for the servos, damaged, is written anew")},
            {RepairedImageOpening, Letters("me"),
             QStringLiteral("the opening line of its image, damaged, is written anew")},
            {RepairedSpeedLine, Letters("me"), QStringLiteral("its speed line, damaged, is written anew")},
            {RepairedFileLine, Letters("caplfrw"), QStringLiteral("its file element, damaged, is written anew")},
            {RepairedConstantLine, Letters("co"), QStringLiteral("its calculation's number, damaged, is written anew")},
            {RepairedMemoryLine, Letters("me"), QStringLiteral("its calculation's variable, damaged, is written anew")},
            {RepairedReturnLine, Letters("re"), QStringLiteral("its Return, damaged, is written anew")},
        };
        const quint32 lineLetters = Letters(text.first(std::min<qsizetype>(text.size(), 4)));
        // Blanks after the line's last element are its layout: weighed
        // without them, kept after the line mended.
        qsizetype end = text.size();
        while (end > 0 && Rm4Grammar::IsBlank(text[end - 1]))
            --end;
        for (const auto &lineMend : kLineMends) {
            if ((lineLetters & lineMend.letters) == 0)
                continue;
            if (std::optional<QByteArray> mendedLine = lineMend.mend(text.first(end))) {
                replace(line, *mendedLine + text.sliced(end).toByteArray(), lineMend.clause);
                break;
            }
        }
    }
    if (mended.clauses.isEmpty())
        return {};
    repaired += section.sliced(copied);
    return mended;
}

namespace {

// Where the last line of the text (up to `end`) begins after a run of two or
// more line ends, damaged or not, read across runs of one (a lone byte a
// card put into the line); -1 where it would be longer than `longest`.
qsizetype LastLineAfterAGap(QByteArrayView file, qsizetype end, qsizetype longest)
{
    for (qsizetype at = end;;) {
        qsizetype runEnd = at;
        while (runEnd > 0 && !IsLineEnd(file[runEnd - 1]))
            --runEnd;
        if (runEnd == 0 || end - runEnd > longest)
            return -1;
        qsizetype runStart = runEnd;
        qsizetype lineEnds = 0;
        while (runStart > 0 && IsLineEnd(file[runStart - 1])) {
            --runStart;
            // A CR LF is one line end, a lone CR or LF one too.
            if (file[runStart] == '\n' || runStart + 1 == runEnd || file[runStart + 1] != '\n')
                ++lineEnds;
        }
        if (lineEnds >= 2)
            return runEnd;
        at = runStart;
    }
}

} // namespace

std::optional<Rm4LineSpan> DamagedEndMarker(QByteArrayView file)
{
    qsizetype end = file.size();
    while (end > 0 && IsLineEnd(file[end - 1]))
        --end;
    // Its line runs from the last gap; a lone CR or LF a card put in it, or
    // in place of one of its bytes, is one byte of it. A gap whose line ends
    // are damaged too is a run of two or more.
    const QByteArrayView marker = Rm4Marks::EndMarker;
    const qsizetype gap = file.first(end).lastIndexOf(Rm4Marks::Gap);
    qsizetype start = gap < 0 ? -1 : gap + Rm4Marks::Gap.size();
    if (start < 0 || file.sliced(start, end - start).contains(Rm4Marks::LineEnd))
        start = LastLineAfterAGap(file, end, marker.size() + 1);
    if (start < 0)
        return std::nullopt;
    const QByteArrayView line = file.sliced(start, end - start);
    if (line.contains(Rm4Marks::LineEnd) || line == marker || marker.startsWith(line))
        return std::nullopt;
    if (OneEditAway(line, marker, 0))
        return Rm4LineSpan{start, end - start};
    // A lone CR or LF in the line, or left from the gap before it, is left
    // out of any line a save writes: the line without them must not be
    // taken for the end marker only once it is saved. A byte before a whole
    // marker is a stray byte the reading leaves out as it is.
    QByteArray joined;
    for (const char c : line) {
        if (!IsLineEnd(c))
            joined += c;
    }
    if (joined.size() == line.size() || joined == marker || marker.startsWith(joined)
        || (joined.size() == marker.size() + 1 && joined.endsWith(marker)) || !OneEditAway(joined, marker, 0))
        return std::nullopt;
    return Rm4LineSpan{start, end - start};
}
