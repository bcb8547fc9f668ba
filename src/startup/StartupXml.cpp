/*
 * Reads the editable settings out of the settings text and puts edited ones back by replacing the
 * characters between fixed markers. Read turns a text into form values and notes which are
 * missing, Changes compares two sets of form values, and Refusal and Apply then act on the flagged
 * ones. Both use the same converters, and Apply silently skips a value its converter rejects, so
 * Refusal has to be called first for the user to learn of it. Apply edits a copy and returns it,
 * leaving the caller's text as it was.
 */
#include "startup/StartupXml.h"

#include "common/RealNumbers.h"
#include "common/ShiftJis.h"
#include "common/TextHelpers.h"
#include "startup/OffsetRule.h"

#include <QStringList>

#include <algorithm>

// The members are named one by one here and in All, Every, operator|= and Changes, so a new flag
// has to be added to each of them.
bool StartupFlags::Any() const
{
    return RobotName || ControlCycle || Attenuator || InitialMotion
           || std::any_of(Offsets.begin(), Offsets.end(), [](bool flag) { return flag; });
}

bool StartupFlags::All() const
{
    return RobotName && ControlCycle && Attenuator && InitialMotion
           && std::all_of(Offsets.begin(), Offsets.end(), [](bool flag) { return flag; });
}

StartupFlags StartupFlags::Every()
{
    StartupFlags every;
    every.RobotName = every.ControlCycle = every.Attenuator = every.InitialMotion = true;
    every.Offsets.fill(true);
    return every;
}

StartupFlags &StartupFlags::operator|=(const StartupFlags &other)
{
    RobotName = RobotName || other.RobotName;
    ControlCycle = ControlCycle || other.ControlCycle;
    Attenuator = Attenuator || other.Attenuator;
    InitialMotion = InitialMotion || other.InitialMotion;
    for (int at = 0; at < kOffsetRowCount; ++at)
        Offsets[at] = Offsets[at] || other.Offsets[at];
    return *this;
}

namespace StartupXml {

namespace {

// Narrower than QChar::isSpace: a full-width space, for one, counts as text here.
bool IsFileBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Returns a view into the caller's own characters, not a copy; WithSixthField relies on this to
// measure positions.
QStringView SkipBlanks(QStringView field)
{
    qsizetype at = 0;
    while (at < field.size() && IsFileBlank(field[at]))
        ++at;
    return field.mid(at);
}

QStringView WithoutFileBlanks(QStringView field)
{
    field = SkipBlanks(field);
    while (!field.isEmpty() && IsFileBlank(field.back()))
        field.chop(1);
    return field;
}

bool IsHexField(QStringView field)
{
    return field.size() >= 2 && field[0] == u'0' && (field[1] == u'x' || field[1] == u'X');
}

// The shared reader takes hexadecimal after "&h"; the file writes "0x".
qint32 ReadHexPattern(QStringView field)
{
    return ValInt(QStringLiteral("&h") + field.mid(2).toString());
}

bool NameFits(const QString &name)
{
    return ToSJIS(name).size() <= kRobotNameBytes;
}

} // namespace

QString RobotNameStart() { return QStringLiteral("<mem_w size=\"1\" adr=\"0x0020\">"); }
QString ControlCycleStart() { return QStringLiteral("<mem_w size=\"4\" adr=\"0x0040\">"); }
QString AttenuatorStart() { return QStringLiteral("<mem_w size=\"2\" adr=\"0x0046\">"); }
QString InitialMotionStart() { return QStringLiteral("<jump filename=\""); }
QString InitialMotionEnd() { return QStringLiteral("\"/>"); }
QString ValueEnd() { return QStringLiteral("</mem_w>"); }

// Row 3 gives 0x10c0, or 0x10C0 in upper case; the "0x" is added after the case change and so
// stays lower case. Rows 1 to 20 span 0x1040 to 0x1500.
QString OffsetStart(int row, bool upperCaseDigits)
{
    QString address = AddHexU16(0x1000u + 64u * static_cast<quint32>(row), QString());
    if (upperCaseDigits)
        address = address.toUpper();
    return QStringLiteral("<mem_w size=\"2\" adr=\"0x") + address + QStringLiteral("\">");
}

// The unsigned cast sets this apart from ReadFileInteger for large patterns: 0xFFFFFFFF reads as
// 4294967295 here and as -1 there.
double ReadFileNumber(QStringView field)
{
    field = SkipBlanks(field);
    if (IsHexField(field))
        return static_cast<quint32>(ReadHexPattern(field));
    return ReadDecimal(field);
}

qint32 ReadFileInteger(QStringView field)
{
    field = SkipBlanks(field);
    if (IsHexField(field))
        return ReadHexPattern(field);
    return RoundToInt32(ReadDecimal(field));
}

// The name "AB" becomes 0x41,0x42. The uchar cast keeps bytes above 0x7f from counting as negative
// where char is signed. An empty name gives an empty value, which Read reports as missing.
QString NameToValue(const QString &name)
{
    QStringList bytes;
    for (const char byte : ToSJIS(name))
        bytes << QStringLiteral("0x%1").arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0'));
    return bytes.join(QLatin1Char(','));
}

// A value of 0x41,,0x42, gives "AB". Without the skip, an empty field would read as 0 and put a
// NUL byte into the name.
QString NameFromValue(const QString &value)
{
    QByteArray bytes;
    for (const QStringView field : QStringView(value).split(u',')) {
        // A trailing or doubled comma holds no byte of the name.
        if (SkipBlanks(field).isEmpty())
            continue;
        bytes.append(static_cast<char>(ReadFileInteger(field) & 0xFF));
    }
    return FromSJIS(bytes);
}

const TypedNumberField &ControlCycleField()
{
    static const TypedNumberField field{QStringLiteral("Control cycle"), QStringLiteral("microseconds"), 0,
                                        0xFFFFFFFFll, TypedConversion::Whole, 1,
                                        TypedSpelling::NumberOrRobotHex};
    return field;
}

TypedNumberField OffsetField(int row)
{
    return {QStringLiteral("Offset of ID%1").arg(row + 1), QString(), -kOffsetLimit, kOffsetLimit,
            TypedConversion::Whole};
}

StartupChanges Changes(const StartupValues &shown, const StartupValues &values)
{
    StartupChanges changed;
    changed.RobotName = values.RobotName != shown.RobotName;
    changed.ControlCycle = values.ControlCycle != shown.ControlCycle;
    changed.Attenuator = values.Attenuator != shown.Attenuator;
    changed.InitialMotion = values.InitialMotion != shown.InitialMotion;
    for (int at = 0; at < kOffsetRowCount; ++at)
        changed.Offsets[at] = values.Offsets[at] != shown.Offsets[at];
    return changed;
}

// Stops at the first refusal, in the order name, control cycle, then offsets from row 1 up. The
// attenuator and the initial motion have no check here.
std::optional<QString> Refusal(const StartupValues &values, const StartupChanges &changed)
{
    if (changed.RobotName && !NameFits(values.RobotName))
        return QStringLiteral("Robot name: at most %1 bytes in Shift-JIS (%1 letters, or %2 Japanese "
                              "characters).").arg(kRobotNameBytes).arg(kRobotNameBytes / 2);
    if (changed.ControlCycle && !ControlCycleToValue(values.ControlCycle))
        return TypedNumberRefusal(ControlCycleField());
    for (int row = 1; row <= kOffsetRowCount; ++row) {
        if (changed.Offsets[row - 1] && !OffsetToWord(values.Offsets[row - 1]))
            return TypedNumberRefusal(OffsetField(row));
    }
    return std::nullopt;
}

std::optional<QString> ControlCycleToValue(const QString &typed)
{
    const std::optional<qint64> cycle = ReadTypedNumber(typed, ControlCycleField());
    if (!cycle)
        return std::nullopt;
    return QString::number(*cycle);
}

// Holds for a one-digit index only: 7 gives 0x0007, while 10 would give the five-digit 0x00010.
QString AttenuatorToValue(int index)
{
    return QStringLiteral("0x000") + QString::number(index);
}

// 0x0003 gives 3; -1 gives 0 and 0xFFFF gives 7, both with clamped set. A missing value reads as 0
// and does not count as clamped.
int AttenuatorFromValue(const QString &value, bool *clamped)
{
    const qint32 number = ReadFileInteger(value);
    const int index = std::clamp<qint32>(number, 0, 7);
    if (clamped)
        *clamped = index != number;
    return index;
}

std::optional<QString> OffsetToWord(const QString &typed)
{
    // Every row's field takes the same range; its name only tells the row.
    const std::optional<qint64> offset = ReadTypedNumber(typed, OffsetField(1));
    if (!offset)
        return std::nullopt;
    // "25" gives 0x0019 and "-300" gives 0xfed4.
    return AddHex16(static_cast<qint32>(*offset), QStringLiteral("0x"));
}

// 0xfed4 is read as 65236, and the 16-bit casts turn it back into -300. A decimal -300 in the file
// ends up the same, since the mask keeps the same sixteen bits.
qint16 OffsetFromWord(QStringView word)
{
    return static_cast<qint16>(static_cast<quint16>(ReadFileInteger(word) & 0xFFFF));
}

QString SixthField(const QString &block)
{
    const QStringList fields = block.split(QLatin1Char(','));
    return fields.size() < 6 ? QString() : fields[5];
}

QString WithSixthField(const QString &block, const QString &word)
{
    QStringList fields = block.split(QLatin1Char(','));
    if (fields.size() < 6)
        return block;
    const QStringView field = fields[5];
    const QStringView number = WithoutFileBlanks(field);
    // number is a view into field's characters, so the pointer difference is the count of leading
    // blanks.
    const qsizetype first = number.data() - field.data();
    // The new string is complete before the assignment replaces the characters that field and
    // number view. With the word 0xfed4, a field of one blank, 0x0019 and a CR becomes the same
    // blank, 0xfed4 and the same CR.
    fields[5] = field.left(first).toString() + word + field.mid(first + number.size()).toString();
    return fields.join(QLatin1Char(','));
}

StartupReading Read(const QString &text)
{
    StartupReading reading;
    StartupValues &values = reading.Values;
    StartupMissing &missing = reading.Missing;

    const QString name = GetTagValue(text, RobotNameStart(), ValueEnd());
    missing.RobotName = name.isEmpty();
    values.RobotName = NameFromValue(name);

    // A value in list form carries its line break; the field shows the number.
    // Only the blanks the file's number rule skips are dropped, so the field
    // reads as the file does and an unedited value is saved as it was.
    const QString cycle = GetTagValue(text, ControlCycleStart(), ValueEnd());
    // Judged on the raw text before blanks are dropped, so a value of blanks alone shows as an
    // empty field but is not flagged missing.
    missing.ControlCycle = cycle.isEmpty();
    values.ControlCycle = WithoutFileBlanks(cycle).toString();

    const QString attenuator = GetTagValue(text, AttenuatorStart(), ValueEnd());
    missing.Attenuator = attenuator.isEmpty();
    values.Attenuator = AttenuatorFromValue(attenuator, &reading.AttenuatorClamped);

    values.InitialMotion = GetTagValue(text, InitialMotionStart(), InitialMotionEnd());
    missing.InitialMotion = values.InitialMotion.isEmpty();

    for (int row = 1; row <= kOffsetRowCount; ++row) {
        const QString block = GetTagValue(text, OffsetStart(row, true), ValueEnd());
        missing.Offsets[row - 1] = block.isEmpty();
        // A block of fewer than six fields is not flagged missing; its empty sixth field reads as
        // 0.
        values.Offsets[row - 1] = QString::number(OffsetFromWord(SixthField(block)));
    }
    return reading;
}

QString Apply(const QString &text, const StartupValues &values, const StartupChanges &changed)
{
    QString result = text;
    const QString end = ValueEnd();

    if (changed.RobotName && NameFits(values.RobotName))
        SetTagValue(result, RobotNameStart(), end, NameToValue(values.RobotName));

    if (changed.ControlCycle) {
        if (const std::optional<QString> cycle = ControlCycleToValue(values.ControlCycle))
            SetTagValue(result, ControlCycleStart(), end, *cycle);
    }

    if (changed.Attenuator)
        SetTagValue(result, AttenuatorStart(), end, AttenuatorToValue(values.Attenuator));

    if (changed.InitialMotion)
        SetTagValue(result, InitialMotionStart(), InitialMotionEnd(), values.InitialMotion);

    for (int row = 1; row <= kOffsetRowCount; ++row) {
        if (!changed.Offsets[row - 1])
            continue;
        const std::optional<QString> word = OffsetToWord(values.Offsets[row - 1]);
        if (!word)
            continue;
        const QString start = OffsetStart(row, false);
        // The markers enclose the servo's whole block, so all of it is fetched, one word is
        // exchanged, and the block is put back in one piece.
        const QString block = GetTagValue(result, start, end);
        const QString rebuilt = WithSixthField(block, *word);
        // The two are equal when the same word already stood there or the block has fewer than six
        // fields; the text is then left alone.
        if (rebuilt != block)
            SetTagValue(result, start, end, rebuilt);
    }
    return result;
}

} // namespace StartupXml
