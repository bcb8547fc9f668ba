/*
 * Reads and writes documents as wholes, through an object that can be replaced by way of the Seam.
 * A read either delivers the complete file or fails with a reason.
 */
#include "rm4/editor/DocumentFiles.h"

#include "common/WholeFile.h"
#include "common/seams/Seam.h"

#include <QFile>
#include <QFileInfo>

bool DocumentFiles::WriteWhole(const QString &path, const QByteArray &bytes)
{
    return WriteWholeFile(path, bytes);
}

bool DocumentFiles::ReadWhole(const QString &path, QByteArray &bytes, QString *reason)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    // Checked before opening, so that a folder and a missing path each get their own message.
    if (!QFileInfo(path).isFile())
        return fail(QFileInfo::exists(path) ? QStringLiteral("It is not a regular file.")
                                            : QStringLiteral("No such file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const qint64 size = file.size();
    QByteArray read = file.readAll();
    // readAll returns what it got even after an error, so the error state has to be asked for
    // separately.
    if (file.error() != QFile::NoError)
        return fail(file.errorString());
    if (read.size() != size)
        return fail(QStringLiteral("Only %1 of its %2 bytes could be read.").arg(read.size()).arg(size));
    // Assigned only now, so a failed read leaves the caller's bytes as they were.
    bytes = std::move(read);
    return true;
}

namespace {
using DocumentFilesSeam = Seam<DocumentFiles, DocumentFiles>;
}

DocumentFiles &DocumentFiles::Current() { return DocumentFilesSeam::Current(); }
void DocumentFiles::Install(DocumentFiles *replacement) { DocumentFilesSeam::Install(replacement); }
