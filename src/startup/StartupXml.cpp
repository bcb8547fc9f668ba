#include "startup/StartupXml.h"

#include "common/RealNumbers.h"
#include "common/ShiftJis.h"
#include "common/TextHelpers.h"
#include "startup/OffsetRule.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

bool StartupMissing::Any() const
{
    return RobotName || ControlCycle || Attenuator || InitialMotion
           || std::any_of(Offsets.begin(), Offsets.end(), [](bool missing) { return missing; });
}

bool StartupMissing::All() const
{
    return RobotName && ControlCycle && Attenuator && InitialMotion
           && std::all_of(Offsets.begin(), Offsets.end(), [](bool missing) { return missing; });
}

namespace StartupXml {

namespace {

bool IsFileBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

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

// Read as the typed-number rule reads it, so "&h" means what Save accepted.
qint32 TypedInteger(const QString &typed)
{
    return RoundToInt32(ReadNumber(typed));
}

} // namespace

QString RobotNameStart() { return QStringLiteral("<mem_w size=\"1\" adr=\"0x0020\">"); }
QString ControlCycleStart() { return QStringLiteral("<mem_w size=\"4\" adr=\"0x0040\">"); }
QString AttenuatorStart() { return QStringLiteral("<mem_w size=\"2\" adr=\"0x0046\">"); }
QString InitialMotionStart() { return QStringLiteral("<jump filename=\""); }
QString InitialMotionEnd() { return QStringLiteral("\"/>"); }
QString ValueEnd() { return QStringLiteral("</mem_w>"); }

QString OffsetStart(int row, bool upperCaseDigits)
{
    QString address = AddHexU16(0x1000u + 64u * static_cast<quint32>(row), QString());
    if (upperCaseDigits)
        address = address.toUpper();
    return QStringLiteral("<mem_w size=\"2\" adr=\"0x") + address + QStringLiteral("\">");
}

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

QString NameToValue(const QString &name)
{
    QStringList bytes;
    for (const char byte : ToSJIS(name))
        bytes << QStringLiteral("0x%1").arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0'));
    return bytes.join(QLatin1Char(','));
}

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

std::optional<QString> Refusal(const StartupValues &values)
{
    if (ToSJIS(values.RobotName).size() > kRobotNameBytes)
        return QStringLiteral("Robot name: at most %1 bytes in Shift-JIS (%1 letters, or %2 Japanese "
                              "characters).").arg(kRobotNameBytes).arg(kRobotNameBytes / 2);
    if (!ReadTypedNumber(values.ControlCycle, ControlCycleField()))
        return TypedNumberRefusal(ControlCycleField());
    for (int row = 1; row <= kOffsetRowCount; ++row) {
        if (!ReadTypedNumber(values.Offsets[row - 1], OffsetField(row)))
            return TypedNumberRefusal(OffsetField(row));
    }
    return std::nullopt;
}

QString ControlCycleToValue(const QString &typed)
{
    double number = ReadFileNumber(typed);
    if (number == 0)
        number = 0; // no "-0"
    if (number == std::trunc(number) && std::abs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    QString text = QString::number(number, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString AttenuatorToValue(int index)
{
    return QStringLiteral("0x000") + QString::number(index);
}

int AttenuatorFromValue(const QString &value, bool *clamped)
{
    const qint32 number = ReadFileInteger(value);
    const int index = std::clamp<qint32>(number, 0, 7);
    if (clamped)
        *clamped = index != number;
    return index;
}

QString OffsetToWord(const QString &typed)
{
    return AddHex16(TypedInteger(typed), QStringLiteral("0x"));
}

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
    const qsizetype first = number.data() - field.data();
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
        values.Offsets[row - 1] = QString::number(OffsetFromWord(SixthField(block)));
    }
    return reading;
}

QString Apply(const QString &text, const StartupValues &values)
{
    QString result = text;
    const QString end = ValueEnd();

    const QString name = GetTagValue(result, RobotNameStart(), end);
    if (NameFromValue(name) != values.RobotName)
        SetTagValue(result, RobotNameStart(), end, NameToValue(values.RobotName));

    const QString cycle = GetTagValue(result, ControlCycleStart(), end);
    if (cycle.isEmpty() || ReadFileNumber(cycle) != ReadFileNumber(values.ControlCycle))
        SetTagValue(result, ControlCycleStart(), end, ControlCycleToValue(values.ControlCycle));

    // Compared unclamped, so a number beyond the items is saved as the item shown.
    const QString attenuator = GetTagValue(result, AttenuatorStart(), end);
    if (attenuator.isEmpty() || ReadFileInteger(attenuator) != values.Attenuator)
        SetTagValue(result, AttenuatorStart(), end, AttenuatorToValue(values.Attenuator));

    const QString motion = GetTagValue(result, InitialMotionStart(), InitialMotionEnd());
    if (motion != values.InitialMotion)
        SetTagValue(result, InitialMotionStart(), InitialMotionEnd(), values.InitialMotion);

    for (int row = 1; row <= kOffsetRowCount; ++row) {
        const QString start = OffsetStart(row, false);
        const QString block = GetTagValue(result, start, end);
        const QString &typed = values.Offsets[row - 1];
        if (OffsetFromWord(SixthField(block)) == static_cast<qint16>(TypedInteger(typed) & 0xFFFF))
            continue;
        const QString rebuilt = WithSixthField(block, OffsetToWord(typed));
        if (rebuilt != block)
            SetTagValue(result, start, end, rebuilt);
    }
    return result;
}

} // namespace StartupXml
