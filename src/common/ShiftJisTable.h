#pragma once

#include <array>
#include <cstddef>

// The double-byte half of Shift-JIS: one entry per lead byte (81-9F, E0-FC)
// and trail byte (40-FC), holding the UTF-16 code unit that the pair reads
// as, or 0 where the pair is not a character. The table is one-to-one: a
// second code for a character reads as a private-use code point from
// kSjisDuplicateBase on, so it can be written back to its own bytes.
inline constexpr std::size_t kSjisLeadCount = 60;
inline constexpr std::size_t kSjisTrailCount = 0xFD - 0x40;
inline constexpr char16_t kSjisDuplicateBase = 0xF500;

extern const std::array<char16_t, kSjisLeadCount * kSjisTrailCount> kSjisDoubleByteTable;

// Index of a lead byte in the table, or -1 when the byte cannot lead a pair.
constexpr int SjisLeadIndex(unsigned char lead)
{
    if (lead >= 0x81 && lead <= 0x9F)
        return lead - 0x81;
    if (lead >= 0xE0 && lead <= 0xFC)
        return lead - 0xE0 + (0xA0 - 0x81);
    return -1;
}

// Index of a trail byte in a table row, or -1 when the byte cannot trail.
constexpr int SjisTrailIndex(unsigned char trail)
{
    if (trail >= 0x40 && trail <= 0xFC && trail != 0x7F)
        return trail - 0x40;
    return -1;
}
