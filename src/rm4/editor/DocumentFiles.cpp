#include "rm4/editor/DocumentFiles.h"

#include "common/seams/Seam.h"

#include <QFile>
#include <QSaveFile>

bool DocumentFiles::WriteWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

bool DocumentFiles::ReadWhole(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFile::NoError;
}

namespace {
using DocumentFilesSeam = Seam<DocumentFiles, DocumentFiles>;
}

DocumentFiles &DocumentFiles::Current() { return DocumentFilesSeam::Current(); }
void DocumentFiles::Install(DocumentFiles *replacement) { DocumentFilesSeam::Install(replacement); }
