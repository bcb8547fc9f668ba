#pragma once

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarScans.h"

#include <QVarLengthArray>

// The join rules: when a lone CR or LF a card left inside a line is read as
// no line end, and when taking line ends out would join a mark.
namespace Rm4Grammar {

// Where two lines read as one are put when they do not stand so in the text.
using LineBuffer = QVarLengthArray<char, 256>;

// The two lines as one, in `buffer` where they fit.
QByteArrayView JoinedLines(QByteArrayView before, QByteArrayView after, LineBuffer &buffer);

// Whether the one byte at `at`, a lone CR or LF between two lines, stands
// inside a line that reads whole without it, as a card leaves a byte it
// inserted or put in place of another: the line before it alone reads as
// no whole line. The marks the grammar finds on the lines as they stand
// (a comment's start, the end of a tag part, a POSE's speed line, a
// block's tag but on its own line) are never joined: read so, a save would
// hold a mark this reading never weighed.
bool JoinsAWholeLine(QByteArrayView text, qsizetype at);

// Where the line at `from` ends, read across one lone CR or LF inside it
// where the line reads whole without it.
qsizetype LogicalLineEnd(QByteArrayView text, qsizetype from);

// The line at `from` as it is read: across the lone CR or LF that ends it
// where `joins` (JoinsAWholeLine at that byte, or a remembered answer of
// it) says so. In the text, or joined in the buffer.
template <typename Joins>
QByteArrayView LogicalLineAt(QByteArrayView text, qsizetype from, LineBuffer &buffer, Joins joins)
{
    const qsizetype end = EndOfLine(text, from);
    const QByteArrayView line = text.sliced(from, end - from);
    if (end >= text.size() || !joins(end))
        return line;
    return JoinedLines(line, text.sliced(end + 1, EndOfLine(text, end + 1) - end - 1), buffer);
}

inline QByteArrayView LogicalLineAt(QByteArrayView text, qsizetype from, LineBuffer &buffer)
{
    return LogicalLineAt(text, from, buffer, [text](qsizetype end) { return JoinsAWholeLine(text, end); });
}

// Whether taking the stretch out, and any lone CR or LF beside it, would
// join one of the marks places are found by: read so, the text would hold
// a place the grammar never weighed, and the save, read back, would be read
// otherwise.
bool JoiningMakesAMark(QByteArrayView text, qsizetype from, qsizetype to);

} // namespace Rm4Grammar
