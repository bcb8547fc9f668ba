#include "rm4/editor/DocumentFiles.h"

#include "common/WholeFile.h"
#include "common/seams/Seam.h"

#include <QFile>

bool DocumentFiles::WriteWhole(const QString &path, const QByteArray &bytes)
{
    return WriteWholeFile(path, bytes);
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
