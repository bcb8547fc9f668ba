#pragma once

// Writes small WAV files for tests: a 44-byte PCM header and silence, or
// 32-bit float samples.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

inline QByteArray PcmWavBytes(int milliseconds = 250, int sampleRate = 8000, int channels = 1,
                              int bitsPerSample = 16)
{
    const int blockAlign = channels * bitsPerSample / 8;
    const quint32 dataBytes = quint32(qint64(sampleRate) * milliseconds / 1000 * blockAlign);
    QByteArray bytes;
    auto put16 = [&bytes](quint16 v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) {
        put16(quint16(v & 0xFFFF));
        put16(quint16(v >> 16));
    };
    bytes.append("RIFF");
    put32(36 + dataBytes);
    bytes.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(quint16(channels));
    put32(quint32(sampleRate));
    put32(quint32(sampleRate * blockAlign));
    put16(quint16(blockAlign));
    put16(quint16(bitsPerSample));
    bytes.append("data");
    put32(dataBytes);
    bytes.append(QByteArray(int(dataBytes), bitsPerSample == 8 ? char(0x80) : char(0)));
    return bytes;
}

// A WAV of 32-bit float samples (frames of channels samples one after the
// other); the format chunk is 16 bytes, or 18 with a fact chunk after it, as
// other writers make it.
inline QByteArray FloatWavBytes(const QList<float> &samples, bool withFact = false, int sampleRate = 8000,
                                int channels = 1)
{
    QByteArray bytes("RIFF");
    auto put16 = [&bytes](quint16 v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) {
        put16(quint16(v & 0xFFFF));
        put16(quint16(v >> 16));
    };
    put32(0); // the RIFF size, set at the end
    bytes.append("WAVEfmt ");
    put32(withFact ? 18 : 16);
    put16(3);
    put16(quint16(channels));
    put32(quint32(sampleRate));
    put32(quint32(sampleRate * 4 * channels));
    put16(quint16(4 * channels));
    put16(32);
    if (withFact) {
        put16(0);
        bytes.append("fact");
        put32(4);
        put32(quint32(samples.size() / channels));
    }
    bytes.append("data");
    put32(quint32(samples.size() * 4));
    for (float sample : samples) {
        char le[4];
        qToLittleEndian(sample, le);
        bytes.append(le, 4);
    }
    qToLittleEndian<quint32>(quint32(bytes.size() - 8), bytes.data() + 4);
    return bytes;
}

inline bool WriteFixtureFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool WritePcmWav(const QString &path, int milliseconds = 250)
{
    return WriteFixtureFile(path, PcmWavBytes(milliseconds));
}
