/*
 * Converts the data bytes of one reply into label texts by walking a fixed register table. The
 * request flag is first mapped to a span of memory addresses, and that span fixes both the length
 * a whole reply must have and the table rows that are printed. DecodeReply checks the length once,
 * before it reads a byte; the helpers it calls index the packet without checks of their own.
 */
#include "servo/ReplyDecoder.h"

#include "common/Checksum.h"
#include "common/ReplyValueTexts.h"
#include "common/TextHelpers.h"

#include <array>

namespace {

// How a register's value becomes text; the unit follows without a blank.
enum class Form { Model, Integer, Times10, Tenths, Hundredths, Reverse, Baud, ReturnDelay, TorqueMode };

struct Register
{
    ReturnLabelArray array;
    int index;
    int address;
    int width; // 1: unsigned byte, 2: signed word, low byte first
    Form form;
    const char *unit;
};

using A = ReturnLabelArray;

// Every register the window shows, in the order its labels are written.
constexpr std::array<Register, 26> kRegisters = {{
    {A::ROMLv, 0, 0, 2, Form::Model, ""},
    {A::ROMLv, 1, 2, 1, Form::Integer, ""},
    {A::ROMLv, 2, 4, 1, Form::Integer, ""},
    {A::ROMLv, 3, 5, 1, Form::Reverse, ""},
    {A::ROMLv, 4, 6, 1, Form::Baud, ""},
    {A::ROMLv, 5, 7, 1, Form::ReturnDelay, ""},
    {A::ROMLv, 6, 8, 2, Form::Tenths, ""},
    {A::ROMLv, 7, 10, 2, Form::Tenths, ""},
    {A::ROMLv, 8, 14, 2, Form::Integer, "C"},
    {A::ROMLv, 9, 22, 1, Form::Integer, ""},
    {A::ROMLv, 10, 23, 1, Form::Hundredths, "sec"},
    {A::ROMLv, 11, 24, 1, Form::Tenths, "deg"},
    {A::ROMLv, 12, 25, 1, Form::Tenths, "deg"},
    {A::ROMLv, 13, 26, 1, Form::Integer, "deg"},
    {A::ROMLv, 14, 27, 1, Form::Integer, "deg"},
    {A::ROMLv, 15, 28, 2, Form::Hundredths, "%"},
    {A::RAM30Lv, 0, 30, 2, Form::Tenths, "deg"},
    {A::RAM30Lv, 1, 32, 2, Form::Times10, "ms"},
    {A::RAM30Lv, 2, 35, 1, Form::Integer, "%"},
    {A::RAM30Lv, 3, 36, 1, Form::TorqueMode, ""},
    {A::RAM42Lv, 0, 42, 2, Form::Tenths, "deg"},
    {A::RAM42Lv, 1, 44, 2, Form::Times10, "ms"},
    {A::RAM42Lv, 2, 46, 2, Form::Integer, "deg/sec"},
    {A::RAM42Lv, 3, 48, 2, Form::Integer, "mA"},
    {A::RAM42Lv, 4, 50, 2, Form::Integer, "C"},
    {A::RAM42Lv, 5, 52, 2, Form::Hundredths, "V"},
}};

// The memory addresses a request of this flag asks for.
struct Span
{
    int first;
    int last;
};

// Both ends are inclusive: flag 9 covers 42 to 59, which makes 18 data bytes.
std::optional<Span> SpanOfFlag(int flag)
{
    switch (flag) {
    case 3: return Span{0, 29};
    case 5: return Span{30, 59};
    case 7: return Span{20, 29};
    case 9: return Span{42, 59};
    case 11: return Span{30, 41};
    default: return std::nullopt;
    }
}

// The reply carries the data from the first requested address on at offset 7.
constexpr int kDataOffset = 7;

quint8 ByteAt(QByteArrayView packet, int offset) { return quint8(packet[offset]); }

QString HexDigits(quint8 value) { return QString::number(value, 16).toUpper(); }

QString Print(const Register &reg, QByteArrayView packet, int offset)
{
    const quint8 low = ByteAt(packet, offset);
    // The second byte of a word is inside the packet because DecodeReply passes only registers
    // whose last byte lies in the span.
    const int value = reg.width == 2 ? MakeShortValue(low, ByteAt(packet, offset + 1)) : low;
    QString text;
    switch (reg.form) {
    // The word is stored low byte first, so the second byte is printed ahead of the first: bytes
    // 50 40 read "4050".
    case Form::Model: text = HexDigits(ByteAt(packet, offset + 1)) + HexDigits(low); break;
    case Form::Integer: text = FormatInt64(value); break;
    case Form::Times10: text = FormatInt64(qint64(value) * 10); break;
    case Form::Tenths: text = FormatScaled(value, 10); break;
    case Form::Hundredths: text = FormatScaled(value, 100); break;
    case Form::Reverse: text = GetReverseString(value); break;
    case Form::Baud: text = GetBaudRateString(value); break;
    case Form::ReturnDelay: text = GetReturnDelayString(value); break;
    case Form::TorqueMode: text = GetTorqueModeString(value); break;
    }
    return text + QLatin1String(reg.unit);
}

} // namespace

int CompleteReplyLength(int flag)
{
    const std::optional<Span> span = SpanOfFlag(flag);
    // Header, inclusive span and sum byte: flag 9 gives 7 + 18 + 1 = 26.
    return span ? kDataOffset + (span->last - span->first + 1) + 1 : 0;
}

std::optional<DecodedReply> DecodeReply(int flag, QByteArrayView packet)
{
    const std::optional<Span> span = SpanOfFlag(flag);
    if (!span || packet.size() < CompleteReplyLength(flag))
        return std::nullopt;
    DecodedReply reply;
    for (const Register &reg : kRegisters) {
        // The last byte of a register must fall in the span too. With flag 7 (20 to 29) the word
        // at 28 just fits, since 28 + 2 - 1 = 29.
        if (reg.address < span->first || reg.address + reg.width - 1 > span->last)
            continue;
        // Flag 5 starts at 30, so the register at 42 is read at offset 7 + 42 - 30 = 19.
        const int offset = kDataOffset + reg.address - span->first;
        reply.texts.append({reg.array, reg.index, Print(reg, packet, offset)});
    }
    // The span of flag 9 starts at 42, the present position, so that word is the first of the
    // data.
    if (flag == 9)
        reply.angle = AngleAnswer{ByteAt(packet, 2),
                                  MakeShortValue(ByteAt(packet, kDataOffset), ByteAt(packet, kDataOffset + 1))};
    return reply;
}

QString FormatScaled(qint64 value, int divisor)
{
    // Integer arithmetic: a double would print 0.07 as 0.07000000000000001 or -0.
    const bool negative = value < 0;
    // Negating as unsigned also works for the smallest qint64, whose magnitude a qint64 cannot
    // hold.
    const quint64 magnitude = negative ? 0 - quint64(value) : quint64(value);
    const quint64 whole = magnitude / quint64(divisor);
    quint64 fraction = magnitude % quint64(divisor);
    QString text = (negative ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (fraction == 0)
        return text;
    int digits = divisor == 100 ? 2 : 1;
    // Each trailing zero dropped also shortens the padding: 50 of 100 becomes "5" with one digit,
    // while 7 of 100 keeps two digits and is padded to "07". The loop ends because a zero fraction
    // has already returned.
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    return text + u'.' + QString::number(fraction).rightJustified(digits, u'0');
}
