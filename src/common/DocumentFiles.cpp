#include "common/DocumentFiles.h"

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
    if (!QFileInfo(path).isFile())
        return fail(QFileInfo::exists(path) ? QStringLiteral("It is not a regular file.")
                                            : QStringLiteral("No such file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // Read into a buffer of the file's size: a large program is held whole
    // for as long as its window is open.
    const qint64 size = file.size();
    QByteArray read(size, Qt::Uninitialized);
    qint64 got = 0;
    qint64 chunk = 0;
    while (got < size && (chunk = file.read(read.data() + got, size - got)) > 0)
        got += chunk;
    // The file may hold more than its size says (some file systems report
    // 0); an error there is as much a failed read as one before.
    char more = 0;
    if (chunk >= 0 && got == size)
        chunk = file.read(&more, 1);
    if (chunk < 0 || file.error() != QFile::NoError)
        return fail(file.errorString());
    if (got != size || chunk > 0)
        return fail(QStringLiteral("Only %1 of its %2 bytes could be read.").arg(got).arg(size));
    bytes = std::move(read);
    return true;
}

namespace {
using DocumentFilesSeam = Seam<DocumentFiles, DocumentFiles>;
}

DocumentFiles &DocumentFiles::Current() { return DocumentFilesSeam::Current(); }
void DocumentFiles::Install(DocumentFiles *replacement) { DocumentFilesSeam::Install(replacement); }
