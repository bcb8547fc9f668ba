#include "ShiftJis.h"

#include "ShiftJisTable.h"

#include <QtEndian>

#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char16_t kYen = 0x00A5;
constexpr char16_t kInvalidByteBase = 0xF780; // + (byte - 0x80), bytes 80-FF
constexpr char16_t kHalfWidthKanaBase = 0xFF61; // bytes A1-DF
constexpr quint16 kUnwritable = 0xFFFF; // FF never leads a pair

bool IsHalfWidthKana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

// Input methods often give a neighbouring code point for a character the
// robot's code page holds: each writes as that character (and reads back as
// it). Reading is not affected.
struct WrittenAs
{
    char16_t typed;
    char16_t table;
};
constexpr WrittenAs kWrittenAs[] = {
    {0x301C, 0xFF5E}, // WAVE DASH as FULLWIDTH TILDE
    {0x2212, 0xFF0D}, // MINUS SIGN as FULLWIDTH HYPHEN-MINUS
    {0x2016, 0x2225}, // DOUBLE VERTICAL LINE as PARALLEL TO
    {0x00A2, 0xFFE0}, // CENT SIGN as its full-width form
    {0x00A3, 0xFFE1}, // POUND SIGN as its full-width form
    {0x00AC, 0xFFE2}, // NOT SIGN as its full-width form
};

// For every pair of bytes (first << 8 | second): the code unit it reads as,
// or 0 when it is not a character.
using DecodeTable = std::array<char16_t, 0x10000>;

std::unique_ptr<DecodeTable> BuildDecodeTable()
{
    auto table = std::make_unique<DecodeTable>();
    table->fill(0);
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        const int row = SjisLeadIndex(static_cast<unsigned char>(lead));
        if (row < 0)
            continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (SjisTrailIndex(static_cast<unsigned char>(trail)) >= 0)
                (*table)[lead << 8 | trail] = kSjisDoubleByteTable[std::size_t(row) * kSjisTrailCount + (trail - 0x40)];
        }
    }
    return table;
}

const DecodeTable &Decoder()
{
    static const std::unique_ptr<DecodeTable> table = BuildDecodeTable();
    return *table;
}

// For every UTF-16 code unit: the byte (below 0x100) or the lead and trail
// bytes (lead | trail << 8: the order they are written in, read as a
// little-endian number) that write it, or kUnwritable. A trail byte is never
// 0, so an entry above 0xFF is always two bytes.
using EncodeTable = std::array<quint16, 0x10000>;

constexpr quint16 PairEntry(unsigned lead, unsigned trail) { return quint16(lead | trail << 8); }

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
    const DecodeTable &pairs = Decoder();
    for (unsigned pair = 0; pair < pairs.size(); ++pair) {
        if (pairs[pair] != 0)
            (*table)[pairs[pair]] = PairEntry(pair >> 8, pair & 0xFF);
    }
    for (const WrittenAs &fold : kWrittenAs)
        (*table)[fold.typed] = (*table)[fold.table];
    return table;
}

const EncodeTable &Encoder()
{
    static const std::unique_ptr<EncodeTable> table = BuildEncodeTable();
    return *table;
}

// Copies the ASCII units from `in` on as bytes, eight at a time where the
// processor allows, and returns how many it copied; the unit after them is
// not ASCII or is among the last seven. Needs room for eight bytes at `out`
// while eight units remain.
qsizetype CopyAsciiRun(const char16_t *in, const char16_t *end, char *out)
{
    qsizetype copied = 0;
#if defined(__SSE2__)
    const __m128i nonAscii = _mm_set1_epi16(qint16(0xFF80));
    while (end - in - copied >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + copied));
        // One bit pair per unit, set where the unit is ASCII.
        const unsigned ascii = unsigned(_mm_movemask_epi8(
            _mm_cmpeq_epi16(_mm_and_si128(units, nonAscii), _mm_setzero_si128())));
        // The ASCII units narrow to themselves; what follows them is
        // overwritten by the caller.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + copied), _mm_packus_epi16(units, units));
        if (ascii != 0xFFFF)
            return copied + qCountTrailingZeroBits(~ascii) / 2;
        copied += 8;
    }
#else
    while (in + copied < end && in[copied] < 0x80) {
        out[copied] = char(in[copied]);
        ++copied;
    }
#endif
    return copied;
}

// Reads the ASCII bytes from `in` on as code units, sixteen at a time where
// the processor allows, 5C as "¥", and returns how many it read; the byte
// after them is not ASCII or is among the last fifteen. Needs room for
// sixteen units at `out` while sixteen bytes remain.
qsizetype WidenAsciiRun(const unsigned char *in, const unsigned char *end, char16_t *out)
{
    qsizetype copied = 0;
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8(0x5C);
    const __m128i yen = _mm_set1_epi8(char(kYen));
    while (end - in - copied >= 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + copied));
        // One bit per byte, set where the byte is not ASCII.
        const unsigned nonAscii = unsigned(_mm_movemask_epi8(bytes));
        const __m128i isBackslash = _mm_cmpeq_epi8(bytes, backslash);
        bytes = _mm_or_si128(_mm_andnot_si128(isBackslash, bytes), _mm_and_si128(isBackslash, yen));
        // The ASCII bytes widen to their units; what follows them is
        // overwritten by the caller.
        auto *units = reinterpret_cast<__m128i *>(out + copied);
        _mm_storeu_si128(units, _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
        _mm_storeu_si128(units + 1, _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
        if (nonAscii != 0)
            return copied + qCountTrailingZeroBits(nonAscii);
        copied += 16;
    }
#else
    while (in + copied < end && in[copied] < 0x80) {
        out[copied] = in[copied] == 0x5C ? kYen : char16_t(in[copied]);
        ++copied;
    }
#endif
    return copied;
}

} // namespace

QString FromSJIS(QByteArrayView bytes)
{
    const DecodeTable &pairs = Decoder();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    char16_t *const begin = out;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = in + bytes.size();
    while (in < end) {
        if (*in < 0x80) {
            const qsizetype run = WidenAsciiRun(in, end, out);
            in += run;
            out += run;
            if (in == end)
                break;
        }
        const unsigned char byte = *in++;
        if (byte < 0x80) {
            *out++ = byte == 0x5C ? kYen : char16_t(byte);
            continue;
        }
        if (IsHalfWidthKana(byte)) {
            *out++ = char16_t(kHalfWidthKanaBase + (byte - 0xA1));
            continue;
        }
        if (in < end) {
            const char16_t unit = pairs[unsigned(byte) << 8 | *in];
            if (unit != 0) {
                *out++ = unit;
                ++in;
                continue;
            }
        }
        // Not a character: keep the byte; the next byte is read afresh.
        *out++ = char16_t(kInvalidByteBase + (byte - 0x80));
    }
    text.truncate(out - begin);
    // Give back the room a double-byte text did not need: callers keep it.
    text.squeeze();
    return text;
}

qsizetype FromSJISLength(QByteArrayView bytes)
{
    // As FromSJIS reads: one unit per byte below 80 and per half-width kana,
    // one per pair the table knows, else one per byte kept.
    const DecodeTable &pairs = Decoder();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = in + bytes.size();
    qsizetype units = 0;
    while (in < end) {
        const unsigned char byte = *in++;
        ++units;
        if (byte < 0x80 || IsHalfWidthKana(byte))
            continue;
        if (in < end && pairs[unsigned(byte) << 8 | *in] != 0)
            ++in;
    }
    return units;
}

QByteArray ToSJIS(QStringView text)
{
    const EncodeTable &table = Encoder();
    // Never more than two bytes per code unit: the buffer is sized once, and
    // every code is written as two bytes of which the second is overwritten
    // next when the code has one byte.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char *out = bytes.data();
    const char16_t *in = text.utf16();
    const char16_t *const end = in + text.size();
    while (in < end) {
        if (*in < 0x80) {
            const qsizetype run = CopyAsciiRun(in, end, out);
            in += run;
            out += run;
            if (in == end)
                break;
        }
        const quint16 code = table[*in];
        if (code == kUnwritable) [[unlikely]] {
            // One "?" per character, also for a surrogate pair.
            if (QChar::isHighSurrogate(*in) && in + 1 < end && QChar::isLowSurrogate(in[1]))
                ++in;
            *out++ = '?';
        } else {
            qToLittleEndian(code, out);
            out += code > 0xFF ? 2 : 1;
        }
        ++in;
    }
    bytes.truncate(out - bytes.constData());
    // Give back the room single-byte codes did not need: callers keep it.
    bytes.squeeze();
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
