/*
 * Builds command packets as byte arrays and reads the torque effect back out of such packets. The
 * short builders end in Short and the long ones in Long, and both take their first seven bytes
 * from Header, so the layout is fixed in one place. TorqueWrites takes a packet apart by the same
 * offsets and leaves out the last byte, so its answer is the same before and after the checksum is
 * put in.
 */
#include "servo/ServoPacket.h"

#include <array>

namespace ServoPacket {

namespace {

constexpr char kHeader1 = char(0xFA);
constexpr char kHeader2 = char(0xAF);
constexpr char kPlaceholder = 0x00;

constexpr quint8 kFlagWrite = 0x00;
constexpr quint8 kFlagWriteRom = 0x40;
constexpr quint8 kFlagRestart = 0x20;
constexpr quint8 kFlagInitialize = 0x10;

// Negative values arrive as their two's complement: a position of -300 is 0xFED4 and is sent as D4
// FE.
void AppendWord(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

QByteArray Header(quint8 id, quint8 flag, quint8 address, quint8 length, quint8 count)
{
    QByteArray bytes;
    bytes.reserve(8);
    bytes.append(kHeader1);
    bytes.append(kHeader2);
    bytes.append(char(id));
    bytes.append(char(flag));
    bytes.append(char(address));
    bytes.append(char(length));
    bytes.append(char(count));
    return bytes;
}

} // namespace

// The caller keeps `length` and `count` in step with `data`; they are copied into the header as
// given.
QByteArray Short(quint8 id, quint8 flag, quint8 address, quint8 length, quint8 count,
                 QByteArrayView data)
{
    QByteArray bytes = Header(id, flag, address, length, count);
    bytes.append(data);
    bytes.append(kPlaceholder);
    return bytes;
}

QByteArray WriteByte(quint8 id, quint8 address, quint8 value)
{
    const char data = char(value);
    return Short(id, kFlagWrite, address, 1, 1, QByteArrayView(&data, 1));
}

QByteArray TorqueOn(quint8 id) { return WriteByte(id, kAddressTorque, 1); }
QByteArray TorqueOff(quint8 id) { return WriteByte(id, kAddressTorque, 0); }

QByteArray GoalPosition(quint8 id, qint16 position)
{
    QByteArray data;
    AppendWord(data, quint16(position));
    return Short(id, kFlagWrite, kAddressGoalPosition, 2, 1, data);
}

QByteArray IdChange(quint8 id, quint8 newId) { return WriteByte(id, kAddressId, newId); }
QByteArray Direction(quint8 id, quint8 direction) { return WriteByte(id, kAddressDirection, direction); }
QByteArray BaudRate(quint8 id, quint8 code) { return WriteByte(id, kAddressBaud, code); }

QByteArray WriteToRom(quint8 id) { return Short(id, kFlagWriteRom, 0xFF, 0x00, 0x00); }
QByteArray Restart(quint8 id) { return Short(id, kFlagRestart, 0xFF, 0x00, 0x00); }
// Initialise alone carries FF as its length.
QByteArray Initialize(quint8 id) { return Short(id, kFlagInitialize, 0xFF, 0xFF, 0x00); }

QByteArray ReturnRequest(quint8 id, quint8 flag) { return Short(id, flag, 0x00, 0x00, 0x01); }

QByteArray Long(quint8 address, quint8 blockLength, const QList<QByteArray> &blocks)
{
    // The count travels in one byte, where 256 would turn into 0.
    if (blocks.size() > 255)
        return {};
    QByteArray bytes = Header(0x00, kFlagWrite, address, blockLength, quint8(blocks.size()));
    bytes.reserve(8 + blockLength * blocks.size());
    for (const QByteArray &block : blocks) {
        // Blocks have no separators, so one of another size would shift the place where each later
        // ID is read.
        if (block.size() != blockLength)
            return {};
        bytes.append(block);
    }
    bytes.append(kPlaceholder);
    return bytes;
}

namespace {

// One block per servo: its ID, then what `fill` appends for it.
template <typename Entry, typename Fill>
QByteArray LongOver(quint8 address, quint8 blockLength, const QList<Entry> &servos, Fill fill)
{
    QList<QByteArray> blocks;
    blocks.reserve(servos.size());
    for (const Entry &servo : servos) {
        QByteArray block(1, char(servo.id));
        // `fill` has to append exactly blockLength - 1 bytes, or Long refuses the whole packet.
        fill(block, servo);
        blocks << block;
    }
    // An empty list still yields a packet, with a count of 0.
    return Long(address, blockLength, blocks);
}

} // namespace

QByteArray TorqueLong(const QList<TorqueEntry> &servos)
{
    return LongOver(kAddressTorque, 2, servos, [](QByteArray &block, const TorqueEntry &servo) {
        block.append(char(servo.on ? 1 : 0));
    });
}

QByteArray GoalLong(const QList<GoalEntry> &servos)
{
    return LongOver(kAddressGoalPosition, 3, servos, [](QByteArray &block, const GoalEntry &servo) {
        AppendWord(block, quint16(servo.position));
    });
}

QByteArray MoveLong(const QList<MoveEntry> &servos)
{
    // Five bytes are the ID, the position word and the time word. Written from 0x1E on, the time
    // lands at 0x20, right behind the position.
    return LongOver(kAddressGoalPosition, 5, servos, [](QByteArray &block, const MoveEntry &servo) {
        AppendWord(block, quint16(servo.position));
        AppendWord(block, servo.time);
    });
}

namespace {

std::optional<bool> TorqueOfMode(char mode)
{
    if (mode == 0 || mode == 1)
        return mode == 1;
    return std::nullopt;
}

// Where in a block of `length` bytes written from `address` the torque
// register lies; nothing when the block does not reach it.
std::optional<qsizetype> TorqueOffset(quint8 address, quint8 length)
{
    // From 0x1E (30), six bytes end at 35 and miss the torque register at 36, while seven bytes
    // reach it at offset 6.
    if (address > kAddressTorque || int(address) + length <= kAddressTorque)
        return std::nullopt;
    return kAddressTorque - address;
}

} // namespace

QList<TorqueWrite> TorqueWrites(QByteArrayView packet)
{
    constexpr qsizetype kDataStart = 7;
    // The size test comes first: it guarantees seven header bytes and a closing byte, which the
    // reads and the slice below depend on.
    if (packet.size() < kDataStart + 1 || packet[0] != kHeader1 || packet[1] != kHeader2)
        return {};
    const auto id = quint8(packet[2]);
    const auto flag = quint8(packet[3]);
    const auto address = quint8(packet[4]);
    const auto length = quint8(packet[5]);
    const auto count = quint8(packet[6]);
    // The data, the checksum after it.
    const QByteArrayView data = packet.sliced(kDataStart, packet.size() - kDataStart - 1);
    if (id != 0) {
        // Restart and initialise packets carry address FF and no data, so they must be caught
        // before the offset test, which would turn them down.
        if (flag & (kFlagRestart | kFlagInitialize))
            return {{id, std::nullopt}};
        const std::optional<qsizetype> offset = TorqueOffset(address, length);
        // TorqueOffset judges by the declared length alone; comparing that with the real data
        // keeps the read at `*offset` in bounds.
        if (flag != kFlagWrite || count != 1 || !offset || data.size() < length)
            return {};
        return {{id, TorqueOfMode(data[*offset])}};
    }
    // A long packet: blocks of one servo's ID and its data.
    const std::optional<qsizetype> offset = length > 1 ? TorqueOffset(address, length - 1) : std::nullopt;
    // Here `length` includes the ID byte, so three torque blocks of length 2 need 6 data bytes.
    if (flag != kFlagWrite || !offset || data.size() < qsizetype(count) * length)
        return {};
    QList<TorqueWrite> writes;
    for (qsizetype block = 0; block < count; ++block) {
        const QByteArrayView servo = data.sliced(block * length, length);
        // The offset counts from the first data byte, so 1 is added to step over the ID.
        writes.append({quint8(servo[0]), TorqueOfMode(servo[1 + *offset])});
    }
    return writes;
}

quint16 GoalTimeUnits(qint64 milliseconds)
{
    if (milliseconds <= 0)
        return 0;
    // 1255 ms gives 125 units. The cap comes before the cast, so a very long time cannot wrap into
    // a short one.
    return quint16(qMin<qint64>(milliseconds / 10, 0xFFFF));
}

int ServoBaudCode(qint64 rate)
{
    static constexpr std::array<qint64, 10> kRates = {9600,  14400,  19200,  28800,  38400,
                                                      57600, 76800, 115200, 153600, 230400};
    // The code is the rate's place in the table: 115200 stands at index 7.
    for (size_t code = 0; code < kRates.size(); ++code) {
        if (kRates[code] == rate)
            return int(code);
    }
    // Callers must catch this before BaudRate, whose quint8 parameter would turn -1 into 255.
    return -1;
}

} // namespace ServoPacket
