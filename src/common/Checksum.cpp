#include "Checksum.h"

namespace {

// XOR of the bytes between the two header bytes and the last byte.
char BodySum(QByteArrayView bytes)
{
    char sum = 0;
    for (qsizetype i = 2; i < bytes.size() - 1; ++i)
        sum ^= bytes[i];
    return sum;
}

} // namespace

QByteArray MakeCheckSum(QByteArrayView packet)
{
    QByteArray completed = packet.size() >= 3 ? packet.chopped(1).toByteArray() : packet.toByteArray();
    completed.append(BodySum(packet));
    return completed;
}

bool CheckSumOK(QByteArrayView reply)
{
    return !reply.isEmpty() && reply.back() == BodySum(reply);
}

qint16 MakeShortValue(quint8 low, quint8 high)
{
    return static_cast<qint16>(static_cast<quint16>(low | high << 8));
}
