// The edits a card may make to a mark, weighed.

#include "rm4/file/Rm4MarkEdits.h"

#include "rm4/file/Rm4Grammar.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Rm4MarkEdits {

using Rm4Grammar::AsciiLower;

bool IsValueByte(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+';
}

// A text equal to the mark, case aside, gives nullopt as well, so nullopt alone does not tell a
// whole mark from one too far off.
std::optional<qsizetype> OneEditAway(QByteArrayView text, QByteArrayView mark, int valueSide)
{
    const qsizetype n = mark.size();
    const auto atValue = [&](qsizetype i, qsizetype size) {
        return (valueSide > 0 && i == size - 1) || (valueSide < 0 && i == 0);
    };
    if (text.size() == n) {
        qsizetype parted = -1;
        for (qsizetype i = 0; i < n; ++i) {
            if (AsciiLower(text[i]) != AsciiLower(mark[i])) {
                if (parted >= 0)
                    return std::nullopt;
                parted = i;
            }
        }
        if (parted < 0 || (atValue(parted, n) && IsValueByte(text[parted])))
            return std::nullopt;
        return parted;
    }
    // One byte more or fewer: the longer, that byte taken out, is the shorter.
    const bool putIn = text.size() == n + 1;
    if (!putIn && text.size() != n - 1)
        return std::nullopt;
    const QByteArrayView longer = putIn ? text : mark, shorter = putIn ? mark : text;
    // The first byte that parts the two is the one taken out; in a run of equal bytes that is the
    // run's last: "abbc" against "abc" gives 2. Where the shorter is used up, it is the longer's
    // last byte.
    qsizetype head = 0;
    while (head < shorter.size() && AsciiLower(longer[head]) == AsciiLower(shorter[head]))
        ++head;
    for (qsizetype i = head; i < shorter.size(); ++i) {
        if (AsciiLower(longer[i + 1]) != AsciiLower(shorter[i]))
            return std::nullopt;
    }
    // Only a byte put in can be the value's; a lost one was the mark's own.
    if (putIn && atValue(head, longer.size()) && IsValueByte(longer[head]))
        return std::nullopt;
    return head;
}

bool EditsAtMost(QByteArrayView text, QByteArrayView mark, qsizetype most)
{
    constexpr qsizetype kLongest = 32;
    // Each edit changes the length by one at most, so a wider difference needs no table. The
    // mark's limit keeps the rows within their arrays.
    if (std::abs(text.size() - mark.size()) > most || mark.size() > kLongest)
        return false;
    // After i bytes of the text, row[j] holds the fewest edits that make them the mark's first j
    // bytes.
    std::array<qsizetype, kLongest + 1> row{}, next{};
    for (qsizetype j = 0; j <= mark.size(); ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        next[0] = i;
        for (qsizetype j = 1; j <= mark.size(); ++j) {
            const qsizetype changed = row[j - 1] + (AsciiLower(text[i - 1]) == AsciiLower(mark[j - 1]) ? 0 : 1);
            next[j] = std::min({changed, row[j] + 1, next[j - 1] + 1});
        }
        row = next;
    }
    return row[mark.size()] <= most;
}

} // namespace Rm4MarkEdits
