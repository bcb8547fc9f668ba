#pragma once

#include "rm4/editor/DocumentFiles.h"

#include <QString>

// Writes that fail for one path, as a full card or a read-only file would;
// tests run as root, where file modes cannot make a write fail.
class FailingDocumentFiles final : public DocumentFiles
{
public:
    explicit FailingDocumentFiles(QString path) : mPath(std::move(path)) { DocumentFiles::Install(this); }
    ~FailingDocumentFiles() override { DocumentFiles::Install(nullptr); }
    bool WriteWhole(const QString &path, const QByteArray &bytes) override
    {
        return path == mPath ? false : DocumentFiles::WriteWhole(path, bytes);
    }

private:
    QString mPath;
};
