#include "PlannedPrograms.h"
#include "Rm4SaveChecks.h"
#include "Rm4TestFiles.h"
#include "rm4/file/Rm4Document.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QSet>
#include <QtTest>

#include <functional>

// Jumps a program holds that name no block of it: stale ones, left where
// the editor wrote no section, and ones a card or another program changed
// at random. Neither changes a block, and neither keeps the jumps that
// agree from leading where they lead, whatever else the file's line ends
// leave open.
class TestRm4StaleJumps : public QObject
{
    Q_OBJECT
private slots:
    void staleJumpChangesNoBlock_data();
    void staleJumpChangesNoBlock();
    void jumpsThatAgreeDecide_data();
    void jumpsThatAgreeDecide();
    void aLineLeftInAGapTakesNoJump_data();
    void aLineLeftInAGapTakesNoJump();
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

} // namespace

void TestRm4StaleJumps::staleJumpChangesNoBlock_data()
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

void TestRm4StaleJumps::staleJumpChangesNoBlock()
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

void TestRm4StaleJumps::jumpsThatAgreeDecide_data()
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
void TestRm4StaleJumps::jumpsThatAgreeDecide()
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

void TestRm4StaleJumps::aLineLeftInAGapTakesNoJump_data()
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

void TestRm4StaleJumps::aLineLeftInAGapTakesNoJump()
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

QTEST_APPLESS_MAIN(TestRm4StaleJumps)
#include "tst_rm4stalejumps.moc"
