/*
 * Locates a reply by its two marker bytes and lets the checksum test decide whether the bytes from
 * there on are accepted.
 */
#include "servo/ReplyFraming.h"

#include "common/Checksum.h"

namespace ReplyFraming {

namespace {

const QByteArrayView kReplyHeader("\xFD\xDF", 2);

} // namespace

std::optional<QByteArray> FindReturnPacket(QByteArrayView received)
{
    const qsizetype start = received.indexOf(kReplyHeader);
    if (start < 0)
        return std::nullopt;
    const QByteArrayView packet = received.sliced(start);
    if (!CheckSumOK(packet))
        return std::nullopt;
    return packet.toByteArray();
}

qsizetype DiscardablePrefix(QByteArrayView received)
{
    const qsizetype start = received.indexOf(kReplyHeader);
    if (start >= 0)
        return start;
    // This FD may be the first half of a header whose DF has not arrived yet.
    if (!received.isEmpty() && quint8(received.back()) == 0xFD)
        return received.size() - 1;
    return received.size();
}

} // namespace ReplyFraming
