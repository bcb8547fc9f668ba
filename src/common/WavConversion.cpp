/*
 * Rewrites a WAV file as a plain PCM one: a 44-byte header followed by the samples, copied as they
 * are or turned from float into 16-bit. WritePlainPcmWav fixes the number of frames before it
 * writes anything, because the header carries the sizes and is not revisited. The samples then
 * pass through in chunks, with a check for cancelling before each. Any stop after the header has
 * been started can leave an incomplete output behind, which the caller has to deal with.
 */
#include "WavConversion.h"

#include "common/RealNumbers.h"
#include "common/WavProbe.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr qint64 kPlainHeaderBytes = 44;

void put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
void put32(QByteArray &b, quint32 v)
{
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}

// The 44-byte header of a plain PCM file holding dataBytes of samples.
QByteArray plainHeader(int channels, int sampleRate, int bits, quint32 dataBytes)
{
    const int blockAlign = channels * bits / 8;
    QByteArray b("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes, so it is 36 plus the sample
    // bytes.
    put32(b, quint32(kPlainHeaderBytes - 8 + dataBytes));
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, kFormatPcm);
    put16(b, quint16(channels));
    put32(b, quint32(sampleRate));
    put32(b, quint32(sampleRate * blockAlign));
    put16(b, quint16(blockAlign));
    put16(b, quint16(bits));
    b.append("data");
    put32(b, dataBytes);
    return b;
}

qint16 floatToPcm16(float sample)
{
    // NaN compares false with both bounds, so the clamp would not stop it.
    if (std::isnan(sample))
        return 0;
    // The scale is the same on both sides: 1.0 gives 32767, -1.0 gives -32767, and -32768 does not
    // occur.
    return qint16(RoundHalfAwayFromZero(std::clamp(double(sample), -1.0, 1.0) * 32767.0));
}

// Float samples of in -> 16-bit samples at out, which holds half as many bytes.
void floatsToPcm16(const char *in, qsizetype bytes, char *out)
{
    for (qsizetype at = 0; at + 4 <= bytes; at += 4, out += 2)
        qToLittleEndian<qint16>(floatToPcm16(qFromLittleEndian<float>(in + at)), out);
}

bool writeAll(QIODevice &out, const char *data, qint64 bytes)
{
    return out.write(data, bytes) == bytes;
}

} // namespace

WavConversion WritePlainPcmWav(QIODevice &in, QIODevice &out, const std::atomic<bool> *cancel, qint64 chunkBytes)
{
    const std::optional<WavFormat> format = ProbeWav(in);
    if (!format || !in.seek(format->dataOffset))
        return WavConversion::NotPlayable;
    const int inFrameBytes = format->channels * format->bitsPerSample / 8;
    const int outBits = format->isFloat ? 16 : format->bitsPerSample;
    const int outFrameBytes = format->channels * outBits / 8;

    // What the input really holds after the header, so that a cut-off file is converted as far as
    // it goes.
    const qint64 held = std::max<qint64>(0, in.size() - format->dataOffset);
    // Leaves room for the 36 header bytes that the 32-bit RIFF size also counts.
    const qint64 largestOut = std::numeric_limits<quint32>::max() - (kPlainHeaderBytes - 8);
    // Dividing drops an incomplete last frame: 1003 bytes of stereo 32-bit float make 125 frames,
    // written as 500 bytes.
    const qint64 frames = std::min(std::min<qint64>(format->dataBytes, held) / inFrameBytes,
                                   largestOut / outFrameBytes);
    const QByteArray header = plainHeader(format->channels, format->sampleRate, outBits, quint32(frames * outFrameBytes));
    if (!writeAll(out, header.constData(), header.size()))
        return WavConversion::WriteFailed;

    // At least one frame, or a chunkBytes below the frame size would keep the loop from advancing.
    const qint64 chunkFrames = std::max<qint64>(1, chunkBytes / inFrameBytes);
    QByteArray samples(qsizetype(std::min(frames, chunkFrames) * inFrameBytes), Qt::Uninitialized);
    QByteArray converted(format->isFloat ? samples.size() / 2 : 0, Qt::Uninitialized);
    for (qint64 done = 0; done < frames;) {
        if (cancel && cancel->load())
            return WavConversion::Cancelled;
        const qint64 bytes = std::min(frames - done, chunkFrames) * inFrameBytes;
        if (in.read(samples.data(), bytes) != bytes)
            return WavConversion::ReadFailed;
        bool written;
        if (format->isFloat) {
            floatsToPcm16(samples.constData(), bytes, converted.data());
            written = writeAll(out, converted.constData(), bytes / 2);
        } else {
            written = writeAll(out, samples.constData(), bytes);
        }
        if (!written)
            return WavConversion::WriteFailed;
        done += bytes / inFrameBytes;
    }
    return WavConversion::Written;
}
