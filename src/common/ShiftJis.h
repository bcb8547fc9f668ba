#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The robot's files are Shift-JIS (the Windows repertoire: JIS X 0208 with
// the NEC and IBM extension rows and the user-defined rows). Differences from
// a general-purpose converter, all so that robot files survive a round trip:
// - the single byte 5C reads as "¥" (U+00A5); both "¥" and "\" write 5C;
//   7E stays "~";
// - a byte that is not valid Shift-JIS reads as the private-use code point
//   U+F780 + (byte - 0x80) and writes back as that byte;
// - a character with more than one code reads from its non-preferred codes as
//   a private-use code point that writes back to those same bytes. Preferred
//   is the code Windows writes: the lowest one outside the NEC-selected IBM
//   rows ED/EE (so "∵" is 81 E6, "纊" is FA 5C, "Ⅰ" is 87 54).
// - a few code points that input methods give for a character of the table
//   (WAVE DASH for FULLWIDTH TILDE, MINUS SIGN for FULLWIDTH HYPHEN-MINUS,
//   DOUBLE VERTICAL LINE for PARALLEL TO, and the cent, pound and not signs
//   for their full-width forms) write as that character's code.
// So FromSJIS followed by ToSJIS gives back every byte string unchanged.
QString FromSJIS(QByteArrayView bytes);
// The length of FromSJIS(bytes), counted without making the text.
qsizetype FromSJISLength(QByteArrayView bytes);

// Characters that Shift-JIS cannot write become "?"; callers that must not
// lose text check IsSJISWritable first.
QByteArray ToSJIS(QStringView text);

// False when the text holds a character that Shift-JIS cannot write.
bool IsSJISWritable(QStringView text);
