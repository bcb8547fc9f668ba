#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Reading rules for RM4 block text: element texts match in any letter case,
// numbers read like the rest of the robot's text.

// Piece k (counting from 1) of text split at separator; empty past the last.
QStringView SplitField(QStringView text, QStringView separator, int k);

// Non-overlapping occurrences of separator in text.
int CountOccurrences(QStringView text, QStringView separator);

bool ContainsElement(QStringView text, QStringView element);

// An attribute value ends with its line: one whose closing quote is missing
// must not take in the lines after it.
QStringView WithinLine(QStringView value);
// GetTagValue cut at the end of the start text's line.
QString TagValueInLine(const QString &text, const QString &start, const QString &end);

// Where a jump element's address stands: from after `<jump adr="` to the
// `"/>` that closes it, or, for one never closed, to the next jump element
// or the end of its line. Offsets in the text given, in file order. A whole
// element (its value closed by its own quote and "/>") is a jump whatever
// its address holds: one that cannot be read as a number leads to no block
// but keeps its place, so the jumps after it keep theirs. Text that is no
// whole element and begins with no number is no jump: a field value ending
// in `<jump adr=` is written with the quote and the "/>" or attributes that
// close the field, and would be read as a jump to 0 that pushes the block's
// own jump out of the place the writer writes.
struct JumpValue
{
    qsizetype from = 0;
    qsizetype length = 0;
    bool closed = false;
};
QList<JumpValue> JumpValues(QStringView text);

// The number a text reads as, through 64-bit arithmetic so that callers can
// keep the bits they need. With hexAllowed a "0x" reads as hexadecimal.
qint64 ReadNumber(QStringView text, bool hexAllowed);
