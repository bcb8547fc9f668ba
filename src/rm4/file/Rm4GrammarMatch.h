#pragma once

#include "rm4/file/Rm4Grammar.h"

#include <QByteArrayView>
#include <QStringView>

#include <algorithm>
#include <cstring>

// The one reading of a mark in any letter case, for the file's bytes and for
// a block's text alike.
namespace Rm4Grammar {

// A unit of the text as a byte a mark may hold: a block's text holds
// characters, and one beyond ASCII is a byte no mark holds.
inline char ByteAt(QByteArrayView text, qsizetype at)
{
    return text[at];
}

inline char ByteAt(QStringView text, qsizetype at)
{
    const char16_t c = text[at].unicode();
    return c < 0x80 ? char(c) : '\x80';
}

// Whether the mark stands at `at`, in any letter case. Asked of nearly every
// line: a byte at a time, stopping at the first that differs.
template <typename View>
bool MarkAt(View text, qsizetype at, QByteArrayView mark)
{
    if (at < 0 || text.size() - at < mark.size())
        return false;
    for (qsizetype i = 0; i < mark.size(); ++i) {
        const char c = ByteAt(text, at + i);
        if (c != mark[i] && AsciiLower(c) != AsciiLower(mark[i]))
            return false;
    }
    return true;
}

// Where `needle` (not empty) first stands at or after `from`, byte for
// byte, or -1. Asked of nearly every line of a damaged file for a tag's
// marks: memchr finds the candidates, as a mark's first byte is rare in a
// program's other lines, where Qt's general search pays for every byte.
inline qsizetype IndexOfBytes(QByteArrayView text, QByteArrayView needle, qsizetype from = 0)
{
    const qsizetype last = text.size() - needle.size();
    for (qsizetype at = std::max<qsizetype>(from, 0); at <= last; ++at) {
        const void *const found = std::memchr(text.data() + at, needle.front(), std::size_t(last - at + 1));
        if (!found)
            return -1;
        at = static_cast<const char *>(found) - text.data();
        if (std::memcmp(text.data() + at + 1, needle.data() + 1, std::size_t(needle.size() - 1)) == 0)
            return at;
    }
    return -1;
}

inline bool StartsWithIgnoringCase(QByteArrayView text, QByteArrayView start)
{
    return MarkAt(text, 0, start);
}

} // namespace Rm4Grammar
