#pragma once

#include <QString>
#include <QStringList>

#include <array>

struct BlockPanelState;

// Reading the texts other windows put on the clipboard for the RM4 editor:
// pose texts "Move(a1,...,a24,time)" from the pose editor and play commands
// "Play(path,time)" from the voice player.
namespace Rm4PasteText {

// The lines of a clipboard text; CR LF, CR and LF each end one line.
QStringList Lines(const QString &text);

// The 25 fields between "Move(" and the first ")" after it. A field the
// line lacks is empty; fields after the 25th are ignored.
QStringList MoveFields(const QString &line);

// Puts a pose line into the POSE page of the property panel, which Apply
// then writes into the block: each of servos 2 to 21 whose field does not
// leave it out (read as the pose editor reads it) gets the field's decimal
// value less the servo's home angle (home[0] is servo 1)
// in its ANGLE cell, and the move time field takes the time, in ms, as
// written. Servos 1 and 22 to 24, powers and enable entries are not on the
// page and keep their values.
void PutMoveLine(BlockPanelState &panel, const QString &line, const std::array<int, 24> &home);

// The sound file of a play command: what follows "Play(" up to the first
// comma, as a native path.
QString PlayPath(const QString &line);

// Names of the blocks a paste adds, from the number of blocks before it,
// written with at least three digits: "POSE 003", " <<  SOUND  003  >>".
QString PoseName(int blockCount);
QString SoundName(int blockCount);

} // namespace Rm4PasteText
