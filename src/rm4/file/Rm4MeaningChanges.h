#pragma once

#include "rm4/file/Rm4SectionMeaning.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a save changes in a block's meaning, in the user's words: each field
// whose saved text means something other than the file's, one clause each
// (servo values grouped by what they are read as). The jumps' targets are
// told apart, once the blocks are laid out; only jump lines a save leaves
// out are told here. Empty where the two differ in layout alone.
QStringList MeaningChanges(const Rm4SectionMeaning &file, const Rm4SectionMeaning &saved);

// The clause for bytes a card left after a block's lines, which a save
// leaves out, however many lines they span.
QString StrayBytesLeftOut();

// "3", "3 and 5", "3, 5 and 7", "13 to 24": servo numbers in order.
QString ServoNumbers(QList<int> servos);
// "servo 3's power", "the positions and powers of servos 13 to 24".
QString ServoValues(const QList<int> &servos, const QString &one, const QString &many);
