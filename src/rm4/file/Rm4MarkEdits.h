#pragma once

#include "rm4/file/Rm4Grammar.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// How a damaged mark stands to the mark the editor writes: the edits a card
// may make, one byte lost, changed or put in, weighed a mark at a time.
namespace Rm4MarkEdits {

// A byte of a number: a digit or its sign.
bool IsValueByte(char c);

// How `text` stands to `mark` when one byte of it was lost, changed or put
// in: the byte at which they part, or nullopt when more than that parts
// them. `valueSide` is the end of the mark a value touches (+1 its last
// byte, -1 its first, 0 neither): a digit changed or put in there may as well
// be the value's own, so it is not taken for damage of the mark.
std::optional<qsizetype> OneEditAway(QByteArrayView text, QByteArrayView mark, int valueSide);

// Whether at most `most` bytes lost, put in or changed make `text` the
// mark, case aside.
bool EditsAtMost(QByteArrayView text, QByteArrayView mark, qsizetype most);

// Blanks after a line's last element are its layout, not a byte of a mark:
// the line is mended without them and keeps them.
template <typename Mend>
std::optional<QByteArray> WithBlanksAfter(QByteArrayView line, Mend mend)
{
    qsizetype end = line.size();
    while (end > 0 && Rm4Grammar::IsBlank(line[end - 1]))
        --end;
    std::optional<QByteArray> mended = mend(line.first(end));
    if (mended)
        *mended += line.sliced(end);
    return mended;
}

} // namespace Rm4MarkEdits
