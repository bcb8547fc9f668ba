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
//
// A mark one byte off with a byte beside it reads two ways: the byte put
// in, or standing in place of one of the mark's, the line a byte shorter
// or longer. `longerThanCounted`: by how many bytes the block read the
// first way came out longer (or shorter) than the jumps count its section;
// the tag line or comment line is then read the other way where exactly one
// other way makes it whole with that many bytes fewer.
Rm4MendedMarks RepairedMarks(QByteArrayView section, bool tagLineOnly = false, qsizetype longerThanCounted = 0);

// A jump line whose mark or close is one byte off, its address whole,
// written anew; nullopt for any other line.
std::optional<QByteArray> RepairedJumpMark(QByteArrayView line);
