/*
 * Loads a program file, writes it back, and describes the differences between the two texts as
 * repairs, each with its place, its block and its reason. RepairRm4 cuts both texts at the block
 * starts they share and hands each pair of sections to DifferingStretches, which pairs equal lines
 * and leaves the byte-level trimming to AddStretch. Offsets come back relative to a section, so
 * they are moved to whole-file offsets before Why looks at the line around them.
 */
#include "rm4/file/Rm4Repair.h"

#include "rm4/file/Rm4Document.h"
#include "rm4/file/Rm4Marks.h"
#include "rm4/model/MEditClass.h"

#include <algorithm>
#include <vector>

namespace {

// Beyond so many differing lines a stretch is one repair: a section that
// long differs throughout, and weighing every pair of lines would cost more
// than the load.
constexpr qsizetype kLinesWeighed = 200;

// The text's lines, each with its line end (a lone CR stays in its line).
QList<QByteArrayView> Lines(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            lines << text.sliced(start, i + 1 - start);
            start = i + 1;
        }
    }
    // A last line without an LF still counts, and an empty text gives no lines at all.
    if (start < text.size())
        lines << text.sliced(start);
    return lines;
}

// Works by pointer distance, so `text` must be the very view `lines` was cut from; an index past
// the last line gives the end of the text.
qsizetype Offset(const QList<QByteArrayView> &lines, qsizetype line, QByteArrayView text)
{
    return line < lines.size() ? lines.at(line).data() - text.data() : text.size();
}

// One changed stretch, its common first and last bytes taken off.
void AddStretch(QByteArrayView from, qsizetype fromAt, qsizetype fromEnd, QByteArrayView to, qsizetype toAt,
                qsizetype toEnd, QList<Rm4Repair> &stretches)
{
    while (fromAt < fromEnd && toAt < toEnd && from[fromAt] == to[toAt]) {
        ++fromAt;
        ++toAt;
    }
    // The tail stops where the head left off, so no byte is used twice: "aa" against "aaa" becomes
    // an insertion of one "a" at 2.
    while (fromEnd > fromAt && toEnd > toAt && from[fromEnd - 1] == to[toEnd - 1]) {
        --fromEnd;
        --toEnd;
    }
    if (fromAt == fromEnd && toAt == toEnd)
        return;
    Rm4Repair stretch;
    stretch.at = fromAt;
    stretch.length = fromEnd - fromAt;
    stretch.bytes = to.sliced(toAt, toEnd - toAt).toByteArray();
    stretches << stretch;
}

} // namespace

QList<Rm4Repair> DifferingStretches(QByteArrayView from, QByteArrayView to)
{
    QList<Rm4Repair> stretches;
    if (from == to)
        return stretches;
    const QList<QByteArrayView> a = Lines(from), b = Lines(to);
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a.at(head) == b.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a.at(a.size() - 1 - tail) == b.at(b.size() - 1 - tail))
        ++tail;
    const qsizetype n = a.size() - head - tail, m = b.size() - head - tail;
    // With one side empty the stretch is a plain insertion or removal and needs no table; the cap
    // keeps the table below at 201 by 201 cells at most.
    if (n > kLinesWeighed || m > kLinesWeighed || n == 0 || m == 0) {
        AddStretch(from, Offset(a, head, from), Offset(a, a.size() - tail, from), to, Offset(b, head, to),
                   Offset(b, b.size() - tail, to), stretches);
        return stretches;
    }
    // The longest run of lines both hold, in order; what lies between two
    // kept lines is one stretch.
    std::vector<int> longest(std::size_t((n + 1) * (m + 1)), 0);
    const auto cell = [m, &longest](qsizetype i, qsizetype j) -> int & { return longest[std::size_t(i * (m + 1) + j)]; };
    // Filled from the end, since cell (i, j) holds the longest run for the lines from i and j on
    // and builds on the cells after it; the extra row and column stay 0.
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j)
            cell(i, j) = a.at(head + i) == b.at(head + j) ? cell(i + 1, j + 1) + 1
                                                          : std::max(cell(i + 1, j), cell(i, j + 1));
    }
    qsizetype i = 0, j = 0, startI = 0, startJ = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a.at(head + i) == b.at(head + j)) {
            // A kept line closes the stretch gathered since the last one; AddStretch drops it when
            // both sides are empty.
            AddStretch(from, Offset(a, head + startI, from), Offset(a, head + i, from), to, Offset(b, head + startJ, to),
                       Offset(b, head + j, to), stretches);
            ++i;
            ++j;
            startI = i;
            startJ = j;
        } else if (j >= m || (i < n && cell(i + 1, j) >= cell(i, j + 1))) {
            ++i;
        } else {
            ++j;
        }
    }
    // What follows the last kept line, up to the common tail.
    AddStretch(from, Offset(a, head + startI, from), Offset(a, head + n, from), to, Offset(b, head + startJ, to),
               Offset(b, head + m, to), stretches);
    return stretches;
}

namespace {

bool TouchesJumpLine(QByteArrayView file, const Rm4Repair &repair)
{
    // Without an earlier LF, lastIndexOf gives -1 and the line starts at 0.
    const qsizetype lineStart = file.first(repair.at).lastIndexOf('\n') + 1;
    qsizetype lineEnd = file.indexOf('\n', repair.at + repair.length);
    lineEnd = lineEnd < 0 ? file.size() : lineEnd;
    constexpr QByteArrayView kJump = Rm4Marks::ElementStartOf(Rm4Marks::JumpAddress);
    return file.sliced(lineStart, lineEnd - lineStart).contains(kJump) || repair.bytes.contains(kJump);
}

// Why a repair of a block is made: what the load told of that block, else
// what it told of the program as a whole.
QString Why(const Rm4Repaired &repaired, const Rm4Repair &repair, QByteArrayView file)
{
    const Rm4LoadNotes &notes = repaired.notes;
    const QStringList told = notes.told.value(repair.block);
    if (notes.JumpsRewritten() > 0 && TouchesJumpLine(file, repair)) {
        const bool jumpTold = std::any_of(told.cbegin(), told.cend(), [](const QString &clause) {
            return clause.contains(QStringLiteral("Next")) || clause.contains(QStringLiteral("False"))
                || clause.contains(QStringLiteral("jump"));
        });
        // A note on something else does not explain a changed address, so on a jump's line the
        // block's notes serve only when one of them speaks of a jump.
        if (!jumpTold)
            return QStringLiteral("its jump address is written anew, still leading to the block it named");
    }
    if (!told.isEmpty())
        return told.join(QStringLiteral("; "));
    if (notes.cut)
        return QStringLiteral("the file is cut off and the end marker is added at the end");
    if (notes.leftAfterEnd > 0 || notes.keptAfterEnd > 0)
        return QStringLiteral("the sections after the end marker are left out");
    return QStringLiteral("its jump address is written anew, still leading to the block it named");
}

} // namespace

Rm4Repaired RepairRm4(QByteArrayView file)
{
    Rm4Repaired repaired;
    Rm4Document document;
    QList<qsizetype> starts;
    document.Load(file.toByteArray(), &starts);
    repaired.bytes = document.NowSJIS();
    repaired.notes = document.LoadNotes();
    repaired.cut = repaired.notes.cut;
    // The notes and `cut` are already set, so a file that needs no repair still returns them.
    if (QByteArrayView(repaired.bytes) == file)
        return repaired;

    // Each block's section in the file faces its text in the save; what
    // lies between one block's start and the next one's is that block's.
    struct Anchor
    {
        qsizetype file = 0;
        qsizetype saved = 0;
        int block = 0;
    };
    QList<Anchor> anchors{{0, 0, 0}};
    for (qsizetype i = 1; i < document.mBlock.size(); ++i) {
        const MEditClass &block = *document.mBlock.at(i);
        // Both offsets must grow, or the slices below would get negative lengths. A block without
        // a start reads as -1 and is passed over, its bytes falling to the anchor before it.
        if (starts.value(i, -1) > anchors.last().file && block.mPos > anchors.last().saved)
            anchors.append({starts.at(i), block.mPos, block.mID});
    }
    const QByteArrayView saved(repaired.bytes);
    for (qsizetype k = 0; k < anchors.size(); ++k) {
        const Anchor &anchor = anchors.at(k);
        // The last anchor runs to the end of both texts; since each section ends where the next
        // begins, the repairs come out in order and without overlap.
        const qsizetype fileEnd = k + 1 < anchors.size() ? anchors.at(k + 1).file : file.size();
        const qsizetype savedEnd = k + 1 < anchors.size() ? anchors.at(k + 1).saved : saved.size();
        for (Rm4Repair repair : DifferingStretches(file.sliced(anchor.file, fileEnd - anchor.file),
                                                   saved.sliced(anchor.saved, savedEnd - anchor.saved))) {
            repair.at += anchor.file;
            repair.block = anchor.block;
            repair.why = Why(repaired, repair, file);
            repaired.repairs << repair;
        }
    }
    return repaired;
}
