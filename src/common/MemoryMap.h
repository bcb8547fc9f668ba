#pragma once

#include <QString>

// The robot's named memory locations: one line "0xHHHH,size,name" each, in
// the built-in table's order.
QString kMemMapTable();

// Fills Globals().MemMapLine with the table's lines and Globals().MemMapAddress
// with each line's address field, at the same index.
void InitMemoryMap();

// The name of the location at `address`, compared as text with letter case
// ignored ("0x0c00" finds "0x0C00", "0xC00" finds nothing); empty when the
// table has no such address.
QString GetMemoryName(const QString &address);
