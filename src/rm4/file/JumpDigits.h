#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A regenerated block ends with its jump elements, each address written as
// "0x" and eight lower-case hexadecimal digits, with nothing but ASCII after
// the first of them. Each address is thus found by its distance from the end
// of the text, the same in the UTF-16 text and in its Shift-JIS bytes, and a
// target that moved is written in place instead of regenerating the block.
namespace JumpDigits {

// For each jump, by index, the distance from the end of the text to its
// first digit; all -1 when the text does not end with exactly these jumps in
// the written form (one element per line, only "</calc>" and empty lines
// between them): the block is then regenerated whenever an address changes.
QList<qsizetype> FindFromEnd(const QString &text, const QList<qint32> &jumps);

// Writes the address's eight digits at that distance from the end of both;
// a null text (a block that keeps only its bytes) is left as it is.
void Write(QString &text, QByteArray &bytes, qsizetype fromEnd, quint32 address);

} // namespace JumpDigits
