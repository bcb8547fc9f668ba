#include "rm4/editor/Rm4Document.h"

#include "common/ShiftJis.h"
#include "rm4/editor/BlockExits.h"
#include "rm4/editor/DocumentFiles.h"
#include "rm4/editor/JumpDigits.h"
#include "rm4/editor/Rm4Sections.h"
#include "rm4/model/MEditClass.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

namespace {

constexpr int kSectionGap = 4; // CR LF CR LF after every section
const QString kGap = QStringLiteral("\r\n\r\n");

// The header is written back as read, with its line ends made CR LF. Like
// every section it ends with its line end, which a gap of one empty line too
// few before the first block leaves out.
QString HeaderText(const Rm4Document::Block &header)
{
    if (!header)
        return QString();
    QString text = Rm4Sections::WithCrLf(header->mBlockUTF);
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += QLatin1String("\r\n");
    return text;
}

// Takes the text as the document holds it: the block's regenerated text, its
// Shift-JIS form (the bytes read when the two agree, so nothing is encoded
// twice) and where its jump addresses stand. When the bytes give the text
// back, as they nearly always do, only the bytes are kept: a large program
// would otherwise be held twice over. A section kept as read keeps its text,
// from which it is written again.
void TakeText(MEditClass &block, QString text, QByteArray readBytes = {})
{
    block.mBlockUTF.clear();
    block.mBlockUTFx.clear();
    block.mBlockSJIS.clear();
    const bool read = !readBytes.isNull();
    block.mBlockSJISx = read ? std::move(readBytes) : ToSJIS(text);
    block.mBlockSJIS = block.mBlockSJISx;
    block.mJumpDigitsFromEnd = JumpDigits::FindFromEnd(text, block.mJump);
    block.mBlockTextLength = text.size();
    if (!block.IsKeptAsRead() && (read || FromSJIS(block.mBlockSJISx) == text))
        return;
    if (text.capacity() > text.size())
        text.squeeze();
    block.mBlockUTFx = std::move(text);
    block.mBlockUTF = block.mBlockUTFx;
}

void Regenerate(MEditClass &block)
{
    TakeText(block, Rm4Sections::WithCrLf(block.MakeBlockData()));
}

// A block whose text was never made, or was made with another number of
// jumps, must be regenerated before it is measured.
bool TextIsStale(const MEditClass &block)
{
    return block.mBlockSJISx.isEmpty() || block.mJumpDigitsFromEnd.size() != block.mJump.size();
}

// A block as read becomes a block of the document. The end marker has no
// type; as the last section it becomes the EOF block. A last block of a type
// the model keeps as read stays as it is rather than being replaced by the
// end marker, which would drop it from the file. A section without a block
// that is not the end marker is written back as read rather than as nothing.
// Returns whether the section was read in the form a save writes it.
bool FinishLoadedBlock(MEditClass &block, bool last)
{
    if (last && (block.mType < 0 || block.mType > 10) && !block.IsKeptAsRead()
        && block.mBlockSJIS.startsWith(Rm4Sections::EndMarker)) {
        block.mType = kBlockEof;
        const QByteArray read = block.mBlockSJIS;
        Regenerate(block);
        return block.mBlockSJISx == read;
    }
    if (block.mType < 0 && !block.IsKeptAsRead())
        block.KeepAsRead();
    // Reading the block regenerated it; a section already in the written
    // form keeps the text and the bytes it was read as.
    const QString text = Rm4Sections::WithCrLf(block.mBlockUTFx);
    const bool written = text == block.mBlockUTF;
    if (written)
        TakeText(block, block.mBlockUTF, block.mBlockSJIS);
    else
        TakeText(block, text);
    return written;
}

} // namespace

void Rm4Document::Load(const QByteArray &sjisText)
{
    // A run of CRs before an LF is one line end, but in the empty lines
    // before a section, where it makes their gap. Where the file holds a run,
    // two more readings are tried: every run one line end, and the runs
    // read with the line ends they hide where the jumps show them. The
    // reading whose jumps fit the file better is the file's.
    Reading reading{Rm4Sections::CrRun::SectionGaps, {}, {}, {}};
    reading.fit = ReadSections(Rm4Sections::AsWritten(sjisText, &reading.shifts, reading.runs), reading.shifts);
    if (Rm4Sections::HasCrRun(sjisText)) {
        ReadInsteadIfBetter(sjisText, {Rm4Sections::CrRun::OneLineEnd, {}, {}, {}}, reading);
        QList<Rm4Sections::MoreLineEnds> more = HiddenLineEnds(sjisText, reading);
        if (!more.isEmpty())
            ReadInsteadIfBetter(sjisText, {reading.runs, std::move(more), {}, {}}, reading);
    }
    LayOutBlocks();
    mEverSaved = false;
    mSaved.clear();
}

void Rm4Document::ReadInsteadIfBetter(const QByteArray &sjisText, Reading other, Reading &reading)
{
    QByteArray text = Rm4Sections::AsWritten(sjisText, &other.shifts, other.runs, other.more);
    if (text == mDataSJIS)
        return;
    Rm4Document read;
    other.fit = read.ReadSections(std::move(text), other.shifts);
    if (other.fit <= reading.fit)
        return;
    reading = std::move(other);
    mDataSJIS = std::move(read.mDataSJIS);
    mLoadedPos = std::move(read.mLoadedPos);
    mBlock = std::move(read.mBlock);
}

Rm4Document::JumpFit Rm4Document::ReadSections(QByteArray asWritten, const QList<Rm4Sections::Shift> &shifts)
{
    // A file converted by a text editor or a transfer is read as its CR LF
    // text without a mark in front.
    mDataSJIS = std::move(asWritten);
    mBlock.clear();

    QList<QByteArray> pieces = Rm4Sections::Split(mDataSJIS);
    // The empty lines at the end of the file belong to the layout, not to
    // the last section: a section written back as read must not grow.
    QByteArray &lastPiece = pieces.last();
    while (lastPiece.endsWith("\r\n\r\n"))
        lastPiece.chop(2);
    // Nothing but the gap after an empty header.
    if (lastPiece == "\r\n" && pieces.size() == 1)
        lastPiece.clear();
    QList<int> positions;
    positions.reserve(pieces.size());
    mBlock.reserve(pieces.size());
    auto header = std::make_shared<MEditClass>(pieces.at(0), 0, mDataSJIS, 0);
    header->mPos = 0;
    mBlock << header;
    positions << 0;
    // Each block is given its text as soon as it is read, so the text it was
    // read from and the one regenerated from it are never both held for
    // every block at once.
    qint64 searchFrom = pieces.at(0).size();
    const int last = int(pieces.size()) - 1;
    // The header the editor makes holds no empty line; neither does a
    // block as the editor writes it, but where its layout has one.
    qsizetype written = pieces.at(0).contains("\r\n\r\n") ? 0 : 1;
    for (int k = 1; k <= last; ++k) {
        auto block = std::make_shared<MEditClass>(pieces.at(k), k, mDataSJIS, int(searchFrom));
        searchFrom = qint64(block->mPos) + pieces.at(k).size();
        positions << block->mPos;
        mBlock << block;
        pieces[k] = QByteArray();
        written += FinishLoadedBlock(*block, k == last) ? 1 : 0;
    }

    mLoadedPos.clear();
    mLoadedPos.reserve(positions.size());
    for (const int position : std::as_const(positions))
        mLoadedPos << position;
    JumpFit fit = MapJumpsToSections(positions, shifts);
    fit.sectionsAsWritten = written;
    return fit;
}

namespace {

// The index of the first section starting at each position.
QHash<int, int> SectionsAt(const QList<int> &positions)
{
    QHash<int, int> sectionAt;
    sectionAt.reserve(positions.size());
    for (int k = 0; k < positions.size(); ++k) {
        if (!sectionAt.contains(positions.at(k)))
            sectionAt.insert(positions.at(k), k);
    }
    return sectionAt;
}

} // namespace

qsizetype Rm4Document::JumpsLandingOn(const QHash<int, int> &sectionAt) const
{
    qsizetype hits = 0;
    for (int k = 1; k < mBlock.size(); ++k) {
        for (const auto address : std::as_const(mBlock.at(k)->mJump))
            hits += sectionAt.contains(address) ? 1 : 0;
    }
    return hits;
}

Rm4Document::JumpFit Rm4Document::MapJumpsToSections(const QList<int> &positions,
                                                     const QList<Rm4Sections::Shift> &shifts)
{
    // A jump names the first section starting at its address, -1 for none.
    // Its address was measured on the sections where they stand in the CR LF
    // text, or where they stood in the file's own bytes (a program wrote them
    // so), or where a save puts them (a text editor or a transfer changed
    // the line ends inside blocks of a saved file): the placing under which
    // more jumps lead to a section is the file's, the first of them when
    // they tie.
    QHash<int, int> sectionAt = SectionsAt(positions);
    JumpFit fit;
    fit.hits = fit.asWritten = JumpsLandingOn(sectionAt);
    // Returns how many jumps lead to a section under the placing, which
    // becomes the file's when it leads more than any before.
    const auto tryPlacing = [&](const QList<int> &placing) {
        if (placing == positions)
            return fit.asWritten;
        QHash<int, int> placed = SectionsAt(placing);
        const qsizetype placedHits = JumpsLandingOn(placed);
        if (placedHits > fit.hits) {
            fit.hits = placedHits;
            sectionAt = std::move(placed);
        }
        return placedHits;
    };
    if (!shifts.isEmpty()) {
        QList<int> readPositions;
        readPositions.reserve(positions.size());
        for (const int position : positions)
            readPositions << int(Rm4Sections::OffsetAsRead(shifts, position));
        tryPlacing(readPositions);
    }
    fit.asWritten = std::max(fit.asWritten, tryPlacing(SavedPositions()));

    for (int k = 1; k < mBlock.size(); ++k) {
        MEditClass &block = *mBlock.at(k);
        block.mJumpID.clear();
        block.mJumpID.reserve(block.mJump.size());
        for (const auto address : std::as_const(block.mJump))
            block.mJumpID.append(sectionAt.value(int(address), -1));
    }
    return fit;
}

namespace {

// How many runs of CRs are tried for hidden line ends: a damaged file holds
// a few; a file with more was converted as a whole, and its runs are read
// one way throughout.
constexpr int kHiddenRunsTried = 32;
// How many stretches that lead as many jumps are read to choose among them.
constexpr qsizetype kTiedStretchesRead = 8;

} // namespace

QList<Rm4Sections::MoreLineEnds> Rm4Document::HiddenLineEnds(const QByteArray &sjisText,
                                                             const Reading &reading) const
{
    // A run of CRs before an LF taken for fewer line ends than it has CRs
    // may stand for more: a CR LF cut to a lone CR before an empty line
    // leaves the same bytes as a CR put before an LF. Past such a run, the
    // sections stood two bytes further per line end it hides. A stretch of
    // line ends is given the line ends its runs hide where that leads more
    // jumps to the sections where a file the editor wrote places them: the
    // stretch that leads the most first, then again while another leads
    // more. Of stretches that lead as many, the one under which more
    // sections read as the editor writes them is the likelier (a comment
    // keeps its empty line where an END would gain one); with as many, the
    // last, nearest to the sections the jumps name.
    QList<Rm4Sections::Shift> hiding;
    for (const Rm4Sections::Shift &shift : reading.shifts) {
        if (shift.hidden > 0)
            hiding << shift;
        if (hiding.size() > kHiddenRunsTried)
            return {};
    }
    const auto asMore = [&hiding](const QList<qsizetype> &given) {
        QList<Rm4Sections::MoreLineEnds> more;
        for (qsizetype k = 0; k < hiding.size(); ++k) {
            // Each stretch by where it ends in the file's own bytes.
            if (given.at(k) > 0)
                more.append({hiding.at(k).from + hiding.at(k).by, given.at(k)});
        }
        return more;
    };
    QList<int> placing;
    placing.reserve(mLoadedPos.size());
    for (const qint64 position : mLoadedPos)
        placing << int(position);
    qsizetype hits = reading.fit.asWritten;
    QList<qsizetype> given(hiding.size(), 0);
    for (;;) {
        struct Candidate
        {
            qsizetype stretch = 0;
            qsizetype lineEnds = 0;
            QList<int> placing;
        };
        QList<Candidate> best;
        for (qsizetype k = hiding.size() - 1; k >= 0; --k) {
            for (qsizetype lineEnds = 1; given.at(k) == 0 && lineEnds <= hiding.at(k).hidden; ++lineEnds) {
                QList<int> moved = placing;
                for (int &position : moved) {
                    if (position >= hiding.at(k).from)
                        position += int(2 * lineEnds);
                }
                const qsizetype movedHits = JumpsLandingOn(SectionsAt(moved));
                if (movedHits < hits || (movedHits == hits && best.isEmpty()))
                    continue;
                if (movedHits > hits)
                    best.clear();
                hits = movedHits;
                best.append({k, lineEnds, std::move(moved)});
            }
        }
        if (best.isEmpty())
            break;
        qsizetype chosen = 0;
        if (best.size() > 1) {
            // Read each way; a few are enough to tell.
            std::optional<qsizetype> mostWritten;
            for (qsizetype c = 0; c < std::min<qsizetype>(best.size(), kTiedStretchesRead); ++c) {
                QList<qsizetype> tried = given;
                tried[best.at(c).stretch] = best.at(c).lineEnds;
                const QList<Rm4Sections::MoreLineEnds> more = asMore(tried);
                QList<Rm4Sections::Shift> shifts;
                Rm4Document read;
                const qsizetype written =
                    read.ReadSections(Rm4Sections::AsWritten(sjisText, &shifts, reading.runs, more), shifts)
                        .sectionsAsWritten;
                if (!mostWritten || written > *mostWritten) {
                    mostWritten = written;
                    chosen = c;
                }
            }
        }
        given[best.at(chosen).stretch] = best.at(chosen).lineEnds;
        placing = std::move(best[chosen].placing);
    }
    return asMore(given);
}

QList<int> Rm4Document::SavedPositions() const
{
    QList<int> positions;
    positions.reserve(mBlock.size());
    positions << 0;
    qsizetype position = ToSJIS(HeaderText(mBlock.at(0))).size() + kSectionGap;
    for (int i = 1; i < mBlock.size(); ++i) {
        positions << int(position);
        position += mBlock.at(i)->mBlockSJISx.size() + kSectionGap;
    }
    return positions;
}

void Rm4Document::ApplyBlockPos()
{
    const int count = int(mBlock.size());
    if (count == 0)
        return;

    // Regenerate first: a block whose fields changed, or a section read in
    // another form, must be measured as it will be written.
    for (int i = 1; i < count; ++i)
        Regenerate(*mBlock.at(i));
    LayOutBlocks();
}

void Rm4Document::ApplyBlockOrder()
{
    const int count = int(mBlock.size());
    if (count == 0)
        return;
    for (int i = 1; i < count; ++i) {
        if (TextIsStale(*mBlock.at(i)))
            Regenerate(*mBlock.at(i));
    }
    LayOutBlocks();
}

void Rm4Document::ApplyBlockPosAfterChange(MEditClass &changed)
{
    if (mBlock.isEmpty())
        return;
    Regenerate(changed);
    ApplyBlockOrder();
}

void Rm4Document::LayOutBlocks()
{
    ++mRevision;
    // An exit without a jump goes on with whatever follows it in the file;
    // where that is not the block the list shows, the exit is given a jump
    // before anything is measured.
    for (MEditClass *block : GiveJumpsWhereOrderParts(mBlock))
        Regenerate(*block);
    const int count = int(mBlock.size());
    int position = int(ToSJIS(HeaderText(mBlock.at(0))).size()) + kSectionGap;
    QHash<int, int> positionOfID;
    positionOfID.reserve(count);
    for (int i = 1; i < count; ++i) {
        MEditClass &block = *mBlock.at(i);
        block.mPos = position;
        position += int(block.mBlockSJISx.size()) + kSectionGap;
    }
    // Walking backwards leaves a duplicate ID on its first block.
    for (int i = count - 1; i >= 1; --i)
        positionOfID.insert(mBlock.at(i)->mID, mBlock.at(i)->mPos);

    // Addresses have a fixed width, so resolving them changes no length.
    for (int i = 1; i < count; ++i) {
        MEditClass &block = *mBlock.at(i);
        bool regenerate = false;
        for (int j = 0; j < block.mJumpID.size() && j < block.mJump.size(); ++j) {
            // A jump to no block leads to the start of the file, as a new
            // block's does in a program without END: an address kept from
            // before would land inside whatever section now stands there.
            const auto found = positionOfID.constFind(block.mJumpID.at(j));
            const int address = found == positionOfID.constEnd() ? 0 : *found;
            if (block.mJump.at(j) == address)
                continue;
            block.mJump[j] = address;
            if (block.mJumpDigitsFromEnd.value(j, -1) < 0) {
                regenerate = true;
                continue;
            }
            // The shared copies are let go first, so the text is written
            // where it is instead of being copied.
            block.mBlockUTF.clear();
            block.mBlockSJIS.clear();
            JumpDigits::Write(block.mBlockUTFx, block.mBlockSJISx, block.mJumpDigitsFromEnd.at(j),
                              quint32(address));
            block.mBlockUTF = block.mBlockUTFx;
            block.mBlockSJIS = block.mBlockSJISx;
        }
        if (regenerate)
            Regenerate(block);
    }
}

QString Rm4Document::BlockText(const MEditClass &block)
{
    return block.mBlockUTFx.isNull() ? FromSJIS(block.mBlockSJISx) : block.mBlockUTFx;
}

Rm4Document::HeldText Rm4Document::Held(qsizetype section, const QString &header) const
{
    if (section == 0)
        return {header, {}, header.size()};
    const MEditClass &block = *mBlock.at(section);
    return {block.mBlockUTFx, block.mBlockSJISx,
            block.mBlockUTFx.isNull() ? block.mBlockTextLength : block.mBlockUTFx.size()};
}

QString Rm4Document::HeldText::Text() const
{
    return text.isNull() ? FromSJIS(bytes) : text;
}

bool Rm4Document::HeldText::SameAs(const HeldText &other) const
{
    if (text.isNull() && other.text.isNull())
        return bytes.size() == other.bytes.size()
               && (bytes.constData() == other.bytes.constData() || bytes == other.bytes);
    if (!text.isNull() && !other.text.isNull())
        return text.size() == other.text.size()
               && (text.constData() == other.text.constData() || text == other.text);
    return Text() == other.Text();
}

QString Rm4Document::NowUTF() const
{
    const QString header = mBlock.isEmpty() ? QString() : HeaderText(mBlock.at(0));
    QString text;
    for (qsizetype i = 0; i < mBlock.size(); ++i) {
        text += Held(i, header).Text();
        text += kGap;
    }
    return text;
}

QByteArray Rm4Document::NowSJIS() const
{
    // Every block holds its Shift-JIS bytes, so the document's bytes are
    // joined, not converted.
    qsizetype size = 0;
    for (const Block &block : std::as_const(mBlock))
        size += block->mBlockSJISx.size() + kSectionGap;
    QByteArray bytes;
    bytes.reserve(size + 1024);
    if (!mBlock.isEmpty())
        bytes += ToSJIS(HeaderText(mBlock.at(0))) + "\r\n\r\n";
    for (int i = 1; i < mBlock.size(); ++i) {
        bytes += mBlock.at(i)->mBlockSJISx;
        bytes += "\r\n\r\n";
    }
    return bytes;
}

bool Rm4Document::IsDirty() const
{
    // The document text always holds at least one section gap, so it never
    // equals the empty text kept before the first save.
    if (!mEverSaved)
        return true;
    if (mDirtyRevision == mRevision)
        return mDirty;
    mDirtyRevision = mRevision;
    mDirty = DiffersFromSaved();
    return mDirty;
}

bool Rm4Document::DiffersFromSaved() const
{
    const qsizetype count = mBlock.size();
    const qsizetype savedCount = mSaved.size();
    const QString header = count > 0 ? HeaderText(mBlock.at(0)) : QString();
    // The sections an edit did not touch share their texts with the saved
    // ones. Past the same sections at the front and at the back, only the
    // sections between are read and compared as one text.
    qsizetype front = 0;
    while (front < count && front < savedCount && Held(front, header).SameAs(mSaved.at(front)))
        ++front;
    if (front == count && front == savedCount)
        return false;
    qsizetype back = 0;
    while (back < count - front && back < savedCount - front
           && Held(count - 1 - back, header).SameAs(mSaved.at(savedCount - 1 - back)))
        ++back;

    qsizetype nowChars = 0;
    for (qsizetype i = front; i < count - back; ++i)
        nowChars += Held(i, header).length + kSectionGap;
    qsizetype savedChars = 0;
    for (qsizetype i = front; i < savedCount - back; ++i)
        savedChars += mSaved.at(i).length + kSectionGap;
    // Letter case never changes a text's length.
    if (nowChars != savedChars)
        return true;
    QString now;
    now.reserve(nowChars);
    for (qsizetype i = front; i < count - back; ++i) {
        now += Held(i, header).Text();
        now += kGap;
    }
    QString saved;
    saved.reserve(savedChars);
    for (qsizetype i = front; i < savedCount - back; ++i) {
        saved += mSaved.at(i).Text();
        saved += kGap;
    }
    return QString::compare(now, saved, Qt::CaseInsensitive) != 0;
}

void Rm4Document::MarkSaved()
{
    const QString header = mBlock.isEmpty() ? QString() : HeaderText(mBlock.at(0));
    mSaved.clear();
    mSaved.reserve(mBlock.size());
    for (qsizetype i = 0; i < mBlock.size(); ++i)
        mSaved << Held(i, header);
    mEverSaved = true;
    ++mRevision;
}

void Rm4Document::SetBlockOrder(const QList<Block> &blocks)
{
    if (mBlock.size() == blocks.size() + 1
        && std::equal(blocks.cbegin(), blocks.cend(), mBlock.cbegin() + 1))
        return;
    const Block header = mBlock.isEmpty() ? Block() : mBlock.at(0);
    mBlock.clear();
    mBlock << header;
    mBlock << blocks;
}

int Rm4Document::NextFreeID() const
{
    int highest = 0;
    for (int i = 1; i < mBlock.size(); ++i)
        highest = std::max(highest, mBlock.at(i)->mID);
    return highest + 1;
}

int Rm4Document::NextBlockID(const MEditClass &block) const
{
    for (int i = 1; i + 1 < mBlock.size(); ++i) {
        if (mBlock.at(i)->mID == block.mID)
            return mBlock.at(i + 1)->mID;
    }
    return 1;
}

int Rm4Document::InsertIndexForNewBlock() const
{
    const int count = int(mBlock.size());
    if (count > 1 && mBlock.last()->mType == kBlockEof)
        return count - 1;
    return count;
}

int Rm4Document::NewBlockJumpID() const
{
    int endID = 0;
    for (int i = 1; i < mBlock.size(); ++i) {
        if (mBlock.at(i)->mType == kBlockEnd)
            endID = mBlock.at(i)->mID;
    }
    return endID;
}

Rm4Document::Block Rm4Document::AddNewBlock(int type, const QString &name, const Block &selected)
{
    const int id = NextFreeID();
    auto block = std::make_shared<MEditClass>(name, type, id, NewBlockJumpID());
    if (selected) {
        if (!selected->mJumpID.isEmpty()) {
            block->mJumpID[0] = selected->mJumpID.at(0);
            selected->mJumpID[0] = id;
        } else {
            block->mJumpID[0] = NextBlockID(*selected);
            selected->mJump = {0};
            selected->mJumpID = {id};
        }
    }
    mBlock.insert(InsertIndexForNewBlock(), block);
    ApplyBlockOrder();
    return block;
}

int Rm4Document::RedirectTarget(const MEditClass &deleted) const
{
    const auto names = [&](int id) {
        for (int i = 1; i < mBlock.size(); ++i) {
            if (mBlock.at(i)->mID == id)
                return id != deleted.mID;
        }
        return false;
    };
    // A Next that leads back to the block itself, or to no block, is no
    // way on: the jumps go where a block without jumps would send them.
    if (!deleted.mJumpID.isEmpty() && names(deleted.mJumpID.at(0)))
        return deleted.mJumpID.at(0);
    const bool last = !mBlock.isEmpty() && mBlock.last()->mID == deleted.mID;
    if (!last)
        return NextBlockID(deleted);
    // A program numbered without an ID 1 starts with its first block.
    return names(1) ? 1 : mBlock.at(1)->mID;
}

QList<Rm4Document::Block> Rm4Document::RedirectJumpsAway(const MEditClass &deleted)
{
    const int to = RedirectTarget(deleted);
    QList<Block> changed;
    for (int i = 1; i < mBlock.size(); ++i) {
        MEditClass &block = *mBlock.at(i);
        if (block.mID == deleted.mID)
            continue;
        bool redirected = false;
        for (int j = 0; j < 2 && j < block.mJumpID.size(); ++j) {
            if (block.mJumpID.at(j) == deleted.mID) {
                block.mJumpID[j] = to;
                redirected = true;
            }
        }
        // An exit shown leading to the deleted block by its number leads on
        // as a jump to it would; a section kept as read takes no new jump.
        for (const ShownExit &exit : {ShownNext(block), ShownFalse(block)}) {
            if (exit.mKind != ShownExit::Kind::FallThrough || exit.mID != deleted.mID || block.IsKeptAsRead())
                continue;
            block.mJumpID.append(to);
            block.mJump.append(-1);
            redirected = true;
        }
        if (redirected)
            changed << mBlock.at(i);
    }
    return changed;
}

bool Rm4Document::SaveTo(const QString &path, bool withBackup)
{
    DocumentFiles &files = DocumentFiles::Current();
    if (withBackup) {
        const QFileInfo info(path);
        const QString backupName = Rm4Sections::BackupName(info.fileName());
        QByteArray previous;
        // Without its backup the file is not replaced: the backup is the
        // user's only way back from a save.
        if (!backupName.isEmpty() && info.exists()
            && !(files.ReadWhole(path, previous) && files.WriteWhole(info.dir().filePath(backupName), previous)))
            return false;
    }
    if (!files.WriteWhole(path, NowSJIS()))
        return false;
    MarkSaved();
    return true;
}
