/*
 * Recognises a line broken in two by testing whether the first piece, past its TAB, is a leading
 * part of a known mark, and then joining the following line to it. The three public functions
 * share that test but differ in their proof: a caller's mend or check, an exact fit of both
 * pieces, or the grammar's whole-line test. None of them changes the section; nullopt tells the
 * caller that the two lines stay apart.
 */
#include "rm4/file/Rm4SplitLines.h"

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarLines.h"
#include "rm4/file/Rm4MarkEdits.h"
#include "rm4/file/Rm4Marks.h"

#include <algorithm>
#include <iterator>

namespace Rm4SplitLines {

using Rm4SectionLines::Line;
using Rm4SectionLines::LineAt;

namespace {

// The line at `next`, not empty.
std::optional<Line> PieceAfter(QByteArrayView section, qsizetype next)
{
    if (next >= section.size())
        return std::nullopt;
    const Line after = LineAt(section, next);
    // An empty line ends the search: two line ends in a row are never joined across.
    if (after.to == after.from)
        return std::nullopt;
    return after;
}

// The line past its TAB, as the editor's part writes its lines.
QByteArrayView PastTab(QByteArrayView text)
{
    return text.startsWith('\t') ? text.sliced(1) : text;
}

} // namespace

std::optional<QByteArray> LineSplitInItsMark(QByteArrayView section, const Line &line, qsizetype next,
                                             QByteArrayView mark, std::optional<QByteArray> (*mend)(QByteArrayView),
                                             bool (*isWhole)(QByteArrayView))
{
    const QByteArrayView text = section.sliced(line.from, line.to - line.from);
    const QByteArrayView start = PastTab(text);
    // The match is byte for byte, letter case included, and a line already holding the whole mark
    // is left alone.
    if (start.isEmpty() || start.size() >= mark.size() || !mark.startsWith(start))
        return std::nullopt;
    const std::optional<Line> after = PieceAfter(section, next);
    if (!after)
        return std::nullopt;
    // Only the test skipped the first line's TAB; the joined text keeps it, and any TAB of the
    // second line too.
    const QByteArray joined = text.toByteArray() + section.sliced(after->from, after->to - after->from).toByteArray();
    // The mend goes first, so its text wins even where the joined line would pass as whole.
    if (std::optional<QByteArray> mended = Rm4MarkEdits::WithBlanksAfter(joined, mend))
        return mended;
    if (isWhole(joined))
        return joined;
    return std::nullopt;
}

std::optional<Line> ClosingLineSplitByALoneLineEnd(QByteArrayView section, const Line &line, qsizetype next,
                                                   bool crLfToo)
{
    // The distance from the line's end to the next line tells the line end's length: 1 byte for a
    // lone CR or LF, 2 for CR LF.
    if ((next != line.to + 1 && !(crLfToo && next == line.to + 2)) || next >= section.size())
        return std::nullopt;
    const QByteArrayView piece = PastTab(section.sliced(line.from, line.to - line.from));
    const Line after = LineAt(section, next);
    const QByteArrayView rest = section.sliced(after.from, after.to - after.from);
    const QByteArrayView mark = Rm4Marks::Closing;
    // With the lengths adding up to the mark's, the prefix and suffix tests leave no gap or
    // overlap: of a 10-byte mark, a 4-byte piece needs exactly the last 6.
    if (piece.isEmpty() || rest.isEmpty() || piece.size() + rest.size() != mark.size() || !mark.startsWith(piece)
        || !mark.endsWith(rest))
        return std::nullopt;
    return Line{line.from, after.to};
}

std::optional<SplitLine> ElementLineSplitInItsName(QByteArrayView section, const Line &line, qsizetype next)
{
    static constexpr QByteArrayView kNames[] = {Rm4Marks::ElementStartOf(Rm4Marks::ServoEnable),
                                                Rm4Marks::ElementStartOf(Rm4Marks::MemoryWrite)};
    const QByteArrayView text = section.sliced(line.from, line.to - line.from);
    const QByteArrayView piece = PastTab(text);
    // The first piece ends inside the name: the reading of places joins a
    // line split anywhere else.
    const auto splits = [piece](QByteArrayView name) {
        return !piece.isEmpty() && piece.size() < name.size() && name.startsWith(piece);
    };
    const QByteArrayView *name = std::find_if(std::begin(kNames), std::end(kNames), splits);
    // The speed line's start tag reads whole alone, as the image's does:
    // its value on the next line is the speed's, and a line end in place of
    // the tag's close stood for it.
    static constexpr QByteArrayView kSpeed = Rm4Marks::PoseSpeed, kSpeedOpen = kSpeed.chopped(1);
    const bool speedSplit = piece == kSpeed || piece == kSpeedOpen;
    if (name == std::end(kNames) && !speedSplit)
        return std::nullopt;
    const std::optional<Line> after = PieceAfter(section, next);
    if (!after)
        return std::nullopt;
    SplitLine split{{line.from, after->to}, text.toByteArray()};
    // Here the line end replaced the start tag's last byte, so that byte is put back before the
    // value follows.
    if (piece == kSpeedOpen)
        split.joined += kSpeed.last(1).toByteArray();
    split.joined += section.sliced(after->from, after->to - after->from).toByteArray();
    // The name is dereferenced only when the speed did not match, where the test above has ruled
    // out the end iterator.
    const QByteArrayView start = speedSplit ? kSpeed : *name;
    // A short first piece proves little, so the joined line must both complete the expected start
    // and read whole.
    if (!PastTab(split.joined).startsWith(start) || !Rm4Grammar::IsWholeLine(split.joined))
        return std::nullopt;
    return split;
}

} // namespace Rm4SplitLines
