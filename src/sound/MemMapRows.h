#pragma once

#include <QColor>
#include <QString>

// The three cells the memory map window shows for one memory-map line
// "0x0C1A,2,PosSld013": the address without its first "0x" and in upper
// case, the size and the name as written.
struct MemMapRow
{
    QString address;
    QString size;
    QString name;
};
MemMapRow MemMapRowOf(const QString &line);

// Even rows (the first is 0) are pale cyan, odd rows pale yellow.
QColor MemMapRowColour(int row);
