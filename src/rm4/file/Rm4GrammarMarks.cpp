// The grammar's rules for single elements, read the same from the file's
// bytes and from a block's text.

#include "rm4/file/Rm4Grammar.h"

#include "rm4/file/Rm4GrammarMatch.h"

#include <algorithm>
#include <cstring>

namespace Rm4Grammar {

namespace {

char16_t At(QByteArrayView text, qsizetype at)
{
    return char16_t(uchar(text[at]));
}

char16_t At(QStringView text, qsizetype at)
{
    return text[at].unicode();
}

// Marks are sought across whole comments of thousands of lines: memchr
// itself, not through Qt's general search, whose call costs more than the
// few bytes between two brackets.
qsizetype IndexOf(QByteArrayView text, char c, qsizetype from)
{
    from = std::max<qsizetype>(from, 0);
    if (from >= text.size())
        return -1;
    const void *const found = std::memchr(text.data() + from, c, std::size_t(text.size() - from));
    return found ? static_cast<const char *>(found) - text.data() : -1;
}

qsizetype IndexOf(QStringView text, char c, qsizetype from)
{
    // Brackets stand a few characters apart in most text: those are looked
    // at here, and Qt's vectored search takes over for a longer stretch.
    constexpr qsizetype kNear = 16;
    const qsizetype nearEnd = std::min(text.size(), std::max<qsizetype>(from, 0) + kNear);
    for (qsizetype at = std::max<qsizetype>(from, 0); at < nearEnd; ++at) {
        if (text[at].unicode() == char16_t(uchar(c)))
            return at;
    }
    return nearEnd >= text.size() ? -1 : text.indexOf(QLatin1Char(c), nearEnd);
}

// The first place at or after `from` where the mark stands, or -1. Every
// mark begins with a bracket or a quote, which has no other letter case.
template <typename View>
qsizetype FindMark(View text, QByteArrayView mark, qsizetype from)
{
    from = std::max<qsizetype>(from, 0);
    // A closing mark is sought by its slash: a comment of a great many
    // opening lines holds a bracket on every line, and no slash.
    if (mark.size() > 1 && mark[1] == '/') {
        for (qsizetype at = IndexOf(text, '/', from + 1); at >= 0; at = IndexOf(text, '/', at + 1)) {
            if (MarkAt(text, at - 1, mark))
                return at - 1;
        }
        return -1;
    }
    for (qsizetype at = IndexOf(text, mark.front(), from); at >= 0; at = IndexOf(text, mark.front(), at + 1)) {
        if (MarkAt(text, at, mark))
            return at;
    }
    return -1;
}

template <typename View>
bool IsLineEndAt(View text, qsizetype at)
{
    return at >= 0 && at < text.size() && (At(text, at) == u'\r' || At(text, at) == u'\n');
}

template <typename View>
qsizetype SkipBlanks(View text, qsizetype at)
{
    while (at < text.size() && (At(text, at) == u' ' || At(text, at) == u'\t'))
        ++at;
    return at;
}

// Whether the quote at `quote` closes an element: "/>" after it, blanks
// between allowed.
template <typename View>
bool ClosesElement(View text, qsizetype quote)
{
    const qsizetype at = SkipBlanks(text, quote + 1);
    return at + 1 < text.size() && At(text, at) == u'/' && At(text, at + 1) == u'>';
}

// Whether the quote at `quote` is a comment's own close as the editor writes
// it: "/>", then its part's closing line on the next line.
template <typename View>
bool ClosesCommentPart(View text, qsizetype quote)
{
    if (!ClosesElement(text, quote))
        return false;
    qsizetype at = SkipBlanks(text, SkipBlanks(text, quote + 1) + 2);
    if (!IsLineEndAt(text, at))
        return at >= text.size();
    while (IsLineEndAt(text, at))
        ++at;
    return MarkAt(text, at, MeditEnd);
}

// Whether the line whose first byte is at `at` is a block's tag line as the
// editor writes it: a TAB, the tag's start, and its close ending the line.
template <typename View>
bool IsTagLineAt(View text, qsizetype at)
{
    if (at >= text.size() || At(text, at) != u'\t' || !MarkAt(text, at + 1, TagStart))
        return false;
    qsizetype end = at;
    while (end < text.size() && !IsLineEndAt(text, end))
        ++end;
    return MarkAt(text, end - ElementEnd.size(), ElementEnd);
}

// Whether the quote at `at` closes a line that is a block's tag line.
template <typename View>
bool ClosesATagLine(View text, qsizetype at)
{
    qsizetype line = at;
    while (line > 0 && !IsLineEndAt(text, line - 1))
        --line;
    return IsTagLineAt(text, line);
}

// The first line from `from` up to `limit` that is a block's tag line, or
// -1.
template <typename View>
qsizetype TagLineFrom(View text, qsizetype from, qsizetype limit)
{
    // Sought by the TAB that begins a tag line: a comment never closed may
    // run over thousands of opening lines, each holding a bracket.
    for (qsizetype tab = IndexOf(text, '\t', std::max<qsizetype>(from - 1, 0)); tab >= 0 && tab + 1 < limit;
         tab = IndexOf(text, '\t', tab + 1)) {
        if (IsLineEndAt(text, tab - 1) && IsTagLineAt(text, tab))
            return tab;
    }
    return -1;
}

// The first line at or after `from` that begins with the mark, or -1.
template <typename View>
qsizetype LineBeginningWith(View text, QByteArrayView mark, qsizetype from)
{
    qsizetype at = FindMark(text, mark, from);
    while (at > 0 && !IsLineEndAt(text, at - 1))
        at = FindMark(text, mark, at + 1);
    return at;
}

// The close of a comment whose text holds a quote (the editor writes its
// text as the user typed it): the first quote after `quote` that closes
// the comment's part, with no opening or closing line between the
// comment's start and it. A quote of another comment's mark or of a
// jump's ends the search: text holding one is no comment's. -1 where none
// closes it.
template <typename View>
qsizetype QuotedTextClose(View text, qsizetype from, qsizetype quote, qsizetype limit)
{
    qsizetype bound = limit;
    for (const QByteArrayView part : {Medit, MeditEnd}) {
        const qsizetype line = LineBeginningWith(text, part, from);
        if (line >= 0)
            bound = std::min(bound, line);
    }
    for (qsizetype at = quote; at >= 0 && at < bound; at = IndexOf(text, '"', at + 1)) {
        if (MarkAt(text, at + 1 - CommentStart.size(), CommentStart) || MarkAt(text, at + 1 - JumpStart.size(), JumpStart))
            return -1;
        // A block's tag line the text runs into closes no comment: the
        // editor writes a comment's close with a blank before "/>".
        if (at > quote && ClosesCommentPart(text, at) && !ClosesATagLine(text, at))
            return at;
    }
    return -1;
}

// Whether a jump's mark, or a block tag's, stands before `at` on its line:
// what follows it there is the jump's address, or the tag's own text,
// whatever it holds.
template <typename View>
bool InAJumpOrTagLine(View text, qsizetype at)
{
    qsizetype line = at;
    while (line > 0 && !IsLineEndAt(text, line - 1))
        --line;
    for (const QByteArrayView mark : {JumpStart, TagStart}) {
        if (FindMark(text.first(at), mark, line) >= 0)
            return true;
    }
    return false;
}

// Where a never-closed value ends that ends as the editor closes a comment,
// blank and "/>", but without the quote: a card lost that one byte, and the
// close is no part of the text. Blanks before it are the text's own.
template <typename View>
qsizetype WithoutQuotelessClose(View text, qsizetype end, qsizetype from)
{
    const bool closes = end - from >= 3 && At(text, end - 1) == u'>' && At(text, end - 2) == u'/'
                        && (At(text, end - 3) == u' ' || At(text, end - 3) == u'\t');
    return closes ? end - 3 : end;
}

template <typename View>
CommentValue CommentIn(View text, qsizetype from)
{
    CommentValue value;
    qsizetype mark = FindMark(text, CommentStart, from);
    while (mark >= 0 && InAJumpOrTagLine(text, mark))
        mark = FindMark(text, CommentStart, mark + 1);
    if (mark < 0)
        return value;
    value.from = mark + CommentStart.size();
    // A value holds no quote, and no second comment. A second comment's mark
    // holds one quote, its last byte: the only one that may stand before the
    // first quote ends right there.
    qsizetype quote = IndexOf(text, '"', value.from);
    const qsizetype markBefore = quote + 1 - CommentStart.size();
    const qsizetype next =
        quote >= 0 && markBefore >= value.from && MarkAt(text, markBefore, CommentStart) ? markBefore : -1;
    const qsizetype limit = next < 0 ? text.size() : next;
    if (quote < 0 || quote > limit)
        quote = limit;
    if (quote < limit && !ClosesElement(text, quote)) {
        const qsizetype close = QuotedTextClose(text, value.from, quote, limit);
        if (close >= 0)
            quote = close;
    }
    value.closed = quote < limit && ClosesElement(text, quote);
    value.end = quote;
    if (value.closed)
        return value;
    // Never closed: it ends with the line before the closing line that
    // closes its part, without that line's end, and before a block's whole
    // tag line: that block is the next one.
    qsizetype end = -1;
    for (qsizetype at = FindMark(text, MeditEnd, value.from); at >= 0 && at < quote;
         at = FindMark(text, MeditEnd, at + 1)) {
        if (IsLineEndAt(text, at - 1)) {
            end = at;
            break;
        }
    }
    const qsizetype tagLine = TagLineFrom(text, value.from, end >= 0 ? end : quote);
    if (tagLine >= 0)
        end = tagLine;
    if (end < 0)
        return value;
    value.end = end;
    if (At(text, value.end - 1) == u'\n')
        --value.end;
    if (IsLineEndAt(text, value.end - 1) && At(text, value.end - 1) == u'\r')
        --value.end;
    value.end = WithoutQuotelessClose(text, std::max(value.end, value.from), value.from);
    return value;
}

// Whether the text, past blanks, begins with a number's first character.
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

CommentValue CommentAt(QByteArrayView text, qsizetype from)
{
    return CommentIn(text, from);
}

CommentValue CommentAt(QStringView text, qsizetype from)
{
    return CommentIn(text, from);
}

QList<JumpElement> JumpElements(QStringView text)
{
    QList<JumpElement> elements;
    qsizetype mark = FindMark(text, JumpStart, 0);
    while (mark >= 0) {
        const qsizetype from = mark + JumpStart.size();
        mark = FindMark(text, JumpStart, from);
        qsizetype end = mark < 0 ? text.size() : mark;
        for (qsizetype at = from; at < end; ++at) {
            if (IsLineEndAt(text, at))
                end = at;
        }
        const QStringView value = text.sliced(from, end - from);
        // The value's own quote closes a whole element, whatever it holds.
        const qsizetype quote = value.indexOf(u'"');
        if (quote >= 0 && ClosesElement(value, quote)) {
            elements.append({from, quote, true});
        } else if (StartsWithNumber(value)) {
            const qsizetype close = FindMark(value, ElementEnd, 0);
            elements.append({from, close < 0 ? value.size() : close, close >= 0});
        }
    }
    return elements;
}

QByteArray EmptyProgram()
{
    QByteArray text;
    text += Medit;
    text += LineEnd;
    text += '\t';
    text += FormatLine;
    text += LineEnd;
    text += MeditEnd;
    text += LineEnd;
    text += Gap;
    return text;
}

} // namespace Rm4Grammar
