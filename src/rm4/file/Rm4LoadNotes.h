#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What a save will write otherwise than the file a program was read from
// holds, told once when the file is opened: the reading's own record of
// what it decided, block by block, then for the program as a whole (jump
// addresses written anew, sections after the end marker, a file cut off).
// Empty exactly when a save writes the file's bytes.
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
    // Every block's clauses by its ID (0 for the header), the counted
    // blocks' too.
    QHash<int, QStringList> told;
    // Jump addresses written anew, each still leading to the block it named,
    // by block ID and exit, each with the address the file held: a save
    // read again counts a jump only where its address still ends otherwise
    // than the file's.
    struct RewrittenJump
    {
        int id = 0;
        int exit = 0;
        qint64 fileAddress = 0;
    };
    QList<RewrittenJump> rewrittenJumps;
    // Sections after the end marker a save leaves out, and those it keeps
    // (a jump before the end marker leads to them) with the end marker
    // written after them.
    qsizetype leftAfterEnd = 0;
    qsizetype keptAfterEnd = 0;

    // A file that ends short of its end marker, which a save adds: inside
    // a block (id -1 for none), after the last block read whole (id -1 for
    // none), or inside the end marker's own line.
    bool cut = false;
    Block endsInside{-1, {}, {}};
    Block lastWhole{-1, {}, {}};
    bool endMarkerCut = false;
    // Cut inside the opening line of a block after the last one read whole:
    // that line is left out.
    bool openingCut = false;
    // The save differs from the file in its layout alone (another writer's
    // line ends, letter case or words a line): nothing is damaged.
    bool layoutOnly = false;

    bool IsEmpty() const
    {
        return blocks.isEmpty() && rewrittenJumps.isEmpty() && leftAfterEnd == 0 && keptAfterEnd == 0 && !cut;
    }
    qsizetype JumpsRewritten() const { return rewrittenJumps.size(); }

    // Notes a clause for the block, once; a block's clauses are noted
    // together, the blocks in the order of the list.
    // The end marker is no block: it is named wherever it stands, never
    // counted among the blocks more.
    void Add(int id, const QString &name, const QString &change, bool counted = true);

    // The message: the blocks named, then the program's own changes.
    QString Text() const;

private:
    int mLastId = -1;
};
