#include "rm4/file/Rm4ProgramReader.h"

#include "rm4/file/Rm4CutOpening.h"
#include "rm4/file/Rm4DocumentText.h"
#include "rm4/file/Rm4EndMarkerMend.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarLines.h"
#include "rm4/file/Rm4LoadRecord.h"
#include "rm4/file/Rm4Reading.h"
#include "rm4/file/Rm4SectionMeaning.h"
#include "rm4/model/BlockExits.h"
#include "rm4/model/JumpAddress.h"
#include "rm4/model/MEditClass.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>

// The reading: a file read into the document's blocks, read again where
// its save would not read as itself, and what a save will write otherwise
// than the file holds.

using Rm4DocumentText::Regenerate;

Rm4ProgramReader::Rm4ProgramReader(Rm4Document &document)
    : mDocument(document), mBlock(document.mBlock), mDataSJIS(document.mDataSJIS), mLoadedPos(document.mLoadedPos),
      mLoadNotes(document.mLoadNotes)
{
}

void Rm4ProgramReader::Read(Rm4Document &document, const QByteArray &fileBytes, QList<qsizetype> *sectionStarts,
                            const Rm4Grammar::Program *scanned)
{
    Rm4ProgramReader reader(document);
    reader.ReadOnce(fileBytes, sectionStarts, scanned);
    reader.ReadTheSaveAgain(sectionStarts);
}

void Rm4ProgramReader::ReadTheSaveAgain(QList<qsizetype> *sectionStarts)
{
    // A block kept as read keeps bytes of the damaged file, which its save
    // may set beside others so that they read as another block: the save is
    // read again until it reads as itself, so that a save of the save
    // writes the same bytes and needs no repair.
    constexpr int kReadsOfTheSave = 3;
    for (int round = 0; round < kReadsOfTheSave && !mLoadNotes.IsEmpty() && KeepsBytesAsRead(); ++round) {
        Rm4Document again;
        QList<qsizetype> savedStarts;
        Rm4ProgramReader(again).ReadOnce(mDocument.NowSJIS(), &savedStarts);
        if (again.mLoadNotes.IsEmpty())
            break;
        // A block of the first reading stands in the save where its
        // position says; one the second reading read from there is it.
        QHash<qsizetype, qsizetype> blockAt;
        for (qsizetype i = 1; i < mBlock.size(); ++i)
            blockAt.insert(mBlock.at(i)->mPos, i);
        QHash<int, int> firstID;
        QList<qsizetype> fileStarts(again.mBlock.size(), -1);
        for (qsizetype j = 0; j < again.mBlock.size(); ++j) {
            const qsizetype i = j == 0 ? 0 : blockAt.value(savedStarts.value(j, -1), -1);
            if (i < 0)
                continue;
            if (j > 0)
                firstID.insert(again.mBlock.at(j)->mID, mBlock.at(i)->mID);
            if (sectionStarts)
                fileStarts[j] = sectionStarts->value(i, -1);
        }
        mLoadNotes = Rm4LoadRecord::ReadAgain(mLoadNotes, firstID, again.mLoadNotes, again.mBlock);
        mBlock = std::move(again.mBlock);
        mDataSJIS = std::move(again.mDataSJIS);
        mLoadedPos = std::move(again.mLoadedPos);
        if (sectionStarts)
            *sectionStarts = std::move(fileStarts);
    }
}

bool Rm4ProgramReader::KeepsBytesAsRead() const
{
    return (!mBlock.isEmpty() && HeaderHoldsMoreThanItsLines(mBlock.first()->mBlockSJIS))
           || std::any_of(mBlock.cbegin(), mBlock.cend(), [](const Block &block) { return block->IsKeptAsRead(); });
}

bool Rm4ProgramReader::HeaderHoldsMoreThanItsLines(QByteArrayView header)
{
    // The header is always written as read; only lines of a block a damage
    // left to it may read otherwise once saved.
    for (QByteArrayView rest = header; !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        while (!line.isEmpty() && (Rm4Grammar::IsBlank(line.front()) || Rm4Grammar::IsLineEnd(line.front())))
            line = line.sliced(1);
        while (!line.isEmpty() && (Rm4Grammar::IsBlank(line.back()) || Rm4Grammar::IsLineEnd(line.back())))
            line.chop(1);
        if (!line.isEmpty() && line != Rm4Grammar::Medit && line != Rm4Grammar::MeditEnd
            && line != Rm4Grammar::FormatLine)
            return true;
    }
    return false;
}

void Rm4ProgramReader::ReadOnce(const QByteArray &fileBytes, QList<qsizetype> *sectionStarts,
                                const Rm4Grammar::Program *scanned)
{
    // An end marker one byte off still ends the program; read as whole, it
    // is told as written anew.
    std::optional<Rm4LineSpan> damagedEndMarker;
    const QByteArray sjisText = WithEndMarkerMended(fileBytes, &damagedEndMarker);

    // The sections come from the grammar alone. Each block is first read as
    // its bytes show it, every damage as it usually stands; the jumps the
    // blocks hold then tell where each place stood when the editor wrote
    // the file, and what a damage stood for where they tell otherwise.
    // A scan handed in is of these bytes, the end marker mended.
    const Rm4Grammar::Program program = scanned ? *scanned : Rm4Grammar::Read(sjisText);
    const QList<qsizetype> usual = Rm4Grammar::UsualBytes(program);
    Rm4Grammar::Text asUsual = Rm4Grammar::Render(sjisText, program, usual);
    QList<BlockReadNotes> readNotes;
    ReadBlocks(asUsual, program, readNotes);
    const Rm4Reading::Reading reading =
        Rm4Reading::Read(program, JumpAddresses(), SavedSections(asUsual), &usual);
    // Rendered anew only where the jumps told otherwise, and only where a
    // section is written otherwise then (a damage it leaves out may stand
    // for other bytes); a text is never copied, for its sections are views
    // into it. The text as usual is kept only where a section may read
    // otherwise, and the new one is written into its bytes: a large file's
    // text is not held twice.
    Rm4Grammar::Text retold;
    bool renderedAgain = false;
    if (reading.bytes != usual) {
        EarlierSections earlier;
        const QList<bool> otherwise = Rm4Grammar::SectionsRenderedOtherwise(program, usual, reading.bytes);
        for (qsizetype k = 0; k < otherwise.size(); ++k) {
            if (otherwise.at(k))
                earlier.insert(k, asUsual.sections.at(k).toByteArray());
        }
        if (!earlier.isEmpty()) {
            mDataSJIS.clear();
            retold = Rm4Grammar::RenderAgain(sjisText, program, usual, reading.bytes, std::move(asUsual));
            asUsual = Rm4Grammar::Text();
            ReadBlocks(retold, program, readNotes, &earlier);
            renderedAgain = true;
        }
    }
    const Rm4Grammar::Text &text = renderedAgain ? retold : asUsual;
    ReadMarksAsCounted(text, program, reading.at, readNotes);
    MapJumpsToSections(reading.at, &readNotes);
    const bool blockCutAtItsStart = LeadNowhereToABlockCutAtItsStart(sjisText, program);
    const bool namedAsTheFileStands = NamedAsTheFileStands(program);
    QHash<const MEditClass *, qsizetype> startOf;
    if (sectionStarts) {
        startOf.reserve(mBlock.size());
        for (qsizetype k = 0; k < mBlock.size() && k < program.places.size(); ++k)
            startOf.insert(mBlock.at(k).get(), k == 0 ? 0 : program.places.at(k).at);
    }

    // Every decision that makes the save differ from the file is noted as
    // it is made.
    Rm4LoadRecord record(sjisText, program, reading.bytes, text);
    // A file that ends short of its end marker was cut off: inside its last
    // line or inside a block a save would write with more lines, after the
    // last block's lines, or inside the end marker's own line.
    // Two empty lines may have held three line ends, or been written so by
    // another writer (the motion editor's export writes one after its loop
    // jump): a file cut off ends right after its last line, or short of
    // lines of its last block.
    const qsizetype last = program.places.size() - 1;
    const bool cut = program.endMarkerCut
                     || (program.endMarker < 0 && last > 0
                         && (program.lastLineEnd == sjisText.size() || program.closingLineEnds <= 1
                             || (program.closingLineEnds < Rm4Grammar::kGapLineEnds
                                 && !ReadWhole(text.sections.at(last), *mBlock.at(last)))));
    if (cut) {
        // Cut inside the opening line of a block after a gap, the file holds
        // no line of that block: the last block before it is whole.
        // Those lines may stand as a section of their own: then the block
        // they open is the one cut off.
        const qsizetype openingAt = program.endMarkerCut ? -1 : Rm4CutOpening::OpeningCutShortAt(sjisText);
        const bool inAnOpening =
            blockCutAtItsStart || (openingAt >= 0 && program.places.at(last).at < openingAt);
        const bool inside = !program.endMarkerCut && !inAnOpening
                            && (program.lastLineEnd == sjisText.size()
                                || !ReadWhole(text.sections.at(last), *mBlock.at(last)));
        qsizetype whole = program.endMarkerCut ? last - 1 : inside ? last - 1 : last;
        record.NoteCut(inside ? mBlock.at(last).get() : nullptr, whole > 0 ? mBlock.at(whole).get() : nullptr,
                       program.endMarkerCut && !blockCutAtItsStart, inAnOpening);
    }
    record.NoteSections(mBlock, readNotes);
    if (damagedEndMarker && mBlock.last()->mType == kBlockEof)
        record.NoteEndMarkerWrittenAnew(*mBlock.last());
    if (program.endMarker > 0) {
        const auto [left, kept] = EndAtTheEndMarker(program.endMarker);
        record.NoteAfterEndMarker(left, kept);
    }
    if (cut && !program.endMarkerCut && CloseTheCutProgram())
        record.NoteExitsCutOff(*mBlock.at(mBlock.size() - 2));
    // Laying the blocks out keeps their order.
    QList<QList<qint32>> addresses;
    addresses.reserve(mBlock.size());
    for (const Block &block : std::as_const(mBlock))
        addresses.append(block->mJump);
    mDocument.LayOutBlocks();
    record.NoteJumps(mBlock, addresses);
    mLoadNotes = record.Notes(mBlock);
    // Where every jump named its block as the file stands, addresses
    // written anew follow the save's own layout.
    if (!mLoadNotes.IsEmpty() && !mLoadNotes.cut && program.marks == 0 && namedAsTheFileStands) {
        const QByteArray saved = mDocument.NowSJIS();
        // A section without a block is no other writer's.
        mLoadNotes.layoutOnly =
            std::all_of(mBlock.cbegin() + 1, mBlock.cend(),
                        [](const Block &block) {
                            return (block->mType >= kBlockPose && block->mType <= kBlockWait) || block->mType == kBlockEof;
                        })
            && SameLinesButLayout(fileBytes, saved);
    }
    if (sectionStarts) {
        sectionStarts->clear();
        sectionStarts->reserve(mBlock.size());
        for (const Block &block : std::as_const(mBlock))
            sectionStarts->append(startOf.value(block.get(), -1));
    }
    mDocument.mEverSaved = false;
    mDocument.mSaved.clear();
}

bool Rm4ProgramReader::NamedAsTheFileStands(const Rm4Grammar::Program &program) const
{
    // Loaded, a jump's ID is its target's section.
    for (qsizetype i = 1; i < mBlock.size(); ++i) {
        const MEditClass &block = *mBlock.at(i);
        for (qsizetype j = 0; j < block.mJump.size() && j < block.mJumpID.size(); ++j) {
            const qint32 id = block.mJumpID.at(j);
            if (id <= 0 || id >= program.places.size()
                || program.places.at(id).at != JumpAddress::Position(block.mJump.at(j)))
                return false;
        }
    }
    return true;
}

bool Rm4ProgramReader::CloseTheCutProgram()
{
    MEditClass &last = *mBlock.last();
    const bool writtenAnew = last.mType >= kBlockPose && last.mType <= kBlockWait && !last.IsKeptAsRead();
    bool cutOff = false;
    if (mBlock.size() > 1 && writtenAnew && last.mJump.isEmpty()
        && ShownNext(last).mKind == ShownExit::Kind::FallThrough) {
        // Its exits would fall to a block the file never held.
        const qsizetype exits = last.mType == kBlockComp ? 2 : 1;
        last.mJump = QList<qint32>(exits, 0);
        last.mJumpID = QList<qint32>(exits, -1);
        Regenerate(last);
        cutOff = true;
    }
    auto end = std::make_shared<MEditClass>();
    end->mType = kBlockEof;
    end->mID = mDocument.NextFreeID();
    Regenerate(*end);
    mBlock << end;
    mLoadedPos << mDataSJIS.size();
    return cutOff;
}

bool Rm4ProgramReader::ReadWhole(QByteArrayView section, const MEditClass &block)
{
    // Another writer may write a line otherwise (its hexadecimal digits in
    // upper case, say); a block cut off lacks lines.
    const bool writtenAnew = block.mType >= kBlockPose && block.mType <= kBlockWait && !block.IsKeptAsRead();
    // Lines holding more than blanks. A card may write a line twice over;
    // an opening, closing or tag line written twice is the one line, for
    // no writer writes one twice running.
    const auto lines = [](QByteArrayView text) {
        qsizetype count = 0;
        QByteArrayView before;
        for (qsizetype at = 0; at < text.size();) {
            qsizetype end = at;
            while (end < text.size() && !Rm4Grammar::IsLineEnd(text[end]))
                ++end;
            const QByteArrayView line = Rm4Grammar::WithoutBlanks(text.sliced(at, end - at));
            const bool markLine = line == Rm4Grammar::Medit || line == Rm4Grammar::MeditEnd
                                  || line.startsWith(Rm4Grammar::TagStart);
            if (!line.isEmpty() && !(markLine && line == before))
                ++count;
            if (!line.isEmpty())
                before = line;
            at = end + 1;
        }
        return count;
    };
    return !writtenAnew || lines(section) >= lines(block.mBlockSJISx);
}

std::pair<qsizetype, qsizetype> Rm4ProgramReader::EndAtTheEndMarker(qsizetype marker)
{
    const Block end = mBlock.at(marker);
    // Nothing stands behind the end marker the program ends at.
    if (end->mType != kBlockEof || marker + 1 == mBlock.size())
        return {0, 0};
    // The tail behind it runs to its own end marker, if it has one.
    qsizetype tailEnd = marker + 1;
    while (tailEnd < mBlock.size() && mBlock.at(tailEnd)->mType != kBlockEof)
        ++tailEnd;
    const qsizetype kept = std::min(tailEnd + 1, mBlock.size());
    // Loaded, a block's ID is its section's number.
    bool named = false;
    for (qsizetype i = 1; i < marker && !named; ++i) {
        const QList<int> &targets = mBlock.at(i)->mJumpID;
        named = std::any_of(targets.cbegin(), targets.cend(),
                            [marker, kept](int id) { return id > marker && id < kept; });
    }
    const qsizetype loadedAt = mLoadedPos.at(marker);
    const qsizetype after = mBlock.size() - marker - 1;
    const qsizetype keptBlocks = named ? tailEnd - marker - 1 : 0;
    mBlock.resize(named ? kept : marker + 1);
    mLoadedPos.resize(mBlock.size());
    mBlock.removeAt(marker);
    mLoadedPos.removeAt(marker);
    // A tail that ends with its own end marker keeps that one.
    if (mBlock.last()->mType != kBlockEof) {
        mBlock << end;
        mLoadedPos << loadedAt;
    }
    // Each block is numbered as its section is in the file a save writes.
    QHash<int, int> renumbered;
    for (int i = 1; i < mBlock.size(); ++i)
        renumbered.insert(std::exchange(mBlock.at(i)->mID, i), i);
    for (int i = 1; i < mBlock.size(); ++i) {
        for (int &id : mBlock.at(i)->mJumpID)
            id = renumbered.value(id, -1);
    }
    return {after - (named ? kept - marker - 1 : 0), keptBlocks};
}
