#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Replaces the file at path with bytes, or creates it. Written to a temporary
// file in the same folder and renamed, so a failure never leaves a half file.
// False when the file could not be written (the old file is then intact).
bool WriteWholeFile(const QString &path, const QByteArray &bytes);

// The same for a file written piece by piece: write gets the temporary file
// and returns whether all went well. Nothing is renamed into place unless it
// did. why, when given, receives the system's reason for a failed write.
bool WriteFileThrough(const QString &path, const std::function<bool(QIODevice &)> &write,
                      QString *why = nullptr);
