#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The file-level form of an RM4 program: sections of Shift-JIS text divided
// by two empty lines, optionally closed by a one-line end-marker section.
namespace Rm4Sections {

// The bytes that divide two sections: CR LF CR LF "<medit>" CR LF.
inline constexpr QByteArrayView Separator{"\r\n\r\n<medit>\r\n"};
// The end-marker line, which is also the whole text of an EOF section.
inline constexpr QByteArrayView EndMarker{"<wait size=\"1\" adr=\"0x0b43\"/>"};

// Where the text as written and the text as read part: from the written
// offset `from` on, the same byte stood `by` bytes further in the text read
// (until the next shift).
struct Shift
{
    qsizetype from = 0;
    qsizetype by = 0;
    // The line ends the text read may have held there beyond those written:
    // CRs of a run before an LF that the reading did not take for line ends.
    qsizetype hidden = 0;
};

// How a run of CRs before an LF is read. A CR LF text that a program wrote
// once more in text mode gained a CR before every LF (one line end); a CR
// LF line end that a text editor cut to a lone CR before an empty line
// leaves the same bytes (two line ends).
enum class CrRun {
    // Every run is one line end.
    OneLineEnd,
    // One line end, except in the empty lines before a section: where they
    // would leave fewer than the line end of the section above and the two
    // empty lines of the gap, they are read as those as far as every CR
    // taken for a line end gives them. A section begins with a "<medit>"
    // line (not the one that opens a POSE's servo-enable part, nor one in a
    // comment that its quote closes) or with the end-marker line that ends
    // the file, which two line ends set apart; after the line before an
    // END's or a POSE's own wait line, only the whole gap does. A file
    // without a single plain CR LF went through text mode whole: its runs
    // stay one line end.
    SectionGaps,
};

// Line ends that a stretch of CRs and LFs is read as beyond those `runs`
// gives it, up to one per CR: the stretch ends at `end` in the text read.
struct MoreLineEnds
{
    qsizetype end = 0;
    qsizetype more = 0;
};

// The text as a save writes it: the UTF-8 byte-order marks at its start
// dropped, every other line end made CR LF (a run of CRs before an LF read
// as `runs` says, a lone CR or LF one line end), and a last line without a
// line end given CR LF. A file a text editor converted, wholly or in part,
// thus finds its sections again. With shifts, each place where the written
// text moves against the text read, or where a run of CRs may hide line
// ends, is recorded, in ascending order. The stretches named in `more` (in
// ascending order) are read with as many more line ends.
QByteArray AsWritten(const QByteArray &text, QList<Shift> *shifts = nullptr, CrRun runs = CrRun::OneLineEnd,
                     const QList<MoreLineEnds> &more = {});

// Whether the text holds a run of CRs before an LF, which the readings of
// CrRun take apart differently.
bool HasCrRun(const QByteArray &text);

// The offset in the text read of a byte at `written` in the text as written.
qsizetype OffsetAsRead(const QList<Shift> &shifts, qsizetype written);

// A file of no bytes but byte-order marks: it opens as a new program.
bool HoldsNothing(const QByteArray &text);

// Whether a text (as written) holds an RM4 program: after its header, at
// least one more section, a block's or the end marker's, set apart by two
// empty lines; or a header alone, the empty program. Anything else (text
// of another kind, random bytes) has no program to show, and a save would
// make it program text.
bool HoldsProgram(const QByteArray &asWritten);

// Cuts a document into its pieces: piece 0 is the header, every later piece
// starts with its "<medit>" line, and an end marker after two empty lines at
// the end of the last piece becomes a piece of its own.
// The pieces share the text's bytes.
QList<QByteArray> Split(const QByteArray &text);

// "PROG.RM4" -> "PROGx.RM4": the first ".RM4" (any case) becomes "x.RM4".
// Empty when the name holds no ".RM4", so no backup could replace the file.
QString BackupName(const QString &fileName);

// Every line end turned into CR LF, by the rule of AsWritten.
QString WithCrLf(const QString &text);

} // namespace Rm4Sections
