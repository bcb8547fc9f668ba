/*
 * Checks how a block becomes a row of the block list: the text of its columns, the tags stored
 * beside them, and the notation for memory addresses. initTestCase fills the global memory map
 * first, because the expected texts contain names looked up there. The data functions then build
 * blocks through the two helpers, and the test functions compare the results of MakeBlockRow and
 * MemAddAndCont with the expected values.
 */
#include "common/GlobalState.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/model/MEditClass.h"

#include <QtTest>

namespace {

// A block of the type with the fields a row reads; "jumps" are target IDs.
MEditClass Block(int type, int id, QList<int> jumps)
{
    // mJump and mJumpID are parallel lists, so both grow together; the expected rows depend on the
    // IDs, and the mJump entries are just filled with 0.
    MEditClass block;
    block.mType = type;
    block.mID = id;
    block.mNameUTF = QStringLiteral("name");
    for (int target : jumps) {
        block.mJump << 0;
        block.mJumpID << target;
    }
    return block;
}

// Builds a Calc block with ID 4 that jumps to ID5. Form 4 gets "-" because swapped operands would
// then show in the text. The constant is set for forms that don't use it too, so the rows for
// forms 2 and 4 also prove that it stays out.
MEditClass CalcBlock(int form, const QString &a, const QString &b, const QString &result)
{
    MEditClass block = Block(2, 4, {5});
    block.mCalcType = form;
    block.mCalcOpeStr = form == 4 ? QStringLiteral("-") : QStringLiteral("+");
    block.mCalcConst = QStringLiteral("1");
    block.mCalcVar = {a, b, result};
    return block;
}

} // namespace

// Lets a whole block be a test data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(MEditClass)

// The text and tags each block type puts into its list row.
class TestBlockRow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void row_data();
    void row();
    void poseRowCarriesLedColours();
    void memAddAndCont_data();
    void memAddAndCont();
};

// Qt Test runs this once before the other tests. MemMapAddress must match MemMapLine index by
// index, so it is cleared and rebuilt from the part before the first comma: "0x0B43,1,IPBusy"
// gives "0x0B43". The address 0x0A00 is left out on purpose for the rows that expect no name.
void TestBlockRow::initTestCase()
{
    GlobalState &globals = Globals();
    globals.MemMapLine = {QStringLiteral("0x0010,1,Revision"), QStringLiteral("0x0B43,1,IPBusy"),
                          QStringLiteral("0x0F00,2,Variable00"), QStringLiteral("0x0F02,2,Variable01"),
                          QStringLiteral("0x0F04,2,Variable02")};
    globals.MemMapAddress.clear();
    for (const QString &line : std::as_const(globals.MemMapLine))
        globals.MemMapAddress << line.section(u',', 0, 0);
}

void TestBlockRow::row_data()
{
    QTest::addColumn<MEditClass>("block");
    QTest::addColumn<QStringList>("texts"); // ID, Type, Next, False, Data, Speed, W
    QTest::addColumn<QVariant>("nextTag");
    QTest::addColumn<int>("falseTag");

    QTest::newRow("START") << Block(3, 1, {2}) << QStringList{"001", "START", "ID2", "", "", "", ""}
                           << QVariant(2) << -1;
    // END leaves Next empty even with mReturn set, while mWait still puts "o" into the W column.
    MEditClass end = Block(4, 2, {});
    end.mReturn = true;
    end.mWait = true;
    QTest::newRow("END") << end << QStringList{"002", "END", "", "", "", "", "o"} << QVariant(-1) << -1;
    QTest::newRow("EOF") << Block(999, 9, {}) << QStringList{"009", "EOF", "", "", "", "", ""}
                         << QVariant(-1) << -1;
    // Without a jump, Next is the block's own ID plus one, here 12 + 1 = 13. Speed counts in steps
    // of 20 ms, so 15 gives 300ms. The data text covers mServo[1] to mServo[22]: -100, twenty
    // zeros and 7; the 99 at index 23 must not appear.
    MEditClass pose = Block(0, 12, {});
    pose.mSpeed = 15;
    pose.mServo[1] = -100;
    pose.mServo[22] = 7;
    pose.mServo[23] = 99;
    QTest::newRow("POSE falls through")
        << pose << QStringList{"012", "POSE", "ID13", "", "-100," + QString("0,").repeated(20) + "7,", "300ms", ""}
        << QVariant(13) << -1;
    // A returning POSE shows "Return" instead of an ID, and its Next tag is an empty string rather
    // than a number.
    MEditClass returning = Block(0, 12, {});
    returning.mReturn = true;
    QTest::newRow("POSE returns")
        << returning << QStringList{"012", "POSE", "Return", "", QString("0,").repeated(22), "0ms", ""}
        << QVariant(QString()) << -1;
    // With a single jump, the False branch falls through to the following ID, 8 + 1 = 9.
    MEditClass comp = Block(1, 8, {5});
    comp.mCalcType = 1;
    comp.mCalcOpeStr = QStringLiteral(">=");
    comp.mCalcConst = QStringLiteral("100");
    comp.mCalcVar = {QStringLiteral("0x0f00"), QStringLiteral("100"), QString()};
    QTest::newRow("Comp with one jump")
        << comp << QStringList{"008", "Comp", "ID5", "ID9",
                               "if x >= 100 then goto ID5 else goto ID9 (X:0F00:Variable00)", "", ""}
        << QVariant(5) << 9;
    // The first jump is the true branch and the second the False branch. With two variables, the
    // left one is named y and the right one x.
    MEditClass comp2 = Block(1, 42, {7, 3});
    comp2.mCalcType = 2;
    comp2.mCalcOpeStr = QStringLiteral("!=");
    comp2.mCalcVar = {QStringLiteral("0x0f00"), QStringLiteral("0x0f02"), QString()};
    QTest::newRow("Comp of two variables")
        << comp2 << QStringList{"042", "Comp", "ID7", "ID3",
                                "if y != x then goto ID7 else goto ID3 (Y:0F00:Variable00,X:0F02:Variable01)", "", ""}
        << QVariant(7) << 3;
    // The operand "5" must not show up: in form 1 the value comes from mCalcConst, which is 1.
    QTest::newRow("Calc constant")
        << CalcBlock(1, "5", "", "0x0f04") << QStringList{"004", "Calc", "ID5", "", "x = 1 (X:0F04:Variable02)", "", ""}
        << QVariant(5) << -1;
    QTest::newRow("Calc variable")
        << CalcBlock(2, "0x0f00", "", "0x0f02")
        << QStringList{"004", "Calc", "ID5", "", "y = x (Y:0F02:Variable01,X:0F00:Variable00)", "", ""}
        << QVariant(5) << -1;
    // Result and operand share one address, so they share the letter x and the address is listed
    // once.
    QTest::newRow("Calc into its operand")
        << CalcBlock(3, "0x0f00", "", "0x0f00")
        << QStringList{"004", "Calc", "ID5", "", "x = x + 1 (X:0F00:Variable00)", "", ""} << QVariant(5) << -1;
    QTest::newRow("Calc with constant elsewhere")
        << CalcBlock(3, "0x0f00", "", "0x0f02")
        << QStringList{"004", "Calc", "ID5", "", "y = x + 1 (Y:0F02:Variable01,X:0F00:Variable00)", "", ""}
        << QVariant(5) << -1;
    // The result matches the first operand despite the different case of "0x0F00" and "0x0f00". A
    // result that is also an operand is named y and the other operand x, giving y = y - x here and
    // y = x - y in the next row.
    QTest::newRow("Calc two operands into the first, case differs")
        << CalcBlock(4, "0x0f00", "0x0f02", "0x0F00")
        << QStringList{"004", "Calc", "ID5", "", "y = y - x (Y:0F00:Variable00,X:0F02:Variable01)", "", ""}
        << QVariant(5) << -1;
    QTest::newRow("Calc two operands into the second")
        << CalcBlock(4, "0x0f00", "0x0f02", "0x0f02")
        << QStringList{"004", "Calc", "ID5", "", "y = x - y (Y:0F02:Variable01,X:0F00:Variable00)", "", ""}
        << QVariant(5) << -1;
    // Three different addresses take three letters, with z for the result. 0x0a00 is not in the
    // map, so no name follows it.
    QTest::newRow("Calc two operands elsewhere")
        << CalcBlock(4, "0x0f00", "0x0f02", "0x0a00")
        << QStringList{"004", "Calc", "ID5", "", "z = x - y (Z:0A00,X:0F00:Variable00,Y:0F02:Variable01)", "", ""}
        << QVariant(5) << -1;
    const QString yen(QChar(0x00A5));
    // These four types show the file name unchanged, including the yen sign U+00A5 inside it.
    for (const auto &[type, name] : {std::pair{5, "Call"}, {6, "Play"}, {7, "Read"}, {8, "Write"}}) {
        MEditClass file = Block(type, 123, {1});
        file.mExecFile = "voice" + yen + "001a.wav";
        QTest::newRow(name) << file << QStringList{"123", name, "ID1", "", file.mExecFile, "", ""}
                            << QVariant(1) << -1;
    }
    // Both kinds of line break are dropped and nothing is put in their place.
    MEditClass rem = Block(9, 3, {4});
    rem.mComment = QStringLiteral("a\r\nb\nc");
    QTest::newRow("REM of three lines") << rem << QStringList{"003", "REM", "ID4", "", "abc", "", ""}
                                        << QVariant(4) << -1;
    // Uses the same 20 ms step as the POSE speed: 50 * 20 = 1000.
    MEditClass wait = Block(10, 3, {4});
    wait.mWaitData = 50;
    QTest::newRow("WAIT") << wait << QStringList{"003", "WAIT", "ID4", "", "1000ms", "", ""} << QVariant(4) << -1;
    QTest::newRow("unknown type") << Block(11, 7, {}) << QStringList{"007", "Unknown 11", "ID8", "", "", "", ""}
                                  << QVariant(8) << -1;
    // A target of -1 is still printed, so the text differs from that of END although both Next
    // tags are -1.
    QTest::newRow("jump to no block") << Block(3, 1, {-1}) << QStringList{"001", "START", "ID-1", "", "", "", ""}
                                      << QVariant(-1) << -1;
}

void TestBlockRow::row()
{
    QFETCH(MEditClass, block);
    QFETCH(QStringList, texts);
    const BlockRow row = MakeBlockRow(block);
    // Maps the order of the expected texts to the column constants, so the data rows don't depend
    // on how the columns are numbered.
    const int columns[] = {kColID, kColType, kColNext, kColFalse, kColData, kColSpeed, kColW};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(row.mText[columns[i]], texts.at(i));
    QCOMPARE(row.mText[kColName], block.mNameUTF);
    QCOMPARE(row.mTag[kColID].toInt(), block.mID);
    QCOMPARE(row.mTag[kColType].toInt(), block.mType);
    // Compared as a QVariant, since the tag may be a number or, for a returning POSE, an empty
    // string.
    QTEST(row.mTag[kColNext], "nextTag");
    // An unset QVariant would convert to 0, so the expected -1 must really have been stored.
    QTEST(row.mTag[kColFalse].toInt(), "falseTag");
    QCOMPARE(row.mTag[kColL].isValid(), block.mType == 0);
}

void TestBlockRow::poseRowCarriesLedColours()
{
    // The three colours differ, so tags swapped between the columns would be noticed.
    MEditClass pose = Block(0, 1, {2});
    pose.mLEDEyeLC = QColor(0xaa, 0x4b, 0);
    pose.mLEDEyeRC = QColor(1, 2, 3);
    pose.mLEDMouthCx = QColor(255, 0, 0);
    const BlockRow row = MakeBlockRow(pose);
    QCOMPARE(row.mTag[kColL].value<QColor>(), pose.mLEDEyeLC);
    QCOMPARE(row.mTag[kColR].value<QColor>(), pose.mLEDEyeRC);
    QCOMPARE(row.mTag[kColM].value<QColor>(), pose.mLEDMouthCx);
    QVERIFY(!row.mWritten[kColFalse]); // a row rewritten keeps its False text
}

void TestBlockRow::memAddAndCont_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    // The prefix is dropped, the digits become upper case and the name follows a colon. Lookup
    // ignores case, an unknown address stands without a colon, and an empty one stays empty.
    QTest::newRow("first entry") << "0x0010" << "0010:Revision";
    QTest::newRow("busy flag") << "0x0b43" << "0B43:IPBusy";
    QTest::newRow("not in the map") << "0x0a00" << "0A00";
    QTest::newRow("upper-case prefix") << "0X0F00" << "0F00:Variable00";
    QTest::newRow("empty") << "" << "";
}

void TestBlockRow::memAddAndCont()
{
    QFETCH(QString, address);
    QTEST(MemAddAndCont(address), "shown");
}

// No application object is created; these tests build no widgets.
QTEST_APPLESS_MAIN(TestBlockRow)
#include "tst_blockrow.moc"
