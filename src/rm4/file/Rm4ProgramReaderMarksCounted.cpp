#include "rm4/file/Rm4ProgramReader.h"

#include "rm4/file/Rm4Grammar.h"
#include "rm4/model/MEditClass.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

// A mark one byte off with a byte beside it (a name's quote, a comment's
// opening) is first read as the byte put in. Where the jumps count the
// block's section a byte shorter or longer than its save, the byte stood in
// place of one of the mark's, or the other way round: read so, the block
// keeps the length every jump after it counts, and none is written anew.

namespace {

// What the jumps tell of the sections' lengths: only places a jump names
// are where the editor's text puts them; between two of them, a shift the
// jumps ask for may stand anywhere.
struct CountedSpans
{
    // Per place: the last named place at or before it, the first at or
    // after it (-1 where none); the file's start counts as named.
    std::vector<qsizetype> namedBefore;
    std::vector<qsizetype> namedAfter;
    // Per place: the saved lengths of the blocks before it, summed; and how
    // many of them come out longer or shorter than their section.
    std::vector<qint64> savedBefore;
    std::vector<qsizetype> offBefore;
};

} // namespace

void Rm4ProgramReader::ReadMarksAsCounted(const Rm4Grammar::Text &text, const Rm4Grammar::Program &program,
                                          const QList<qint64> &at, QList<BlockReadNotes> &notes)
{
    const qsizetype places = std::min({at.size(), text.at.size(), mBlock.size()});
    const auto savedLength = [this](qsizetype k) {
        return (k == 0 ? mDocument.HeaderBytes() : mBlock.at(k)->mBlockSJISx.size()) + Rm4Grammar::Gap.size();
    };
    const auto renderedLength = [&text](qsizetype k) { return text.at.at(k + 1) - text.at.at(k); };
    // Made only where a block's marks were mended: nearly every file has
    // none.
    std::optional<CountedSpans> spans;
    const auto counted = [&]() -> const CountedSpans & {
        if (spans)
            return *spans;
        QSet<qint64> named;
        for (const auto &[address, count] : JumpAddresses())
            named.insert(address);
        spans.emplace();
        spans->namedBefore.assign(std::size_t(places), -1);
        spans->namedAfter.assign(std::size_t(places), -1);
        spans->savedBefore.assign(std::size_t(places), 0);
        spans->offBefore.assign(std::size_t(places), 0);
        for (qsizetype k = 0; k < places; ++k) {
            // The file's start is where the editor's text starts.
            const bool isNamed = k == 0 || named.contains(at.at(k));
            spans->namedBefore[std::size_t(k)] = isNamed ? k : k > 0 ? spans->namedBefore[std::size_t(k - 1)] : -1;
            if (k + 1 < places) {
                const qint64 saved = savedLength(k);
                spans->savedBefore[std::size_t(k + 1)] = spans->savedBefore[std::size_t(k)] + saved;
                spans->offBefore[std::size_t(k + 1)] =
                    spans->offBefore[std::size_t(k)] + (saved != renderedLength(k) ? 1 : 0);
            }
        }
        for (qsizetype k = places - 1; k > 0; --k) {
            const bool isNamed = named.contains(at.at(k));
            spans->namedAfter[std::size_t(k)] =
                isNamed ? k : k + 1 < places ? spans->namedAfter[std::size_t(k + 1)] : -1;
        }
        return *spans;
    };
    // Two bytes at most: one edit of a line and the byte the first reading
    // put in or left out.
    constexpr qint64 kMostOff = 2;
    for (qsizetype k = 1; k + 1 < places; ++k) {
        if (notes.at(k).marksWhole)
            continue;
        const CountedSpans &told = counted();
        const qsizetype from = told.namedBefore[std::size_t(k)];
        const qsizetype to = told.namedAfter[std::size_t(k + 1)];
        // The block must be the one in its span whose length may differ.
        if (from < 0 || to < 0
            || told.offBefore[std::size_t(to)] - told.offBefore[std::size_t(from)] != 1
            || savedLength(k) == renderedLength(k))
            continue;
        const qint64 longer =
            told.savedBefore[std::size_t(to)] - told.savedBefore[std::size_t(from)] - (at.at(to) - at.at(from));
        if (longer == 0 || std::abs(longer) > kMostOff)
            continue;
        BlockReadNotes readNotes;
        Block block = ReadSection(text, program, k, readNotes, qsizetype(longer));
        if (savedLength(k) - block->mBlockSJISx.size() - Rm4Grammar::Gap.size() != longer)
            continue;
        mBlock[k] = std::move(block);
        notes[k] = readNotes;
    }
}
