/*
 * Turns the ID field's text into servo numbers; every number goes through ReadNumber, and only a
 * list cuts numbers to their low 8 bits, so 256 becomes 0.
 */
#include "servo/ServoSelection.h"

#include "common/RealNumbers.h"

namespace ServoSelection {

bool IsIdList(QStringView text) { return text.contains(QLatin1Char(' ')); }

int NumberAtStart(QStringView text) { return RoundToInt32(ReadNumber(text)); }

int SingleId(QStringView text) { return qMax(1, NumberAtStart(text)); }

QList<quint8> IdList(QStringView text)
{
    QList<quint8> ids{0};
    for (QStringView field : text.split(QLatin1Char(' ')))
        ids << quint8(RoundHalfAwayFromZero(ReadNumber(field)) & 0xFF);
    return ids;
}

} // namespace ServoSelection
