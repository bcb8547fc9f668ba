#pragma once

#include <QByteArrayView>

#include <cstring>

// A section's lines in turn, as the mends of its marks weigh them.
namespace Rm4SectionLines {

// A line of a section, its line end aside.
struct Line
{
    qsizetype from = 0;
    qsizetype to = 0;
};

// Every section is read so, most of them undamaged: its line ends are
// found with memchr, not byte by byte.
inline Line LineAt(QByteArrayView text, qsizetype from)
{
    const char *const start = text.data() + from;
    const qsizetype left = text.size() - from;
    const void *const lf = std::memchr(start, '\n', std::size_t(left));
    const qsizetype untilLf = lf ? static_cast<const char *>(lf) - start : left;
    const void *const cr = std::memchr(start, '\r', std::size_t(untilLf));
    return {from, from + (cr ? static_cast<const char *>(cr) - start : untilLf)};
}

// Where the line after the one ending at `to` begins.
inline qsizetype NextLine(QByteArrayView text, qsizetype to)
{
    if (to < text.size() && text[to] == '\r')
        ++to;
    if (to < text.size() && text[to] == '\n')
        ++to;
    return to;
}

} // namespace Rm4SectionLines
