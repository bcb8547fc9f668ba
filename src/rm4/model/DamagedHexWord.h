#pragma once

#include <QStringView>

#include <optional>

// A POSE's speed or image word as the writers write it: "0x" (or "0X") and
// four hexadecimal digits, blanks around it aside.
bool IsWrittenHexWord(QStringView text);

// The value such a word says, blanks around it aside. One damaged byte that
// leaves its four digits standing (a byte of the "0x" lost or changed, or a
// byte that is no digit put anywhere into the word) leaves its value
// standing too. Nullopt for a text no such damage explains, and for one that
// two values explain (a digit put in: which of the five is the stray one?).
std::optional<quint16> ValueOfHexWord(QStringView text);
