#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <optional>

// A mark that frames a value (a tag's type, a jump's address, a comment's
// text; see Rm4Marks), one byte of it lost, changed or put in,
// still frames the value it stood before: the mark is written anew and the
// value kept. Without this the value goes with the mark: a tag read without
// its type, a jump line dropped, a comment saved empty.
//
// Only where exactly one such edit makes the whole line read as the editor
// writes it, the value itself untouched: a line damaged in its value, or in
// two places, is left as it stands.
//
struct Rm4MendedMarks
{
    // The section with its damaged marks written anew; null where none is
    // damaged.
    QByteArray bytes;
    // What was written anew, in the words the message on opening uses.
    QStringList clauses;
};
// `tagLineOnly`: the tag line alone is weighed, as in a block's own text,
// whose other marks its writer writes whole.
Rm4MendedMarks RepairedMarks(QByteArrayView section, bool tagLineOnly = false);

// A jump line whose mark or close is one byte off, its address whole,
// written anew; nullopt for any other line.
std::optional<QByteArray> RepairedJumpMark(QByteArrayView line);
