/*
 * Finds the characters that an attribute value of a robot file cannot hold, and words the message
 * refusing them. CollectRefused adds to the caller's list, so the refusals of several texts can
 * gather in one list before RefusalMessage turns it into a single line.
 */
#include "common/AttributeText.h"

#include "common/ShiftJis.h"

namespace AttributeText {

namespace {

bool IsControl(QStringView character)
{
    return character.size() == 1 && character.front().category() == QChar::Other_Control;
}

QString Named(const QString &character)
{
    if (!IsControl(character))
        return character;
    // A TAB, code 9, becomes U+0009: four hexadecimal digits, padded with zeros.
    return QStringLiteral("U+%1").arg(character.front().unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

void CollectRefused(QStringView text, QStringList &refused, Lines lines)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate without its partner is not a pair and is tested alone, as one unit.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QStringView character = text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        const bool cannotHold = character == u"\"" || !IsSJISWritable(character)
                                || (lines == Lines::One && IsControl(character));
        // The list may already hold characters from an earlier text; those are not added again.
        if (cannotHold && !refused.contains(character))
            refused << character.toString();
    }
}

QStringList Refused(QStringView text, Lines lines)
{
    QStringList refused;
    CollectRefused(text, refused, lines);
    return refused;
}

QString RefusalMessage(const QStringList &refused)
{
    QStringList named;
    for (const QString &character : refused)
        named << Named(character);
    return QStringLiteral("These characters cannot be written to the robot's file: ") + named.join(u' ');
}

} // namespace AttributeText
