#pragma once

#include "../rm4/file/Rm4TestFiles.h"

#include "common/ShiftJis.h"

// The real-shaped settings file of tests/fixtures/startup: CR LF line ends,
// Japanese comments, one NEC-extension character ("①", 87 40), eight words
// a line, one offset word written in upper case (ID4, "0xFED4").
inline QByteArray StartupFixture()
{
    QFile file(QStringLiteral(KESTROVA_FIXTURES "/startup/STARTUP.XML"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing startup fixture");
    return file.readAll();
}

// The positions where two byte strings differ, as one range [first, end of
// the differing part in a), or an empty range when they are equal. Enough to
// show that an edit touched only the bytes it should.
struct ByteDiff
{
    qsizetype First = -1;
    QByteArray Old;
    QByteArray New;
};

inline ByteDiff DiffBytes(const QByteArray &a, const QByteArray &b)
{
    ByteDiff diff;
    qsizetype first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first])
        ++first;
    if (first == a.size() && first == b.size())
        return diff;
    qsizetype tail = 0;
    while (tail < a.size() - first && tail < b.size() - first
           && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    diff.First = first;
    diff.Old = a.mid(first, a.size() - first - tail);
    diff.New = b.mid(first, b.size() - first - tail);
    return diff;
}
