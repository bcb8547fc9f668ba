#pragma once

#include "motion/StepQueue.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

// Turns a motion script into its step queue: one servo long packet (or a
// sound) per non-empty line and the wait after it.
class MotionCompiler
{
public:
    // Whether a native path names a file that opens as a sound. The compiler
    // itself already refuses relative paths.
    using SoundCheck = std::function<bool(const QString &path)>;

    struct Result
    {
        bool mOK = true;
        // "Command Error...", "Sound file is not found..." or, for a Move
        // time the packet cannot hold, the line and what a Move time takes.
        QString mMessage;
        int mLine = 0;    // the failing line, from 1
    };

    explicit MotionCompiler(SoundCheck opensAsSound);

    // Compiles a script whose line ends are already normalised into queue,
    // which is emptied first; stops at the first bad line.
    Result MakePacketInit(const QString &script, StepQueue &queue);

    // The wait in ms of a Move line: its requested time, raised so that no
    // servo turns faster than 3 degrees per 8 ms from the previous Move.
    // Remembers the line's servo fields for the next call.
    int CalcPeriod(const QString &line);

    // The torque packet of a TorqueON / TorqueOFF line (mode 1 on, 0 off).
    static QByteArray TorquePacket(const QString &line, quint8 mode);
    // The move packet of a Move line, every servo given ms as its move time.
    static QByteArray MovePacket(const QString &line, int ms);

    // The previous Move's servo fields as written, index 1 to 24.
    std::array<QString, 25> mLast;

private:
    SoundCheck mOpensAsSound;
};
