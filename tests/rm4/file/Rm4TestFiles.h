#pragma once

#include "common/DocumentFiles.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/model/MEditClass.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// A program file of tests/fixtures/rm4.
inline QByteArray Fixture(const QString &name)
{
    QFile file(QStringLiteral(KESTROVA_FIXTURES "/rm4/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The program as the editor saves it with the comment of each REM block
// changed to the text, as the panel takes one.
inline QByteArray WithRemComments(const QByteArray &program, const QString &comment)
{
    Rm4Document doc;
    doc.Load(program);
    for (const auto &block : std::as_const(doc.mBlock)) {
        if (block->mType == kBlockRem)
            block->mComment = comment;
    }
    doc.ApplyBlockPos();
    return doc.NowSJIS();
}

// Every program file of tests/fixtures, in every folder, sorted.
inline QStringList FixturePaths()
{
    QDirIterator files(QStringLiteral(KESTROVA_FIXTURES), {QStringLiteral("*.rm4")}, QDir::Files,
                       QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths << files.next();
    paths.sort();
    return paths;
}

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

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
