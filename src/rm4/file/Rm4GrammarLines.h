#pragma once

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4Marks.h"

#include <QList>

#include <algorithm>

// What a line of the file is to the grammar: a line the writer writes whole,
// a line of a block or the header, a block's tag line or nearly one, the
// line that opens a section or nearly, or a few bytes a card left.
namespace Rm4Grammar {

inline constexpr QByteArrayView kMemWrite = Rm4Marks::ElementNameOf(Rm4Marks::MemoryWrite);
// A card leaves a few bytes in place of a gap's line ends; every line the
// editor writes is a whole tag or longer.
inline constexpr qsizetype kStrayBytesAtMost = 4;

inline QByteArrayView WithoutLeadingBlanks(QByteArrayView line)
{
    while (!line.isEmpty() && IsBlank(line.front()))
        line = line.sliced(1);
    return line;
}

inline QByteArrayView WithoutBlanks(QByteArrayView line)
{
    line = WithoutLeadingBlanks(line);
    while (!line.isEmpty() && IsBlank(line.back()))
        line.chop(1);
    return line;
}

inline bool HoldsMoreThanBlanks(QByteArrayView text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return !IsBlank(c); });
}

// The values of the comments in the text, in file order.
QList<CommentValue> CommentValues(QByteArrayView text);

// A line a card left in a gap in place of line-end bytes: a few bytes,
// whichever they are, a bracket as well as any other, but a whole tag.
bool IsStrayLine(QByteArrayView line);

// A block's last line: a Return, or a jump line however its address and
// close stand (a save writes them anew, and the line must read the same
// then).
bool EndsABlock(QByteArrayView line);

// A line the writer writes whole: one element (a block's tag line among
// them, whose name may hold brackets), an element holding a value, or a
// line of a POSE's image.
bool IsWholeLine(QByteArrayView line);

// Whether a line is one a block or the header holds: an element the writer
// writes (whatever follows its name), a line of a POSE's image, or blanks.
bool IsProgramLine(QByteArrayView line);

// Whether a line is a block's tag line standing whole: a TAB, then the tag.
bool IsWholeTagLine(QByteArrayView line);

// How many of a block tag's six marks a line holds, in their order, where
// it begins as a tag line does.
qsizetype TagMarks(QByteArrayView line);

// Whether a line is a block's tag line, whole or with a byte of it
// changed, lost or added: at most one of its marks is broken.
bool IsTagLineOrNearly(QByteArrayView line);

// Whether the line, or the line with more bytes joined after it, may read
// as a tag line, whole or one byte off: once it is as long as the tag's
// start, its first bytes decide.
bool MayBeginATagLine(QByteArrayView line);

// Whether a line is the line that opens a section, or that line with one
// byte changed, lost or added (a lone CR or LF inside it taken out), or
// with bytes put before or after its mark, in any letter case.
bool IsOpeningLineOrNearly(QByteArrayView line);

// The part of a line before a jump's address: a save writes the address,
// and what a card left after it on the line, anew.
QByteArrayView BeforeAJump(QByteArrayView line);

// The text's lines but its jump lines, each with its line end. A line ends
// at CR LF, as the editor ends one: a lone CR or LF a card put into a jump
// line leaves it a jump line.
QByteArray WithoutJumpLines(QByteArrayView text);

} // namespace Rm4Grammar
