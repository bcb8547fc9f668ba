#pragma once

#include "common/TypedNumbers.h"

#include <QString>

#include <optional>

class MEditClass;
struct BlockPanelState;

// The panel's typed-number fields: what each takes. The check before Apply
// refuses a text by these, and Apply writes the value the same reading
// gives, so what passes is what the block gets.
namespace BlockPanel {

// Times are typed in ms and stored in 20 ms ticks: the speed in 16 bits,
// the wait in a signed 32-bit count that is never negative.
TypedNumberField SpeedField();
TypedNumberField WaitField();
// Servo values and powers are signed 16-bit words of the pose image.
TypedNumberField AngleField(int servo);
TypedNumberField PowerField(int servo);
// A servo's enable entry is a 16-bit word of its own.
TypedNumberField EnableField(int servo);
// A constant enters the file as its 16 bits, taken signed or unsigned.
TypedNumberField ConstantField(const QString &operand);
TypedNumberField AddressField(const QString &name);
TypedNumberField SizeField(const QString &name);

// An enable cell left empty (blanks alone count as empty): the servo has no
// entry.
bool IsNoEntry(const QString &cell);

// The Calc form Apply writes: 1 constant, 2 variable, 3 variable with
// constant, 4 two variables; an operator the pop-up cannot show keeps the
// block's.
int CalcForm(const BlockPanelState &state, const MEditClass &block);
// The Compare form Apply writes: 1 constant, 2 variable.
int CompareForm(const BlockPanelState &state, const MEditClass &block);

} // namespace BlockPanel
