/*
 * Writes a pose as one line of text and reads such a line back slot by slot. Reading first cuts
 * out the body, then splits it at commas and turns each field into a left-out mark or a number.
 */
#include "pose/PoseText.h"

#include "common/RealNumbers.h"
#include "common/TextHelpers.h"

namespace {

const QString kMovePrefix = QStringLiteral("Move(");

QStringView PoseTextBody(const QString &text)
{
    const qsizetype first = FindIgnoringCase(text, kMovePrefix);
    if (first < 0)
        return {};
    QStringView body = QStringView(text).mid(first + kMovePrefix.size());
    const qsizetype second = FindIgnoringCase(body, kMovePrefix);
    if (second >= 0)
        body = body.left(second);
    const qsizetype close = body.indexOf(u')');
    return close >= 0 ? body.left(close) : body;
}

} // namespace

QString MakePoseText(const PoseAngles &angles, const QString &moveTime)
{
    QString text = kMovePrefix;
    for (const std::optional<qint64> &angle : angles) {
        text += angle ? FormatInt64(*angle) : QStringLiteral("x");
        text += u',';
    }
    return text + moveTime + u')';
}

bool IsLeftOutField(QStringView field)
{
    return field.compare(u"x", Qt::CaseInsensitive) == 0;
}

PastedServo ReadPoseField(QStringView field)
{
    if (IsLeftOutField(field))
        return {false, 0};
    return {true, ReadDecimal(field)};
}

QList<PastedServo> ReadPoseTextServos(const QString &text)
{
    const QList<QStringView> fields = PoseTextBody(text).split(u',');
    // The last field is the time: "10,x,400" gives two servos, and an empty body gives 1 - 1 = 0.
    const qsizetype servoFields = std::min<qsizetype>(fields.size() - 1, kServoSlotCount);
    QList<PastedServo> servos;
    for (qsizetype k = 0; k < servoFields; ++k)
        servos.append(ReadPoseField(fields[k]));
    return servos;
}

qint64 PositionForPastedAngle(double angle, int direction)
{
    // The sum is rounded, not the angle: 0.5 with direction -1 gives 1499.5, hence 1500.
    return RoundHalfAwayFromZero(angle * direction + 1500);
}
