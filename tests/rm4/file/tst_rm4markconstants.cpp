/*
 * Checks the mark constants from two sides with table-driven Qt tests. One test compares pieces
 * cut from whole marks with literal text in its rows, so a wrong cut cannot hide behind the helper
 * that made it. The other builds a block in memory, has it write its section, encodes that as
 * Shift-JIS and hands the bytes to ReadSectionMeaning, then compares the result with the row. Each
 * _data slot fills the rows its namesake fetches, so column names and types must agree between the
 * two.
 */
#include "common/MemoryMap.h"
#include "common/ShiftJis.h"
#include "rm4/file/Rm4Marks.h"
#include "rm4/file/Rm4SectionMeaning.h"
#include "rm4/model/MEditClass.h"

#include <QRandomGenerator>
#include <QtTest>

// The readers take the pieces of a mark (an element's name, an attribute's
// mark) from the whole mark; the writer writes the whole marks. A piece
// taken wrong, or a mark the writer writes that the reader does not know,
// would let a save read back as other text than it was written.
class TestRm4MarkConstants : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots, so the memory map is set up before a block is
    // made.
    void initTestCase() { InitMemoryMap(); }
    void aPieceIsTakenFromItsMark_data();
    void aPieceIsTakenFromItsMark();
    void everyElementWrittenIsReadAsItself_data();
    void everyElementWrittenIsReadAsItself();
};

void TestRm4MarkConstants::aPieceIsTakenFromItsMark_data()
{
    using namespace Rm4Marks;
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<QByteArray>("expected");
    // The view is copied into a QByteArray, so a row owns its bytes and they can be compared after
    // this function has returned.
    const auto row = [](const char *name, QByteArrayView piece, const char *expected) {
        QTest::newRow(name) << piece.toByteArray() << QByteArray(expected);
    };
    row("a jump's element name", ElementNameOf(JumpAddress), "jump");
    // The slash stays in the name, which is what tells a closing line from an opening one.
    row("a closing line's element name", ElementNameOf(Closing), "/medit");
    row("an empty element's name", ElementNameOf(Return), "return");
    row("a bare element's name", ElementNameOf(Calc), "calc");
    row("a line that starts with a TAB", ElementNameOf(QByteArrayView("\t<wait data=\"")), "wait");
    row("a tag's element start", ElementStartOf(BlockName), "<block");
    row("a servo enable's element start", ElementStartOf(ServoEnable), "<servoenable");
    row("a memory write's element start", ElementStartOf(MemoryWrite), "<mem_w");
    // The piece runs to the end of the mark, value and bracket included, whereas an attribute's
    // mark below stops after the opening quote.
    row("the pose image's last attribute", LastAttributeOf(PoseImage), "adr=\"0x0a00\">");
    row("a tag attribute's mark", AttributeMarkOf(Type), "type=\"");
    row("the format line's attribute mark", AttributeMarkOf(Format), "data=\"");
    row("an address's attribute mark", AttributeMarkOf(NextAddress), "adr=\"");
    row("a tag's name attribute", AttributeNameOf(BlockName), "name");
    row("a tag's last attribute", AttributeNameOf(RedArrow), "redarrow");
    row("the pose speed's address", LastValueOf(PoseSpeed), "0x0b00");
    row("the format line's number", LastValueOf(Format), "1");
    row("a value's quote", Quote, "\"");
    row("an empty element's end", EmptyElementEnd, "/>");
    row("a closing element's start", ClosingElementStart, "</");
    // The quote here closes the value before it: followed by a name and ValueOpen it gives, for
    // example, the text " ypos=" with both its quotes.
    row("between attributes", BetweenAttributes, "\" ");
    row("between a name and its value", ValueOpen, "=\"");
    row("a start tag's end", StartTagEnd, ">");
}

void TestRm4MarkConstants::aPieceIsTakenFromItsMark()
{
    QFETCH(QByteArray, piece);
    QFETCH(QByteArray, expected);
    QCOMPARE(piece, expected);
}

void TestRm4MarkConstants::everyElementWrittenIsReadAsItself_data()
{
    // The int and bool columns are matched by type in QFETCH, which is why the rows cast the block
    // type to int.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("calcType");
    QTest::addColumn<int>("jumps");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("waitLines");
    QTest::addColumn<int>("returns");
    QTest::addColumn<bool>("calcLines");
    // A new block of each type, as the editor makes it: an END goes
    // nowhere, a Comp has its True and False exits.
    QTest::newRow("POSE with a servo enable") << int(kBlockPose) << 0 << 1 << 0 << 1 << 0 << false;
    QTest::newRow("Comp of a constant") << int(kBlockComp) << 1 << 2 << 0 << 0 << 0 << true;
    QTest::newRow("Comp of two variables") << int(kBlockComp) << 2 << 2 << 0 << 0 << 0 << true;
    QTest::newRow("Calc of a constant") << int(kBlockCalc) << 1 << 1 << 0 << 0 << 0 << true;
    QTest::newRow("Calc of a variable") << int(kBlockCalc) << 2 << 1 << 0 << 0 << 0 << true;
    QTest::newRow("Calc of a variable and a constant") << int(kBlockCalc) << 3 << 1 << 0 << 0 << 0 << true;
    QTest::newRow("Calc of two variables") << int(kBlockCalc) << 4 << 1 << 0 << 0 << 0 << true;
    QTest::newRow("START") << int(kBlockStart) << 0 << 1 << 0 << 0 << 0 << false;
    // The one row with no jump: its section ends in a return instead, after one wait line.
    QTest::newRow("END") << int(kBlockEnd) << 0 << 0 << 0 << 1 << 1 << false;
    QTest::newRow("Call") << int(kBlockCall) << 0 << 1 << 1 << 1 << 0 << false;
    QTest::newRow("Play") << int(kBlockPlay) << 0 << 1 << 1 << 1 << 0 << false;
    QTest::newRow("Read") << int(kBlockRead) << 0 << 1 << 1 << 0 << 0 << false;
    QTest::newRow("Write") << int(kBlockWrite) << 0 << 1 << 1 << 0 << 0 << false;
    QTest::newRow("REM") << int(kBlockRem) << 0 << 1 << 0 << 0 << 0 << false;
    QTest::newRow("WAIT") << int(kBlockWait) << 0 << 1 << 0 << 0 << 0 << false;
}

void TestRm4MarkConstants::everyElementWrittenIsReadAsItself()
{
    QFETCH(int, type);
    QFETCH(int, calcType);
    QFETCH(int, jumps);
    QFETCH(int, files);
    QFETCH(int, waitLines);
    QFETCH(int, returns);
    QFETCH(bool, calcLines);
    // A fixed seed makes whatever the block draws from the generator the same on every run.
    QRandomGenerator random(7);
    MEditClass block(QStringLiteral("B"), type, 1, 0, &random);
    // A calcType of 0 marks a block without a calculation and leaves its fields as constructed.
    if (calcType != 0) {
        block.mCalcType = calcType;
        // All three operands are filled, so a row need not say which of them its calculation type
        // uses.
        block.mCalcVar[0] = block.mCalcVar[1] = block.mCalcVar[2] = QStringLiteral("0x0f02");
    }
    // One enable is set, for servo 3, so that the section has a servo enable to read back; the
    // count of 1 below rests on it.
    if (type == kBlockPose)
        block.mEnable[3] = QStringLiteral("1");
    const QByteArray written = ToSJIS(block.MakeBlockData());

    const Rm4SectionMeaning meaning = ReadSectionMeaning(written);
    // On a failure here or in the next check the whole written section is printed, which shows the
    // mark that was not understood.
    QVERIFY2(meaning.other.isEmpty(), written.constData());
    QVERIFY2(meaning.damagedElements.isEmpty(), written.constData());
    QVERIFY(meaning.tagFound);
    QCOMPARE(meaning.tag.name, QByteArray("B"));
    QCOMPARE(meaning.tag.type, QByteArray::number(type));
    QVERIFY(meaning.tag.xpos && meaning.tag.ypos && meaning.tag.blueArrow && meaning.tag.redArrow);
    QCOMPARE(meaning.jumps.size(), jumps);
    QCOMPARE(meaning.files.size(), files);
    QCOMPARE(meaning.waitLines, waitLines);
    QCOMPARE(meaning.returns, returns);
    // Only the presence of calculation lines is compared, not their number, which differs between
    // calculation types.
    QCOMPARE(!meaning.calc.isEmpty(), calcLines);
    QCOMPARE(meaning.hasImage, type == kBlockPose);
    // From here on the expected values follow from the type alone, so they also prove that other
    // blocks do not read as having a speed, an enable, a time or a comment.
    QCOMPARE(meaning.speed.size(), type == kBlockPose ? 1 : 0);
    QCOMPARE(meaning.enables.size(), type == kBlockPose ? 1 : 0);
    QCOMPARE(meaning.time.size(), type == kBlockWait ? 1 : 0);
    QCOMPARE(meaning.comment.has_value(), type == kBlockRem);
    QCOMPARE(meaning.commentClosedAsWritten, type == kBlockRem);
}

QTEST_MAIN(TestRm4MarkConstants)
#include "tst_rm4markconstants.moc"
