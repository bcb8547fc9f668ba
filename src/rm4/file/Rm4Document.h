#pragma once

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4LoadNotes.h"
#include "rm4/model/BlockReadNotes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace Rm4Reading {
struct SavedSections;
}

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
    // Every Load: the file's reading, read again where its save would not
    // read as itself. `scanned`, where given, is the grammar's reading of
    // the file's bytes.
    void LoadFrom(const QByteArray &fileBytes, QList<qsizetype> *sectionStarts, const Rm4Grammar::Program *scanned);
    // One reading of the file: its blocks, laid out, and what a save writes
    // otherwise than it holds.
    void ReadOnce(const QByteArray &fileBytes, QList<qsizetype> *sectionStarts,
                  const Rm4Grammar::Program *scanned = nullptr);
    // Whether a block keeps bytes of its section as they were read.
    bool KeepsBytesAsRead() const;
    // Whether the header holds a line other than its opening, format line
    // and closing.
    static bool HeaderHoldsMoreThanItsLines(QByteArrayView header);
    // The bytes each section a reading renders otherwise was first read
    // from, by section; every other section is rendered as it was.
    using EarlierSections = QHash<qsizetype, QByteArray>;
    // Reads one block per section of the text, noting what each section
    // holds damaged; a section whose bytes are those it was read from
    // before (`earlier`) keeps its block and its notes.
    void ReadBlocks(const Rm4Grammar::Text &text, const Rm4Grammar::Program &program, QList<BlockReadNotes> &notes,
                    const EarlierSections *earlier = nullptr);
    // The block of section k of the text, its marks read as
    // RepairedMarks() reads them with `longerThanCounted`.
    std::shared_ptr<MEditClass> ReadSection(const Rm4Grammar::Text &text, const Rm4Grammar::Program &program,
                                            qsizetype k, BlockReadNotes &notes, qsizetype longerThanCounted = 0);
    // The header's bytes as a save writes them, its line end included.
    qsizetype HeaderBytes() const;
    // A block whose save comes out longer or shorter than the jumps count
    // its section (`at`: where each place stood in the editor's text) is
    // read again, a mark one byte off read the other way, where that makes
    // it as long as they count it.
    void ReadMarksAsCounted(const Rm4Grammar::Text &text, const Rm4Grammar::Program &program,
                            const QList<qint64> &at, QList<BlockReadNotes> &notes);
    // Every address the blocks' jumps hold, with how many hold it.
    QList<std::pair<qint64, int>> JumpAddresses() const;
    // What a save writes of each section of the text, as the reading of
    // the jumps weighs it.
    Rm4Reading::SavedSections SavedSections(const Rm4Grammar::Text &text) const;
    // Makes the end marker, which sections follow, the program's end: they
    // are dropped, unless a jump of a block before it names one of them.
    // Returns how many sections were dropped and how many kept.
    std::pair<qsizetype, qsizetype> EndAtTheEndMarker(qsizetype marker);
    // Makes a program cut off a whole one: its last block, where cut off
    // before its Next, leads to no block, and the end marker closes it.
    // Returns whether the last block's exits were cut off.
    bool CloseTheCutProgram();
    // Whether a block, as loaded, is all its section's text holds: a save
    // writes as many lines of it as the text holds.
    static bool ReadWhole(QByteArrayView section, const MEditClass &block);
    // Whether every jump, its jumps mapped, leads to the place its address
    // names as the file stands.
    bool NamedAsTheFileStands(const Rm4Grammar::Program &program) const;
    // Fills every block's jump IDs from its addresses and where each place
    // stood in the editor's text; with the blocks' read notes, a damaged
    // address is mended where it reads one way.
    void MapJumpsToSections(const QList<qint64> &offsets, QList<BlockReadNotes> *notes = nullptr);
    // A damaged address that leads to no block, or to its own, leads where
    // the one byte it lost, gained or had changed makes it lead to one other
    // block; to its own block, never.
    void MendDamagedJumps(int k, const QHash<qint64, int> &sectionAt, BlockReadNotes &notes);
    // Where the end marker the file was cut in is a lone "<", which a
    // block's opening line begins alike, and a jump names it: a block stood
    // there (jumps lead to blocks), cut off at its first byte. Its jumps then
    // lead to no block.
    bool LeadNowhereToABlockCutAtItsStart(const QByteArray &file, const Rm4Grammar::Program &program);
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
