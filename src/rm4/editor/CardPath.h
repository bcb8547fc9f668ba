#pragma once

#include <QString>

// Turns a card-relative path as blocks hold it ("voice¥001a.wav") into a
// native path below the card root. Empty when a piece is empty, "." or "..",
// holds "/", or names nothing that exists: a path from a file never reaches
// outside the card. A piece matches a folder entry regardless of letter case
// when no entry has exactly its name.
QString ResolveCardPath(const QString &cardRoot, const QString &cardPath);
