/*
 * Swaps the first match even in mid-name and in any case: "a.rm4.RM4" gives "ax.RM4.RM4".
 */
#include "rm4/file/Rm4BackupName.h"

QString Rm4BackupName(const QString &fileName)
{
    const qsizetype at = fileName.indexOf(QStringLiteral(".RM4"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    QString backup = fileName;
    backup.replace(at, 4, QStringLiteral("x.RM4"));
    return backup;
}
