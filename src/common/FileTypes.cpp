/*
 * Keeps one table of file kinds and answers from it by type name: the dialog filter for a kind,
 * and whether a file name belongs to it. Both questions go through FindFileType, so they agree on
 * letter case. An unknown name widens the dialog filter to all files but makes the name test fail.
 */
#include "common/FileTypes.h"

#include <QFileInfo>

namespace {

FileType MakeType(const char *name, const char *extension, const char *creatorCode,
                  const char *description)
{
    FileType type;
    type.name = QString::fromLatin1(name);
    type.extension = QString::fromLatin1(extension);
    type.creatorCode = QString::fromLatin1(creatorCode);
    type.imported = true;
    type.description = QString::fromLatin1(description);
    return type;
}

} // namespace

void InitFileTypes()
{
    // The first call builds the table; the returned list is not needed here.
    ProjectFileTypes();
}

const QList<FileType> &ProjectFileTypes()
{
    // Built once and never changed, so the pointers FindFileType returns into it stay valid for
    // the run.
    static const QList<FileType> types = {
        MakeType("TEXTFILE", ".TXT", "TEXT", "Motion script files"),
        MakeType("WAVEFILE", ".WAV", "WAVE", "Sound files"),
        MakeType("XMLFILE", ".XML", "TEXT", "XML files"),
        MakeType("RM4FILE", ".RM4", "TEXT", "RM4 program files"),
        MakeType("LOGFILE", ".LOG", "TEXT", "Robot character files"),
        MakeType("ANYFILE", "", "", "All files"),
    };
    return types;
}

const FileType *FindFileType(const QString &name)
{
    for (const FileType &type : ProjectFileTypes()) {
        if (type.name.compare(name, Qt::CaseInsensitive) == 0)
            return &type;
    }
    return nullptr;
}

QString FileDialogFilter(const QString &typeName)
{
    const FileType *type = FindFileType(typeName);
    if (!type || type->extension.isEmpty())
        return QStringLiteral("All files (*)");
    // Dialog filters match case-sensitively here, and cards written elsewhere
    // hold both spellings.
    return QStringLiteral("%1 (*%2 *%3)")
        .arg(type->description, type->extension.toLower(), type->extension);
}

bool IsFileOfType(const QString &fileName, const QString &typeName)
{
    const FileType *type = FindFileType(typeName);
    if (!type)
        return false;
    // An empty extension stands for any file, so this must be settled before the length test
    // below.
    if (type->extension.isEmpty())
        return true;
    const QString name = QFileInfo(fileName).fileName();
    // Something must precede the extension: "a.rm4" passes with 5 characters against 4, while a
    // file named just ".RM4" does not.
    return name.size() > type->extension.size()
        && name.endsWith(type->extension, Qt::CaseInsensitive);
}
