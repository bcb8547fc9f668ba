/*
 * Splits a comma-separated memory-map line into display cells and picks a row's background by its
 * parity.
 */
#include "sound/MemMapRows.h"

#include <QStringList>

MemMapRow MemMapRowOf(const QString &line)
{
    QStringList fields = line.split(u',');
    // A short line gains empty fields, so fields[1] and fields[2] exist even for an empty line.
    fields.resize(3);
    QString address = fields[0];
    const qsizetype prefix = address.indexOf(QStringLiteral("0x"), 0, Qt::CaseInsensitive);
    if (prefix >= 0)
        address.remove(prefix, 2);
    return {address.toUpper(), fields[1], fields[2]};
}

QColor MemMapRowColour(int row)
{
    return row % 2 == 0 ? QColor(0xCF, 0xF5, 0xF3) : QColor(0xFE, 0xFF, 0xDF);
}
