#include "PlannedPrograms.h"
#include "Rm4SaveChecks.h"
#include "Rm4TestFiles.h"
#include "common/MemoryMap.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/file/Rm4JumpAddressMend.h"
#include "rm4/file/Rm4MarkRepair.h"

#include <QtTest>

// A mark that frames a value, one byte of it lost, changed or put in,
// still frames that value: the save writes the program the file held before
// the damage, and the message names the block.
class TestRm4Marks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitMemoryMap(); }
    void aDamagedMarkKeepsWhatItFrames_data();
    void aDamagedMarkKeepsWhatItFrames();
    void aBlockStartDamagedInTwoBytesStaysABlock_data();
    void aBlockStartDamagedInTwoBytesStaysABlock();
    void aDamagedValueIsNoDamagedMark_data();
    void aDamagedValueIsNoDamagedMark();
    void aDamagedPoseLineMovesNoOtherValue_data();
    void aDamagedPoseLineMovesNoOtherValue();
    void aDigitTurnedIntoALineEndIsLostAlone_data();
    void aDigitTurnedIntoALineEndIsLostAlone();
    void aBlockAfterACutGapKeepsItsLines_data();
    void aBlockAfterACutGapKeepsItsLines();
    void aCommentNeverClosedEndsBeforeABlocksTagLine_data();
    void aCommentNeverClosedEndsBeforeABlocksTagLine();
    void aDamagedAddressReadsAsOneByteMendsIt_data();
    void aDamagedAddressReadsAsOneByteMendsIt();
    void aDamagedAddressLeadsWhereOneByteMakesItLead_data();
    void aDamagedAddressLeadsWhereOneByteMakesItLead();
    void aDamagedAddressNeverLeadsToItsOwnBlock();
};

namespace {

struct MarkBytes
{
    qsizetype at = 0;
    qsizetype length = 0;
    QByteArray name;
};

// Every mark of the file that frames a value, where the editor writes it:
// at the start of a jump or comment line, after a tag's name, and the end
// marker's "<wait".
QList<MarkBytes> Marks(const QByteArray &file)
{
    QList<MarkBytes> marks;
    qsizetype lineStart = 0;
    while (lineStart < file.size()) {
        qsizetype lineEnd = file.indexOf("\r\n", lineStart);
        if (lineEnd < 0)
            lineEnd = file.size();
        const QByteArray line = file.mid(lineStart, lineEnd - lineStart);
        const qsizetype tab = line.startsWith('\t') ? 1 : 0;
        for (const QByteArray &mark : {QByteArray("<jump adr=\""), QByteArray("<comment data=\"")}) {
            if (line.mid(tab).startsWith(mark))
                marks.append({lineStart + tab, mark.size(), mark});
        }
        if (line.contains("<block name=\"")) {
            for (const QByteArray &attribute : {QByteArray("type=\""), QByteArray("xpos=\""), QByteArray("ypos=\""),
                                               QByteArray("bluearrow=\""), QByteArray("redarrow=\"")})
                marks.append({lineStart + line.lastIndexOf(" " + attribute) + 1, attribute.size(), attribute});
        }
        lineStart = lineEnd + 2;
    }
    const qsizetype endMarker = file.lastIndexOf("\r\n\r\n<wait size=\"1\" adr=\"0x0b43\"/>") + 4;
    marks.append({endMarker, 5, "<wait"});
    return marks;
}

// The columns of a program and a damaged copy of it; the program.
QByteArray OriginalAndDamagedColumns(const QString &fixture)
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    return Fixture(fixture);
}

// Rows of the byte at `i` lost, an "x" put before it and, unless left out,
// turned into an "x".
void AddOneByteDamages(const QByteArray &where, const QByteArray &original, qsizetype i, bool changedToo = true)
{
    QTest::newRow(where + " lost") << original << QByteArray(original).remove(i, 1);
    QTest::newRow(where + " put before") << original << QByteArray(original).insert(i, 'x');
    QByteArray changed = original;
    changed[i] = 'x';
    if (changedToo && changed != original)
        QTest::newRow(where + " changed") << original << changed;
}

// A program whose POSE holds values on every line and a servo enable.
QByteArray PoseProgram();

} // namespace

void TestRm4Marks::aDamagedMarkKeepsWhatItFrames_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    for (const char *name : {"five-blocks.RM4", "with-every-block-type.RM4"}) {
        const QByteArray original = Fixture(QString::fromLatin1(name));
        for (const MarkBytes &mark : Marks(original)) {
            for (qsizetype i = mark.at; i < mark.at + mark.length; ++i) {
                const QByteArray where = QByteArray(name) + " " + mark.name + " byte " + QByteArray::number(i - mark.at);
                // A comment's text may begin with any byte: its quote
                // changed reads as well as the quote lost and that byte
                // put in, which keeps every byte of the text.
                const bool commentQuote = mark.name.startsWith("<comment") && i == mark.at + mark.length - 1;
                AddOneByteDamages(where, original, i, !commentQuote);
            }
        }
    }
    // A servo enable's marks: its start, its data mark and its close.
    const QByteArray pose = PoseProgram();
    const QByteArray enable = "\t<servoenable size=\"2\" data=\"1966081\"/>\r\n";
    const qsizetype line = pose.indexOf(enable);
    QVERIFY(line > 0);
    for (const QByteArray &mark : {QByteArray("<servoenable size=\""), QByteArray("\" data=\""), QByteArray("\"/>")}) {
        const qsizetype at = line + enable.indexOf(mark);
        for (qsizetype i = at; i < at + mark.size(); ++i)
            AddOneByteDamages("servo enable " + mark + " byte " + QByteArray::number(i - at), pose, i);
    }
}

// A block's start damaged in two bytes (its opening line and its tag's
// start, "<block name=\"") still starts that block where its tag line reads
// one way: all but the name's "=\"" lost, which leaves no telling where the
// name begins.
void TestRm4Marks::aBlockStartDamagedInTwoBytesStaysABlock_data()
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

void TestRm4Marks::aBlockStartDamagedInTwoBytesStaysABlock()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    QCOMPARE(document.NowSJIS(), original);
    QVERIFY(!document.LoadNotes().IsEmpty());
}

void TestRm4Marks::aDamagedMarkKeepsWhatItFrames()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    QCOMPARE(document.NowSJIS(), original);
    QVERIFY(!document.LoadNotes().IsEmpty());
    QVERIFY2(document.LoadNotes().Text().contains(QStringLiteral(", damaged, is written anew")),
             qPrintable(document.LoadNotes().Text()));
    Rm4Document again;
    again.Load(document.NowSJIS());
    QVERIFY(again.LoadNotes().IsEmpty());
}

void TestRm4Marks::aDamagedValueIsNoDamagedMark_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("mended");
    const QByteArray tag = "\t<block name=\"C\" type=\"1\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"0\"/>\r\n";
    QTest::newRow("a byte put before the type") << QByteArray(tag).replace("type=\"1", "type=\"<1") << tag;
    QTest::newRow("a digit lost from a value") << QByteArray(tag).replace("xpos=\"50", "xpos=\"5") << QByteArray();
    QTest::newRow("a byte inside a value") << QByteArray(tag).replace("xpos=\"50", "xpos=\"5x0") << QByteArray();
    QTest::newRow("two bytes of one mark lost") << QByteArray(tag).replace("ypos=", "yo=") << QByteArray();
    QTest::newRow("blanks after the tag are layout") << QByteArray(tag).replace("/>\r\n", "/>  \r\n") << QByteArray();
    QTest::newRow("a name holding a mark") << QByteArray(tag).replace("name=\"C\"", "name=\"a\" typ=\"2\"")
                                           << QByteArray();
    const QByteArray jump = "<medit>\r\n" + tag + "</medit>\r\n<jump adr=\"0x000000a8\"/>\r\n";
    QTest::newRow("a jump's mark lost its '<'") << QByteArray(jump).replace("<jump", "jump") << jump;
    QTest::newRow("a jump's close lost its '>'") << QByteArray(jump).replace("a8\"/>", "a8\"/") << jump;
    QTest::newRow("a jump's address damaged") << QByteArray(jump).replace("0x000000a8", "0x00z000a8") << QByteArray();
    // A hexadecimal letter beside the close is the address's own digit: the
    // quote was lost, not changed into it.
    const QByteArray jumpToAc = QByteArray(jump).replace("0x000000a8", "0x000000ac");
    QTest::newRow("a jump's quote lost after a letter") << QByteArray(jumpToAc).replace("ac\"/>", "ac/>") << jumpToAc;
    const QByteArray remark = "<medit>\r\n" + QByteArray(tag).replace("type=\"1\"", "type=\"9\"")
                              + "\t<comment data=\"<jump adr=x\r\n\t<jxmp adr=\"0x000000a8\"/>\" />\r\n</medit>\r\n";
    QTest::newRow("a comment's text holding a damaged jump") << remark << QByteArray();
}

void TestRm4Marks::aDamagedValueIsNoDamagedMark()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, mended);
    QCOMPARE(RepairedMarks(section).bytes, mended);
}

namespace {

// A program whose POSE holds values on every line and a servo enable, as
// the editor writes it.
QByteArray PoseProgram()
{
    Rm4Document document;
    document.Load(Fixture(QStringLiteral("template.RM4")));
    for (const auto &block : std::as_const(document.mBlock)) {
        if (block->mType != kBlockPose)
            continue;
        for (int servo = 1; servo <= 24; ++servo) {
            block->mServo[servo] = qint16(servo * 10);
            block->mPower[servo] = qint16(100 + servo);
        }
        block->mEnable[3] = QStringLiteral("1");
    }
    document.ApplyBlockPos();
    return document.NowSJIS();
}

// The image's lines of the first POSE: from its opening element to its
// closing one.
QList<QByteArray> ImageLines(const QByteArray &program)
{
    const qsizetype from = program.indexOf("adr=\"0x0a00\">");
    return program.mid(from, program.indexOf("</mem_w>", from) - from).split('\n');
}

} // namespace

void TestRm4Marks::aDamagedPoseLineMovesNoOtherValue_data()
{
    QTest::addColumn<QByteArray>("damaged");
    // The image line the damage is in, its first servo line 1 (0 for a
    // damage the save mends whole, -1 for one outside the image), and what
    // the message says of it.
    QTest::addColumn<int>("damagedLine");
    QTest::addColumn<QString>("told");
    const QByteArray pose = PoseProgram();
    const QByteArray first = "0x000a,0x0065,";
    QVERIFY(pose.contains(first));
    const QString commaAfterServo1 = QStringLiteral("the comma lost after servo 1's position is put back");
    QTest::newRow("a comma turned into a letter") << QByteArray(pose).replace(first, "0x000ax0x0065,") << 0
                                                  << commaAfterServo1;
    QTest::newRow("a comma lost") << QByteArray(pose).replace(first, "0x000a0x0065,") << 0 << commaAfterServo1;
    QTest::newRow("a comma turned into a lone CR") << QByteArray(pose).replace(first, "0x000a\r0x0065,") << 0
                                                   << commaAfterServo1;
    QTest::newRow("a word lost with its comma") << QByteArray(pose).replace(first, "0x000a,") << 1
                                                << QStringLiteral("its image line from servo 1's position holds fewer "
                                                                  "words than the editor writes");
    // The lone CR sets the rest of the word apart as a line of its own,
    // which completes the line before it.
    QTest::newRow("a word's first byte turned into a lone CR")
        << QByteArray(pose).replace("0x0070,\r\n", "\rx0070,\r\n") << 1
        << QStringLiteral("servo 12's power is read as 0");
    // A colour has no sign: the mouth's word as the save holds it.
    QTest::newRow("a byte put after the mouth's colour")
        << QByteArray(pose).replace("0x004b,0x0000,0x0000,0x0000,\r\n", "0x004b,0x0000,0xff9cz,0x0000,\r\n") << 3
        << QStringLiteral("its mouth colour is read as 65436");
    QTest::newRow("the enables' line end doubled as LF LF")
        << QByteArray(pose).replace("<wait size=\"1\" adr=\"0x0b43\"/>\r\n<medit>\r\n\t<servoenable",
                                    "<wait size=\"1\" adr=\"0x0b43\"/>\n\n<medit>\r\n\t<servoenable")
        << 0 << QStringLiteral("its lines are written as the editor writes them");
    // The enable is the word's low half, read as the digits before the byte.
    QTest::newRow("a byte put into a servo enable's word")
        << QByteArray(pose).replace("data=\"1966081\"", "data=\"196x6081\"") << -1
        << QStringLiteral("servo 3's enable is read as 196");
    // A ">" put into a word whose low half the digits before it hold too:
    // the save writes the word the file's digits make.
    QTest::newRow("a '>' put into a servo enable's word")
        << QByteArray(pose).replace("data=\"1966081\"", "data=\"196608>0\"") << -1
        << QStringLiteral("a byte put into a servo's enable is left out");
    // Its high half, which repeats the servo's position, is written from the
    // image: the enable is what the message weighs.
    QTest::newRow("a '>' put into a servo enable's word whose high half is another position")
        << QByteArray(pose).replace("data=\"1966081\"", "data=\"65536>0\"") << -1
        << QStringLiteral("a byte put into a servo's enable is left out");
}

void TestRm4Marks::aDamagedPoseLineMovesNoOtherValue()
{
    QFETCH(QByteArray, damaged);
    QFETCH(int, damagedLine);
    QFETCH(QString, told);
    const QByteArray pose = PoseProgram();
    QVERIFY(damaged != pose);
    Rm4Document document;
    document.Load(damaged);
    const QByteArray saved = document.NowSJIS();
    if (damagedLine == 0) {
        QCOMPARE(saved, pose);
    } else {
        const QList<QByteArray> want = ImageLines(pose), got = ImageLines(saved);
        QCOMPARE(got.size(), want.size());
        for (qsizetype line = 0; line < want.size(); ++line) {
            if (line != damagedLine)
                QCOMPARE(got.at(line), want.at(line));
        }
    }
    QVERIFY2(document.LoadNotes().Text().contains(told), qPrintable(document.LoadNotes().Text()));
}

namespace {

// The text with the first `from` after `anchor` replaced by `to`.
QByteArray ReplacedAfter(const QByteArray &text, const QByteArray &anchor, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = text.indexOf(from, text.indexOf(anchor));
    return text.left(at) + to + text.mid(at + from.size());
}

} // namespace

// A digit a card turned into a lone CR is a digit lost: the number reads as
// its digits before it, and only that value changes, told; a CR put in
// among the digits is left out.
void TestRm4Marks::aDigitTurnedIntoALineEndIsLostAlone_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<QByteArray>("savedLine");
    QTest::addColumn<QString>("told");
    const QByteArray every = Fixture(QStringLiteral("with-every-block-type.RM4"));
    const QByteArray speed = "adr=\"0x0b00\">";
    QTest::newRow("a speed digit")
        << every << ReplacedAfter(every, speed, "0x0014<", "0x00\r4<") << speed + "0x0000</mem_w>\r\n"
        << QStringLiteral("its speed is read as 0 ms");
    QTest::newRow("the speed's last digit")
        << every << ReplacedAfter(every, speed, "0x0014<", "0x001\r<") << speed + "0x0001</mem_w>\r\n"
        << QStringLiteral("its speed is read as 20 ms");
    QTest::newRow("a CR put among the speed's digits")
        << every << ReplacedAfter(every, speed, "0x0014<", "0x00\r14<") << speed + "0x0014</mem_w>\r\n"
        << QStringLiteral("a lone CR inside one of its lines is left out");
    QTest::newRow("an image word's last digit")
        << every << ReplacedAfter(every, "adr=\"0x0a00\">", "0x0064,", "0x006\r,") << QByteArray("\t0x0000,0x0000,0x0000,0x0006,0x0000,0x0064,")
        << QStringLiteral("servo 2's power is read as 6");
    // A file element is kept as its text stands: the lone CR is left out.
    QTest::newRow("a file element's address digit")
        << every << ReplacedAfter(every, "<fwrite", "0x0ff0\"", "0x0f\r0\"") << QByteArray("adr=\"0x0f0\"/>\r\n")
        << QStringLiteral("a lone CR inside one of its lines is left out");
    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    QTest::newRow("a WAIT time's last digit")
        << five << QByteArray(five).replace("<wait data=\"50\"", "<wait data=\"5\r\"") << QByteArray("<wait data=\"5\"/>\r\n")
        << QStringLiteral("its time is read as 100 ms");
    QTest::newRow("a WAIT time's first digit")
        << five << QByteArray(five).replace("<wait data=\"50\"", "<wait data=\"\r0\"") << QByteArray("<wait data=\"0\"/>\r\n")
        << QStringLiteral("its time is read as 0 ms");
}

void TestRm4Marks::aDigitTurnedIntoALineEndIsLostAlone()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    QFETCH(QByteArray, savedLine);
    QFETCH(QString, told);
    QVERIFY(damaged != original);
    Rm4Document undamaged, document;
    undamaged.Load(original);
    document.Load(damaged);
    QCOMPARE(ExitsByName(document), ExitsByName(undamaged));
    const QByteArray saved = document.NowSJIS();
    QVERIFY2(saved.contains(savedLine), saved.constData());
    QVERIFY2(document.LoadNotes().Text().contains(told), qPrintable(document.LoadNotes().Text()));
    QCOMPARE(FirstSave(saved), saved);
}

// A block whose tag line cannot be read, after a gap cut to one line end:
// its "<medit>" line after the block before's last line still opens it, so
// its lines are kept as read and the jump to it still leads there.
void TestRm4Marks::aBlockAfterACutGapKeepsItsLines_data()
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

void TestRm4Marks::aBlockAfterACutGapKeepsItsLines()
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
void TestRm4Marks::aCommentNeverClosedEndsBeforeABlocksTagLine_data()
{
    QTest::addColumn<QByteArray>("damaged");
    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    const qsizetype text = five.indexOf("hello") + 5, tag = five.indexOf("\t<block name=\"PLAY\"");
    QTest::newRow("on the next line") << five.left(text) + "\r\n" + five.mid(tag);
    QTest::newRow("after a line of text") << five.left(text) + "\r\nsay \"hi\"\r\n" + five.mid(tag);
    QTest::newRow("its part's end kept") << five.left(text) + "\r\n</medit>\r\n" + five.mid(tag);
}

void TestRm4Marks::aCommentNeverClosedEndsBeforeABlocksTagLine()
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

void TestRm4Marks::aDamagedAddressReadsAsOneByteMendsIt_data()
{
    QTest::addColumn<QString>("text");
    // Some of the readings, the true one first; how many there are.
    QTest::addColumn<QList<qint64>>("some");
    QTest::addColumn<int>("count");
    QTest::newRow("as written") << QStringLiteral("0x00000142") << QList<qint64>{} << 0;
    QTest::newRow("its '0' lost") << QStringLiteral("x00000142") << QList<qint64>{0x142} << 1;
    QTest::newRow("its 'x' lost") << QStringLiteral("000000142") << QList<qint64>{0x142} << 1;
    QTest::newRow("an 'x' put in") << QStringLiteral("0xx00000142") << QList<qint64>{0x142} << 1;
    QTest::newRow("a digit put in") << QStringLiteral("0x000001342")
                                    << QList<qint64>{0x142, 0x1342, 0x342, 0x132, 0x134} << 5;
    // Each digit put back at each place: many readings, which the blocks'
    // places tell apart (-1: not counted).
    QTest::newRow("its last digit lost") << QStringLiteral("0x0000014")
                                         << QList<qint64>{0x142, 0x14, 0x1f4, 0xf0000014} << -1;
    QTest::newRow("a digit changed into another byte")
        << QStringLiteral("0x000x0121") << QList<qint64>{0x121, 0x10121, 0xf0121} << 16;
    QTest::newRow("too short for one byte") << QStringLiteral("0x142") << QList<qint64>{} << 0;
    QTest::newRow("blanks around it") << QStringLiteral(" x00000142 ") << QList<qint64>{0x142} << 1;
}

void TestRm4Marks::aDamagedAddressReadsAsOneByteMendsIt()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, some);
    QFETCH(int, count);
    const QList<qint64> readings = Rm4JumpAddressMend::OneByteReadings(text);
    for (const qint64 reading : some)
        QVERIFY2(readings.contains(reading), qPrintable(QString::number(reading, 16)));
    if (count >= 0)
        QCOMPARE(readings.size(), count);
}

// Every byte of every address of a program lost, put in or changed: where
// one reading of it leads to a block other than its own, the jump leads
// there.
void TestRm4Marks::aDamagedAddressLeadsWhereOneByteMakesItLead_data()
{
    const QByteArray original = OriginalAndDamagedColumns(QStringLiteral("five-blocks.RM4"));
    const QByteArray mark = "<jump adr=\"";
    for (qsizetype at = original.indexOf(mark); at >= 0; at = original.indexOf(mark, at + 1)) {
        for (qsizetype k = 0; k < 10; ++k) {
            const qsizetype i = at + mark.size() + k;
            AddOneByteDamages("jump at " + QByteArray::number(at) + ", byte " + QByteArray::number(k), original, i);
        }
    }
    // Both exits of one Comp damaged: each is read on its own.
    const QByteArray comps = Fixture(QStringLiteral("with-every-block-type.RM4"));
    const QByteArray compTag = "\" type=\"1\"";
    for (qsizetype tag = comps.indexOf(compTag); tag >= 0; tag = comps.indexOf(compTag, tag + 1)) {
        const qsizetype next = comps.indexOf(mark, tag) + mark.size(), otherwise = comps.indexOf(mark, next) + mark.size();
        QByteArray damaged = comps;
        damaged.insert(otherwise + 4, 'x').remove(next + 1, 1);
        QTest::newRow(QByteArray("both exits of the Comp at " + QByteArray::number(tag)).constData()) << comps << damaged;
    }
}

void TestRm4Marks::aDamagedAddressLeadsWhereOneByteMakesItLead()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    QCOMPARE(document.NowSJIS(), original);
    QVERIFY(!document.LoadNotes().IsEmpty());
    QVERIFY2(!document.LoadNotes().Text().contains(QStringLiteral("address 0")), qPrintable(document.LoadNotes().Text()));
}

void TestRm4Marks::aDamagedAddressNeverLeadsToItsOwnBlock()
{
    // START stands at 0x2c: its address to the REM, a digit lost, names
    // START itself, and no byte put back names another block.
    const QByteArray original = Fixture(QStringLiteral("five-blocks.RM4"));
    QByteArray damaged = original;
    damaged.replace("<jump adr=\"0x00000142\"/>", "<jump adr=\"0x000002c\"/>");
    QVERIFY(damaged != original);
    Rm4Document document;
    document.Load(damaged);
    QCOMPARE(document.mBlock.at(1)->mJumpID.value(0), -1);
    QVERIFY(document.NowSJIS().contains("\r\n<jump adr=\"0x00000000\"/>"));
    QVERIFY2(document.LoadNotes().Text().contains(QStringLiteral("START\u201d: its lines are written as the editor "
                                                                 "writes them; its Next cannot be read: it leads to no "
                                                                 "block and is saved as address 0")),
             qPrintable(document.LoadNotes().Text()));
}

QTEST_GUILESS_MAIN(TestRm4Marks)
#include "tst_rm4marks.moc"
