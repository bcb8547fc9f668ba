/*
 * Turns raw servo setting values into the texts shown for them, with an empty string for baud rate
 * codes and torque modes that have no text.
 */
#include "ReplyValueTexts.h"

#include <array>

QString GetBaudRateString(int code)
{
    // The code is the index, so the order matters: code 7 gives "115200bps".
    static constexpr std::array<int, 10> rates = {9600, 14400, 19200, 28800, 38400,
                                                  57600, 76800, 115200, 153600, 230400};
    // Negative codes must be caught before the cast to an unsigned index.
    if (code < 0 || code >= int(rates.size()))
        return {};
    return QString::number(rates[std::size_t(code)]) + QStringLiteral("bps");
}

// A value of 250 gives 250 * 50 + 100, shown as "12600µs".
QString GetReturnDelayString(int value)
{
    // Register bytes are 0-255; the 64-bit product keeps any int from overflowing.
    return QString::number(qint64(value) * 50 + 100) + QStringLiteral("\u00B5s");
}

QString GetReverseString(int value)
{
    return value == 0 ? QStringLiteral("Forward") : QStringLiteral("Reverse");
}

QString GetTorqueModeString(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("OFF");
    case 1: return QStringLiteral("ON");
    case 2: return QStringLiteral("Break");
    default: return {};
    }
}
