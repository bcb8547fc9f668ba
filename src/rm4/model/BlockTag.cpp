#include "rm4/model/BlockTag.h"

#include "common/TextHelpers.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4Marks.h"
#include "rm4/model/BlockTextReading.h"

#include <optional>

namespace {

using Rm4Grammar::Latin1;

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

// A numeric attribute's value that lost its closing quote ("740 />") is
// written as the number it reads as. A plain integer stays as read, leading
// zeros and all.
QString NumberText(QStringView value)
{
    if (value.isEmpty() || IsPlainInteger(value))
        return value.toString();
    return QString::number(ReadNumber(value, false));
}

bool IsNumericAttribute(QStringView name)
{
    for (const QByteArrayView numeric : {Rm4Marks::Xpos, Rm4Marks::Ypos, Rm4Marks::BlueArrow, Rm4Marks::RedArrow}) {
        if (name.compare(Latin1(Rm4Marks::AttributeNameOf(numeric)), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The end of an attribute name starting at `at`.
qsizetype NameEnd(QStringView line, qsizetype at)
{
    while (at < line.size() && !IsBlank(line[at]) && !QStringView(u"=\"<>/").contains(line[at]))
        ++at;
    return at;
}

// Where a whole tag closes, read from inside the x position's value: every
// value closed by its quote, the attributes set apart by blanks, and "/>"
// right after the last value's quote. The offset of that "/>", or -1 when
// the tag is damaged.
qsizetype WholeTagClose(QStringView line)
{
    qsizetype at = line.indexOf(u'"');
    while (at >= 0) {
        ++at;
        if (line.sliced(at).startsWith(Latin1(Rm4Marks::EmptyElementEnd)))
            return at;
        const qsizetype name = at;
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        const qsizetype nameEnd = NameEnd(line, at);
        if (at == name || nameEnd == at || !line.sliced(nameEnd).startsWith(Latin1(Rm4Marks::ValueOpen)))
            return -1;
        at = line.indexOf(u'"', nameEnd + 2);
    }
    return -1;
}

// The value starting at `at` in a damaged tag: up to its closing quote, or,
// when the quote is missing, up to the ">" or "<" that shows the value has
// ended (blanks and a "/" before them are not part of it). `at` moves past
// the closing quote, or to the end of the value. A value closed by its quote
// is written as read; one that was not is written as a number where the
// attribute is one.
QString ReadValue(QStringView line, qsizetype &at, bool numeric)
{
    const qsizetype from = at;
    qsizetype end = from;
    while (end < line.size() && line[end] != u'"' && line[end] != u'>' && line[end] != u'<')
        ++end;
    if (end < line.size() && line[end] == u'"') {
        at = end + 1;
        return line.sliced(from, end - from).toString();
    }
    QStringView value = line.sliced(from, end - from);
    while (!value.isEmpty() && (IsBlank(value.back()) || value.back() == u'/'))
        value.chop(1);
    at = from + value.size();
    return numeric ? NumberText(value) : value.toString();
}

// Reads the attributes of a damaged tag from the x position's value on:
// fills the tag's positions and returns where the text after the tag
// begins in `line`.
qsizetype ReadDamagedPositions(QStringView line, BlockTag &tag)
{
    qsizetype at = 0;
    tag.positions = ReadValue(line, at, true);
    for (;;) {
        const qsizetype beforeBlanks = at;
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at == line.size())
            return at;
        if (line.sliced(at).startsWith(Latin1(Rm4Marks::EmptyElementEnd)) || line[at] == u'>')
            return at + (line[at] == u'>' ? 1 : Rm4Marks::EmptyElementEnd.size());
        const qsizetype nameEnd = NameEnd(line, at);
        if (nameEnd == at || !line.sliced(nameEnd).startsWith(Latin1(Rm4Marks::ValueOpen))) {
            // Not an attribute: the tag is closed before it, and the rest
            // of the line is kept after the tag.
            return beforeBlanks;
        }
        const QStringView name = line.sliced(at, nameEnd - at);
        at = nameEnd + Rm4Marks::ValueOpen.size();
        tag.positions += Latin1(Rm4Marks::BetweenAttributes);
        tag.positions += name;
        tag.positions += Latin1(Rm4Marks::ValueOpen);
        tag.positions += ReadValue(line, at, IsNumericAttribute(name));
    }
}

// Fills the tag's positions and tail from the x position's value on, and
// returns where the text after the tag begins in `line`. A whole tag keeps
// every character; a damaged one is written whole again.
qsizetype ReadPositions(QStringView line, BlockTag &tag)
{
    const qsizetype close = WholeTagClose(line);
    qsizetype after = 0;
    if (close >= 0) {
        tag.positions = line.first(close - 1).toString();
        after = close + Rm4Marks::EmptyElementEnd.size();
    } else {
        after = ReadDamagedPositions(line, tag);
    }
    tag.tail = TailText(line.sliced(after));
    return after;
}

} // namespace

BlockTag ReadBlockTag(const QString &section)
{
    static const QString kTagStart = Latin1(Rm4Marks::BlockName);
    // The type's mark is sought without the quote before it, the x
    // position's with it: a name may hold a quote and a blank.
    static const QString kType = Latin1(Rm4Marks::Type.sliced(Rm4Marks::Quote.size()));
    static const QString kXpos = Latin1(Rm4Marks::Xpos);
    BlockTag tag;
    const qsizetype start = FindIgnoringCase(section, kTagStart);
    if (start < 0)
        return tag;
    QStringView line = WithinLine(QStringView(section).mid(start + kTagStart.size()));
    tag.from = start;
    tag.to = start + kTagStart.size() + line.size();

    // A name holding a quotation mark is cut where one is followed by a blank.
    qsizetype nameEnd = line.indexOf(Latin1(Rm4Marks::BetweenAttributes));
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
    if (const auto type = valueFrom(kType)) {
        const qsizetype end = type->indexOf(u'"');
        tag.type = (end < 0 ? *type : type->left(end)).toString();
    }
    tag.tailFrom = tag.to;
    if (const auto positions = valueFrom(kXpos)) {
        const qsizetype after = ReadPositions(*positions, tag);
        tag.tailFrom = tag.to - (positions->size() - after);
    }
    return tag;
}

QString SectionData(const QString &section, const BlockTag &tag)
{
    if (tag.from < 0)
        return section;
    QString data = section;
    data.remove(tag.from, tag.to - tag.from);
    return data;
}

QString TailText(QStringView tail)
{
    QString text = tail.toString();
    text.replace(u'<', QStringLiteral("&lt;"));
    return text;
}

QString TagAttributesText(QStringView type, QStringView positions)
{
    QString text = Latin1(Rm4Marks::Type);
    text += type;
    text += Latin1(Rm4Marks::Xpos);
    text += positions;
    text += Latin1(Rm4Marks::ValueClose);
    return text;
}

QString TagAttributesText(int type, int xpos, int ypos, int blueArrow, int redArrow)
{
    QString positions = QString::number(xpos);
    positions += Latin1(Rm4Marks::Ypos);
    positions += QString::number(ypos);
    positions += Latin1(Rm4Marks::BlueArrow);
    positions += QString::number(blueArrow);
    positions += Latin1(Rm4Marks::RedArrow);
    positions += QString::number(redArrow);
    return TagAttributesText(QString::number(type), positions);
}
