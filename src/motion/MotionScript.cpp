/*
 * Cuts script lines into command words, argument fields, sound paths and waits, without any state.
 * The functions taking a view do not check that the line holds a fitting command, so a caller
 * picks the command with CommandWord and CommandOf first. Malformed text gives empty strings or 0
 * instead of an error.
 */
#include "motion/MotionScript.h"

#include "common/RealNumbers.h"
#include "pose/PoseText.h"

namespace MotionScript {

QString NormalizeLineEnds(const QString &text)
{
    QString result = text;
    // CR LF goes first: replacing lone CRs before it would turn one line end into two and shift
    // every later line number.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QStringView CommandWord(QStringView line)
{
    const qsizetype paren = line.indexOf(u'(');
    return paren < 0 ? line : line.left(paren);
}

Command CommandOf(QStringView word)
{
    if (word.compare(u"TorqueON", Qt::CaseInsensitive) == 0)
        return Command::TorqueOn;
    if (word.compare(u"TorqueOFF", Qt::CaseInsensitive) == 0)
        return Command::TorqueOff;
    if (word.compare(u"Move", Qt::CaseInsensitive) == 0)
        return Command::Move;
    if (word.compare(u"Play", Qt::CaseInsensitive) == 0)
        return Command::Play;
    return Command::None;
}

QStringList ArgumentFields(QStringView line)
{
    const qsizetype open = line.indexOf(u'(');
    if (open < 0)
        return {QString()};
    QStringView rest = line.mid(open + 1);
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u'(' && rest[end] != u')')
        ++end;
    // Empty parts are kept, so "Move(1,,3)" gives three fields and later ones keep their
    // positions.
    return rest.left(end).toString().split(QLatin1Char(','));
}

QString Field(const QStringList &fields, int k)
{
    return k >= 1 && k <= fields.size() ? fields[k - 1] : QString();
}

// The same test as every other reader of a pose text.
bool IsLeftOut(QStringView field)
{
    return IsLeftOutField(field);
}

double FieldNumber(QStringView field)
{
    return ReadDecimal(field);
}

bool IsWholeNumber(QStringView field)
{
    qsizetype i = 0;
    while (i < field.size() && (field[i] == u' ' || field[i] == u'\t'))
        ++i;
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+'))
        ++i;
    bool digits = false;
    auto skipDigits = [&] {
        for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i)
            digits = true;
    };
    skipDigits();
    if (i < field.size() && field[i] == u'.') {
        ++i;
        skipDigits();
    }
    // "5." and "-.5" pass. "-", "." and an empty field fail for want of a digit, and "5 " fails
    // because of the blank left over.
    return digits && i == field.size();
}

QString PlayPath(QStringView line)
{
    const qsizetype open = line.indexOf(u'(');
    if (open < 0)
        return QString();
    QStringView rest = line.mid(open + 1);
    qsizetype end = 0;
    // A ")" does not end the path, so "PLAY(a).wav,1000)" gives "a).wav".
    while (end < rest.size() && rest[end] != u',' && rest[end] != u'(')
        ++end;
    return rest.left(end).toString();
}

int PlayWait(QStringView line)
{
    // Without a comma the wait is 0; "PLAY(a.wav,250)" gives 250.
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return 0;
    QStringView rest = line.mid(comma + 1);
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u',' && rest[end] != u')')
        ++end;
    return RoundToInt32(ReadDecimal(rest.left(end)));
}

} // namespace MotionScript
