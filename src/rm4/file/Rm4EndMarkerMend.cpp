#include "rm4/file/Rm4EndMarkerMend.h"

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4MarkEdits.h"
#include "rm4/file/Rm4Marks.h"

#include <QByteArray>

namespace {

using Rm4Grammar::IsLineEnd;
using Rm4MarkEdits::OneEditAway;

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
    // The gap that counts ends at the file's last CR LF: one further back
    // leaves a CR LF in the line after it. Sought from that line end, not
    // across the whole file, which may hold no gap at all.
    const qsizetype lastLineEnd = file.first(end).lastIndexOf(Rm4Marks::LineEnd);
    const qsizetype gapAt = lastLineEnd - (Rm4Marks::Gap.size() - Rm4Marks::LineEnd.size());
    const qsizetype gap = gapAt >= 0 && file.sliced(gapAt).startsWith(Rm4Marks::Gap) ? gapAt : -1;
    qsizetype start = gap < 0 ? -1 : gap + Rm4Marks::Gap.size();
    if (start < 0 || file.sliced(start, end - start).contains(Rm4Marks::LineEnd))
        start = LastLineAfterAGap(file, end, marker.size() + 1);
    if (start < 0)
        return std::nullopt;
    const QByteArrayView line = file.sliced(start, end - start);
    // The end marker's line short of its last byte, with line ends after
    // it, was written whole: a cut file ends inside that line.
    const bool lostItsLastByte = end < file.size() && line.size() == marker.size() - 1;
    if (line.contains(Rm4Marks::LineEnd) || line == marker || (marker.startsWith(line) && !lostItsLastByte))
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

QByteArray WithEndMarkerMended(const QByteArray &file, std::optional<Rm4LineSpan> *damaged)
{
    const std::optional<Rm4LineSpan> line = DamagedEndMarker(file);
    if (damaged)
        *damaged = line;
    if (!line)
        return file;
    QByteArray mended = file;
    mended.replace(line->at, line->length, Rm4Marks::EndMarker.toByteArray());
    return mended;
}
