#include "rm4/model/DamagedHexWord.h"

#include "rm4/file/Rm4JumpAddressMend.h"

#include <QList>

namespace {

constexpr qsizetype kWordDigits = 4;

} // namespace

bool IsWrittenHexWord(QStringView text)
{
    return Rm4JumpAddressMend::IsWrittenWord(text, kWordDigits);
}

std::optional<quint16> ValueOfHexWord(QStringView text)
{
    // Nearly every word of every POSE stands whole.
    if (IsWrittenHexWord(text))
        return quint16(Rm4JumpAddressMend::HexValue(text.trimmed().sliced(2)));
    // A damaged one is read as a jump's address is, with four digits.
    const QList<qint64> readings = Rm4JumpAddressMend::OneByteReadings(text, kWordDigits);
    return readings.size() == 1 ? std::optional<quint16>(quint16(readings.first())) : std::nullopt;
}
