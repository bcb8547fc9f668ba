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

QStringView WithinLine(QStringView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\r' || value[i] == u'\n')
            return value.first(i);
    }
    return value;
}

QString TagValueInLine(const QString &text, const QString &start, const QString &end)
{
    QString value = GetTagValue(text, start, end);
    value.truncate(WithinLine(value).size());
    return value;
}

namespace {

bool StartsWithNumber(QStringView text)
{
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t')
            continue;
        return c.isDigit() || c == u'-' || c == u'+' || c == u'&';
    }
    return false;
}

} // namespace

QList<JumpValue> JumpValues(QStringView text)
{
    static constexpr QStringView kElement = u"<jump adr=\"";
    static constexpr QStringView kElementEnd = u"\"/>";
    QList<JumpValue> values;
    qsizetype element = FindIgnoringCase(text, kElement);
    while (element >= 0) {
        const qsizetype from = element + kElement.size();
        element = FindIgnoringCase(text, kElement, from);
        const QStringView value = WithinLine(text.sliced(from, (element < 0 ? text.size() : element) - from));
        const qsizetype end = FindIgnoringCase(value, kElementEnd);
        // The value's own quote closes a whole element, whatever it holds.
        const bool whole = end >= 0 && value.indexOf(u'"') == end;
        if (whole || StartsWithNumber(value))
            values.append({from, end < 0 ? value.size() : end, end >= 0});
    }
    return values;
}

qint64 ReadNumber(QStringView text, bool hexAllowed)
{
    // "0x" is the robot's spelling of the "&h" prefix; its first occurrence
    // takes the other spelling wherever it stands.
    const qsizetype prefix = hexAllowed ? FindIgnoringCase(text, u"0x") : -1;
    if (prefix < 0)
        return ValInt64(text);
    QVarLengthArray<QChar, 32> spelled;
    spelled.append(text.constData(), prefix);
    spelled.append(u'&');
    spelled.append(u'h');
    spelled.append(text.constData() + prefix + 2, text.size() - prefix - 2);
    return ValInt64(QStringView(spelled.constData(), spelled.size()));
}
