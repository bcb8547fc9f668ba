#include "rm4/file/Rm4LoadRecord.h"

#include "rm4/file/Rm4GrammarLines.h"
#include "rm4/file/Rm4HeaderMends.h"
#include "rm4/file/Rm4JumpsRewritten.h"
#include "rm4/file/Rm4MarkRepair.h"
#include "rm4/file/Rm4Marks.h"
#include "rm4/file/Rm4MeaningChanges.h"
#include "rm4/file/Rm4SectionMeaning.h"
#include "rm4/model/JumpAddress.h"
#include "rm4/model/MEditClass.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace {

using Rm4Grammar::Damage;

const QString kLineEndsWritten = QStringLiteral("its line ends are written as the editor writes them");

// Whether line ends stand as a save writes them: so many CR LF, and a CR
// kept where it stands.
bool WrittenAsItStands(QByteArrayView stands, qsizetype lineEnds, bool keepsCr)
{
    if (stands.size() != lineEnds * Rm4Grammar::LineEnd.size() + (keepsCr ? 1 : 0))
        return false;
    for (qsizetype n = 0; n < lineEnds; ++n) {
        if (!stands.sliced(n * Rm4Grammar::LineEnd.size()).startsWith(Rm4Grammar::LineEnd))
            return false;
    }
    return !keepsCr || stands.back() == '\r';
}

// The name a message calls a block by: its own, else its type's.
QString ShownName(const MEditClass &block)
{
    return block.mNameUTF.isEmpty() ? block.GetType() : block.mNameUTF;
}

const MEditClass *BlockWithId(const Rm4LoadRecord::Blocks &blocks, qint32 id)
{
    for (const auto &block : blocks) {
        if (block->mID == id)
            return block.get();
    }
    return nullptr;
}

// What the block calls its jump of that index, or nothing where it has no
// such exit of its own.
QString ExitName(const MEditClass &block, qsizetype index)
{
    if (index == 0)
        return QStringLiteral("Next");
    if (index == 1 && block.mType == kBlockComp)
        return QStringLiteral("False");
    return QStringLiteral("jump %1").arg(index + 1);
}

// How many of the block's jumps its text holds: its writer writes at most
// two (a Comp) or one, and none for END; a section kept as read, as many as
// it read.
qsizetype JumpsWritten(const MEditClass &block)
{
    if (block.IsKeptAsRead())
        return block.mJump.size();
    switch (block.mType) {
    case kBlockComp: return std::max<qsizetype>(1, std::min<qsizetype>(block.mJump.size(), 2));
    case kBlockEnd:
    case kBlockEof: return 0;
    default: return std::min<qsizetype>(block.mJump.size(), 1);
    }
}

// The text without the line ends it ends with, and those line ends.
// Whether two texts hold the same bytes once their line ends are set
// aside: no field of a block reads otherwise, a comment's text aside.
bool SameButLineEnds(QByteArrayView a, QByteArrayView b)
{
    const auto skip = [](QByteArrayView text, qsizetype at) {
        while (at < text.size() && Rm4Grammar::IsLineEnd(text[at]))
            ++at;
        return at;
    };
    // Every block of a file whose line ends were all damaged is weighed so:
    // the bytes are compared eight at a time up to where they part.
    const auto sameRun = [](const char *x, const char *y, qsizetype size) {
        qsizetype n = 0;
        for (; n + 8 <= size; n += 8) {
            quint64 u = 0;
            quint64 v = 0;
            std::memcpy(&u, x + n, 8);
            std::memcpy(&v, y + n, 8);
            if (u != v)
                break;
        }
        while (n < size && x[n] == y[n])
            ++n;
        return n;
    };
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        const qsizetype same = sameRun(a.data() + i, b.data() + j, std::min(a.size() - i, b.size() - j));
        i += same;
        j += same;
        const qsizetype nextI = skip(a, i);
        const qsizetype nextJ = skip(b, j);
        if (nextI == a.size() || nextJ == b.size())
            return nextI == a.size() && nextJ == b.size();
        if (nextI == i && nextJ == j)
            return false;
        i = nextI;
        j = nextJ;
    }
}

QByteArrayView WithoutEmptyLinesAtTheEnd(QByteArrayView text)
{
    while (!text.isEmpty() && (text.back() == '\r' || text.back() == '\n'))
        text.chop(1);
    return text;
}

QByteArrayView TrailingLineEnds(QByteArrayView text)
{
    return text.sliced(WithoutEmptyLinesAtTheEnd(text).size());
}

} // namespace

Rm4LoadRecord::Rm4LoadRecord(const QByteArray &file, const Rm4Grammar::Program &program,
                             const QList<qsizetype> &bytes, const Rm4Grammar::Text &text)
    : mFile(file)
    , mProgram(program)
    , mBytes(bytes)
    , mText(text)
{
}

bool Rm4LoadRecord::Holds(qsizetype last, const QString &clause) const
{
    for (qsizetype noted = last - 1; noted >= 0; noted = mNoted[std::size_t(noted)].before) {
        if (mNoted[std::size_t(noted)].clause == clause)
            return true;
    }
    return false;
}

void Rm4LoadRecord::Chain(qsizetype &last, const QString &clause)
{
    mNoted.push_back({clause, last - 1});
    last = qsizetype(mNoted.size());
}

void Rm4LoadRecord::NoteAt(qsizetype section, const QString &clause)
{
    qsizetype &last = mSectionNoted[std::size_t(section)];
    if (!Holds(last, clause))
        Chain(last, clause);
}

void Rm4LoadRecord::NoteEndMarkerWrittenAnew(const MEditClass &endMarker)
{
    Note(&endMarker, QStringLiteral("its line, damaged, is written anew"));
}

void Rm4LoadRecord::Note(const MEditClass *block, const QString &clause)
{
    const qsizetype section = SectionOf(block);
    if (section >= 0 && Holds(mSectionNoted[std::size_t(section)], clause))
        return;
    qsizetype &last = mLaterNoted[block];
    if (!Holds(last, clause))
        Chain(last, clause);
}

qsizetype Rm4LoadRecord::SectionOf(const MEditClass *block) const
{
    if (mSectionOf.isEmpty()) {
        mSectionOf.reserve(qsizetype(mSectionBlocks.size()));
        for (std::size_t k = 0; k < mSectionBlocks.size(); ++k)
            mSectionOf.insert(mSectionBlocks[k].get(), qsizetype(k));
    }
    return mSectionOf.value(block, -1);
}

void Rm4LoadRecord::WeighSaved(QByteArrayView saved, QByteArrayView section, BlockReadNotes &notes)
{
    // Only the empty lines it ends with may differ: they are the gap's.
    notes.savedOtherwise = saved != section;
    notes.linesSavedOtherwise =
        notes.savedOtherwise && WithoutEmptyLinesAtTheEnd(saved) != WithoutEmptyLinesAtTheEnd(section);
}

void Rm4LoadRecord::NoteSections(const Blocks &blocks, const QList<BlockReadNotes> &notes)
{
    const qsizetype count = std::min(mProgram.places.size(), blocks.size());
    mSectionBlocks.resize(std::size_t(count));
    mSectionNoted.assign(std::size_t(count), 0);
    for (qsizetype k = 0; k < count; ++k)
        mSectionBlocks[std::size_t(k)] = blocks.at(k);
    mNoted.reserve(std::size_t(count));
    if (mProgram.marks > 0 && count > 0)
        NoteAt(0, QStringLiteral("its byte-order mark is left out"));
    for (qsizetype k = 0; k < count; ++k)
        NoteBlock(k, *blocks.at(k), k < notes.size() ? notes.at(k) : BlockReadNotes(), k < notes.size());
}

void Rm4LoadRecord::NoteBlock(qsizetype section, const MEditClass &block, const BlockReadNotes &notes, bool weighed)
{
    const QByteArrayView rendered = mText.sections.at(section);
    const bool last = section + 1 == mProgram.places.size();
    // The header is written back as read, its lines one byte off mended,
    // ended by its line end.
    const Rm4MendedMarks headerMended = section == 0 ? Rm4HeaderMends::RepairedHeader(rendered) : Rm4MendedMarks();
    QByteArray header;
    if (section == 0) {
        header = headerMended.bytes.isNull() ? rendered.toByteArray() : headerMended.bytes;
        if (!header.isEmpty() && !header.endsWith('\n'))
            header += Rm4Grammar::LineEnd;
    }
    const QByteArrayView written = section == 0 ? QByteArrayView(header) : QByteArrayView(block.mBlockSJISx);
    // A block's bytes were weighed as it was made; the header's are made here.
    bool differs = notes.savedOtherwise;
    bool inItsLines = notes.linesSavedOtherwise;
    if (section == 0 || !weighed) {
        BlockReadNotes here;
        WeighSaved(written, rendered, here);
        differs = here.savedOtherwise;
        inItsLines = here.linesSavedOtherwise;
    }
    bool writtenAnew = false;
    // The marks of the section as read were mended as the block was read.
    const auto mendedMarks = [&notes](QByteArrayView bytes) {
        if (!notes.marksMendedFrom.isNull() && bytes == notes.marksMendedFrom)
            return notes.marksMended;
        return RepairedMarks(bytes, false, notes.longerThanCounted);
    };
    const auto renderedMended = [&] {
        if (section == 0)
            return headerMended;
        return weighed && notes.marksWhole ? Rm4MendedMarks() : mendedMarks(rendered);
    };
    // A block kept as read whose only change is a mark written anew.
    const Rm4MendedMarks mendedOnly = inItsLines && (section == 0 || block.IsKeptAsRead() || block.KeepsLinesAsRead())
                                          ? renderedMended()
                                          : Rm4MendedMarks();
    if (!mendedOnly.clauses.isEmpty() && WithoutEmptyLinesAtTheEnd(mendedOnly.bytes) == WithoutEmptyLinesAtTheEnd(written)) {
        for (const QString &clause : mendedOnly.clauses)
            NoteAt(section, clause);
    } else if (inItsLines && block.mType == kBlockEof) {
        // The end marker cut off, or a block's first byte read as it, is
        // told with the cut.
        if (!(mEndMarkerCut || mOpeningCut) || !last)
            NoteAt(section, QStringLiteral("the bytes after it are left out"));
    } else if (inItsLines && block.KeepsLinesAsRead()) {
        NoteAt(section,
               QStringLiteral("it holds the lines of a block after it whose tag line is damaged and is kept as "
                              "read, but its jump lines and the text after its tag are written as the editor "
                              "writes them"));
    } else if (inItsLines && block.IsKeptAsRead()) {
        NoteAt(section,
               QStringLiteral("its jump lines and the text after its tag are written as the editor writes them"));
    } else if (inItsLines) {
        writtenAnew = true;
        // Each field whose saved text means something else than the file's
        // is told; where none does, the block differs in its layout alone.
        const qsizetype end = last ? mProgram.lastLineEnd : mProgram.places.at(section + 1).before;
        const qsizetype from = mProgram.places.at(section).at;
        // A mark one byte off, written anew, changes no field it frames.
        const QByteArray acrossLoneBytes = AsReadAcrossLoneBytes(from, end);
        const QByteArrayView fileSection = acrossLoneBytes.isNull()
                                               ? QByteArrayView(mFile).sliced(from, std::max<qsizetype>(0, end - from))
                                               : QByteArrayView(acrossLoneBytes);
        // A line a lone CR or LF splits in the file is mended as the reading
        // joins it, across that byte.
        Rm4MendedMarks mended = section == 0 ? Rm4HeaderMends::RepairedHeader(fileSection)
                                             : mendedMarks(fileSection);
        if (mended.clauses.isEmpty())
            mended = renderedMended();
        const QByteArrayView mendedSection = mended.bytes.isNull() ? fileSection : QByteArrayView(mended.bytes);
        // Where only line ends differ, outside a comment whose text they
        // are, no field means otherwise: a damaged file may hold thousands
        // of such blocks.
        const bool lineEndsOnly =
            mendedSection.indexOf(Rm4Grammar::CommentStart) < 0 && SameButLineEnds(mendedSection, written);
        const QStringList changes =
            lineEndsOnly ? QStringList() : MeaningChanges(ReadSectionMeaning(mendedSection), ReadSectionMeaning(written));
        for (const QString &clause : mended.clauses)
            NoteAt(section, clause);
        // A damaged jump address is told with its jump once the blocks are
        // laid out: where the jump lines alone differ, nothing else is.
        const bool jumpLinesOnly = !notes.unreadableJumps.isEmpty()
                                   && SameButLineEnds(Rm4Grammar::WithoutJumpLines(mendedSection),
                                                      Rm4Grammar::WithoutJumpLines(written));
        if (changes.isEmpty() && mended.clauses.isEmpty() && !jumpLinesOnly)
            NoteAt(section, QStringLiteral("its lines are written as the editor writes them"));
        for (const QString &clause : changes)
            NoteAt(section, clause);
    }
    if (!notes.unreadableJumps.isEmpty())
        mUnreadableJumps.insert(&block, notes.unreadableJumps);
    for (const BlockReadNotes::DamagedJump &jump : notes.damagedJumps) {
        if (jump.readAs >= 0)
            mDamagedJumpsReadAs[&block].insert(jump.index, jump.readAs);
    }
    NoteDamages(section, writtenAnew);

    if (!last) {
        // The gap after it.
        const Rm4Grammar::Place &next = mProgram.places.at(section + 1);
        if (differs && !inItsLines)
            NoteAt(section,
                   section == 0 ? QStringLiteral("a line end is written after its last line")
                                : QStringLiteral("the empty lines after it are written as the editor writes them"));
        if (next.strayBytes)
            NoteAt(section, StrayBytesLeftOut());
        else if (next.lineEndAdded)
            NoteAt(section, kLineEndsWritten);
    } else if (!mCut) {
        // The empty lines it ends with and the line ends that close the
        // file are one stretch: the save writes its own, then three.
        const QByteArrayView fileTail = TrailingLineEnds(QByteArrayView(mFile).sliced(mProgram.places.at(section).at));
        const QByteArray savedTail = TrailingLineEnds(written).toByteArray() + Rm4Grammar::Gap.toByteArray();
        bool pairs = fileTail.size() % 2 == 0;
        for (qsizetype at = 0; pairs && at < fileTail.size(); at += 2)
            pairs = fileTail.sliced(at).startsWith(Rm4Grammar::LineEnd);
        if (fileTail != savedTail)
            NoteAt(section, pairs ? QStringLiteral("the empty lines after it are written as the editor writes them")
                                  : kLineEndsWritten);
    }
}

void Rm4LoadRecord::NoteDamages(qsizetype section, bool writtenAnew)
{
    const Rm4Grammar::Place &place = mProgram.places.at(section);
    const qsizetype end = section + 1 < mProgram.places.size() ? mProgram.places.at(section + 1).before
                                                               : mProgram.lastLineEnd;
    // The sections are noted in file order: the walk starts where the last
    // one's stopped.
    auto first = mProgram.damages.cbegin() + mFirstDamage;
    while (first != mProgram.damages.cend() && first->from < place.at)
        ++first;
    mFirstDamage = first - mProgram.damages.cbegin();
    // A damaged block may have a damage on every line; its line ends are
    // told once.
    bool lineEndsTold = false;
    for (auto d = first; d != mProgram.damages.cend() && d->to <= end; ++d) {
        switch (d->kind) {
        case Damage::Kind::Opening:
            NoteAt(section, QStringLiteral("its opening line is written anew"));
            break;
        case Damage::Kind::Joined:
            // A block written anew is weighed as its lines read across
            // such a byte in its tag line, which its fields then do not
            // show.
            if (!writtenAnew || JoinsATagLine(*d))
                NoteAt(section, mFile.at(d->from) == '\r'
                                    ? QStringLiteral("a lone CR inside one of its lines is left out")
                                    : QStringLiteral("a lone LF inside one of its lines is left out"));
            break;
        case Damage::Kind::LineEnds:
            if (writtenAnew || lineEndsTold)
                break;
            if (!WrittenAsItStands(QByteArrayView(mFile).sliced(d->from, d->to - d->from),
                                   d->LineEndsFor(mBytes.at(d - mProgram.damages.cbegin())), d->keepsCr)) {
                NoteAt(section, kLineEndsWritten);
                lineEndsTold = true;
            }
            break;
        case Damage::Kind::Gap:
            break;
        }
    }
}

void Rm4LoadRecord::NoteAfterEndMarker(qsizetype left, qsizetype kept)
{
    mLeftAfterEnd += left;
    mKeptAfterEnd += kept;
}

void Rm4LoadRecord::NoteCut(const MEditClass *inside, const MEditClass *lastWhole, bool endMarker, bool openingLine)
{
    mCut = true;
    mOpeningCut = openingLine;
    mEndsInside = inside;
    mLastWhole = lastWhole;
    mEndMarkerCut = endMarker;
}

void Rm4LoadRecord::NoteExitsCutOff(const MEditClass &block)
{
    Note(&block, QStringLiteral("its %1, cut off, leads to no block and is saved as address 0")
                     .arg(block.mType == kBlockComp ? QStringLiteral("Next and False") : QStringLiteral("Next")));
}

void Rm4LoadRecord::NoteJumps(const Blocks &blocks, const QList<QList<qint32>> &before)
{
    // The blocks the save holds, where the load left sections out behind
    // the end marker: an address may still name one of those.
    QSet<const MEditClass *> saved;
    if (mLeftAfterEnd > 0) {
        for (const auto &block : blocks)
            saved.insert(block.get());
    }
    for (qsizetype k = 0; k < blocks.size(); ++k) {
        const MEditClass &block = *blocks.at(k);
        const QList<qint32> read = before.value(k);
        if (block.mJump.size() > read.size()) {
            Note(&block, QStringLiteral("its exits are written as jumps to the blocks the list shows"));
            continue;
        }
        const qsizetype written = JumpsWritten(block);
        const QList<int> unreadable = mUnreadableJumps.value(&block);
        const QHash<int, qint64> readAs = mDamagedJumpsReadAs.value(&block);
        for (qsizetype j = 0; j < written && j < read.size() && j < block.mJumpID.size(); ++j) {
            // Address 0 is the header's, no block's.
            const bool leadsNowhere = block.mJumpID.at(j) <= 0;
            if (unreadable.contains(int(j))) {
                // Its damaged text is told by what the save makes of it.
                const MEditClass *target = leadsNowhere ? nullptr : BlockWithId(blocks, block.mJumpID.at(j));
                if (target) {
                    Note(&block, QStringLiteral("its %1's damaged address is read as leading to ID%2 \u201c%3\u201d")
                                     .arg(ExitName(block, j))
                                     .arg(target->mID)
                                     .arg(ShownName(*target)));
                    // Its address is written anew, still leading to that block,
                    // where the save writes another than it was read as.
                    const qint64 readAddress = readAs.value(int(j), read.at(j));
                    if (readAddress != block.mJump.at(j))
                        mJumpsRewritten.append({block.mID, int(j), readAddress});
                } else
                    Note(&block, QStringLiteral("its %1 cannot be read: it leads to no block and is saved as address 0")
                                     .arg(ExitName(block, j)));
                continue;
            }
            // An address that, as the damaged file stands, names the start
            // of another block than the one the other jumps count it to
            // lead to: the save leads it where they count.
            const MEditClass *named = readAs.contains(int(j)) || leadsNowhere
                                          ? nullptr
                                          : BlockStartingAt(read.at(j), block.mJumpID.at(j));
            // A section the load left out behind the end marker is named
            // as such: its block is in no save.
            const bool leftOut = named && mLeftAfterEnd > 0 && !saved.contains(named);
            const MEditClass *target = !named || (!leftOut && named->mID == block.mJumpID.at(j))
                                           ? nullptr
                                           : BlockWithId(blocks, block.mJumpID.at(j));
            if (target) {
                QString namedAsItStands = QStringLiteral("the end marker");
                if (leftOut)
                    namedAsItStands = QStringLiteral("a section after the end marker, which is left out");
                else if (named->mType != kBlockEof)
                    namedAsItStands = QStringLiteral("ID%1 \u201c%2\u201d").arg(named->mID).arg(ShownName(*named));
                Note(&block, QStringLiteral("its %1 is read as leading to ID%2 \u201c%3\u201d, as the other jumps "
                                            "count the file; as the file stands, its address names %4")
                                 .arg(ExitName(block, j))
                                 .arg(target->mID)
                                 .arg(ShownName(*target))
                                 .arg(namedAsItStands));
                // Written anew, it is counted with the others.
                if (read.at(j) != block.mJump.at(j))
                    mJumpsRewritten.append({block.mID, int(j), read.at(j)});
                continue;
            }
            if (read.at(j) == block.mJump.at(j))
                continue;
            if (leadsNowhere)
                Note(&block, QStringLiteral("its %1 leads to no block and is saved as address 0").arg(ExitName(block, j)));
            else
                mJumpsRewritten.append({block.mID, int(j), read.at(j)});
        }
    }
}

const MEditClass *Rm4LoadRecord::BlockStartingAt(qint32 address, qint32 likely) const
{
    const qsizetype at = JumpAddress::Position(address);
    // Nearly always the section a block was read from, counted as its ID,
    // is the one named: every jump of every load is asked for.
    if (likely > 0 && likely < qsizetype(mSectionBlocks.size()) && mProgram.places.at(likely).at == at)
        return mSectionBlocks[std::size_t(likely)].get();
    const auto place = std::lower_bound(mProgram.places.cbegin(), mProgram.places.cend(), at,
                                        [](const Rm4Grammar::Place &place, qsizetype at) { return place.at < at; });
    const qsizetype section = place - mProgram.places.cbegin();
    if (at <= 0 || place == mProgram.places.cend() || place->at != at || section >= qsizetype(mSectionBlocks.size()))
        return nullptr;
    return mSectionBlocks[std::size_t(section)].get();
}

Rm4LoadNotes Rm4LoadRecord::Notes(const Blocks &blocks) const
{
    Rm4LoadNotes notes;
    const auto name = ShownName;
    QVarLengthArray<qsizetype, 16> clauses;
    // The blocks keep their sections' order but where the load took some out
    // or added one.
    qsizetype next = 0;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const MEditClass &block = *blocks.at(i);
        qsizetype section = -1;
        if (next < qsizetype(mSectionBlocks.size()) && mSectionBlocks[std::size_t(next)].get() == &block)
            section = next;
        else
            section = SectionOf(&block);
        if (section >= 0)
            next = section + 1;
        const qsizetype later = mLaterNoted.isEmpty() ? 0 : mLaterNoted.value(&block);
        clauses.clear();
        for (qsizetype noted = later - 1; noted >= 0; noted = mNoted[std::size_t(noted)].before)
            clauses.append(noted);
        if (section >= 0) {
            for (qsizetype noted = mSectionNoted[std::size_t(section)] - 1; noted >= 0;
                 noted = mNoted[std::size_t(noted)].before)
                clauses.append(noted);
        }
        if (clauses.isEmpty())
            continue;
        const int id = i == 0 ? 0 : block.mID;
        // Only the first blocks are named; the rest are counted.
        const bool endMarker = block.mType == kBlockEof;
        const QString named =
            i == 0 || (notes.blocks.size() >= Rm4LoadNotes::kNamedBlocks && !endMarker) ? QString() : name(block);
        QStringList &told = notes.told[id];
        for (auto noted = clauses.crbegin(); noted != clauses.crend(); ++noted) {
            notes.Add(id, named, mNoted[std::size_t(*noted)].clause, !endMarker);
            if (!told.contains(mNoted[std::size_t(*noted)].clause))
                told << mNoted[std::size_t(*noted)].clause;
        }
    }
    notes.rewrittenJumps = mJumpsRewritten;
    notes.leftAfterEnd = mLeftAfterEnd;
    notes.keptAfterEnd = mKeptAfterEnd;
    notes.cut = mCut;
    notes.endMarkerCut = mEndMarkerCut;
    notes.openingCut = mOpeningCut;
    if (mEndsInside)
        notes.endsInside = {mEndsInside->mID, name(*mEndsInside), {}};
    if (mLastWhole)
        notes.lastWhole = {mLastWhole->mID, name(*mLastWhole), {}};
    return notes;
}

Rm4LoadNotes Rm4LoadRecord::ReadAgain(const Rm4LoadNotes &first, const QHash<int, int> &firstID,
                                      const Rm4LoadNotes &second, const Blocks &blocks)
{
    Rm4LoadNotes notes;
    QHash<int, int> finalID;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const MEditClass &block = *blocks.at(i);
        const int id = i == 0 ? 0 : block.mID;
        const int before = i == 0 ? 0 : firstID.value(id, -1);
        if (before >= 0)
            finalID.insert(before, id);
        QStringList clauses = before >= 0 ? first.told.value(before) : QStringList();
        for (const QString &clause : second.told.value(id)) {
            if (!clauses.contains(clause))
                clauses << clause;
        }
        if (clauses.isEmpty())
            continue;
        const bool endMarker = block.mType == kBlockEof;
        const QString named = i == 0 || (notes.blocks.size() >= Rm4LoadNotes::kNamedBlocks && !endMarker)
                                  ? QString()
                                  : ShownName(block);
        for (const QString &clause : std::as_const(clauses))
            notes.Add(id, named, clause, !endMarker);
        notes.told.insert(id, clauses);
    }
    notes.rewrittenJumps = RewrittenOnceReadAgain(first.rewrittenJumps, finalID, second.rewrittenJumps, blocks);
    notes.leftAfterEnd = first.leftAfterEnd + second.leftAfterEnd;
    notes.keptAfterEnd = first.keptAfterEnd + second.keptAfterEnd;
    notes.cut = first.cut || second.cut;
    notes.endMarkerCut = first.endMarkerCut;
    notes.openingCut = first.openingCut;
    const auto named = [&](Rm4LoadNotes::Block told) {
        told.id = told.id < 0 ? -1 : finalID.value(told.id, -1);
        if (told.id < 0)
            told.name.clear();
        return told;
    };
    notes.endsInside = named(first.endsInside);
    notes.lastWhole = named(first.lastWhole);
    notes.layoutOnly = first.layoutOnly && second.layoutOnly;
    return notes;
}
