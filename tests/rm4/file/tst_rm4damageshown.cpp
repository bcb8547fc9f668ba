#include "PlannedPrograms.h"
#include "Rm4SaveChecks.h"
#include "Rm4TestFiles.h"
#include "rm4/file/Rm4Document.h"

#include <QByteArray>
#include <QtTest>

// A damaged program is read as its bytes show it: a block's text changes
// only where its bytes show the damage, never to land a jump, and the jumps
// are led where they agree on what the file gained or lost.
class TestRm4DamageShown : public QObject
{
    Q_OBJECT
private slots:
    void aCommentThatLooksWholeKeepsItsText_data();
    void aCommentThatLooksWholeKeepsItsText();
    void aDamageTheBytesShowLeadsTheJumpsPastIt_data();
    void aDamageTheBytesShowLeadsTheJumpsPastIt();
    void twoDamagesKeepEveryJump_data();
    void twoDamagesKeepEveryJump();
    void twoBytesAJumpMissesByLeadItToNoNeighbour_data();
    void twoBytesAJumpMissesByLeadItToNoNeighbour();
    void aDamagedLineOfAFixtureSavesTheFixture_data();
    void aDamagedLineOfAFixtureSavesTheFixture();
    void aDamagedBlockChangesNoOtherBlock_data();
    void aDamagedBlockChangesNoOtherBlock();
};

namespace {

// START, a POSE P, WAIT A, a REM R whose comment holds empty lines, WAITs
// B and C, END: each leads to the next.
QByteArray PoseBeforeAComment()
{
    return PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                           {kBlockPose, QStringLiteral("P"), {3}},
                           {kBlockWait, QStringLiteral("A"), {4}},
                           {kBlockRem, QStringLiteral("R"), {5}, QStringLiteral("p\r\n\r\nq\r\n\r\nr")},
                           {kBlockWait, QStringLiteral("B"), {6}},
                           {kBlockWait, QStringLiteral("C"), {7}},
                           {kBlockEnd, QStringLiteral("END"), {}}});
}

// START, then WAITs S, alpha, B, gamma, D and E, then END: each leads to
// the next.
QByteArray TwoDamagesProgram()
{
    QList<PlannedBlock> plan{{kBlockStart, QStringLiteral("START"), {2}}};
    for (const char *name : {"S", "alpha", "B", "gamma", "D", "E"})
        plan.append({kBlockWait, QString::fromLatin1(name), {int(plan.size()) + 2}});
    plan.append({kBlockEnd, QStringLiteral("END"), {}});
    return PlannedProgram(plan);
}

// Where the named block's section begins.
qsizetype SectionOf(const QByteArray &program, const QByteArray &name)
{
    return program.lastIndexOf("<medit>", program.indexOf("<block name=\"" + name + "\""));
}

// Every block's jump IDs, in the order of the blocks.
QList<QList<qint32>> JumpIDs(const Rm4Document &doc)
{
    QList<QList<qint32>> ids;
    for (qsizetype i = 1; i < doc.mBlock.size(); ++i)
        ids << doc.mBlock.at(i)->mJumpID;
    return ids;
}

QByteArray WithInserted(const QByteArray &text, qsizetype at, const QByteArray &bytes)
{
    return QByteArray(text).insert(at, bytes);
}

QByteArray WithReplaced(const QByteArray &text, qsizetype at, char byte)
{
    QByteArray out = text;
    out[at] = byte;
    return out;
}

// Every block's exits but the named one's.
QStringList ExitsBut(const Rm4Document &doc, const QString &name)
{
    QStringList exits = ExitsByName(doc);
    exits.removeIf([&name](const QString &exit) { return exit.startsWith(name + QLatin1Char(':')); });
    return exits;
}

} // namespace

void TestRm4DamageShown::aCommentThatLooksWholeKeepsItsText_data()
{
    QTest::addColumn<QByteArray>("text");

    // A byte put into P's image line: P is written anew, and the jumps past
    // it, A's, R's and the others, agree on the byte it gained. R's comment,
    // which no damage touched, is the same.
    const QByteArray program = PoseBeforeAComment();
    const qsizetype image = program.indexOf("<mem_w size=\"2\" adr=\"0x0a00\">");
    for (const char byte : {'>', '<', 'x'}) {
        for (const int at : {1, 6, 14, 28}) {
            QTest::addRow("'%c' at %d in P's <mem_w> line", byte, at)
                << WithInserted(program, image + at, QByteArray(1, byte));
        }
    }
}

void TestRm4DamageShown::aCommentThatLooksWholeKeepsItsText()
{
    QFETCH(QByteArray, text);
    const QByteArray program = PoseBeforeAComment();
    Rm4Document undamaged;
    undamaged.Load(program);
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(doc.mBlock.at(4)->mComment, QStringLiteral("p\r\n\r\nq\r\n\r\nr"));
    QCOMPARE(ExitsBut(doc, QStringLiteral("P")), ExitsBut(undamaged, QStringLiteral("P")));
    VerifySaveSettles(text);
}

void TestRm4DamageShown::aDamageTheBytesShowLeadsTheJumpsPastIt_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("damaged");

    // START leads to END past a POSE whose own wait line lost its closing
    // bracket to a CR: CR CR LF, one byte more than a CR put before an LF.
    const QByteArray program = PlannedProgram({{kBlockStart, QStringLiteral("START"), {3}},
                                               {kBlockPose, QStringLiteral("P"), {3}},
                                               {kBlockEnd, QStringLiteral("END"), {}}});
    const qsizetype wait = program.indexOf("0x0b43\"/>\r\n<jump", program.indexOf("name=\"P\""));
    QTest::newRow("the '>' of a POSE's wait line a CR") << program << WithReplaced(program, wait + 8, '\r')
                                                        << QStringLiteral("P");
    // A byte a card put into a block's line, a jump past it.
    QTest::newRow("a byte put into a POSE's speed line")
        << program << WithInserted(program, program.indexOf("0x0b00\">") + 3, "x") << QStringLiteral("P");
}

void TestRm4DamageShown::aDamageTheBytesShowLeadsTheJumpsPastIt()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, text);
    QFETCH(QString, damaged);
    Rm4Document undamaged;
    undamaged.Load(program);
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(ExitsBut(doc, damaged), ExitsBut(undamaged, damaged));
    VerifySaveSettles(text);
}

void TestRm4DamageShown::twoDamagesKeepEveryJump_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("stale");

    // A CR in place of a byte of A's name, then a byte put into or taken
    // out of C's name: the jumps to B and C count the first, those past C
    // both. Each keeps its block; so do the jumps to D and END, which land
    // as the file stands.
    const QByteArray program = TwoDamagesProgram();
    const qsizetype name = program.indexOf("name=\"alpha\"") + 8;
    const QByteArray cr = WithReplaced(program, name, '\r');
    const qsizetype later = cr.indexOf("name=\"gamma\"") + 8;
    QTest::newRow("a byte put in later") << program << WithInserted(cr, later, "x") << QByteArray();
    QTest::newRow("a byte taken out later") << program << QByteArray(cr).remove(later, 1) << QByteArray();
    // S's jump a byte past C as the editor wrote it: it lands only where
    // the CR is read as a cut line end, and leads to no block.
    QTest::newRow("a byte put in later, a stale jump a byte off")
        << program << WithInserted(WithJumpOf(cr, "S", SectionOf(program, "gamma") + 1), later, "x")
        << QByteArray("S");
    // A program drawn at random: an LF in place of the TAB before a
    // compare's operand, then a bracket put into a later POSE's tag line.
    // The one jump between them lands as the file stands and keeps its
    // block, though the three past the POSE would also land with the LF
    // read as a byte a card inserted.
    const QByteArray drawn = Fixture(QStringLiteral("drawn/a-compare-before-a-pose.rm4.bin"));
    QByteArray lfAndBracket = WithReplaced(drawn, drawn.indexOf("\t\t<vaddress size=\"4\"") + 1, '\n');
    lfAndBracket.insert(lfAndBracket.indexOf("\" type=\"7\"") + 3, '<');
    QTest::newRow("an LF in place of a TAB, a bracket put in later") << drawn << lfAndBracket << QByteArray();
    // A stray byte in a gap, and a lone CR or LF in place of a byte of the
    // tag line after it: the block still stands apart, and every jump
    // keeps its block.
    const QByteArray pose = Fixture(QStringLiteral("drawn/a-pose-before-a-comment.rm4.bin"));
    const qsizetype poseTag = pose.indexOf("\t<block name=\"a b\" type=\"6\"");
    QTest::newRow("a stray byte in a gap, a CR in place of a byte of the name=")
        << pose << WithReplaced(WithReplaced(pose, poseTag - 13, 'x'), poseTag + 10, '\r') << QByteArray();
    const QByteArray gap = Fixture(QStringLiteral("drawn/a-block-after-a-gap-with-an-extra-line.rm4.bin"));
    const qsizetype gapTag = gap.indexOf("\t<block name=\"   END   \" type=\"6\"");
    QTest::newRow("a stray byte in a gap, an LF in place of a byte of the <block mark")
        << gap << WithReplaced(WithReplaced(gap, gapTag - 13, 'x'), gapTag + 3, '\n') << QByteArray();
}

void TestRm4DamageShown::twoDamagesKeepEveryJump()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, stale);
    Rm4Document undamaged;
    undamaged.Load(program);
    QList<QList<qint32>> ids = JumpIDs(undamaged);
    if (!stale.isEmpty())
        ids[1] = {-1};
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(JumpIDs(doc), ids);
    VerifySaveSettles(text);
}

void TestRm4DamageShown::twoBytesAJumpMissesByLeadItToNoNeighbour_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("text");

    // Two programs drawn at random, their sections of about one length.
    // Two bytes a card put in or took out each move the jumps past them a
    // byte or two off their blocks; read as one shift a section long, two
    // of them would land on the blocks beside their own.
    const QByteArray pose = Fixture(QStringLiteral("drawn/a-pose-before-a-comment.rm4.bin"));
    QByteArray put = pose;
    put.insert(put.indexOf("ypos=\"340\" blue") + 15, '>');
    put.insert(put.indexOf("adr=\"0x0f02\"/>\r\n<jump ") + 22, '<');
    QTest::newRow("two brackets put in") << pose << put;
    const QByteArray sections = Fixture(QStringLiteral("drawn/sections-of-about-one-length.rm4.bin"));
    QByteArray taken = sections;
    taken.remove(taken.indexOf("001a.wav\"/>\r\n<jump ") + 8, 1);
    taken.remove(taken.indexOf("00aa\"/>\r\n\r\n\r\n<medit>\r\n\t<block") + 25, 1);
    QTest::newRow("two bytes taken out") << sections << taken;
}

void TestRm4DamageShown::twoBytesAJumpMissesByLeadItToNoNeighbour()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, text);
    Rm4Document undamaged;
    undamaged.Load(program);
    const QList<QList<qint32>> ids = JumpIDs(undamaged);
    Rm4Document doc;
    doc.Load(text);
    const QList<QList<qint32>> read = JumpIDs(doc);
    QCOMPARE(read.size(), ids.size());
    // The jumps to blocks before the first damage land as the file stands.
    qsizetype firstDamage = 0;
    while (program.at(firstDamage) == text.at(firstDamage))
        ++firstDamage;
    int jumpLinesCut = 0;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // A bracket in a block's jump line leaves it no jump.
        if (read.at(i).size() != ids.at(i).size()) {
            QVERIFY(read.at(i).isEmpty());
            ++jumpLinesCut;
            continue;
        }
        for (qsizetype j = 0; j < ids.at(i).size(); ++j) {
            QVERIFY2(read.at(i).at(j) == ids.at(i).at(j) || read.at(i).at(j) == -1,
                     qPrintable(QStringLiteral("block %1 leads to %2, not %3").arg(i + 1).arg(read.at(i).at(j)).arg(ids.at(i).at(j))));
            if (undamaged.mLoadedPos.value(ids.at(i).at(j), -1) < firstDamage && ids.at(i).at(j) > 0)
                QCOMPARE(read.at(i).at(j), ids.at(i).at(j));
        }
    }
    QVERIFY(jumpLinesCut <= 1);
    VerifySaveSettles(text);
}

void TestRm4DamageShown::aDamagedLineOfAFixtureSavesTheFixture_data()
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

void TestRm4DamageShown::aDamagedLineOfAFixtureSavesTheFixture()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, text);
    VerifyFirstSave(text, program);
}

void TestRm4DamageShown::aDamagedBlockChangesNoOtherBlock_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qsizetype>("damagedAt");

    // Two programs drawn at random with every block type, kept apart from
    // the fixtures every test walks. A byte put into a POSE's image line:
    // the REM after it, whose comment holds empty lines, keeps its text,
    // and every jump past the POSE is led by the byte it gained.
    const QByteArray beforeAComment = Fixture(QStringLiteral("drawn/a-pose-before-a-comment.rm4.bin"));
    const qsizetype image = beforeAComment.indexOf("<mem_w size=\"2\" adr=\"0x0a00\">");
    for (const char byte : {'>', '<', 'x'}) {
        for (const int at : {1, 2, 6, 14, 28}) {
            QTest::addRow("'%c' at %d in the POSE's <mem_w> line, a comment after it", byte, at)
                << beforeAComment << WithInserted(beforeAComment, image + at, QByteArray(1, byte)) << image;
        }
    }
    // The bracket that ends the POSE's own wait line a CR, before the
    // "<medit>" line of its servo-enable part: the jumps past it keep their
    // blocks, read as a byte the CR took the place of.
    const QByteArray beforeEnables = Fixture(QStringLiteral("drawn/a-pose-waiting-before-its-servo-enables.rm4.bin"));
    const QByteArray waitThenEnables = "0x0b43\"/>\r\n<medit>\r\n\t<servoenable";
    for (qsizetype at = beforeEnables.indexOf(waitThenEnables); at >= 0;
         at = beforeEnables.indexOf(waitThenEnables, at + 1)) {
        QTest::addRow("the '>' of a POSE's wait line at %lld a CR, its servo-enable part after it", qlonglong(at))
            << beforeEnables << WithReplaced(beforeEnables, at + 8, '\r') << at;
    }
    // A program drawn at random in which a whole gap with an extra empty
    // line (after a compare) stands before a block two jumps name. A CR or
    // LF put into that block's tag line, or a bracket after one of its
    // values: the two jumps still land as the file stands, and the jumps
    // past it are led by the byte the file gained.
    const QByteArray program = Fixture(QStringLiteral("drawn/a-block-after-a-gap-with-an-extra-line.rm4.bin"));
    const qsizetype tag = program.indexOf("\t<block name=\"walk\"");
    for (const char byte : {'\r', '\n'}) {
        for (qsizetype at = 2; at <= 13; ++at) {
            QTest::addRow("%s at %lld in the tag line", byte == '\r' ? "CR" : "LF", qlonglong(at))
                << program << WithInserted(program, tag + at, QByteArray(1, byte)) << tag;
        }
    }
    const qsizetype tagEnd = program.indexOf("/>", tag);
    for (qsizetype quote = program.indexOf("\" ", tag); quote >= 0 && quote < tagEnd;
         quote = program.indexOf("\" ", quote + 1)) {
        QTest::addRow("'>' after the value at %lld in the tag line", qlonglong(quote - tag))
            << program << WithInserted(program, quote + 1, ">") << tag;
    }
    QTest::newRow("'>' after the last value in the tag line") << program << WithInserted(program, tagEnd, ">") << tag;
}

void TestRm4DamageShown::aDamagedBlockChangesNoOtherBlock()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, text);
    QFETCH(qsizetype, damagedAt);
    Rm4Document undamaged;
    undamaged.Load(program);
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(doc.mBlock.size(), undamaged.mBlock.size());
    for (qsizetype i = 1; i < doc.mBlock.size(); ++i) {
        const MEditClass &block = *doc.mBlock.at(i);
        const bool damaged = undamaged.mBlock.at(i)->mPos <= damagedAt
                             && (i + 1 == doc.mBlock.size() || damagedAt < undamaged.mBlock.at(i + 1)->mPos);
        if (damaged)
            continue;
        QCOMPARE(block.mComment, undamaged.mBlock.at(i)->mComment);
        QCOMPARE(block.mJumpID, undamaged.mBlock.at(i)->mJumpID);
    }
    VerifySaveSettles(text);
}

QTEST_APPLESS_MAIN(TestRm4DamageShown)
#include "tst_rm4damageshown.moc"
