#pragma once

#include <QStringView>
#include <QtGlobal>

// The one way the program reads a real number from outside text (scripts,
// pasted pose text, typed fields) and the one way it turns a real number
// into an integer. Both saturate, so no input can cause an undefined
// conversion.

// Reads leading blanks and TABs, an optional sign, decimal digits and an
// optional "." with more digits; reading stops at the first other
// character. No exponent, "inf", "nan", hexadecimal or locale forms. A text
// without digits gives 0 and, when asked, found = false. Values beyond
// +-1e300 are clamped there.
double ReadDecimal(QStringView text, bool *found = nullptr);

// Rounds half away from zero (2.5 -> 3, -2.5 -> -3), clamped to the target
// type's range; NaN gives 0.
qint64 RoundHalfAwayFromZero(double value);
qint32 RoundToInt32(double value);

// The number a typed or pasted text begins with: "&h" and hexadecimal
// digits (as ValInt64 reads them), else a decimal number as ReadDecimal
// reads it; a text without a number gives 0.
double ReadNumber(QStringView text);

// The largest integer not above value, clamped to 64 bits; NaN gives 0.
// Times typed in milliseconds become 20 ms ticks this way.
qint64 FloorToInt64(double value);
