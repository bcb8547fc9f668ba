#pragma once

#include "rm4/file/Rm4Grammar.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The scans for line ends every line is passed with: sixteen bytes at a time
// where the processor can, and a byte at a time for the rest, which the
// sixteen-byte scans must always agree with.
namespace Rm4Grammar {

// Where the line starting at `from` ends.
inline qsizetype EndOfLineByteByByte(QByteArrayView text, qsizetype from)
{
    for (qsizetype at = from; at < text.size(); ++at) {
        if (IsLineEnd(text[at]))
            return at;
    }
    return text.size();
}

// Where the line holding the byte before `at` begins: the byte after the
// line end before it, or 0.
inline qsizetype StartOfLineByteByByte(QByteArrayView text, qsizetype at)
{
    while (at > 0 && !IsLineEnd(text[at - 1]))
        --at;
    return at;
}

#if defined(__SSE2__)
// Which of the sixteen bytes at `bytes` are a CR or an LF, one bit each.
inline unsigned LineEndsAmong16(const char *bytes)
{
    const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
    const __m128i cr = _mm_cmpeq_epi8(loaded, _mm_set1_epi8('\r'));
    const __m128i lf = _mm_cmpeq_epi8(loaded, _mm_set1_epi8('\n'));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(cr, lf)));
}

inline qsizetype EndOfLineSixteenAtATime(QByteArrayView text, qsizetype from)
{
    qsizetype at = from;
    for (; at + 16 <= text.size(); at += 16) {
        if (const unsigned found = LineEndsAmong16(text.data() + at))
            return at + std::countr_zero(found);
    }
    return EndOfLineByteByByte(text, at);
}

// A card's lone byte is weighed against the whole line before it, which
// may be a POSE's long image line.
inline qsizetype StartOfLineSixteenAtATime(QByteArrayView text, qsizetype at)
{
    for (; at >= 16; at -= 16) {
        // The last line end of the sixteen bytes before `at`.
        if (const unsigned found = LineEndsAmong16(text.data() + at - 16))
            return at + 16 - std::countl_zero(found);
    }
    return StartOfLineByteByByte(text, at);
}
#endif

// The scans the reading asks.
// Whether a stretch of line ends other than one CR LF starts at `at`.
inline bool StartsAStretchOtherThanOneCrLf(QByteArrayView text, qsizetype at)
{
    const auto lineEnd = [text](qsizetype i) { return i >= 0 && i < text.size() && IsLineEnd(text[i]); };
    if (!lineEnd(at) || lineEnd(at - 1))
        return false;
    return !(text[at] == '\r' && lineEnd(at + 1) && text[at + 1] == '\n' && !lineEnd(at + 2));
}

// How many stretches of line ends other than one CR LF start at or after
// `from`: as many as the damages a scan lists from there on, but for those
// of gaps and opening lines.
inline qsizetype StretchesOtherThanOneCrLf(QByteArrayView text, qsizetype from)
{
    qsizetype count = 0;
    qsizetype at = from;
#if defined(__SSE2__)
    if (at == 0 && !text.isEmpty())
        count += StartsAStretchOtherThanOneCrLf(text, at++) ? 1 : 0;
    const char *const data = text.data();
    for (; at + 18 <= text.size(); at += 16) {
        const unsigned ends = LineEndsAmong16(data + at);
        if (ends == 0)
            continue;
        const unsigned before = LineEndsAmong16(data + at - 1);
        const unsigned twoOn = LineEndsAmong16(data + at + 2);
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at + 1));
        const unsigned cr = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(here, _mm_set1_epi8('\r'))));
        const unsigned lf = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(next, _mm_set1_epi8('\n'))));
        count += std::popcount(ends & ~before & ~(cr & lf & ~twoOn));
    }
#endif
    for (; at < text.size(); ++at)
        count += StartsAStretchOtherThanOneCrLf(text, at) ? 1 : 0;
    return count;
}

#if defined(__SSE2__)
inline qsizetype EndOfLine(QByteArrayView text, qsizetype from) { return EndOfLineSixteenAtATime(text, from); }
inline qsizetype StartOfLine(QByteArrayView text, qsizetype at) { return StartOfLineSixteenAtATime(text, at); }
#else
inline qsizetype EndOfLine(QByteArrayView text, qsizetype from) { return EndOfLineByteByByte(text, from); }
inline qsizetype StartOfLine(QByteArrayView text, qsizetype at) { return StartOfLineByteByByte(text, at); }
#endif

} // namespace Rm4Grammar
