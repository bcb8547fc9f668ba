#pragma once

#include "motion/StepQueue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// The test program a script exports to the robot's card: tempsdmotion.RM4,
// which goes to the home pose and then repeats the script's poses and sounds
// for ever, and the sounds it plays, copied into the card's voice folder.
namespace MotionExport {

inline constexpr char kProgramName[] = "tempsdmotion.RM4";
inline constexpr char kVoiceFolder[] = "voice";
// Byte offset of the first step block: the length of the header.
inline constexpr int kFirstStepOffset = 0x58F;

struct SoundCopy
{
    QString mSource; // native path of the script's sound
    QString mName;   // its file name, the name in voice
};

struct Plan
{
    QByteArray mProgram;     // Shift-JIS text with CR LF line ends
    QList<SoundCopy> mCopies; // in step order
    // Set when a sound's name cannot stand in the program (it holds "\",
    // "¥", '"', "<", ">" or a control character, or has no Shift-JIS form);
    // nothing may be written then.
    QString mRefusedName;
};

// The program text and copy plan of a compiled queue (left unchanged). Only
// Move and Play steps appear; home gives each servo's home angle.
Plan MakePlan(const StepQueue &queue, const std::array<int, 24> &home);

// The header alone (the program of a script without Move or Play steps has
// it followed by the final jump).
QByteArray Header();

// True when the name can be written into a SOUND block.
bool IsUsableSoundName(const QString &name);

} // namespace MotionExport
