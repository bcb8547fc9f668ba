#include "startup/InitialMotionPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path below folder, or a null string when folder does not lead it.
QString Below(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return {};
    QString prefix = QDir::cleanPath(folder);
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    const QString cleaned = QDir::cleanPath(path);
    // File names differ by case on this platform's file systems.
    if (cleaned.size() <= prefix.size() || !cleaned.startsWith(prefix, Qt::CaseSensitive))
        return {};
    return cleaned.mid(prefix.size());
}

} // namespace

QString InitialMotionPath(const QString &cardFolder, const QString &chosenFile)
{
    const QString folder = QDir::fromNativeSeparators(cardFolder);
    const QString chosen = QDir::fromNativeSeparators(chosenFile);
    QString relative = Below(folder, chosen);
    if (relative.isNull())
        relative = Below(QFileInfo(folder).canonicalFilePath(), QFileInfo(chosen).canonicalFilePath());
    return relative.isNull() ? chosenFile : relative;
}
