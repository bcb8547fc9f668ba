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

// Whether the text, blanks and TABs around it aside, is a number and
// nothing else: decimal digits after an optional sign, or, with hexAllowed,
// "0x" and hexadecimal digits.
bool IsWholeNumber(QStringView text, bool hexAllowed);

// The number a text reads as, through 64-bit arithmetic so that callers can
// keep the bits they need. With hexAllowed a "0x" reads as hexadecimal.
qint64 ReadNumber(QStringView text, bool hexAllowed);
