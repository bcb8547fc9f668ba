#pragma once

#include <QList>
#include <QString>

// The six kinds of file that dialogs and drop targets name instead of listing
// extensions themselves.
struct FileType
{
    QString name;        // key callers use: "RM4FILE"
    QString extension;   // leading dot, upper case; empty for any file
    QString typeCode;    // desktop registration attributes, kept as given
    QString creatorCode;
    QString mimeType;
    bool imported = true;
    QString conformance;
    QString description; // what the dialog filter calls these files
};

// Registers the types for the run. On this platform dialogs and drop targets
// take their filters from the table, so there is nothing to hand to the desktop.
void InitFileTypes();

// The six types in registration order.
const QList<FileType> &ProjectFileTypes();

// The type of that name, letter case ignored ("RM4File" finds RM4FILE), or null.
const FileType *FindFileType(const QString &name);

// A file-dialog filter for the named type, e.g. "RM4 program files (*.rm4 *.RM4)";
// an unknown name or ANYFILE gives the filter for all files.
QString FileDialogFilter(const QString &typeName);

// Whether the file name has the type's extension, letter case ignored;
// every name is of ANYFILE, no name of an unknown type.
bool IsFileOfType(const QString &fileName, const QString &typeName);
