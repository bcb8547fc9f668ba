#include "rm4/model/BlockTextReading.h"

#include "common/TextHelpers.h"

#include <QVarLengthArray>

QStringView SplitField(QStringView text, QStringView separator, int k)
{
    qsizetype from = 0;
    for (int piece = 1; piece < k; ++piece) {
        const qsizetype found = FindIgnoringCase(text, separator, from);
        if (found < 0)
            return {};
        from = found + separator.size();
    }
    const qsizetype end = FindIgnoringCase(text, separator, from);
    return text.mid(from, end < 0 ? -1 : end - from);
}

int CountOccurrences(QStringView text, QStringView separator)
{
    int count = 0;
    if (separator.isEmpty())
        return count;
    for (qsizetype found = FindIgnoringCase(text, separator); found >= 0;
         found = FindIgnoringCase(text, separator, found + separator.size()))
        ++count;
    return count;
}

bool ContainsElement(QStringView text, QStringView element)
{
    return FindIgnoringCase(text, element) >= 0;
}

qint64 ReadNumber(QStringView text, bool hexAllowed)
{
    if (!hexAllowed)
        return ValInt64(text);
    // "0x" is the robot's spelling of the "&h" prefix. Anywhere but right
    // after the leading blanks it would end the number either way.
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    const QStringView rest = text.mid(start);
    if (!rest.startsWith(u"0x", Qt::CaseInsensitive))
        return ValInt64(text);
    QVarLengthArray<QChar, 32> spelled;
    spelled.append(u'&');
    spelled.append(u'h');
    spelled.append(rest.constData() + 2, rest.size() - 2);
    return ValInt64(QStringView(spelled.constData(), spelled.size()));
}
