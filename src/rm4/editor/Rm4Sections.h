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

// The text as a save writes it: the UTF-8 byte-order marks at its start
// dropped, every lone LF or CR made CR LF, and a last line without a line
// end given CR LF. Jump addresses count the bytes of the CR LF text, so a
// file a text editor converted, wholly or in part, finds its sections again.
QByteArray AsWritten(const QByteArray &text);

// A file of no bytes but byte-order marks: it opens as a new program.
bool HoldsNothing(const QByteArray &text);

// Whether a text (as written) holds an RM4 program: after its header, at
// least one more section, a block's or the end marker's, set apart by two
// empty lines. Anything else (text of another kind, random bytes, a header
// alone) has no block to show, and a save would make it program text.
bool HoldsProgram(const QByteArray &asWritten);

// Cuts a document into its pieces: piece 0 is the header, every later piece
// starts with its "<medit>" line, and an end marker after two empty lines at
// the end of the last piece becomes a piece of its own.
// The pieces share the text's bytes.
QList<QByteArray> Split(const QByteArray &text);

// "PROG.RM4" -> "PROGx.RM4": the first ".RM4" (any case) becomes "x.RM4".
// Empty when the name holds no ".RM4", so no backup could replace the file.
QString BackupName(const QString &fileName);

// Every CR LF, lone CR and lone LF turned into CR LF.
QString WithCrLf(const QString &text);

} // namespace Rm4Sections
