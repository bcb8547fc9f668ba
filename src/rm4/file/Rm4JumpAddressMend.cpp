/*
 * Recovers the numbers a damaged "0x" word may stand for. Candidate texts one byte away are built
 * by brute force, and the shape test that recognises a whole word also filters them. Those that
 * pass are turned into numbers, then sorted and stripped of repeats.
 */
#include "rm4/file/Rm4JumpAddressMend.h"

#include <QString>

#include <algorithm>

namespace Rm4JumpAddressMend {

namespace {

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Every byte an address holds; a byte put in place of another is one of
// these.
constexpr char16_t kAddressBytes[] = u"0123456789abcdefx";

} // namespace

bool IsWrittenWord(QStringView text, qsizetype digits)
{
    text = text.trimmed();
    // The size is compared first, so the two indexed reads never run on a shorter text.
    return text.size() == 2 + digits && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')
           && std::all_of(text.begin() + 2, text.end(), IsHexDigit);
}

qint64 HexValue(QStringView digits)
{
    qint64 value = 0;
    // Nothing is checked here, so callers pass hexadecimal digits only. Setting bit 0x20 folds "F"
    // to "f": "1F" gives 1 * 16 + 15 = 31.
    for (const QChar c : digits)
        value = value * 16 + (c <= u'9' ? c.unicode() - u'0' : (c.unicode() | 0x20) - u'a' + 10);
    return value;
}

bool IsWrittenAddress(QStringView text)
{
    return IsWrittenWord(text, kAddressDigits);
}

QList<qint64> OneByteReadings(QStringView text, qsizetype digits)
{
    text = text.trimmed();
    const qsizetype written = 2 + digits;
    QList<qint64> readings;
    // A whole word gives an empty list, as does a length more than one byte off.
    if (IsWrittenWord(text, digits) || text.size() < written - 1 || text.size() > written + 1)
        return readings;
    // Each reading is exactly `written` long, so one with a blank at an end fails once trimmed,
    // and sliced(2) holds digits alone.
    const auto weigh = [&readings, digits](const QString &reading) {
        if (IsWrittenWord(reading, digits))
            readings.append(HexValue(QStringView(reading).sliced(2)));
    };
    const QString bytes = text.toString();
    if (text.size() == written + 1) {
        // One byte put in: each byte taken out.
        for (qsizetype at = 0; at < bytes.size(); ++at)
            weigh(QString(bytes).remove(at, 1));
    } else {
        // One byte lost (each byte put back) or changed (each byte put in
        // its place).
        const bool lost = text.size() == written - 1;
        // A lost byte may also go after the last one, hence the extra position.
        for (qsizetype at = 0; at < bytes.size() + (lost ? 1 : 0); ++at) {
            for (const char16_t *byte = kAddressBytes; *byte; ++byte) {
                QString reading = bytes;
                if (lost)
                    reading.insert(at, QChar(*byte));
                else
                    reading[at] = QChar(*byte);
                weigh(reading);
            }
        }
    }
    // Putting a 0 anywhere among the zeros of "0x0001234" gives the same address; sorting brings
    // such repeats together, as std::unique drops only neighbours.
    std::sort(readings.begin(), readings.end());
    readings.erase(std::unique(readings.begin(), readings.end()), readings.end());
    return readings;
}

} // namespace Rm4JumpAddressMend
