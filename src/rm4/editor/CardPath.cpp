/*
 * Splits the path at each yen sign, so ResolveBelowFolder gets separate names.
 */
#include "rm4/editor/CardPath.h"

#include "common/FolderPath.h"

QString ResolveCardPath(const QString &cardRoot, const QString &cardPath)
{
    return ResolveBelowFolder(cardRoot, cardPath.split(QChar(0x00A5)));
}
