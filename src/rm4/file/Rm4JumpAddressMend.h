#pragma once

#include <QList>
#include <QStringView>
#include <QtGlobal>

// A jump's address as the writers write it: "0x" and eight hexadecimal
// digits. One the file holds otherwise was damaged (or written by hand); the
// readings one byte lost, put in or changed makes of it are weighed against
// where the program's blocks stand.
namespace Rm4JumpAddressMend {

// "0x" and eight digits.
constexpr qsizetype kAddressDigits = 8;
constexpr qsizetype kWrittenSize = 2 + kAddressDigits;

// Whether the text, blanks around it aside, is "0x" (or "0X") and so many
// hexadecimal digits.
bool IsWrittenWord(QStringView text, qsizetype digits);

// Whether the text, blanks around it aside, is an address as written.
bool IsWrittenAddress(QStringView text);

// The value of hexadecimal digits.
qint64 HexValue(QStringView digits);

// The addresses a text that is not written so stands for where one byte of
// it was lost, put in or changed, each once, in ascending order. `digits`:
// the same for any word written "0x" and so many digits (a POSE's words
// have four).
QList<qint64> OneByteReadings(QStringView text, qsizetype digits = kAddressDigits);

} // namespace Rm4JumpAddressMend
