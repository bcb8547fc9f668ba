#include "rm4/file/Rm4HeaderMends.h"

#include "common/ShiftJis.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarLines.h"
#include "rm4/file/Rm4MarkEdits.h"
#include "rm4/file/Rm4MarkRepair.h"
#include "rm4/file/Rm4Marks.h"

#include <algorithm>
#include <cstdlib>

namespace Rm4HeaderMends {

using Rm4MarkEdits::OneEditAway;
using Rm4SectionLines::LineAt;
using Rm4SectionLines::NextLine;

namespace {

// How the header's lines are weighed: `weighedFrom`, where the line that is
// not weighed begins (-1: none); `weighedIsOne`, whether that line is one of
// the header's three, not a line besides them; `oneByteOff`, whether its
// opening and closing lines may each be a byte off.
struct HeaderWeighing
{
    qsizetype weighedFrom = -1;
    bool weighedIsOne = true;
    bool oneByteOff = false;
};

// Whether every line of the section but the weighed one is one the header
// holds: blank, its opening or closing line, or its format line, whole or
// one byte off; and its format line stands, which no other section holds (a
// piece of a comment's text may hold opening lines alone).
bool HeaderLinesAsWeighed(QByteArrayView section, const HeaderWeighing &weighing)
{
    // The header holds three lines: a section of more is none.
    constexpr int kHeaderLines = 3;
    int lines = 0;
    bool formatLine = false;
    const auto nearly = [&weighing](QByteArrayView text, QByteArrayView mark) {
        return text == mark
               || (weighing.oneByteOff && std::abs(text.size() - mark.size()) <= 1 && OneEditAway(text, mark, 0));
    };
    for (qsizetype at = 0; at < section.size();) {
        const Rm4SectionLines::Line line = LineAt(section, at);
        at = NextLine(section, line.to);
        const QByteArrayView text = section.sliced(line.from, line.to - line.from);
        const bool weighed = line.from == weighing.weighedFrom;
        if ((weighing.weighedIsOne || !weighed) && Rm4Grammar::HoldsMoreThanBlanks(text) && ++lines > kHeaderLines)
            return false;
        if (weighed)
            continue;
        const QByteArrayView body = text.startsWith('\t') ? text.sliced(1) : text;
        if (body == Rm4Marks::Format || RepairedFormatLine(text))
            formatLine = true;
        else if (Rm4Grammar::HoldsMoreThanBlanks(text) && !nearly(text, Rm4Marks::Opening)
                 && !nearly(text, Rm4Marks::Closing))
            return false;
    }
    return formatLine;
}

// The other lines may each be a byte off too: each is written anew in its
// turn.
bool HeaderLinesBut(QByteArrayView section, const Rm4SectionLines::Line &weighed)
{
    return HeaderLinesAsWeighed(section, {weighed.from, true, true});
}

} // namespace

std::optional<QByteArray> RepairedFormatLine(QByteArrayView line)
{
    const QByteArrayView mark = Rm4Marks::Format;
    // Every writer puts the line after a TAB, and the jumps count it: a TAB
    // lost, or a byte put before it or in its place, is written anew.
    const QByteArray written = '\t' + mark.toByteArray();
    if (line == written)
        return std::nullopt;
    if (line == mark || (line.size() == written.size() + 1 && line.sliced(1) == written))
        return written;
    const qsizetype tab = line.startsWith('\t') ? 1 : 0;
    const QByteArrayView body = line.sliced(tab);
    if (!OneEditAway(body, mark, 0))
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
    return written;
}

qsizetype FormatLineStart(QByteArrayView section, const Rm4SectionLines::Line &line)
{
    // The line end before the line, and the line before that.
    qsizetype end = line.from;
    if (end > 0 && section[end - 1] == '\n')
        --end;
    if (end > 0 && section[end - 1] == '\r')
        --end;
    if (end == line.from)
        return line.from;
    qsizetype start = end;
    while (start > 0 && !Rm4Grammar::IsLineEnd(section[start - 1]))
        --start;
    // The header's first line is its opening, never a blank one.
    if (start == 0)
        return line.from;
    const QByteArrayView blank = section.sliced(start, end - start);
    const QByteArrayView text = section.sliced(line.from, line.to - line.from);
    // Joined by one byte in place of that line end, the two read as the
    // editor writes the line.
    const QByteArray written = '\t' + Rm4Marks::Format.toByteArray();
    const bool lineEndForAByte = (blank.isEmpty() || blank == "\t")
                                 && blank.size() + 1 + text.size() == written.size() && written.startsWith(blank)
                                 && written.endsWith(text);
    return lineEndForAByte ? start : line.from;
}

// Whether the section holds the header's lines alone: its opening and
// closing lines (either one byte off at most) and, at `formatLine`, its
// format line. A section that holds more (a block's tag line the opening it
// lost left to the header) keeps its format line as it stands, for the
// reading of the lines after it turns on it.
bool OnlyHeaderLines(QByteArrayView section, const Rm4SectionLines::Line &formatLine)
{
    for (qsizetype at = 0; at < section.size();) {
        const Rm4SectionLines::Line line = LineAt(section, at);
        at = NextLine(section, line.to);
        if (line.from == formatLine.from)
            continue;
        // The opening or closing line may be one byte off as well: it is
        // written anew in its turn.
        const QByteArrayView text = Rm4Grammar::WithoutBlanks(section.sliced(line.from, line.to - line.from));
        if (!text.isEmpty() && text != Rm4Marks::Opening && text != Rm4Marks::Closing
            && !Rm4MarkEdits::EditsAtMost(text, Rm4Marks::Opening, 1)
            && !Rm4MarkEdits::EditsAtMost(text, Rm4Marks::Closing, 1))
            return false;
    }
    return true;
}

// The header's opening or closing line one byte off, in a section that
// holds the header's lines alone; the mark it stands for, or nullopt. The
// two marks are one byte apart, so where the line stands tells which, even
// where it reads as the other whole: the opening is the header's first line.
std::optional<QByteArrayView> RepairedHeaderMark(QByteArrayView section, const Rm4SectionLines::Line &line)
{
    const QByteArrayView text = section.sliced(line.from, line.to - line.from);
    // Most lines are neither, told by their length; a section's lines are
    // weighed in turn, so nothing here walks the section before that.
    if (text.size() < Rm4Marks::Opening.size() - 1 || text.size() > Rm4Marks::Closing.size() + 1)
        return std::nullopt;
    const QByteArrayView before = section.first(line.from);
    const bool afterALine = std::any_of(before.begin(), before.end(),
                                        [](char c) { return !Rm4Grammar::IsBlank(c) && !Rm4Grammar::IsLineEnd(c); });
    const QByteArrayView mark = afterALine ? Rm4Marks::Closing : Rm4Marks::Opening;
    if (text == mark || std::abs(text.size() - mark.size()) > 1 || !OneEditAway(text, mark, 0)
        || !HeaderLinesBut(section, line))
        return std::nullopt;
    return mark;
}

bool IsHeaderOpening(QByteArrayView section, const Rm4SectionLines::Line &line)
{
    return section.sliced(line.from, line.to - line.from) == Rm4Marks::Opening && HeaderLinesBut(section, line);
}

std::optional<LeftOut> LineLeftOut(QByteArrayView section, const Rm4SectionLines::Line &line, qsizetype next)
{
    const QByteArrayView text = section.sliced(line.from, line.to - line.from);
    if (!Rm4Grammar::HoldsMoreThanBlanks(text)) {
        if (next >= section.size() || !Rm4Grammar::HoldsMoreThanBlanks(section.sliced(next)))
            return std::nullopt;
        // A blank line a format line's mend takes in is that line's.
        const Rm4SectionLines::Line after = LineAt(section, next);
        if (RepairedFormatLine(section.sliced(after.from, after.to - after.from))
            && FormatLineStart(section, after) <= line.from)
            return std::nullopt;
        const HeaderWeighing everyLineOneByteOff{-1, true, true};
        if (Rm4Grammar::HoldsMoreThanBlanks(section.first(line.from))
            && HeaderLinesAsWeighed(section, everyLineOneByteOff))
            return LeftOut{{line.from, next}, QStringLiteral("an empty line among its lines is left out")};
        return std::nullopt;
    }
    if (text.size() != 1 || !HeaderLinesAsWeighed(section, {line.from, false, false}))
        return std::nullopt;
    // Left out with the line end the reading gave it.
    qsizetype from = line.from;
    if (from > 0 && section[from - 1] == '\n')
        --from;
    if (from > 0 && section[from - 1] == '\r')
        --from;
    return LeftOut{{from, line.to}, QStringLiteral("the text \u201c%1\u201d is left out").arg(FromSJIS(text))};
}

Rm4MendedMarks RepairedHeader(QByteArrayView header)
{
    // Each round mends at least one more of the header's lines or stops:
    // never more rounds than it has lines, stray ones counted.
    const qsizetype lines = header.count('\n') + header.count('\r') + 1;
    Rm4MendedMarks mended = RepairedMarks(header);
    for (qsizetype round = 1; round < lines && !mended.bytes.isNull(); ++round) {
        Rm4MendedMarks again = RepairedMarks(mended.bytes);
        if (again.bytes.isNull() || again.bytes == mended.bytes)
            break;
        mended.bytes = std::move(again.bytes);
        for (const QString &clause : std::as_const(again.clauses)) {
            if (!mended.clauses.contains(clause))
                mended.clauses << clause;
        }
    }
    return mended;
}

} // namespace Rm4HeaderMends
