#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

// The servo tester's free packet: hexadecimal byte fields typed with spaces
// between them ("FA AF 01 00 1E 02 01 C2 01 DF"). Leading and trailing white
// space is dropped and runs of spaces count as one. Each field is read as
// hexadecimal up to its first other character (a field that starts with
// another character is 00). A third field above 00 is replaced by the
// tester's servo `sid`, so a typed short packet always goes to the chosen
// servo while a long packet (ID 00) goes as typed. The last field stands in
// the checksum's place.
//
// Nothing (no packet) for an empty text, a field above FF, or a sid outside
// 0 to 255 when it would be used.
std::optional<QByteArray> FreePacketBytes(QStringView text, int sid);
