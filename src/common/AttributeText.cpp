#include "common/AttributeText.h"

#include "common/ShiftJis.h"

namespace AttributeText {

void CollectRefused(QStringView text, QStringList &refused)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QStringView character = text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        if ((character == u"\"" || !IsSJISWritable(character)) && !refused.contains(character))
            refused << character.toString();
    }
}

QStringList Refused(QStringView text)
{
    QStringList refused;
    CollectRefused(text, refused);
    return refused;
}

QString RefusalMessage(const QStringList &refused)
{
    return QStringLiteral("These characters cannot be written to the robot's file: ") + refused.join(u' ');
}

} // namespace AttributeText
