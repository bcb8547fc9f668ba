#pragma once

#include <QList>
#include <QStringView>
#include <QtGlobal>

// How the servo tester's ID field chooses the servos its commands address.
// A text without a space names one servo; a text with a space is a list of
// IDs, and the tester then sends its long packets over the list (ID 0).
namespace ServoSelection {

// True when the text holds the space character (other white space does not
// count), so it is a list of IDs.
bool IsIdList(QStringView text);

// The ID a text without a space names: its number, at least 1, no upper bound.
int SingleId(QStringView text);

// The IDs of a list text, split at every single space (so two spaces in a
// row, a leading or a trailing space give an empty field, read as 0); each
// field's number keeps its low 8 bits. Element 0 is unused, so the IDs stand
// at 1 to size() - 1.
QList<quint8> IdList(QStringView text);

// The number a text begins with ("&h" and hexadecimal digits, or decimal),
// rounded to an integer (0 when none).
int NumberAtStart(QStringView text);

} // namespace ServoSelection
