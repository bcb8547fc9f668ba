#pragma once

#include <QString>

// The 32-bit words the robot's editor writes as decimals.

// A 32-bit word written as its signed reading, so that readers taking the
// decimal as signed or as wrapping unsigned both get the same bits.
QString WordText(quint32 word);

// The low 16 bits of a number's text.
quint16 Low16OfNumber(const QString &text);

// The words a varcalc line carries for the robot's editor: a calculation's
// constant c enters it twice, its low 16 bits above the operator code in
// the operation word, and with bit 16 set as the constant word.

// The operation word of a constant and an operator code.
QString OperationWord(const QString &constant, qint32 operatorCode);

// The constant word of a constant.
QString ConstantWord(const QString &constant);

// The one operator code whose operation word, with the constant, stands one
// byte lost, changed or put in away from a damaged word; -1 where none or
// more than one does.
qint32 OperatorCodeOfDamagedWord(const QString &word, const QString &constant);

// The constant a card damaged (a digit or its sign lost, changed or put in)
// where the constant word still says its low 16 bits: the one number of
// those bits, as the editor takes a constant (-32768 to 65535), one byte
// from the text; an empty text where none or both are.
QString ConstantOfDamagedText(const QString &text, const QString &constantWord);
