#include "common/TypedNumbers.h"

#include "common/RealNumbers.h"

#include <cmath>

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(QChar c)
{
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QStringView Trimmed(QStringView text)
{
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

// The prefix ("&h" or "0x", the letter in either case) and at least one
// hexadecimal digit, nothing else.
bool IsPrefixedHex(QStringView text, QChar first, QChar letter)
{
    if (text.size() < 3 || text[0] != first || text[1].toLower() != letter)
        return false;
    for (QChar c : text.mid(2))
        if (!IsHexDigit(c))
            return false;
    return true;
}

// An optional sign, digits with an optional "." and more digits, at least
// one digit: what ReadDecimal reads in full.
bool IsDecimalNumber(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool anyDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        anyDigit = true;
    if (i < text.size() && text[i] == u'.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            anyDigit = true;
    return anyDigit && i == text.size();
}

// The number of a text that holds one number and nothing else, read by the
// one reader; "0x" is the robot's spelling of "&h".
std::optional<double> WholeTextNumber(QStringView text, TypedSpelling spelling)
{
    // An address goes into the file as typed: no blanks around it.
    const QStringView number = spelling == TypedSpelling::RobotHexAddress ? text : Trimmed(text);
    const bool robotHex = spelling != TypedSpelling::Number && IsPrefixedHex(number, u'0', u'x');
    const bool typedHex = spelling != TypedSpelling::RobotHexAddress && IsPrefixedHex(number, u'&', u'h');
    if (robotHex || typedHex) {
        const double value = ReadNumber(robotHex ? QStringLiteral("&h") + number.mid(2).toString() : number);
        // Hexadecimal has no sign: the reader gives 16 digits from 8 on as
        // their negative 64-bit pattern, a number that no field holds.
        if (value < 0)
            return std::nullopt;
        return value;
    }
    if (spelling != TypedSpelling::RobotHexAddress && IsDecimalNumber(number))
        return ReadNumber(number);
    return std::nullopt;
}

std::optional<qint64> Stored(double number, const TypedNumberField &field)
{
    if (field.Conversion != TypedConversion::Rounded && number != std::trunc(number))
        return std::nullopt;
    switch (field.Conversion) {
    case TypedConversion::Whole:
    case TypedConversion::Rounded: return RoundHalfAwayFromZero(number);
    case TypedConversion::WholeSteps: return FloorToInt64(number / field.Step);
    }
    return std::nullopt;
}

// A time stored in ticks is rounded down to one (15 ms in 20 ms ticks is
// 0 ms): the message names the step, so that what the field keeps is what it
// said it takes.
QString KeptInSteps(const TypedNumberField &field)
{
    if (field.Conversion != TypedConversion::WholeSteps)
        return QString();
    return QStringLiteral(", kept in %1 ms steps").arg(field.Step);
}

QString Address(qint64 value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(4, u'0');
}

} // namespace

std::optional<qint64> ReadTypedNumber(QStringView text, const TypedNumberField &field)
{
    const std::optional<double> number = WholeTextNumber(text, field.Spelling);
    if (!number)
        return std::nullopt;
    const std::optional<qint64> stored = Stored(*number, field);
    if (!stored || *stored < field.Minimum || *stored > field.Maximum)
        return std::nullopt;
    return stored;
}

std::optional<double> ReadTypedValue(QStringView text, const TypedNumberField &field)
{
    if (!ReadTypedNumber(text, field))
        return std::nullopt;
    return WholeTextNumber(text, field.Spelling);
}

QString TypedNumberRefusal(const TypedNumberField &field)
{
    if (field.Spelling == TypedSpelling::RobotHexAddress)
        return QStringLiteral("%1: a memory address from %2 to %3, written with 0x.")
            .arg(field.Name, Address(field.Minimum), Address(field.Maximum));
    const qint64 step = field.Conversion == TypedConversion::WholeSteps ? field.Step : 1;
    // A rounded field takes a fraction too (a pasted angle of 12.5): the
    // message says so rather than ask for what it does not need.
    const bool rounded = field.Conversion == TypedConversion::Rounded;
    const QString number = rounded ? QStringLiteral("a number") : QStringLiteral("a whole number");
    const QString what = field.Unit.isEmpty() ? number : QStringLiteral("%1 of %2").arg(number, field.Unit);
    return QStringLiteral("%1: %2 from %3 to %4%5.")
        .arg(field.Name, what, QString::number(field.Minimum * step), QString::number(field.Maximum * step),
             rounded ? QStringLiteral(", rounded to a whole number") : KeptInSteps(field));
}
