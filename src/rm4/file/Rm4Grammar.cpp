#include "rm4/file/Rm4Grammar.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>

#include <QVarLengthArray>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Rm4Grammar {

namespace {

constexpr QByteArrayView kByteOrderMark{"\xEF\xBB\xBF"};
constexpr QByteArrayView kMemWrite{"mem_w"};
// A card leaves a few bytes in place of a gap's line ends; every line the
// editor writes is a whole tag or longer.
constexpr qsizetype kStrayBytesAtMost = 4;
// What a gap held in the editor's text: three CR LF.
constexpr qsizetype kGapBytes = 2 * kGapLineEnds;
// What a block's opening line held in the editor's text, its line end too.
constexpr qsizetype kOpeningBytes = Medit.size() + LineEnd.size();

// Asked of nearly every line: a byte at a time, stopping at the first that
// differs. The marks are ASCII, and no other byte folds to one.
inline bool StartsWithIgnoringCase(QByteArrayView text, QByteArrayView start)
{
    if (text.size() < start.size())
        return false;
    for (qsizetype i = 0; i < start.size(); ++i) {
        if (text[i] != start[i] && AsciiLower(text[i]) != AsciiLower(start[i]))
            return false;
    }
    return true;
}

QByteArrayView WithoutLeadingBlanks(QByteArrayView line)
{
    while (!line.isEmpty() && IsBlank(line.front()))
        line = line.sliced(1);
    return line;
}

// The values of the comments in the text, in file order.
QList<CommentValue> CommentValues(QByteArrayView text)
{
    QList<CommentValue> values;
    for (CommentValue value = CommentAt(text); value.from >= 0; value = CommentAt(text, value.end))
        values.append(value);
    return values;
}

// A line a card left in a gap in place of line-end bytes: a few bytes,
// whichever they are, a bracket as well as any other, but a whole tag.
bool IsStrayLine(QByteArrayView line)
{
    return !line.isEmpty() && line.size() <= kStrayBytesAtMost && !(line.startsWith('<') && line.endsWith('>'));
}

// A block's last line: a Return, or a jump line however its address and
// close stand (a save writes them anew, and the line must read the same
// then).
bool EndsABlock(QByteArrayView line)
{
    return line.startsWith(JumpStart) || line == ReturnLine;
}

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

// A line the writer writes whole: one element (a block's tag line among
// them, whose name may hold brackets), an element holding a value, or a
// line of a POSE's image.
bool IsWholeLine(QByteArrayView line)
{
    if (IsImageLine(line))
        return true;
    const QByteArrayView element = WithoutLeadingBlanks(line);
    if (IsTagLine(element))
        return true;
    if (!element.startsWith('<') || !element.endsWith('>') || element.size() < 3)
        return false;
    // <a ...> or <a>value</a>, no other bracket.
    const qsizetype close = element.indexOf('>');
    if (close == element.size() - 1)
        return element.indexOf('<', 1) < 0;
    const QByteArrayView value = element.sliced(close + 1, element.size() - close - 1);
    const qsizetype end = value.indexOf('<');
    return end >= 0 && value.sliced(end).startsWith("</") && value.indexOf('>') == value.size() - 1
           && value.first(end).indexOf('>') < 0 && element.first(close).indexOf('<', 1) < 0;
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
        if (name.size() == known.size() && name.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether a line is one a block or the header holds: an element the writer
// writes (whatever follows its name), a line of a POSE's image, or blanks.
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

// Whether a line is a block's tag line standing whole: a TAB, then the tag.
bool IsWholeTagLine(QByteArrayView line)
{
    return line.startsWith('\t') && !line.sliced(1).startsWith('\t') && IsTagLine(line.sliced(1));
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

// How many of a block tag's six marks a line holds, in their order, where
// it begins as a tag line does.
qsizetype TagMarks(QByteArrayView line)
{
    static constexpr QByteArrayView kMarks[] = {"\" type=\"", "\" xpos=\"", "\" ypos=\"", "\" bluearrow=\"",
                                                "\" redarrow=\""};
    if (!BeginsAsATag(line))
        return 0;
    const QByteArrayView tag = WithoutLeadingBlanks(line);
    qsizetype found = StartsWithIgnoringCase(tag, TagStart) ? 1 : 0;
    qsizetype at = 0;
    for (const QByteArrayView mark : kMarks) {
        const qsizetype next = tag.indexOf(mark, at);
        if (next >= 0) {
            ++found;
            at = next + mark.size();
        }
    }
    return found;
}

// Whether a line is a block's tag line, whole or with a byte of it
// changed, lost or added: at most one of its marks is broken.
bool IsTagLineOrNearly(QByteArrayView line)
{
    // Five marks take at least 36 bytes, and with at most one broken the
    // blue or the red arrow's stands: most lines are told apart cheaply.
    return line.size() >= 36 && BeginsAsATag(line) && line.contains("arrow=\"") && TagMarks(line) >= 5;
}

// Whether a line is the line that opens a section, or that line with one
// byte changed, lost or added (a lone CR or LF inside it taken out), or
// with bytes put before or after its mark, in any letter case.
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
            read.append(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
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

#if defined(__SSE2__)
// Which of the sixteen bytes at `bytes` are a CR or an LF, one bit each.
unsigned LineEndsAmong16(const char *bytes)
{
    const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
    const __m128i cr = _mm_cmpeq_epi8(loaded, _mm_set1_epi8('\r'));
    const __m128i lf = _mm_cmpeq_epi8(loaded, _mm_set1_epi8('\n'));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(cr, lf)));
}
#endif

// Where the line starting at `from` ends. Every line is passed this way,
// so the bytes are looked at sixteen at a time where the processor can.
qsizetype EndOfLine(QByteArrayView text, qsizetype from)
{
    const char *const data = text.data();
    const qsizetype size = text.size();
    qsizetype at = from;
#if defined(__SSE2__)
    for (; at + 16 <= size; at += 16) {
        if (const unsigned found = LineEndsAmong16(data + at))
            return at + std::countr_zero(found);
    }
#endif
    for (; at < size; ++at) {
        if (IsLineEnd(data[at]))
            return at;
    }
    return size;
}

// Where the line holding the byte before `at` begins: the byte after the
// line end before it, or 0. A card's lone byte is weighed against the whole
// line before it, which may be a POSE's long image line.
qsizetype StartOfLine(QByteArrayView text, qsizetype at)
{
    const char *const data = text.data();
#if defined(__SSE2__)
    for (; at >= 16; at -= 16) {
        // The last line end of the sixteen bytes before `at`.
        if (const unsigned found = LineEndsAmong16(data + at - 16))
            return at + 16 - std::countl_zero(found);
    }
#endif
    while (at > 0 && !IsLineEnd(data[at - 1]))
        --at;
    return at;
}

// Whether taking the bytes from..to out would join one of `marks` (each
// in lower case), in any letter case: the join's two sides each hold a part
// of it. `withLoneBytes`: every lone CR or LF beside it is taken out too, as
// a reading may take each as a byte a card inserted. It is asked at every
// damaged line end, so the bytes around the join are lowered into a buffer
// of their own rather than a new array.
bool JoinsAMark(QByteArrayView text, qsizetype from, qsizetype to, std::initializer_list<QByteArrayView> marks,
                bool withLoneBytes = false)
{
    constexpr qsizetype kLongestMark = 32;
    std::array<char, 2 * kLongestMark> buffer;
    const auto lone = [&text](qsizetype at) {
        return (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))
               || (text[at] == '\n' && (at == 0 || text[at - 1] != '\r'));
    };
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    qsizetype size = 0;
    const auto copy = [&](qsizetype begin, qsizetype end) {
        for (qsizetype at = begin; at < end; ++at) {
            if (!withLoneBytes || !lone(at))
                buffer[std::size_t(size++)] = lower(text[at]);
        }
    };
    copy(std::max<qsizetype>(from - kLongestMark, 0), from);
    const qsizetype joinAt = size;
    copy(to, to + std::min<qsizetype>(text.size() - to, kLongestMark));
    const QByteArrayView joined(buffer.data(), size);
    for (const QByteArrayView mark : marks) {
        // Only a mark that begins before the join and ends after it.
        for (qsizetype at = joined.indexOf(mark, std::max<qsizetype>(joinAt - mark.size() + 1, 0));
             at >= 0 && at < joinAt; at = joined.indexOf(mark, at + 1)) {
            if (joinAt < at + mark.size())
                return true;
        }
    }
    return false;
}

// The two lines as one, in `buffer` where they fit.
QByteArrayView JoinedLines(QByteArrayView before, QByteArrayView after, QVarLengthArray<char, 256> &buffer)
{
    buffer.clear();
    buffer.append(before.data(), before.size());
    buffer.append(after.data(), after.size());
    return QByteArrayView(buffer.constData(), buffer.size());
}

// Whether the line at `from` is the one after a "<medit>" line.
bool FollowsAMeditLine(QByteArrayView text, qsizetype from)
{
    if (!text.first(from).endsWith(LineEnd))
        return false;
    const qsizetype end = from - LineEnd.size();
    qsizetype start = end;
    while (start > 0 && !IsLineEnd(text[start - 1]))
        --start;
    const QByteArrayView line = text.sliced(start, end - start);
    if (line == Medit)
        return true;
    // Read across one lone CR or LF a card put into it.
    if (start < 2 || IsLineEnd(text[start - 2]) || line.size() >= Medit.size())
        return false;
    qsizetype before = start - 1;
    while (before > 0 && !IsLineEnd(text[before - 1]))
        --before;
    QVarLengthArray<char, 256> buffer;
    return JoinedLines(text.sliced(before, start - 1 - before), line, buffer) == Medit;
}

// Whether the one byte at `at`, a lone CR or LF between two lines, stands
// inside a line that reads whole without it, as a card leaves a byte it
// inserted or put in place of another: the line before it alone reads as
// no whole line. The marks the grammar finds on the lines as they stand
// (a comment's start, the end of a tag part, a POSE's speed line, a
// block's tag but on its own line) are never joined: read so, a save would
// hold a mark this reading never weighed.
bool JoinsAWholeLine(QByteArrayView text, qsizetype at)
{
    if (at == 0 || at + 1 >= text.size() || IsLineEnd(text[at - 1]) || IsLineEnd(text[at + 1]))
        return false;
    const qsizetype from = StartOfLine(text, at);
    const QByteArrayView before = text.sliced(from, at - from);
    if (IsWholeLine(before))
        return false;
    const QByteArrayView after = text.sliced(at + 1, EndOfLine(text, at + 1) - at - 1);
    // A line that opens a place stays one; a byte before it is no part of it.
    if (after == Medit || after == EndMarker)
        return false;
    if (JoinsAMark(text, at, at + 1, {CommentStart, MeditEnd, ServoEnableStart, kMemWrite}))
        return false;
    // A block's tag is read only on the line after its "<medit>" line, so
    // joined there it makes no mark another reading would weigh.
    if (JoinsAMark(text, at, at + 1, {TagStart}) && !FollowsAMeditLine(text, from))
        return false;
    QVarLengthArray<char, 256> buffer;
    return IsWholeLine(JoinedLines(before, after, buffer));
}

// Where the line at `from` ends, read across one lone CR or LF inside it
// where the line reads whole without it.
qsizetype LogicalLineEnd(QByteArrayView text, qsizetype from)
{
    const qsizetype end = EndOfLine(text, from);
    return end < text.size() && JoinsAWholeLine(text, end) ? EndOfLine(text, end + 1) : end;
}

// The line at `from`, read so: in the text, or joined in the buffer.
QByteArrayView LogicalLineAt(QByteArrayView text, qsizetype from, QVarLengthArray<char, 256> &buffer)
{
    const qsizetype end = EndOfLine(text, from);
    const QByteArrayView line = text.sliced(from, end - from);
    if (end >= text.size() || !JoinsAWholeLine(text, end))
        return line;
    return JoinedLines(line, text.sliced(end + 1, EndOfLine(text, end + 1) - end - 1), buffer);
}

// A stretch of line ends measured: what each run of CRs before an LF, and
// each lone CR, may stand for.
struct Measured : Bounds
{
    qsizetype units = 0;
    // Units that are a lone CR or LF, and those that end in an LF.
    qsizetype lone = 0;
    qsizetype withLf = 0;
    // The CRs of runs before an LF beyond each run's own: each may be a
    // byte a card put in place of another.
    qsizetype extraCrs = 0;
    bool plain = true;
    // A lone CR or LF stands beside a CR LF: a card may have inserted it,
    // and it joins nothing.
    bool endsInLoneCrAfterCrLf = false;
};

// `textMode`: the file holds no plain CR LF; it went through text mode
// whole, and every run of CRs before an LF is one line end.
Measured Measure(QByteArrayView stretch, bool insideALine, bool textMode)
{
    Measured m;
    // The line ends nearly every line has, and the empty lines of a gap or
    // a comment: CR LF alone.
    qsizetype crLfs = 0;
    while (2 * crLfs + 1 < stretch.size() && stretch[2 * crLfs] == '\r' && stretch[2 * crLfs + 1] == '\n')
        ++crLfs;
    if (2 * crLfs == stretch.size()) {
        m += Bounds{crLfs, crLfs, crLfs, 2 * crLfs, 2 * crLfs, 2 * crLfs};
        m.units = m.withLf = crLfs;
        return m;
    }
    struct Unit
    {
        qsizetype crs = 0;
        bool lf = false;
    };
    QVarLengthArray<Unit, 8> units;
    for (qsizetype i = 0; i < stretch.size();) {
        Unit unit;
        while (i < stretch.size() && stretch[i] == '\r') {
            ++unit.crs;
            ++i;
        }
        if (i < stretch.size()) {
            unit.lf = true;
            ++i;
            units.append(unit);
        } else {
            // Lone CRs, one unit each.
            for (qsizetype cr = 0; cr < unit.crs; ++cr)
                units.append(Unit{1, false});
        }
    }
    bool hasCrLf = false;
    for (const Unit &unit : units)
        hasCrLf = hasCrLf || (unit.lf && unit.crs == 1);
    m.units = units.size();
    for (const Unit &unit : units) {
        const bool lone = !unit.lf || unit.crs == 0;
        m.lone += lone ? 1 : 0;
        m.withLf += lone ? 0 : 1;
        // Each as {fewest, fewestKept, most, shortest, shortestKept, longest}.
        if (unit.lf && unit.crs == 1) {
            m += Bounds{1, 1, 1, 2, 2, 2};
        } else if (!lone) {
            // CRs put before an LF, or line ends cut to lone CRs above it.
            m.plain = false;
            m.extraCrs += unit.crs - 1;
            m += Bounds{1, 1, textMode ? 1 : unit.crs, 2, 2, textMode ? unit.crs + 1 : 2 * unit.crs};
        } else {
            // A cut line end, a byte a card put in place of another, or
            // one it inserted beside a line end or inside a line.
            m.plain = false;
            const qsizetype inserted = hasCrLf || (insideALine && units.size() == 1) ? 0 : 1;
            m += Bounds{inserted, 1, 1, inserted, 1, 2};
        }
    }
    m.endsInLoneCrAfterCrLf = units.size() >= 2 && !units.last().lf && units.at(units.size() - 2).lf
                              && units.at(units.size() - 2).crs == 1;
    return m;
}

// Whether the stretch from..to stands inside a line: the byte before it
// ends no line (a line ends with a tag's bracket or a POSE's data) and the
// byte after it begins none (a line begins with a tag or a TAB).
bool InsideALine(QByteArrayView text, qsizetype from, qsizetype to)
{
    if (from == 0 || to >= text.size())
        return false;
    return text[from - 1] != '>' && text[to] != '<' && text[to] != '\t';
}

// The part of a line before a jump's address: a save writes the address,
// and what a card left after it on the line, anew.
QByteArrayView BeforeAJump(QByteArrayView line)
{
    for (qsizetype at = line.indexOf('<'); at >= 0; at = line.indexOf('<', at + 1)) {
        if (StartsWithIgnoringCase(line.sliced(at), JumpStart))
            return line.first(at);
    }
    return line;
}

// Whether taking the stretch out, and any lone CR or LF beside it, would
// join one of the marks places are found by: read so, the text would hold
// a place the grammar never weighed, and the save, read back, would be read
// otherwise.
bool JoiningMakesAMark(QByteArrayView text, qsizetype from, qsizetype to)
{
    return JoinsAMark(text, from, to,
                      {Medit, CommentStart, ServoEnableStart, EndMarker, JumpStart, MeditEnd, TagStart, kMemWrite},
                      true);
}

// What a line is, where it matters to the places.
enum class Opening { Nothing, Medit, EndMarker };

// What the line at `at` opens, read across a lone CR or LF inside it as
// the line's own reading does.
Opening OpeningAt(QByteArrayView text, qsizetype at)
{
    // Both marks begin with a bracket; past the longer one and a byte, a
    // line is neither, nor the start of one.
    if (at >= text.size() || text[at] != '<')
        return Opening::Nothing;
    const QByteArrayView head = text.sliced(at).first(std::min(text.size() - at, EndMarker.size() + 1));
    const qsizetype end = at + EndOfLine(head, 0);
    const QByteArrayView line = text.sliced(at, end - at);
    // The end marker is its bytes after a gap; what a card left after them
    // on its line is no part of the program.
    for (const auto &[mark, opening] :
         {std::pair{Medit, Opening::Medit}, std::pair{EndMarker, Opening::EndMarker}}) {
        if (line == mark || (opening == Opening::EndMarker && line.startsWith(mark)))
            return opening;
        QVarLengthArray<char, 256> joined;
        if (line.size() < mark.size() && mark.startsWith(line) && end < text.size() && JoinsAWholeLine(text, end)
            && LogicalLineAt(text, at, joined) == mark)
            return opening;
    }
    return Opening::Nothing;
}

// Whether the file ends with one byte that is no line end, the end marker
// and nothing but line ends, from `at` on.
bool IsEndMarkerAfterAByte(QByteArrayView text, qsizetype at)
{
    if (at >= text.size() || IsLineEnd(text[at]) || !text.sliced(at + 1).startsWith(EndMarker))
        return false;
    const QByteArrayView after = text.sliced(at + 1 + EndMarker.size());
    return std::all_of(after.begin(), after.end(), [](char c) { return IsLineEnd(c); });
}

// Whether the line at `at` holds its mark as it stands, not only read
// across a lone CR or LF inside it.
bool StandsWhole(QByteArrayView text, qsizetype at)
{
    const qsizetype end = EndOfLine(text, at);
    return end - at >= Medit.size() && (StartsWithIgnoringCase(text.sliced(at), Medit) || text.sliced(at).startsWith(EndMarker));
}

// One stretch of line ends the scan went past, and the line before it.
struct Passed
{
    qsizetype lineFrom = 0;
    qsizetype from = 0;
    qsizetype to = 0;
    Measured measured;
    // The damage it was listed as, -1 for none.
    qsizetype damage = -1;
};

// The last stretches passed, oldest first: enough for the stray lines of a
// gap. Every line passes through it, so it is a ring that never allocates.
class RecentStretches
{
public:
    static constexpr qsizetype kKept = 16;

    // The newest, made in place of the oldest once the ring is full.
    Passed &Push()
    {
        if (mSize < kKept)
            ++mSize;
        else
            mFirst = (mFirst + 1) % kKept;
        Passed &newest = mItems[std::size_t((mFirst + mSize - 1) % kKept)];
        newest = Passed{};
        return newest;
    }
    qsizetype size() const { return mSize; }
    bool isEmpty() const { return mSize == 0; }
    const Passed &at(qsizetype k) const { return mItems[std::size_t((mFirst + k) % kKept)]; }
    const Passed &last() const { return at(mSize - 1); }

private:
    std::array<Passed, kKept> mItems{};
    qsizetype mFirst = 0;
    qsizetype mSize = 0;
};

// The line ends and stray lines before a place: from the end of the last
// line that is no stray byte of a gap up to the place.
struct Region : Bounds
{
    qsizetype from = 0;
    // Whether a stray line stands in it.
    bool stray = false;
    // How many of the passed stretches it holds, the last ones.
    qsizetype stretches = 0;
    bool plain = true;
    // The line before the region, which tells whether an end-marker line
    // after it may be a block's own wait line, and the stray lines after
    // it, joined: a card's lone CR or LF may have cut its end off.
    QByteArrayView lastLine;
    QByteArray strayText;
};

// A place where the end marker may stand, decided once every section is.
struct EndMarkerCandidate
{
    qsizetype at = 0;
    Region region;
    // The line ends just before the line that any reading gives it.
    qsizetype fewest = 0;
};

class Scanner
{
public:
    Scanner(const QByteArray &file, Program &program)
        : mFile(file)
        , mText(QByteArrayView(file).sliced(program.marks))
        , mProgram(program)
        , mComments(CommentValues(mText))
    {
    }

    void Run();

private:
    qsizetype FileAt(qsizetype at) const { return mProgram.marks + at; }
    bool InComment(qsizetype at);
    // Inside a comment closed by its quote: the reader takes it whole.
    bool InClosedComment(qsizetype at) { return InComment(at) && mComments.at(mComment).closed; }
    // The stretches passed from the k-th back, and the lines between them
    // that `isStray` takes for stray lines, before a place.
    template <typename IsStray>
    Region GapBefore(qsizetype place, qsizetype k, IsStray isStray) const;
    Region RegionBefore(qsizetype place) const;
    bool TagLineFollows(qsizetype medit) const;
    // Whether the "<medit>" line at `medit` opens nothing: only empty lines
    // and stray lines stand between it and the opening line of a block
    // whose tag line follows, whole or nearly. The editor never writes a
    // section without its tag line; a stray opening line takes no jump from
    // the block after it.
    bool IsStrayOpening(qsizetype medit) const;
    // Whether the "<medit>" line at `medit`, after the line ends from
    // `from` that end the line at `lineBefore`, opens a POSE's servo
    // enables.
    bool PoseEnablesFollow(qsizetype lineBefore, qsizetype from, qsizetype medit) const;
    // Whether a block's whole tag line at `at` is another block's than the
    // last place's: some line of a block stands between that place's
    // opening line and it.
    bool OpensASection(qsizetype at);
    // JoinsAWholeLine at a place of the text, remembered: the scan and the
    // weighing of the line before ask it of the same lone byte.
    bool Joins(qsizetype at);
    // The line at `at` as it is read, across a lone byte inside it.
    QByteArrayView LineAt(qsizetype at, QVarLengthArray<char, 256> &buffer);
    // Where the block whose whole tag line stands at `tag` opens: at the
    // line before it where that is its opening line, whole or damaged, else
    // at the tag line itself.
    qsizetype OpeningOf(qsizetype tag, qsizetype lineBefore) const;
    // The line ends and stray lines before that opening, back to the last
    // line of a block: stray lines of any length and any bytes.
    Region StrayRegionBefore(qsizetype opening) const;
    // A region before a place that must be a gap, taken as one.
    static void TakeAsAGap(Region &region);
    bool InCommentAt(qsizetype at) const;
    // Lists the block's opening line, from `at` to its tag line at `tag`, as
    // a damage a save writes anew, where it is not the editor's own.
    void TakeOpening(qsizetype at, qsizetype tag);
    // The place after the region, its gap listed as a damage where the
    // bytes show it damaged; the caller puts it among the places.
    Place TakeGap(const Region &region, qsizetype at, bool endMarker);
    void ChooseEndMarker();
    // A last line that is the start of the end marker's, after a gap: a
    // file cut inside its end marker.
    void TakeCutEndMarker(qsizetype lastLine);
    qsizetype FirstEndMarker(qsizetype first) const;
    bool EndsAt(const EndMarkerCandidate &candidate, bool last, qsizetype sectionEnd) const;
    bool NothingButEndMarkersUpTo(qsizetype from, qsizetype to) const;

    const QByteArray &mFile;
    QByteArrayView mText;
    Program &mProgram;
    QList<CommentValue> mComments;
    qsizetype mComment = 0;
    RecentStretches mPassed;
    QList<EndMarkerCandidate> mCandidates;
    std::array<std::pair<qsizetype, bool>, 2> mJoins{{{-1, false}, {-1, false}}};
    bool mTextMode = false;
    // How many lines of a block or the header stand after the last place's
    // opening line (two are enough to tell).
    int mLinesAfterOpening = 0;
    // Where the first of them begins, after an opening line; -1 where the
    // tag line opened the place. Weighed only where a tag line follows it.
    qsizetype mFirstLineAfterOpening = -1;
    // Where the last place's own first lines end (its opening line and the
    // line after it, its tag): no stray line stands before; and whether
    // that line is yet to come.
    qsizetype mOwnLinesEnd = 0;
    bool mAwaitTagLine = true;
    // The last "<medit>" line found stray in a gap: the gap after it takes
    // it among its stray lines.
    qsizetype mStrayOpening = -1;
};

bool Scanner::InComment(qsizetype at)
{
    while (mComment < mComments.size() && mComments.at(mComment).end <= at)
        ++mComment;
    // A comment ends with its section: a place inside it starts another.
    return mComment < mComments.size() && mComments.at(mComment).from <= at
           && FileAt(mComments.at(mComment).from) > mProgram.places.last().at;
}

template <typename IsStray>
Region Scanner::GapBefore(qsizetype place, qsizetype k, IsStray isStray) const
{
    Region region;
    region.from = place;
    for (; k >= 0; --k) {
        const Passed &passed = mPassed.at(k);
        region.from = passed.from;
        region += passed.measured;
        region.plain = region.plain && passed.measured.plain;
        ++region.stretches;
        const QByteArrayView line = mText.sliced(passed.lineFrom, passed.from - passed.lineFrom);
        if (!isStray(k, passed, line, region)) {
            region.lastLine = line;
            break;
        }
        region.plain = false;
        region.stray = true;
        region.longest += line.size();
        region.from = passed.lineFrom;
        region.strayText.prepend(line.data(), line.size());
    }
    return region;
}

Region Scanner::RegionBefore(qsizetype place) const
{
    // The file's first line has no gap above it. A card leaves bytes in a
    // gap's line ends: a short line that a whole gap follows is the
    // section's last.
    Region region = GapBefore(place, mPassed.size() - 1,
                              [this](qsizetype k, const Passed &passed, QByteArrayView line, const Region &region) {
                                  const bool afterStrayOpening = mStrayOpening >= 0 && passed.lineFrom >= mStrayOpening;
                                  return k > 0 && passed.lineFrom > 0
                                         && (IsStrayLine(line) || passed.lineFrom == mStrayOpening)
                                         && (region.most < kGapLineEnds || afterStrayOpening);
                                  });
    // The gap around a stray opening line held the editor's three line
    // ends: the line and the line ends beside it were put in.
    if (mStrayOpening >= 0 && mStrayOpening >= region.from)
        TakeAsAGap(region);
    return region;
}

bool Scanner::TagLineFollows(qsizetype medit) const
{
    // The "<medit>" line may be read across a byte a card left inside it.
    qsizetype next = LogicalLineEnd(mText, medit);
    while (next < mText.size() && IsLineEnd(mText[next]))
        ++next;
    // A line as long as the tag's start begins as it does read across such
    // a byte.
    const qsizetype end = EndOfLine(mText, next);
    const QByteArrayView line = WithoutLeadingBlanks(mText.sliced(next, end - next));
    if (line.size() >= TagStart.size())
        return StartsWithIgnoringCase(line, TagStart);
    QVarLengthArray<char, 256> joined;
    if (StartsWithIgnoringCase(WithoutLeadingBlanks(LogicalLineAt(mText, next, joined)), TagStart))
        return true;
    // Or across a lone CR or LF a card put in place of one of the start's
    // bytes: the bytes on either side of it are the start's own.
    if (end + 1 >= mText.size() || IsLineEnd(mText[end + 1]))
        return false;
    const QByteArrayView after = mText.sliced(end + 1);
    return StartsWithIgnoringCase(TagStart, line) && StartsWithIgnoringCase(after, TagStart.sliced(line.size() + 1));
}

bool Scanner::IsStrayOpening(qsizetype medit) const
{
    qsizetype lineFrom = medit;
    // Read across a lone CR or LF a card left inside it, as the save writes
    // the line.
    qsizetype lineEnd = LogicalLineEnd(mText, medit);
    if (lineEnd >= mText.size() || lineEnd - medit > Medit.size() + 1)
        return false;
    // Past the stray lines a card left, the next one opens a section as it
    // would after a gap. Those lines are left out of the save, whose gap
    // then holds the line ends on either side of them.
    qsizetype lineEndsPassed = 0;
    for (;;) {
        qsizetype next = lineEnd;
        while (next < mText.size() && IsLineEnd(mText[next]))
            ++next;
        if (OpeningAt(mText, next) == Opening::Medit) {
            // A block's: its tag line, whole or nearly, follows it. A
            // comment's text may hold "<medit>" lines after empty lines;
            // those stand as the file holds them.
            qsizetype tag = EndOfLine(mText, next);
            while (tag < mText.size() && IsLineEnd(mText[tag]))
                ++tag;
            // The block's reading leaves text before the tag's bracket out,
            // and writes a tag it reads anywhere in the line whole: the tag
            // line is asked of as the save writes it.
            const QByteArrayView tagLine = mText.sliced(tag, EndOfLine(mText, tag) - tag);
            const qsizetype bracket = tagLine.indexOf('<');
            if (!tagLine.contains(TagStart) && !IsTagLineOrNearly(tagLine)
                && (bracket <= 0 || !IsTagLineOrNearly(tagLine.sliced(bracket))))
                return false;
            const Measured run = Measure(mText.sliced(lineEnd, next - lineEnd), false, mTextMode);
            return (run.fewest >= 2 && !PoseEnablesFollow(lineFrom, lineEnd, next))
                   || (lineEndsPassed + run.most >= 2 && TagLineFollows(next));
        }
        const qsizetype end = EndOfLine(mText, next);
        if (next == mText.size() || !IsStrayLine(mText.sliced(next, end - next)))
            return false;
        lineEndsPassed += Measure(mText.sliced(lineEnd, next - lineEnd), false, mTextMode).most;
        lineFrom = next;
        lineEnd = end;
    }
}

bool Scanner::PoseEnablesFollow(qsizetype lineBefore, qsizetype from, qsizetype medit) const
{
    // A POSE writes its servo enables in a "<medit>" part of their own right
    // after its speed or wait line, and no block starts with them: line
    // ends there that hold no gap as the robot finds one (CR LF CR LF) are
    // that line's, damaged.
    if (mText.sliced(from, medit - from).contains(Gap) || lineBefore >= from)
        return false;
    qsizetype next = EndOfLine(mText, medit);
    while (next < mText.size() && IsLineEnd(mText[next]))
        ++next;
    return StartsWithIgnoringCase(WithoutLeadingBlanks(mText.sliced(next, EndOfLine(mText, next) - next)),
                                  ServoEnableStart);
}

bool Scanner::InCommentAt(qsizetype at) const
{
    const auto after = std::upper_bound(mComments.cbegin(), mComments.cend(), at,
                                        [](qsizetype at, const CommentValue &value) { return at < value.from; });
    return after != mComments.cbegin() && std::prev(after)->end > at
           && FileAt(std::prev(after)->from) > mProgram.places.last().at;
}

bool Scanner::Joins(qsizetype at)
{
    for (const auto &[place, joins] : mJoins) {
        if (place == at)
            return joins;
    }
    const bool joins = JoinsAWholeLine(mText, at);
    mJoins[1] = mJoins[0];
    mJoins[0] = {at, joins};
    return joins;
}

QByteArrayView Scanner::LineAt(qsizetype at, QVarLengthArray<char, 256> &buffer)
{
    const qsizetype end = EndOfLine(mText, at);
    const QByteArrayView line = mText.sliced(at, end - at);
    if (end >= mText.size() || !Joins(end))
        return line;
    return JoinedLines(line, mText.sliced(end + 1, EndOfLine(mText, end + 1) - end - 1), buffer);
}

bool Scanner::OpensASection(qsizetype at)
{
    if (mLinesAfterOpening == 0 || at >= mText.size())
        return false;
    // The line as a save reads it, across a lone byte it holds that reads
    // whole without it; most lines hold none and are read where they stand.
    QVarLengthArray<char, 256> joined;
    QByteArrayView line = LineAt(at, joined);
    // One stray line a card put between an opening line and its block's tag
    // line (no mark of a tag in it: an opening line doubled, a line copied)
    // is the block's: the opening it follows, not the tag line, starts the
    // block the jumps name.
    if (IsWholeTagLine(line)) {
        if (mLinesAfterOpening == 1 && mFirstLineAfterOpening >= 0) {
            QVarLengthArray<char, 256> first;
            return TagMarks(LineAt(mFirstLineAfterOpening, first)) > 0;
        }
        return true;
    }
    // A tag line a byte off may be the section's own, cut in two: only
    // after another line of the block is it another block's. A lone CR or
    // LF inside it may be a byte a card put in, which a save leaves out:
    // it is read across those too, up to a whole tag line, which opens a
    // block of its own.
    if (mLinesAfterOpening < 2)
        return false;
    qsizetype lineEnd = EndOfLine(mText, at);
    if (line.size() != lineEnd - at)
        lineEnd = EndOfLine(mText, lineEnd + 1);
    for (qsizetype joins = 0;; ++joins) {
        if (IsTagLineOrNearly(line))
            return true;
        if (joins == kStrayBytesAtMost || lineEnd + 1 >= mText.size() || IsLineEnd(mText[lineEnd + 1]))
            return false;
        const qsizetype nextEnd = EndOfLine(mText, lineEnd + 1);
        const QByteArrayView next = mText.sliced(lineEnd + 1, nextEnd - lineEnd - 1);
        if (IsWholeTagLine(next))
            return false;
        if (joined.isEmpty())
            joined.append(line.data(), line.size());
        joined.append(next.data(), next.size());
        line = QByteArrayView(joined.constData(), joined.size());
        lineEnd = nextEnd;
    }
}

qsizetype Scanner::OpeningOf(qsizetype tag, qsizetype lineBefore) const
{
    // The line before may hold a lone CR or LF the scan read across.
    const qsizetype lineEnd = mPassed.isEmpty() ? tag : mPassed.last().from;
    // The end marker's line, whatever follows it there, is no opening.
    if (lineBefore < lineEnd && lineBefore >= mOwnLinesEnd && FileAt(lineBefore) > mProgram.places.last().at
        && !mText.sliced(lineBefore).startsWith(EndMarker)
        && IsOpeningLineOrNearly(mText.sliced(lineBefore, lineEnd - lineBefore)))
        return lineBefore;
    return tag;
}

Region Scanner::StrayRegionBefore(qsizetype opening) const
{
    qsizetype k = mPassed.size() - 1;
    while (k >= 0 && mPassed.at(k).to > opening)
        --k;
    Region region = GapBefore(opening, k, [&](qsizetype, const Passed &passed, QByteArrayView line, const Region &) {
        return passed.lineFrom >= mOwnLinesEnd && !InCommentAt(passed.lineFrom) && !IsProgramLine(line);
    });
    TakeAsAGap(region);
    return region;
}

void Scanner::TakeAsAGap(Region &region)
{
    // Line ends alone, as many as the editor writes or more, are a whole
    // gap. Else the gap held the editor's three line ends: what stands in
    // their place was put in, or they were cut.
    if (!region.plain || region.most < kGapLineEnds) {
        region.plain = false;
        region.shortest = std::min(region.shortest, kGapBytes);
        region.longest = std::max(region.longest, kGapBytes);
        region.most = std::max(region.most, kGapLineEnds);
    }
}

void Scanner::TakeOpening(qsizetype at, qsizetype tag)
{
    const QByteArrayView opening = mText.sliced(at, tag - at);
    if (opening.size() == kOpeningBytes && opening.startsWith(Medit) && opening.endsWith(LineEnd))
        return;
    // What was listed inside it (a lone byte the line read across) is part
    // of it now.
    QList<Damage> &damages = mProgram.damages;
    while (!damages.isEmpty() && damages.last().from >= FileAt(at))
        damages.removeLast();
    Damage damage;
    damage.kind = Damage::Kind::Opening;
    damage.from = FileAt(at);
    damage.to = FileAt(tag);
    damage.fewest = damage.fewestKept = damage.most = 1;
    damage.usual = damage.shortest = damage.shortestKept = damage.longest = kOpeningBytes;
    damages.append(damage);
}

Place Scanner::TakeGap(const Region &region, qsizetype at, bool endMarker)
{
    // A stray opening line is taken by the first gap after it.
    mStrayOpening = -1;
    Place place;
    place.at = FileAt(at);
    place.endMarker = endMarker;
    QList<Damage> &damages = mProgram.damages;
    // The stretches of the gap were listed as damages of their own.
    const auto first = std::lower_bound(damages.begin(), damages.end(), FileAt(region.from),
                                        [](const Damage &d, qsizetype from) { return d.from < from; });
    auto end = first;
    while (end != damages.end() && end->to <= place.at)
        ++end;
    const qsizetype index = first - damages.begin();
    const qsizetype listed = end - first;
    damages.erase(first, end);

    Damage gap;
    gap.kind = Damage::Kind::Gap;
    gap.place = Damage::Place::BeforeSection;
    gap.from = FileAt(region.from);
    gap.to = place.at;
    place.strayBytes = region.stray;
    Bounds bounds;
    if (region.plain) {
        // A whole gap: the section before keeps every line end but its two,
        // as another program may have written more. Two line ends alone
        // leave the section without its own: a line end may have been lost.
        place.before = place.at - Gap.size();
        const qsizetype bytes = gap.to - gap.from;
        gap.usual = bounds.shortest = bounds.longest = bytes;
        (bytes < kGapBytes ? bounds.longest : bounds.shortest) = kGapBytes;
        bounds.shortestKept = bounds.shortest;
    } else {
        // A damaged gap: the section before keeps its last line end.
        bounds = region;
        gap.usual = std::clamp(kGapBytes, bounds.shortest, bounds.longest);
        place.before = gap.from;
        place.lineEndAdded = true;
    }
    static_cast<BoundsOf<qint32> &>(gap) = bounds;
    if (bounds.shortest != bounds.longest || gap.usual != gap.to - gap.from) {
        place.gap = index;
        damages.insert(index, gap);
    }
    // The places after it (only an end marker's is taken after them) count
    // the damages one further on or back.
    const qsizetype moved = (place.gap >= 0 ? 1 : 0) - listed;
    for (auto later = mProgram.places.rbegin(); later != mProgram.places.rend() && later->at > place.at; ++later) {
        if (later->gap >= 0)
            later->gap += moved;
    }
    return place;
}

// Whether some line end of the text is a CR LF without a CR before it.
bool HasPlainCrLf(QByteArrayView text)
{
    for (qsizetype at = text.indexOf("\r\n"); at >= 0; at = text.indexOf("\r\n", at + 2)) {
        if (at == 0 || text[at - 1] != '\r')
            return true;
    }
    return false;
}

void Scanner::Run()
{
    mTextMode = !HasPlainCrLf(mText);
    Place header;
    header.at = header.before = mProgram.marks;
    mProgram.places.append(header);
    mProgram.lastLineEnd = mFile.size();
    qsizetype lineFrom = 0;
    for (qsizetype i = 0; i < mText.size();) {
        if (!IsLineEnd(mText[i])) {
            i = EndOfLine(mText, i);
            continue;
        }
        const qsizetype from = i;
        while (i < mText.size() && IsLineEnd(mText[i]))
            ++i;
        const qsizetype to = i;
        if (mAwaitTagLine) {
            mOwnLinesEnd = EndOfLine(mText, to);
            mAwaitTagLine = false;
        }

        // A lone byte inside a line that reads whole without it is no line
        // end at all.
        const bool inComment = InComment(from);
        if (to - from == 1 && lineFrom < from && !inComment && Joins(from)) {
            Damage joined;
            joined.kind = Damage::Kind::Joined;
            joined.from = FileAt(from);
            joined.to = FileAt(to);
            joined.longest = 2;
            mProgram.damages.append(joined);
            continue;
        }

        Passed &passed = mPassed.Push();
        passed.lineFrom = lineFrom;
        passed.from = from;
        passed.to = to;
        // Whether a CR LF stands inside a line changes nothing of it.
        const bool crLf = to - from == 2 && mText[from] == '\r' && mText[from + 1] == '\n';
        passed.measured = Measure(mText.sliced(from, to - from),
                                  !crLf && !inComment && InsideALine(mText, from, to)
                                      && !JoiningMakesAMark(mText, from, to),
                                  mTextMode);
        const qsizetype lineBefore = lineFrom;
        lineFrom = to;
        if (to == mText.size()) {
            mProgram.lastLineEnd = FileAt(from);
            mProgram.closingLineEnds = passed.measured.most;
        }

        // No place is taken from here on but by a branch that goes on to
        // the next line: whether the next line is inside a comment is
        // asked once.
        const bool nextInComment = to < mText.size() && InComment(to);
        Opening opening = to < mText.size() ? OpeningAt(mText, to) : Opening::Nothing;
        // Inside a comment a lone CR or LF is the comment's text, never a
        // byte a card put into a mark: a line read whole only across one
        // opens nothing there.
        if (opening != Opening::Nothing && nextInComment && !StandsWhole(mText, to))
            opening = Opening::Nothing;
        // After one line end and a line no card left, no gap stands: what
        // the region would hold opens nothing, and it is not weighed.
        const bool gapMayStand =
            opening != Opening::Nothing && from > 0
            && (passed.measured.most >= 2 || IsStrayLine(mText.sliced(lineBefore, from - lineBefore)));
        const Region region = gapMayStand ? RegionBefore(to) : Region{};
        const bool afterALine = opening != Opening::Nothing && from > 0 && (!gapMayStand || region.from > 0);
        if (opening == Opening::Medit && afterALine) {
            // Line ends that any reading makes a gap start a section (a save
            // would write them so), and so does a damaged gap before a
            // block's tag line, but in a comment closed by its quote: that
            // line is the comment's text.
            const bool opens = (passed.measured.fewest >= 2 && !PoseEnablesFollow(lineBefore, from, to))
                               || (region.most >= 2 && !InClosedComment(to) && TagLineFollows(to));
            // After a block's last line, a "<medit>" line opens the next
            // block, whatever is left of the gap between: no block's line
            // follows its jump or its Return.
            const bool afterLastLine = !opens && !nextInComment && mProgram.places.size() > 1
                                       && lineBefore >= mOwnLinesEnd
                                       && EndsABlock(mText.sliced(lineBefore, from - lineBefore));
            if ((opens || afterLastLine) && !nextInComment && IsStrayOpening(to)) {
                mStrayOpening = to;
            } else if (opens || afterLastLine) {
                Region gap = afterLastLine ? RegionBefore(to) : region;
                if (afterLastLine)
                    TakeAsAGap(gap);
                mProgram.places.append(TakeGap(gap, to, false));
                mLinesAfterOpening = 0;
                mOwnLinesEnd = EndOfLine(mText, to);
                mAwaitTagLine = true;
                continue;
            }
        }
        // A whole tag line says more of where a block starts than the
        // marks before it: it is a block of its own, whatever its opening
        // line and the gap before hold.
        // A stray opening line whose next block's opening follows is none
        // of a tag line read across the bytes between them.
        if (opening == Opening::Nothing && from > 0 && !nextInComment && OpensASection(to)
            && !(mStrayOpening >= 0 && lineBefore == mStrayOpening)) {
            const qsizetype at = OpeningOf(to, lineBefore);
            const Region stray = StrayRegionBefore(at);
            Place place = TakeGap(stray, at, false);
            place.byTagLine = true;
            mProgram.places.append(place);
            TakeOpening(at, to);
            // The tag line is the new block's first line after its opening.
            mLinesAfterOpening = 1;
            mFirstLineAfterOpening = -1;
            mOwnLinesEnd = EndOfLine(mText, to);
            continue;
        } else if (to < mText.size() && !nextInComment) {
            // The line as it is read, across a lone byte a card put into it.
            QVarLengthArray<char, 256> logical;
            if (mLinesAfterOpening < 2 && IsProgramLine(LineAt(to, logical))) {
                if (mLinesAfterOpening == 0)
                    mFirstLineAfterOpening = to;
                ++mLinesAfterOpening;
            }
        }
        if (opening == Opening::EndMarker && afterALine && region.most >= 2) {
            mCandidates.append({to, region, passed.measured.fewest});
        } else if (opening == Opening::Nothing && from > 0 && IsEndMarkerAfterAByte(mText, to) && !nextInComment) {
            // A byte a card left before the end marker that ends the file:
            // the robot still finds the end marker there, and the byte is a
            // stray one of the gap before it.
            Region strayed = RegionBefore(to);
            if (strayed.from > 0 && strayed.most >= 2) {
                strayed.plain = false;
                strayed.stray = true;
                strayed.longest += 1;
                mCandidates.append({to + 1, strayed, passed.measured.fewest});
            }
        }

        const Measured &m = passed.measured;
        if (m.plain)
            continue;
        Damage damage;
        Bounds bounds = m;
        damage.from = FileAt(from);
        damage.to = FileAt(to);
        damage.place = inComment ? Damage::Place::InComment : Damage::Place::InSection;
        damage.usual = 2 * m.units;
        if (opening != Opening::Nothing) {
            // Before a line the robot reads inside its block, the editor
            // wrote one line end: more would set the line apart. The CRs a
            // run holds more were put in, or, where a block's line before
            // does not read whole, put in place of its last bytes (the
            // bracket that ended it, say); a lone CR or LF beside the line
            // end may also stand for a byte a card replaced.
            bounds.most = std::max(bounds.fewest, std::min<qsizetype>(bounds.most, 1));
            bounds.fewest = bounds.fewestKept = bounds.most;
            damage.usual = std::max<qsizetype>(2 * bounds.most, bounds.shortest);
            // A comment's text is any bytes: one of them may have been put
            // out of place there too.
            const bool lineCut = inComment || !IsWholeLine(mText.sliced(passed.lineFrom, from - passed.lineFrom));
            bounds.longest = damage.usual + (m.withLf > 0 ? m.lone : m.lone - 1) + (lineCut ? m.extraCrs : 0);
            if (opening == Opening::Medit && m.endsInLoneCrAfterCrLf && inComment
                && InClosedComment(to)) {
                // The comment's lone CR before its "<medit>" line stays its
                // text, as the robot reads it.
                damage.keepsCr = true;
                bounds.fewest = bounds.fewestKept = bounds.most = m.units - 1;
                damage.usual = bounds.shortest = bounds.shortestKept = bounds.longest = 2 * (m.units - 1) + 1;
            }
        }
        static_cast<BoundsOf<qint32> &>(damage) = bounds;
        mProgram.damages.append(damage);
    }
    if (!mText.isEmpty() && !IsLineEnd(mText.back()))
        mProgram.lastLineEnd = mFile.size();
    ChooseEndMarker();
    if (mProgram.endMarker < 0)
        TakeCutEndMarker(lineFrom);
}

void Scanner::TakeCutEndMarker(qsizetype lastLine)
{
    // Only what stands after a gap, as the end marker does.
    const QByteArrayView line = mText.sliced(lastLine);
    if (line.isEmpty() || line.size() >= EndMarker.size() || !EndMarker.startsWith(line) || mPassed.isEmpty()
        || mPassed.last().to != lastLine || FileAt(lastLine) <= mProgram.places.last().at)
        return;
    const Region region = RegionBefore(lastLine);
    if (region.most < 2)
        return;
    mProgram.places.append(TakeGap(region, lastLine, true));
    mProgram.endMarker = mProgram.places.size() - 1;
    mProgram.endMarkerCut = true;
}

bool Scanner::NothingButEndMarkersUpTo(qsizetype from, qsizetype to) const
{
    for (qsizetype at = from; at < to;) {
        if (IsLineEnd(mText[at]))
            ++at;
        else if (mText.sliced(at).startsWith(EndMarker))
            at += EndMarker.size();
        else
            return false;
    }
    return true;
}

// How many bytes a card lost, put in or changed if the line ends were
// written as `lineEnds` CR LFs.
qsizetype DamagedBytes(QByteArrayView stretch, qsizetype lineEnds)
{
    QByteArray written;
    for (qsizetype n = 0; n < lineEnds; ++n)
        written += LineEnd;
    std::vector<qsizetype> previous(std::size_t(written.size() + 1)), current(previous.size());
    for (std::size_t j = 0; j < previous.size(); ++j)
        previous[j] = qsizetype(j);
    for (qsizetype i = 1; i <= stretch.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= written.size(); ++j) {
            const std::size_t k = std::size_t(j);
            current[k] = std::min({previous[k] + 1, current[k - 1] + 1,
                                   previous[k - 1] + (stretch[i - 1] == written[j - 1] ? 0 : 1)});
        }
        std::swap(previous, current);
    }
    return previous.back();
}

// Whether the program may end at the candidate, in a section that ends at
// `sectionEnd` and is or is not the file's last.
bool Scanner::EndsAt(const EndMarkerCandidate &candidate, bool last, qsizetype sectionEnd) const
{
    const Region &region = candidate.region;
    // Line ends every reading makes a gap are written as one: they are read
    // as a whole gap is, so that the save reads back the same.
    const bool gap = region.plain || candidate.fewest >= 2;
    // Its line may hold a byte a card left inside it.
    const qsizetype lineEnd = EndOfLine(mText, candidate.at) < candidate.at + EndMarker.size()
                                  ? LogicalLineEnd(mText, candidate.at)
                                  : candidate.at + EndMarker.size();
    const bool onlyEndMarkersAfter = NothingButEndMarkersUpTo(lineEnd, sectionEnd);
    // After a POSE's speed line or the line that ends a block's tag part,
    // the line is the block's own wait line, but after a whole gap or as
    // the file's last line after two plain line ends.
    const QByteArray lastLine = BeforeAJump(region.lastLine).toByteArray() + region.strayText;
    const bool mayBeWaitLine = lastLine.contains(kMemWrite) || lastLine.contains(MeditEnd.chopped(1));
    if (mayBeWaitLine && region.most < kGapLineEnds && !(gap && last && onlyEndMarkersAfter))
        return false;
    // Of two readings that assume as many damaged bytes, the one that leaves
    // nothing after the end marker is the program: the block's own wait line,
    // its line end damaged, before the end marker that closes the file after
    // a whole gap.
    static const QByteArray kClosingEndMarker = LineEnd.toByteArray() + Gap.toByteArray() + EndMarker.toByteArray();
    if (mayBeWaitLine && !region.plain && !region.stray && mText.sliced(lineEnd).startsWith(kClosingEndMarker)
        && NothingButEndMarkersUpTo(lineEnd, mText.size())) {
        const QByteArrayView lineEnds = mText.sliced(region.from, candidate.at - region.from);
        if (lineEnds.size() <= 16 && std::all_of(lineEnds.begin(), lineEnds.end(), IsLineEnd)
            && DamagedBytes(lineEnds, 1) <= DamagedBytes(lineEnds, kGapLineEnds))
            return false;
    }
    // The last section ends at its first end marker after a gap, whatever
    // follows, or after damaged line ends, where nothing but line ends
    // follows it. Sections after an end marker are a longer program's tail:
    // only a gap, and line ends after it, make one.
    return last ? gap || onlyEndMarkersAfter : gap && onlyEndMarkersAfter;
}

// The candidate, from `first` on, where the program (or the tail behind its
// end marker) ends; -1 for none.
qsizetype Scanner::FirstEndMarker(qsizetype first) const
{
    const QList<Place> &places = mProgram.places;
    for (qsizetype c = first; c < mCandidates.size(); ++c) {
        // The section it stands in: its end is the next place.
        const auto next = std::upper_bound(places.cbegin(), places.cend(), FileAt(mCandidates.at(c).at),
                                           [](qsizetype at, const Place &place) { return at < place.at; });
        const bool last = next == places.cend();
        if (!EndsAt(mCandidates.at(c), last, last ? mText.size() : next->before - mProgram.marks))
            continue;
        // A save that leaves out what follows writes the section before it
        // last: it must end there too when read back, at the section's
        // first end marker the last section would end at.
        const qsizetype sectionFrom = std::prev(next)->at - mProgram.marks;
        qsizetype chosen = c;
        for (bool earlier = true; earlier;) {
            earlier = false;
            const Region &region = mCandidates.at(chosen).region;
            const qsizetype before = region.plain ? mCandidates.at(chosen).at - Gap.size() : region.from;
            for (qsizetype e = first; e < chosen && !earlier; ++e) {
                if (mCandidates.at(e).at > sectionFrom && EndsAt(mCandidates.at(e), true, before)) {
                    chosen = e;
                    earlier = true;
                }
            }
        }
        return chosen;
    }
    return -1;
}

void Scanner::ChooseEndMarker()
{
    QList<Place> &places = mProgram.places;
    for (qsizetype first = 0;;) {
        const qsizetype chosen = FirstEndMarker(first);
        if (chosen < 0)
            return;
        const EndMarkerCandidate &candidate = mCandidates.at(chosen);
        const auto next = std::upper_bound(places.cbegin(), places.cend(), FileAt(candidate.at),
                                           [](qsizetype at, const Place &place) { return at < place.at; });
        const qsizetype index = next - places.cbegin();
        places.insert(index, TakeGap(candidate.region, candidate.at, true));
        // A tail of sections behind the end marker may end at its own, past
        // the bytes the chosen one's section holds.
        if (mProgram.endMarker >= 0 || index + 1 == places.size()) {
            if (mProgram.endMarker < 0)
                mProgram.endMarker = index;
            return;
        }
        mProgram.endMarker = index;
        first = chosen + 1;
        while (first < mCandidates.size() && FileAt(mCandidates.at(first).at) < places.at(index + 1).at)
            ++first;
    }
}

} // namespace

qsizetype LeadingMarks(QByteArrayView text)
{
    qsizetype marks = 0;
    while (text.sliced(marks).startsWith(kByteOrderMark))
        marks += kByteOrderMark.size();
    return marks;
}

bool IsTagLine(QByteArrayView line)
{
    const QByteArrayView tag = WithoutLeadingBlanks(line);
    if (!tag.startsWith(TagStart) || !tag.endsWith("\"/>"))
        return false;
    qsizetype at = TagStart.size();
    for (const QByteArrayView attribute :
         {QByteArrayView("\" type=\""), QByteArrayView("\" xpos=\""), QByteArrayView("\" ypos=\""),
          QByteArrayView("\" bluearrow=\""), QByteArrayView("\" redarrow=\"")}) {
        at = tag.indexOf(attribute, at);
        if (at < 0)
            return false;
        at += attribute.size();
    }
    return true;
}

qsizetype BlockTagLines(QByteArrayView section)
{
    qsizetype tags = 0;
    for (qsizetype from = 0; from < section.size();) {
        const qsizetype end = EndOfLine(section, from);
        if (StartsWithIgnoringCase(WithoutLeadingBlanks(section.sliced(from, end - from)), TagStart))
            ++tags;
        from = end + 1;
    }
    return tags;
}

qsizetype Damage::LineEndsFor(qsizetype bytes) const
{
    if (kind != Kind::LineEnds)
        return 0;
    if (keepsCr)
        return fewest;
    // A byte the editor held that was no line end (a card put a CR or LF in
    // its place) is written as a line end; only a byte it never held is
    // taken out.
    const qsizetype least = bytes >= shortestKept ? std::min(fewestKept, most) : fewest;
    return std::clamp<qsizetype>(bytes / 2, least, most);
}

Program Read(const QByteArray &file)
{
    Program program;
    program.marks = LeadingMarks(file);
    if (program.marks > 0) {
        // No part of the program; whether the editor counted them is the
        // reading's to tell.
        Damage marks;
        marks.kind = Damage::Kind::Gap;
        marks.place = Damage::Place::BeforeSection;
        marks.from = 0;
        marks.to = program.marks;
        program.damages.append(marks);
    }
    Scanner(file, program).Run();
    return program;
}

QList<qsizetype> UsualBytes(const Program &program)
{
    QList<qsizetype> bytes(program.damages.size());
    for (qsizetype k = 0; k < program.damages.size(); ++k)
        bytes[k] = program.damages.at(k).usual;
    return bytes;
}

namespace {

// Bytes written into an array through a cursor: it grows as a vector does,
// and takes its size when the writing is done.
class TextWriter
{
public:
    TextWriter(QByteArray &out, qsizetype expected)
        : mOut(out)
    {
        mOut.resize(std::max<qsizetype>(expected, 16));
    }
    void append(QByteArrayView bytes)
    {
        if (mSize + bytes.size() > mOut.size())
            mOut.resize(std::max(2 * mOut.size(), mSize + bytes.size()));
        if (!bytes.isEmpty())
            std::memcpy(mOut.data() + mSize, bytes.data(), std::size_t(bytes.size()));
        mSize += bytes.size();
    }
    qsizetype size() const { return mSize; }
    void Finish() { mOut.truncate(mSize); }

private:
    QByteArray &mOut;
    qsizetype mSize = 0;
};

} // namespace

bool IsLostDigit(QByteArrayView file, const Damage &damage, qsizetype bytes)
{
    // One byte the editor wrote that was no line end.
    const bool lone = damage.kind == Damage::Kind::Joined
                      || (damage.kind == Damage::Kind::LineEnds && damage.to - damage.from == 1 && !damage.keepsCr);
    if (!lone || bytes != 1 || damage.to >= file.size())
        return false;
    // After a hexadecimal word's "0x" and digits, or inside an attribute's
    // decimal number (digits, or its closing quote, after).
    qsizetype start = damage.from;
    while (start > 0 && IsHexDigit(file[start - 1]))
        --start;
    if (!(start >= 2 && file[start - 1] == 'x' && file[start - 2] == '0')) {
        start = damage.from;
        while (start > 0 && IsDigit(file[start - 1]))
            --start;
        if (!(start >= 2 && file[start - 1] == '"' && file[start - 2] == '='
              && (IsDigit(file[damage.to]) || file[damage.to] == '"')))
            return false;
    }
    // Only a value a block's writer reads and writes anew: an image word,
    // a speed, a WAIT's time. Other numbers (a file element's, a
    // calculation's) are kept as their text stands.
    qsizetype lineStart = start;
    while (lineStart > 0 && !IsLineEnd(file[lineStart - 1]))
        --lineStart;
    const QByteArrayView before = WithoutLeadingBlanks(file.sliced(lineStart, damage.from - lineStart));
    return before.startsWith("0x") || (before.startsWith(MemoryWriteStart) && before.contains('>'))
           || before.startsWith(WaitTimeStart);
}

Text Render(const QByteArray &file, const Program &program, const QList<qsizetype> &bytes)
{
    Text out;
    const qsizetype count = program.places.size();
    out.at.reserve(count);
    out.sections.reserve(count);
    const qsizetype trailing = file.size() - program.lastLineEnd;
    // A file in the written form is its own text.
    const QByteArrayView closing = QByteArrayView(file).sliced(program.lastLineEnd);
    const bool asWritten = program.damages.isEmpty() && program.marks == 0 && trailing == kGapBytes
                           && closing.startsWith(LineEnd) && closing.endsWith(Gap);
    if (asWritten) {
        out.text = file;
        for (qsizetype k = 0; k < count; ++k) {
            const qsizetype at = program.places.at(k).at;
            const qsizetype end = k + 1 < count ? program.places.at(k + 1).before : program.lastLineEnd + LineEnd.size();
            out.at.append(at);
            out.sections.append(QByteArrayView(out.text).sliced(at, end - at));
        }
        return out;
    }
    // A damaged file has a damage on nearly every line: the text is written
    // through a cursor, not appended to a piece at a time.
    TextWriter writer(out.text, file.size() + file.size() / 16 + 16);
    qsizetype damage = 0;
    for (qsizetype k = 0; k < count; ++k) {
        const Place &place = program.places.at(k);
        const bool last = k + 1 == count;
        // An end marker chosen after the scan may stand inside the stray
        // lines of the gap before the next place: the section it opens then
        // holds nothing, and no damage is written twice.
        const qsizetype end = std::max(place.at, last ? program.lastLineEnd : program.places.at(k + 1).before);
        const qsizetype start = writer.size();
        qsizetype copied = place.at;
        for (; damage < program.damages.size() && program.damages.at(damage).to <= end; ++damage) {
            const Damage &d = program.damages.at(damage);
            if (d.from < copied)
                continue;
            writer.append(QByteArrayView(file).sliced(copied, d.from - copied));
            copied = d.to;
            // A lone byte inside a number that stood for a byte the editor
            // wrote stood for one of its digits: the number lost it.
            if (IsLostDigit(file, d, bytes.at(damage))) {
                writer.append(QByteArrayView(&Text::kLostDigit, 1));
                continue;
            }
            if (d.kind == Damage::Kind::Opening) {
                writer.append(Medit);
                writer.append(LineEnd);
            }
            for (qsizetype n = d.LineEndsFor(bytes.at(damage)); n > 0; --n)
                writer.append(LineEnd);
            if (d.keepsCr)
                writer.append("\r");
        }
        writer.append(QByteArrayView(file).sliced(copied, end - copied));
        // A damaged gap leaves the section its last line end, and so do the
        // line ends that close the file; a whole gap left it every line end
        // but the gap's own two.
        if (writer.size() > start && (last ? trailing > 0 : program.places.at(k + 1).lineEndAdded))
            writer.append(LineEnd);
        out.at.append(start);
        writer.append(Gap);
    }
    writer.Finish();
    // The text is whole now: its sections may be seen in it.
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype end = k + 1 < count ? out.at.at(k + 1) - Gap.size() : out.text.size() - Gap.size();
        out.sections.append(QByteArrayView(out.text).sliced(out.at.at(k), end - out.at.at(k)));
    }
    return out;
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

bool HoldsProgram(const QByteArray &file)
{
    const Program program = Read(file);
    if (program.places.size() > 1)
        return true;
    // The header alone, as the editor writes a program whose last block was
    // deleted: one "<medit>" ... "</medit>" section and empty lines after it.
    QByteArrayView header = QByteArrayView(file).sliced(program.marks);
    while (!header.isEmpty() && IsLineEnd(header.back()))
        header.chop(1);
    if (!header.startsWith(Medit) || !header.endsWith(MeditEnd) || header.indexOf(Medit, 1) >= 0)
        return false;
    return header.size() > Medit.size() && IsLineEnd(header[Medit.size()])
           && IsLineEnd(header[header.size() - MeditEnd.size() - 1]);
}

} // namespace Rm4Grammar
