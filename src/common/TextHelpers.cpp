/*
 * Finds and replaces text between markers and converts numbers to and from text, keeping no state
 * between calls. Marker work rests on FindIgnoringCase: GetTagValue uses it to find the bounds of
 * a value, and SetTagValue rebuilds the text around what GetTagValue read. Numbers are read in two
 * steps: Read collects base, sign, magnitude and overflow, then ValInt and ValInt64 fit these into
 * their own range. Fixed-width hexadecimal runs through AppendHexDigits. The other functions map
 * codes to names or test a clipboard text by its outer shape.
 */
#include "TextHelpers.h"

#include <algorithm>
#include <limits>

namespace {

constexpr char16_t FoldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether the text at `at` reads as the ASCII needle, letter case ignored.
// Qt folds a few characters outside ASCII onto ASCII letters (the Kelvin sign
// onto "k"), so from the first such character on, Qt's own comparison decides.
bool ReadsAsAsciiAt(QStringView text, qsizetype at, QStringView needle)
{
    // The text is indexed without a bounds check, so the caller must make sure that needle.size()
    // characters exist from `at` on.
    for (qsizetype i = 0; i < needle.size(); ++i) {
        const char16_t t = text[at + i].unicode();
        if (t >= 0x80)
            return text.mid(at + i, needle.size() - i).compare(needle.mid(i), Qt::CaseInsensitive) == 0;
        if (FoldAscii(t) != FoldAscii(needle[i].unicode()))
            return false;
    }
    return true;
}

} // namespace

qsizetype FindIgnoringCase(QStringView text, QStringView needle, qsizetype from)
{
    if (needle.isEmpty())
        return from <= text.size() ? from : -1;
    // Every marker is ASCII: compare it here rather than through Qt's general
    // case folding, which a program's load calls hundreds of thousands of times.
    if (!IsAscii(needle))
        return text.indexOf(needle, from, Qt::CaseInsensitive);
    // The letter loop below indexes the text directly, so a negative start has to be raised to 0
    // first.
    from = std::max(from, qsizetype(0));
    // The last position where the whole needle still fits, which keeps ReadsAsAsciiAt inside the
    // text. It is negative for a needle longer than the text, and then neither loop body runs.
    const qsizetype last = text.size() - needle.size();
    const char16_t first = FoldAscii(needle.front().unicode());
    if (first >= u'a' && first <= u'z') {
        for (qsizetype at = from; at <= last; ++at) {
            const char16_t t = text[at].unicode();
            // A character outside ASCII goes on to the full comparison, since it may fold onto the
            // first letter; testing only the folded ASCII value would miss such a match.
            if ((t >= 0x80 || FoldAscii(t) == first) && ReadsAsAsciiAt(text, at, needle))
                return at;
        }
        return -1;
    }
    // Markers mostly open with "<", '"' or a blank, which have no other case:
    // find that character fast, then compare the rest.
    for (qsizetype at = text.indexOf(QChar(first), from); at >= 0 && at <= last;
         at = text.indexOf(QChar(first), at + 1)) {
        // For a one-character needle the rest is empty and counts as a match.
        if (ReadsAsAsciiAt(text, at + 1, needle.mid(1)))
            return at;
    }
    return -1;
}

QString GetTagValue(const QString &text, const QString &start, const QString &end)
{
    if (start.isEmpty())
        return {};
    const qsizetype found = FindIgnoringCase(text, start);
    if (found < 0)
        return {};
    const qsizetype from = found + start.size();
    const qsizetype nextStart = FindIgnoringCase(text, start, from);
    // A length of -1 takes everything to the end. In "a=1;a=2;" with the markers "a=" and ";",
    // from is 2 and nextStart is 4, so the piece is "1;"; the end marker is found at 1 and the
    // value is "1".
    const QStringView piece = QStringView(text).mid(from, nextStart < 0 ? -1 : nextStart - from);
    const qsizetype cut = end.isEmpty() ? -1 : FindIgnoringCase(piece, end);
    return (cut < 0 ? piece : piece.left(cut)).toString();
}

void SetTagValue(QString &text, const QString &start, const QString &end, const QString &value)
{
    // An empty start would leave only the end marker to search for, and with both markers empty
    // the loop below would never advance.
    if (start.isEmpty())
        return;
    // Without the start marker the search text cannot occur either.
    const QString search = start + GetTagValue(text, start, end) + end;
    const QString replacement = start + value + end;
    QString result;
    qsizetype from = 0;
    // Only places with the same value as the first one match: setting "5" in "a=1;a=2;a=1;" gives
    // "a=5;a=2;a=5;".
    for (qsizetype at = FindIgnoringCase(text, search); at >= 0; at = FindIgnoringCase(text, search, from)) {
        result.append(QStringView(text).mid(from, at - from)).append(replacement);
        // The search goes on behind the match in the old text, so a new value that itself contains
        // the search text is not replaced again.
        from = at + search.size();
    }
    // The search text is never empty here, so any match has moved from past 0; 0 means nothing was
    // found and the text stays untouched.
    if (from == 0)
        return;
    result.append(QStringView(text).mid(from));
    text = result;
}

QString GetBlockTypeString(int code)
{
    switch (code) {
    case 0: return QStringLiteral("POSE");
    case 1: return QStringLiteral("Comp");
    case 2: return QStringLiteral("Calc");
    case 3: return QStringLiteral("START");
    case 4: return QStringLiteral("END");
    case 5: return QStringLiteral("Call");
    case 6: return QStringLiteral("Play");
    case 7: return QStringLiteral("Read");
    case 8: return QStringLiteral("Write");
    case 9: return QStringLiteral("REM");
    case 10: return QStringLiteral("WAIT");
    case 999: return QStringLiteral("EOF");
    case -1: return QStringLiteral("Not Selected");
    default: return QStringLiteral("Unknown ") + QString::number(code);
    }
}

namespace {

// Written digit by digit at the end of the text: the block writer calls
// this for every word of every block after each edit, where QString::arg
// was the main cost.
void AppendHexDigits(QString &text, quint32 value, int width, const QString &prefix)
{
    text += prefix;
    text.resize(text.size() + width);
    // Taken after the resize, which may move the characters. It starts one past the end, and the
    // loop steps back before each write.
    QChar *digit = text.data() + text.size();
    // The lowest four bits go into the last place: 0x1a2b at width 4 is written as b, 2, a, 1 from
    // right to left. Higher digits beyond the width are dropped, and unused places become 0.
    for (int i = 0; i < width; ++i, value >>= 4)
        *--digit = QLatin1Char("0123456789abcdef"[value & 0xF]);
}

QString HexDigits(quint32 value, int width, const QString &prefix)
{
    QString text;
    text.reserve(prefix.size() + width);
    AppendHexDigits(text, value, width, prefix);
    return text;
}

} // namespace

void AppendHex16(QString &text, qint32 value, const QString &prefix)
{
    // The cast makes a negative value its two's-complement pattern: -2 becomes 0xfffffffe, and the
    // mask leaves "fffe".
    AppendHexDigits(text, static_cast<quint32>(value) & 0xFFFFu, 4, prefix);
}

QString AddHex32(quint32 value, const QString &prefix) { return HexDigits(value, 8, prefix); }

QString AddHex16(qint32 value, const QString &prefix)
{
    return HexDigits(static_cast<quint32>(value) & 0xFFFFu, 4, prefix);
}

QString AddHexU16(quint32 value, const QString &prefix) { return HexDigits(value & 0xFFFFu, 4, prefix); }

QString FormatInt64(qint64 value) { return QString::number(value); }

namespace {

struct ReadNumber
{
    bool Hex = false;
    bool Negative = false;
    bool Overflow = false; // more than 64 bits of magnitude
    // Not the number's value once Overflow is set, because a digit that did not fit is left out;
    // test Overflow first.
    quint64 Magnitude = 0;
};

int DigitValue(QChar character, int base)
{
    const char16_t c = character.unicode();
    // Starting at base marks "no digit": the final test rejects it, just as it rejects "a" (10)
    // when the base is 10.
    int digit = base;
    if (c >= u'0' && c <= u'9')
        digit = c - u'0';
    else if (c >= u'a' && c <= u'f')
        digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        digit = c - u'A' + 10;
    return digit < base ? digit : -1;
}

ReadNumber Read(QStringView text)
{
    ReadNumber number;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const QStringView rest = text.mid(i);
    int base = 10;
    // Prefix and sign exclude each other: "-&h10" takes the sign, stops at "&" and gives 0.
    if (rest.startsWith(u"&h", Qt::CaseInsensitive)) {
        number.Hex = true;
        base = 16;
        i += 2;
    } else if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        number.Negative = text[i] == u'-';
        ++i;
    }
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            break;
        // The largest magnitude that can still take this digit, worked out before multiplying
        // because unsigned arithmetic would wrap unnoticed. For 18446744073709551615 the last
        // digit 5 gives the limit 1844674407370955161, which the magnitude just meets; a last
        // digit of 6 lowers the limit by one and overflows.
        const quint64 limit = (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base);
        if (number.Magnitude > limit)
            number.Overflow = true;
        else
            number.Magnitude = number.Magnitude * quint64(base) + quint64(digit);
    }
    return number;
}

// The signed value of a decimal reading, saturated to the 64-bit range.
qint64 SignedDecimal(const ReadNumber &number)
{
    constexpr quint64 largest = quint64(std::numeric_limits<qint64>::max());
    // The lowest 64-bit value has a magnitude one above largest, so it takes the saturating branch
    // and still comes out exact, without a negation that would overflow.
    if (number.Negative)
        return number.Overflow || number.Magnitude > largest ? std::numeric_limits<qint64>::min()
                                                             : -qint64(number.Magnitude);
    return number.Overflow || number.Magnitude > largest ? std::numeric_limits<qint64>::max()
                                                         : qint64(number.Magnitude);
}

} // namespace

qint64 ValInt64(QStringView text)
{
    const ReadNumber number = Read(text);
    if (number.Hex)
        return number.Overflow ? std::numeric_limits<qint64>::max() : static_cast<qint64>(number.Magnitude);
    return SignedDecimal(number);
}

qint32 ValInt(QStringView text)
{
    const ReadNumber number = Read(text);
    if (number.Hex) {
        // More than 32 bits cannot be a 32-bit pattern: "&h100000000" gives 2147483647, while
        // "&hffffffff" passes and becomes -1 below.
        if (number.Overflow || number.Magnitude > std::numeric_limits<quint32>::max())
            return std::numeric_limits<qint32>::max();
        return static_cast<qint32>(static_cast<quint32>(number.Magnitude));
    }
    const qint64 value = SignedDecimal(number);
    if (value > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (value < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

QString GetCompareString(int code)
{
    switch (code) {
    case 0: return QStringLiteral("=");
    case 1: return QStringLiteral("!=");
    case 2: return QStringLiteral(">=");
    case 3: return QStringLiteral(">");
    case 4: return QStringLiteral("<=");
    case 5: return QStringLiteral("<");
    case 7: return QStringLiteral("and !=");
    default: return {};
    }
}

QString GetCalcString(int code)
{
    switch (code) {
    case 1: return QStringLiteral("+");
    case 2: return QStringLiteral("-");
    case 3: return QStringLiteral("*");
    case 4: return QStringLiteral("/");
    case 5: return QStringLiteral("mod");
    case 6: return QStringLiteral("and");
    case 7: return QStringLiteral("or");
    case 8: return QStringLiteral("xor");
    default: return {};
    }
}

namespace {

bool IsCommandText(const QString &text, QStringView word, qsizetype minimumCommas)
{
    // The word brings its own opening bracket. Commas are counted anywhere in the text and the
    // fields are not looked at, so "Play(,)" passes and "Play(1)" does not.
    return text.startsWith(word, Qt::CaseInsensitive) && text.endsWith(u')')
        && text.count(u',') >= minimumCommas;
}

} // namespace

bool IsMoveText(const QString &text) { return IsCommandText(text, u"Move(", 24); }

bool IsPlayText(const QString &text) { return IsCommandText(text, u"Play(", 1); }
