#pragma once

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4LoadNotes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class MEditClass;

// One RM4 program held as its header section and its blocks. Each block
// keeps its regenerated text; a change regenerates the blocks it touched and
// lays all of them out again. Every position and jump address is measured on
// the Shift-JIS bytes that a save writes.
class Rm4Document
{
public:
    using Block = std::shared_ptr<MEditClass>;

    // Splits the text into sections, reads one block per section, maps every
    // jump address to its target's ID and lays the blocks out again, so the
    // addresses are true even for a file that was not in the written form.
    // Leaves the saved text empty: a loaded document counts as changed.
    void Load(const QByteArray &sjisText);
    // The same, giving per block of the result where its section began in
    // the file (-1 for a block the load added): where each block's repairs
    // stand.
    void Load(const QByteArray &sjisText, QList<qsizetype> *sectionStarts);
    // The same, with the grammar's reading of the bytes the load reads
    // (WithEndMarkerMended), which an open made to check that they hold a
    // program: they are not scanned again.
    void Load(const QByteArray &sjisText, const Rm4Grammar::Program &scanned);

    // Lays the blocks out in array order after their fields were changed
    // directly: regenerates every block, gives each block its position and
    // resolves every jump ID to its target's position (an ID no block
    // carries leads to address 0, the start of the file).
    void ApplyBlockPos();
    // The same after the order, the jump targets or the set of blocks
    // changed, but no other field: only a block that was never regenerated,
    // or whose jump count changed, is regenerated; every other block keeps
    // its text, and an address whose target moved is rewritten in place.
    void ApplyBlockOrder();
    // The same after a change to one block's fields alone.
    void ApplyBlockPosAfterChange(MEditClass &changed);

    // A block's regenerated text: its mBlockUTFx, or, for a block whose
    // Shift-JIS bytes give that text back and which keeps only those, the
    // text of its bytes.
    static QString BlockText(const MEditClass &block);

    // The document text as a save writes it, made from the header and the
    // blocks' regenerated texts when asked for (it is never kept).
    QString NowUTF() const;
    QByteArray NowSJIS() const;

    // The present text differs from the text last saved, letter case
    // ignored. Before the first save it always does.
    bool IsDirty() const;
    // The present text is what the file now holds.
    void MarkSaved();

    // Replaces blocks 1..n by the given order; the header stays element 0.
    void SetBlockOrder(const QList<Block> &blocks);

    // The highest block ID plus one (1 for a document without blocks).
    int NextFreeID() const;
    // ID of the element after the one carrying the block's ID, 1 when none.
    int NextBlockID(const MEditClass &block) const;
    // Index in mBlock where a new block goes: above a final EOF block.
    int InsertIndexForNewBlock() const;
    // The ID a new block's Next leads to: the last END block's, 0 when the
    // program has none.
    int NewBlockJumpID() const;

    // Makes a block of the type with its defaults and a new ID and places it
    // above a final EOF block, else last. With a selected block it is linked
    // in after it: the selected block's Next leads to the new block and the
    // new block continues where the selected one went. Lays the blocks out.
    Block AddNewBlock(int type, const QString &name, const Block &selected);

    // Before a block is removed: every exit that led to it, by a jump or by
    // the number after its own, leads instead to its Next target, or, for a
    // block without a Next that leads elsewhere, to the block after it (ID 1,
    // else the first block, when it is the last). Returns the blocks whose
    // jumps changed.
    QList<Block> RedirectJumpsAway(const MEditClass &deleted);

    // Writes the present text; with a backup, first copies the file on disk
    // to its backup name, and a backup that cannot be made stops the save.
    // The document becomes clean only when the write succeeded.
    bool SaveTo(const QString &path, bool withBackup);

    // What a save writes otherwise than the file last loaded holds; empty
    // for a file read as it stands. The editor tells it when it opens one.
    const Rm4LoadNotes &LoadNotes() const { return mLoadNotes; }

    // The text as loaded; the find searches it.
    QByteArray mDataSJIS;
    // Where each section began in mDataSJIS when it was loaded (index as in
    // mBlock at that moment); the find attributes its results by them.
    QList<qsizetype> mLoadedPos;
    QList<Block> mBlock;

private:
    // The reading of a file fills the document's blocks and lays them out.
    friend class Rm4ProgramReader;

    // The header's bytes as a save writes them, its line end included.
    qsizetype HeaderBytes() const;
    // Positions from the blocks' present texts, then every jump address
    // resolved: written in place where the block allows it, else by
    // regenerating the block. An exit the file order would send elsewhere
    // than the list shows is given a jump first.
    void LayOutBlocks();
    // Where the exits that led to a deleted block lead instead.
    int RedirectTarget(const MEditClass &deleted) const;
    // A section's text as it is held: the text itself, or only the
    // Shift-JIS bytes that give it back.
    struct HeldText
    {
        QString text;
        QByteArray bytes;
        qsizetype length = 0;
        QString Text() const;
        // Known to be the same text, reading as little as possible.
        bool SameAs(const HeldText &other) const;
    };
    // Section 0 is the header, whose text the caller made once.
    HeldText Held(qsizetype section, const QString &header) const;
    // The present text differs from the saved one, letter case ignored.
    bool DiffersFromSaved() const;

    // Counts every lay-out, so the dirty test is answered once per change.
    quint64 mRevision = 0;
    bool mEverSaved = false;
    Rm4LoadNotes mLoadNotes;
    QList<HeldText> mSaved;
    mutable quint64 mDirtyRevision = ~quint64(0);
    mutable bool mDirty = true;
};
