#include "rm4/model/BlockTag.h"

#include "common/TextHelpers.h"
#include "rm4/model/BlockTextReading.h"

#include <optional>

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool IsPlainInteger(QStringView text)
{
    const QStringView digits = text.startsWith(u'-') ? text.sliced(1) : text;
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A numeric attribute's value is written as the number it reads as: a value
// that lost its closing quote ("740 />") keeps only its number. A plain
// integer stays as read, leading zeros and all.
QString NumberText(QStringView value)
{
    if (value.isEmpty() || IsPlainInteger(value))
        return value.toString();
    return QString::number(ReadNumber(value, false));
}

bool IsNumericAttribute(QStringView name)
{
    for (const char16_t *numeric : {u"xpos", u"ypos", u"bluearrow", u"redarrow"}) {
        if (name.compare(QStringView(numeric), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The value starting at `at`: up to its closing quote, or, when the quote is
// missing, up to the ">" or "<" that shows the value has ended (blanks and a
// "/" before them are not part of it). `at` moves past the closing quote, or
// to the end of the value.
QStringView ReadValue(QStringView line, qsizetype &at)
{
    const qsizetype from = at;
    qsizetype end = from;
    while (end < line.size() && line[end] != u'"' && line[end] != u'>' && line[end] != u'<')
        ++end;
    if (end < line.size() && line[end] == u'"') {
        at = end + 1;
        return line.sliced(from, end - from);
    }
    QStringView value = line.sliced(from, end - from);
    while (!value.isEmpty() && (IsBlank(value.back()) || value.back() == u'/'))
        value.chop(1);
    at = from + value.size();
    return value;
}

// Reads the attributes from the x position's value on: fills the tag's
// positions and tail.
void ReadPositions(QStringView line, BlockTag &tag)
{
    qsizetype at = 0;
    tag.positions = NumberText(ReadValue(line, at));
    for (;;) {
        const qsizetype beforeBlanks = at;
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at == line.size())
            return;
        if (line.sliced(at).startsWith(u"/>") || line[at] == u'>') {
            at += line[at] == u'>' ? 1 : 2;
            tag.tail = TailText(line.sliced(at));
            return;
        }
        qsizetype nameEnd = at;
        while (nameEnd < line.size() && !IsBlank(line[nameEnd])
               && !QStringView(u"=\"<>/").contains(line[nameEnd]))
            ++nameEnd;
        if (nameEnd == at || !line.sliced(nameEnd).startsWith(u"=\"")) {
            // Not an attribute: the tag is closed before it, and the rest
            // of the line is kept after the tag.
            tag.tail = TailText(line.sliced(beforeBlanks));
            return;
        }
        const QStringView name = line.sliced(at, nameEnd - at);
        at = nameEnd + 2;
        const QStringView value = ReadValue(line, at);
        tag.positions += QStringLiteral("\" ");
        tag.positions += name;
        tag.positions += QStringLiteral("=\"");
        tag.positions += IsNumericAttribute(name) ? NumberText(value) : value.toString();
    }
}

} // namespace

BlockTag ReadBlockTag(const QString &section)
{
    static const QString kTagStart = QStringLiteral("<block name=\"");
    BlockTag tag;
    const qsizetype start = FindIgnoringCase(section, kTagStart);
    if (start < 0)
        return tag;
    QStringView line = WithinLine(QStringView(section).mid(start + kTagStart.size()));
    tag.from = start;
    tag.to = start + kTagStart.size() + line.size();

    // A name holding a quotation mark is cut where one is followed by a blank.
    qsizetype nameEnd = line.indexOf(u"\" ");
    if (nameEnd < 0)
        nameEnd = line.indexOf(u'"');
    if (nameEnd < 0)
        nameEnd = line.size();
    tag.name = line.left(nameEnd).toString();
    const QStringView attributes = line.mid(nameEnd);

    const auto valueFrom = [&attributes](QStringView marker) -> std::optional<QStringView> {
        const qsizetype at = FindIgnoringCase(attributes, marker);
        if (at < 0)
            return std::nullopt;
        return attributes.mid(at + marker.size());
    };
    if (const auto type = valueFrom(u" type=\"")) {
        const qsizetype end = type->indexOf(u'"');
        tag.type = (end < 0 ? *type : type->left(end)).toString();
    }
    if (const auto positions = valueFrom(u"\" xpos=\""))
        ReadPositions(*positions, tag);
    return tag;
}

QString TailText(QStringView tail)
{
    QString text = tail.toString();
    text.replace(u'<', QStringLiteral("&lt;"));
    return text;
}
