#pragma once

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4LoadNotes.h"
#include "rm4/model/BlockReadNotes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class MEditClass;

// The reading's record of a load: each decision that makes a save write
// otherwise than the file holds, noted where the load makes it and only
// where it changes a byte, by the block it touches. The message the editor
// shows when the file opens is made from it alone.
class Rm4LoadRecord
{
public:
    using Blocks = QList<std::shared_ptr<MEditClass>>;

    // The file, the grammar's reading of it, the bytes the reading gives
    // each damage, and the text rendered from them.
    Rm4LoadRecord(const QByteArray &file, const Rm4Grammar::Program &program, const QList<qsizetype> &bytes,
                  const Rm4Grammar::Text &text);

    // Weighs a block's saved bytes against the section it was read from.
    static void WeighSaved(QByteArrayView saved, QByteArrayView section, BlockReadNotes &notes);

    // Each section's block as the load made it (blocks[k] from section k),
    // with what its parser noted and its saved bytes weighed (notes[k]):
    // the damages of its section and of the gap after it, and whether its
    // text is the section's bytes, its lines written anew, kept as read or
    // made the end marker.
    void NoteSections(const Blocks &blocks, const QList<BlockReadNotes> &notes);
    // Sections after the end marker left out, and kept with the end marker
    // written after them.
    void NoteAfterEndMarker(qsizetype left, qsizetype kept);
    // The file cut off: inside the block, or after the last block read
    // whole; a block whose exits the cut took now leads to no block.
    void NoteCut(const MEditClass *inside, const MEditClass *lastWhole, bool endMarker, bool openingLine = false);
    void NoteExitsCutOff(const MEditClass &block);
    // The end marker's line, one byte off, read as the end marker.
    void NoteEndMarkerWrittenAnew(const MEditClass &endMarker);
    // Each block's jump addresses before they were laid out (before[k] of
    // blocks[k]); compared with the laid-out ones.
    void NoteJumps(const Blocks &blocks, const QList<QList<qint32>> &before);

    // The message's notes, the blocks named by their IDs after the load.
    Rm4LoadNotes Notes(const Blocks &blocks) const;
    // The notes of a load whose save, read again, was written otherwise:
    // each block's clauses of the first reading (its ID there given by
    // `firstID`, 0 for none) then those of the second, which made `blocks`.
    static Rm4LoadNotes ReadAgain(const Rm4LoadNotes &first, const QHash<int, int> &firstID,
                                  const Rm4LoadNotes &second, const Blocks &blocks);

private:
    // A clause of section k's block, noted as the sections are read.
    void NoteAt(qsizetype section, const QString &clause);
    // A clause noted later: of a block's jumps once laid out, or of a block
    // the load added.
    void Note(const MEditClass *block, const QString &clause);
    void NoteDamages(qsizetype section, bool writtenAnew);
    // The file's bytes from `from` to `end` as the reading takes them: each
    // lone byte that stood for a word's lost digit written as the text
    // writes it, each lone CR or LF a tag line is read across taken out;
    // null where none is.
    QByteArray AsReadAcrossLoneBytes(qsizetype from, qsizetype end) const;
    // Whether the damage is a lone CR or LF that a tag line reads whole
    // across.
    bool JoinsATagLine(const Rm4Grammar::Damage &damage) const;
    // Whether a lone CR or LF stands in place of a digit of a tag's type.
    bool StandsForATypeDigit(const Rm4Grammar::Damage &damage) const;
    // `weighed`: the notes hold the block's bytes weighed against its section.
    void NoteBlock(qsizetype section, const MEditClass &block, const BlockReadNotes &notes, bool weighed);
    // The section a block was read from, -1 for a block the load added.
    qsizetype SectionOf(const MEditClass *block) const;
    // The block whose section starts where an address names, as the file
    // stands; none where no section does. `likely`: the section to look at
    // first.
    const MEditClass *BlockStartingAt(qint32 address, qint32 likely) const;
    // Whether the chain ending at `last` holds the clause; the clause put
    // at its end.
    bool Holds(qsizetype last, const QString &clause) const;
    void Chain(qsizetype &last, const QString &clause);

    const QByteArray &mFile;
    const Rm4Grammar::Program &mProgram;
    const QList<qsizetype> &mBytes;
    const Rm4Grammar::Text &mText;
    // Every clause in the order noted, each linked to the one noted before
    // it for the same block; a damaged file may note one for each of
    // thousands of blocks.
    struct Noted
    {
        QString clause;
        qsizetype before = -1;
    };
    std::vector<Noted> mNoted;
    // Each section's block and its last clause, and each block's last clause
    // noted later, counted from 1. The blocks are held, so that one the load
    // drops afterwards (behind the end marker) stays what its section's
    // address names, and no block made later is taken for it.
    std::vector<std::shared_ptr<const MEditClass>> mSectionBlocks;
    std::vector<qsizetype> mSectionNoted;
    QHash<const MEditClass *, qsizetype> mLaterNoted;
    // The jumps whose address text is no number, by block: told once their
    // targets are known.
    QHash<const MEditClass *, QList<int>> mUnreadableJumps;
    // The addresses damaged jump texts that are no number were read as.
    QHash<const MEditClass *, QHash<int, qint64>> mDamagedJumpsReadAs;
    // Made only where a block is asked for out of the sections' order.
    mutable QHash<const MEditClass *, qsizetype> mSectionOf;
    qsizetype mFirstDamage = 0;
    QList<Rm4LoadNotes::RewrittenJump> mJumpsRewritten;
    qsizetype mLeftAfterEnd = 0;
    qsizetype mKeptAfterEnd = 0;
    bool mCut = false;
    bool mEndMarkerCut = false;
    bool mOpeningCut = false;
    const MEditClass *mEndsInside = nullptr;
    const MEditClass *mLastWhole = nullptr;
};
