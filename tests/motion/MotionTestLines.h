#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// A command line with 24 servo fields: the given ones, "x" for the rest,
// then the extra fields (a Move's time).
inline QString ServoLine(const QString &word, const QMap<int, QString> &fields,
                         const QStringList &extra = {})
{
    QStringList parts;
    for (int id = 1; id <= 24; ++id)
        parts << fields.value(id, QStringLiteral("x"));
    parts << extra;
    return word + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

inline QString MoveLine(const QMap<int, QString> &fields, const QString &time)
{
    return ServoLine(QStringLiteral("Move"), fields, {time});
}
