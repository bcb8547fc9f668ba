#pragma once

#include "motion/MotionExport.h"

#include <QString>
#include <QStringList>

// Writes an export plan into a folder chosen on the card.
namespace ExportFiles {

// False when the folder holds a tempsdmotion.RM4 that may not be written, or
// something other than a file by that name: then nothing of the export is
// written.
bool ProgramReplaceable(const QString &folder);

struct Outcome
{
    bool mProgramWritten = false;
    QStringList mFailedCopies; // names of the sounds that could not be copied
};

// Creates voice (quietly when it cannot), copies every sound into it and
// writes the program. Each file is written beside its target and renamed
// over it, so a failure leaves the earlier file whole; a sound that already
// is its own target is left as it is.
Outcome Write(const QString &folder, const MotionExport::Plan &plan);

// True when both paths name one existing file (same device and inode).
bool IsSameFile(const QString &a, const QString &b);

} // namespace ExportFiles
