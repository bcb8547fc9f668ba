#pragma once

#include "common/TorqueWrite.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtGlobal>

// Command packets of the serial servo bus. Every builder returns the whole
// packet with one placeholder byte (00) where the checksum goes; ServoWin's
// DoSend puts the checksum in. 16-bit values go low byte first.
//
//   short packet: FA AF id flag address length count data... sum
//   long packet:  FA AF 00 00 address length count {id data...}*count sum
//
// A builder whose fields cannot be carried in their one byte (more than 255
// servos in a long packet) returns an empty array: send nothing then.
namespace ServoPacket {

// Servo memory addresses the program writes.
inline constexpr quint8 kAddressId = 0x04;
inline constexpr quint8 kAddressDirection = 0x05;
inline constexpr quint8 kAddressBaud = 0x06;
inline constexpr quint8 kAddressGoalPosition = 0x1E;
inline constexpr quint8 kAddressTorque = 0x24;

// The ID every servo on the bus takes.
inline constexpr quint8 kAllServos = kEveryServo;

// Return-request flags and the memory each one returns.
inline constexpr quint8 kRequestRom0To29 = 0x03;
inline constexpr quint8 kRequestRam30To59 = 0x05;
inline constexpr quint8 kRequestRom20To29 = 0x07;
inline constexpr quint8 kRequestRam42To59 = 0x09;
inline constexpr quint8 kRequestRam30To41 = 0x0B;

// FA AF id flag address length count data placeholder.
QByteArray Short(quint8 id, quint8 flag, quint8 address, quint8 length, quint8 count,
                 QByteArrayView data = {});

// One byte written at `address` of servo `id`: FA AF id 00 address 01 01 value.
QByteArray WriteByte(quint8 id, quint8 address, quint8 value);

QByteArray TorqueOn(quint8 id);
QByteArray TorqueOff(quint8 id);
// Goal position in tenths of a degree (0 = the servo's centre).
QByteArray GoalPosition(quint8 id, qint16 position);
QByteArray IdChange(quint8 id, quint8 newId);
// 0 normal, 1 reversed.
QByteArray Direction(quint8 id, quint8 direction);
// `code` from ServoBaudCode.
QByteArray BaudRate(quint8 id, quint8 code);
QByteArray WriteToRom(quint8 id);
QByteArray Restart(quint8 id);
QByteArray Initialize(quint8 id);
// FA AF id flag 00 00 01: asks servo `id` for the memory that `flag` names.
QByteArray ReturnRequest(quint8 id, quint8 flag);

// Long packet over ready-made blocks, each of `blockLength` bytes: the
// servo's ID followed by blockLength - 1 data bytes. Empty when there are
// more than 255 blocks or a block has another length.
QByteArray Long(quint8 address, quint8 blockLength, const QList<QByteArray> &blocks);

struct TorqueEntry
{
    quint8 id;
    bool on;
};
// FA AF 00 00 24 02 n {id, 01|00}*n (the pose and motion editors' torque).
QByteArray TorqueLong(const QList<TorqueEntry> &servos);

struct GoalEntry
{
    quint8 id;
    qint16 position; // tenths of a degree
};
// FA AF 00 00 1E 03 n {id, lo, hi}*n (the tester's goal over an ID list).
QByteArray GoalLong(const QList<GoalEntry> &servos);

struct MoveEntry
{
    quint8 id;
    qint16 position; // tenths of a degree
    quint16 time;    // units of 10 ms, see GoalTimeUnits
};
// FA AF 00 00 1E 05 n {id, pos lo, pos hi, time lo, time hi}*n (the pose
// and motion editors' moves).
QByteArray MoveLong(const QList<MoveEntry> &servos);

// A move time in milliseconds as the servo's 10 ms units, floored;
// negative gives 0, beyond 655350 ms the largest value.
quint16 GoalTimeUnits(qint64 milliseconds);

// What a command packet (its last byte, the checksum, not looked at) left
// the servos' torque at: each servo whose torque register it writes, with
// the mode written (1 on, 0 off, any other mode not known), and each servo
// it restarts or initialises, not known. Nothing for any other packet.
QList<TorqueWrite> TorqueWrites(QByteArrayView packet);

// The servo's code for a baud rate (9600 -> 0 ... 230400 -> 9), -1 for a
// rate it does not know.
int ServoBaudCode(qint64 rate);

} // namespace ServoPacket
