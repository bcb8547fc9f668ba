#pragma once

#include "rm4/file/Rm4Document.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4LoadNotes.h"
#include "rm4/model/BlockReadNotes.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <memory>
#include <utility>

namespace Rm4Reading {
struct SavedSections;
}

class MEditClass;

// Reads a program file into a document: its sections as the grammar finds
// them, each block as its bytes show it, every damage mended where it reads
// one way, and each decision that makes the save differ from the file
// recorded for the message shown on opening. The document itself knows
// nothing of damage: it holds the blocks read, lays them out and saves them.
class Rm4ProgramReader
{
public:
    // The document becomes the file's reading, read again where its save
    // would not read as itself. `sectionStarts`, where given, receives per
    // block where its section began in the file (-1 for a block the reading
    // added); `scanned`, where given, is the grammar's reading of the file's
    // bytes, the end marker mended.
    static void Read(Rm4Document &document, const QByteArray &fileBytes, QList<qsizetype> *sectionStarts,
                     const Rm4Grammar::Program *scanned);

private:
    using Block = Rm4Document::Block;

    // The reading works on the document it fills: its blocks, the text they
    // were read from, where each began and what a save changes.
    explicit Rm4ProgramReader(Rm4Document &document);

    // One reading of the file: its blocks, laid out, and what a save writes
    // otherwise than it holds.
    void ReadOnce(const QByteArray &fileBytes, QList<qsizetype> *sectionStarts,
                  const Rm4Grammar::Program *scanned = nullptr);
    // Reads the save again, where a block keeps bytes as read, until it
    // reads as itself.
    void ReadTheSaveAgain(QList<qsizetype> *sectionStarts);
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

    Rm4Document &mDocument;
    // The document's own, named as the reading works on them.
    QList<Block> &mBlock;
    QByteArray &mDataSJIS;
    QList<qsizetype> &mLoadedPos;
    Rm4LoadNotes &mLoadNotes;
};
