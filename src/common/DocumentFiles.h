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
    // False, with the reason when asked for, unless the whole of a regular
    // file was read: a pipe or a device is never waited on, and a read that
    // fails anywhere (also while looking past the file's reported size) or
    // stops short of that size does not count as the file.
    virtual bool ReadWhole(const QString &path, QByteArray &bytes, QString *reason = nullptr);

    static DocumentFiles &Current();
    static void Install(DocumentFiles *replacement);
};
