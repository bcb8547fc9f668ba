#pragma once

#include "rm4/file/Rm4GrammarMatch.h"
#include "rm4/file/Rm4MarkEdits.h"
#include "rm4/file/Rm4Marks.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <optional>

// A line of marks and values read from its end, mark by mark, each mark as
// it stands or one edit from it, up to a number of marks written anew. A
// value is read as it stands: only a mark is ever written anew.
struct Rm4MarkReader
{
    // A mark written anew: where it stood in the line and its length.
    struct Repair
    {
        qsizetype at = -1;
        qsizetype length = 0;
        QByteArrayView mark;
    };

    QByteArrayView line;
    // How many marks may be written anew: one, or two in a line whose
    // marks one edit each cannot read otherwise.
    int mostRepairs = 1;
    // A mark at least this long may be two edits off, its quotes standing,
    // where it is the one mark written anew (0: none).
    qsizetype twiceOffFrom = 0;
    // How many values a card damaged inside their quotes may be kept as
    // they stand beside the marks written anew (0: none).
    int mostDamagedValues = 0;
    int damagedValueCount = 0;
    std::array<Repair, 2> repairs{};
    int repairCount = 0;

    bool MayRepair() const { return repairCount < std::min<int>(mostRepairs, int(repairs.size())); }
    void Note(qsizetype at, qsizetype length, QByteArrayView mark)
    {
        repairs[std::size_t(repairCount)] = {at, length, mark};
        ++repairCount;
    }
    void Drop() { --repairCount; }

    // Reads `mark` ending at `end`, exactly or one edit from it, then what
    // must stand before it (`before`, handed the mark's start).
    template <typename Before>
    bool Mark(qsizetype end, QByteArrayView mark, int valueSide, Before before)
    {
        if (end >= mark.size() && Rm4Grammar::SameIgnoringCase(line.sliced(end - mark.size(), mark.size()), mark)
            && before(end - mark.size()))
            return true;
        if (!MayRepair())
            return false;
        // A byte right after a quote that may close the name is put in, no
        // byte of the name, as one before the opening quote is no byte of
        // it: read first so, before the quote lost after that byte.
        const bool afterAQuote = mark == Rm4Marks::Type && end > mark.size() && line[end - mark.size() - 1] == '"';
        const std::array<qsizetype, 3> sizes = afterAQuote
                                                   ? std::array{mark.size() + 1, mark.size() - 1, mark.size()}
                                                   : std::array{mark.size() - 1, mark.size(), mark.size() + 1};
        for (const qsizetype size : sizes) {
            if (size > end)
                continue;
            const QByteArrayView text = line.sliced(end - size, size);
            const std::optional<qsizetype> parted = Rm4MarkEdits::OneEditAway(text, mark, valueSide);
            // Where two marks may be written anew, a digit put in or changed
            // where the mark meets a value is never taken for a byte of the
            // mark: it may be one of that value's. (A quote lost after a
            // value leaves its digits the value's.)
            const bool besideAValue = parted && size >= mark.size() && (*parted == 0 || *parted == size - 1)
                                      && Rm4MarkEdits::IsValueByte(text[*parted]);
            if (!parted || (mostRepairs > 1 && besideAValue))
                continue;
            Note(end - size, size, mark);
            if (before(end - size))
                return true;
            Drop();
        }
        return twiceOffFrom > 0 && mark.size() >= twiceOffFrom && MarkTwiceOff(end, mark, before);
    }

    // Reads `mark` ending at `end` two edits off, the quotes at either end
    // standing and no digit among its bytes, so that no edit touches a
    // value or takes a byte of one.
    template <typename Before>
    bool MarkTwiceOff(qsizetype end, QByteArrayView mark, Before before)
    {
        for (qsizetype size = mark.size() - 2; size <= mark.size() + 2; ++size) {
            if (size > end)
                continue;
            const QByteArrayView text = line.sliced(end - size, size);
            if (text.front() != mark.front() || text.back() != mark.back()
                || std::any_of(text.begin(), text.end(), Rm4MarkEdits::IsValueByte)
                || !Rm4MarkEdits::EditsAtMost(text, mark, 2))
                continue;
            Note(end - size, size, mark);
            if (before(end - size))
                return true;
            Drop();
        }
        return false;
    }

    // The line with its marks written anew, where it read whole so and a
    // mark was off.
    std::optional<QByteArray> Repaired(bool whole) const
    {
        if (!whole || repairCount == 0)
            return std::nullopt;
        // Read from the end, the marks were found last first: each written
        // anew leaves the places of those before it as they were.
        QByteArray repaired = line.toByteArray();
        for (int k = 0; k < repairCount; ++k)
            repaired.replace(repairs[std::size_t(k)].at, repairs[std::size_t(k)].length,
                             repairs[std::size_t(k)].mark.toByteArray());
        return repaired;
    }
};
