#include "rm4/editor/BlockListItem.h"

#include "rm4/editor/BlockListView.h"

#include "rm4/model/MEditClass.h"

BlockListItem::BlockListItem(const std::shared_ptr<MEditClass> &block)
    : QTreeWidgetItem(kType), mBlock(block), mIDShown(block ? block->mID : 0)
{
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
}

void BlockListItem::Show(const std::shared_ptr<MEditClass> &block)
{
    mBlock = block;
    mCells.reset();
    emitDataChanged();
}

void BlockListItem::ShowAnew(const std::shared_ptr<MEditClass> &block)
{
    mIDShown = block ? block->mID : 0;
    Show(block);
}

const BlockRow &BlockListItem::Cells() const
{
    if (!mCells)
        mCells = std::make_unique<BlockRow>(mBlock ? MakeBlockRow(*mBlock) : BlockRow());
    return *mCells;
}

QVariant BlockListItem::data(int column, int role) const
{
    if (column < 0 || column >= kBlockColumnCount)
        return QTreeWidgetItem::data(column, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column == kColID)
            return QStringLiteral("%1").arg(mIDShown, 3, 10, QLatin1Char('0'));
        if (Cells().mWritten[column])
            return Cells().mText[column];
        break;
    case Qt::UserRole:
        if (column == kColName)
            return QVariant::fromValue(mBlock);
        if (Cells().mTag[column].isValid())
            return Cells().mTag[column];
        break;
    case Qt::TextAlignmentRole:
        if (column == kColID || column == kColSpeed)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return QTreeWidgetItem::data(column, role);
}
