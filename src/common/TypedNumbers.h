#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// The one rule for numbers the user types into a field that the robot or
// its card will use: the whole text must be one number, and the integer the
// field stores from it must lie in the stored field's range. Anything else is
// refused with one message, worded the same way in every window, that names
// the field and says what it takes. A text the field takes gives exactly the
// value the field gave before the rule (ReadNumber, then the field's
// conversion), so decimals and "&h" keep working.

// How the typed number becomes the stored integer.
enum class TypedConversion {
    Whole,      // only a whole number is taken, as it stands
    Rounded,    // rounded half away from zero
    WholeSteps, // only a whole number is taken, stored as Floor(number / Step):
                // a time typed in ms, stored in ticks of Step ms
};

// How the number may be written.
enum class TypedSpelling {
    Number,           // decimal, or "&h" and hexadecimal digits
    NumberOrRobotHex, // also "0x" and hexadecimal digits, as the robot's files write them
    RobotHexAddress,  // only "0x" and hexadecimal digits: a memory address
};

struct TypedNumberField
{
    QString Name;     // as the message names it: "Move time"
    QString Unit;     // plural unit of the typed number, or empty: "milliseconds"
    qint64 Minimum;   // the smallest and largest stored value
    qint64 Maximum;
    TypedConversion Conversion = TypedConversion::Whole;
    int Step = 1;     // typed units per stored unit, for WholeSteps
    TypedSpelling Spelling = TypedSpelling::Number;
};

// The stored value of a typed text, or nothing when the field refuses it.
// Blanks and TABs around the number are allowed (not around an address,
// which is stored as typed); any other character is not.
std::optional<qint64> ReadTypedNumber(QStringView text, const TypedNumberField &field);

// The number a typed text holds, in typed units (a time in ms, before it is
// stored in ticks), when the field takes the text; else nothing. For a text
// passed on as a number (into a pose text, say) rather than stored.
std::optional<double> ReadTypedValue(QStringView text, const TypedNumberField &field);

// What the field takes, as one sentence: "Move time: a whole number of
// milliseconds from 0 to 655350, kept in 10 ms steps." The range is in typed
// units; a time stored in ticks names the step it is rounded down to.
QString TypedNumberRefusal(const TypedNumberField &field);
