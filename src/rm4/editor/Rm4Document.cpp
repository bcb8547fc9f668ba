#include "rm4/editor/Rm4Document.h"

#include "common/ShiftJis.h"
#include "rm4/editor/DocumentFiles.h"
#include "rm4/editor/Rm4Sections.h"
#include "rm4/model/MEditClass.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

constexpr int kSectionGap = 4; // CR LF CR LF after every section
const QString kGap = QStringLiteral("\r\n\r\n");

// The header is written back as read, with its line ends made CR LF.
QString HeaderText(const Rm4Document::Block &header)
{
    return header ? Rm4Sections::WithCrLf(header->mBlockUTF) : QString();
}

// The block text in the form the document text holds it.
void Regenerate(MEditClass &block)
{
    const QString text = Rm4Sections::WithCrLf(block.MakeBlockData());
    block.mBlockUTFx = text;
    block.mBlockUTF = text;
    block.mBlockSJISx = ToSJIS(text);
    block.mBlockSJIS = block.mBlockSJISx;
}

} // namespace

void Rm4Document::Load(const QByteArray &sjisText)
{
    // Jump addresses count the bytes of the CR LF text without a mark in
    // front: a file converted by a text editor or a transfer is read as that.
    mDataSJIS = Rm4Sections::AsWritten(sjisText);
    mDataUTF = FromSJIS(mDataSJIS);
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
    auto header = std::make_shared<MEditClass>(pieces.at(0), 0, mDataSJIS, 0);
    header->mPos = 0;
    mBlock << header;
    positions << 0;
    for (int k = 1; k < pieces.size(); ++k) {
        const Block &previous = mBlock.last();
        const int searchFrom = previous->mPos + int(previous->mBlockSJIS.size());
        auto block = std::make_shared<MEditClass>(pieces.at(k), k, mDataSJIS, searchFrom);
        positions << block->mPos;
        mBlock << block;
    }

    // The end marker has no type; it becomes the EOF block. A last block of a
    // type the model keeps as read stays as it is rather than being replaced
    // by the end marker, which would drop it from the file.
    if (mBlock.size() > 1) {
        MEditClass &last = *mBlock.last();
        const bool endMarker = last.mBlockSJIS.startsWith(Rm4Sections::EndMarker);
        if ((last.mType < 0 || last.mType > 10) && !last.IsKeptAsRead() && endMarker)
            last.mType = kBlockEof;
    }
    // A section without a block that is not the end marker is written back
    // as read rather than as nothing.
    for (int k = 1; k < mBlock.size(); ++k) {
        MEditClass &block = *mBlock.at(k);
        if (block.mType < 0 && !block.IsKeptAsRead())
            block.KeepAsRead();
    }

    // A jump names the first section starting at its address, -1 for none.
    mLoadedPos.clear();
    QHash<int, int> sectionAt;
    for (int k = 0; k < positions.size(); ++k) {
        mLoadedPos << positions.at(k);
        if (!sectionAt.contains(positions.at(k)))
            sectionAt.insert(positions.at(k), k);
    }
    for (int k = 1; k < mBlock.size(); ++k) {
        MEditClass &block = *mBlock.at(k);
        block.mJumpID.clear();
        for (const auto address : block.mJump)
            block.mJumpID.append(sectionAt.value(int(address), -1));
    }

    ApplyBlockPos();
    mDataSavedUTF.clear();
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

void Rm4Document::ApplyBlockPosAfterChange(MEditClass &changed)
{
    if (mBlock.isEmpty())
        return;
    Regenerate(changed);
    LayOutBlocks();
}

void Rm4Document::LayOutBlocks()
{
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
        bool changed = false;
        for (int j = 0; j < block.mJumpID.size() && j < block.mJump.size(); ++j) {
            const auto found = positionOfID.constFind(block.mJumpID.at(j));
            if (found != positionOfID.constEnd() && block.mJump.at(j) != *found) {
                block.mJump[j] = *found;
                changed = true;
            }
        }
        if (changed)
            Regenerate(block);
    }
    MakeNowData();
}

void Rm4Document::MakeNowData()
{
    // Block texts are regenerated with CR LF line ends and their Shift-JIS
    // form beside them, so the two documents are joined, not converted.
    QString text;
    QByteArray bytes;
    qsizetype chars = 0;
    qsizetype size = 0;
    for (const Block &block : std::as_const(mBlock)) {
        chars += block->mBlockUTFx.size() + kSectionGap;
        size += block->mBlockSJISx.size() + kSectionGap;
    }
    text.reserve(chars + 1024);
    bytes.reserve(size + 1024);
    if (!mBlock.isEmpty()) {
        const QString header = HeaderText(mBlock.at(0));
        text += header + kGap;
        bytes += ToSJIS(header) + "\r\n\r\n";
    }
    for (int i = 1; i < mBlock.size(); ++i) {
        const MEditClass &block = *mBlock.at(i);
        text += block.mBlockUTFx;
        text += kGap;
        bytes += block.mBlockSJISx;
        bytes += "\r\n\r\n";
    }
    mDataNowUTF = text;
    mDataNowSJIS = bytes;
}

bool Rm4Document::IsDirty() const
{
    return QString::compare(mDataNowUTF, mDataSavedUTF, Qt::CaseInsensitive) != 0;
}

void Rm4Document::SetBlockOrder(const QList<Block> &blocks)
{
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

Rm4Document::Block Rm4Document::AddNewBlock(int type, const QString &name, const Block &selected)
{
    const int id = NextFreeID();
    int endID = 0;
    for (int i = 1; i < mBlock.size(); ++i) {
        if (mBlock.at(i)->mType == kBlockEnd)
            endID = mBlock.at(i)->mID;
    }
    auto block = std::make_shared<MEditClass>(name, type, id, endID);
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
    ApplyBlockPos();
    return block;
}

QList<Rm4Document::Block> Rm4Document::RedirectJumpsAway(const MEditClass &deleted)
{
    int to = 1;
    if (!deleted.mJumpID.isEmpty()) {
        to = deleted.mJumpID.at(0);
    } else {
        const int next = NextBlockID(deleted);
        const bool last = !mBlock.isEmpty() && mBlock.last()->mID == deleted.mID;
        to = last ? 1 : next;
    }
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
    if (!files.WriteWhole(path, mDataNowSJIS))
        return false;
    mDataSavedUTF = mDataNowUTF;
    return true;
}
