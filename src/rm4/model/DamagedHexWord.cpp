#include "rm4/model/DamagedHexWord.h"

#include <algorithm>

namespace {

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsX(QChar c)
{
    return c == u'x' || c == u'X';
}

// The value of four hexadecimal digits; nullopt where one is no digit.
std::optional<quint16> DigitsValue(QStringView digits)
{
    if (digits.size() != 4 || !std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return std::nullopt;
    quint16 value = 0;
    for (const QChar c : digits) {
        const char16_t d = c.unicode();
        value = quint16(value * 16 + (d <= u'9' ? d - u'0' : (d | 0x20) - u'a' + 10));
    }
    return value;
}

} // namespace

bool IsWrittenHexWord(QStringView text)
{
    return text.size() == 6 && text[0] == u'0' && IsX(text[1]) && std::all_of(text.begin() + 2, text.end(), IsHexDigit);
}

std::optional<quint16> ValueOfHexWord(QStringView text)
{
    // Nearly every word of every POSE stands whole.
    if (IsWrittenHexWord(text))
        return DigitsValue(text.sliced(2));
    // Blanks around a word are no part of it, for every reader of a number.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    if (IsWrittenHexWord(text))
        return DigitsValue(text.sliced(2));
    switch (text.size()) {
    case 5:
        // The "0" or the "x" lost.
        return IsX(text[0]) || text[0] == u'0' ? DigitsValue(text.sliced(1)) : std::nullopt;
    case 6:
        // One byte of the "0x" changed.
        return text[0] == u'0' || IsX(text[1]) ? DigitsValue(text.sliced(2)) : std::nullopt;
    case 7: {
        // A byte put in: every byte whose loss leaves a whole word must
        // leave the same one.
        std::optional<quint16> value;
        for (qsizetype stray = 0; stray < text.size(); ++stray) {
            QChar left[6];
            std::copy(text.begin(), text.begin() + stray, left);
            std::copy(text.begin() + stray + 1, text.end(), left + stray);
            if (!IsWrittenHexWord(QStringView(left, 6)))
                continue;
            const std::optional<quint16> read = DigitsValue(QStringView(left + 2, 4));
            if (value && *value != *read)
                return std::nullopt;
            value = read;
        }
        return value;
    }
    default:
        return std::nullopt;
    }
}
