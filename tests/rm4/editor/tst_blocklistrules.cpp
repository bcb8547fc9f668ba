/*
 * Checks the rules behind the block list as functions on plain values, so no window is needed.
 * Each table slot with the _data suffix feeds the slot of the same name, which fetches one row by
 * column name, calls one rule and compares the answer with the remaining columns. The colour,
 * toolbar, menu and jump-cell rules are single calls, while the row-order rule is also applied
 * repeatedly until it asks for no further move. The last two slots drive one SelectionHistory
 * through a sequence of calls in which each step depends on the position left by the one before.
 */
#include "rm4/editor/BlockListRules.h"
#include "rm4/editor/SelectionHistory.h"

#include <QtTest>

using namespace BlockListRules;

namespace {
// Passed to the rules as plain ints. The menu table uses -2 for "nothing selected", so no type
// code may take that value.
constexpr int kStart = 3, kEnd = 4, kPose = 0, kEof = 999;
}

// Colours, enabling, double-click zones, row order and the selection history
// of the block list.
class TestBlockListRules : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs the slots by name: cellColour_data() is run to fill the table for
    // cellColour(). Renaming one alone leaves the other's QFETCH without data.
    void cellColour_data();
    void cellColour();
    void toolbar_data();
    void toolbar();
    void jumpCell_data();
    void jumpCell();
    void leadingNumber_data();
    void leadingNumber();
    void rowOrderFix_data();
    void rowOrderFix();
    void rowOrderFixEndsAfterOneCorrection();
    void menu_data();
    void menu();
    void historyBackAndForward();
    void historyReselectingKeepsEntries();
};

void TestBlockListRules::cellColour_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("rowID");
    QTest::addColumn<int>("rowNext");
    QTest::addColumn<int>("rowFalse");
    QTest::addColumn<bool>("pose");
    QTest::addColumn<bool>("selected"); // block 5 selected, Next 7, False 9
    QTest::addColumn<QColor>("colour");

    // Has to equal the colour cellColour() puts in mLed[0], because the LED row expects exactly
    // this value back.
    const QColor led(0x12, 0x34, 0x56);
    QTest::newRow("even row") << 0 << 2 << 1 << 2 << -1 << false << false << kEvenRow;
    QTest::newRow("odd row") << 1 << 2 << 2 << 3 << -1 << false << false << kOddRow;
    // The row's Next is 5, the ID used for the selection in other rows, so only the absent
    // selection keeps the cell plain.
    QTest::newRow("no selection: no jump colours") << 2 << 3 << 7 << 5 << -1 << false << false << kEvenRow;
    QTest::newRow("Next cell jumping to the selected") << 2 << 3 << 3 << 5 << -1 << false << true << kJumpsHere;
    // Here False is 5 and Next is 4, so the match must come from column 4 and the False target,
    // not from Next.
    QTest::newRow("False cell jumping to the selected") << 2 << 4 << 3 << 4 << 5 << false << true << kJumpsHere;
    QTest::newRow("other cell of that row") << 2 << 5 << 3 << 5 << -1 << false << true << kEvenRow;
    QTest::newRow("Next target row") << 3 << 0 << 7 << 8 << -1 << false << true << kNextTarget;
    QTest::newRow("False target row") << 3 << 9 << 9 << 10 << -1 << false << true << kFalseTarget;
    // Row 7 is the selection's Next target and itself jumps back to 5. In column 3 the jump colour
    // wins over the target colour of the row.
    QTest::newRow("Next target jumping back: its Next cell") << 4 << 3 << 7 << 5 << -1 << false << true << kJumpsHere;
    QTest::newRow("LED beats target colour") << 3 << 6 << 7 << 8 << -1 << true << true << led;
    QTest::newRow("LED column of a non-POSE row") << 3 << 6 << 7 << 8 << -1 << false << true << kNextTarget;
}

void TestBlockListRules::cellColour()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, rowID);
    QFETCH(int, rowNext);
    QFETCH(int, rowFalse);
    QFETCH(bool, pose);
    QFETCH(bool, selected);
    QFETCH(QColor, colour);

    RowTags tags;
    tags.mID = rowID;
    tags.mNext = rowNext;
    tags.mFalse = rowFalse;
    tags.mPose = pose;
    tags.mLed[0] = QColor(0x12, 0x34, 0x56);
    Selection selection;
    // Without a selection the object stays default constructed, and that state must match no row.
    if (selected)
        selection = Selection{1, 5, 7, 9};
    QCOMPARE(CellColour(row, column, &tags, selection), colour);
}

void TestBlockListRules::toolbar_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("endRows");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("del");
    QTest::newRow("START") << kStart << 0 << 1 << false << false << false;
    QTest::newRow("EOF") << kEof << 5 << 1 << false << false << false;
    QTest::newRow("row 1") << kPose << 1 << 1 << false << true << true;
    QTest::newRow("middle") << kPose << 3 << 1 << true << true << true;
    QTest::newRow("last row cannot go down") << kPose << 5 << 1 << true << false << true;
    // END may be deleted only while another END row remains: with endRows 1 deletion is off, with
    // 2 it is on.
    QTest::newRow("only END") << kEnd << 2 << 1 << true << true << false;
    QTest::newRow("one of two END") << kEnd << 2 << 2 << true << true << true;
}

void TestBlockListRules::toolbar()
{
    QFETCH(int, type);
    QFETCH(int, row);
    QFETCH(int, endRows);
    // The row count is fixed at 6, so row 5 in the table is the last row and cannot move down.
    const ToolbarEnabling enabling = ToolbarFor(type, row, 6, endRows);
    QTEST(enabling.mUp, "up");
    QTEST(enabling.mDown, "down");
    QTEST(enabling.mDelete, "del");
}

void TestBlockListRules::jumpCell_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("cell");
    QTest::newRow("ID column") << 20 << int(JumpCell::None);
    QTest::newRow("edge 195") << 195 << int(JumpCell::None);
    QTest::newRow("Next") << 196 << int(JumpCell::Next);
    QTest::newRow("edge 245 is neither") << 245 << int(JumpCell::None);
    QTest::newRow("False") << 246 << int(JumpCell::False);
    QTest::newRow("edge 295") << 295 << int(JumpCell::None);
}

void TestBlockListRules::jumpCell()
{
    QFETCH(int, x);
    // The first three widths give 40 + 45 + 110 = 195, where the Next column starts; it ends at
    // 245 and False ends at 295. The borders themselves belong to neither zone, so 245 gives None
    // while 246 gives False.
    const QList<int> widths{40, 45, 110, 50, 50, 300, 22, 22, 22, 55, 22};
    QTEST(int(JumpCellAt(x, widths)), "cell");
}

void TestBlockListRules::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qlonglong>("value");
    QTest::newRow("digits") << "12" << 12LL;
    QTest::newRow("with unit") << "400ms" << 400LL;
    QTest::newRow("negative") << "-1" << -1LL;
    QTest::newRow("word") << "Return" << 0LL;
    QTest::newRow("empty") << "" << 0LL;
    // The result is capped at eighteen nines. One more nine would no longer fit a signed 64-bit
    // integer.
    QTest::newRow("huge stays in range") << "99999999999999999999999" << 999999999999999999LL;
}

void TestBlockListRules::leadingNumber()
{
    QFETCH(QString, text);
    QTEST(qlonglong(LeadingNumber(text)), "value");
}

void TestBlockListRules::rowOrderFix_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<int>("from"); // -1: nothing to do
    QTest::addColumn<int>("to");
    QTest::newRow("in order") << QList<int>{kStart, kPose, kEnd, kEof} << -1 << -1;
    QTest::newRow("START moved down") << QList<int>{kPose, kStart, kEnd} << 1 << 0;
    QTest::newRow("EOF moved up") << QList<int>{kStart, kEof, kPose} << 1 << 2;
    // EOF in row 0 and START in row 1 are both misplaced. The upper one is reported first, and EOF
    // goes to the last index, 2.
    QTest::newRow("first misplaced row from the top") << QList<int>{kEof, kStart, kPose} << 0 << 2;
}

void TestBlockListRules::rowOrderFix()
{
    QFETCH(QList<int>, types);
    QFETCH(int, from);
    QFETCH(int, to);
    const auto move = NextRowOrderFix(types);
    // A row with from = -1 demands an empty optional, not a move with -1 in it.
    QCOMPARE(move.has_value(), from >= 0);
    if (move) {
        QCOMPARE(move->mFrom, from);
        QCOMPARE(move->mTo, to);
    }
}

void TestBlockListRules::rowOrderFixEndsAfterOneCorrection()
{
    // Two START and two EOF rows: moving rows as told must come to rest.
    QList<int> types{kEof, kPose, kStart, kEof, kStart, kPose};
    // EOF first goes from 0 to 5, then START from 1 to 0, which leaves START, POSE, EOF, START,
    // POSE, EOF. The spare EOF and START in the middle must then be left alone, or rows of the
    // same type would displace each other without end. The bound of two moves turns such a cycle
    // into a failure instead of a hang.
    int moves = 0;
    while (const auto move = NextRowOrderFix(types)) {
        QVERIFY2(++moves <= 2, "the check keeps moving rows");
        // QList::move takes the index the row has after the move, so mTo must be a final position
        // and not an insertion point.
        types.move(move->mFrom, move->mTo);
    }
    QCOMPARE(types.first(), kStart);
    QCOMPARE(types.last(), kEof);
}

void TestBlockListRules::menu_data()
{
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<int>("selectedType"); // -2: nothing selected
    QTest::addColumn<QString>("clipText");  // "<none>": no text
    QTest::addColumn<bool>("clipBlock");
    QTest::addColumn<bool>("blockCopied");
    QTest::addColumn<bool>("revert");
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("copy"); // -1: left alone
    QTest::addColumn<bool>("paste");

    const QString none = QStringLiteral("<none>");
    // 24 zeros and the closing 500 make 25 fields, the count that can be pasted; move24 has one
    // field less and must be rejected.
    const QString move25 = "Move(" + QString("0,").repeated(24) + "500)";
    const QString move24 = "Move(" + QString("0,").repeated(23) + "500)";
    QTest::newRow("new document") << false << false << true << -2 << none << false << false
                                  << false << true << -1 << false;
    QTest::newRow("saved file, nothing selected") << true << true << false << -2 << none << false << false
                                                  << true << false << -1 << false;
    // Revert needs the file on the disk, so it is off here even though the document is dirty; Save
    // stays on.
    QTest::newRow("file gone from the disk") << true << false << true << 0 << none << false << false
                                             << false << true << 1 << false;
    QTest::newRow("START selected") << true << true << true << kStart << none << false << false
                                    << true << true << 0 << false;
    QTest::newRow("END selected") << true << true << true << kEnd << none << false << false
                                  << true << true << 0 << false;
    QTest::newRow("EOF selected") << true << true << true << kEof << none << false << false
                                  << true << true << 0 << false;
    QTest::newRow("pose text") << true << true << true << kPose << move25 << false << false
                               << true << true << 1 << true;
    QTest::newRow("pose text one field short") << true << true << true << kPose << move24 << false << false
                                               << true << true << 1 << false;
    QTest::newRow("play text") << true << true << true << kPose << "Play(voice\\a.wav,1000)" << false << false
                               << true << true << 1 << true;
    // When the clipboard has text, the text alone decides. "hello" is neither a Move nor a Play
    // text, so Paste is off although a copied block is there as well.
    QTest::newRow("other text beats a copied block") << true << true << true << kPose << "hello" << true << true
                                                     << true << true << 1 << false;
    QTest::newRow("copied block") << true << true << true << kPose << none << true << true
                                  << true << true << 1 << true;
    // A block entry on the clipboard is not enough: mBlockCopied must be set too.
    QTest::newRow("block entry from an earlier run") << true << true << true << kPose << none << true << false
                                                     << true << true << 1 << false;
}

void TestBlockListRules::menu()
{
    QFETCH(bool, hasFile);
    QFETCH(bool, fileExists);
    QFETCH(bool, dirty);
    QFETCH(int, selectedType);
    QFETCH(QString, clipText);
    QFETCH(bool, clipBlock);
    QFETCH(bool, blockCopied);
    MenuInputs in;
    in.mHasFile = hasFile;
    in.mFileExists = fileExists;
    in.mDirty = dirty;
    // The type stays unset for -2, since 0 is a real type (POSE) and could not stand for "nothing
    // selected".
    if (selectedType != -2)
        in.mSelectedType = selectedType;
    in.mClipboardHasText = clipText != QStringLiteral("<none>");
    in.mClipboardText = in.mClipboardHasText ? clipText : QString();
    in.mClipboardHasBlock = clipBlock;
    in.mBlockCopied = blockCopied;
    const MenuEnabling out = MenuFor(in);
    QTEST(out.mRevert, "revert");
    QTEST(out.mSave, "save");
    // mCopy has three states: on, off, or empty when the rule leaves Copy as it is. The table
    // writes them as 1, 0 and -1.
    QTEST(out.mCopy ? int(*out.mCopy) : -1, "copy");
    QTEST(out.mPaste, "paste");
}

void TestBlockListRules::historyBackAndForward()
{
    SelectionHistory history;
    QVERIFY(!history.CanGoBack());
    history.Select(1); // A
    history.Select(2); // B
    history.Select(3); // C
    QCOMPARE(history.Back(), 2);
    QCOMPARE(history.Back(), 1);
    QVERIFY(!history.CanGoBack());
    QVERIFY(history.CanGoForward());
    // At the oldest entry Back returns -1 and does not move, so the next Select still continues
    // from A and the list becomes 1, 4.
    QCOMPARE(history.Back(), -1);
    history.Select(4); // D cuts B and C
    QCOMPARE(history.mForeBackList, (QList<int>{1, 4}));
    QVERIFY(!history.CanGoForward());
    QCOMPARE(history.Forward(), -1);
    QCOMPARE(history.Back(), 1);
    QCOMPARE(history.Forward(), 4);
}

void TestBlockListRules::historyReselectingKeepsEntries()
{
    SelectionHistory history;
    history.Select(1);
    history.Select(2);
    history.Select(3);
    history.Back();
    history.Select(2); // what Back itself selected
    QCOMPARE(history.mForeBackList, (QList<int>{1, 2, 3}));
    // Back moved the position from index 2 to index 1. Selecting the entry already there adds
    // nothing and cuts nothing, so 3 is still ahead.
    QCOMPARE(history.mForeBackNum, 1);
    history.Select(2);
    QCOMPARE(history.mForeBackList.size(), 3);
}

// Runs the slots without an application object, which these value-only rules do not need. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestBlockListRules)
#include "tst_blocklistrules.moc"
