#pragma once

#include <QString>
#include <QStringList>

// Walks pieces of a relative path from folder down, one folder entry each,
// and gives the native path of the item reached. Empty when a piece is empty,
// "." or "..", holds "/", or names nothing that exists, or when the item
// reached (through a symbolic link, say) lies outside folder: a path read from
// a file never reaches outside the folder it is relative to. A piece matches
// an entry regardless of letter case when no entry has exactly its name (card
// copies on case-sensitive disks).
QString ResolveBelowFolder(const QString &folder, const QStringList &pieces);
