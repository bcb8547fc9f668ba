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

// How a damaged tag start may end: at its quote, at its "=" where the quote
// was lost, or at its element's name where both were.
enum class StartEnd { Quote, EqualsSign, Name };

// How long a tag's start one byte off stands in `head` after its TAB: read
// where its quote stands, or its "=" where the quote was lost; one byte off,
// or, every other mark whole, two bytes lost (its "=" and quote together
// too: the name's bytes then run from its element's name to the type's
// mark, no byte of them taken for the start's). A start that reads both
// ways is read where its quote stands, as a comment's opening is: a byte
// put before the quote is no byte of the name.
std::optional<qsizetype> DamagedTagStartSize(QByteArrayView head, qsizetype tab, qsizetype mostBytes)
{
    const QByteArrayView start = Rm4Marks::BlockName;
    for (qsizetype most = 1; most <= mostBytes; ++most) {
        for (const StartEnd ending : {StartEnd::Quote, StartEnd::EqualsSign, StartEnd::Name}) {
            for (qsizetype size = start.size() - most; size <= start.size() + most && tab + size <= head.size();
                 ++size) {
                const QByteArrayView text = head.sliced(tab, size);
                bool read = false;
                if (ending == StartEnd::Quote)
                    read = text.endsWith('"') && EditsAtMost(text, start, most);
                else if (ending == StartEnd::EqualsSign)
                    read = text.endsWith('=') && EditsAtMost(text, start.chopped(1), most - 1);
                else
                    read = most == 2 && SameIgnoringCase(text, start.chopped(2));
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

// The tag line's reader, which may leave a byte put in beside the type to
// the type (`TookAByteBesideTheType`).
struct TagLineReader : Rm4MarkReader
{
    bool leavesTheTypeItsBytes = false;
};

bool Widened(const Rm4MarkReader &reader)
{
    return reader.mostRepairs > 1 || reader.twiceOffFrom > 0 || reader.mostDamagedValues > 0;
}

// Whether `mark`, written anew, took a byte put in beside the type's value
// (after its opening quote, or before its closing one, each standing).
// With a second damage in the line, that byte is left to the type, whose
// damaged text the block's lines then read.
bool TookAByteBesideTheType(const Rm4MarkReader &reader, QByteArrayView mark)
{
    for (int k = 0; k < reader.repairCount; ++k) {
        const Rm4MarkReader::Repair &repair = reader.repairs[std::size_t(k)];
        if (repair.mark != mark || repair.length <= mark.size())
            continue;
        const QByteArrayView text = reader.line.sliced(repair.at, repair.length);
        return mark == Rm4Marks::Type ? text.back() != '"' : text.front() != '"';
    }
    return false;
}

bool ReadTagFrom(TagLineReader &reader, qsizetype end, std::size_t attribute);

// A value a card damaged inside its quotes, ending at `end`, kept as it
// stands: the bytes back to its opening quote, the attribute's mark before
// them. A value holding "=" holds a piece of a mark.
bool ReadDamagedValue(TagLineReader &reader, qsizetype digits, qsizetype end, std::size_t attribute)
{
    if (reader.damagedValueCount >= reader.mostDamagedValues)
        return false;
    const qsizetype open = reader.line.first(end).lastIndexOf('"');
    if (open < 0 || open + 1 >= digits || reader.line.sliced(open + 1, end - open - 1).contains('='))
        return false;
    ++reader.damagedValueCount;
    const bool read = reader.Mark(open + 1, kAttributes.at(attribute), +1,
                                  [&](qsizetype before) { return ReadTagFrom(reader, before, attribute + 1); });
    if (!read)
        --reader.damagedValueCount;
    return read;
}

// Reads the tag line from its end: "/>", then each attribute's digits and
// mark, then the tag's start with its name.
bool ReadTagFrom(TagLineReader &reader, qsizetype end, std::size_t attribute)
{
    if (attribute == kAttributes.size()) {
        // The tag's start, then its name, which may hold any byte. Read
        // widened (two marks written anew, one two edits off, or a damaged
        // value kept), a name holding a whole attribute says the line holds
        // a piece of another.
        const QByteArrayView head = reader.line.first(end);
        const bool widened = Widened(reader);
        if (widened && std::any_of(kAttributes.begin(), kAttributes.end(), [&](QByteArrayView mark) {
                return Rm4Grammar::IndexOfBytes(head, mark) >= 0;
            }))
            return false;
        if (reader.leavesTheTypeItsBytes
            && (TookAByteBesideTheType(reader, Rm4Marks::Type) || TookAByteBesideTheType(reader, Rm4Marks::Xpos)))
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
    // The editor writes a number into every attribute: read widened, a
    // value left empty says a damaged byte of it was taken for a mark's.
    if (!(digits == end && Widened(reader))
        && reader.Mark(digits, kAttributes.at(attribute), +1,
                       [&](qsizetype before) { return ReadTagFrom(reader, before, attribute + 1); }))
        return true;
    return ReadDamagedValue(reader, digits, end, attribute);
}

// How a line may read beyond one mark one edit off: two such marks, one
// attribute's mark two edits off, or one value damaged beside one mark;
// and a line read again after such a value was kept.
enum class Widening { None, MarkTwiceOff, DamagedValue, AfterADamagedValue };

// The line read from its close with up to `mostRepairs` marks written anew,
// widened so.
std::optional<QByteArray> Repaired(QByteArrayView line, int mostRepairs, Widening widening = Widening::None,
                                   bool *readsWhole = nullptr)
{
    static constexpr QByteArrayView kClose = Rm4Marks::ValueClose;
    TagLineReader reader;
    reader.line = line;
    reader.mostRepairs = mostRepairs;
    // Short of the shortest attribute's mark, the close: two edits off, a
    // close could be read in any three bytes.
    reader.twiceOffFrom = widening == Widening::MarkTwiceOff ? Rm4Marks::Xpos.size() : 0;
    reader.mostDamagedValues = widening == Widening::DamagedValue ? 1 : 0;
    reader.leavesTheTypeItsBytes = mostRepairs > 1 || widening != Widening::None;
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
    return Repaired(line, 1, Widening::None, &readsWhole);
}

std::optional<QByteArray> RepairedTagLineOfTwoDamages(QByteArrayView line)
{
    if (std::optional<QByteArray> repaired = Repaired(line, 2))
        return repaired;
    if (std::optional<QByteArray> repaired = Repaired(line, 1, Widening::MarkTwiceOff))
        return repaired;
    // A damaged value kept as it stands is read again as a line of one
    // damage would be (a byte beside its quote taken for the mark's, one
    // beside the type left to it), so that the save reads back as itself.
    std::optional<QByteArray> repaired = Repaired(line, 1, Widening::DamagedValue);
    if (repaired) {
        if (std::optional<QByteArray> again = Repaired(*repaired, 1, Widening::AfterADamagedValue))
            return again;
    }
    return repaired;
}

} // namespace Rm4TagLineMend
