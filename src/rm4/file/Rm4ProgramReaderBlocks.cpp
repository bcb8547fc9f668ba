#include "rm4/file/Rm4ProgramReader.h"

#include "rm4/file/Rm4DocumentText.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4HeaderMends.h"
#include "rm4/file/Rm4LoadRecord.h"
#include "rm4/file/Rm4MarkRepair.h"
#include "rm4/file/Rm4Reading.h"
#include "rm4/file/Rm4TypeMend.h"
#include "rm4/file/WithCrLf.h"
#include "rm4/model/JumpAddress.h"
#include "rm4/model/MEditClass.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The blocks of a reading: one read per section of the rendered text, as
// its bytes show it, its marks one byte off mended; and what the reading of
// the jumps is told of each.

namespace {

using Rm4DocumentText::Regenerate;
using Rm4DocumentText::TakeText;

// Every section is counted, twice, and one may be a comment of many
// thousand lines: sixteen bytes at a time where the processor can, each
// match adding one to its byte of a running sum, summed before a byte can
// overflow.
qsizetype LineFeeds(QByteArrayView text)
{
    const char *const data = text.data();
    qsizetype at = 0;
    qsizetype count = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (at + 16 <= text.size()) {
        __m128i sums = zero;
        for (int round = 0; round < 255 && at + 16 <= text.size(); ++round, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at));
            sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(bytes, lf));
        }
        const __m128i total = _mm_sad_epu8(sums, zero);
        count += _mm_cvtsi128_si32(total) + _mm_cvtsi128_si32(_mm_srli_si128(total, 8));
    }
#endif
    return count + std::count(data + at, data + text.size(), '\n');
}

// A block as read becomes a block of the document. The end marker has no
// type; as the last section it becomes the EOF block, and so does a section
// the grammar ends the program (or its tail) at, whatever a card left after
// its line up to the next section: the save ends there. A last block of a
// type the model keeps as read stays as it is rather than being replaced by
// the end marker, which would drop it from the file. A section without a
// block that is not the end marker is written back as read rather than as
// nothing.
void FinishLoadedBlock(MEditClass &block, bool last, bool endMarker)
{
    if (endMarker) {
        const qint32 id = block.mID;
        const qsizetype pos = block.mPos;
        block = MEditClass();
        block.mID = id;
        block.mPos = pos;
        block.mType = kBlockEof;
        Regenerate(block);
        return;
    }
    if (last && (block.mType < 0 || block.mType > 10) && !block.IsKeptAsRead()
        && block.mBlockSJIS.startsWith(Rm4Grammar::EndMarker)) {
        block.mType = kBlockEof;
        Regenerate(block);
        return;
    }
    if (block.mType < 0 && !block.IsKeptAsRead())
        block.KeepAsRead();
    // Reading the block regenerated it; a section already in the written
    // form keeps the text and the bytes it was read as. One that holds
    // another block's lines keeps them: its writer would drop them. Where
    // those lines stood in its jump lines, which are written anew, nothing
    // is left to keep, and the save must read back the same.
    QString text = WithCrLf(block.mBlockUTFx);
    if (text != block.mBlockUTF && !block.IsKeptAsRead() && Rm4Grammar::HoldsAnotherBlock(block.mBlockSJIS)) {
        block.KeepLinesAsRead();
        if (Rm4Grammar::HoldsAnotherBlock(block.mBlockUTFx.toUtf8())) {
            text = WithCrLf(block.mBlockUTFx);
        } else {
            block.WriteFromFields();
            block.mBlockUTFx = block.MakeBlockData();
        }
    }
    if (text == block.mBlockUTF)
        TakeText(block, block.mBlockUTF, block.mBlockSJIS);
    else
        TakeText(block, text);
}

// Whether `after` is `before` with empty lines put in: CR LF pairs, each
// right after a line end of its own.
bool OnlyEmptyLinesPutIn(QByteArrayView before, QByteArrayView after)
{
    if (after.size() <= before.size() || (after.size() - before.size()) % 2 != 0)
        return false;
    qsizetype i = 0, j = 0;
    while (i < before.size() && j < after.size()) {
        if (before[i] == after[j]) {
            ++i;
            ++j;
        } else if (j >= 2 && after.sliced(j - 2).startsWith(Rm4Grammar::LineEnd)
                   && after.sliced(j).startsWith(Rm4Grammar::LineEnd)) {
            j += 2;
        } else {
            return false;
        }
    }
    while (j + 2 <= after.size() && j >= 2 && after.sliced(j - 2).startsWith(Rm4Grammar::LineEnd)
           && after.sliced(j).startsWith(Rm4Grammar::LineEnd))
        j += 2;
    return i == before.size() && j == after.size();
}

// A block the editor writes anew from its fields reads its fields alike
// whatever empty lines stand among its lines, but for a comment, whose
// text they may be. Only where its lines read whole: a value whose quote
// was lost is read across line ends, and an empty line would be part of it.
bool ReadsAlikeWithEmptyLinesPutIn(const MEditClass &block, const BlockReadNotes &read, QByteArrayView before,
                                   QByteArrayView after)
{
    return block.mType >= kBlockPose && block.mType <= kBlockWait && !block.IsKeptAsRead()
           && !block.KeepsLinesAsRead() && read.marksWhole && read.unreadableJumps.isEmpty()
           && read.damagedJumps.isEmpty() && after.indexOf(Rm4Grammar::CommentStart) < 0
           && OnlyEmptyLinesPutIn(before, after);
}

} // namespace

void Rm4ProgramReader::ReadBlocks(const Rm4Grammar::Text &text, const Rm4Grammar::Program &program,
                                  QList<BlockReadNotes> &notes, const EarlierSections *earlier)
{
    mDataSJIS = text.text;
    const QList<Block> before = earlier ? mBlock : QList<Block>();
    const QList<BlockReadNotes> notesBefore = earlier ? notes : QList<BlockReadNotes>();
    mBlock.clear();
    mBlock.reserve(text.sections.size());
    notes.clear();
    notes.resize(text.sections.size());
    // The header's lines one byte off are written whole.
    const QByteArray headerMended = Rm4HeaderMends::RepairedHeader(text.sections.at(0)).bytes;
    auto header = std::make_shared<MEditClass>(
        headerMended.isNull() ? text.sections.at(0).toByteArray() : headerMended, 0, mDataSJIS, 0);
    header->mPos = 0;
    mBlock << header;
    const qsizetype last = text.sections.size() - 1;
    for (qsizetype k = 1; k <= last; ++k) {
        const QByteArrayView piece = text.sections.at(k);
        const auto firstRead = earlier ? earlier->constFind(k) : EarlierSections::const_iterator();
        if (earlier && (firstRead == earlier->cend() || *firstRead == piece)) {
            // The same bytes make the same block.
            Block block = before.at(k);
            block->mPos = text.at.at(k);
            mBlock << block;
            notes[k] = notesBefore.at(k);
            continue;
        }
        // A damaged line end the jumps count as two leaves an empty line
        // in many a section of a large damaged file: its block is the same.
        if (earlier && ReadsAlikeWithEmptyLinesPutIn(*before.at(k), notesBefore.at(k), *firstRead, piece)) {
            Block block = before.at(k);
            block->mPos = text.at.at(k);
            mBlock << block;
            notes[k] = notesBefore.at(k);
            Rm4LoadRecord::WeighSaved(block->mBlockSJISx, piece, notes[k]);
            continue;
        }
        mBlock << ReadSection(text, program, k, notes[k]);
    }
    mLoadedPos.clear();
    mLoadedPos.reserve(mBlock.size());
    for (const Block &block : std::as_const(mBlock))
        mLoadedPos << block->mPos;
}

Rm4Reading::SavedSections Rm4ProgramReader::SavedSections(const Rm4Grammar::Text &text) const
{
    const auto length = [this](qsizetype k) -> qsizetype {
        if (k <= 0 || k >= mBlock.size())
            return -1;
        const MEditClass &block = *mBlock.at(k);
        const bool writtenAnew = block.mType >= kBlockPose && block.mType <= kBlockWait && !block.IsKeptAsRead();
        return writtenAnew ? block.mBlockSJISx.size() + Rm4Grammar::Gap.size() : -1;
    };
    // It stands for what a card did to a line of the block (a quote or an
    // address lost, a byte put into its tag line, a line lost or doubled,
    // its tag line written twice over).
    // A section that holds more (two blocks a damaged gap joined, what is
    // left of a block whose tag was lost) says nothing of where the rest
    // stood.
    const auto standsForItsSection = [this, &text](qsizetype k) {
        const QByteArrayView section = text.sections.at(k);
        qsizetype copies = 0;
        const qsizetype tagLines = Rm4Grammar::BlockTagLines(section, &copies);
        return std::abs(LineFeeds(section) - copies - LineFeeds(mBlock.at(k)->mBlockSJISx)) <= 1 && tagLines <= 1;
    };
    return {length, standsForItsSection};
}

std::shared_ptr<MEditClass> Rm4ProgramReader::ReadSection(const Rm4Grammar::Text &text,
                                                          const Rm4Grammar::Program &program, qsizetype k,
                                                          BlockReadNotes &notes, qsizetype longerThanCounted)
{
    const QByteArrayView piece = text.sections.at(k);
    const bool last = k == text.sections.size() - 1;
    // A type a card damaged is read from the block's lines before any
    // mark is mended: a byte in place of a digit is no byte put in. A
    // mark one byte off still frames its value. A block written anew
    // from a damaged section is read again where what it writes still
    // holds such a mark, so that its save needs no repair.
    const std::optional<QByteArray> typed = Rm4TypeMend::SectionWithItsType(piece);
    const QByteArrayView read = typed ? QByteArrayView(*typed) : piece;
    Rm4MendedMarks mendedMarks = RepairedMarks(read, false, longerThanCounted);
    QByteArray bytes = mendedMarks.bytes;
    const bool marksWhole = !typed && bytes.isNull();
    if (bytes.isNull()) {
        bytes = read.toByteArray();
    } else if (!typed) {
        // A mark mended may leave the type to be read.
        if (std::optional<QByteArray> retyped = Rm4TypeMend::SectionWithItsType(bytes))
            bytes = std::move(*retyped);
    }
    Block block;
    for (int round = 0; round < 3; ++round) {
        BlockReadNotes readNotes;
        block = std::make_shared<MEditClass>(bytes, int(k), mDataSJIS, text.at.at(k), &readNotes);
        FinishLoadedBlock(*block, last, program.places.at(k).endMarker);
        notes = readNotes;
        if (block->mBlockSJISx == bytes)
            break;
        QByteArray again = RepairedMarks(block->mBlockSJISx, true).bytes;
        if (again.isNull())
            break;
        bytes = std::move(again);
    }
    notes.marksWhole = marksWhole;
    notes.longerThanCounted = longerThanCounted;
    if (!typed && !mendedMarks.bytes.isNull()) {
        notes.marksMendedFrom = piece.toByteArray();
        notes.marksMended = std::move(mendedMarks);
    }
    Rm4LoadRecord::WeighSaved(block->mBlockSJISx, piece, notes);
    return block;
}

QList<std::pair<qint64, int>> Rm4ProgramReader::JumpAddresses() const
{
    QList<qint64> addresses;
    for (qsizetype i = 1; i < mBlock.size(); ++i) {
        for (const qint32 address : std::as_const(mBlock.at(i)->mJump))
            addresses.append(JumpAddress::Position(address));
    }
    return Rm4Reading::CountAddresses(std::move(addresses));
}

