/*
 * Both writers go through QSaveFile, so the target is replaced only once commit succeeds.
 */
#include "WholeFile.h"

#include <QSaveFile>

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    // A short write counts as failure and leaves the old file.
    return WriteFileThrough(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

bool WriteFileThrough(const QString &path, const std::function<bool(QIODevice &)> &write, QString *why)
{
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && write(file) && file.commit();
    if (!written) {
        if (why)
            *why = file.errorString();
        file.cancelWriting();
    }
    return written;
}
