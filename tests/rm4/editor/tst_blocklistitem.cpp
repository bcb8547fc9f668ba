/*
 * Checks each cell a list row answers, by column and role, against the row MakeBlockRow builds
 * from the same block. Made supplies the blocks and Expected turns a built row into the variant a
 * cell should give. Later tests edit a block behind an existing item, then call Show or ShowAnew
 * to see which cells follow. The last one builds an item on a null block.
 */
#include "rm4/editor/BlockListItem.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/model/MEditClass.h"

#include <QtTest>

// A list row computes its cells from its block when asked; what it answers
// must be what writing the block's row cell by cell would have stored.
namespace {

using Block = std::shared_ptr<MEditClass>;

// Every block gets id 7 whatever its type, which the id test reads back as "007".
Block Made(int type)
{
    auto block = std::make_shared<MEditClass>(QStringLiteral("名前 %1").arg(type), type, 7, 8);
    block->mTypeXYpos = QStringLiteral("\" type=\"%1\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"6\"/>").arg(type);
    if (type == kBlockPose) {
        block->mLEDEyeL = {255, 0, 10};
        block->mLEDMouth = {1, 0, 0};
        block->UpdateLEDColors();
    }
    // These two types are compared with an empty jump id.
    if (type == kBlockEnd || type == kBlockHeader)
        block->mJumpID.clear();
    return block;
}

// The cells as a plain item holds them once the row's texts and tags are
// written one by one.
QVariant Expected(const BlockRow &cells, const Block &block, int column, int role)
{
    // A cell never written must answer an invalid variant, not an empty string; only data() can
    // tell the two apart.
    switch (role) {
    case Qt::DisplayRole:
        return cells.mWritten[column] ? QVariant(cells.mText[column]) : QVariant();
    case Qt::UserRole:
        // The name cell's user role carries the block itself, so the row's tag for that column is
        // not consulted.
        if (column == kColName)
            return QVariant::fromValue(block);
        return cells.mTag[column];
    case Qt::TextAlignmentRole:
        if (column == kColID || column == kColSpeed)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

} // namespace

class TestBlockListItem : public QObject
{
    Q_OBJECT
private slots:
    void cellsAreTheBlocksRow_data();
    void cellsAreTheBlocksRow();
    void idCellKeepsTheIdUntilShownAnew();
    void cellsFollowTheBlockWhenShownAgain();
    void rowWithoutBlock();
};

// QtTest runs the slot of the same name without "_data" once for each row added here, and a row
// name such as "type 12" selects a single case.
void TestBlockListItem::cellsAreTheBlocksRow_data()
{
    QTest::addColumn<int>("type");
    for (int type : std::initializer_list<int>{kBlockPose, kBlockComp, kBlockCalc, kBlockStart, kBlockEnd, kBlockCall, kBlockPlay,
                     kBlockRead, kBlockWrite, kBlockRem, kBlockWait, kBlockEof, kBlockHeader, 12})
        QTest::addRow("type %d", type) << type;
}

void TestBlockListItem::cellsAreTheBlocksRow()
{
    QFETCH(int, type);
    const Block block = Made(type);
    const BlockRow cells = MakeBlockRow(*block);
    BlockListItem item(block);
    for (int column = 0; column < kBlockColumnCount; ++column) {
        for (int role : {int(Qt::DisplayRole), int(Qt::UserRole), int(Qt::TextAlignmentRole)}) {
            const QVariant expected = Expected(cells, block, column, role);
            const QVariant got = item.data(column, role);
            // The second arm unpacks the shared pointer and compares identity: a different block
            // with equal contents would fail.
            QVERIFY2(got == expected || (column == kColName && role == Qt::UserRole
                                         && got.value<Block>() == block),
                     qPrintable(QStringLiteral("column %1 role %2: %3, not %4")
                                    .arg(column)
                                    .arg(role)
                                    .arg(got.toString(), expected.toString())));
        }
        // text() returns a plain string, so here an unwritten cell reads as empty.
        QCOMPARE(item.text(column), cells.mWritten[column] ? cells.mText[column] : QString());
    }
    QCOMPARE(item.Block(), block);
    // In a list, the row answers the same.
    BlockListView list;
    // Allocated with new because the list owns its top-level items and deletes them.
    auto *row = new BlockListItem(block);
    list.addTopLevelItem(row);
    QCOMPARE(list.Row(0)->text(kColName), cells.mText[kColName]);
    QCOMPARE(list.Row(0)->data(kColID, Qt::UserRole), cells.mTag[kColID]);
}

void TestBlockListItem::idCellKeepsTheIdUntilShownAnew()
{
    const Block block = Made(kBlockPose);
    BlockListItem item(block);
    QCOMPARE(item.text(kColID), QStringLiteral("007"));
    // The id goes from 7 to 123: Show leaves "007" on display while the tag already says 123, and
    // only ShowAnew brings up "123".
    block->mID = 123;
    item.Show(block);
    QCOMPARE(item.text(kColID), QStringLiteral("007"));
    // The tag follows the block; only the shown text stays.
    QCOMPARE(item.data(kColID, Qt::UserRole).toInt(), 123);
    item.ShowAnew(block);
    QCOMPARE(item.text(kColID), QStringLiteral("123"));

    // ShowAnew must also take a different block, changing the type text and the held pointer along
    // with the id.
    const Block other = Made(kBlockWait);
    other->mID = 4;
    item.ShowAnew(other);
    QCOMPARE(item.text(kColID), QStringLiteral("004"));
    QCOMPARE(item.text(kColType), MakeBlockRow(*other).mText[kColType]);
    QCOMPARE(item.Block(), other);
}

void TestBlockListItem::cellsFollowTheBlockWhenShownAgain()
{
    const Block block = Made(kBlockWait);
    BlockListItem item(block);
    QCOMPARE(item.text(kColName), block->mNameUTF);
    block->mNameUTF = QStringLiteral("新しい名前");
    block->mWaitData = 99;
    item.Show(block);
    // Built after the edits, since a row made earlier would still hold the old name.
    const BlockRow cells = MakeBlockRow(*block);
    for (int column = 1; column < kBlockColumnCount; ++column)
        QCOMPARE(item.data(column, Qt::DisplayRole), Expected(cells, block, column, Qt::DisplayRole));
}

void TestBlockListItem::rowWithoutBlock()
{
    BlockListItem item(nullptr);
    QCOMPARE(item.text(kColID), QStringLiteral("000"));
    // Column 0 is the id, which shows "000" even without a block; the others must stay unset.
    for (int column = 1; column < kBlockColumnCount; ++column)
        QVERIFY(!item.data(column, Qt::DisplayRole).isValid());
    QVERIFY(!item.data(kColName, Qt::UserRole).value<Block>());
    // One past the last column must give an invalid variant.
    QVERIFY(!item.data(kBlockColumnCount, Qt::DisplayRole).isValid());
}

QTEST_MAIN(TestBlockListItem)
#include "tst_blocklistitem.moc"
