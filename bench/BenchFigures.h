#pragma once

// Figures the benchmarks share: the median of a run's times and what the
// kernel says of this process's memory.

#include <QByteArray>
#include <QFile>

#include <algorithm>

// The middle value of the times (the upper one of an even count); 0 for none.
template <typename Times>
double Median(Times values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A field of /proc/self/status in kB, such as "VmRSS" (resident now) or
// "VmHWM" (the most resident so far); -1 when it cannot be read.
inline qint64 ProcessMemoryKilobytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = field + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
