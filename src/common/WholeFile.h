#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes, or creates it. Written to a temporary
// file in the same folder and renamed, so a failure never leaves a half file.
// False when the file could not be written (the old file is then intact).
bool WriteWholeFile(const QString &path, const QByteArray &bytes);
