#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The text rules of a motion script: lines, command words and argument
// fields, shared by the compiler, Pose (Apply) and the test export.
namespace MotionScript {

// The four commands; None for any other word.
enum class Command { None, TorqueOn, TorqueOff, Move, Play };

// Every CR LF, lone CR and lone LF turned into this platform's line end (LF).
QString NormalizeLineEnds(const QString &text);

// The line before its first "(", the whole line when it has none. Blanks are
// part of it, so " Move" and "Move " are no command words.
QStringView CommandWord(QStringView line);

// The command a word names, letter case ignored.
Command CommandOf(QStringView word);

// The fields of a TorqueON, TorqueOFF or Move line: the text after the first
// "(" up to the next "(" or ")" (or the end), split at ",". A line without
// "(" has one empty field.
QStringList ArgumentFields(QStringView line);

// Field k counted from 1; empty beyond the last one.
QString Field(const QStringList &fields, int k);

// "x" or "X" and nothing else leaves a servo out; " x" and "" do not.
bool IsLeftOut(QStringView field);

// The number at the start of a field (0 when there is none), as a real.
double FieldNumber(QStringView field);

// True when the whole field is one decimal number: optional blanks, an
// optional sign, digits with an optional fraction, nothing after.
bool IsWholeNumber(QStringView field);

// A Play line's sound path: after the first "(" up to the first "," and
// never beyond a second "(".
QString PlayPath(QStringView line);

// A Play line's wait in ms: after the first "," up to the next "," or ")".
int PlayWait(QStringView line);

} // namespace MotionScript
