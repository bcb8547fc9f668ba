/*
 * Locates the card root by climbing from a file until a folder holds the startup file, and
 * expresses file paths relative to that root. FindHartFolder climbs to the top of the volume and
 * records the root globally, while CardPathBelowRoot climbs a limited number of levels and records
 * nothing.
 */
#include "rm4/editor/CardRoot.h"

#include "common/GlobalState.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kStartupFileName = QStringLiteral("STARTUP.XML");

bool HoldsStartupFile(const QDir &folder)
{
    if (QFileInfo::exists(folder.filePath(kStartupFileName)))
        return true;
    // Hidden and system entries are listed too, or a startup file with such an attribute would be
    // missed here.
    const QStringList entries = folder.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(kStartupFileName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString NativePath(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

} // namespace

QString FindHartFolder(const QString &filePath)
{
    QDir folder = QFileInfo(filePath).absoluteDir();
    for (;;) {
        if (HoldsStartupFile(folder)) {
            const QString root = NativePath(folder.absolutePath());
            Globals().HartFolder = root;
            return root;
        }
        // cdUp fails at the top of the volume, which ends the loop.
        if (!folder.cdUp())
            return {};
    }
}

QString GetRelativePath(const QString &filePath, const QString &root)
{
    const QString path = NativePath(QFileInfo(filePath).absoluteFilePath());
    QString rootPath = root.isEmpty() ? QString() : NativePath(root);
    // A card at the top of the volume keeps the leading separator.
    if (rootPath.endsWith(QDir::separator()))
        rootPath.chop(1);
    // A root of "/" is empty by now, and the full path already starts with the separator.
    if (rootPath.isEmpty())
        return path;
    const qsizetype at = path.indexOf(rootPath, 0, Qt::CaseInsensitive);
    if (at < 0)
        return path;
    return QString(path).remove(at, rootPath.size());
}

QString CardPathBelowRoot(const QString &filePath, int maxLevels)
{
    const QString file = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    QString folder = file;
    for (int level = 1; level <= maxLevels; ++level) {
        const QString parent = QFileInfo(folder).path();
        // The top folder is its own parent, so this test ends the climb there even when levels
        // remain.
        if (parent == folder || !QFileInfo(parent).isDir())
            return {};
        folder = parent;
        if (HoldsStartupFile(QDir(folder))) {
            // The root is a prefix of the file's path by construction.
            QString below = QDir(folder).relativeFilePath(file);
            // With the root at "/card", "/card/voice/001a.wav" becomes "voice¥001a.wav".
            return below.replace(QLatin1Char('/'), QChar(0x00A5));
        }
    }
    return {};
}
