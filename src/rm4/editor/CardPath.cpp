#include "rm4/editor/CardPath.h"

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

QString ResolveCardPath(const QString &cardRoot, const QString &cardPath)
{
    if (cardRoot.isEmpty() || !QFileInfo(cardRoot).isDir())
        return {};
    QString item = cardRoot;
    const QStringList pieces = cardPath.split(QChar(0x00A5));
    for (const QString &piece : pieces) {
        if (!SafePiece(piece) || !QFileInfo(item).isDir())
            return {};
        item = ChildOf(item, piece);
        if (item.isEmpty())
            return {};
    }
    // A symbolic link inside the card may still point outside it.
    const QString root = QFileInfo(cardRoot).canonicalFilePath();
    const QString target = QFileInfo(item).canonicalFilePath();
    if (root.isEmpty() || !target.startsWith(root + u'/'))
        return {};
    return item;
}
