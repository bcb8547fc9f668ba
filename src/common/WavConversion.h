#pragma once

#include <QtGlobal>

#include <atomic>

class QIODevice;

enum class WavConversion {
    Written,
    NotPlayable, // the input holds no WAV that WavProbe accepts
    ReadFailed,  // the samples the header promises could not all be read
    WriteFailed,
    Cancelled,
};

// Samples read per step: the memory a conversion needs, whatever the data
// chunk declares (up to 4 GB).
constexpr qint64 kWavConversionChunkBytes = 1 << 20;

// Writes the sound of a WAV that Qt's reader does not take (WavProbe.h) to
// out as a plain PCM WAV that it does: 32-bit float samples become 16-bit
// integers (scaled by 32767, rounded, held to full scale; not a number is
// silence), extensible integer PCM keeps its samples. Takes the whole frames
// of the samples the data chunk declares, as far as the input holds them,
// and no more than a plain WAV can hold. Reads and writes a chunk of about
// chunkBytes at a time; stops between chunks once cancel is set.
WavConversion WritePlainPcmWav(QIODevice &in, QIODevice &out, const std::atomic<bool> *cancel = nullptr,
                               qint64 chunkBytes = kWavConversionChunkBytes);
