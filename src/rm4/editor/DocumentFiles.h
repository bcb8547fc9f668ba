#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and writes of the user's documents; a write never leaves
// a half-written file (WriteWholeFile). Tests install a replacement to make a
// write fail (they run as root, so file modes cannot).
class DocumentFiles
{
public:
    virtual ~DocumentFiles() = default;
    virtual bool WriteWhole(const QString &path, const QByteArray &bytes);
    // False when the file cannot be opened for reading.
    virtual bool ReadWhole(const QString &path, QByteArray &bytes);

    static DocumentFiles &Current();
    static void Install(DocumentFiles *replacement);
};
