#pragma once

#include <QString>
#include <QStringView>

// Small stateless text and number helpers shared by the block model, the
// editors and the startup settings. Every search ignores letter case.

// The text after the first start marker, up to the next start marker or the
// end of the text, cut before the first end marker in that piece. Empty when
// the start marker does not occur (or is empty); an empty end marker cuts
// nothing.
QString GetTagValue(const QString &text, const QString &start, const QString &end);

// Where needle first occurs in text at or after from (0 or more), letter
// case ignored; -1 when it does not. Quicker than QString's own search for
// needles that open with a character without case, as markers do.
qsizetype FindIgnoringCase(QStringView text, QStringView needle, qsizetype from = 0);

// Replaces every start + old value + end in text (found ignoring case) by
// start + value + end, the markers written as passed; the old value is the
// one GetTagValue reads. An empty old value is replaced too, so a value that
// was once cleared can be set again. No start marker: no change.
void SetTagValue(QString &text, const QString &start, const QString &end, const QString &value);

// "POSE" ... "WAIT", "EOF" for 999, "Not Selected" for -1, else "Unknown n".
QString GetBlockTypeString(int code);

// Prefix followed by fixed-width lower-case hexadecimal: 8 digits of the
// 32-bit value, or 4 digits of the low 16 bits (two's complement for a
// negative value).
QString AddHex32(quint32 value, const QString &prefix);
QString AddHex16(qint32 value, const QString &prefix);
// AddHex16's text put at the end of `text`, with no string of its own.
void AppendHex16(QString &text, qint32 value, const QString &prefix);
QString AddHexU16(quint32 value, const QString &prefix);

// Decimal with "-" before a negative value; zero is "0".
QString FormatInt64(qint64 value);

// Reads a number the way RM4 and preference texts hold them: leading blanks
// and TABs skipped, then "&h" and hexadecimal digits, or an optional sign and
// decimal digits; reading stops at the first other character and a text
// without a number gives 0. Hexadecimal digits are a bit pattern: up to 8
// (ValInt) or 16 (ValInt64) significant digits give its two's-complement
// value, so "&hff9c0001" is -6553599. Anything out of range saturates.
qint32 ValInt(QStringView text);
qint64 ValInt64(QStringView text);

// Operator texts of compare codes 0-5 and 7, and of calculation codes 1-8;
// any other code gives the empty text.
QString GetCompareString(int code);
QString GetCalcString(int code);

// Clipboard texts: a pose text "Move(" ... ")" with at least 25 fields, and a
// play command "Play(" ... ")" with at least 2 (the word in any case).
bool IsMoveText(const QString &text);
bool IsPlayText(const QString &text);
