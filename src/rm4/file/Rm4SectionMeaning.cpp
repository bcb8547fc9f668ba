#include "rm4/file/Rm4SectionMeaning.h"

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarLines.h"
#include "rm4/file/Rm4GrammarMatch.h"
#include "rm4/file/Rm4GrammarScans.h"
#include "rm4/file/Rm4MarkEdits.h"
#include "rm4/file/Rm4Marks.h"

#include <algorithm>
#include <utility>

namespace {

using Rm4Grammar::HoldsMoreThanBlanks;
using Rm4Grammar::IndexOfBytes;
using Rm4Grammar::IsBlank;
using Rm4Grammar::IsDigit;
using Rm4Grammar::IsHexDigit;
using Rm4Grammar::IsLineEnd;
using Rm4Grammar::WithoutLeadingBlanks;
using Rm4Marks::AttributeMarkOf;
using Rm4Marks::AttributeNameOf;
using Rm4Marks::ElementNameOf;
constexpr auto Lower = Rm4Grammar::AsciiLower;

// The names of the elements a section holds, as ElementName reads them.
constexpr QByteArrayView kJump = ElementNameOf(Rm4Marks::JumpAddress);
constexpr QByteArrayView kWait = ElementNameOf(Rm4Marks::WaitTime);
constexpr QByteArrayView kReturn = ElementNameOf(Rm4Marks::Return);
constexpr QByteArrayView kServoEnable = ElementNameOf(Rm4Marks::ServoEnable);
constexpr QByteArrayView kCall = ElementNameOf(Rm4Marks::Call);
constexpr QByteArrayView kPlay = ElementNameOf(Rm4Marks::Play);
constexpr QByteArrayView kFileRead = ElementNameOf(Rm4Marks::FileRead);
constexpr QByteArrayView kFileWrite = ElementNameOf(Rm4Marks::FileWrite);
constexpr QByteArrayView kMemoryWrite = ElementNameOf(Rm4Marks::MemoryWrite);
constexpr QByteArrayView kMemoryWriteEnd = ElementNameOf(Rm4Marks::MemoryWriteEnd);
constexpr QByteArrayView kMemoryRead = ElementNameOf(Rm4Marks::MemoryRead);
constexpr QByteArrayView kCalc = ElementNameOf(Rm4Marks::Calc);
constexpr QByteArrayView kCalcEnd = ElementNameOf(Rm4Marks::CalcEnd);
constexpr QByteArrayView kOpening = ElementNameOf(Rm4Marks::Opening);
constexpr QByteArrayView kClosing = ElementNameOf(Rm4Marks::Closing);
constexpr QByteArrayView kBlock = ElementNameOf(Rm4Marks::BlockName);
constexpr QByteArrayView kConstant = ElementNameOf(Rm4Marks::Constant);
constexpr QByteArrayView kVarcalc = ElementNameOf(Rm4Marks::Varcalc);
constexpr QByteArrayView kVarcalcEnd = ElementNameOf(Rm4Marks::VarcalcEnd);
constexpr QByteArrayView kVconst = ElementNameOf(Rm4Marks::Vconst);
constexpr QByteArrayView kVaddress = ElementNameOf(Rm4Marks::Vaddress);
constexpr QByteArrayView kFlagconst = ElementNameOf(Rm4Marks::Flagconst);
constexpr QByteArrayView kFormat = ElementNameOf(Rm4Marks::Format);
constexpr QByteArrayView kComment = ElementNameOf(Rm4Marks::CommentData);

// A POSE's image and speed, told apart by the address their element writes:
// the attribute as it stands once blanks are taken out, and the address.
constexpr QByteArrayView kImageAddress = Rm4Marks::LastAttributeOf(Rm4Marks::PoseImage).chopped(1);
constexpr QByteArrayView kSpeedAddress = Rm4Marks::LastAttributeOf(Rm4Marks::PoseSpeed).chopped(1);
constexpr QByteArrayView kSpeedAddressValue = Rm4Marks::LastValueOf(Rm4Marks::PoseSpeed);

bool IsLetter(char c)
{
    return (Lower(c) >= 'a' && Lower(c) <= 'z') || c == '_';
}

// The text with its blanks taken out and its hexadecimal digits in lower
// case: what another writer may write otherwise without changing a value.
QByteArray Plain(QByteArrayView text)
{
    QByteArray plain(text.size(), Qt::Uninitialized);
    char *out = plain.data();
    bool hex = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBlank(c))
            continue;
        if (c == '0' && i + 1 < text.size() && Lower(text[i + 1]) == 'x') {
            *out++ = '0';
            *out++ = 'x';
            ++i;
            hex = true;
            continue;
        }
        hex = hex && IsHexDigit(c);
        *out++ = hex ? Lower(c) : c;
    }
    plain.truncate(out - plain.data());
    return plain;
}

// Whether one byte lost, put in or changed (or none) makes one name the
// other, case aside.
bool WithinOneEdit(QByteArrayView a, QByteArrayView b)
{
    if (a.size() < b.size())
        std::swap(a, b);
    if (a.size() - b.size() > 1)
        return false;
    qsizetype head = 0;
    while (head < b.size() && Lower(a[head]) == Lower(b[head]))
        ++head;
    if (head == b.size())
        return true;
    return Rm4Grammar::SameIgnoringCase(a.sliced(head + 1), b.sliced(a.size() == b.size() ? head + 1 : head));
}

// A comment's value: where its mark stands, a byte of it damaged or not,
// and where its value begins and ends.
struct CommentSpan
{
    qsizetype mark = -1;
    qsizetype from = -1;
    qsizetype end = -1;
    qsizetype close = -1;
};

CommentSpan FindComment(QByteArrayView text)
{
    CommentSpan span;
    const Rm4Grammar::CommentValue exact = Rm4Grammar::CommentAt(text);
    if (exact.from >= 0) {
        span.from = exact.from;
        span.end = exact.end;
        span.mark = exact.from - Rm4Marks::CommentData.size();
    } else {
        // A mark one byte off still frames its value: the element's name
        // before its value's attribute within one edit of the editor's.
        static constexpr QByteArrayView kData = AttributeMarkOf(Rm4Marks::CommentData);
        for (qsizetype at = IndexOfBytes(text, kData); at >= 0; at = IndexOfBytes(text, kData, at + 1)) {
            const qsizetype start = std::max<qsizetype>(0, at - 10);
            qsizetype open = at;
            while (open > start && text[open - 1] != '<' && !IsLineEnd(text[open - 1]))
                --open;
            const QByteArrayView name = text.sliced(open, at - open).trimmed();
            if (WithinOneEdit(name, kComment)) {
                span.mark = open > 0 && text[open - 1] == '<' ? open - 1 : open;
                span.from = at + kData.size();
                const qsizetype quote = text.indexOf('"', span.from);
                span.end = quote < 0 ? text.size() : quote;
                break;
            }
        }
        if (span.from < 0)
            return span;
    }
    // A close whose quote or blank was lost still ends the value: the
    // editor writes the comment's close right before its part's closing line.
    if (span.end >= 0 && !text.sliced(span.end).startsWith(Rm4Marks::CommentClose)) {
        for (qsizetype at = IndexOfBytes(text, Rm4Marks::EmptyElementEnd, span.from); at >= 0 && at + 1 < span.end;
             at = IndexOfBytes(text, Rm4Marks::EmptyElementEnd, at + 1)) {
            if (at > span.from && (text[at - 1] == '"' || text[at - 1] == ' ' || IsLineEnd(text[at - 1]))) {
                span.end = text[at - 1] == '"' || text[at - 1] == ' ' ? at - 1 : at;
                while (span.end > span.from && (text[span.end - 1] == '"' || IsBlank(text[span.end - 1])))
                    --span.end;
                break;
            }
        }
    }
    // Past the quote that closes it (where it stands), blanks and "/>".
    span.close = span.end;
    qsizetype after = span.close < text.size() && text[span.close] == '"' ? span.close + 1 : span.close;
    while (after < text.size() && IsBlank(text[after]))
        ++after;
    if (text.sliced(after).startsWith(Rm4Marks::EmptyElementEnd))
        span.close = after + Rm4Marks::EmptyElementEnd.size();
    // The rest of the line one byte from the close is the close, damaged
    // (`" /`, `"x/>`): it is written anew whole, and no byte of it is text
    // of its own. Bytes after a whole close are not the close's.
    if (text.sliced(span.end).startsWith(Rm4Marks::CommentClose))
        return span;
    const qsizetype lineEnd = Rm4Grammar::EndOfLine(text, span.end);
    if (span.close < lineEnd && Rm4MarkEdits::OneEditAway(text.sliced(span.end, lineEnd - span.end),
                                                           Rm4Marks::CommentClose, 0))
        span.close = lineEnd;
    return span;
}

// An attribute's value within an element: between its name, "=", its
// opening quote, and its closing quote.
std::optional<QByteArray> Attribute(QByteArrayView element, QByteArrayView name)
{
    for (qsizetype at = element.indexOf(name); at >= 0; at = element.indexOf(name, at + 1)) {
        if (at > 0 && !IsBlank(element[at - 1]) && element[at - 1] != '"')
            continue;
        const qsizetype value = at + name.size();
        if (!element.sliced(value).startsWith(Rm4Marks::ValueOpen))
            continue;
        const qsizetype from = value + Rm4Marks::ValueOpen.size();
        const qsizetype quote = element.indexOf('"', from);
        return element.sliced(from, (quote < 0 ? element.size() : quote) - from).toByteArray();
    }
    return std::nullopt;
}

// The element names a section holds, for a name a damaged byte changed.
constexpr QByteArrayView kElements[] = {kJump,      kWait,       kReturn, kServoEnable, kCall,   kPlay,
                                        kFileRead,  kFileWrite,  kMemoryWrite, kMemoryRead, kCalc, kOpening,
                                        kBlock,     kConstant,   kVarcalc,     kVconst,     kVaddress, kFlagconst};

// The element a name stands for: itself, or the one element a byte lost,
// put in or changed makes it.
QByteArray KnownElement(const QByteArray &name)
{
    const bool closing = name.startsWith('/');
    const QByteArrayView bare = QByteArrayView(name).sliced(closing ? 1 : 0);
    if (bare.size() < 3)
        return name;
    if (std::find(std::begin(kElements), std::end(kElements), bare) != std::end(kElements))
        return name;
    QByteArray match;
    for (const QByteArrayView element : kElements) {
        if (WithinOneEdit(bare, element)) {
            if (!match.isEmpty())
                return name;
            match = element.toByteArray();
        }
    }
    if (match.isEmpty()) {
        // A name run into the attribute after it ("jumpadr").
        for (const QByteArrayView element : kElements) {
            if (element.size() >= 4 && bare.startsWith(element) && (match.isEmpty() || element.size() > match.size()))
                match = element.toByteArray();
        }
    }
    return match.isEmpty() ? name : (closing ? "/" : "") + match;
}

// The image's words where its lines say they stand, as the block reads
// them: a word or comma damaged in one line moves no value of another.
bool PlaceImageWords(QByteArrayView section, Rm4SectionMeaning &meaning)
{
    static constexpr QByteArrayView kImage = Rm4Marks::LastAttributeOf(Rm4Marks::PoseImage);
    const qsizetype open = IndexOfBytes(section, kImage);
    if (open < 0)
        return false;
    // It runs to its closing element: a "<" among its words is a damaged
    // byte of a word.
    const qsizetype from = open + kImage.size();
    const qsizetype close = IndexOfBytes(section, Rm4Marks::ClosingElementStart, from);
    const PoseImageWords placed(QString::fromLatin1(section.sliced(from, (close < 0 ? section.size() : close) - from)));
    meaning.image.clear();
    for (int place = 1; place <= placed.Count(); ++place)
        meaning.image << Plain(placed.At(place).toLatin1());
    meaning.imageMends = placed.Mends();
    return true;
}

QByteArray FirstQuoted(QByteArrayView element)
{
    const qsizetype open = element.indexOf('"');
    if (open < 0)
        return {};
    const qsizetype close = element.indexOf('"', open + 1);
    return element.sliced(open + 1, (close < 0 ? element.size() : close) - open - 1).toByteArray();
}

QByteArray ElementName(QByteArrayView item)
{
    // A ">" or "<" a card put before the name.
    while (!item.isEmpty() && (item.front() == '>' || item.front() == '<'))
        item = item.sliced(1);
    qsizetype end = 0;
    while (end < item.size() && !IsBlank(item[end]) && item[end] != '>' && item[end] != '/' && item[end] != '=')
        ++end;
    if (end == 0 && item.startsWith('/')) {
        end = 1;
        while (end < item.size() && item[end] != '>' && !IsBlank(item[end]))
            ++end;
    }
    QByteArray name = item.first(end).toByteArray();
    for (char &c : name)
        c = Lower(c);
    return KnownElement(name);
}

// The text after an element's ">" up to the next element.
QByteArrayView AfterElement(QByteArrayView item)
{
    const qsizetype close = item.indexOf('>');
    return close < 0 ? QByteArrayView() : item.sliced(close + 1);
}

// What a section's reading carries from one element to the next.
struct Reading
{
    bool inCalc = false;
    // A POSE's image words as the stream holds them.
    QByteArrayView imageWords;
};

void ReadText(QByteArrayView text, Reading &reading, Rm4SectionMeaning &meaning);
void ReadItem(QByteArrayView item, Reading &reading, Rm4SectionMeaning &meaning, bool whole);

// Whether an element's name stands as written: no byte of it lost, put in
// or changed.
bool NameStandsWhole(QByteArrayView item, const QByteArray &name)
{
    return item.startsWith(name) && (item.size() == name.size() || !IsLetter(item[name.size()]));
}

void ReadItem(QByteArrayView item, Reading &reading, Rm4SectionMeaning &meaning, bool whole)
{
    const QByteArray name = ElementName(item);
    static const QList<QByteArray> kTold{kJump.toByteArray(),         kWait.toByteArray(), kReturn.toByteArray(),
                                         kServoEnable.toByteArray(), kCall.toByteArray(), kPlay.toByteArray(),
                                         kFileRead.toByteArray(),    kFileWrite.toByteArray()};
    if (kTold.contains(name) && !(whole && NameStandsWhole(item, name)))
        meaning.damagedElements << name;
    QByteArrayView after = AfterElement(item);
    bool textAfterIsData = false;
    // An element read up to its last ">". A value's quote after its first
    // ">" is still its own: a card put that ">" into it or in place of a
    // quote.
    const auto readToItsLastClose = [&item, &after]() {
        const qsizetype close = item.lastIndexOf('>');
        if (close >= 0 && after.contains(Rm4Marks::Quote))
            after = item.sliced(close + 1);
        return Plain(item.first(std::max<qsizetype>(0, close)));
    };
    meaning.endsWithOpening = name == kOpening;
    if (name == kOpening || name == kClosing || name == kMemoryWriteEnd || name == kVarcalcEnd) {
    } else if (name == kCalc) {
        reading.inCalc = true;
    } else if (name == kCalcEnd) {
        reading.inCalc = false;
    } else if (name == kJump) {
        meaning.jumps << Plain(Attribute(item, AttributeNameOf(Rm4Marks::JumpAddress)).value_or(FirstQuoted(item)));
    } else if (name == kMemoryWrite && !reading.inCalc && Plain(item).contains(kImageAddress)) {
        meaning.hasImage = true;
        reading.imageWords = after;
        textAfterIsData = true;
    } else if (name == kMemoryWrite && !reading.inCalc && Plain(item).contains(kSpeedAddress)) {
        meaning.speed << Plain(after);
        textAfterIsData = true;
    } else if (name == kWait && item.contains(AttributeMarkOf(Rm4Marks::WaitTime).chopped(Rm4Marks::Quote.size()))) {
        meaning.time << Plain(Attribute(item, AttributeNameOf(Rm4Marks::WaitTime)).value_or(QByteArray()));
    } else if (name == kWait) {
        ++meaning.waitLines;
    } else if (name == kReturn) {
        ++meaning.returns;
    } else if (name == kCall || name == kPlay || name == kFileRead || name == kFileWrite) {
        meaning.files << readToItsLastClose();
        // As a message quotes it: its blanks and line ends each run set
        // down as one blank.
        meaning.filesShown << '<' + item.first(item.lastIndexOf('>') + 1).toByteArray().simplified();
    } else if (name == kServoEnable) {
        meaning.enables << readToItsLastClose();
    } else if (name == kVarcalc || name == kVconst || name == kVaddress || name == kFlagconst || name == kFormat) {
        meaning.editorLines << readToItsLastClose();
    } else if (reading.inCalc) {
        meaning.calc << readToItsLastClose();
    } else {
        meaning.other << Plain(item);
        meaning.otherBefore << QByteArray();
        return;
    }
    if (!textAfterIsData && HoldsMoreThanBlanks(after))
        ReadText(after, reading, meaning);
}

void ReadText(QByteArrayView text, Reading &reading, Rm4SectionMeaning &meaning)
{
    // An element whose "<" was lost, or turned into a ">", still stands for
    // itself.
    const QByteArrayView whole = text;
    while (!text.isEmpty() && (IsBlank(text.front()) || text.front() == '>'))
        text = text.sliced(1);
    if (text.isEmpty()) {
        // A stray byte before the next element.
        meaning.other << Plain(whole);
        meaning.otherBefore << QByteArray();
        return;
    }
    const QByteArray name = ElementName(text);
    if (name.size() >= 4 && std::find(std::begin(kElements), std::end(kElements), QByteArrayView(name)) != std::end(kElements))
        ReadItem(text, reading, meaning, false);
    else {
        meaning.other << Plain(text);
        meaning.otherBefore << QByteArray();
    }
}

} // namespace

std::optional<qint64> CleanHex(QByteArrayView text)
{
    return text.size() >= 3 && text[0] == '0' && Lower(text[1]) == 'x' ? CleanNumber(text) : std::nullopt;
}

std::optional<qint64> CleanNumber(QByteArrayView text)
{
    if (text.size() >= 3 && text.size() <= 10 && text[0] == '0' && Lower(text[1]) == 'x') {
        qint64 value = 0;
        for (const char c : text.sliced(2)) {
            if (!IsHexDigit(c))
                return std::nullopt;
            value = value * 16 + (c <= '9' ? c - '0' : Lower(c) - 'a' + 10);
        }
        return value;
    }
    const QByteArrayView digits = text.startsWith('-') ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return text.startsWith('-') ? -value : value;
}

// The block's tag line, read from its own line: a name may hold a "<".
// Its bounds in the section, or -1 where no line holds a tag.
std::pair<qsizetype, qsizetype> ReadTag(QByteArrayView section, qsizetype before, Rm4SectionMeaning &meaning)
{
    const qsizetype at = IndexOfBytes(section.first(before), Rm4Marks::ElementStartOf(Rm4Marks::BlockName));
    if (at < 0)
        return {-1, -1};
    qsizetype end = at;
    while (end < section.size() && !IsLineEnd(section[end]))
        ++end;
    const QByteArrayView line = section.sliced(at, end - at);
    Rm4SectionMeaning::Tag &tag = meaning.tag;
    meaning.tagFound = true;
    tag.name = Attribute(line, AttributeNameOf(Rm4Marks::BlockName));
    tag.type = Attribute(line, AttributeNameOf(Rm4Marks::Type));
    tag.xpos = Attribute(line, AttributeNameOf(Rm4Marks::Xpos));
    tag.ypos = Attribute(line, AttributeNameOf(Rm4Marks::Ypos));
    tag.blueArrow = Attribute(line, AttributeNameOf(Rm4Marks::BlueArrow));
    tag.redArrow = Attribute(line, AttributeNameOf(Rm4Marks::RedArrow));
    return {at, end};
}

namespace {

// The element whose number a byte put in was left out of: the last one the
// stream opened before it.
void NoteValueByteLeftOut(QByteArrayView stream, Rm4SectionMeaning &meaning)
{
    const qsizetype open = stream.lastIndexOf('<');
    if (open < 0)
        return;
    const QByteArrayView element = stream.sliced(open + 1);
    QByteArray name = ElementName(element);
    // A POSE's speed and image are memory writes; so is a calculation's
    // result, after its calc line, told as its calculation.
    if (name == kMemoryWrite && element.contains(kSpeedAddressValue))
        name = "speed";
    else if (name == kMemoryWrite && stream.first(open).indexOf(Rm4Marks::Calc) < 0)
        name = "image";
    if (!meaning.valueBytesLeftOut.contains(name))
        meaning.valueBytesLeftOut << name;
}

} // namespace

Rm4SectionMeaning ReadSectionMeaning(QByteArrayView section)
{
    Rm4SectionMeaning meaning;
    const CommentSpan comment = FindComment(section);
    // Plain names: a lambda below takes them, which not every compiler
    // allows of a structured binding.
    const std::pair<qsizetype, qsizetype> tag =
        ReadTag(section, comment.from >= 0 ? comment.mark : section.size(), meaning);
    const qsizetype tagFrom = tag.first, tagTo = tag.second;
    // The section's bytes in one stream, its line ends left out; never
    // longer than the section.
    QByteArray stream(section.size(), Qt::Uninitialized);
    char *const streamStart = stream.data();
    char *out = streamStart;
    const auto append = [streamStart, &out, &meaning](QByteArrayView part) {
        for (qsizetype i = 0; i < part.size(); ++i) {
            const char c = part[i];
            if (IsLineEnd(c))
                continue;
            // A "<" or ">" between two letters is a damaged byte of a name,
            // one before a digit or after one a damaged byte of a value: no
            // element begins or ends there.
            const char next = i + 1 < part.size() ? part[i + 1] : '\0';
            const char before = out == streamStart ? '\0' : out[-1];
            // Inside a calculation's memory address ("0x0f<f0"), between two
            // of its digits, it is a damaged byte of the value, letters or
            // not.
            const auto inMemoryAddress = [&] {
                const char *digits = out;
                while (digits > streamStart && IsHexDigit(digits[-1]))
                    --digits;
                if (!(digits < out && digits - streamStart >= 2 && digits[-1] == 'x' && digits[-2] == '0'))
                    return false;
                const QByteArrayView before(streamStart, out - streamStart);
                const QByteArray element = ElementName(before.sliced(before.lastIndexOf('<') + 1));
                return (element == kMemoryWrite || element == kMemoryRead) && before.indexOf(Rm4Marks::Calc) >= 0;
            };
            const bool hexValueByte = (c == '<' || c == '>') && IsHexDigit(next) && inMemoryAddress();
            if (!hexValueByte && (c == '<' || c == '>') && IsLetter(before) && IsLetter(next))
                continue;
            if (hexValueByte || (c == '<' && IsDigit(next))
                || (c == '>' && IsDigit(before) && (IsDigit(next) || IsLetter(next)))) {
                NoteValueByteLeftOut(QByteArrayView(streamStart, out - streamStart), meaning);
                continue;
            }
            *out++ = c;
        }
    };
    const auto appendOutsideTag = [&](qsizetype from, qsizetype to) {
        if (tagFrom >= from && tagTo <= to) {
            append(section.sliced(from, tagFrom - from));
            append(section.sliced(tagTo, to - tagTo));
        } else {
            append(section.sliced(from, to - from));
        }
    };
    if (comment.from >= 0) {
        meaning.comment = section.sliced(comment.from, comment.end - comment.from).toByteArray();
        meaning.commentClosedAsWritten = section.sliced(comment.end).startsWith(Rm4Marks::CommentClose);
        appendOutsideTag(0, comment.mark);
        appendOutsideTag(comment.close, section.size());
    } else {
        appendOutsideTag(0, section.size());
    }
    stream.truncate(out - streamStart);
    Reading reading;
    qsizetype at = stream.indexOf('<');
    if (HoldsMoreThanBlanks(QByteArrayView(stream).first(at < 0 ? stream.size() : at)))
        ReadText(QByteArrayView(stream).first(at < 0 ? stream.size() : at), reading, meaning);
    while (at >= 0) {
        qsizetype next = stream.indexOf('<', at + 1);
        // A POSE's image runs to its closing element: a "<" put among its
        // words is a damaged byte of a word.
        if (ElementName(QByteArrayView(stream).sliced(at + 1)) == kMemoryWrite
            && Plain(QByteArrayView(stream).sliced(at + 1, (next < 0 ? stream.size() : next) - at - 1))
                   .contains(kImageAddress)) {
            const qsizetype close = IndexOfBytes(stream, Rm4Marks::ClosingElementStart, at + 1);
            next = close < 0 ? next : close;
        }
        const QByteArrayView item = QByteArrayView(stream).sliced(at + 1, (next < 0 ? stream.size() : next) - at - 1);
        // Text no element explains is told by the element it stands before.
        const QByteArray name = ElementName(item);
        for (qsizetype k = meaning.otherBefore.size(); k-- > 0 && meaning.otherBefore.at(k).isEmpty();)
            meaning.otherBefore[k] = name == kMemoryWrite && Plain(item).contains(kSpeedAddress) ? "speed" : name;
        ReadItem(item, reading, meaning, true);
        at = next;
    }
    if (meaning.hasImage && !PlaceImageWords(section, meaning)) {
        // An image whose mark only reads as one once blanks and case are
        // set aside: its words in the order they stand.
        QByteArray words = Plain(reading.imageWords);
        words.replace('<', "");
        if (words.endsWith(','))
            words.chop(1);
        meaning.image = words.split(',');
    }
    return meaning;
}
