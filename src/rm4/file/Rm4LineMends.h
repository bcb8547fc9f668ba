#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The lines of a block after its tag line that frame a value, or stand
// alone, where their mark or close is one byte off and the rest reads as the
// editor writes it: each written anew whole, its value kept. Each takes the
// line without its line end and blanks after it, and gives nullopt for a
// line that is whole, or is not its kind, or reads two ways.
namespace Rm4LineMends {

std::optional<QByteArray> RepairedJumpLine(QByteArrayView line);
std::optional<QByteArray> RepairedWaitTimeLine(QByteArrayView line);
std::optional<QByteArray> RepairedSpeedLine(QByteArrayView line);
std::optional<QByteArray> RepairedImageOpening(QByteArrayView line);
std::optional<QByteArray> RepairedConstantLine(QByteArrayView line);
std::optional<QByteArray> RepairedMemoryLine(QByteArrayView line);
std::optional<QByteArray> RepairedVarcalcLine(QByteArrayView line);
// A memory line near both memory marks, told apart by the line after it.
std::optional<QByteArray> RepairedMemoryLineBefore(QByteArrayView line, QByteArrayView after);
std::optional<QByteArray> RepairedReturnLine(QByteArrayView line);
std::optional<QByteArray> RepairedWaitLine(QByteArrayView line);
// The closing line of a calculation (in the editor's part or the robot's),
// of a POSE's image, or of the editor's part of a block.
std::optional<QByteArray> RepairedCalcClose(QByteArrayView line);
std::optional<QByteArray> RepairedImageClose(QByteArrayView line);
std::optional<QByteArray> RepairedSectionClose(QByteArrayView line);
std::optional<QByteArray> RepairedFileLine(QByteArrayView line);

// A Calc's operator line, or a Comp's operation or comparison line, one
// byte off. Several of their marks stand one byte apart ("<ge/>" and
// "<gt/>"; "<and/>" with a byte lost, and "<ne/>"): a Comp's operation
// stands before its comparison, and its comparison after its operation, so
// the lines before and after it narrow them; a line still near two marks
// is left as it stands.
// The longest such line: a TAB, "<and/>" and a byte put in.
inline constexpr qsizetype kLongestOperatorLine = 8;
std::optional<QByteArray> RepairedOperatorLine(QByteArrayView line, QByteArrayView before, QByteArrayView after);

} // namespace Rm4LineMends
