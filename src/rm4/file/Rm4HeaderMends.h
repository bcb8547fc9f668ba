#pragma once

#include "rm4/file/Rm4SectionLines.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The header's three lines (its opening, format and closing lines), one
// byte off, written anew where the section holds the header alone.
namespace Rm4HeaderMends {

// The header's format line one byte off, or without its TAB, written anew
// as the editor writes it, after a TAB; nullopt for any other line, another
// format number among them.
std::optional<QByteArray> RepairedFormatLine(QByteArrayView line);

// Whether the section holds the header's lines alone: its opening and
// closing lines and, at `formatLine`, its format line.
bool OnlyHeaderLines(QByteArrayView section, const Rm4SectionLines::Line &formatLine);

// The header's opening or closing line one byte off, in a section that
// holds the header's lines alone; the mark it stands for, or nullopt.
std::optional<QByteArrayView> RepairedHeaderMark(QByteArrayView section, const Rm4SectionLines::Line &line);

} // namespace Rm4HeaderMends
