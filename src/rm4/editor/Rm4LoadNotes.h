#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a save will write otherwise than the file a program was read from
// holds, told once when the file is opened: by block, a jump that leads to
// no block, damaged lines or line ends written anew, stray bytes left out;
// sections left out after the end marker; a file cut off.
struct Rm4LoadNotes
{
    struct Block
    {
        int id = 0;
        QString name;
        // Short clauses, each what a save does to the block.
        QStringList changes;
    };
    // How many blocks the message names; the rest are counted.
    static constexpr qsizetype kNamedBlocks = 6;
    // The first blocks told, in the order of the list; the header first,
    // with id 0, where its bytes change. Then how many more are.
    QList<Block> blocks;
    qsizetype moreBlocks = 0;
    // Sections after the end marker a save leaves out.
    qsizetype leftAfterEnd = 0;

    // A file that ends without its end marker: the block it ends inside
    // (id -1 for none, the file ending after a whole block), what that
    // block lacks that a save writes as 0, and the last block read whole
    // (id -1 for none).
    bool cut = false;
    Block endsInside{-1, {}, {}};
    QString lacks;
    Block lastWhole{-1, {}, {}};

    bool IsEmpty() const { return blocks.isEmpty() && leftAfterEnd == 0 && !cut; }

    // Whether a clause for the block is kept with its name, which the
    // caller then need not make otherwise.
    bool Names(int id) const;
    // Notes a clause for the block, once; a block's clauses are noted
    // together, the blocks in the order of the list.
    void Add(int id, const QString &name, const QString &change);

    // The message: the blocks named, then a count of the rest.
    QString Text() const;

private:
    int mLastId = -1;
};
