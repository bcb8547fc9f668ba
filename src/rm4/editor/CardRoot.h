#pragma once

#include <QString>

// The card root above a file: the nearest folder, from the file's own folder
// upwards, holding an entry "STARTUP.XML" (any letter case, since cards are
// often copied to case-sensitive disks). Sets Globals().HartFolder when found.
// Returns the root's native path, or an empty string when there is none.
QString FindHartFolder(const QString &filePath);

// The title of the editor window of `filePath`: its native path with the first
// occurrence of the root's native path removed, letter case ignored, so it
// starts with the separator below the root; the whole native path when
// `root` is empty.
QString GetRelativePath(const QString &filePath, const QString &root);

// A file's path below the card root as blocks hold it: the nearest folder
// from the file's parent up to its maxLevels-th ancestor that holds
// "STARTUP.XML" is the root, and the folders below it and the file name are
// joined by "¥". Empty when no such folder is within reach. Leaves the
// global card root alone.
QString CardPathBelowRoot(const QString &filePath, int maxLevels = 20);
