#include "rm4/file/Rm4TagLineMend.h"

#include "rm4/file/Rm4GrammarMatch.h"
#include "rm4/file/Rm4MarkEdits.h"
#include "rm4/file/Rm4MarkReader.h"
#include "rm4/file/Rm4Marks.h"

#include <algorithm>
#include <array>

namespace Rm4TagLineMend {

namespace {

using Rm4Grammar::SameIgnoringCase;
using Rm4MarkEdits::EditsAtMost;
using Rm4MarkEdits::IsValueByte;

// The tag's attributes after its name, last first, as the editor writes them.
constexpr std::array<QByteArrayView, 5> kAttributes{Rm4Marks::RedArrow, Rm4Marks::BlueArrow, Rm4Marks::Ypos,
                                                    Rm4Marks::Xpos, Rm4Marks::Type};

// How long a tag's start one byte off stands in `head` after its TAB: read
// where its quote stands, or its "=" where the quote was lost; one byte off,
// or, every other mark whole, two bytes lost. A start that reads both ways
// is read where its quote stands, as a comment's opening is: a byte put
// before the quote is no byte of the name.
std::optional<qsizetype> DamagedTagStartSize(QByteArrayView head, qsizetype tab, qsizetype mostBytes)
{
    const QByteArrayView start = Rm4Marks::BlockName;
    for (qsizetype most = 1; most <= mostBytes; ++most) {
        for (const bool quoted : {true, false}) {
            for (qsizetype size = start.size() - most; size <= start.size() + most && tab + size <= head.size();
                 ++size) {
                const QByteArrayView text = head.sliced(tab, size);
                const bool read = quoted ? text.endsWith('"') && EditsAtMost(text, start, most)
                                         : text.endsWith('=') && EditsAtMost(text, start.chopped(1), most - 1);
                // Two bytes off, only two lost: bytes put in may be another
                // line's; and a name holding a quote says the start stood
                // elsewhere.
                if (read && !(most == 2 && (size != start.size() - 2 || head.sliced(tab + size).contains('"'))))
                    return size;
            }
        }
    }
    return std::nullopt;
}

// Reads the tag line from its end: "/>", then each attribute's digits and
// mark, then the tag's start with its name.
bool ReadTagFrom(Rm4MarkReader &reader, qsizetype end, std::size_t attribute)
{
    if (attribute == kAttributes.size()) {
        // The tag's start, then its name, which may hold any byte. Read with
        // two marks written anew, or one two edits off, a name holding a
        // whole attribute says the line holds a piece of another.
        const QByteArrayView head = reader.line.first(end);
        const bool widened = reader.mostRepairs > 1 || reader.twiceOffFrom > 0;
        if (widened && std::any_of(kAttributes.begin(), kAttributes.end(), [&](QByteArrayView mark) {
                return Rm4Grammar::IndexOfBytes(head, mark) >= 0;
            }))
            return false;
        const qsizetype tab = head.startsWith('\t') ? 1 : 0;
        const QByteArrayView start = Rm4Marks::BlockName;
        if (SameIgnoringCase(head.sliced(tab).first(std::min(head.size() - tab, start.size())), start))
            return true;
        if (!reader.MayRepair())
            return false;
        // Two bytes lost from the start are read only where every other
        // mark is whole.
        const std::optional<qsizetype> size = DamagedTagStartSize(head, tab, reader.repairCount == 0 ? 2 : 1);
        if (!size)
            return false;
        reader.Note(tab, *size, start);
        return true;
    }
    qsizetype digits = end;
    while (digits > 0 && IsValueByte(reader.line[digits - 1]))
        --digits;
    // The editor writes a number into every attribute: read with two marks
    // written anew, or one two edits off, a value left empty says a damaged
    // byte of it was taken for a mark's.
    if (digits == end && (reader.mostRepairs > 1 || reader.twiceOffFrom > 0))
        return false;
    return reader.Mark(digits, kAttributes.at(attribute), +1,
                       [&](qsizetype before) { return ReadTagFrom(reader, before, attribute + 1); });
}

// The line read from its close with up to `mostRepairs` marks written anew,
// or with one attribute's mark two edits off.
std::optional<QByteArray> Repaired(QByteArrayView line, int mostRepairs, bool markTwiceOff = false,
                                   bool *readsWhole = nullptr)
{
    static constexpr QByteArrayView kClose = Rm4Marks::ValueClose;
    Rm4MarkReader reader;
    reader.line = line;
    reader.mostRepairs = mostRepairs;
    // Short of the shortest attribute's mark, the close: two edits off, a
    // close could be read in any three bytes.
    reader.twiceOffFrom = markTwiceOff ? Rm4Marks::Xpos.size() : 0;
    const bool whole = reader.Mark(line.size(), kClose, -1, [&](qsizetype before) {
        return ReadTagFrom(reader, before, 0);
    });
    if (readsWhole)
        *readsWhole = whole && reader.repairCount == 0;
    return reader.Repaired(whole);
}

} // namespace

std::optional<QByteArray> RepairedTagLine(QByteArrayView line)
{
    return Repaired(line, 1);
}

std::optional<QByteArray> RepairedTagLineTellingWhole(QByteArrayView line, bool &readsWhole)
{
    return Repaired(line, 1, false, &readsWhole);
}

std::optional<QByteArray> RepairedTagLineOfTwoMarks(QByteArrayView line)
{
    if (std::optional<QByteArray> repaired = Repaired(line, 2))
        return repaired;
    return Repaired(line, 1, true);
}

} // namespace Rm4TagLineMend
