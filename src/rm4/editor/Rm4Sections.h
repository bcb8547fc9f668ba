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

// The length of the UTF-8 byte-order marks at the start of the text.
qsizetype LeadingMarks(QByteArrayView text);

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

// The same, each later piece starting at one of `starts` (ascending, after
// 0): a piece ends before the two empty lines that set the next apart, or,
// where fewer stand, at the next. With `at`, where each piece begins.
QList<QByteArray> SplitAt(const QByteArray &text, const QList<qsizetype> &starts, QList<qsizetype> *at = nullptr);

// Where an end marker after two empty lines stands in a section's text with
// nothing but line ends and more end markers after it, as a section that
// sections follow holds it (a longer program's tail left after the end):
// the start of the two empty lines before the first, or -1. Right after a
// POSE's speed line or a block's tag part, the line may be the block's own
// wait line: there it ends the program only after one more line end.
qsizetype EndMarkerAtEnd(QByteArrayView piece);

// "PROG.RM4" -> "PROGx.RM4": the first ".RM4" (any case) becomes "x.RM4".
// Empty when the name holds no ".RM4", so no backup could replace the file.
QString BackupName(const QString &fileName);

// Every line end turned into CR LF: a run of CRs before an LF, a lone CR
// and a lone LF are one line end each. A CR just before a "<medit>" stays a
// lone CR: the text holds it so (a comment read as the robot reads it), and
// made a line end it could set a section apart that the text does not hold.
QString WithCrLf(const QString &text);

} // namespace Rm4Sections
