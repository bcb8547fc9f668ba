#pragma once

#include <QString>

// "PROG.RM4" -> "PROGx.RM4": the first ".RM4" (any case) becomes "x.RM4",
// the name the previous file is kept under when a program is saved over it.
// Empty when the name holds no ".RM4", so no backup could replace the file.
QString Rm4BackupName(const QString &fileName);
