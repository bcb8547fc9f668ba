#pragma once

#include "rm4/file/Rm4MarkRepair.h"
#include "rm4/file/Rm4SectionLines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The header's three lines (its opening, format and closing lines), one
// byte off, written anew where the section holds the header alone.
namespace Rm4HeaderMends {

// The header's format line one byte off, or without its TAB, written anew
// as the editor writes it, after a TAB; nullopt for any other line, another
// format number among them.
std::optional<QByteArray> RepairedFormatLine(QByteArrayView line);

// Where the format line written anew begins: at the line's own start, or,
// where a card put a line end in place of its TAB or of the bracket after
// it, at the blank line that line end left before it, which it takes in.
qsizetype FormatLineStart(QByteArrayView section, const Rm4SectionLines::Line &line);

// Whether the section holds the header's lines alone: its opening and
// closing lines (either one byte off at most) and, at `formatLine`, its
// format line.
bool OnlyHeaderLines(QByteArrayView section, const Rm4SectionLines::Line &formatLine);

// The header's opening or closing line one byte off, in a section that
// holds the header's lines alone; the mark it stands for, or nullopt.
std::optional<QByteArrayView> RepairedHeaderMark(QByteArrayView section, const Rm4SectionLines::Line &line);

// Whether the line, whole, is the opening of a section that holds the
// header's lines alone.
bool IsHeaderOpening(QByteArrayView section, const Rm4SectionLines::Line &line);

// A line the header leaves out whole: `span` is the line and the line end
// that set it apart, `why` the clause that tells it.
struct LeftOut
{
    Rm4SectionLines::Line span;
    QString why;
};

// An empty line between the header's lines (a line end a card put in, or
// put in place of a byte of the line beside it), or a line of one byte
// besides them (a byte put between a line end's CR and LF, which the
// reading took as a line); `next`: where the line after it begins.
std::optional<LeftOut> LineLeftOut(QByteArrayView section, const Rm4SectionLines::Line &line, qsizetype next);

// The header's marks written anew, each line one byte off at most: mended
// over again until no line is left to mend, for what one mend makes whole
// lets the line beside it be read. Null bytes where none is off.
Rm4MendedMarks RepairedHeader(QByteArrayView header);

} // namespace Rm4HeaderMends
