#include "PlannedPrograms.h"
#include "Rm4ByteDamages.h"
#include "Rm4SaveChecks.h"
#include "Rm4TestFiles.h"
#include "common/MemoryMap.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4JumpAddressMend.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QSet>
#include <QtTest>

#include <functional>

// Where a damaged program's jumps lead. A jump that names no block (a
// stale one, left where the editor wrote no section, one a few bytes off,
// one a card changed at random) changes no block and leads to none. Jumps
// that agree on what the file gained or lost, a damage its bytes show or
// one they do not, are led by it, each to its own block and never to the
// one beside it. A damaged address leads where one byte put back, taken
// out or changed makes it lead; to its own block only where no reading
// leads elsewhere.
class TestRm4Jumps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitMemoryMap(); }
    void staleJumpChangesNoBlock_data();
    void staleJumpChangesNoBlock();
    void jumpsThatAgreeDecide_data();
    void jumpsThatAgreeDecide();
    void aNearMissJumpChangesNoBlock_data();
    void aNearMissJumpChangesNoBlock();
    void jumpsThatAgreeOnAShiftAreLed_data();
    void jumpsThatAgreeOnAShiftAreLed();
    void aDamageTheBytesShowLeadsTheJumpsPastIt_data();
    void aDamageTheBytesShowLeadsTheJumpsPastIt();
    void twoDamagesKeepEveryJump_data();
    void twoDamagesKeepEveryJump();
    void twoBytesAJumpMissesByLeadItToNoNeighbour_data();
    void twoBytesAJumpMissesByLeadItToNoNeighbour();
    void aDamagedAddressReadsAsOneByteMendsIt_data();
    void aDamagedAddressReadsAsOneByteMendsIt();
    void aDamagedAddressLeadsWhereOneByteMakesItLead_data();
    void aDamagedAddressLeadsWhereOneByteMakesItLead();
    void aDamagedAddressThatNamesOnlyItsOwnBlockLeadsThere();
    void aLoopsDamagedAddressStillLeadsToItsBlock_data();
    void aLoopsDamagedAddressStillLeadsToItsBlock();
    void aJumpLedOtherwiseThanTheFileStandsIsTold_data();
    void aJumpLedOtherwiseThanTheFileStandsIsTold();
    void aJumpSavedAsTheFileHeldItIsNotWrittenAnew_data();
    void aJumpSavedAsTheFileHeldItIsNotWrittenAnew();
};

namespace {

// START leads by its stale jump; POSE P with its servo-enable part, REM R
// whose comment holds a "<medit>" line, WAIT W and END lead on as written.
QByteArray ProgramWithLinesInsideBlocks()
{
    QList<PlannedBlock> plan{{kBlockStart, QStringLiteral("START"), {2}},
                             {kBlockPose, QStringLiteral("P"), {3}},
                             {kBlockRem, QStringLiteral("R"), {4}, QStringLiteral("one\r\n<medit>\r\ntwo")},
                             {kBlockWait, QStringLiteral("W"), {5}},
                             {kBlockEnd, QStringLiteral("END"), {}}};
    plan[1].enables = true;
    return PlannedProgram(plan);
}

// One extra CR before the LF that ends the named block's tag part.
QByteArray ExtraCrAfterTagPart(const QByteArray &text, const QByteArray &name)
{
    const qsizetype tag = text.indexOf("<block name=\"" + name + "\"");
    QByteArray out = text;
    out.insert(text.indexOf("</medit>\r\n", tag) + 8, '\r');
    return out;
}

// The first CR LF of the gap before the named block's section cut to a CR.
QByteArray GapCutBefore(const QByteArray &text, const QByteArray &name)
{
    const qsizetype tag = text.indexOf("<block name=\"" + name + "\"");
    const qsizetype gap = text.lastIndexOf("\r\n\r\n\r\n<medit>", tag);
    QByteArray out = text;
    out.remove(gap + 1, 1);
    return out;
}

// START, POSE R with its servo-enable part, END.
QByteArray PoseBeforeEnd()
{
    QList<PlannedBlock> plan{{kBlockStart, QStringLiteral("START"), {2}},
                             {kBlockPose, QStringLiteral("R"), {3}},
                             {kBlockEnd, QStringLiteral("END"), {}}};
    plan[1].enables = true;
    return PlannedProgram(plan);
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

// Every jump line's address as written, in file order.
QList<QByteArray> JumpAddressTexts(const QByteArray &text)
{
    QList<QByteArray> addresses;
    const QByteArray mark("<jump adr=\"");
    for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark, at + 1))
        addresses << text.mid(at + mark.size(), text.indexOf('"', at + mark.size()) - at - mark.size());
    return addresses;
}

// Every block's jump IDs, in the order of the blocks.
QList<QList<qint32>> JumpIDs(const Rm4Document &doc)
{
    QList<QList<qint32>> ids;
    for (qsizetype i = 1; i < doc.mBlock.size(); ++i)
        ids << doc.mBlock.at(i)->mJumpID;
    return ids;
}

} // namespace

void TestRm4Jumps::staleJumpChangesNoBlock_data()
{
    QTest::addColumn<QByteArray>("stale");
    QTest::addColumn<QByteArray>("text");

    const QByteArray program = ProgramWithLinesInsideBlocks();
    const qsizetype poseTag = program.indexOf("<block name=\"P\"");
    const struct
    {
        const char *name;
        qint64 address;
    } targets[] = {
        {"a POSE's servo-enable <medit> line", program.indexOf("<medit>\r\n\t<servoenable")},
        {"a comment's <medit> line", program.indexOf("\r\n<medit>\r\ntwo") + 2},
        {"the middle of a line", poseTag + 10},
        {"past the end", program.size() + 64},
        // An extra CR before the section moves it onto the address as the
        // file stands; every other jump counts the file without it.
        {"one byte past P's section", program.indexOf("<medit>\r\n\t<block name=\"P\"") + 1},
        {"one byte past W's section", program.indexOf("<medit>\r\n\t<block name=\"W\"") + 1},
    };
    using Choice = std::function<QByteArray(const QByteArray &)>;
    const std::pair<const char *, Choice> choices[] = {
        {"as written", [](const QByteArray &text) { return text; }},
        {"a byte-order mark", [](const QByteArray &text) { return "\xEF\xBB\xBF" + text; }},
        {"an extra CR after START's tag part",
         [](const QByteArray &text) { return ExtraCrAfterTagPart(text, "START"); }},
        {"an extra CR after P's tag part", [](const QByteArray &text) { return ExtraCrAfterTagPart(text, "P"); }},
        {"an extra CR after W's tag part", [](const QByteArray &text) { return ExtraCrAfterTagPart(text, "W"); }},
        {"a gap cut", [](const QByteArray &text) { return GapCutBefore(text, "W"); }},
        {"a byte-order mark and a gap cut",
         [](const QByteArray &text) { return "\xEF\xBB\xBF" + GapCutBefore(text, "R"); }},
    };
    for (const auto &target : targets) {
        QVERIFY(target.address > 0);
        const QByteArray stale = WithJumpOf(program, "START", target.address);
        for (const auto &[choice, make] : choices)
            QTest::addRow("%s, %s", target.name, choice) << stale << make(stale);
    }
}

void TestRm4Jumps::staleJumpChangesNoBlock()
{
    QFETCH(QByteArray, stale);
    QFETCH(QByteArray, text);
    // What the stale program means: every block whole, the stale jump
    // leading to no block and saved as the start of the file.
    const QByteArray meaning = FirstSave(stale);
    QCOMPARE(meaning, WithJumpOf(ProgramWithLinesInsideBlocks(), "START", 0));
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(ExitsByName(doc), (QStringList{"START: none, -", "P: R, -", "R: W, -", "W: END, -", "END: -, -"}));
    const QByteArray saved = doc.NowSJIS();
    if (saved != meaning)
        qWarning("input \"%s\"", CNotation(text).constData());
    QCOMPARE(saved, meaning);
}

void TestRm4Jumps::jumpsThatAgreeDecide_data()
{
    QTest::addColumn<int>("percent");
    QTest::newRow("10 % of the jumps at random") << 10;
    QTest::newRow("25 % of the jumps at random") << 25;
    QTest::newRow("40 % of the jumps at random") << 40;
}

// Every comment's line end above its empty line cut to a CR: each reads CR
// CR LF, and only the jumps past it tell that it held two line ends. Many
// other jumps lead anywhere; those that still hold their address lead to
// their blocks.
void TestRm4Jumps::jumpsThatAgreeDecide()
{
    QFETCH(int, percent);
    const QByteArray program = ProgramOfCommentsWithEmptyLines(2000);
    Rm4Document undamaged;
    undamaged.Load(program);
    const QStringList exits = ExitsByName(undamaged);

    QSet<QByteArray> changed;
    const QByteArray text =
        WithRandomJumps(QByteArray(program).replace("\r\n\r\nthen", "\r\r\nthen"), percent, 20261214, &changed);
    QElapsedTimer clock;
    clock.start();
    Rm4Document doc;
    doc.Load(text);
    qInfo("read in %lld ms", clock.elapsed());
    QCOMPARE(ExitsLeadingElsewhere(exits, ExitsByName(doc), changed), 0);
    // Every comment is read with its empty line.
    QCOMPARE(doc.NowSJIS().count("\r\n\r\nthen"), program.count("\r\n\r\nthen"));
}

void TestRm4Jumps::aNearMissJumpChangesNoBlock_data()
{
    QTest::addColumn<QByteArray>("meaning");
    QTest::addColumn<QByteArray>("text");

    using Damage = std::function<QByteArray(const QByteArray &)>;
    const Damage none = [](const QByteArray &text) { return text; };
    const Damage mark = [](const QByteArray &text) { return "\xEF\xBB\xBF" + text; };
    // One extra CR before the line the robot reads inside R: read as two
    // line ends, it would set that line apart as a section.
    const Damage crBeforeComment = [](const QByteArray &text) {
        return WithInserted(text, text.indexOf("one\r\n<medit>") + 3, '\r');
    };
    const Damage crBeforeEnables = [](const QByteArray &text) {
        return WithInserted(text, text.indexOf("\r\n<medit>\r\n\t<servoenable"), '\r');
    };
    const QByteArray twoLines = RemBeforeEnd(QStringLiteral("a\r\nb"));
    const QByteArray meditLine = RemBeforeEnd(QStringLiteral("one\r\n<medit>\r\ntwo"));
    const QByteArray pose = PoseBeforeEnd();
    const struct
    {
        const char *name;
        QByteArray program;
        qsizetype target;
        QList<std::pair<const char *, Damage>> damages;
    } targets[] = {
        {"the section after a REM", twoLines, SectionOf(twoLines, "END"), {{"as written", none}, {"a mark", mark}}},
        {"the section after a comment's <medit> line", meditLine, SectionOf(meditLine, "END"),
         {{"as written", none}, {"a mark", mark}, {"an extra CR before the <medit> line", crBeforeComment}}},
        {"the section after a POSE's servo-enable part", pose, SectionOf(pose, "END"),
         {{"as written", none}, {"a mark", mark}, {"an extra CR before the servo-enable part", crBeforeEnables}}},
        {"the end marker", twoLines, twoLines.lastIndexOf(Rm4Grammar::EndMarker.toByteArray()),
         {{"as written", none}, {"a mark", mark}}},
    };
    for (const auto &target : targets) {
        // What the program means with R's jump stale: R whole, the jump
        // leading to no block.
        const QByteArray meaning = FirstSave(WithJumpOf(target.program, "R", 0));
        for (const auto &[damage, make] : target.damages) {
            for (const int off : {-6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6}) {
                // One byte on is where the file stands after the extra CR,
                // which may as well be a byte of the comment a card
                // replaced: there the jump decides (tst_rm4lineendcounts).
                if (off == 1 && target.damages.size() == 3 && damage == target.damages.at(2).first)
                    continue;
                QTest::addRow("%s %+d, %s", target.name, off, damage)
                    << meaning << make(WithJumpOf(target.program, "R", target.target + off));
            }
        }
    }
}

void TestRm4Jumps::aNearMissJumpChangesNoBlock()
{
    QFETCH(QByteArray, meaning);
    QFETCH(QByteArray, text);
    VerifyFirstSave(text, meaning);
}

void TestRm4Jumps::jumpsThatAgreeOnAShiftAreLed_data()
{
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<bool>("led");
    // Five jumps, of B2 to B6, each off the block after it by the same
    // count: the file lost (or gained) that many bytes in B2, which no byte
    // shows, and the jumps past it agree on it.
    QTest::newRow("five jumps two bytes off") << QList<int>{2, 2, 2, 2, 2} << true;
    QTest::newRow("five jumps a byte short") << QList<int>{-1, -1, -1, -1, -1} << true;
    // Near misses that agree on nothing are stale: each leads to no block.
    QTest::newRow("five jumps off by as many counts") << QList<int>{2, -3, 4, -5, 6} << false;
}

// R leads to B1 and B1 to B2 as the file stands, whatever the five do.
void TestRm4Jumps::jumpsThatAgreeOnAShiftAreLed()
{
    QFETCH(QList<int>, offsets);
    QFETCH(bool, led);
    QList<PlannedBlock> plan{{kBlockStart, QStringLiteral("START"), {2}},
                             {kBlockRem, QStringLiteral("R"), {3}, QStringLiteral("a\r\nb")}};
    for (int i = 1; i <= 6; ++i)
        plan.append({kBlockWait, QStringLiteral("B%1").arg(i), {int(plan.size()) + 2}});
    plan.append({kBlockEnd, QStringLiteral("END"), {}});
    const QByteArray program = PlannedProgram(plan);
    QByteArray text = program;
    QByteArray meaning = program;
    for (int i = 2; i <= 6; ++i) {
        const QByteArray name = "B" + QByteArray::number(i);
        const qsizetype next = SectionOf(program, i < 6 ? "B" + QByteArray::number(i + 1) : QByteArray("END"));
        text = WithJumpOf(text, name, next + offsets.at(i - 2));
        meaning = WithJumpOf(meaning, name, 0);
    }
    QCOMPARE(FirstSave(text), led ? program : FirstSave(meaning));
}

void TestRm4Jumps::aDamageTheBytesShowLeadsTheJumpsPastIt_data()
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

void TestRm4Jumps::aDamageTheBytesShowLeadsTheJumpsPastIt()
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

void TestRm4Jumps::twoDamagesKeepEveryJump_data()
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
    // A gap with an extra empty line before a POSE one jump names as the
    // file stands, then a digit lost from a later POSE's servo-enable size,
    // which its save writes three bytes longer. Read as the editor's two
    // empty lines, the gap and that block would make the jumps past it
    // land without a shift the bytes do not show, but the jump to the
    // first POSE would lead to no block.
    const QByteArray extra = Fixture(QStringLiteral("drawn/a-gap-with-an-extra-line-before-a-pose.rm4.bin"));
    QTest::newRow("a gap with an extra line, a digit of a later servo-enable size lost")
        << extra << QByteArray(extra).remove(extra.indexOf("<servoenable size=\"17\"") + 19, 1) << QByteArray();
}

void TestRm4Jumps::twoDamagesKeepEveryJump()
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

void TestRm4Jumps::twoBytesAJumpMissesByLeadItToNoNeighbour_data()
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

void TestRm4Jumps::twoBytesAJumpMissesByLeadItToNoNeighbour()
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

void TestRm4Jumps::aDamagedAddressReadsAsOneByteMendsIt_data()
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

void TestRm4Jumps::aDamagedAddressReadsAsOneByteMendsIt()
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
void TestRm4Jumps::aDamagedAddressLeadsWhereOneByteMakesItLead_data()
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

void TestRm4Jumps::aDamagedAddressLeadsWhereOneByteMakesItLead()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    VerifyOriginalSavedAndTold(document, original);
    QVERIFY2(!document.LoadNotes().Text().contains(QStringLiteral("address 0")), qPrintable(document.LoadNotes().Text()));
}

void TestRm4Jumps::aDamagedAddressThatNamesOnlyItsOwnBlockLeadsThere()
{
    // START stands at 0x2c: its address to the REM, written shorter, names
    // START itself, and no byte put back names another block. A block's
    // own start is the one reading that leads anywhere: a loop whose
    // address lost a digit reads so too.
    const QByteArray original = Fixture(QStringLiteral("five-blocks.RM4"));
    QByteArray damaged = original;
    damaged.replace("<jump adr=\"0x00000142\"/>", "<jump adr=\"0x000002c\"/>");
    QVERIFY(damaged != original);
    Rm4Document document;
    document.Load(damaged);
    QCOMPARE(document.mBlock.at(1)->mJumpID.value(0), 1);
    QVERIFY(document.NowSJIS().contains("\r\n<jump adr=\"0x0000002c\"/>"));
    // Only its jump line differs: that clause alone tells it.
    QVERIFY2(document.LoadNotes().Text().contains(QStringLiteral("START\u201d: its Next's damaged address is read as "
                                                                 "leading to ID1 \u201cSTART\u201d."))
                 && !document.LoadNotes().Text().contains(QStringLiteral("as the editor writes them")),
             qPrintable(document.LoadNotes().Text()));
}

// A WAIT that leads to itself, its address damaged where every reading
// that leads to a block leads to it: it still does, told.
void TestRm4Jumps::aLoopsDamagedAddressStillLeadsToItsBlock_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    const QByteArray original = PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                                                {kBlockWait, QStringLiteral("LOOP"), {2}},
                                                {kBlockEnd, QStringLiteral("END"), {}}});
    const QByteArray mark = "<jump adr=\"";
    const qsizetype address = original.indexOf(mark, original.indexOf("LOOP")) + mark.size();
    QTest::newRow("its '0' lost") << original << QByteArray(original).remove(address, 1);
    // The address as it stands, a digit short, still names the WAIT.
    QTest::newRow("a '0' of its digits lost") << original << QByteArray(original).remove(address + 2, 1);
    QTest::newRow("a '0' of its digits turned into a lone LF") << original << WithReplaced(original, address + 2, '\n');
    QTest::newRow("its 'x' lost") << original << QByteArray(original).remove(address + 1, 1);
    QTest::newRow("its '0' turned into a lone CR") << original << WithReplaced(original, address, '\r');
    QTest::newRow("a '<' put before it") << original << WithInserted(original, address, '<');
    QTest::newRow("an 'x' put after its 'x'") << original << WithInserted(original, address + 2, 'x');
}

void TestRm4Jumps::aLoopsDamagedAddressStillLeadsToItsBlock()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    QVERIFY(damaged != original);
    Rm4Document document;
    document.Load(damaged);
    VerifyOriginalSavedAndTold(document, original);
    // Its jump line alone differs, a lone line end inside it too: no clause
    // tells of its other lines.
    QVERIFY2(document.LoadNotes().Text().contains(QStringLiteral("LOOP\u201d: ")) &&
                 document.LoadNotes().Text().contains(QStringLiteral("its Next's damaged address is read as leading to "
                                                                     "ID2 \u201cLOOP\u201d")) &&
                 !document.LoadNotes().Text().contains(QStringLiteral("as the editor writes them")),
             qPrintable(document.LoadNotes().Text()));
}

QTEST_GUILESS_MAIN(TestRm4Jumps)
// Empty lines put into the gap before W2, as many bytes as one or two
// blocks hold, move the blocks after them onto the addresses of blocks
// further on: as the file stands, an address names the start of another
// block than the one the other jumps count it to lead to. It leads where
// they count, and the message says so.
void TestRm4Jumps::aJumpLedOtherwiseThanTheFileStandsIsTold_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<QStringList>("clauses");
    const QByteArray original = PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                                                {kBlockWait, QStringLiteral("W1"), {3}},
                                                {kBlockWait, QStringLiteral("W2"), {4}},
                                                {kBlockWait, QStringLiteral("W3"), {5}},
                                                {kBlockWait, QStringLiteral("W4"), {6}},
                                                {kBlockEnd, QStringLiteral("END"), {}}});
    const qsizetype w2 = original.indexOf("<medit>\r\n\t<block name=\"W2\"");
    const qsizetype blockLength = original.indexOf("<medit>\r\n\t<block name=\"W3\"") - w2;
    // The WAITs are alike but for their names: each takes as many bytes.
    QCOMPARE(blockLength % 2, 0);
    const auto widened = [&](int blocks) {
        return QByteArray(original).insert(w2 - 2, QByteArray("\r\n").repeated(blockLength / 2 * blocks));
    };
    // Blocks by ID: 3 is W2, 4 is W3, 5 is W4.
    const auto named = [](int id) { return QStringLiteral("ID%1 \u201cW%2\u201d").arg(id).arg(id - 1); };
    const auto clause = [&](int block, int leadsTo, int names) {
        return QStringLiteral("%1: its Next is read as leading to %2, as the other jumps count the file; as the "
                              "file stands, its address names %3")
            .arg(named(block), named(leadsTo), named(names));
    };
    QTest::newRow("by one block") << original << widened(1) << QStringList{clause(3, 4, 3), clause(4, 5, 4)};
    // END's address, a byte short of W3's start, names no block.
    QTest::newRow("by two blocks") << original << widened(2) << QStringList{clause(4, 5, 3)};
    // A byte-order mark, or a CR put in before the gap, moves every block
    // after it too: no address names a block's start as the file stands.
    QTest::newRow("by one block, a byte-order mark before it") << original << "\xEF\xBB\xBF" + widened(1)
                                                               << QStringList();
    QTest::newRow("by one block, a CR put into the header")
        << original << widened(1).insert(original.indexOf("</medit>") + 8, '\r') << QStringList();
}

void TestRm4Jumps::aJumpLedOtherwiseThanTheFileStandsIsTold()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    QFETCH(QStringList, clauses);
    Rm4Document document;
    document.Load(damaged);
    VerifyOriginalSavedAndTold(document, original);
    const QString told = document.LoadNotes().Text();
    for (const QString &clause : clauses)
        QVERIFY2(told.contains(clause), qPrintable(told));
    QCOMPARE(told.count(QStringLiteral("as the file stands")), clauses.size());
}

// A block's one type digit lost and one of the empty lines after it: the
// jumps past it count two more lines and a digit, as the save writes them
// back. Its save is read again (a block kept as read at first), and the
// second reading puts every jump back at the address the file holds: no
// jump address is written anew, and none is told so.
void TestRm4Jumps::aJumpSavedAsTheFileHeldItIsNotWrittenAnew_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    for (const char *name : {"with-every-block-type.RM4", "drawn/a-pose-before-a-comment.rm4.bin"}) {
        const QByteArray original = Fixture(QString::fromLatin1(name));
        for (qsizetype type = original.indexOf(" type=\""); type >= 0; type = original.indexOf(" type=\"", type + 1)) {
            const qsizetype gap = original.indexOf("\r\n\r\n\r\n<medit>", type);
            const qsizetype digit = type + 7;
            // A type of one digit, lost, leaves none: the block's lines tell it.
            if (gap < 0 || original.at(digit + 1) != '"')
                continue;
            QTest::addRow("%s, the type at %lld", name, qlonglong(digit))
                << original << QByteArray(original).remove(gap, 2).remove(digit, 1);
        }
    }
}

void TestRm4Jumps::aJumpSavedAsTheFileHeldItIsNotWrittenAnew()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    QVERIFY(!document.LoadNotes().IsEmpty());
    // Counted: the jumps whose address the save writes otherwise than the
    // file holds it, each still leading to a block (address 0 is told
    // with its block). Nearly every row saves the program, every jump as
    // the file held it; a late block's Next few jumps agree on is stale.
    const QList<QByteArray> held = JumpAddressTexts(damaged);
    const QList<QByteArray> saved = JumpAddressTexts(document.NowSJIS());
    QCOMPARE(saved.size(), held.size());
    qsizetype rewritten = 0;
    for (qsizetype j = 0; j < held.size(); ++j)
        rewritten += saved.at(j) != held.at(j) && saved.at(j) != "0x00000000" ? 1 : 0;
    QCOMPARE(document.LoadNotes().JumpsRewritten(), rewritten);
    QCOMPARE(document.LoadNotes().Text().contains(QStringLiteral("jump address")), rewritten > 0);
    if (document.NowSJIS() != original)
        QVERIFY2(document.NowSJIS().contains("<jump adr=\"0x00000000\"/>"), qPrintable(document.LoadNotes().Text()));
}

#include "tst_rm4jumps.moc"
