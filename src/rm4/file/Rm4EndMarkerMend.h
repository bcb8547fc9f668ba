#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The file's last line, after a gap, where it is the end marker with one
// byte lost, changed or put in (a line the end marker begins with is a file
// cut off inside it, not this): where that line stands in the file and its
// length; nullopt for none.
struct Rm4LineSpan
{
    qsizetype at = 0;
    qsizetype length = 0;
};
std::optional<Rm4LineSpan> DamagedEndMarker(QByteArrayView file);

// The bytes a load reads: the file with such a line written as the end
// marker, the file itself where there is none. Where it was, in `damaged`.
QByteArray WithEndMarkerMended(const QByteArray &file, std::optional<Rm4LineSpan> *damaged = nullptr);
