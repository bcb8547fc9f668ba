#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

// The lines of an RM4 file before a reading of them is chosen. The editor
// writes every line end as CR LF, and every jump address is a byte offset
// in that text. A text editor or a transfer may have changed line ends
// since: a CR put before an LF (one line end in three bytes), a CR LF cut to
// a lone CR or a lone LF (one line end in one byte). So a stretch of line
// ends may stand for more line ends, or other bytes, than it shows; what it
// stood for is told only by the jumps past it, which count its bytes as the
// editor wrote them.
namespace Rm4Layout {

// Where a stretch stands, which tells where a line end hidden in it is the
// likelier: the editor writes an empty line inside a comment's text, never
// inside a block's other lines or more than two between sections.
enum class Place { InComment, InSection, BeforeSection };

// A stretch of CRs and LFs, measured in the file's own bytes.
struct Stretch
{
    qsizetype from = 0;
    qsizetype to = 0;
    // The line ends it can be read as: a run of CRs before an LF is one at
    // the fewest and one per CR at the most; a lone CR or LF is one.
    qsizetype fewest = 0;
    qsizetype most = 0;
    // The bytes it may have held in the editor's text: a run of CRs before
    // an LF from one line end (two bytes) to one line end per CR, a lone CR
    // or LF a cut line end (two bytes) or a byte that was never a line end
    // (one). Every count between is possible.
    qsizetype shortest = 0;
    qsizetype longest = 0;
    // In a comment, where the editor writes empty lines: how many of its CR
    // LF line ends may each stand for two, a line end cut to a lone CR just
    // before an empty line's cut to a lone LF. Only the jumps tell it, and
    // only where what the bytes show does not give them their count.
    qsizetype split = 0;
    // A line the robot reads inside the block it began follows it (a POSE's
    // servo-enable part, a "<medit>" line of a comment closed by its quote),
    // and fewer than two line ends show: the editor writes no empty line
    // there, so it is the last place a line end the jumps count goes to.
    bool beforeLineInBlock = false;
    // How it is read when no jump tells otherwise, and the bytes that makes.
    qsizetype lineEnds = 0;
    qsizetype bytes = 0;
    // A lone CR that ends the stretch, in a comment closed by its quote,
    // before a "<medit>" line: read so, it is the comment's text, as the
    // robot takes it, and no section begins there.
    bool keepsLoneCr = false;
    // A lone CR or LF inside a line of a block: it may also be a byte a card
    // inserted, which the editor's text never held (no bytes).
    bool mayBeInserted = false;
    Place place = Place::InSection;
};

// A place where a section may begin: the file's start, a "<medit>" line,
// or the end marker that closes the file.
struct Beginning
{
    // Where it stands in the file's own bytes.
    qsizetype at = 0;
    // The stretch just before it; -1 for the file's start.
    qsizetype stretch = -1;
    // Its offset in the file as read with no jump to tell.
    qint64 offset = 0;
    bool endMarker = false;
    // Whether a jump may name it, which makes it a section wherever the
    // reading leaves fewer than two line ends before it. Never a line the
    // robot reads inside the block it began (a POSE's servo-enable part, a
    // comment closed by its quote), nor one after a line of a block with one
    // line end between: only one after a gap, however damaged (two line
    // ends or more since the last line that is no stray byte of it).
    bool landable = false;
};

struct Layout
{
    // The UTF-8 byte-order marks before the text: no part of the program.
    qsizetype marks = 0;
    // The stretches that may be read otherwise than they stand, or that
    // stand before a beginning. A stretch of plain CR LF line ends elsewhere
    // is always read as it stands, so it is not listed.
    QList<Stretch> stretches;
    QList<Beginning> beginnings;
    // Whether the file is written as it stands: no mark, only CR LF line
    // ends read as they stand, the last line ended.
    bool asWritten = false;
};

Layout Scan(const QByteArray &file);

// What each stretch is read as: the bytes it held in the editor's text, one
// entry per stretch. The stretch's own `bytes` is the reading no jump tells.
struct Reading
{
    QList<qsizetype> bytes;
    // Per beginning: whether a jump names it, which makes it a section
    // whatever stands before it.
    QList<bool> named;
    // Per beginning: how many bytes the editor's text held more before it
    // than the stretches say (a byte-order mark it counted, a damaged block
    // that the editor wrote otherwise).
    QList<qint64> moved;
};

// The reading no jump tells.
Reading FirstReading(const Layout &layout);

// The most bytes a stretch may have held, its splits included.
qsizetype Longest(const Stretch &stretch);

// The line ends a stretch is written with when read as `bytes`.
qsizetype LineEndsFor(const Stretch &stretch, qsizetype bytes);

// The file as a save writes it under a reading: the marks dropped, every
// line end CR LF (a kept lone CR aside), and a last line given its line end.
struct Text
{
    QByteArray text;
    // Where each beginning stands in the text (-1 for one past its end).
    QList<qsizetype> at;
    // Whether each beginning starts a section: after two line ends, or named
    // where a jump may name it.
    QList<bool> starts;
    // Where each beginning stood in the editor's text, under the reading.
    QList<qint64> offset;
    // From each of these offsets in the text on, the editor's text held
    // that many bytes more before it (until the next).
    QList<std::pair<qsizetype, qint64>> ahead;

    // Where a byte of the text stood in the editor's text.
    qint64 OffsetInEditorText(qsizetype at) const;
};

// Without the text, only where the beginnings stand in it and in the
// editor's text.
Text Render(const QByteArray &file, const Layout &layout, const Reading &reading, bool withText = true);

// Whether two readings write every stretch with the same line ends.
bool SameLineEnds(const Layout &layout, const Reading &one, const Reading &other);

// The file as a save writes it under the reading no jump tells.
QByteArray FirstText(const QByteArray &file);

// Every address a jump element of the file holds, with how many hold it, in
// ascending order: read from the bytes alone, before any section is.
QList<std::pair<qint64, int>> JumpAddresses(const QByteArray &file);

} // namespace Rm4Layout
