/*
 * Turns a relative path, given as pieces, into an existing item below a folder, taking one
 * directory entry per step. Each piece is checked before it is looked up, and the finished path is
 * checked again with its links resolved. Any failure gives an empty string.
 */
#include "common/FolderPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool SafePiece(const QString &piece)
{
    return !piece.isEmpty() && piece != QStringLiteral(".") && piece != QStringLiteral("..")
           && !piece.contains(u'/') && !piece.contains(QChar(0));
}

// The entry of the folder named piece, exactly or else regardless of case.
QString ChildOf(const QString &folder, const QString &piece)
{
    const QDir dir(folder);
    // The exact name wins, so of "Data" and "DATA" side by side the one asked for is taken.
    if (QFileInfo::exists(dir.filePath(piece)))
        return dir.filePath(piece);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(piece, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

} // namespace

QString ResolveBelowFolder(const QString &folder, const QStringList &pieces)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    QString item = folder;
    for (const QString &piece : pieces) {
        // A file in the middle of the path ends the walk, as nothing can lie below it.
        if (!SafePiece(piece) || !QFileInfo(item).isDir())
            return {};
        item = ChildOf(item, piece);
        if (item.isEmpty())
            return {};
    }
    // A symbolic link below the folder may still point outside it.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString target = QFileInfo(item).canonicalFilePath();
    // The added slash keeps "/card2/x" from passing as below "/card"; it also refuses the folder
    // itself, which is what an empty list of pieces reaches.
    if (root.isEmpty() || !target.startsWith(root + u'/'))
        return {};
    return item;
}
