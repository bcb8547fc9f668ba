#include "rm4/file/Rm4Document.h"

#include "common/DocumentFiles.h"
#include "common/ShiftJis.h"
#include "rm4/file/JumpDigits.h"
#include "rm4/file/Rm4BackupName.h"
#include "rm4/file/Rm4DocumentText.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4ProgramReader.h"
#include "rm4/file/WithCrLf.h"
#include "rm4/model/BlockExits.h"
#include "rm4/model/JumpAddress.h"
#include "rm4/model/MEditClass.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <utility>

namespace {

using Rm4DocumentText::Regenerate;

constexpr qsizetype kSectionGap = 4; // CR LF CR LF after every section
const QString kGap = Rm4Grammar::Latin1(Rm4Grammar::Gap);

// The header is written back as read, with its line ends made CR LF. Like
// every section it ends with its line end, which a gap of one empty line too
// few before the first block leaves out.
QString HeaderText(const Rm4Document::Block &header)
{
    if (!header)
        return QString();
    QString text = WithCrLf(header->mBlockUTF);
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += QLatin1String("\r\n");
    return text;
}

// A block whose text was never made, or was made with another number of
// jumps, must be regenerated before it is measured.
bool TextIsStale(const MEditClass &block)
{
    return block.mBlockSJISx.isEmpty() || block.mJumpDigitsFromEnd.size() != block.mJump.size();
}

} // namespace

void Rm4Document::Load(const QByteArray &sjisText)
{
    Rm4ProgramReader::Read(*this, sjisText, nullptr, nullptr);
}

void Rm4Document::Load(const QByteArray &sjisText, QList<qsizetype> *sectionStarts)
{
    Rm4ProgramReader::Read(*this, sjisText, sectionStarts, nullptr);
}

void Rm4Document::Load(const QByteArray &sjisText, const Rm4Grammar::Program &scanned)
{
    Rm4ProgramReader::Read(*this, sjisText, nullptr, &scanned);
}

void Rm4Document::ApplyBlockPos()
{
    const qsizetype count = mBlock.size();
    if (count == 0)
        return;

    // Regenerate first: a block whose fields changed, or a section read in
    // another form, must be measured as it will be written.
    for (qsizetype i = 1; i < count; ++i)
        Regenerate(*mBlock.at(i));
    LayOutBlocks();
}

void Rm4Document::ApplyBlockOrder()
{
    const qsizetype count = mBlock.size();
    if (count == 0)
        return;
    for (qsizetype i = 1; i < count; ++i) {
        if (TextIsStale(*mBlock.at(i)))
            Regenerate(*mBlock.at(i));
    }
    LayOutBlocks();
}

void Rm4Document::ApplyBlockPosAfterChange(MEditClass &changed)
{
    if (mBlock.isEmpty())
        return;
    // Changed, its fields are what the block is.
    changed.WriteFromFields();
    Regenerate(changed);
    ApplyBlockOrder();
}

qsizetype Rm4Document::HeaderBytes() const
{
    return mBlock.isEmpty() ? 0 : ToSJIS(HeaderText(mBlock.at(0))).size();
}

void Rm4Document::LayOutBlocks()
{
    ++mRevision;
    // An exit without a jump goes on with whatever follows it in the file;
    // where that is not the block the list shows, the exit is given a jump
    // before anything is measured.
    for (MEditClass *block : GiveJumpsWhereOrderParts(mBlock))
        Regenerate(*block);
    const qsizetype count = mBlock.size();
    qsizetype position = HeaderBytes() + kSectionGap;
    QHash<int, qsizetype> positionOfID;
    positionOfID.reserve(count);
    for (qsizetype i = 1; i < count; ++i) {
        MEditClass &block = *mBlock.at(i);
        block.mPos = position;
        position += block.mBlockSJISx.size() + kSectionGap;
    }
    // Walking backwards leaves a duplicate ID on its first block.
    for (qsizetype i = count - 1; i >= 1; --i)
        positionOfID.insert(mBlock.at(i)->mID, mBlock.at(i)->mPos);

    // Addresses have a fixed width, so resolving them changes no length.
    for (qsizetype i = 1; i < count; ++i) {
        MEditClass &block = *mBlock.at(i);
        bool regenerate = false;
        for (qsizetype j = 0; j < block.mJumpID.size() && j < block.mJump.size(); ++j) {
            // A jump to no block leads to the start of the file, as a new
            // block's does in a program without END: an address kept from
            // before would land inside whatever section now stands there.
            const auto found = positionOfID.constFind(block.mJumpID.at(j));
            const qint32 address = found == positionOfID.constEnd() ? 0 : JumpAddress::Naming(*found);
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
    if (!mBlock.isEmpty()) {
        bytes += ToSJIS(HeaderText(mBlock.at(0)));
        bytes += Rm4Grammar::Gap;
    }
    for (int i = 1; i < mBlock.size(); ++i) {
        bytes += mBlock.at(i)->mBlockSJISx;
        bytes += Rm4Grammar::Gap;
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
        const QString backupName = Rm4BackupName(info.fileName());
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
