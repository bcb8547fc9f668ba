#include "PlannedPrograms.h"
#include "Rm4SaveChecks.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/file/Rm4Grammar.h"

#include <QByteArray>
#include <QtTest>

#include <functional>

// A damage the bytes do not show (a comment's CR LF that held two line
// ends, a line inside a block that was a section) is read into a file only
// where jumps agree on it: one jump a few bytes off is what a stale jump
// looks like, and a jump that names a section as the file stands keeps
// naming it. A damage the bytes do show (a byte left in a gap, a lone CR
// inside a line) is read as what it is.
class TestRm4UnshownDamage : public QObject
{
    Q_OBJECT
private slots:
    void aByteInAGapIsAStrayByte_data();
    void aByteInAGapIsAStrayByte();
    void aLoneLineEndInsideALineIsAByteACardInserted_data();
    void aLoneLineEndInsideALineIsAByteACardInserted();
    void aNearMissJumpChangesNoBlock_data();
    void aNearMissJumpChangesNoBlock();
    void aCrInACommentMayBeAByteACardReplaced_data();
    void aCrInACommentMayBeAByteACardReplaced();
    void jumpsThatAgreeOnAShiftAreLed_data();
    void jumpsThatAgreeOnAShiftAreLed();
};

namespace {

// START, WAIT W and END, each leading to the next.
QByteArray StartWaitEnd()
{
    return PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                           {kBlockWait, QStringLiteral("W"), {3}},
                           {kBlockEnd, QStringLiteral("END"), {}}});
}

// START, REM R holding the comment, END.
QByteArray RemBeforeEnd(const QString &comment)
{
    return PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                           {kBlockRem, QStringLiteral("R"), {3}, comment},
                           {kBlockEnd, QStringLiteral("END"), {}}});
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

// Where the named block's section begins.
qsizetype SectionOf(const QByteArray &program, const QByteArray &name)
{
    return program.lastIndexOf("<medit>", program.indexOf("<block name=\"" + name + "\""));
}

QByteArray WithInserted(const QByteArray &text, qsizetype at, char byte)
{
    QByteArray out = text;
    out.insert(at, byte);
    return out;
}

} // namespace

void TestRm4UnshownDamage::aByteInAGapIsAStrayByte_data()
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

void TestRm4UnshownDamage::aByteInAGapIsAStrayByte()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, text);
    VerifyFirstSave(text, program);
}

void TestRm4UnshownDamage::aLoneLineEndInsideALineIsAByteACardInserted_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("text");

    // Comments with empty lines after the damage: the jumps past it must
    // not be landed by reading their CR LFs as two line ends each.
    const QByteArray program = PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                                               {kBlockPose, QStringLiteral("P"), {3}},
                                               {kBlockRem, QStringLiteral("R"), {4}, QStringLiteral("A\r\n\r\nB\r\n\r\nC")},
                                               {kBlockWait, QStringLiteral("W"), {5}},
                                               {kBlockRem, QStringLiteral("R2"), {6}, QStringLiteral("D\r\n\r\nE")},
                                               {kBlockEnd, QStringLiteral("END"), {}}});
    const struct
    {
        const char *name;
        qsizetype at;
    } places[] = {
        {"START's tag line", program.indexOf("arrow=", program.indexOf("name=\"START\"")) - 3},
        {"P's tag line", program.indexOf("ypos=", program.indexOf("name=\"P\"")) + 2},
        {"the digits of P's jump", JumpOf(program, "P") + 6},
        {"W's data line", program.indexOf("<wait data=", program.indexOf("name=\"W\"")) + 5},
    };
    for (const auto &place : places) {
        QTest::addRow("a CR inside %s", place.name) << program << WithInserted(program, place.at, '\r');
        QTest::addRow("an LF inside %s", place.name) << program << WithInserted(program, place.at, '\n');
    }
}

void TestRm4UnshownDamage::aLoneLineEndInsideALineIsAByteACardInserted()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, text);
    VerifyFirstSave(text, program);
}

void TestRm4UnshownDamage::aNearMissJumpChangesNoBlock_data()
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
                // replaced: there the jump decides (its own test).
                if (off == 1 && target.damages.size() == 3 && damage == target.damages.at(2).first)
                    continue;
                QTest::addRow("%s %+d, %s", target.name, off, damage)
                    << meaning << make(WithJumpOf(target.program, "R", target.target + off));
            }
        }
    }
}

void TestRm4UnshownDamage::aNearMissJumpChangesNoBlock()
{
    QFETCH(QByteArray, meaning);
    QFETCH(QByteArray, text);
    VerifyFirstSave(text, meaning);
}

void TestRm4UnshownDamage::aCrInACommentMayBeAByteACardReplaced_data()
{
    QTest::addColumn<QByteArray>("meaning");
    QTest::addColumn<QByteArray>("text");
    // A run of CRs before a comment's "<medit>" line is one line end, and
    // each CR more may be a byte of the comment a card put a CR in place
    // of: a jump that lands as the file stands keeps its block.
    const QByteArray program = RemBeforeEnd(QStringLiteral("one\r\n<medit>\r\ntwo"));
    const qsizetype lineEnd = program.indexOf("one\r\n<medit>") + 3;
    QByteArray replaced = program;
    replaced[lineEnd - 1] = '\r';
    QTest::newRow("a CR in place of the byte before the line end") << FirstSave(replaced) << replaced;
    // The same bytes as a CR put in with R's jump one byte on: the jump
    // lands as the file stands, and the CR is read as a byte the comment
    // held, which a save cannot give back: it writes the program.
    const QByteArray stale = WithInserted(WithJumpOf(program, "R", SectionOf(program, "END") + 1), lineEnd, '\r');
    QTest::newRow("a CR put in, the jump past it a byte on") << FirstSave(program) << stale;
}

void TestRm4UnshownDamage::aCrInACommentMayBeAByteACardReplaced()
{
    QFETCH(QByteArray, meaning);
    QFETCH(QByteArray, text);
    VerifyFirstSave(text, meaning);
    // Every jump leads where it did in the program.
    Rm4Document doc;
    doc.Load(text);
    for (qsizetype i = 1; i < doc.mBlock.size(); ++i) {
        for (const int id : std::as_const(doc.mBlock.at(i)->mJumpID))
            QVERIFY(id > 0);
    }
}

void TestRm4UnshownDamage::jumpsThatAgreeOnAShiftAreLed_data()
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
void TestRm4UnshownDamage::jumpsThatAgreeOnAShiftAreLed()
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

QTEST_APPLESS_MAIN(TestRm4UnshownDamage)
#include "tst_rm4unshowndamage.moc"
