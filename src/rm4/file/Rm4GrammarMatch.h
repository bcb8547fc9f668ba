#pragma once

#include "rm4/file/Rm4Grammar.h"

#include <QByteArrayView>
#include <QStringView>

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

inline bool StartsWithIgnoringCase(QByteArrayView text, QByteArrayView start)
{
    return MarkAt(text, 0, start);
}

} // namespace Rm4Grammar
