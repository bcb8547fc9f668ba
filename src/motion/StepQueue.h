#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The marker that stands in a Play step's packet slot.
inline constexpr char kPlaySoundMarker[] = "Play Sound";

// A compiled script: parallel arrays, one entry per non-empty script line,
// appended by the compiler and consumed from the front by playback and the
// test export. mSndFile has one entry per Play step, in order.
struct StepQueue
{
    QList<int> mLine;         // line number (from 1) in the normalised script
    QList<int> mLLen;         // that line's length in characters
    QStringList mData;        // the line's text
    QStringList mType;        // the command word as written
    QList<int> mPeriod;       // wait after the step, ms
    QList<QByteArray> mPacket; // the packet, placeholder last, or the marker
    QStringList mSndFile;     // native path of each Play step's sound

    // One step taken from the front.
    struct Step
    {
        int mLine = 0;
        int mLLen = 0;
        QString mData;
        QString mType;
        int mPeriod = 0;
        QByteArray mPacket;

        bool IsSound() const { return mPacket == kPlaySoundMarker; }
    };

    qsizetype Size() const { return mData.size(); }
    bool IsEmpty() const { return mData.isEmpty(); }
    // Whether any step sends a packet (not only sounds).
    bool HasPackets() const;
    void Clear();
    void Append(const Step &step);
    // Removes entry 0 of the six step arrays (not mSndFile); queue not empty.
    Step TakeFirst();
};
