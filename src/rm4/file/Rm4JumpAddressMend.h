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
constexpr qsizetype kWrittenSize = 10;

// Whether the text, blanks around it aside, is an address as written.
bool IsWrittenAddress(QStringView text);

// The addresses a text that is not written so stands for where one byte of
// it was lost, put in or changed, each once, in ascending order.
QList<qint64> OneByteReadings(QStringView text);

} // namespace Rm4JumpAddressMend
