/*
 * Splits, counts and reads numbers in block text, with each search for a separator, element or
 * prefix going through FindIgnoringCase. The views handed back point into the caller's text, so
 * that text must outlive them. IsWholeNumber judges a text strictly, while ReadNumber converts
 * whatever it is given without asking it first.
 */
#include "rm4/model/BlockTextReading.h"

#include "common/TextHelpers.h"

#include <QVarLengthArray>

// For "a,b,c" and k 2 the loop leaves `from` at 2 and the next separator is at 3, which gives "b".
// The last piece has no separator after it and runs to the end of the text.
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
    // An empty separator would never move the search forward.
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

bool IsWholeNumber(QStringView text, bool hexAllowed)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    // A hexadecimal number takes no sign: in "-0x10" the sign is dropped as a decimal's, and the
    // "x" then fails the digit check.
    const bool hex = hexAllowed && text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X');
    if (hex)
        text = text.sliced(2);
    else if (text.startsWith(u'-') || text.startsWith(u'+'))
        text = text.sliced(1);
    // A bare "0x" or a lone sign ends here.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool hexDigit = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!digit && !(hex && hexDigit))
            return false;
    }
    return true;
}

qint64 ReadNumber(QStringView text, bool hexAllowed)
{
    // "0x" is the robot's spelling of the "&h" prefix; its first occurrence
    // takes the other spelling wherever it stands.
    const qsizetype prefix = hexAllowed ? FindIgnoringCase(text, u"0x") : -1;
    if (prefix < 0)
        return ValInt64(text);
    // "0x1F" is handed on as "&h1F"; what stands before the prefix is kept.
    QVarLengthArray<QChar, 32> spelled;
    spelled.append(text.constData(), prefix);
    spelled.append(u'&');
    spelled.append(u'h');
    spelled.append(text.constData() + prefix + 2, text.size() - prefix - 2);
    return ValInt64(QStringView(spelled.constData(), spelled.size()));
}
