// The join rules: a line read across a lone CR or LF, and the marks a join
// may make.

#include "rm4/file/Rm4GrammarJoins.h"

#include "rm4/file/Rm4GrammarLines.h"

#include <algorithm>
#include <array>

namespace Rm4Grammar {

namespace {

// Whether taking the bytes from..to out would join one of `marks` (each
// in lower case), in any letter case: the join's two sides each hold a part
// of it. `withLoneBytes`: every lone CR or LF beside it is taken out too, as
// a reading may take each as a byte a card inserted. It is asked at every
// damaged line end, so the bytes around the join are lowered into a buffer
// of their own rather than a new array.
bool JoinsAMark(QByteArrayView text, qsizetype from, qsizetype to, std::initializer_list<QByteArrayView> marks,
                bool withLoneBytes = false)
{
    constexpr qsizetype kLongestMark = 32;
    std::array<char, 2 * kLongestMark> buffer;
    const auto lone = [&text](qsizetype at) {
        return (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))
               || (text[at] == '\n' && (at == 0 || text[at - 1] != '\r'));
    };
    qsizetype size = 0;
    const auto copy = [&](qsizetype begin, qsizetype end) {
        for (qsizetype at = begin; at < end; ++at) {
            if (!withLoneBytes || !lone(at))
                buffer[std::size_t(size++)] = AsciiLower(text[at]);
        }
    };
    copy(std::max<qsizetype>(from - kLongestMark, 0), from);
    const qsizetype joinAt = size;
    copy(to, to + std::min<qsizetype>(text.size() - to, kLongestMark));
    const QByteArrayView joined(buffer.data(), size);
    for (const QByteArrayView mark : marks) {
        // Only a mark that begins before the join and ends after it.
        for (qsizetype at = joined.indexOf(mark, std::max<qsizetype>(joinAt - mark.size() + 1, 0));
             at >= 0 && at < joinAt; at = joined.indexOf(mark, at + 1)) {
            if (joinAt < at + mark.size())
                return true;
        }
    }
    return false;
}

// Whether the line at `from` is the one after an opening line.
bool FollowsAMeditLine(QByteArrayView text, qsizetype from)
{
    if (!text.first(from).endsWith(LineEnd))
        return false;
    const qsizetype end = from - LineEnd.size();
    qsizetype start = end;
    while (start > 0 && !IsLineEnd(text[start - 1]))
        --start;
    const QByteArrayView line = text.sliced(start, end - start);
    if (line == Medit)
        return true;
    // Read across one lone CR or LF a card put into it.
    if (start < 2 || IsLineEnd(text[start - 2]) || line.size() >= Medit.size())
        return false;
    qsizetype before = start - 1;
    while (before > 0 && !IsLineEnd(text[before - 1]))
        --before;
    LineBuffer buffer;
    return JoinedLines(text.sliced(before, start - 1 - before), line, buffer) == Medit;
}

} // namespace

QByteArrayView JoinedLines(QByteArrayView before, QByteArrayView after, LineBuffer &buffer)
{
    buffer.clear();
    buffer.append(before.data(), before.size());
    buffer.append(after.data(), after.size());
    return QByteArrayView(buffer.constData(), buffer.size());
}

bool JoinsAWholeLine(QByteArrayView text, qsizetype at)
{
    if (at == 0 || at + 1 >= text.size() || IsLineEnd(text[at - 1]) || IsLineEnd(text[at + 1]))
        return false;
    const qsizetype from = StartOfLine(text, at);
    const QByteArrayView before = text.sliced(from, at - from);
    if (IsWholeLine(before))
        return false;
    const QByteArrayView after = text.sliced(at + 1, EndOfLine(text, at + 1) - at - 1);
    // A line that opens a place stays one; a byte before it is no part of it.
    if (after == Medit || after == EndMarker)
        return false;
    if (JoinsAMark(text, at, at + 1, {CommentStart, ServoEnableStart, kMemWrite}))
        return false;
    LineBuffer buffer;
    const QByteArrayView joined = JoinedLines(before, after, buffer);
    // A block's tag is read only on the line after its opening line, so
    // joined there it makes no mark another reading would weigh. A closing
    // line's text made inside a whole tag line is its name's, standing
    // mid-line where no reading looks for a closing line.
    if (JoinsAMark(text, at, at + 1, {TagStart}) && !FollowsAMeditLine(text, from))
        return false;
    if (JoinsAMark(text, at, at + 1, {MeditEnd}) && !(IsWholeTagLine(joined) && FollowsAMeditLine(text, from)))
        return false;
    return IsWholeLine(joined);
}

qsizetype LogicalLineEnd(QByteArrayView text, qsizetype from)
{
    const qsizetype end = EndOfLine(text, from);
    return end < text.size() && JoinsAWholeLine(text, end) ? EndOfLine(text, end + 1) : end;
}

bool JoiningMakesAMark(QByteArrayView text, qsizetype from, qsizetype to)
{
    return JoinsAMark(text, from, to,
                      {Medit, CommentStart, ServoEnableStart, EndMarker, JumpStart, MeditEnd, TagStart, kMemWrite},
                      true);
}

} // namespace Rm4Grammar
