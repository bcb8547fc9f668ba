#pragma once

#include "rm4/file/Rm4Marks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <limits>

// The grammar of an RM4 program file; its marks are spelled in Rm4Marks.h.
// The editor writes every section as its lines, each ended by CR LF,
// then two empty lines (the gap), and may close the program with the
// end-marker line. A text editor, a transfer or a broken card may have
// damaged the bytes since; what the bytes show damaged is found here:
//   - a stretch of line ends that is not plain CR LF: a run of CRs before
//     an LF (a CR put before it, or line ends cut to lone CRs), a lone CR or
//     LF (a cut line end, a byte a card replaced, or one it inserted);
//   - a gap whose line ends are damaged, or that holds a stray line of a
//     few bytes a card left;
//   - a lone CR or LF inside a line that reads whole without it;
//   - byte-order marks before the text.
// Sections come from the grammar alone, never from jumps: a whole gap
// before an opening line starts one, and so does a damaged gap where a
// block's tag line follows, its start read across one lone CR or LF a card
// put into it or in place of one of its bytes. What each damage stood for
// is left to the reading (Rm4Reading), which counts what the jumps past it
// tell.
namespace Rm4Grammar {

// The marks of the file, spelled in Rm4Marks; read in any letter case.
// The line that opens every section, and the one that closes its tag part.
inline constexpr QByteArrayView Medit = Rm4Marks::Opening;
inline constexpr QByteArrayView MeditEnd = Rm4Marks::Closing;
// A block's own wait line; as the last section's whole text, it is the end
// marker that closes the program.
inline constexpr QByteArrayView WaitLine = Rm4Marks::WaitLine;
inline constexpr QByteArrayView EndMarker = Rm4Marks::EndMarker;
// The start of a block's tag line, after its TAB, up to its name.
inline constexpr QByteArrayView TagStart = Rm4Marks::BlockName;
// A jump element: its address between these two.
inline constexpr QByteArrayView JumpStart = Rm4Marks::JumpAddress;
inline constexpr QByteArrayView ElementEnd = Rm4Marks::ValueClose;
inline constexpr QByteArrayView ReturnLine = Rm4Marks::Return;
// A WAIT's time, and the element that holds a POSE's image or its speed.
inline constexpr QByteArrayView WaitTimeStart = Rm4Marks::WaitTime;
inline constexpr QByteArrayView MemoryWriteStart = Rm4Marks::ElementStartOf(Rm4Marks::MemoryWrite);
// A REM's comment: its value between these two.
inline constexpr QByteArrayView CommentStart = Rm4Marks::CommentData;
inline constexpr QByteArrayView CommentEnd = Rm4Marks::CommentClose;
// A POSE's servo-enable line: its element's name.
inline constexpr QByteArrayView ServoEnableStart = Rm4Marks::ElementStartOf(Rm4Marks::ServoEnable);
// The header's one line, after its TAB.
inline constexpr QByteArrayView FormatLine = Rm4Marks::Format;
inline constexpr QByteArrayView LineEnd = Rm4Marks::LineEnd;
// What a save writes after every section's last line end.
inline constexpr QByteArrayView Gap = Rm4Marks::Gap;
// How many line ends stand between a section's last line and the next
// section in the written form: its own, then the gap's two.
inline constexpr qsizetype kGapLineEnds = 3;

// The bytes every reading of the file asks after.
inline bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The marks are ASCII, and no other byte folds to one.
inline char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether two texts are the same, ASCII letter case aside.
inline bool SameIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// A mark as text of the block model's.
inline QLatin1StringView Latin1(QByteArrayView mark)
{
    return QLatin1StringView(mark.data(), mark.size());
}

// The header section of a program with no block, and the gap after it.
QByteArray EmptyProgram();

// A comment's value: from just past its mark to its end. One closed by its
// quote, "/>" after that quote and blanks, is read whole, line ends and
// opening lines included; one whose quote is missing ends with the line
// before the line that closes its part, or at the first quote, whichever
// comes first: read further, it would hold the section's own lines.
struct CommentValue
{
    qsizetype from = -1;
    qsizetype end = -1;
    bool closed = false;
};
// The first comment whose mark starts at or after `from`; from -1 for none.
CommentValue CommentAt(QByteArrayView text, qsizetype from = 0);
CommentValue CommentAt(QStringView text, qsizetype from = 0);

// A jump element's address: from after the jump's mark to the quote that
// closes it (then "/>", blanks between allowed), or, for one never closed,
// to the next jump or the end of its line. A whole element is a jump
// whatever its address holds: one that cannot be read as a number leads to
// no block but keeps its place, so the jumps after it keep theirs. Text that
// is no whole element and begins with no number is no jump: a field value
// ending in the jump's mark is written with the quote and the "/>" or
// attributes that close the field, and would be read as a jump to 0 that
// pushes the block's own jump out of the place the writer writes.
struct JumpElement
{
    qsizetype from = 0;
    qsizetype length = 0;
    bool closed = false;
};
QList<JumpElement> JumpElements(QStringView text);

// The length of the UTF-8 byte-order marks at the start of the text.
qsizetype LeadingMarks(QByteArrayView text);

// Whether a line is a block's tag line, as the writer writes it.
bool IsTagLine(QByteArrayView line);

// How many lines of a section's text are a block's tag line: more than one
// where a damaged gap or opening line joined blocks. A tag line byte for
// byte the line before it is that line written twice over, counted in
// `copies` where asked, not as a block's.
qsizetype BlockTagLines(QByteArrayView section, qsizetype *copies = nullptr);

// Whether a section holds lines of another block after its own tag line:
// a line that begins as a block's tag line does, with at least half its
// marks, outside a comment's value.
bool HoldsAnotherBlock(QByteArrayView section);

// Whether the text holds an RM4 program: after its header, a section or the
// end marker; or a header alone, the empty program.
bool HoldsProgram(const QByteArray &file);

// A file of no bytes but byte-order marks: it opens as a new program.
bool HoldsNothing(const QByteArray &file);

// What a stretch of bytes may stand for in the editor's text: the line
// ends it may be written with, and the bytes it may have held (every count
// between is possible); "kept" where no byte of it was one a card inserted.
template <typename Count>
struct BoundsOf
{
    Count fewest = 0;
    Count fewestKept = 0;
    Count most = 0;
    Count shortest = 0;
    Count shortestKept = 0;
    Count longest = 0;

    // Added for every line end a scan passes.
    BoundsOf &operator+=(const BoundsOf &other)
    {
        fewest += other.fewest;
        fewestKept += other.fewestKept;
        most += other.most;
        shortest += other.shortest;
        shortestKept += other.shortestKept;
        longest += other.longest;
        return *this;
    }

    // Taken from bounds counted wider: a count beyond the narrower range
    // (stray lines of more than 2 GB) is held as its largest value.
    template <typename Wider>
    BoundsOf &operator=(const BoundsOf<Wider> &wider)
    {
        const auto narrow = [](Wider count) {
            constexpr Wider least = std::numeric_limits<Count>::min();
            constexpr Wider largest = std::numeric_limits<Count>::max();
            return Count(std::clamp<Wider>(count, least, largest));
        };
        fewest = narrow(wider.fewest);
        fewestKept = narrow(wider.fewestKept);
        most = narrow(wider.most);
        shortest = narrow(wider.shortest);
        shortestKept = narrow(wider.shortestKept);
        longest = narrow(wider.longest);
        return *this;
    }
};
using Bounds = BoundsOf<qsizetype>;

// A stretch of bytes the file shows damaged.
// Its bounds in 32 bits: a damaged file lists one on nearly every line.
struct Damage : BoundsOf<qint32>
{
    // Small: a damaged file lists one on nearly every line.
    enum class Kind : quint8 {
        LineEnds, // a stretch of CRs and LFs that is not plain CR LF
        Gap,      // the damaged line ends and stray lines before a place
        Joined,   // a lone CR or LF inside a line that reads whole without it
        Opening,  // a block's opening line damaged or lost, before its tag line
    };
    // Where a line end the jumps count is the likeliest: the editor writes
    // an empty line in a comment's text, never among a block's other lines.
    enum class Setting : quint8 { InComment, InSection, BeforeSection };

    Kind kind = Kind::LineEnds;
    Setting place = Setting::InSection;
    // A lone CR after a line end, just before an opening line of a closed
    // comment: kept as its byte, as the robot reads it, for a line end
    // there would set that line apart as a section.
    bool keepsCr = false;
    qsizetype from = 0;
    qsizetype to = 0;
    // The bytes it stood for when no jump tells otherwise.
    qsizetype usual = 0;

    // The line ends it is written with when it held `bytes`.
    qsizetype LineEndsFor(qsizetype bytes) const;
    // One lone CR or LF, which may stand in place of a byte of a line.
    bool IsLoneByte() const
    {
        return kind == Kind::Joined || (kind == Kind::LineEnds && to - from == 1 && !keepsCr);
    }
};

// Whether a lone CR or LF, counted as `bytes` of the editor's text, stood in
// place of a digit of a number: one byte that was no line end, after a
// hexadecimal word's "0x" and digits or inside an attribute's decimal
// number. The number lost that digit; a text is written with
// Text::kLostDigit in its place.
bool IsLostDigit(QByteArrayView file, const Damage &damage, qsizetype bytes);

// A place a jump may name: the start of a section (its opening line) or
// the end marker.
struct Place
{
    // Where its first byte stands in the file.
    qsizetype at = 0;
    // Where the text of the section before it ends in the file, and
    // whether that section ends there with a line end a save adds: after a
    // damaged gap, the end of its last line; after a whole one, every line
    // end but the gap's two is the section's.
    qsizetype before = 0;
    bool lineEndAdded = false;
    // The damage of the gap before it, -1 where it is the editor's own, and
    // whether that gap held stray bytes, which a save leaves out.
    qsizetype gap = -1;
    bool strayBytes = false;
    bool endMarker = false;
};

struct Program
{
    // The UTF-8 byte-order marks before the text: no part of the program.
    qsizetype marks = 0;
    // In file order, none inside another.
    QList<Damage> damages;
    // In file order; the first is the header's start, the file's start.
    QList<Place> places;
    // The place of the end marker that closes the program; -1 for none.
    // The places after it are sections a longer program left behind it; an
    // end marker of their own may close them, a place marked as one.
    qsizetype endMarker = -1;
    // The file ends inside the end marker's line, after a gap: the place
    // of the end marker stands there all the same.
    bool endMarkerCut = false;
    // Where the last section's text ends, before the line ends that close
    // the file; the end of the file when none do; and how many line ends
    // those may be.
    qsizetype lastLineEnd = 0;
    qsizetype closingLineEnds = 0;
};

Program Read(const QByteArray &file);

// HoldsProgram of a file already read as `program`, the scan of the bytes a
// load reads (WithEndMarkerMended): an open checks the program it then
// loads, and the bytes are scanned once.
bool HoldsProgram(const QByteArray &file, const Program &program);

// The file as a save would read it, each damage standing for `bytes[d]`:
// every section's text, its lines ended by CR LF (a kept CR aside), and the
// gap after it. Its views are into its own text: it is never copied, and a
// move keeps them valid, for the moved text keeps its buffer.
struct Text
{
    // What a byte of a hexadecimal word a lone CR or LF stands in place of
    // is written as: no digit, so the word reads as damaged.
    static constexpr char kLostDigit = '?';

    Text() = default;
    Text(const Text &) = delete;
    Text &operator=(const Text &) = delete;
    Text(Text &&) = default;
    Text &operator=(Text &&) = default;

    QByteArray text;
    // Where each place's section begins in the text.
    QList<qsizetype> at;
    // Each section's text, seen in the text: valid while the text is.
    QList<QByteArrayView> sections;
    // Where each damage is written in the text; -1 for one inside a damage
    // written before it, which is not written.
    QList<qsizetype> damageAt;
};

Text Render(const QByteArray &file, const Program &program, const QList<qsizetype> &bytes);
// The same text as `Render` writes with `bytes`, made from `previous`, the
// text rendered with `before`: only the damages that stand for other bytes
// are written again, in its own bytes (a large file's text is never held
// twice).
Text RenderAgain(const QByteArray &file, const Program &program, const QList<qsizetype> &before,
                 const QList<qsizetype> &bytes, Text &&previous);

// Per section, whether rendering it with `bytes` rather than `before` may
// write other bytes: a damage it writes stands for other bytes. Every other
// section is written the same.
QList<bool> SectionsRenderedOtherwise(const Program &program, const QList<qsizetype> &before,
                                      const QList<qsizetype> &bytes);

// The bytes every damage stands for when no jump tells otherwise.
QList<qsizetype> UsualBytes(const Program &program);

} // namespace Rm4Grammar
