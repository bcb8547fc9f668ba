#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Servo packets and replies: two header bytes, the body, and a last byte that
// is the XOR of the body (every byte after the header, before the sum).

// The packet with its last byte (a placeholder) replaced by the sum; a packet
// shorter than three bytes gets the byte 00 appended.
QByteArray MakeCheckSum(QByteArrayView packet);

// True when the reply has at least one byte and its last byte is the sum.
bool CheckSumOK(QByteArrayView reply);

// The signed 16-bit value of a register stored low byte first.
qint16 MakeShortValue(quint8 low, quint8 high);
