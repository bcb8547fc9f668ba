// The kinds of line the grammar tells apart, read from the line alone.

#include "rm4/file/Rm4GrammarLines.h"

#include "rm4/file/Rm4GrammarMatch.h"
#include "rm4/file/Rm4Marks.h"
#include "rm4/file/Rm4GrammarScans.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cctype>

namespace Rm4Grammar {

namespace {

// A line of a POSE's image: a TAB, then hexadecimal words, each followed by
// a comma but perhaps the last. Asked of the line before every lone byte.
bool IsImageLine(QByteArrayView line)
{
    if (!line.startsWith('\t'))
        return false;
    QByteArrayView words = line.sliced(1);
    if (words.endsWith(','))
        words.chop(1);
    if (words.isEmpty())
        return false;
    constexpr qsizetype kWord = 6;
    for (qsizetype at = 0;; ++at) {
        if (words.size() - at < kWord || words[at] != '0' || words[at + 1] != 'x' || !IsHexDigit(words[at + 2])
            || !IsHexDigit(words[at + 3]) || !IsHexDigit(words[at + 4]) || !IsHexDigit(words[at + 5]))
            return false;
        at += kWord;
        if (at == words.size())
            return true;
        if (words[at] != ',')
            return false;
    }
}

// The names of the elements a section's lines begin with; a line that
// begins with none of them (or with no element at all) is no line of a
// block or of the header.
bool IsElementName(QByteArrayView name)
{
    static constexpr QByteArrayView kNames[] = {
        "medit", "block",  "format",   "comment",   "mem_w", "mem_r", "wait", "return", "jump",
        "call",  "play",   "fread",    "fwrite",    "varcalc", "vconst", "vaddress", "flagconst",
        "calc",  "const",  "sub",      "add",       "mul",   "div",   "mod",  "and",    "or",
        "xor",   "eq",     "ne",       "ge",        "gt",    "le",    "lt",   "servoenable"};
    for (const QByteArrayView known : kNames) {
        if (SameIgnoringCase(name, known))
            return true;
    }
    return false;
}

// Whether a line begins as a tag line does, past its blanks: its bracket
// first, or one byte before it, or the tag's name where the bracket was
// lost.
bool BeginsAsATag(QByteArrayView line)
{
    const QByteArrayView tag = WithoutLeadingBlanks(line);
    return tag.startsWith('<') || (tag.size() > 1 && tag[1] == '<')
           || StartsWithIgnoringCase(tag, TagStart.sliced(1));
}

} // namespace

QList<CommentValue> CommentValues(QByteArrayView text)
{
    QList<CommentValue> values;
    for (CommentValue value = CommentAt(text); value.from >= 0; value = CommentAt(text, value.end))
        values.append(value);
    return values;
}

bool IsStrayLine(QByteArrayView line)
{
    return !line.isEmpty() && line.size() <= kStrayBytesAtMost && !(line.startsWith('<') && line.endsWith('>'));
}

bool EndsABlock(QByteArrayView line)
{
    return line.startsWith(JumpStart) || line == ReturnLine;
}

bool IsWholeLine(QByteArrayView line)
{
    if (IsImageLine(line))
        return true;
    const QByteArrayView element = WithoutLeadingBlanks(line);
    if (IsTagLine(element))
        return true;
    if (!element.startsWith('<') || !element.endsWith('>') || element.size() < 3)
        return false;
    // <a ...> or <a>value</a>, no other bracket. An empty element holds
    // no value: text after its "/>" is none of it.
    const qsizetype close = element.indexOf('>');
    if (close == element.size() - 1)
        return element.indexOf('<', 1) < 0;
    if (element[close - 1] == '/')
        return false;
    const QByteArrayView value = element.sliced(close + 1, element.size() - close - 1);
    const qsizetype end = value.indexOf('<');
    return end >= 0 && value.sliced(end).startsWith("</") && value.indexOf('>') == value.size() - 1
           && value.first(end).indexOf('>') < 0 && element.first(close).indexOf('<', 1) < 0;
}

bool IsProgramLine(QByteArrayView line)
{
    if (IsImageLine(line))
        return true;
    QByteArrayView element = WithoutLeadingBlanks(line);
    if (element.isEmpty())
        return true;
    if (!element.startsWith('<'))
        return false;
    element = element.sliced(element.startsWith("</") ? 2 : 1);
    qsizetype end = 0;
    while (end < element.size()
           && (std::isalnum(uchar(element[end])) || element[end] == '_'))
        ++end;
    return IsElementName(element.first(end))
           && (end == element.size() || QByteArrayView(" \t/>=").contains(element[end]));
}

bool IsWholeTagLine(QByteArrayView line)
{
    return line.startsWith('\t') && !line.sliced(1).startsWith('\t') && IsTagLine(line.sliced(1));
}

qsizetype TagMarks(QByteArrayView line)
{
    if (!BeginsAsATag(line))
        return 0;
    const QByteArrayView tag = WithoutLeadingBlanks(line);
    qsizetype found = StartsWithIgnoringCase(tag, TagStart) ? 1 : 0;
    qsizetype at = 0;
    for (const QByteArrayView mark : Rm4Marks::TagAttributes) {
        const qsizetype next = IndexOfBytes(tag, mark, at);
        if (next >= 0) {
            ++found;
            at = next + mark.size();
        }
    }
    return found;
}

bool IsTagLineOrNearly(QByteArrayView line)
{
    // Five marks take at least 36 bytes, and with at most one broken the
    // blue or the red arrow's stands: most lines are told apart cheaply.
    return line.size() >= 36 && BeginsAsATag(line) && IndexOfBytes(line, "arrow=\"") >= 0 && TagMarks(line) >= 5;
}

bool MayBeginATagLine(QByteArrayView line)
{
    return WithoutLeadingBlanks(line).size() < TagStart.size() || BeginsAsATag(line);
}

bool IsOpeningLineOrNearly(QByteArrayView line)
{
    for (qsizetype at = line.indexOf('<'); at >= 0; at = line.indexOf('<', at + 1)) {
        if (StartsWithIgnoringCase(line.sliced(at), Medit))
            return true;
    }
    QVarLengthArray<char, 16> read;
    for (const char c : line) {
        if (read.size() > Medit.size() + 1)
            return false;
        if (!IsLineEnd(c))
            read.append(AsciiLower(c));
    }
    const QByteArrayView text(read.constData(), read.size());
    // The line that closes a tag part is one byte off too, and is no opening.
    if (std::abs(text.size() - Medit.size()) > 1 || text == MeditEnd)
        return false;
    // One edit at most: the common start and end must meet.
    qsizetype head = 0;
    while (head < text.size() && head < Medit.size() && text[head] == Medit[head])
        ++head;
    qsizetype tail = 0;
    while (tail < text.size() - head && tail < Medit.size() - head
           && text[text.size() - 1 - tail] == Medit[Medit.size() - 1 - tail])
        ++tail;
    return head + tail >= std::max(text.size(), Medit.size()) - 1;
}

QByteArrayView BeforeAJump(QByteArrayView line)
{
    for (qsizetype at = line.indexOf('<'); at >= 0; at = line.indexOf('<', at + 1)) {
        if (StartsWithIgnoringCase(line.sliced(at), JumpStart))
            return line.first(at);
    }
    return line;
}

QByteArray WithoutJumpLines(QByteArrayView text)
{
    QByteArray kept;
    kept.reserve(text.size());
    for (QByteArrayView rest = text; !rest.isEmpty();) {
        const qsizetype end = rest.indexOf(LineEnd);
        const QByteArrayView line = end < 0 ? rest : rest.first(end + LineEnd.size());
        rest = rest.sliced(line.size());
        if (!WithoutLeadingBlanks(line).startsWith(JumpStart))
            kept += line;
    }
    return kept;
}

bool IsTagLine(QByteArrayView line)
{
    const QByteArrayView tag = WithoutLeadingBlanks(line);
    if (!tag.startsWith(TagStart) || !tag.endsWith(Rm4Marks::ValueClose))
        return false;
    qsizetype at = TagStart.size();
    for (const QByteArrayView attribute : Rm4Marks::TagAttributes) {
        at = IndexOfBytes(tag, attribute, at);
        if (at < 0)
            return false;
        at += attribute.size();
    }
    return true;
}

qsizetype BlockTagLines(QByteArrayView section, qsizetype *copies)
{
    qsizetype tags = 0;
    QByteArrayView lineBefore;
    for (qsizetype from = 0; from < section.size();) {
        const qsizetype end = EndOfLine(section, from);
        const QByteArrayView line = section.sliced(from, end - from);
        if (StartsWithIgnoringCase(WithoutLeadingBlanks(line), TagStart)) {
            if (line != lineBefore)
                ++tags;
            else if (copies)
                ++*copies;
        }
        if (!line.isEmpty())
            lineBefore = line;
        // Empty lines change nothing: a run of line ends is passed at once.
        from = end + 1;
        while (from < section.size() && IsLineEnd(section[from]))
            ++from;
    }
    return tags;
}

bool HoldsAnotherBlock(QByteArrayView section)
{
    // The first such line is the block's own tag line, wherever a damaged
    // line before it moved it.
    const CommentValue comment = CommentAt(section);
    bool ownTagLine = false;
    for (qsizetype from = 0; from < section.size();) {
        const qsizetype end = EndOfLine(section, from);
        const bool inComment = comment.from >= 0 && from >= comment.from && from < comment.end;
        if (!inComment && TagMarks(section.sliced(from, end - from)) >= 3) {
            if (ownTagLine)
                return true;
            ownTagLine = true;
        }
        from = end;
        while (from < section.size() && IsLineEnd(section[from]))
            ++from;
    }
    return false;
}

} // namespace Rm4Grammar
