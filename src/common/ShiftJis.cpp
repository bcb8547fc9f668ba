#include "ShiftJis.h"

#include "ShiftJisTable.h"

#include <memory>

namespace {

constexpr char16_t kYen = 0x00A5;
constexpr char16_t kInvalidByteBase = 0xF780; // + (byte - 0x80), bytes 80-FF
constexpr char16_t kHalfWidthKanaBase = 0xFF61; // bytes A1-DF
constexpr quint16 kUnwritable = 0xFFFF; // FF never leads a pair

bool IsHalfWidthKana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

// For every UTF-16 code unit: the byte (below 0x100) or the lead and trail
// bytes (lead << 8 | trail) that write it, or kUnwritable.
using EncodeTable = std::array<quint16, 0x10000>;

std::unique_ptr<EncodeTable> BuildEncodeTable()
{
    auto table = std::make_unique<EncodeTable>();
    table->fill(kUnwritable);
    for (unsigned byte = 0; byte < 0x80; ++byte)
        (*table)[byte] = quint16(byte);
    (*table)[kYen] = 0x5C;
    // Half-width kana always read as themselves, never as a kept byte.
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        if (!IsHalfWidthKana(static_cast<unsigned char>(byte)))
            (*table)[kInvalidByteBase + (byte - 0x80)] = quint16(byte);
    }
    for (unsigned byte = 0xA1; byte <= 0xDF; ++byte)
        (*table)[kHalfWidthKanaBase + (byte - 0xA1)] = quint16(byte);
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        const int row = SjisLeadIndex(static_cast<unsigned char>(lead));
        if (row < 0)
            continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const char16_t unit = kSjisDoubleByteTable[std::size_t(row) * kSjisTrailCount + (trail - 0x40)];
            if (unit != 0)
                (*table)[unit] = quint16(lead << 8 | trail);
        }
    }
    return table;
}

const EncodeTable &Encoder()
{
    static const std::unique_ptr<EncodeTable> table = BuildEncodeTable();
    return *table;
}

} // namespace

QString FromSJIS(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    char16_t *const begin = out;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = in + bytes.size();
    while (in < end) {
        const unsigned char byte = *in++;
        if (byte < 0x80) {
            *out++ = byte == 0x5C ? kYen : char16_t(byte);
            continue;
        }
        if (IsHalfWidthKana(byte)) {
            *out++ = char16_t(kHalfWidthKanaBase + (byte - 0xA1));
            continue;
        }
        const int row = SjisLeadIndex(byte);
        if (row >= 0 && in < end) {
            const int column = SjisTrailIndex(*in);
            if (column >= 0) {
                const char16_t unit = kSjisDoubleByteTable[std::size_t(row) * kSjisTrailCount + std::size_t(column)];
                if (unit != 0) {
                    *out++ = unit;
                    ++in;
                    continue;
                }
            }
        }
        // Not a character: keep the byte; the next byte is read afresh.
        *out++ = char16_t(kInvalidByteBase + (byte - 0x80));
    }
    text.truncate(out - begin);
    return text;
}

QByteArray ToSJIS(QStringView text)
{
    const EncodeTable &table = Encoder();
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        const quint16 code = table[unit.unicode()];
        if (code == kUnwritable) {
            // One "?" per character, also for a surrogate pair.
            if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            bytes.append('?');
        } else if (code > 0xFF) {
            bytes.append(char(code >> 8));
            bytes.append(char(code & 0xFF));
        } else {
            bytes.append(char(code));
        }
    }
    return bytes;
}

bool IsSJISWritable(QStringView text)
{
    const EncodeTable &table = Encoder();
    for (const QChar unit : text) {
        if (table[unit.unicode()] == kUnwritable)
            return false;
    }
    return true;
}
