/*
 * Turns typed hexadecimal fields into packet bytes: the text is tidied to single spaces and split,
 * and one field over a byte drops the whole packet.
 */
#include "servo/FreePacketText.h"

#include <QString>
#include <QStringList>

namespace {

// The hexadecimal number a field begins with; -1 once it exceeds a byte.
int HexField(QStringView field)
{
    int value = 0;
    for (QChar c : field) {
        const int digit = QStringView(u"0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            break;
        value = value * 16 + digit;
        // Tested after each digit, so value never passes 0xFFF and a long field cannot overflow.
        if (value > 0xFF)
            return -1;
    }
    return value;
}

} // namespace

std::optional<QByteArray> FreePacketBytes(QStringView text, int sid)
{
    QString tidy = text.trimmed().toString();
    // One pass only halves a run, four spaces becoming two, hence the loop.
    while (tidy.contains(QLatin1String("  ")))
        tidy.replace(QLatin1String("  "), QLatin1String(" "));
    // Splitting an empty text would give one empty field, read as 0.
    if (tidy.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    const QStringList fields = tidy.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        int value = HexField(fields.at(i));
        if (value < 0)
            return std::nullopt;
        if (i == 2 && value > 0) {
            if (sid < 0 || sid > 0xFF)
                return std::nullopt;
            value = sid;
        }
        bytes.append(char(value));
    }
    return bytes;
}
