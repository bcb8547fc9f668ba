#include "WavProbe.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kMaxChunks = 64;
constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatFloat = 3;
constexpr quint16 kFormatExtensible = 0xFFFE;

// Callers check the size first. Read byte by byte: GCC's array-bounds check
// takes a pointer read for one past Qt's empty array in sanitizer builds.
quint16 le16(const QByteArray &b, int at)
{
    return quint16(quint8(b.at(at)) | quint8(b.at(at + 1)) << 8);
}
quint32 le32(const QByteArray &b, int at)
{
    return quint32(le16(b, at)) | quint32(le16(b, at + 2)) << 16;
}

// The fmt chunk's body -> the format, when it is one the player can decode.
std::optional<WavFormat> readFormat(const QByteArray &body)
{
    if (body.size() < 16)
        return std::nullopt;
    quint16 tag = le16(body, 0);
    if (tag == kFormatExtensible) {
        // The real tag is the first two bytes of the sub-format GUID.
        if (body.size() < 40)
            return std::nullopt;
        tag = le16(body, 24);
    }
    WavFormat format;
    format.isExtensible = le16(body, 0) == kFormatExtensible;
    format.channels = le16(body, 2);
    const quint32 rate = le32(body, 4);
    format.bitsPerSample = le16(body, 14);
    format.isFloat = tag == kFormatFloat;
    if (tag != kFormatPcm && tag != kFormatFloat)
        return std::nullopt;
    if (format.channels < 1 || format.channels > 8 || rate < 1 || rate > 384000)
        return std::nullopt;
    format.sampleRate = int(rate);
    const int bits = format.bitsPerSample;
    const bool bitsOk = format.isFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 32);
    if (!bitsOk)
        return std::nullopt;
    return format;
}

} // namespace

std::optional<WavFormat> ProbeWav(QIODevice &device)
{
    const QByteArray riff = device.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<WavFormat> format;
    qint64 at = 12;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        if (!device.seek(at))
            return std::nullopt;
        const QByteArray head = device.read(8);
        if (head.size() != 8)
            return std::nullopt;
        const QByteArray id = head.left(4);
        const quint32 size = le32(head, 4);
        if (id == "fmt ") {
            if (format || size > 1024)
                return std::nullopt;
            format = readFormat(device.read(size));
            if (!format)
                return std::nullopt;
        } else if (id == "data") {
            if (!format)
                return std::nullopt;
            format->dataBytes = size;
            format->dataOffset = at + 8;
            return format;
        }
        // Chunks are padded to an even length.
        at += 8 + qint64(size) + (size & 1);
    }
    return std::nullopt;
}

std::optional<WavFormat> ProbeWavFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ProbeWav(file);
}

bool QtReadsWav(const WavFormat &format)
{
    return !format.isFloat && !format.isExtensible;
}
