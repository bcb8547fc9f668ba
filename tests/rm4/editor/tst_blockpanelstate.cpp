/*
 * Tests the block panel as a state object without widgets: Show fills a BlockPanelState from a
 * block and its list row, Refusal and Compare judge the state against the block, and Apply writes
 * it back. The helpers form a small language for the tables: MakeBlock builds a block from a kind
 * name, Edit plays one "key=value" change on the state, and Field reads the block back under
 * matching keys. Edits that change an operator or an operand kind also call the panel's change
 * handlers, because enabled flags depend on them. Further tests cover the eye and mouth LEDs, the
 * memory pick lists and the path of a file below the card root.
 */
#include "TimeRefusals.h"
#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "common/TextHelpers.h"
#include "rm4/editor/BlockPanelChecks.h"
#include "rm4/editor/BlockPanelState.h"
#include "rm4/editor/CardRoot.h"
#include "rm4/editor/EyeLeds.h"
#include "rm4/model/MEditClass.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace BlockPanel;

namespace {

// IDs of the list rows: START 1, then 2 to 20.
QList<int> RowIDs()
{
    QList<int> ids;
    for (int id = 1; id <= 20; ++id)
        ids << id;
    return ids;
}

// mJump and mJumpID are parallel lists, so both are cleared and filled together. The first target
// is Next and the second, for a Compare block, is False.
void Jumps(MEditClass &block, QList<int> targets)
{
    block.mJump.clear();
    block.mJumpID.clear();
    for (int target : targets) {
        block.mJump << 0;
        block.mJumpID << target;
    }
}

// The blocks the table starts from, each with ID 7.
MEditClass MakeBlock(const QString &kind)
{
    // Kinds with a common prefix share one base block, and the full name then changes a detail:
    // "calc-xor" is the "calc" block with another operator. An unknown name yields a block with
    // only its ID and name set.
    MEditClass block;
    block.mID = 7;
    block.mNameUTF = QStringLiteral("name");
    if (kind.startsWith(QLatin1String("pose"))) {
        block.mType = kBlockPose;
        // Times are held in ticks of 20 ms, so 25 is shown as 500 ms.
        block.mSpeed = 25;
        block.mServo[2] = 100;
        block.mLEDMouth = {32, 0, 0};
        block.UpdateLEDColors();
        // The usual jump goes to 9 and not to 8, because 8 is this block's ID + 1 and so is what a
        // block without a jump shows. The two kinds without a jump test that implied target.
        Jumps(block, kind == QLatin1String("pose-nojump") || kind == QLatin1String("pose-return") ? QList<int>{}
                                                                                                  : QList<int>{9});
        block.mReturn = kind == QLatin1String("pose-return");
        // A file can hold a name with a quote: it reads back unchanged.
        if (kind == QLatin1String("pose-quoted"))
            block.mNameUTF = QStringLiteral("say \"hi\"");
        if (kind == QLatin1String("pose-enabled"))
            block.mEnable[2] = QStringLiteral("1");
    } else if (kind.startsWith(QLatin1String("wait"))) {
        block.mType = kBlockWait;
        // 50 ticks are 1000 ms. The -1 kind holds a value a user could not enter, to prove that an
        // unedited field is not checked.
        block.mWaitData = kind == QLatin1String("wait-negative") ? -1 : 50;
        Jumps(block, {8});
    } else if (kind == QLatin1String("rem")) {
        block.mType = kBlockRem;
        block.mComment = QStringLiteral("abc");
        Jumps(block, {8});
    } else if (kind == QLatin1String("comp")) {
        block.mType = kBlockComp;
        block.mCalcVar = {QStringLiteral("0x0F00"), QStringLiteral("5"), QString()};
        // Operand 1 is a constant, so its size of 9 has no use. It lies outside the 1 to 4 that a
        // variable may have, which makes it visible if Apply touches it or the check looks at it.
        block.mCalcSize = {2, 9, 0};
        block.mCalcType = 1;
        block.mCalcOpeNum = 0;
        Jumps(block, {8, 12});
    } else if (kind.startsWith(QLatin1String("calc"))) {
        block.mType = kBlockCalc;
        block.mCalcVar = {QStringLiteral("0x0F01"), QStringLiteral("5"), QStringLiteral("0x0F02")};
        block.mCalcSize = {2, 2, 2};
        // Form 3 combines a variable and a constant: operand 0 is the address 0x0F01 and operand 1
        // the number 5.
        block.mCalcType = 3;
        // 8 is an operator the page offers, while 12 is a code it has no item for, so the panel
        // must carry it through unchanged.
        block.mCalcOpeNum = kind == QLatin1String("calc-xor") ? 8 : kind == QLatin1String("calc-odd") ? 12 : 1;
        block.mCalcOpeStr = GetCalcString(block.mCalcOpeNum);
        // A constant Calc whose operation word carries code 2 ("-").
        if (kind == QLatin1String("calc-word")) {
            block.mCalcVar[0] = QStringLiteral("5");
            block.mCalcConst = QStringLiteral("5");
            block.mCalcType = 1;
            block.mCalcOpeNum = 2;
        }
        // A constant and a variable with no operator, as a file may hold them.
        if (kind == QLatin1String("calc-none"))
            block.mCalcOpeNum = 0;
        Jumps(block, {8});
    } else if (kind == QLatin1String("read")) {
        block.mType = kBlockRead;
        block.mExecFile = QStringLiteral("DATA.BIN");
        // Read keeps its memory address in the third operand slot, the one Calc uses for its
        // result address.
        block.mCalcVar[2] = QStringLiteral("0x0F00");
        Jumps(block, {8});
    } else if (kind == QLatin1String("call")) {
        block.mType = kBlockCall;
        block.mExecFile = QStringLiteral("SUB.RM4");
        Jumps(block, {8});
    }
    return block;
}

// Builds the list row that belongs to a block. Next is the first jump, else 0 for a Return block,
// else ID + 1; with ID 7 and no jump that gives 8. False is -1 for any type but Compare, where a
// missing second jump also means ID + 1.
PanelRow RowOf(const MEditClass &block)
{
    PanelRow row;
    row.mID = block.mID;
    row.mType = block.mType;
    row.mName = block.mNameUTF;
    row.mNextTag = !block.mJumpID.isEmpty() ? block.mJumpID.at(0) : block.mReturn ? 0 : block.mID + 1;
    row.mFalseTag = block.mType != kBlockComp ? -1
                    : block.mJumpID.size() > 1 ? block.mJumpID.at(1) : block.mID + 1;
    return row;
}

// Starts from a fresh state, so nothing from an earlier block can hide a field that Show forgets
// to set. The row is a local, so the state must not keep a pointer to it after Show returns.
BlockPanelState Shown(const MEditClass &block)
{
    BlockPanelState state;
    const PanelRow row = RowOf(block);
    Show(state, &row, &block, RowIDs());
    return state;
}

// QVERIFY2 only leaves this helper, not the test that called it. The index is already -1 by then,
// so a caller that goes on has to look at QTest::currentTestFailed() first.
void Select(const QStringList &items, int &index, const QString &text)
{
    index = int(items.indexOf(text));
    QVERIFY2(index >= 0, qPrintable(text));
}

// One edit "control=value" as the user makes it on the panel.
void Edit(BlockPanelState &state, const QString &edit)
{
    // Splits at the first "=" only, so the value itself may contain one. A key without "=" gives
    // an empty value.
    const QString key = edit.section(u'=', 0, 0);
    const QString value = edit.section(u'=', 1);
    // Some keys do more than store text. compKind, calcOpe, kind0 and kind1 call the change
    // handler after the new value is in place, as the handler reads it from the state. size1
    // writes both the Compare and the Calc page, as one key serves either block type. The servo
    // keys go to row 0, which is servo 2, with angle, power and enable in columns 0 to 2. QFAIL
    // marks an unknown key as a failure but returns from this helper alone.
    if (key == u"name") state.mName = value;
    else if (key == u"speed") state.mSpeed = value;
    else if (key == u"servo2") state.mServoRows[0][0] = value;
    else if (key == u"power2") state.mServoRows[0][1] = value;
    else if (key == u"enable2") state.mServoRows[0][2] = value;
    else if (key == u"wait") state.mWaitTime = value;
    else if (key == u"comment") state.mComment = value;
    else if (key == u"next") Select(state.mNextItems, state.mNextIndex, value);
    else if (key == u"false") Select(state.mFalseItems, state.mFalseIndex, value);
    else if (key == u"return") state.mReturn = value == u"1";
    else if (key == u"compOpe") state.mCompOpe = value.toInt();
    else if (key == u"compKind") { state.mCompVarType = value.toInt(); CompareKindChanged(state); }
    else if (key == u"size1") { state.mCompSize[1] = value; state.mCalcSize[1] = value; }
    else if (key == u"calcOpe") { state.mCalcOpe = value.toInt(); CalcOperatorChanged(state); }
    else if (key == u"kind0") { state.mCalcVarType[0] = value.toInt(); CalcKindChanged(state, 0); }
    else if (key == u"kind1") { state.mCalcVarType[1] = value.toInt(); CalcKindChanged(state, 1); }
    else if (key == u"calcVar0") state.mCalcVar[0] = value;
    else if (key == u"calcVar1") state.mCalcVar[1] = value;
    else if (key == u"calcVar2") state.mCalcVar[2] = value;
    else if (key == u"compVar0") state.mCompVar[0] = value;
    else if (key == u"compVar1") state.mCompVar[1] = value;
    else if (key == u"rwVar") state.mRWVar = value;
    else if (key == u"busy1") state.mBusyWait[1] = value == u"1";
    else if (key == u"mouth") state.mLeds.SetMouth(value == u"1");
    else QFAIL(qPrintable(QStringLiteral("unknown edit ") + key));
}

// Gives each value as text so that it can be compared with the right side of an expectation. Jumps
// are joined by commas, so "8,12" is Next 8 and False 12, and an empty text means no jump. An
// unknown key returns a text no expectation contains, so a typing error in a table fails.
QString Field(const MEditClass &block, const QString &key)
{
    if (key == u"name") return block.mNameUTF;
    if (key == u"speed") return QString::number(block.mSpeed);
    if (key == u"servo2") return QString::number(block.mServo[2]);
    if (key == u"power2") return QString::number(block.mPower[2]);
    if (key == u"enable2") return block.mEnable[2];
    if (key == u"compVar1") return block.mCalcVar[1];
    if (key == u"calcVar0") return block.mCalcVar[0];
    if (key == u"wait") return QString::number(block.mWaitData);
    if (key == u"comment") return block.mComment;
    if (key == u"return") return block.mReturn ? QStringLiteral("1") : QStringLiteral("0");
    if (key == u"opeNum") return QString::number(block.mCalcOpeNum);
    if (key == u"opeStr") return block.mCalcOpeStr;
    if (key == u"calcType") return QString::number(block.mCalcType);
    if (key == u"calcConst") return block.mCalcConst;
    if (key == u"size1") return QString::number(block.mCalcSize[1]);
    if (key == u"waitFlag") return block.mWait ? QStringLiteral("1") : QStringLiteral("0");
    // Reports the raw mouth value together with its display colour, so a test notices when only
    // one of the two was written.
    if (key == u"mouth") return QString::number(block.mLEDMouth[0]) + u'/' + block.mLEDMouthCx.name();
    if (key == u"jumps") {
        QStringList ids;
        for (int id : block.mJumpID)
            ids << QString::number(id);
        return ids.join(u',');
    }
    return QStringLiteral("<unknown field>");
}

} // namespace

class TestBlockPanelState : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all test functions, so the shared globals are ready when memoryPickLists
    // searches the memory map.
    void initTestCase() { InitGlobals(); }

    void showsEachType_data();
    void showsEachType();
    void nextTargetsSkipStart();
    void targetsNotOfferedAreShownAsTheyAre_data();
    void targetsNotOfferedAreShownAsTheyAre();
    void compareAndApply_data();
    void compareAndApply();
    void refusedNumbers_data();
    void refusedNumbers();
    void typedTimesAreKeptInTheirSteps_data();
    void typedTimesAreKeptInTheirSteps();
    void appliedBlockShowsWithoutDifference_data();
    void appliedBlockShowsWithoutDifference();
    void nameFilter();
    void operandEnabling();
    void memoryPickLists();
    void eyePatterns_data();
    void eyePatterns();
    void eyePatternControls();
    void cardPathBelowRoot();
};

// What the header and the page show for each type.
void TestBlockPanelState::showsEachType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<bool>("returnEnabled");
    QTest::addColumn<QString>("shown"); // busy-wait 0, busy-wait 1, address row: visible = 1

    QTest::newRow("POSE") << 0 << 1 << true << true << true << "111";
    QTest::newRow("Comp") << 1 << 2 << true << true << false << "111";
    QTest::newRow("Calc") << 2 << 3 << true << true << false << "111";
    QTest::newRow("START") << 3 << 4 << true << true << false << "011";
    QTest::newRow("END") << 4 << 4 << true << false << false << "111";
    // The three digits are read from the left: Call shows both busy-wait boxes but no address row,
    // while Read with "101" hides the second box and shows the address.
    QTest::newRow("Call") << 5 << 5 << true << true << true << "110";
    QTest::newRow("Play") << 6 << 5 << true << true << true << "110";
    QTest::newRow("Read") << 7 << 5 << true << true << false << "101";
    QTest::newRow("Write") << 8 << 5 << true << true << false << "101";
    QTest::newRow("REM") << 9 << 6 << true << true << false << "111";
    QTest::newRow("WAIT") << 10 << 7 << true << true << false << "111";
    // EOF and unknown types share the empty page 0 and have no header, yet their ID and name are
    // still filled in, as the test checks for every row.
    QTest::newRow("EOF") << 999 << 0 << false << false << false << "111";
    QTest::newRow("unknown") << 42 << 0 << false << false << false << "111";
}

void TestBlockPanelState::showsEachType()
{
    QFETCH(int, type);
    QFETCH(int, page);
    QFETCH(bool, header);
    QFETCH(bool, nextEnabled);
    QFETCH(bool, returnEnabled);
    QFETCH(QString, shown);

    // The one block carries data for all types at once, so each type's page can be checked with
    // values the other pages must not disturb.
    MEditClass block;
    block.mType = type;
    block.mID = 7;
    block.mNameUTF = QStringLiteral("a name");
    block.mSpeed = 25;
    block.mWaitData = 0;
    block.mWait = true;
    block.mCalcVar[2] = QStringLiteral("0x0b43");
    block.mExecFile = QStringLiteral("voice\u00A5001a.wav");
    Jumps(block, {8});
    BlockPanelState state;
    // Show has to replace this text for every type, including those whose header is hidden.
    state.mName = QStringLiteral("left over");
    const PanelRow row = RowOf(block);
    Show(state, &row, &block, RowIDs());

    QCOMPARE(state.mPage, page);
    QCOMPARE(state.mTypeText, GetBlockTypeString(type));
    QVERIFY(state.mIDVisible);
    QCOMPARE(state.mIDText, QStringLiteral("ID7"));
    QCOMPARE(state.mHeaderVisible, header);
    QCOMPARE(state.mNextEnabled, nextEnabled);
    // With the header hidden the Return box cannot be seen, so its enabled flag is left unchecked
    // and the table's value there has no effect.
    if (header)
        QCOMPARE(state.mReturnEnabled, returnEnabled);
    QCOMPARE(state.mName, QStringLiteral("a name"));
    const QString visible = QString::number(state.mBusyWait0Visible) + QString::number(state.mBusyWait1Visible)
                            + QString::number(state.mRWVisible);
    QCOMPARE(visible, shown);
    if (type == kBlockPose)
        QCOMPARE(state.mSpeed, QStringLiteral("500"));
    if (type == kBlockWait)
        QCOMPARE(state.mWaitTime, QStringLiteral("0"));
    if (type == kBlockRead)
        QCOMPARE(state.mRWVar, QStringLiteral("0x0b43"));
    // Relies on the codes of Call, Play, Read and Write being consecutive, 5 to 8 in the table
    // above.
    if (type >= kBlockCall && type <= kBlockWrite)
        QCOMPARE(state.mFileName, block.mExecFile);
    // END shows the block's wait flag in the first busy-wait box, whereas the Call row of
    // compareAndApply_data sets it through the second.
    if (type == kBlockEnd)
        QVERIFY(state.mBusyWait[0]);

    // Nothing selected: the empty page and no header.
    Show(state, nullptr, nullptr, RowIDs());
    // The state still holds the block shown above, so this also proves that showing nothing clears
    // the page, the type text and the header.
    QCOMPARE(state.mPage, 0);
    QCOMPARE(state.mTypeText, QStringLiteral("Not Selected"));
    QVERIFY(!state.mIDVisible);
    QVERIFY(!state.mHeaderVisible);
}

void TestBlockPanelState::nextTargetsSkipStart()
{
    MEditClass block = MakeBlock(QStringLiteral("comp"));
    BlockPanelState state;
    PanelRow row = RowOf(block);
    // Show receives the row and the block, and both describe the jumps. The row was made before
    // the jumps changed, so its tags are set by hand to agree with the Jumps call below.
    row.mNextTag = 4;
    row.mFalseTag = 1;
    Jumps(block, {4, 1});
    Show(state, &row, &block, {1, 2, 3, 4, 5});
    QCOMPARE(state.mNextItems, (QStringList{"2", "3", "4", "5"}));
    // With START left out the first item is ID 2, so ID 4 has index 2.
    QCOMPARE(state.mNextIndex, 2);
    // A target on the START row is not offered among the rows: it is shown
    // as an item of its own.
    QCOMPARE(state.mFalseItems, (QStringList{"2", "3", "4", "5", "1"}));
    // The extra item goes to the end, behind the four rows offered, which gives it index 4.
    QCOMPARE(state.mFalseIndex, 4);

    // Any other type leaves the False pop-up as it was.
    MEditClass wait = MakeBlock(QStringLiteral("wait"));
    const PanelRow waitRow = RowOf(wait);
    Show(state, &waitRow, &wait, {1, 2, 3});
    QCOMPARE(state.mFalseItems, (QStringList{"2", "3", "4", "5", "1"}));
}

void TestBlockPanelState::targetsNotOfferedAreShownAsTheyAre_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QList<int>>("jumps");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("falseShown");

    QTest::newRow("False to START") << "comp" << QList<int>{8, 1} << "8" << "1";
    QTest::newRow("False matches no block") << "comp" << QList<int>{8, -1} << "8" << "-1";
    QTest::newRow("Next to START") << "pose" << QList<int>{1} << "1" << "";
    QTest::newRow("Next matches no block") << "pose" << QList<int>{-1} << "-1" << "";
    QTest::newRow("Next beyond the rows") << "wait" << QList<int>{42} << "42" << "";
    // The test gives this block ID 20, the last of the rows, so the implied target is 21. The
    // row's own Next tag is 0 because of Return, but the panel still shows the number after the
    // block.
    QTest::newRow("Return, no jump, last by number") << "pose-return" << QList<int>{} << "21" << "";
}

// The panel shows what the block holds: nothing differs, and Apply after an
// edit elsewhere leaves the jumps as they were.
void TestBlockPanelState::targetsNotOfferedAreShownAsTheyAre()
{
    QFETCH(QString, block);
    QFETCH(QList<int>, jumps);
    MEditClass target = MakeBlock(block);
    Jumps(target, jumps);
    if (block == u"pose-return")
        target.mID = 20;
    BlockPanelState state = Shown(target);
    // QList::value returns an empty string for an index outside the list, so a target that was not
    // found fails the comparison instead of stopping the program.
    QTEST(state.mNextItems.value(state.mNextIndex), "next");
    if (target.mType == kBlockComp)
        QTEST(state.mFalseItems.value(state.mFalseIndex), "falseShown");
    // This is why a target missing from the rows gets its own item: without one the index would
    // point to another row or to none, and the panel would differ from a block nobody edited.
    QVERIFY(!Compare(state, target));

    Edit(state, QStringLiteral("name=renamed"));
    QVERIFY(Compare(state, target));
    Apply(state, target);
    QCOMPARE(target.mJumpID, jumps);
    QCOMPARE(target.mNameUTF, QStringLiteral("renamed"));

    // Choosing a listed row replaces the target; the next show offers the
    // rows alone again.
    Edit(state, QStringLiteral("next=5"));
    Apply(state, target);
    // Also holds for the Return block, which had no jump before: choosing 5 gives it one.
    QCOMPARE(target.mJumpID.value(0), 5);
    state = Shown(target);
    // Twenty rows without START leave 19 items, so the extra item for the old target must be gone.
    QCOMPARE(state.mNextItems.size(), RowIDs().size() - 1);
    QCOMPARE(state.mNextItems.value(state.mNextIndex), QStringLiteral("5"));
}

// Per block type: the edits on the panel, whether Apply becomes enabled,
// and what Apply writes.
void TestBlockPanelState::compareAndApply_data()
{
    // The block column is a kind for MakeBlock, the edits are applied in their order, and each
    // entry of expect is a key and value as Field reads them. Apply runs even where differs is
    // false, so such rows also show what it writes then.
    QTest::addColumn<QString>("block");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("differs");
    QTest::addColumn<QStringList>("expect");

    QTest::newRow("shown unchanged") << "pose" << QStringList{} << false << QStringList{"speed=25", "jumps=9"};
    // 1010 / 20 = 50.5 is cut to 50, the value already held. Compare still reports a difference
    // because the field reads 1010 and the block's time is 1000.
    QTest::newRow("WAIT 1010 ms") << "wait" << QStringList{"wait=1010"} << true << QStringList{"wait=50"};
    QTest::newRow("WAIT 1000.0 ms") << "wait" << QStringList{"wait=1000.0"} << true << QStringList{"wait=50"};
    // 1039 / 20 = 51.95, so 51 is stored: ticks are cut, not rounded to the nearest.
    QTest::newRow("WAIT 1039 ms") << "wait" << QStringList{"wait=1039"} << true << QStringList{"wait=51"};
    // A number the check refuses is never written: Apply reads with the
    // check's reader, and the field keeps what the block held.
    QTest::newRow("WAIT no number: kept") << "wait" << QStringList{"wait=abc"} << true << QStringList{"wait=50"};
    QTest::newRow("WAIT -20: kept") << "wait" << QStringList{"wait=-20"} << true << QStringList{"wait=50"};
    QTest::newRow("WAIT -10: kept") << "wait" << QStringList{"wait=-10"} << true << QStringList{"wait=50"};
    QTest::newRow("WAIT 99999999999: kept") << "wait" << QStringList{"wait=99999999999"} << true
                                            << QStringList{"wait=50"};
    QTest::newRow("WAIT 1e5: kept") << "wait" << QStringList{"wait=1e5"} << true << QStringList{"wait=50"};
    // The &h prefix marks a hex number: 65535 ms / 20 = 3276.75, stored as 3276.
    QTest::newRow("WAIT &hFFFF") << "wait" << QStringList{"wait=&hFFFF"} << true << QStringList{"wait=3276"};

    // Unlike WAIT 1010, this is no difference: 510 / 20 = 25.5 is cut to the 25 ticks the block
    // has. 520 gives 26 and is the first larger time that counts.
    QTest::newRow("POSE speed 510") << "pose" << QStringList{"speed=510"} << false << QStringList{"speed=25"};
    QTest::newRow("POSE speed 520") << "pose" << QStringList{"speed=520"} << true << QStringList{"speed=26"};
    QTest::newRow("POSE speed -20: kept") << "pose" << QStringList{"speed=-20"} << true << QStringList{"speed=25"};
    QTest::newRow("POSE speed 99999999999: kept") << "pose" << QStringList{"speed=99999999999"} << true
                                                  << QStringList{"speed=25"};
    QTest::newRow("POSE speed 1e5: kept") << "pose" << QStringList{"speed=1e5"} << true << QStringList{"speed=25"};
    QTest::newRow("POSE speed &hFFFF") << "pose" << QStringList{"speed=&hFFFF"} << true
                                       << QStringList{"speed=3276"};
    // Angles are signed, so -20 is written here, while the same text in a time field is refused.
    QTest::newRow("servo -20") << "pose" << QStringList{"servo2=-20"} << true << QStringList{"servo2=-20"};
    QTest::newRow("servo 99999999999: kept") << "pose" << QStringList{"servo2=99999999999"} << true
                                             << QStringList{"servo2=100"};
    QTest::newRow("servo 1e5: kept") << "pose" << QStringList{"servo2=1e5"} << true << QStringList{"servo2=100"};
    // 65535 is above the 32767 an angle can hold, so the old 100 stays instead of wrapping to -1.
    QTest::newRow("servo &hFFFF: kept") << "pose" << QStringList{"servo2=&hFFFF"} << true
                                        << QStringList{"servo2=100"};
    // Half values round away from zero, so 2.5 becomes 3 and not the even 2.
    QTest::newRow("power 2.5 rounds away") << "pose" << QStringList{"power2=2.5"} << true
                                           << QStringList{"power2=3"};
    // What the check reads is what is written: a constant or an enable
    // entry as its number, not as the text typed.
    QTest::newRow("enable &h10") << "pose" << QStringList{"enable2=&h10"} << true << QStringList{"enable2=16"};
    QTest::newRow("enable with blanks") << "pose" << QStringList{"enable2= 7 "} << true << QStringList{"enable2=7"};
    // For an enable entry, blanks alone are a valid input that removes the entry; 70000 in the
    // same field is refused and leaves the old "1".
    QTest::newRow("enable emptied: no entry") << "pose-enabled" << QStringList{"enable2= "} << true
                                              << QStringList{"enable2="};
    QTest::newRow("enable 70000: kept") << "pose-enabled" << QStringList{"enable2=70000"} << true
                                        << QStringList{"enable2=1"};
    QTest::newRow("Compare constant &h10") << "comp" << QStringList{"compVar1=&h10"} << true
                                           << QStringList{"compVar1=16", "calcConst=16"};
    QTest::newRow("Compare constant with blanks and a sign") << "comp" << QStringList{"compVar1= +7 "} << true
                                                             << QStringList{"compVar1=7", "calcConst=7"};
    QTest::newRow("Compare constant 5.0") << "comp" << QStringList{"compVar1=5.0"} << true
                                          << QStringList{"compVar1=5", "calcConst=5"};
    // A constant may use the full unsigned range, so &hFFFF is stored as 65535. The form stays 3,
    // a variable with a constant.
    QTest::newRow("Calc constant &hFFFF") << "calc" << QStringList{"calcVar1=&hFFFF"} << true
                                          << QStringList{"calcConst=65535", "calcType=3"};
    // With operator 0 only operand 0 counts. Made a constant, it turns the block into form 1, and
    // its text " &h05" is stored as 5.
    QTest::newRow("Calc constant of form 1") << "calc" << QStringList{"calcOpe=0", "kind0=0", "calcVar0= &h05"}
                                             << true << QStringList{"calcVar0=5", "calcConst=5", "calcType=1"};
    QTest::newRow("mouth off") << "pose" << QStringList{"mouth=0"} << true << QStringList{"mouth=0/#000000"};

    // Letter case alone is no difference, and Apply then leaves the stored text as it was. The
    // next row shows that this holds even when another field makes Apply write.
    QTest::newRow("REM case only") << "rem" << QStringList{"comment=ABC"} << false << QStringList{"comment=abc"};
    QTest::newRow("REM case kept with a rename") << "rem" << QStringList{"comment=ABC", "name=other"} << true
                                                 << QStringList{"comment=abc", "name=other"};
    QTest::newRow("name case only") << "rem" << QStringList{"name=NAME"} << false << QStringList{"name=name"};
    // CR, LF and CR LF are all removed from a changed name, which joins the pieces without a
    // blank.
    QTest::newRow("changed name loses line breaks") << "rem" << QStringList{"name=new\r\nna\rm\ne"} << true
                                                    << QStringList{"name=newname"};

    // The block has ID 7 and no jump, so choosing 8 only states what is implied. No jump is
    // written.
    QTest::newRow("no jump, Next own ID + 1") << "pose-nojump" << QStringList{"next=8"} << false
                                              << QStringList{"jumps="};
    QTest::newRow("no jump, Next 9") << "pose-nojump" << QStringList{"next=9"} << true << QStringList{"jumps=9"};
    // Here a jump exists, so 8 is stored as a jump even though it equals ID + 1; compare the row
    // before last, where none existed.
    QTest::newRow("jump to 9, Next 8 keeps a jump") << "pose" << QStringList{"next=8"} << true
                                                    << QStringList{"jumps=8"};
    QTest::newRow("Return on drops the Next jump") << "pose" << QStringList{"return=1"} << true
                                                   << QStringList{"jumps=", "return=1"};
    // Next 8 is again ID + 1, so turning Return off leaves a block with neither Return nor a jump.
    QTest::newRow("Return off adds no jump") << "pose-return" << QStringList{"return=0", "next=8"} << true
                                             << QStringList{"jumps=", "return=0"};
    // A Return block without a jump shows the block after it by number.
    QTest::newRow("Return block shown") << "pose-return" << QStringList{} << false
                                        << QStringList{"jumps=", "return=1"};

    // For False the implied target does remove the entry: 8 = 7 + 1 drops the second jump, leaving
    // Next alone.
    QTest::newRow("False to own ID + 1 removes it") << "comp" << QStringList{"false=8"} << true
                                                    << QStringList{"jumps=8"};
    QTest::newRow("False moves") << "comp" << QStringList{"false=15"} << true << QStringList{"jumps=8,15"};
    QTest::newRow("Compare operator -") << "comp" << QStringList{"compOpe=6"} << true
                                        << QStringList{"opeNum=6", "opeStr="};
    // A changed operand kind does not count as a difference by itself, yet Apply takes it over:
    // form 2, two variables, which holds no constant. The next row adds an operator change, which
    // does count.
    QTest::newRow("Compare kind alone") << "comp" << QStringList{"compKind=1"} << false
                                        << QStringList{"calcType=2", "calcConst="};
    QTest::newRow("Compare kind with a change") << "comp" << QStringList{"compKind=1", "compOpe=2"} << true
                                                << QStringList{"calcType=2", "calcConst="};
    // The size belongs to a variable. Operand 1 is a constant here, so a typed 4 is neither a
    // difference nor written, and the odd 9 survives.
    QTest::newRow("Compare constant size ignored") << "comp" << QStringList{"size1=4"} << false
                                                   << QStringList{"size1=9"};
    QTest::newRow("Compare variable size") << "comp" << QStringList{"compKind=1", "size1=4"} << true
                                           << QStringList{"size1=4"};

    // The rename only serves to let Apply run; the form, the constant and the operator must come
    // out of the page just as they went in.
    QTest::newRow("Calc + with constant") << "calc" << QStringList{"name=n"} << true
                                          << QStringList{"calcType=3", "calcConst=5", "opeStr=+"};
    QTest::newRow("Calc none with constant") << "calc" << QStringList{"calcOpe=0", "kind0=0", "calcVar0=5"}
                                             << true << QStringList{"calcType=1", "calcConst=5", "opeNum=0"};
    QTest::newRow("Calc xor shown and kept") << "calc-xor" << QStringList{"name=n"} << true
                                             << QStringList{"opeNum=8", "opeStr=xor", "calcType=3"};
    // The page has no item for code 12. That must not look like an edit, and Apply must not
    // replace the code with "none".
    QTest::newRow("Calc unknown operator no difference") << "calc-odd" << QStringList{} << false
                                                         << QStringList{"opeNum=12", "calcType=3"};
    QTest::newRow("Calc unknown operator kept") << "calc-odd" << QStringList{"name=n"} << true
                                                << QStringList{"opeNum=12", "calcType=3", "name=n"};

    // The code a constant Calc's operation word carries is not on the page:
    // it stays as read until the user chooses an operator or another form.
    QTest::newRow("constant Calc, code in its word: no difference") << "calc-word" << QStringList{} << false
                                                                    << QStringList{"opeNum=2", "calcType=1"};
    QTest::newRow("constant Calc, code kept with a rename") << "calc-word" << QStringList{"name=n"} << true
                                                            << QStringList{"opeNum=2", "calcType=1", "calcConst=5"};
    // Making the operand a variable changes the form from 1 to 2, so the hidden code 2 is dropped
    // and the page's operator 0 is written.
    QTest::newRow("constant Calc made a variable: the page's operator")
        << "calc-word" << QStringList{"kind0=1", "calcVar0=0x0F04", "name=n"} << true
        << QStringList{"opeNum=0", "calcType=2", "calcConst="};
    QTest::newRow("constant Calc given an operator") << "calc-word" << QStringList{"calcOpe=3", "calcVar0=0x0F04"}
                                                     << true << QStringList{"opeNum=3", "opeStr=*", "calcType=3"};

    // Shown as "none", it would lose its constant to any Apply: no item is
    // shown, and its operator and form stay until the user chooses one.
    QTest::newRow("Calc of a variable and a constant, no operator: kept with a rename")
        << "calc-none" << QStringList{"name=n"} << true << QStringList{"opeNum=0", "calcType=3", "name=n"};
    QTest::newRow("Calc of a variable and a constant, no operator: no difference")
        << "calc-none" << QStringList{} << false << QStringList{"opeNum=0", "calcType=3"};
    QTest::newRow("Calc of a variable and a constant, no operator: an operator chosen")
        << "calc-none" << QStringList{"calcOpe=3"} << true << QStringList{"opeNum=3", "opeStr=*", "calcType=3"};

    QTest::newRow("Call busy wait") << "call" << QStringList{"busy1=1"} << true << QStringList{"waitFlag=1"};
}

void TestBlockPanelState::compareAndApply()
{
    QFETCH(QString, block);
    QFETCH(QStringList, edits);
    QFETCH(bool, differs);
    QFETCH(QStringList, expect);

    MEditClass target = MakeBlock(block);
    BlockPanelState state = Shown(target);
    for (const QString &edit : edits) {
        Edit(state, edit);
        // A failure inside Edit returns only from Edit. Without this check the test would go on
        // and report follow-up errors from a half-edited state.
        if (QTest::currentTestFailed())
            return;
    }
    // Has to come before Apply, which would remove the difference being asked about.
    QCOMPARE(Compare(state, target), differs);
    Apply(state, target);
    for (const QString &field : expect)
        QCOMPARE(field.section(u'=', 0, 0) + u'=' + Field(target, field.section(u'=', 0, 0)), field);
    // Apply may add or drop a jump, and it must do so in both parallel lists.
    QCOMPARE(target.mJump.size(), target.mJumpID.size());
}

// The check before Apply: an edited number the block cannot hold is refused
// with the message of its field; an empty message means Apply may write.
void TestBlockPanelState::refusedNumbers_data()
{
    // Each message is the exact text of the refusal, and an empty one means the edits are
    // accepted. Nothing is applied in this test.
    QTest::addColumn<QString>("block");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("message");
    const QString wait = kWaitRefusal;
    const QString speed = kSpeedRefusal;
    const QString angle = QStringLiteral("Servo 2 ANGLE: a number from -32768 to 32767, rounded to a whole number.");
    // Starts with the colon so that the rows can put the name of the field in front; the constant
    // text below is used the same way.
    const QString address = QStringLiteral(": a memory address from 0x0000 to 0xFFFF, written with 0x.");
    const QString constant = QStringLiteral(" constant: a whole number from -32768 to 65535.");

    QTest::newRow("WAIT abc, not 0") << "wait" << QStringList{"wait=abc"} << wait;
    QTest::newRow("WAIT empty") << "wait" << QStringList{"wait="} << wait;
    QTest::newRow("WAIT -20") << "wait" << QStringList{"wait=-20"} << wait;
    // Divided by 20 this is 4999999999 ticks, beyond a 32-bit integer. It must be refused, not cut
    // down to the largest value that fits.
    QTest::newRow("WAIT 99999999999, not saturated") << "wait" << QStringList{"wait=99999999999"} << wait;
    QTest::newRow("WAIT 1e5") << "wait" << QStringList{"wait=1e5"} << wait;
    QTest::newRow("WAIT 1010 floors") << "wait" << QStringList{"wait=1010"} << "";
    QTest::newRow("WAIT &hFFFF") << "wait" << QStringList{"wait=&hFFFF"} << "";
    // The largest time accepted: 42949672959 / 20 is cut to 2147483647, the highest signed 32-bit
    // number. One ms more would give 2147483648.
    QTest::newRow("WAIT longest") << "wait" << QStringList{"wait=42949672959"} << "";
    QTest::newRow("WAIT unedited negative") << "wait-negative" << QStringList{"name=n"} << "";

    // -700 / 20 = -35, which as an unsigned 16-bit value would be 0xffdd, a very long time. The
    // sign is therefore caught before any conversion.
    QTest::newRow("speed -700, not 0xffdd") << "pose" << QStringList{"speed=-700"} << speed;
    QTest::newRow("speed 1310720") << "pose" << QStringList{"speed=1310720"} << speed;
    QTest::newRow("speed x") << "pose" << QStringList{"speed=x"} << speed;
    // 1310719 / 20 is cut to 65535, the highest unsigned 16-bit value; 1310720 gives 65536 and is
    // refused above.
    QTest::newRow("speed 1310719") << "pose" << QStringList{"speed=1310719"} << "";
    QTest::newRow("speed 519.9, a fraction") << "pose" << QStringList{"speed=519.9"} << speed;
    QTest::newRow("WAIT 1010.5, a fraction") << "wait" << QStringList{"wait=1010.5"} << wait;
    QTest::newRow("servo 99999999999") << "pose" << QStringList{"servo2=99999999999"} << angle;
    QTest::newRow("servo 1e5") << "pose" << QStringList{"servo2=1e5"} << angle;
    // The range applies after rounding: -32768.4 becomes -32768, which is the lowest allowed
    // angle.
    QTest::newRow("servo -32768.4 rounds in") << "pose" << QStringList{"servo2=-32768.4"} << "";
    QTest::newRow("power abc")
        << "pose" << QStringList{"power2=abc"}
        << "Servo 2 PWR: a number from -32768 to 32767, rounded to a whole number.";
    // Both fields are wrong, but speed is checked before the servos and only one message is
    // returned.
    QTest::newRow("first refused field only")
        << "pose" << QStringList{"speed=-1", "servo2=x"} << speed;

    QTest::newRow("Compare constant abc") << "comp" << QStringList{"compVar1=abc"}
                                          << "Compare operand 2" + constant;
    // Constants run from -32768 to 65535, so a 16-bit value can be typed signed or unsigned.
    // -32769 in the next row is just outside.
    QTest::newRow("Compare constant 65535") << "comp" << QStringList{"compVar1=65535"} << "";
    QTest::newRow("Compare constant -32769") << "comp" << QStringList{"compVar1=-32769"}
                                             << "Compare operand 2" + constant;
    // 3840 is 0x0F00, the very address the block holds. It is refused for its form, since an
    // address needs the 0x.
    QTest::newRow("Compare address decimal") << "comp" << QStringList{"compVar0=3840"}
                                             << "Compare operand 1 address" + address;
    // The constant "5" was fine until the operand became a variable; now the same text is read as
    // an address without 0x. The size is set to 2 so that the block's 9 cannot be what is refused.
    QTest::newRow("Compare kind turns the constant into an address")
        << "comp" << QStringList{"compKind=1", "size1=2"} << "Compare operand 2 address" + address;
    QTest::newRow("Compare kind with an address")
        << "comp" << QStringList{"compKind=1", "compVar1=0x0f02", "size1=2"} << "";
    QTest::newRow("Compare size 8") << "comp" << QStringList{"compKind=1", "compVar1=0x0f02", "size1=8"}
                                    << "Compare operand 2 size: a whole number of bytes from 1 to 4.";
    QTest::newRow("Calc constant 1.5") << "calc" << QStringList{"calcVar1=1.5"} << "Calc operand 2" + constant;
    QTest::newRow("Calc constant &hFFFF") << "calc" << QStringList{"calcVar1=&hFFFF"} << "";
    QTest::newRow("Calc result address 0x10000") << "calc" << QStringList{"calcVar2=0x10000"}
                                                 << "Calc result address" + address;
    // Without an operator only operand 0 is used, so the "abc" left in operand 1 must not stop the
    // edit.
    QTest::newRow("Calc operand 2 unused without an operator")
        << "calc" << QStringList{"calcOpe=0", "calcVar0=0x0F01", "kind0=1", "calcVar1=abc"} << "";
    QTest::newRow("Read address abc") << "read" << QStringList{"rwVar=abc"} << "Read/Write address" + address;

    const QString enable = QStringLiteral("Servo 2 Enable: a whole number from 0 to 65535.");
    // 70000 - 65536 = 4464 is what 16 bits would keep of this number.
    QTest::newRow("enable 70000, not 4464") << "pose" << QStringList{"enable2=70000"} << enable;
    QTest::newRow("enable abc, not 0") << "pose" << QStringList{"enable2=abc"} << enable;
    QTest::newRow("enable -1") << "pose" << QStringList{"enable2=-1"} << enable;
    QTest::newRow("enable 1.5") << "pose" << QStringList{"enable2=1.5"} << enable;
    QTest::newRow("enable &h10") << "pose" << QStringList{"enable2=&h10"} << "";
    // A TAB counts as blank, so the field is empty and the entry is removed, not refused.
    QTest::newRow("enable emptied") << "pose-enabled" << QStringList{"enable2=\t"} << "";

    // Only what the user changed is checked: what the block holds (from
    // its file) never blocks another edit.
    const QString quote = QStringLiteral("These characters cannot be written to the robot's file: \"");
    QTest::newRow("quoted name kept, speed edited") << "pose-quoted" << QStringList{"speed=520"} << "";
    // A change of letter case only is not an edit of the name, so the quotes from the stored name
    // are not checked. In the next row "ho" for "hi" is a real change, and the quotes are then
    // refused.
    QTest::newRow("quoted name in another letter case") << "pose-quoted" << QStringList{"name=SAY \"HI\""} << "";
    QTest::newRow("quoted name edited") << "pose-quoted" << QStringList{"name=say \"ho\""} << quote;
    QTest::newRow("name with a TAB") << "pose" << QStringList{"name=a\tb"}
                                     << "These characters cannot be written to the robot's file: U+0009";
}

void TestBlockPanelState::refusedNumbers()
{
    QFETCH(QString, block);
    QFETCH(QStringList, edits);
    QFETCH(QString, message);
    // Const, because asking for a refusal must leave the block as it is; only Apply writes to it.
    const MEditClass target = MakeBlock(block);
    BlockPanelState state = Shown(target);
    for (const QString &edit : edits)
        Edit(state, edit);
    QCOMPARE(Refusal(state, target).value_or(QString()), message);
}

// A time typed in ms is kept in the block's 20 ms ticks, rounded down, as
// the field's refusal says: Apply stores the rounded ticks, and the block
// shown again holds the rounded time with nothing left to apply.
void TestBlockPanelState::typedTimesAreKeptInTheirSteps_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("field"); // the edit's key
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("ticks"); // stored
    QTest::addColumn<QString>("kept");  // shown again, in ms
    QTest::addColumn<QString>("message"); // for a time the field does not take

    QTest::newRow("WAIT 15 ms, kept as 0 ms") << "wait" << "wait" << "15" << "0" << "0" << kWaitRefusal;
    // 99999999 / 20 is cut to 4999999 ticks, and 4999999 * 20 = 99999980 is the time shown
    // afterwards.
    QTest::newRow("WAIT 99999999 ms, kept as 99999980 ms")
        << "wait" << "wait" << "99999999" << "4999999" << "99999980" << kWaitRefusal;
    QTest::newRow("POSE speed 10 ms, kept as 0 ms") << "pose" << "speed" << "10" << "0" << "0" << kSpeedRefusal;
}

void TestBlockPanelState::typedTimesAreKeptInTheirSteps()
{
    QFETCH(QString, block);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, ticks);
    QFETCH(QString, kept);
    QFETCH(QString, message);

    MEditClass target = MakeBlock(block);
    BlockPanelState state = Shown(target);
    // -1 is refused in either time field, which brings up the message that names the field's rule.
    // The next edit overwrites it, and the typed time must then pass although it is no multiple of
    // 20.
    Edit(state, field + QStringLiteral("=-1"));
    QCOMPARE(Refusal(state, target).value_or(QString()), message);

    Edit(state, field + u'=' + typed);
    QCOMPARE(Refusal(state, target).value_or(QString()), QString());
    Apply(state, target);
    QCOMPARE(Field(target, field), ticks);
    // The field still reads as typed after Apply; only a new Show replaces it with the time the
    // ticks stand for.
    state = Shown(target);
    QCOMPARE(field == u"wait" ? state.mWaitTime : state.mSpeed, kept);
    QVERIFY(!Compare(state, target));
}

// Apply, then show the block again: the panel no longer differs.
void TestBlockPanelState::appliedBlockShowsWithoutDifference_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("mouth off") << "pose" << QStringList{"mouth=0"};
    QTest::newRow("WAIT 1010") << "wait" << QStringList{"wait=1010"};
    QTest::newRow("Return on") << "pose" << QStringList{"return=1"};
    QTest::newRow("Calc operator") << "calc" << QStringList{"calcOpe=8", "kind1=1", "size1=4"};
}

void TestBlockPanelState::appliedBlockShowsWithoutDifference()
{
    QFETCH(QString, block);
    QFETCH(QStringList, edits);
    MEditClass target = MakeBlock(block);
    BlockPanelState state = Shown(target);
    for (const QString &edit : edits)
        Edit(state, edit);
    QVERIFY(Compare(state, target));
    Apply(state, target);
    // A new show is needed: after "wait=1010" the edited state still reads 1010 while the block
    // now means 1000, so the old state would keep differing.
    BlockPanelState again = Shown(target);
    QVERIFY(!Compare(again, target));
}

void TestBlockPanelState::nameFilter()
{
    // The first argument is the text in the field and the second the stored name. Here removing
    // the line break gives the stored name back.
    QCOMPARE(FilterName(QStringLiteral("POSE 0\n"), QStringLiteral("POSE 0")), QStringLiteral("POSE 0"));
    QCOMPARE(FilterName(QStringLiteral("a\r\nb\rc"), QStringLiteral("x")), QStringLiteral("abc"));
    // A stored name with a line break stays while the field shows it unchanged.
    QCOMPARE(FilterName(QStringLiteral("Two\rLines"), QStringLiteral("two\rlines")), QStringLiteral("Two\rLines"));
}

void TestBlockPanelState::operandEnabling()
{
    BlockPanelState state;
    // The handlers read their input from the state, so the field is set before each call.
    state.mCalcOpe = 0;
    CalcOperatorChanged(state);
    QVERIFY(!state.mCalcOperand1Enabled);
    QVERIFY(!state.mCalcSizeEnabled[1]);
    state.mCalcOpe = 1; // "+" enables the size box even for a constant
    CalcOperatorChanged(state);
    QVERIFY(state.mCalcOperand1Enabled);
    QVERIFY(state.mCalcSizeEnabled[1]);
    // Choosing the kind again as a constant switches the size box off, although the operator had
    // switched it on. The result thus depends on which handler ran last, while the operand itself
    // stays enabled.
    state.mCalcVarType[1] = 0;
    CalcKindChanged(state, 1);
    QVERIFY(!state.mCalcSizeEnabled[1]);
    QVERIFY(state.mCalcOperand1Enabled);
    state.mCalcVarType[0] = 1;
    CalcKindChanged(state, 0);
    QVERIFY(state.mCalcSizeEnabled[0]);

    state.mCompVarType = 1;
    CompareKindChanged(state);
    QVERIFY(state.mCompSize1Enabled);
    state.mCompVarType = 0;
    CompareKindChanged(state);
    QVERIFY(!state.mCompSize1Enabled);

    // The show sets the operator before the kinds: a form-4 block ends with
    // both size boxes enabled, a form-1 block with operand 1 unused.
    MEditClass calc = MakeBlock(QStringLiteral("calc"));
    // Form 4 has variables on both sides, which is why both sizes are usable.
    calc.mCalcType = 4;
    BlockPanelState shown = Shown(calc);
    QVERIFY(shown.mCalcOperand1Enabled && shown.mCalcSizeEnabled[0] && shown.mCalcSizeEnabled[1]);
    // The block still holds operator code 1, but a lone constant takes no operator, so the page
    // shows 0 for it.
    calc.mCalcType = 1;
    shown = Shown(calc);
    QCOMPARE(shown.mCalcOpe, 0);
    QVERIFY(!shown.mCalcOperand1Enabled && !shown.mCalcSizeEnabled[0] && !shown.mCalcSizeEnabled[1]);
}

void TestBlockPanelState::memoryPickLists()
{
    // The line is looked up by its text, as its position in the memory map is not fixed by this
    // test. It reads address, size, name.
    const int k = int(Globals().MemMapLine.indexOf(QStringLiteral("0x0B43,1,IPBusy")));
    QVERIFY(k >= 0);
    BlockPanelState state;
    state.mCalcOpe = 1;
    ChooseMemoryLine(state, PickList::Calc, 1, k);
    QCOMPARE(state.mCalcVar[1], QStringLiteral("0x0B43"));
    QCOMPARE(state.mCalcSize[1], QStringLiteral("1"));
    // Picking a memory line makes operand 1 a variable, and that in turn enables its size box, as
    // if the user had changed the kind.
    QCOMPARE(state.mCalcVarType[1], 1);
    QVERIFY(state.mCalcSizeEnabled[1]);

    ChooseMemoryLine(state, PickList::Compare, 0, k);
    QCOMPARE(state.mCompVar[0], QStringLiteral("0x0B43"));
    QCOMPARE(state.mCompVarType, 0); // operand 0 has no kind
    ChooseMemoryLine(state, PickList::ReadWrite, 0, 0);
    QCOMPARE(state.mRWVar, QStringLiteral("0x0010"));
    // Index -1 stands for no line chosen. The copy lets the test check that no operand address was
    // changed.
    const BlockPanelState before = state;
    ChooseMemoryLine(state, PickList::Calc, 2, -1);
    QCOMPARE(state.mCalcVar, before.mCalcVar);
}

void TestBlockPanelState::eyePatterns_data()
{
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("right");
    QTest::addColumn<int>("pattern");
    // The numbers fit left * 8 + right with red 4, blue 1 and white 7: red with white is 4 * 8 + 7
    // = 39, and blue with white is 1 * 8 + 7 = 15.
    QTest::newRow("red/white") << QColor(255, 0, 0) << QColor(255, 255, 255) << 39;
    QTest::newRow("white/white") << QColor(255, 255, 255) << QColor(255, 255, 255) << 63;
    QTest::newRow("blue/white") << QColor(0, 0, 255) << QColor(255, 255, 255) << 15;
    QTest::newRow("black/black") << QColor(0, 0, 0) << QColor(0, 0, 0) << 0;
    // A colour has to match exactly. 0x7F is not full red, so the pair gives 0, the same number as
    // black with black.
    QTest::newRow("near red") << QColor(0x7F, 0, 0) << QColor(255, 0, 0) << 0;
}

void TestBlockPanelState::eyePatterns()
{
    QFETCH(QColor, left);
    QFETCH(QColor, right);
    QFETCH(int, pattern);
    QCOMPARE(EyeLeds::FindEyePattern(left, right), pattern);
    // Pattern 0 also means "no match", so its colours need not be the ones passed in and the way
    // back is tested for the other patterns only.
    if (pattern != 0) {
        QCOMPARE(EyeLeds::LeftColorOf(pattern), left);
        QCOMPARE(EyeLeds::RightColorOf(pattern), right);
    }

    // Shown from a block: colours that form no pattern keep their values.
    MEditClass block = MakeBlock(QStringLiteral("pose"));
    block.mLEDEyeLC = left;
    block.mLEDEyeRC = right;
    PanelLeds leds;
    leds.ShowBlock(block);
    QCOMPARE(leds.mLEDEyeLC, left);
    QCOMPARE(leds.mLEDEyeRC, right);
    QCOMPARE(leds.mPattern, pattern);
    // The "Same color" flag follows from the two colours alone, even when they form no pattern.
    QCOMPARE(leds.mSameColor, left == right);
}

void TestBlockPanelState::eyePatternControls()
{
    PanelLeds leds;
    // Pattern 39 is red on the left and white on the right. In HexText, 0 is the left eye, 1 the
    // right eye and 2 the mouth.
    leds.SetEyePattern(39);
    QCOMPARE(leds.HexText(0), QStringLiteral("FF0000"));
    QCOMPARE(leds.HexText(1), QStringLiteral("FFFFFF"));
    QVERIFY(!leds.mSameColor);
    // 36 = 4 * 8 + 4 is red on both sides, so setting it turns the "Same color" flag on.
    leds.SetEyePattern(36);
    QVERIFY(leds.mSameColor);
    QCOMPARE(leds.mLEDEyeRC, QColor(255, 0, 0));

    // With "Same color..." a picked colour goes to both eyes; the icons
    // fall back to pattern 0.
    leds.PickEyeColor(0, QColor(0x12, 0x34, 0x56));
    QCOMPARE(leds.mLEDEyeRC, QColor(0x12, 0x34, 0x56));
    QCOMPARE(leds.mPattern, 0);
    // With the flag off, picking for the right eye must leave the left eye at the colour picked
    // before.
    leds.mSameColor = false;
    leds.PickEyeColor(1, QColor(1, 2, 3));
    QCOMPARE(leds.mLEDEyeLC, QColor(0x12, 0x34, 0x56));

    // Switching the mouth on sets its raw value to 32, shown as hex 20, and that value stands for
    // full red.
    leds.SetMouth(true);
    QCOMPARE(leds.HexText(2), QStringLiteral("20"));
    QCOMPARE(leds.mLEDMouthCx, QColor(255, 0, 0));
    leds.SetHexText(2, u"00");
    QCOMPARE(leds.mLEDMouthCx, QColor(Qt::black));
    leds.SetHexText(0, u"A0B");
    // The text is read in pairs from the left: "A0" is red, the single "B" counts as 0x0B for
    // green, and the missing blue becomes 0.
    QCOMPARE(leds.mLEDEyeLC, QColor(0xA0, 0x0B, 0));
    QCOMPARE(EyeLeds::MouthDisplayColor(32), QColor(255, 0, 0));
    // The raw range 0 to 32 is stretched to 0 to 255: 5 * 255 / 32 = 39.8, cut to 39.
    QCOMPARE(EyeLeds::MouthDisplayColor(5), QColor(39, 0, 0));
}

void TestBlockPanelState::cardPathBelowRoot()
{
    QTemporaryDir temp;
    QDir top(temp.path());
    QVERIFY(top.mkpath(QStringLiteral("card/voice/sub")));
    // An empty startup.xml is enough to make "card" the root; its content plays no part here.
    QFile startup(top.filePath(QStringLiteral("card/startup.xml")));
    QVERIFY(startup.open(QIODevice::WriteOnly));
    startup.close();
    const QString yen = QStringLiteral("\u00A5");
    // The file A.RM4 is never created, so the path is worked out from the folders above it,
    // without the file having to exist.
    QCOMPARE(CardPathBelowRoot(top.filePath(QStringLiteral("card/A.RM4"))), QStringLiteral("A.RM4"));
    QCOMPARE(CardPathBelowRoot(top.filePath(QStringLiteral("card/voice/sub/001a.wav"))),
             QStringLiteral("voice") + yen + QStringLiteral("sub") + yen + QStringLiteral("001a.wav"));
    // This file lies beside the card folder, not below it. With no root above it the result is
    // empty.
    QVERIFY(CardPathBelowRoot(top.filePath(QStringLiteral("elsewhere.wav"))).isEmpty());

    // The root as the 20th ancestor is found; as the 21st it is not.
    QString deep = QStringLiteral("card");
    // Adds 19 folders below card. For a file in the deepest one these are ancestors 1 to 19, and
    // card is the 20th; the extra folder made further down pushes it to the 21st.
    for (int level = 1; level < 20; ++level)
        deep += QStringLiteral("/d");
    QVERIFY(top.mkpath(deep));
    QVERIFY(!CardPathBelowRoot(top.filePath(deep + QStringLiteral("/f.wav"))).isEmpty());
    QVERIFY(top.mkpath(deep + QStringLiteral("/d")));
    QVERIFY(CardPathBelowRoot(top.filePath(deep + QStringLiteral("/d/f.wav"))).isEmpty());
}

// Runs the slots with a QCoreApplication but without a GUI, which is enough since the panel is
// tested through its state and not its widgets.
QTEST_GUILESS_MAIN(TestBlockPanelState)
#include "tst_blockpanelstate.moc"
