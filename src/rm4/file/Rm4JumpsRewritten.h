#pragma once

#include "rm4/file/Rm4LoadNotes.h"

#include <QHash>
#include <QList>

#include <memory>

class MEditClass;

// The jump addresses a load writes anew where its save is read again: a
// jump the second reading moves back to the address the file held is
// written as it stood, and is no jump written anew. `firstToFinal` maps
// the first reading's block IDs to the blocks' final ones, which `blocks`
// and `second` hold.
QList<Rm4LoadNotes::RewrittenJump> RewrittenOnceReadAgain(const QList<Rm4LoadNotes::RewrittenJump> &first,
                                                          const QHash<int, int> &firstToFinal,
                                                          const QList<Rm4LoadNotes::RewrittenJump> &second,
                                                          const QList<std::shared_ptr<MEditClass>> &blocks);
