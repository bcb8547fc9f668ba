#include "PlannedPrograms.h"
#include "Rm4ByteDamages.h"
#include "Rm4SaveChecks.h"
#include "Rm4TestFiles.h"
#include "common/MemoryMap.h"
#include "rm4/file/Rm4Document.h"

#include <QByteArray>
#include <QtTest>

// Where a damaged program's sections and blocks begin and end: a block
// whose opening line, tag start or gap is damaged still begins where it
// did, a byte or a line left in a gap is stray and taken out, a comment
// never closed ends before the next block, and the program ends at its end
// marker.
class TestRm4Sections : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitMemoryMap(); }
    void aDamagedOpeningLineCostsNoBlock_data();
    void aDamagedOpeningLineCostsNoBlock();
    void aBlockStartDamagedInTwoBytesStaysABlock_data();
    void aBlockStartDamagedInTwoBytesStaysABlock();
    void aBlockWhoseTagLineStandsWholeIsKept_data();
    void aBlockWhoseTagLineStandsWholeIsKept();
    void aBlockAfterACutGapKeepsItsLines_data();
    void aBlockAfterACutGapKeepsItsLines();
    void aCommentNeverClosedEndsBeforeABlocksTagLine_data();
    void aCommentNeverClosedEndsBeforeABlocksTagLine();
    void aByteInAGapIsAStrayByte_data();
    void aByteInAGapIsAStrayByte();
    void aLineLeftInAGapTakesNoJump_data();
    void aLineLeftInAGapTakesNoJump();
    void aDamagedLineOfAFixtureSavesTheFixture_data();
    void aDamagedLineOfAFixtureSavesTheFixture();
};

namespace {

// START, WAIT W and END, each leading to the next.
QByteArray StartWaitEnd()
{
    return PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                           {kBlockWait, QStringLiteral("W"), {3}},
                           {kBlockEnd, QStringLiteral("END"), {}}});
}

// The "<medit>" line that opens the named block's section damaged, as a
// card leaves it: "<m" CR "dit>".
QByteArray DamagedOpeningLine(const QByteArray &program, const QString &name)
{
    const qsizetype tag = program.indexOf("<block name=\"" + name.toLatin1() + "\"");
    const qsizetype medit = program.lastIndexOf("<medit>", tag);
    QByteArray text = program;
    text[medit + 2] = '\r';
    return text;
}

// Where the "<medit>" line opening the named block's section starts.
qsizetype OpeningOf(const QByteArray &program, const QByteArray &name)
{
    if (!program.contains("<block name=\"" + name + "\""))
        qFatal("no block %s in the program", name.constData());
    return SectionOf(program, name);
}

// The two empty lines before the named block's section taken out, or
// replaced by a line of the given bytes.
QByteArray WithGapBefore(const QByteArray &program, const QByteArray &name, const QByteArray &gap)
{
    const qsizetype opening = OpeningOf(program, name);
    return program.left(opening - 4) + gap + program.mid(opening);
}

} // namespace

void TestRm4Sections::aDamagedOpeningLineCostsNoBlock_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("exits");

    // A block's opening line damaged: its whole tag line still sets it
    // apart, and every jump keeps its block.
    const QByteArray program = PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                                               {kBlockWait, QStringLiteral("A"), {3}},
                                               {kBlockCall, QStringLiteral("B"), {2}},
                                               {kBlockRem, QStringLiteral("C"), {2}, QStringLiteral("c")},
                                               {kBlockPlay, QStringLiteral("D"), {6}},
                                               {kBlockEnd, QStringLiteral("END"), {}}});
    const QStringList whole{"START: A, -", "A: B, -", "B: A, -", "C: A, -", "D: END, -", "END: -, -"};
    QTest::newRow("one opening line") << DamagedOpeningLine(program, QStringLiteral("A")) << whole;
    QTest::newRow("two opening lines in a row")
        << DamagedOpeningLine(DamagedOpeningLine(program, QStringLiteral("A")), QStringLiteral("B")) << whole;
    QTest::newRow("two opening lines apart")
        << DamagedOpeningLine(DamagedOpeningLine(program, QStringLiteral("A")), QStringLiteral("D")) << whole;
}

void TestRm4Sections::aDamagedOpeningLineCostsNoBlock()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, exits);
    const QByteArray saved = FirstSave(text);
    VerifyJumpsLandOnSections(saved);
    Rm4Document reopened;
    reopened.Load(saved);
    QCOMPARE(ExitsByName(reopened), exits);
}

// A block's start damaged in two bytes (its opening line and its tag's
// start, "<block name=\"") still starts that block where its tag line reads
// one way: all but the name's "=\"" lost, which leaves no telling where the
// name begins.
void TestRm4Sections::aBlockStartDamagedInTwoBytesStaysABlock_data()
{
    const QByteArray original = OriginalAndDamagedColumns(QStringLiteral("five-blocks.RM4"));
    const QByteArray start = "\r\n\r\n<medit>\r\n\t<block name=\"";
    for (qsizetype at = original.indexOf(start); at >= 0; at = original.indexOf(start, at + 1)) {
        const qsizetype from = at + 4, to = at + start.size();
        for (qsizetype i = from; i < to; ++i) {
            for (qsizetype j = i + 1; j < to; ++j) {
                if (i == to - 2 && j == to - 1)
                    continue;
                QByteArray damaged = original;
                damaged.remove(j, 1).remove(i, 1);
                QTest::newRow(QByteArray("block at " + QByteArray::number(from) + ", bytes " + QByteArray::number(i - from)
                                         + " and " + QByteArray::number(j - from))
                                  .constData())
                    << original << damaged;
            }
        }
        // Two bytes changed: the opening's CR into a letter, a letter of the
        // tag's start into a bracket.
        QByteArray changed = original;
        changed[from + 7] = 'x';
        changed[from + 9 + 5] = '>';
        QTest::newRow(QByteArray("block at " + QByteArray::number(from) + ", its CR and a letter of its start changed")
                          .constData())
            << original << changed;
    }
}

void TestRm4Sections::aBlockStartDamagedInTwoBytesStaysABlock()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    VerifyOriginalSavedAndTold(document, original);
}

void TestRm4Sections::aBlockWhoseTagLineStandsWholeIsKept_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("program");

    // The marks before a block's whole tag line damaged: the tag line sets
    // the block apart, the marks are written anew and every jump keeps its
    // block, though a byte more or less moved the addresses after it.
    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    const qsizetype rem = OpeningOf(five, "REM");
    for (const auto &[name, opening] : {std::pair{"a byte of REM's <medit> line changed", QByteArray("<medxt>")},
                                        std::pair{"a byte of REM's <medit> line lost", QByteArray("medit>")},
                                        std::pair{"a byte put into REM's <medit> line", QByteArray("<medi<t>")},
                                        std::pair{"a CR for the bracket of REM's <medit> line", QByteArray("<medit\r")}})
        QTest::newRow(name) << QByteArray(five).replace(rem, 7, opening) << five;
    QTest::newRow("the gap before REM emptied") << WithGapBefore(five, "REM", "") << five;
    QTest::newRow("the gap before PLAY emptied") << WithGapBefore(five, "PLAY", "") << five;
    const QByteArray every = Fixture(QStringLiteral("with-every-block-type.RM4"));
    const QByteArray block = "\x83\x75\x83\x8d\x83\x62\x83\x4e "; // "ブロック "
    QTest::newRow("the gap before a REM emptied, after a Play") << WithGapBefore(every, block + "14", "") << every;
    QTest::newRow("the gap before a POSE emptied, after a REM") << WithGapBefore(every, block + "15", "") << every;
    // Any line in the gap is a stray one, left out.
    for (const auto &[name, line] : {std::pair{"a memo line in the gap before REM", QByteArray("walk twice, then rest")},
                                     std::pair{"a markup comment in the gap before REM", QByteArray("<!-- note -->")},
                                     std::pair{"a tag in the gap before REM", QByteArray("<x>")},
                                     std::pair{"a run of 0xFF in the gap before REM", QByteArray(9, '\xff')}})
        QTest::newRow(name) << WithGapBefore(five, "REM", "\r\n" + line + "\r\n") << five;

    // END's opening line with a CR more, and a CR inside its "</medit>"
    // line: its own wait line, which looks like the end marker after it,
    // stays.
    Rm4Document withoutReturn;
    withoutReturn.Load(five);
    for (const auto &b : std::as_const(withoutReturn.mBlock)) {
        if (b->mType == kBlockEnd)
            b->mReturn = false;
    }
    withoutReturn.ApplyBlockPos();
    const QByteArray endLast = withoutReturn.NowSJIS();
    const qsizetype end = OpeningOf(endLast, "END");
    QByteArray endDamaged = QByteArray(endLast).replace(end, 9, "<medit>\r\r\n");
    endDamaged.replace(endDamaged.indexOf("</medit>", end), 8, "</med\rit>");
    QTest::newRow("END without Return, a CR more in its opening line, a CR inside its closing line")
        << endDamaged << endLast;
}

void TestRm4Sections::aBlockWhoseTagLineStandsWholeIsKept()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, program);
    VerifyFirstSave(text, program);
}

// A block whose tag line cannot be read, after a gap cut to one line end:
// its "<medit>" line after the block before's last line still opens it, so
// its lines are kept as read and the jump to it still leads there.
void TestRm4Sections::aBlockAfterACutGapKeepsItsLines_data()
{
    QTest::addColumn<QByteArray>("damaged");
    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    const QByteArray tag = "\t<block name=\"REM\" type=\"9\" xpos=\"50\" ypos=\"100\" bluearrow=\"6\" redarrow=\"6\"/>";
    const QByteArray gap = "<jump adr=\"0x000001dd\"/>\r\n\r\n\r\n<medit>";
    const QByteArray overwritten = QByteArray(five).replace(tag, "\t" + QByteArray(tag.size() - 1, 'x'));
    QTest::newRow("its tag line overwritten, its gap one CR LF")
        << QByteArray(overwritten).replace(gap, "<jump adr=\"0x000001dd\"/>\r\n<medit>");
    QTest::newRow("its tag line overwritten, its gap a lone CR")
        << QByteArray(overwritten).replace(gap, "<jump adr=\"0x000001dd\"/>\r<medit>");
}

void TestRm4Sections::aBlockAfterACutGapKeepsItsLines()
{
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    const QByteArray saved = document.NowSJIS();
    QVERIFY(!document.LoadNotes().IsEmpty());
    QCOMPARE(FirstSave(saved), saved);
    QVERIFY2(saved.contains("\t<comment data=\"hello\" />\r\n</medit>\r\n<jump adr=\""), saved.constData());
    // START leads to the block kept as read, which leads on to WAIT.
    const MEditClass &start = *document.mBlock.at(1);
    const ShownExit next = ShownNext(start);
    QCOMPARE(next.mKind, ShownExit::Kind::Jump);
    for (const auto &block : std::as_const(document.mBlock)) {
        if (block->mID != next.mID)
            continue;
        QVERIFY(block->IsKeptAsRead());
        QVERIFY(block->mBlockSJISx.contains("hello"));
        QVERIFY(ExitsByName(document).contains(block->mNameUTF + QStringLiteral(": WAIT, -")));
    }
}

// A comment never closed that runs into the next block's whole tag line
// (its close, its part's end, its jump, the gap and the next opening line
// lost) ends before that line: the block stays a block.
void TestRm4Sections::aCommentNeverClosedEndsBeforeABlocksTagLine_data()
{
    QTest::addColumn<QByteArray>("damaged");
    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    const qsizetype text = five.indexOf("hello") + 5, tag = five.indexOf("\t<block name=\"PLAY\"");
    QTest::newRow("on the next line") << five.left(text) + "\r\n" + five.mid(tag);
    QTest::newRow("after a line of text") << five.left(text) + "\r\nsay \"hi\"\r\n" + five.mid(tag);
    QTest::newRow("its part's end kept") << five.left(text) + "\r\n</medit>\r\n" + five.mid(tag);
}

void TestRm4Sections::aCommentNeverClosedEndsBeforeABlocksTagLine()
{
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    const QStringList exits = ExitsByName(document);
    QVERIFY2(exits.contains(QStringLiteral("PLAY: END, -")), qPrintable(exits.join(" | ")));
    QVERIFY2(exits.contains(QStringLiteral("WAIT: PLAY, -")), qPrintable(exits.join(" | ")));
    for (const auto &block : std::as_const(document.mBlock)) {
        if (block->mNameUTF == QStringLiteral("REM"))
            QVERIFY2(block->mComment.startsWith(QStringLiteral("hello")) && !block->mComment.contains(QStringLiteral("PLAY")),
                     qPrintable(block->mComment));
    }
    QVERIFY(!document.LoadNotes().IsEmpty());
    QCOMPARE(FirstSave(document.NowSJIS()), document.NowSJIS());
}

void TestRm4Sections::aByteInAGapIsAStrayByte_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("text");

    // A card replaced one of the gap's line-end bytes before W (the line
    // end of START's last line, then two empty lines); the "<medit>" line
    // still begins a line. Every jump holds its address.
    const QByteArray program = StartWaitEnd();
    const qsizetype gap = SectionOf(program, "W") - 6;
    QCOMPARE(program.mid(gap, 6), QByteArray("\r\n\r\n\r\n"));
    for (const char byte : {'<', '>', 'x', ' ', '/'}) {
        for (int at = 1; at <= 4; ++at) {
            QByteArray text = program;
            text[gap + at] = byte;
            QTest::addRow("'%c' in place of the gap's byte %d", byte, at) << program << text;
        }
    }
}

void TestRm4Sections::aByteInAGapIsAStrayByte()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, text);
    VerifyFirstSave(text, program);
}

void TestRm4Sections::aLineLeftInAGapTakesNoJump_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("savedWhole");
    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    const QByteArray tagLine = "\t<block name=\"X\" type=\"10\" xpos=\"1\" ypos=\"2\" bluearrow=\"6\" redarrow=\"6\"/>\r\n";
    for (const QByteArray name : {"START", "WAIT", "REM", "PLAY", "END"}) {
        // Between the gap's two empty lines, where a jump to the block
        // after it lands when the jumps count the file without it.
        const qsizetype gap = five.indexOf("<medit>\r\n\t<block name=\"" + name + "\"") - 2;
        QTest::newRow(("an opening line before " + name).constData())
            << QByteArray(five).insert(gap, "<medit>\r\n") << true;
        QTest::newRow(("an opening line and a stray byte before " + name).constData())
            << QByteArray(five).insert(gap, "<medit>\r\nx\r\n") << true;
        QTest::newRow(("an opening line and its gap before " + name).constData())
            << QByteArray(five).insert(gap + 2, "<medit>\r\n\r\n\r\n") << true;
    }
    // A whole tag line is a block of its own; where the jumps after it
    // agree that it was put in, they still lead where they led.
    for (const QByteArray name : {"START", "WAIT", "REM"}) {
        const qsizetype gap = five.indexOf("<medit>\r\n\t<block name=\"" + name + "\"") - 2;
        QTest::newRow(("a whole tag line before " + name).constData())
            << QByteArray(five).insert(gap, tagLine) << false;
    }
}

void TestRm4Sections::aLineLeftInAGapTakesNoJump()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, savedWhole);
    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    Rm4Document undamaged;
    undamaged.Load(five);
    Rm4Document doc;
    doc.Load(text);
    const QStringList exits = ExitsByName(doc);
    for (const QString &exit : ExitsByName(undamaged))
        QVERIFY2(exits.contains(exit), qPrintable(exit + " in " + exits.join(" | ")));
    QVERIFY(!doc.LoadNotes().IsEmpty());
    if (savedWhole) {
        QCOMPARE(doc.NowSJIS(), five);
        QVERIFY2(doc.LoadNotes().Text().contains(QStringLiteral("the stray bytes after it are left out")),
                 qPrintable(doc.LoadNotes().Text()));
    }
    QCOMPARE(FirstSave(doc.NowSJIS()), doc.NowSJIS());
}

void TestRm4Sections::aDamagedLineOfAFixtureSavesTheFixture_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("text");

    // The last CR of the gap before a block no jump names, a bracket now:
    // a stray byte, and the block is still there.
    for (const QString &fixture : {QStringLiteral("five-blocks.RM4"), QStringLiteral("with-every-block-type.RM4")}) {
        const QByteArray program = Fixture(fixture);
        const qsizetype block = fixture.startsWith(u'f') ? program.indexOf("<medit>", 1)
                                                         : program.lastIndexOf("<medit>", program.indexOf(" 9\" type=\"8\""));
        for (const char byte : {'<', '>'}) {
            QTest::addRow("%s: the gap's last CR a '%c' before a block no jump names", qPrintable(fixture), byte)
                << program << WithReplaced(program, block - 2, byte);
        }
        // A CR a card put into a line that reads whole without it.
        QTest::addRow("%s: a CR after the TAB of the header's format line", qPrintable(fixture))
            << program << WithInserted(program, program.indexOf("\t<format") + 1, "\r");
        const qsizetype last = program.lastIndexOf("<block name=\"");
        QTest::addRow("%s: a CR inside the last block's name", qPrintable(fixture))
            << program << WithInserted(program, last + 14, "\r");
        QTest::addRow("%s: a CR after the last block's x position", qPrintable(fixture))
            << program << WithInserted(program, program.indexOf("\" ypos=", last) + 1, "\r");
    }
    // The end marker after a gap, a block's tag line after it, then a
    // second end marker before a section: the program ends at the first,
    // whatever stands after its line, and the save writes it last.
    const QByteArray minimal = Fixture(QStringLiteral("minimal.RM4"));
    const QByteArray endMarker = "<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n";
    QByteArray afterTheEnd = minimal;
    afterTheEnd.replace(endMarker,
                        "<wait size=\"1\" adr=\"0x0b43\"/>\r\n\t<block name=\"P\" type=\"6\" xpos=\"50\" ypos=\"300\" "
                        "bluearrow=\"6\" redarrow=\"6\"/>\r\n\r\n\r\n"
                            + endMarker
                            + "<medit>\r\n\t<block name=\"T\" t pe=\"4\" xpos=\"50\" ypos=\"900\" bluearrow=\"16\" "
                              "redarrow=\"46\"/>\r\n</medit>\r\n<return/>\r\n\r\n\r\n");
    QTest::newRow("minimal.RM4: a block's tag line after the end marker, a second one before a section")
        << minimal << afterTheEnd;
}

void TestRm4Sections::aDamagedLineOfAFixtureSavesTheFixture()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, text);
    VerifyFirstSave(text, program);
}

QTEST_GUILESS_MAIN(TestRm4Sections)
#include "tst_rm4sections.moc"
