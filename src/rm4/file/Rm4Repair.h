#pragma once

#include "rm4/file/Rm4LoadNotes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Loading a program file is a repair of its bytes, then a plain read of the
// repaired bytes: every place where the reading decides otherwise than the
// bytes stand is one repair, as small as what it changes (a jump's address
// digits, a value, a line end, a stray line), with the block it belongs to
// and why, in the words the message on opening uses. The repaired bytes are
// what the first save writes, and they need no repair.
struct Rm4Repair
{
    // The bytes of the file it replaces.
    qsizetype at = 0;
    qsizetype length = 0;
    // What the save writes in their place.
    QByteArray bytes;
    // The ID of the block it belongs to in the repaired program; 0 for the
    // header.
    int block = 0;
    QString why;
};

struct Rm4Repaired
{
    QByteArray bytes;
    // In file order, none overlapping another.
    QList<Rm4Repair> repairs;
    // The file ends short of its end marker.
    bool cut = false;
    // The repairs told, block by block.
    Rm4LoadNotes notes;
};

Rm4Repaired RepairRm4(QByteArrayView file);

// The smallest stretches in which two texts differ, line by line and then
// byte by byte: each {at in `from`, length there, the bytes of `to`}.
QList<Rm4Repair> DifferingStretches(QByteArrayView from, QByteArrayView to);
