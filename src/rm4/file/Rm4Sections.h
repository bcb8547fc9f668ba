#pragma once

#include <QByteArray>
#include <QString>

// Text helpers of an RM4 program file beside its grammar (Rm4Grammar): the
// backup name a save writes, and line ends made CR LF.
namespace Rm4Sections {

// A file of no bytes but byte-order marks: it opens as a new program.
bool HoldsNothing(const QByteArray &text);

// "PROG.RM4" -> "PROGx.RM4": the first ".RM4" (any case) becomes "x.RM4".
// Empty when the name holds no ".RM4", so no backup could replace the file.
QString BackupName(const QString &fileName);

// Every line end turned into CR LF: a run of CRs before an LF, a lone CR
// and a lone LF are one line end each. A CR just before a section's opening
// line stays a lone CR: the text holds it so (a comment read as the robot
// reads it), and made a line end it could set a section apart that the text
// does not hold.
QString WithCrLf(const QString &text);

} // namespace Rm4Sections
