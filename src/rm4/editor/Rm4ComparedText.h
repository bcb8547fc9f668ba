#pragma once

#include <QByteArrayView>

// A section's bytes as they are compared with what a save writes for it:
// every jump's address left out, as a save writes each anew; empty lines
// and the line ends at the end left out, being the layout's; letter case
// ignored, as the dirty test ignores it (another writer's hexadecimal
// digits in upper case are the same program).
namespace Rm4ComparedText {

bool Same(QByteArrayView file, QByteArrayView saved);

// The same where line ends are left out too: the texts differ in their
// line ends alone.
bool SameBesidesLineEnds(QByteArrayView file, QByteArrayView saved);

// How many lines the text holds, empty ones left out.
qsizetype Lines(QByteArrayView text);

} // namespace Rm4ComparedText
