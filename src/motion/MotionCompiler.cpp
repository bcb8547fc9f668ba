/*
 * Compiles a motion script line by line: the command word picks a case, which sets the step's wait
 * and packet, and the finished step joins the queue. The order of Move lines matters, because
 * CalcPeriod measures each one against mLast, the fields of the Move before, and then overwrites
 * them. It must therefore run once per Move line, and before MovePacket, which needs the time it
 * returns. Among a line's fields, 1 to 24 belong to the servos and 25 is the move time.
 */
#include "motion/MotionCompiler.h"

#include "common/RealNumbers.h"
#include "common/TypedNumbers.h"
#include "motion/MotionScript.h"
#include "pose/PoseMath.h"
#include "servo/ServoPacket.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace MotionScript;

namespace {

constexpr int kServoFields = 24;
constexpr int kTorqueWait = 10;
// Angle changes beyond this many tenths of a degree already ask for the
// longest move time; capping keeps the arithmetic within 64 bits.
constexpr double kLargestAngleChange = 1e12;

// Whether the packet's move time (10 ms units in 16 bits) holds ms, by the
// one rule for a move time that the pose editor's time field follows too.
bool PacketHoldsMoveTime(qint64 ms)
{
    const TypedNumberField &field = PoseMath::MoveTimeField();
    return ms >= 0 && ms / field.Step <= field.Maximum;
}

QString MoveTimeRefusal(int line, bool raised)
{
    const QString why = raised ? QStringLiteral(": its angle change needs a longer move than a Move time can give")
                               : QString();
    // One arg call with three strings fills all places in a single pass, so a percent sign inside
    // an inserted text is not taken for a place.
    return QStringLiteral("Line %1 cannot be sent%2. %3")
        .arg(QString::number(line), why, TypedNumberRefusal(PoseMath::MoveTimeField()));
}

} // namespace

MotionCompiler::MotionCompiler(SoundCheck opensAsSound) : mOpensAsSound(std::move(opensAsSound))
{
}

MotionCompiler::Result MotionCompiler::MakePacketInit(const QString &script, StepQueue &queue)
{
    queue.Clear();
    // Every servo is taken to start at 0; without this reset the first Move would be timed from
    // the last script compiled.
    mLast.fill(QStringLiteral("0"));
    mLast[0].clear();

    const QStringList lines = script.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.isEmpty())
            continue;
        StepQueue::Step step;
        // Empty lines make no step but still count, so messages name the line as the user sees it.
        step.mLine = i + 1;
        step.mLLen = int(line.size());
        step.mData = line;
        step.mType = CommandWord(line).toString();
        switch (CommandOf(step.mType)) {
        case Command::TorqueOn:
            step.mPeriod = kTorqueWait;
            step.mPacket = TorquePacket(line, 1);
            break;
        case Command::TorqueOff:
            step.mPeriod = kTorqueWait;
            step.mPacket = TorquePacket(line, 0);
            break;
        case Command::Move: {
            // A time the packet cannot hold would be sent cut to 16 bits and
            // carried on as the next run's start delay: refused instead.
            const double written = FieldNumber(Field(ArgumentFields(line), kServoFields + 1));
            if (written < 0 || !PacketHoldsMoveTime(RoundHalfAwayFromZero(written)))
                return {false, MoveTimeRefusal(step.mLine, false), step.mLine};
            step.mPeriod = CalcPeriod(line);
            // CalcPeriod may have raised a time that passed the check above.
            if (!PacketHoldsMoveTime(step.mPeriod))
                return {false, MoveTimeRefusal(step.mLine, true), step.mLine};
            step.mPacket = MovePacket(line, step.mPeriod);
            break;
        }
        case Command::Play: {
            const QString path = PlayPath(line);
            if (!QDir::isAbsolutePath(path) || !mOpensAsSound(path))
                return {false, QStringLiteral("Sound file is not found..."), step.mLine};
            step.mPeriod = PlayWait(line);
            step.mPacket = kPlaySoundMarker;
            // One path per Play step, in step order: MotionExport pairs the n-th Play step with
            // the n-th path.
            queue.mSndFile.append(path);
            break;
        }
        case Command::None:
            return {false, QStringLiteral("Command Error..."), step.mLine};
        }
        // Reached only by lines that passed, so after a failure the queue still holds the steps
        // before the bad line.
        queue.Append(step);
    }
    return {};
}

int MotionCompiler::CalcPeriod(const QString &line)
{
    const QStringList fields = ArgumentFields(line);
    qint64 time = RoundToInt32(FieldNumber(Field(fields, kServoFields + 1)));

    qint64 largest = 0;
    for (int k = 1; k <= kServoFields; ++k) {
        const QString field = Field(fields, k);
        if (IsLeftOut(field) || IsLeftOut(mLast[k]))
            continue;
        const double change = std::fabs(FieldNumber(field) - FieldNumber(mLast[k]));
        largest = std::max(largest, RoundHalfAwayFromZero(std::min(change, kLargestAngleChange)));
    }
    // Angles are in tenths of a degree. A largest change of 900 is 90 degrees and needs 8 * 90 / 3
    // = 240 ms: a written 240 stays, while 200 becomes 723 / 3 = 241.
    const qint64 degrees = RoundHalfAwayFromZero(largest / 10.0);
    if (3 * time < 8 * degrees)
        time = RoundHalfAwayFromZero((8 * degrees + 3) / 3.0);

    // Only after the loop above, which needs the old fields. A field left out is stored too, so
    // that servo's change is not counted in the next Move either.
    for (int k = 1; k <= kServoFields; ++k)
        mLast[k] = Field(fields, k);
    // A capped change gives about 2.7e11 ms, more than an int holds; clamping keeps it from
    // wrapping to a value the caller would accept.
    return int(std::min<qint64>(time, std::numeric_limits<int>::max()));
}

// A servo is chosen by having a field at all; the field's value is not read.
QByteArray MotionCompiler::TorquePacket(const QString &line, quint8 mode)
{
    const QStringList fields = ArgumentFields(line);
    QList<ServoPacket::TorqueEntry> servos;
    for (int k = 1; k <= kServoFields; ++k) {
        if (!IsLeftOut(Field(fields, k)))
            servos.append({quint8(k), mode != 0});
    }
    return ServoPacket::TorqueLong(servos);
}

// The time is rounded down to 10 ms units, so 241 ms is sent as 24 while the step still waits 241.
// An angle of -900 is masked to 0xFC7C, which as qint16 is -900 again.
QByteArray MotionCompiler::MovePacket(const QString &line, int ms)
{
    const QStringList fields = ArgumentFields(line);
    // Positions and the time keep their low 16 bits, as the servo reads them.
    const auto time = quint16(qint64(std::floor(ms / 10.0)) & 0xFFFF);
    QList<ServoPacket::MoveEntry> servos;
    for (int k = 1; k <= kServoFields; ++k) {
        const QString field = Field(fields, k);
        if (!IsLeftOut(field))
            servos.append({quint8(k), qint16(quint16(RoundHalfAwayFromZero(FieldNumber(field)) & 0xFFFF)), time});
    }
    return ServoPacket::MoveLong(servos);
}
