#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QIODevice;

// What the header of a playable WAV file says about its samples.
struct WavFormat
{
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
    bool isExtensible = false; // the format chunk's extensible form
    quint32 dataBytes = 0;     // as the data chunk declares it
    qint64 dataOffset = 0;     // where the samples start in the file
};

// Reads a RIFF/WAVE header: the first "fmt " chunk must describe integer PCM
// of 8, 16 or 32 bits or 32-bit float (plain or in the extensible form), and
// a "data" chunk must follow. Only chunk headers are read, and only a bounded
// number of them, so a huge or hostile file costs nothing. None otherwise.
std::optional<WavFormat> ProbeWav(QIODevice &device);

// The same for a file, which must be a regular file (never a folder, a pipe
// or a device, which could block or never end).
std::optional<WavFormat> ProbeWavFile(const QString &path);

// Qt's own WAV reader takes plain integer PCM only; float samples and the
// extensible form fail to load there.
bool QtReadsWav(const WavFormat &format);
