#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Finding a servo's reply among the bytes received on the half-duplex bus,
// where the echo of every packet sent comes back ahead of the answer.
namespace ReplyFraming {

// Everything from the first FD DF to the end of the received bytes, when it
// passes the checksum test; nothing otherwise. The reply's own length field
// is not used: bytes that arrive after a reply count as part of it.
std::optional<QByteArray> FindReturnPacket(QByteArrayView received);

// How many leading bytes can be dropped without changing what
// FindReturnPacket finds now or after more bytes arrive: everything before
// the first FD DF, and when there is none, everything but a trailing FD.
qsizetype DiscardablePrefix(QByteArrayView received);

} // namespace ReplyFraming
