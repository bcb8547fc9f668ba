#pragma once

#include "common/TypedNumbers.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The five kinds of value the startup editor edits inside the robot card's
// STARTUP.XML. The file is never parsed: each value is the text between a
// fixed start marker (found ignoring case) and the end marker after it, and
// everything else in the text is left exactly as it was.

// Offset rows 1 to 20 stand for the servos with IDs 2 to 21.
inline constexpr int kOffsetRowCount = 20;

// The values as the window shows them: texts as they stand in the fields,
// the attenuator as the index of its item (0 to 7). Offsets[i - 1] is row i.
struct StartupValues
{
    QString RobotName;
    QString ControlCycle;
    int Attenuator = 0;
    QString InitialMotion;
    std::array<QString, kOffsetRowCount> Offsets;
};

// One flag per value: which values a text lacks, or which the user changed.
struct StartupFlags
{
    bool RobotName = false;
    bool ControlCycle = false;
    bool Attenuator = false;
    bool InitialMotion = false;
    std::array<bool, kOffsetRowCount> Offsets{};

    bool Any() const;
    bool All() const;

    static StartupFlags Every();
    // Flags each value flagged in either.
    StartupFlags &operator|=(const StartupFlags &other);
};

// Values with no start marker, or nothing between the markers. The window
// shows such a value empty (or 0) and refuses to save; a text that lacks all
// five is no settings file at all.
using StartupMissing = StartupFlags;
// Values the user changed since the file was read: the only ones Save checks
// and writes.
using StartupChanges = StartupFlags;

struct StartupReading
{
    StartupValues Values;
    StartupMissing Missing;
    // The file's attenuator lay outside 0 to 7 and was brought to the
    // nearer item.
    bool AttenuatorClamped = false;
};

namespace StartupXml {

// The markers. Offset markers carry the block address 0x1000 + 64 * row in
// four hexadecimal digits, upper or lower case.
QString RobotNameStart();
QString ControlCycleStart();
QString AttenuatorStart();
QString InitialMotionStart();
QString InitialMotionEnd();
QString OffsetStart(int row, bool upperCaseDigits);
QString ValueEnd();

// A number as the file holds it: blanks, TABs, CRs and LFs skipped, then
// "0x" (either case) and hexadecimal digits (an unsigned 32-bit pattern), or
// a decimal number; the text after it is ignored and a field without a
// number reads 0.
double ReadFileNumber(QStringView field);
// The same as an integer: hexadecimal digits as a 32-bit pattern, a
// decimal rounded half away from zero; both saturate.
qint32 ReadFileInteger(QStringView field);

// Robot name: one "0xNN" per byte of the name's Shift-JIS form, joined by
// ",". Each field of a value is a byte (its low eight bits); the bytes are
// read back as Shift-JIS, so a Japanese name round-trips.
QString NameToValue(const QString &name);
QString NameFromValue(const QString &value);

// The name's room before the control cycle at 0x0040.
inline constexpr int kRobotNameBytes = 32;

// The typed fields Save takes: the control cycle (a whole number of
// microseconds its 4-byte field holds) and the offsets (-999 to 999).
const TypedNumberField &ControlCycleField();
TypedNumberField OffsetField(int row);

// Which values differ from those the window showed when the file was read.
// Texts are compared as they stand, never re-read as numbers, so a value the
// user left alone is neither checked nor rewritten, whatever it holds.
StartupChanges Changes(const StartupValues &shown, const StartupValues &values);

// What Save refuses first among the changed values, as its message: a name
// longer than its 32 bytes, a control cycle or an offset the typed-number
// rule refuses. Nothing when they may be written.
std::optional<QString> Refusal(const StartupValues &values, const StartupChanges &changed);

// Control cycle: the stored value of the typed text, read by the typed-number
// rule that Save checks it with ("&h411B", "0x411b" and " 16667 " all give
// "16667"); nothing when the rule refuses it.
std::optional<QString> ControlCycleToValue(const QString &typed);

// Attenuator: "0x000" and the item's index; reading brings a number outside
// 0 to 7 to the nearer item.
QString AttenuatorToValue(int index);
int AttenuatorFromValue(const QString &value, bool *clamped = nullptr);

// Offsets: the sixth word of a servo's block, a signed 16-bit number as
// "0x" and four lower-case hexadecimal digits of its two's complement. The
// typed text is read by the offset's typed-number rule; nothing when the
// rule refuses it.
std::optional<QString> OffsetToWord(const QString &typed);
qint16 OffsetFromWord(QStringView word);
// The block's sixth comma-separated field (empty with fewer fields).
QString SixthField(const QString &block);
// The block with its sixth field's number replaced by word; the field's
// surrounding blanks and line breaks and every other field stay. A block of
// fewer than six fields comes back unchanged.
QString WithSixthField(const QString &block, const QString &word);

// The values and missing flags found in a settings text.
StartupReading Read(const QString &text);

// The text with each changed value written between its markers. A value
// the user did not change keeps its bytes, and one its rule refuses is not
// written (Refusal tells it first).
QString Apply(const QString &text, const StartupValues &values, const StartupChanges &changed);

} // namespace StartupXml
