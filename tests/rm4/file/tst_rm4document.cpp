#include "PlannedPrograms.h"
#include "ProgramMeaning.h"
#include "Rm4SaveChecks.h"
#include "Rm4TestFiles.h"
#include "common/ShiftJis.h"
#include "common/DocumentFiles.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/model/MEditClass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

QByteArray JumpLine(qsizetype address)
{
    return "<jump adr=\"0x" + QByteArray::number(address, 16).rightJustified(8, '0') + "\"/>";
}

} // namespace

class TestRm4Document : public QObject
{
    Q_OBJECT
private slots:
    void canonicalFilesComeBackByteForByte_data();
    void canonicalFilesComeBackByteForByte();
    void templateSectionsAndJumps();
    void extraEmptyLineGetsTrueAddresses();
    void doubleByteNameShiftsLaterPositions();
    void jumpIntoTheMiddleOfASectionMatchesNoBlock();
    void lastSectionOfUnknownTypeIsKept();
    void middleSectionWithoutBlockTagIsKept();
    void sectionHoldingAnotherBlocksLinesKeepsThem();
    void keptSectionsFollowTheirTargets_data();
    void keptSectionsFollowTheirTargets();
    void endMarkerBecomesEofBlock();
    void endMarkerStaysTheEnd_data();
    void endMarkerStaysTheEnd();
    void aBlocksOwnWaitLineIsNoEnd_data();
    void aBlocksOwnWaitLineIsNoEnd();
    void addAfterReturnBlockKeepsAddressesTrue();
    void addWithoutSelectionGoesToEndAndAboveEof();
    void addAfterEndContinuesWithFollowingBlock();
    void redirectJumpsAway_data();
    void redirectJumpsAway();
    void deletingABlockKeepsEveryOtherExit_data();
    void deletingABlockKeepsEveryOtherExit();
    void dirtyIgnoresLetterCase();
    void dirtyAfterEdits_data();
    void dirtyAfterEdits();
    void dirtyWhenSectionsAreCutElsewhere_data();
    void dirtyWhenSectionsAreCutElsewhere();
    void saveWritesBackupAndMarksClean();
    void failedSaveStaysDirtyAndKeepsTheFile();
    void damagedProgramsSettleAfterOneSave_data();
    void damagedProgramsSettleAfterOneSave();
    void otherLineEndsLoadAsCrLf_data();
    void otherLineEndsLoadAsCrLf();
    void damagedFilesSaveAsTheirCrLfProgram_data();
    void damagedFilesSaveAsTheirCrLfProgram();
    void damagedHeadersKeepEveryJumpOnItsSection_data();
    void damagedHeadersKeepEveryJumpOnItsSection();
    void damagedBlocksSaveTheSameTwice_data();
    void damagedBlocksSaveTheSameTwice();
    void tagLinesKeepTheirBytes_data();
    void tagLinesKeepTheirBytes();
    void unreadableJumpKeepsItsPlace_data();
    void unreadableJumpKeepsItsPlace();
    void closedCommentComesBackWhole_data();
    void closedCommentComesBackWhole();
    void headerAloneIsAnEmptyProgram();
    void everySaveReadsBackTheSame_data();
    void everySaveReadsBackTheSame();
};

void TestRm4Document::canonicalFilesComeBackByteForByte_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("template") << "template.RM4";
    QTest::newRow("program with EOF") << "minimal.RM4";
    QTest::newRow("double-byte name") << "double-byte-start.RM4";
    QTest::newRow("five blocks jumping back and forth") << "five-blocks.RM4";
    QTest::newRow("blocks falling through and looping on themselves") << "polling-loop.RM4";
}

void TestRm4Document::canonicalFilesComeBackByteForByte()
{
    QFETCH(QString, fixture);
    const QByteArray bytes = Fixture(fixture);
    Rm4Document doc;
    doc.Load(bytes);
    QCOMPARE(doc.NowSJIS(), bytes);
    QVERIFY(doc.IsDirty()); // counts as changed until its first save
}

void TestRm4Document::templateSectionsAndJumps()
{
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    QCOMPARE(doc.mBlock.size(), 4);
    QList<int> positions, types;
    for (const auto &block : std::as_const(doc.mBlock)) {
        positions << block->mPos;
        types << block->mType;
    }
    QCOMPARE(positions, (QList<int>{0, 44, 168, 289}));
    QCOMPARE(types, (QList<int>{-1, 3, 4, 0}));
    QCOMPARE(doc.mBlock.at(1)->mJumpID, QList<qint32>{3});
    QCOMPARE(doc.mBlock.at(3)->mJumpID, QList<qint32>{2});
    QVERIFY(doc.mBlock.at(2)->mJumpID.isEmpty());
}

void TestRm4Document::extraEmptyLineGetsTrueAddresses()
{
    // START's jump points at END as the file lays it out; the block loses
    // its extra empty line when written, so END moves up by two bytes.
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("extra-empty-line.RM4")));
    QCOMPARE(doc.mBlock.at(1)->mJumpID, QList<qint32>{2});
    QCOMPARE(doc.NowSJIS(), Fixture(QStringLiteral("minimal.RM4")));
    VerifyAddressesTrue(doc);
}

void TestRm4Document::doubleByteNameShiftsLaterPositions()
{
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("minimal.RM4")));
    doc.mBlock.at(1)->mNameUTF = QStringLiteral("開始");
    doc.ApplyBlockPos();
    QCOMPARE(doc.mBlock.at(2)->mPos, 172);
    QCOMPARE(doc.NowSJIS(), Fixture(QStringLiteral("double-byte-start.RM4")));

    Rm4Document loaded;
    loaded.Load(Fixture(QStringLiteral("double-byte-start.RM4")));
    QCOMPARE(loaded.mBlock.at(1)->mJumpID, QList<qint32>{2});
    QCOMPARE(loaded.mBlock.at(2)->mPos, 172);
}

void TestRm4Document::jumpIntoTheMiddleOfASectionMatchesNoBlock()
{
    QByteArray bytes = Fixture(QStringLiteral("minimal.RM4"));
    bytes.replace(JumpLine(0xa8), JumpLine(0xb0));
    Rm4Document doc;
    doc.Load(bytes);
    QCOMPARE(doc.mBlock.at(1)->mJumpID, QList<qint32>{-1});
    doc.mBlock.at(2)->mNameUTF = QStringLiteral("END!");
    doc.ApplyBlockPos();
    // Kept, the address would land inside whatever section stands there
    // after the layout, or on another block: it leads to the start of the
    // file, as a jump to no block does everywhere, and reads back so.
    const QByteArray saved = doc.NowSJIS();
    QVERIFY(!saved.contains(JumpLine(0xb0)));
    QVERIFY(saved.contains(JumpLine(0)));
    Rm4Document reopened;
    reopened.Load(saved);
    QCOMPARE(reopened.NowSJIS(), saved);
}

void TestRm4Document::lastSectionOfUnknownTypeIsKept()
{
    // A garbled last block is written back as read, not replaced by the end
    // marker, and saving twice does not grow it by the trailing empty lines.
    QByteArray bytes = Fixture(QStringLiteral("template.RM4"));
    bytes.replace("name=\"POSE 0\" type=\"0\"", "name=\"POSE 0\" type=\"11\"");
    Rm4Document doc;
    doc.Load(bytes);
    QCOMPARE(doc.mBlock.last()->GetType(), QStringLiteral("Unknown 11"));
    QCOMPARE(doc.NowSJIS(), bytes);
    Rm4Document again;
    again.Load(doc.NowSJIS());
    QCOMPARE(again.NowSJIS(), bytes);
}

void TestRm4Document::middleSectionWithoutBlockTagIsKept()
{
    // A section between blocks that holds no block tag is not the end marker:
    // it must survive a save instead of being written as nothing.
    const QByteArray stray = "<medit>\r\n\t<note>keep me</note>\r\n</medit>\r\n";
    QByteArray bytes = Fixture(QStringLiteral("template.RM4"));
    bytes.insert(168, stray + "\r\n\r\n");
    Rm4Document doc;
    doc.Load(bytes);
    QCOMPARE(doc.mBlock.size(), 5);
    QCOMPARE(doc.mBlock.at(2)->GetType(), QStringLiteral("Unknown -1"));
    QVERIFY(doc.NowSJIS().contains(stray));
    VerifyAddressesTrue(doc);
}

void TestRm4Document::sectionHoldingAnotherBlocksLinesKeepsThem()
{
    // REM's opening line and two marks of its tag line damaged: its lines
    // stand in WAIT's section, which its writer would drop. WAIT keeps them
    // until its own fields change.
    QByteArray bytes = Fixture(QStringLiteral("five-blocks.RM4"));
    bytes.replace("<medit>\r\n\t<block name=\"REM\"", "<medxt>\r\n\t<block name=\"REM\"");
    const qsizetype rem = bytes.indexOf("<block name=\"REM\"");
    bytes.replace(bytes.indexOf("\" xpos=\"", rem), 8, "\" xp0s=\"");
    bytes.replace(bytes.indexOf("\" ypos=\"", rem), 8, "\" yp0s=\"");
    const QByteArray remLines = bytes.mid(bytes.indexOf("<medxt>"), bytes.indexOf("<jump", rem) - bytes.indexOf("<medxt>"));
    Rm4Document doc;
    doc.Load(bytes);
    MEditClass &wait = *doc.mBlock.at(2);
    QCOMPARE(wait.mType, kBlockWait);
    QVERIFY(doc.NowSJIS().contains(remLines));
    VerifyAddressesTrue(doc);

    wait.mWaitData = 1234;
    doc.ApplyBlockPosAfterChange(wait);
    QVERIFY(!doc.NowSJIS().contains(remLines));
    QVERIFY(doc.NowSJIS().contains("<wait data=\"1234\"/>"));
    VerifyAddressesTrue(doc);
}

void TestRm4Document::keptSectionsFollowTheirTargets_data()
{
    // A section the writer cannot regenerate, put before END and jumping to
    // POSE 0; the addresses of the file are measured with it in place.
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("a section without a block tag") << QByteArray("<medit>\r\n\t<note>keep me</note>\r\n</medit>\r\n");
    QTest::newRow("a block of an unknown type")
        << QByteArray("<medit>\r\n\t<block name=\"x\" type=\"11\" xpos=\"1\"/>\r\n</medit>\r\n");
    QTest::newRow("a block of an unknown type, its name holding <")
        << QByteArray("<medit>\r\n\t<block name=\"a<b\" type=\"11\" xpos=\"1\"/>\r\n</medit>\r\n");
}

void TestRm4Document::keptSectionsFollowTheirTargets()
{
    QFETCH(QByteArray, kept);
    const QByteArray section = kept + JumpLine(0x121) + "\r\n";
    const int shift = int(section.size()) + 4;
    QByteArray bytes = Fixture(QStringLiteral("template.RM4"));
    bytes.insert(168, section + "\r\n\r\n");
    bytes.replace(JumpLine(0x121), JumpLine(0x121 + shift));
    bytes.replace(JumpLine(0xa8), JumpLine(0xa8 + shift));
    Rm4Document doc;
    doc.Load(bytes);
    QCOMPARE(doc.mBlock.at(2)->mJumpID, QList<qint32>{4});
    // START grows, and every section after it moves.
    doc.mBlock.at(1)->mNameUTF = QStringLiteral("START");
    doc.ApplyBlockPos();
    const QByteArray saved = doc.NowSJIS();
    QVERIFY(saved.contains(kept + JumpLine(doc.mBlock.at(4)->mPos)));
    VerifyJumpsLandOnSections(saved);
    VerifyAddressesTrue(doc);
}

void TestRm4Document::endMarkerBecomesEofBlock()
{
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("minimal.RM4")));
    QCOMPARE(doc.mBlock.size(), 4);
    QCOMPARE(doc.mBlock.last()->mType, 999);
    QCOMPARE(doc.mBlock.last()->mPos, 289);
    QCOMPARE(doc.mBlock.last()->mID, 3);
}

namespace {

// A WAIT section, as a longer program's tail left after the end marker holds
// it.
QByteArray TailSection(const QByteArray &name, qint64 jump)
{
    return "<medit>\r\n\t<block name=\"" + name
           + "\" type=\"10\" xpos=\"5\" ypos=\"5\" bluearrow=\"6\" redarrow=\"6\"/>\r\n</medit>\r\n"
             "<wait data=\"50\"/>\r\n<jump adr=\"0x"
           + QByteArray::number(jump, 16).rightJustified(8, '0') + "\"/>\r\n\r\n\r\n";
}

} // namespace

void TestRm4Document::endMarkerStaysTheEnd_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QStringList>("exits");

    const QByteArray program = Fixture(QStringLiteral("minimal.RM4"));
    const QByteArray marker = "<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n";
    QVERIFY(program.endsWith("\r\n\r\n\r\n" + marker));
    const QStringList exits{QStringLiteral(":    END   , -"), QStringLiteral("   END   : -, -")};
    const qint64 tail = program.size();
    QTest::newRow("a section after the end marker") << program + TailSection("T", 0xa8) << program << exits;
    QTest::newRow("two sections after it")
        << program + TailSection("T", tail + 0x80) + TailSection("U", 0xa8) << program << exits;
    QTest::newRow("a tail closed by an end marker of its own")
        << program + TailSection("T", 0xa8) + marker << program << exits;

    // A jump of the program names the tail: it is the program's too, and
    // the end marker follows it.
    QByteArray named = program;
    const qsizetype jump = named.indexOf("<jump adr=\"") + qsizetype(qstrlen("<jump adr=\""));
    named.replace(jump, 10, "0x" + QByteArray::number(tail, 16).rightJustified(8, '0'));
    const QStringList namedExits{QStringLiteral(": T, -"), QStringLiteral("   END   : -, -"),
                                 QStringLiteral("T:    END   , -")};
    QTest::newRow("a jump names the section after it") << named + TailSection("T", 0xa8) << QByteArray() << namedExits;
}

void TestRm4Document::endMarkerStaysTheEnd()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, saved);
    QFETCH(QStringList, exits);
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(doc.mBlock.last()->mType, int(kBlockEof));
    QCOMPARE(ExitsByName(doc), exits);
    const QByteArray save = doc.NowSJIS();
    QVERIFY(save.endsWith("\r\n\r\n\r\n<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n"));
    if (!saved.isEmpty())
        QCOMPARE(save, saved);
    VerifyJumpsLandOnSections(save);
    VerifySaveSettles(text);
}

void TestRm4Document::aBlocksOwnWaitLineIsNoEnd_data()
{
    QTest::addColumn<QByteArray>("text");

    // A POSE's wait line is the end marker's line; blocks follow it. A
    // damaged line end before it leaves an empty line, which would make it
    // an end marker with the rest of the program after it.
    const QByteArray program = Fixture(QStringLiteral("polling-loop.RM4"));
    const QByteArray speedLine = "0x0019</mem_w>\r\n<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n<medit>";
    const qsizetype wait = program.indexOf(speedLine) + qsizetype(qstrlen("0x0019</mem_w>\r\n"));
    QVERIFY(wait > 0);
    const auto with = [&program](qsizetype at, qsizetype length, const QByteArray &bytes) {
        return QByteArray(program).replace(at, length, bytes);
    };
    QTest::newRow("an LF put before it") << with(wait, 0, "\n");
    QTest::newRow("a CR put before it") << with(wait, 0, "\r");
    QTest::newRow("its line end two lone CRs") << with(wait - 1, 1, "\r");
    QTest::newRow("the speed line's last byte an LF") << with(wait - 3, 1, "\n");
}

void TestRm4Document::aBlocksOwnWaitLineIsNoEnd()
{
    QFETCH(QByteArray, text);
    VerifyFirstSave(text, Fixture(QStringLiteral("polling-loop.RM4")));
}

void TestRm4Document::addAfterReturnBlockKeepsAddressesTrue()
{
    // POSE 0 returns instead of jumping; a block added after it gives it a
    // jump line, which moves the new block 26 bytes further down.
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    const auto pose = doc.mBlock.at(3);
    pose->mReturn = true;
    pose->mJump.clear();
    pose->mJumpID.clear();
    doc.ApplyBlockPos();
    QCOMPARE(pose->mBlockSJISx.size(), 1143);

    const auto added = doc.AddNewBlock(0, QStringLiteral("POSE 1"), pose);
    QCOMPARE(added->mID, 4);
    QCOMPARE(added->mPos, 0x5b6);
    QCOMPARE(doc.NowSJIS().mid(0x5b6, 9), QByteArray("<medit>\r\n"));
    QCOMPARE(pose->mJumpID, QList<qint32>{4});
    QVERIFY(pose->mBlockSJISx.contains(JumpLine(0x5b6)));
    QCOMPARE(added->mJumpID, QList<qint32>{1}); // POSE 0 was the last block
    VerifyAddressesTrue(doc);
}

void TestRm4Document::addWithoutSelectionGoesToEndAndAboveEof()
{
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("minimal.RM4")));
    const auto added = doc.AddNewBlock(10, QStringLiteral("WAIT"), nullptr);
    QCOMPARE(doc.mBlock.size(), 5);
    QCOMPARE(doc.mBlock.at(3), added);
    QCOMPARE(doc.mBlock.last()->mType, 999);
    QCOMPARE(added->mJumpID, QList<qint32>{2}); // the END block
    QVERIFY(added->mBlockSJISx.contains(JumpLine(168)));
    VerifyAddressesTrue(doc);
}

void TestRm4Document::addAfterEndContinuesWithFollowingBlock()
{
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    const auto end = doc.mBlock.at(2);
    const auto added = doc.AddNewBlock(9, QStringLiteral("REM"), end);
    QCOMPARE(end->mJumpID, QList<qint32>{added->mID});
    QCOMPARE(added->mJumpID, QList<qint32>{3}); // POSE 0 followed END
    QVERIFY(!end->mBlockSJISx.contains("<jump")); // END writes no jump line
    VerifyAddressesTrue(doc);
}

void TestRm4Document::redirectJumpsAway_data()
{
    // The template: START (ID 1) -> POSE 0 (ID 3) -> END (ID 2).
    QTest::addColumn<QList<int>>("order"); // block IDs in block order
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("startNext");
    QTest::addColumn<int>("poseNext");
    QTest::newRow("a block with a jump hands on its Next") << QList<int>{1, 2, 3} << 3 << 2 << -9;
    QTest::newRow("a block without jumps hands on its follower") << QList<int>{1, 2, 3} << 2 << 3 << 3;
    QTest::newRow("the last block without jumps hands on ID 1") << QList<int>{1, 3, 2} << 2 << 3 << 1;
}

void TestRm4Document::redirectJumpsAway()
{
    QFETCH(QList<int>, order);
    QFETCH(int, deleted);
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    QList<Rm4Document::Block> blocks;
    for (int id : order)
        blocks << doc.mBlock.at(id);
    doc.SetBlockOrder(blocks);
    doc.RedirectJumpsAway(*blocks.at(order.indexOf(deleted)));
    const auto next = [&](int id) {
        const auto &jumps = blocks.at(order.indexOf(id))->mJumpID;
        return jumps.isEmpty() ? -9 : jumps.first();
    };
    QTEST(next(1), "startNext");
    if (deleted != 3)
        QTEST(next(3), "poseNext");
}

void TestRm4Document::deletingABlockKeepsEveryOtherExit_data()
{
    // START -> A -> POLL, a Comp whose Next loops on itself and whose False
    // falls through to B; B falls through to HOLD, a WAIT that loops on
    // itself; C -> END. Exits by place, as in ExitsByPlace.
    QTest::addColumn<int>("deleted"); // ID
    QTest::addColumn<QStringList>("exits");
    QTest::newRow("POLL: A goes on to B, not to POLL's own ID")
        << 4 << QStringList{"1: 3, -", "2: ends", "3: 4, -", "4: 5, -", "5: 5, -", "6: 2, -", "7: ends"};
    QTest::newRow("HOLD: B, falling into it, goes on to C")
        << 6 << QStringList{"1: 3, -", "2: ends", "3: 4, -", "4: 4, 5", "5: 6, -", "6: 2, -", "7: ends"};
    QTest::newRow("B: POLL's False, falling into it, goes on to HOLD")
        << 5 << QStringList{"1: 3, -", "2: ends", "3: 4, -", "4: 4, 5", "5: 5, -", "6: 2, -", "7: ends"};
}

void TestRm4Document::deletingABlockKeepsEveryOtherExit()
{
    QFETCH(int, deleted);
    QFETCH(QStringList, exits);
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("polling-loop.RM4")));
    const auto block = doc.mBlock.at(deleted);
    doc.RedirectJumpsAway(*block);
    doc.mBlock.removeOne(block);
    doc.ApplyBlockOrder();
    QCOMPARE(ExitsByPlace(RowsOf(doc)), exits);
    VerifySavedMeaning(exits, doc.NowSJIS());
}

void TestRm4Document::dirtyIgnoresLetterCase()
{
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    doc.MarkSaved();
    QVERIFY(!doc.IsDirty());
    doc.mBlock.at(3)->mNameUTF = QStringLiteral("pose 0");
    doc.ApplyBlockPos();
    QVERIFY(!doc.IsDirty());
    doc.mBlock.at(3)->mNameUTF = QStringLiteral("POSE 9");
    doc.ApplyBlockPos();
    QVERIFY(doc.IsDirty());
}

void TestRm4Document::dirtyAfterEdits_data()
{
    // Steps, each followed by the dirty test: name:i:text, speed:i:value,
    // swap:i (block i with i + 1), delete:i, full (every block regenerated),
    // save. Blocks: 1 START, 2 END, 3 POSE 0, 4 WAIT "AB", 5 REM "C".
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("dirty"); // c clean, d dirty, one per step

    QTest::newRow("nothing changed") << "full" << "c";
    QTest::newRow("renamed, then back") << "name:3:歩く name:3:POSE_0" << "dc";
    QTest::newRow("letter case only") << "name:3:pose_0 name:5:c" << "cc";
    QTest::newRow("one block changed") << "speed:3:40" << "d";
    QTest::newRow("one block changed and back") << "speed:3:40 speed:3:10" << "dc";
    QTest::newRow("moved up, then down again") << "swap:3 swap:3" << "dc";
    QTest::newRow("moved past two and back") << "swap:3 swap:4 swap:4 swap:3" << "dddc";
    QTest::newRow("deleted") << "delete:4" << "d";
    QTest::newRow("saved after a change, then changed back") << "name:3:X save name:3:POSE_0" << "dcd";
    // Same total length, cut into other sections: only the whole texts tell.
    QTest::newRow("lengths traded between blocks") << "name:4:A name:5:CD" << "dd";
    QTest::newRow("lengths traded and back") << "name:4:A name:5:CD name:4:AB name:5:C" << "dddc";
    // Texts Shift-JIS cannot give back are held as texts, not as bytes.
    QTest::newRow("a name Shift-JIS cannot write, then back") << "name:4:😀 name:4:AB" << "dc";
    // Written as the same bytes, but the text is another one.
    QTest::newRow("a character Shift-JIS cannot write, then its stand-in") << "name:4:A한 save name:4:A?" << "dcd";
    QTest::newRow("a backslash in a name") << "name:4:A\\B save name:4:AB name:4:a\\b" << "dcdc";
    QTest::newRow("saved with a name Shift-JIS cannot write") << "name:3:한글 save full name:3:한글" << "dccc";
}

void TestRm4Document::dirtyAfterEdits()
{
    QFETCH(QString, steps);
    QFETCH(QString, dirty);
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    doc.mBlock.at(3)->mNameUTF = QStringLiteral("POSE_0");
    doc.ApplyBlockPosAfterChange(*doc.mBlock.at(3));
    doc.AddNewBlock(kBlockWait, QStringLiteral("AB"), nullptr);
    doc.AddNewBlock(kBlockRem, QStringLiteral("C"), nullptr);
    QVERIFY(doc.IsDirty()); // never saved
    doc.MarkSaved();
    QVERIFY(!doc.IsDirty());

    const QStringList list = steps.split(u' ');
    QCOMPARE(list.size(), dirty.size());
    for (int k = 0; k < list.size(); ++k) {
        const QStringList word = list.at(k).split(u':');
        const int i = word.value(1).toInt();
        if (word.at(0) == QLatin1String("name")) {
            doc.mBlock.at(i)->mNameUTF = word.at(2);
            doc.ApplyBlockPosAfterChange(*doc.mBlock.at(i));
        } else if (word.at(0) == QLatin1String("speed")) {
            doc.mBlock.at(i)->mSpeed = quint16(word.at(2).toInt());
            doc.ApplyBlockPosAfterChange(*doc.mBlock.at(i));
        } else if (word.at(0) == QLatin1String("swap")) {
            QList<Rm4Document::Block> order = doc.mBlock.mid(1);
            order.swapItemsAt(i - 1, i);
            doc.SetBlockOrder(order);
            doc.ApplyBlockOrder();
        } else if (word.at(0) == QLatin1String("delete")) {
            doc.RedirectJumpsAway(*doc.mBlock.at(i));
            doc.mBlock.removeAt(i);
            doc.ApplyBlockOrder();
        } else if (word.at(0) == QLatin1String("full")) {
            doc.ApplyBlockPos();
        } else if (word.at(0) == QLatin1String("save")) {
            doc.MarkSaved();
        } else {
            QFAIL(qPrintable(list.at(k)));
        }
        // Asked twice: the second answer comes from what the first found.
        QVERIFY2(doc.IsDirty() == (dirty.at(k) == u'd'), qPrintable(list.at(k)));
        QVERIFY2(doc.IsDirty() == (dirty.at(k) == u'd'), qPrintable(list.at(k)));
    }
}

void TestRm4Document::dirtyWhenSectionsAreCutElsewhere_data()
{
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QStringList>("now");
    QTest::addColumn<int>("savedForm");
    QTest::addColumn<int>("nowForm");
    QTest::addColumn<bool>("dirty");
    // The gap between sections can stand inside a section (a Comp's text
    // holds one), so the same text can be cut at another place.
    const QString gap = QStringLiteral("\r\n\r\n");
    struct Case
    {
        const char *name;
        QStringList saved;
        QStringList now;
        bool dirty;
    };
    const Case cases[] = {
        {"the same text, cut elsewhere", {"<medit>A" + gap + "B", "C"}, {"<medit>A", "B" + gap + "C"}, false},
        {"cut elsewhere, letter case differs", {"<medit>A" + gap + "B", "C"}, {"<medit>a", "b" + gap + "C"}, false},
        {"cut elsewhere, one letter differs", {"<medit>A" + gap + "B", "C"}, {"<medit>A", "B" + gap + "D"}, true},
        {"same lengths, other letters", {"<medit>AB", "C"}, {"<medit>AX", "C"}, true},
        {"same lengths, other letter case", {"<medit>AB", "C"}, {"<medit>ab", "c"}, false},
        {"one section more, as long", {"<medit>ABCDEF"}, {"<medit>A", "F"}, true},
        {"one of two equal sections gone", {"<medit>A", "<medit>A"}, {"<medit>A"}, true},
        {"the middle one of three gone", {"<medit>A", "<medit>B", "<medit>A"}, {"<medit>A", "<medit>A"}, true},
        {"a section more", {"<medit>A"}, {"<medit>A", "<medit>A"}, true},
        {"double-byte, letter case", {"<medit>名前 Ab"}, {"<medit>名前 aB"}, false},
        {"double-byte, other letters", {"<medit>名前 Ab"}, {"<medit>名札 Ab"}, true},
    };
    // Held as texts (0) or only as the Shift-JIS bytes that give them back (1).
    for (const Case &c : cases) {
        for (int savedForm : {0, 1}) {
            for (int nowForm : {0, 1})
                QTest::addRow("%s, forms %d %d", c.name, savedForm, nowForm)
                    << c.saved << c.now << savedForm << nowForm << c.dirty;
        }
    }
}

void TestRm4Document::dirtyWhenSectionsAreCutElsewhere()
{
    QFETCH(QStringList, saved);
    QFETCH(QStringList, now);
    QFETCH(int, savedForm);
    QFETCH(int, nowForm);
    // Sections of fixed text with no jumps keep the text they were given.
    const auto blocksOf = [](const QStringList &texts, int form) {
        QList<Rm4Document::Block> blocks;
        for (const QString &text : texts) {
            auto block = std::make_shared<MEditClass>();
            if (form == 0)
                block->mBlockUTF = block->mBlockUTFx = text;
            block->mBlockSJIS = block->mBlockSJISx = ToSJIS(text);
            block->mBlockTextLength = text.size();
            blocks << block;
        }
        return blocks;
    };
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    doc.SetBlockOrder(blocksOf(saved, savedForm));
    doc.ApplyBlockOrder();
    doc.MarkSaved();
    QVERIFY(!doc.IsDirty());
    doc.SetBlockOrder(blocksOf(now, nowForm));
    doc.ApplyBlockOrder();
    QTEST(doc.IsDirty(), "dirty");
    QTEST(doc.IsDirty(), "dirty");
}

void TestRm4Document::saveWritesBackupAndMarksClean()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PROG.RM4"));
    const QByteArray old = Fixture(QStringLiteral("extra-empty-line.RM4"));
    QVERIFY(WriteFile(path, old));

    Rm4Document doc;
    doc.Load(old);
    QVERIFY(doc.SaveTo(path, true));
    QVERIFY(!doc.IsDirty());
    QCOMPARE(ReadFile(path), Fixture(QStringLiteral("minimal.RM4")));
    QCOMPARE(ReadFile(dir.filePath(QStringLiteral("PROGx.RM4"))), old);

    // A second save backs up what the first one wrote.
    QVERIFY(doc.SaveTo(path, true));
    QCOMPARE(ReadFile(dir.filePath(QStringLiteral("PROGx.RM4"))), Fixture(QStringLiteral("minimal.RM4")));
}

void TestRm4Document::failedSaveStaysDirtyAndKeepsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PROG.RM4"));
    const QByteArray old = Fixture(QStringLiteral("extra-empty-line.RM4"));
    QVERIFY(WriteFile(path, old));

    FailingDocumentFiles failing(path);
    Rm4Document doc;
    doc.Load(old);
    QVERIFY(!doc.SaveTo(path, true));
    QVERIFY(doc.IsDirty());
    QCOMPARE(ReadFile(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"PROG.RM4", "PROGx.RM4"}));
}

namespace {

const QByteArray kHeader = "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\n\r\n";
const QByteArray kStart = "<medit>\r\n\t<block name=\"\" type=\"3\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" "
                          "redarrow=\"0\"/>\r\n</medit>\r\n\r\n\r\n";
const QByteArray kEnd = "<medit>\r\n\t<block name=\"E\" type=\"4\" xpos=\"50\" ypos=\"800\" bluearrow=\"6\" "
                        "redarrow=\"6\"/>\r\n</medit>\r\n<return/>\r\n\r\n\r\n";
const QByteArray kEof = "<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n";

// The template's START -> POSE 0 -> END, then the end marker.
QByteArray TemplateWithEof()
{
    return Fixture(QStringLiteral("template.RM4")) + kEof;
}

// The text with the line ends of lines first..last (0-based) replaced; a
// line keeps whatever line end it had outside that range.
QByteArray WithLineEnds(const QByteArray &text, int first, int last, const QByteArray &end)
{
    const QList<QByteArray> lines = text.split('\n');
    QByteArray out;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        const bool crLf = line.endsWith('\r');
        if (crLf)
            line.chop(1);
        out += line + (i >= first && i <= last ? end : crLf ? QByteArray("\r\n") : QByteArray("\n"));
    }
    return out + lines.last();
}

struct NamedText
{
    const char *name;
    QByteArray text;
};

struct SavedText
{
    const char *name;
    QByteArray text;
    QByteArray saved; // what the first save writes
};

struct SettlingText
{
    const char *name;
    QByteArray text;
    QList<int> types;
    QByteArrayList kept;
    QByteArrayList absent;
};

// Where END stands in the programs of ProgramEndingWith.
const int kEndAt = int(kHeader.size() + kStart.size());

// START, END, a block of the type jumping to END, and the end marker.
QByteArray ProgramEndingWith(int type, const std::function<void(MEditClass &)> &fill)
{
    MEditClass block(QStringLiteral("B"), type, 3, 2);
    block.mTypeXYpos =
        QStringLiteral("\" type=\"%1\" xpos=\"5\" ypos=\"5\" bluearrow=\"6\" redarrow=\"6\"/>").arg(type);
    fill(block);
    block.mJump = QList<qint32>(block.mJump.size(), kEndAt);
    return kHeader + kStart + kEnd + ToSJIS(block.MakeBlockData()) + "\r\n\r\n" + kEof;
}

QList<SettlingText> DamagedPrograms()
{
    // START jumps to END at 0x00a9; its tag is one byte longer than written.
    QByteArray blankClose = kHeader
                            + "<medit>\r\n\t<block name=\"\" type=\"3\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" "
                              "redarrow=\"0\" />\r\n</medit>\r\n<jump adr=\"0x000000a9\"/>\r\n\r\n\r\n"
                            + kEnd + kEof;
    QByteArray pose = Fixture(QStringLiteral("template.RM4"));
    pose.replace("name=\"POSE 0\"", "name=\"x type=\"4\"");
    const QByteArray bareComp = "<medit>\r\n\t<block name=\"c\" type=\"1\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" "
                                "redarrow=\"6\"/>\r\n</medit>\r\n";
    const QByteArray stray = "<medit>\r\n\t<note>keep me</note>\r\n</medit>\r\n";
    // Compares 0x0f04 with 12; neither exit has a jump element.
    const QByteArray compWithoutJumps =
        "<medit>\r\n\t<block name=\"c\" type=\"1\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"6\"/>\r\n"
        "\t<varcalc size=\"2\" data=\"786432\" adr=\"0x0f04\">\r\n\t\t<vconst data=\"65548\"/>\r\n"
        "\t\t<vaddress size=\"2\" adr=\"0x0f00\"/>\r\n\t\t<flagconst data=\"1\"/>\r\n\r\n\t</varcalc>\r\n"
        "</medit>\r\n<calc>\r\n\t<mem_r size=\"2\" adr=\"0x0f04\"/>\r\n\t<const data=\"12\"/>\r\n\t<sub/>\r\n"
        "\t<eq/>\r\n</calc>\r\n\r\n\r\n";
    return {
        {"tag closed by a blank and />", blankClose, {-1, 3, 4, 999},
         {"redarrow=\"0\"/>\r\n</medit>\r\n<jump adr=\"0x000000a8\"/>\r\n\r\n\r\n<medit>"}, {"/>\"/>", "0x000000a9"}},
        {"name holding a type attribute", pose, {-1, 3, 4, 0},
         {"name=\"x type=\"4\" type=\"0\" xpos=\"491\"", "\t0x0000,0x0064,0x0000,0x0064", "0x00aa,0x004b"}, {}},
        {"Comp without operands or jumps", kHeader + kStart + bareComp + "\r\n\r\n" + kEnd + kEof,
         {-1, 3, 1, 4, 999}, {bareComp + "\r\n\r\n<medit>"}, {"varcalc", "<jump"}},
        // A Comp writes its Next line in any case: it jumps to the block the
        // list shows after it, not to address 0.
        {"Comp with operands, without jumps", kHeader + kStart + compWithoutJumps + kEnd + kEof,
         {-1, 3, 1, 4, 999}, {"\t<eq/>\r\n\t<jump adr=\"0x"}, {"<jump adr=\"0x00000000\"/>"}},
        // Cut off, right after its last line or inside it: the end marker
        // closes the program.
        {"last section without a block tag", kHeader + kStart + kEnd + stray, {-1, 3, 4, -1, 999},
         {stray + "\r\n\r\n" + kEof}, {}},
        {"last section without a block tag, no final line end", kHeader + kStart + kEnd + stray.chopped(2),
         {-1, 3, 4, -1, 999}, {stray + "\r\n\r\n" + kEof}, {}},
        {"empty file", QByteArray(), {-1}, {}, {}},
        {"<medit> alone", QByteArray("<medit>"), {-1}, {"<medit>"}, {}},
        // Cut off right after the next block's opening line: the file holds
        // nothing of that block, and the line is left out.
        {"ends in an empty line and <medit>", kHeader + kStart + kEnd.chopped(2) + "<medit>", {-1, 3, 4, 999},
         {"<return/>\r\n\r\n\r\n" + kEof}, {"<medit>\r\n\r\n\r\n" + kEof}},
        {"end marker without a final line end", kHeader + kStart + kEnd + kEof.chopped(6), {-1, 3, 4, 999}, {kEof},
         {}},
    };
}

QList<NamedText> OtherLineEnds()
{
    const QByteArray crLf = Fixture(QStringLiteral("template.RM4"));
    return {
        {"LF only", QByteArray(crLf).replace("\r\n", "\n")},
        {"CR only", QByteArray(crLf).replace("\r\n", "\r")},
        {"byte-order mark", "\xEF\xBB\xBF" + crLf},
        {"byte-order mark and LF only", "\xEF\xBB\xBF" + QByteArray(crLf).replace("\r\n", "\n")},
    };
}

// Files a text editor or a transfer touched after a save of this program;
// their jumps were measured on the CR LF text.
QList<NamedText> DamagedLineEnds()
{
    // Lines 9, 10 are the gap after START, 31, 32 the gap before the end
    // marker, 34, 35 the end of the file.
    const QByteArray crLf = TemplateWithEof();
    const QByteArray mark = "\xEF\xBB\xBF";
    return {
        {"a lone LF in the gap after a section", WithLineEnds(crLf, 9, 9, "\n")},
        {"a lone CR in the gap after a section", WithLineEnds(crLf, 10, 10, "\r")},
        {"a lone CR in the gap before the end marker", WithLineEnds(crLf, 31, 31, "\r")},
        {"a lone LF before the end marker", WithLineEnds(crLf, 32, 32, "\n")},
        {"one block and its gap in LF, as an editor left it", WithLineEnds(crLf, 5, 10, "\n")},
        {"LF and CR lines among CR LF ones", WithLineEnds(WithLineEnds(crLf, 3, 4, "\n"), 15, 16, "\r")},
        {"LF CR taken as two line ends",
         QByteArray(crLf).replace("0x00000121\"/>\r\n\r\n\r\n", "0x00000121\"/>\r\n\n\r")},
        {"two byte-order marks", mark + mark + crLf},
        {"three byte-order marks, LF only", mark + mark + mark + QByteArray(crLf).replace("\r\n", "\n")},
        // CR CR LF is what a program writing a CR LF text in text mode leaves.
        {"a stray CR before the line end of the last block's speed line",
         QByteArray(crLf).replace("0x000a</mem_w>\r\n", "0x000a</mem_w>\r\r\n")},
        {"every line end written as CR CR LF", QByteArray(crLf).replace("\r\n", "\r\r\n")},
        {"every line end written as CR CR CR LF", QByteArray(crLf).replace("\r\n", "\r\r\r\n")},
    };
}

// Headers whose line ends were never CR LF: their jumps were measured on
// the bytes as they stand, and a save that writes the header in CR LF moves
// every section after it.
QList<SavedText> DamagedHeaders()
{
    const QByteArray crLf = TemplateWithEof();
    const auto movedBy = [&crLf](const QByteArray &header, int shift) {
        QByteArray text = QByteArray(crLf).replace(kHeader.chopped(4), header);
        text.replace("0x00000121", "0x" + QByteArray::number(0x121 + shift, 16).rightJustified(8, '0'));
        return text.replace("0x000000a8", "0x" + QByteArray::number(0xa8 + shift, 16).rightJustified(8, '0'));
    };
    return {
        {"header in LF only", movedBy("<medit>\n\t<format data=\"1\"/>\n</medit>\n", -3), crLf},
        // The closing line the LF split is written whole.
        {"a lone CR and a lone LF in the header", movedBy("<medit>\r\n\t<format data=\"1\"/>\r<\n/medit>\r\n", 0),
         movedBy("<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n", 0)},
    };
}

// What follows a block's tag on its line is kept, its "<" written "&lt;";
// a tag value without its closing quote ends with the number it holds.
QList<SavedText> DamagedBlocks()
{
    // The damaged block is the last one, so no address before it moves.
    const QByteArray poseTag = "redarrow=\"6\"/>\r\n</medit>\r\n<mem_w";
    const QByteArray pose = TemplateWithEof();
    const auto tagTail = [&](const QByteArray &tail, const QByteArray &close = "/>") {
        return QByteArray(pose).replace(poseTag, "redarrow=\"6\"" + close + tail + poseTag.mid(14));
    };
    const auto tailKept = [&](const QByteArray &tail) {
        return QByteArray(pose).replace(poseTag, "redarrow=\"6\"/>" + QByteArray(tail).replace("<", "&lt;")
                                                     + poseTag.mid(14));
    };
    const QByteArray poseAttributes = "ypos=\"740\" bluearrow=\"6\" redarrow=\"6\"/>";
    const auto poseTagAs = [&](const QByteArray &attributes) {
        return QByteArray(pose).replace(poseAttributes, attributes);
    };

    const auto program = ProgramEndingWith;
    const auto unclosed = [](QByteArray text, const QByteArray &value) {
        return text.replace(value + "\"/>", value);
    };
    const QByteArray read = program(kBlockRead, [](MEditClass &b) {
        b.mExecFile = QStringLiteral("DATA.LOG");
        b.mCalcVar[2] = QStringLiteral("0x0ff2");
    });
    const QByteArray call = program(kBlockCall, [](MEditClass &b) { b.mExecFile = QStringLiteral("SUB.RM4"); });
    const QByteArray calc = program(kBlockCalc, [](MEditClass &b) {
        b.mCalcType = 1; // a constant, written without its operator
        b.mCalcVar[0] = QStringLiteral("3");
        b.mCalcVar[2] = QStringLiteral("0x0f00");
        b.mCalcSize[2] = 2;
    });
    const QByteArray comp = program(kBlockComp, [](MEditClass &b) {
        b.mCalcType = 1;
        b.mCalcOpeNum = 2;
        b.mCalcVar[0] = QStringLiteral("0x0f04");
        b.mCalcVar[1] = QStringLiteral("12");
        b.mCalcSize[0] = 2;
        b.mJump = {0, 0};
    });
    // A START whose tag line holds the jump a program once wrote there.
    const QByteArray startTag = "redarrow=\"0\"/>\r\n</medit>";
    const QByteArray startTail = " <jump adr=\"0x00000010\"/>";
    return {
        {"a POSE image marker after the tag", tagTail(" <mem_w size=\"2\" adr=\"0x0a00\">", ">"),
         tailKept(" <mem_w size=\"2\" adr=\"0x0a00\">")},
        {"a POSE image marker after the closed tag", tagTail(" <MEM_W size=\"2\" adr=\"0x0a00\">"),
         tailKept(" <MEM_W size=\"2\" adr=\"0x0a00\">")},
        {"a jump after the tag", tagTail(" <jump adr=\"0x00000010\"/>"), tailKept(" <jump adr=\"0x00000010\"/>")},
        {"an open jump after the tag", tagTail(" <jump adr=\""), tailKept(" <jump adr=\"")},
        {"a wait and a return after the tag", tagTail("<return/><wait size=\"1\" adr=\"0x0b43\"/>"),
         tailKept("<return/><wait size=\"1\" adr=\"0x0b43\"/>")},
        {"a jump after the tag of a block that is not the last",
         QByteArray(pose)
             .replace(startTag, "redarrow=\"0\"/>" + startTail + "\r\n</medit>")
             .replace("0x00000121", "0x0000013a")
             .replace("0x000000a8", "0x000000c1"),
         QByteArray(pose)
             .replace(startTag, "redarrow=\"0\"/> &lt;jump adr=\"0x00000010\"/>\r\n</medit>")
             .replace("0x00000121", "0x0000013d")
             .replace("0x000000a8", "0x000000c4")},
        {"a jump after the tag of a block kept as read",
         QByteArray(pose)
             .replace(startTag, "redarrow=\"0\"/>" + startTail + "\r\n</medit>")
             .replace("name=\"\" type=\"3\" ", "name=\"\" ")
             .replace("0x00000121", "0x00000131")
             .replace("0x000000a8", "0x000000b8"),
         QByteArray(pose)
             .replace(startTag, "redarrow=\"0\"/> &lt;jump adr=\"0x00000010\"/>\r\n</medit>")
             .replace("name=\"\" type=\"3\" ", "name=\"\" ")
             .replace("0x00000121", "0x00000134")
             .replace("0x000000a8", "0x000000bb")},
        {"a tag value never closed", poseTagAs("ypos=\"740 />"), poseTagAs("ypos=\"740\"/>")},
        {"a tag value never closed, then a jump", poseTagAs("ypos=\"740 <jump adr=\"0x10\"/>"),
         poseTagAs("ypos=\"740\"/> &lt;jump adr=\"0x10\"/>")},
        {"a tag value closed by >", poseTagAs("ypos=\"740>"), poseTagAs("ypos=\"740\"/>")},
        {"a Read address without its closing quote", unclosed(read, "adr=\"0x0ff2"), read},
        {"a Call file name without its closing quote", unclosed(call, "SUB.RM4"), call},
        {"a Calc result address without its closing quote", unclosed(calc, "<mem_w size=\"2\" adr=\"0x0f00"), calc},
        {"a Comp operand address without its closing quote", unclosed(comp, "<mem_r size=\"2\" adr=\"0x0f04"), comp},
        {"a Comp constant without its closing quote", unclosed(comp, "<const data=\"12"), comp},
    };
}

// A program of a header and one POSE block, without START or end marker;
// the POSE jumps to itself.
QByteArray HeaderAndOnePose()
{
    const QByteArray crLf = Fixture(QStringLiteral("template.RM4"));
    QByteArray text = kHeader + crLf.mid(crLf.indexOf("<medit>\r\n\t<block name=\"POSE 0\""));
    return text.replace("0x000000a8", "0x0000002c");
}

} // namespace

void TestRm4Document::damagedProgramsSettleAfterOneSave_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QByteArrayList>("kept");
    QTest::addColumn<QByteArrayList>("absent");
    for (const SettlingText &row : DamagedPrograms())
        QTest::newRow(row.name) << row.text << row.types << row.kept << row.absent;
}

void TestRm4Document::damagedProgramsSettleAfterOneSave()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, types);
    QFETCH(QByteArrayList, kept);
    QFETCH(QByteArrayList, absent);

    Rm4Document first;
    first.Load(text);
    const QByteArray saved = first.NowSJIS();
    for (const QByteArray &piece : kept)
        QVERIFY2(saved.contains(piece), saved.constData());
    for (const QByteArray &piece : absent)
        QVERIFY2(!saved.contains(piece), saved.constData());
    VerifyAddressesTrue(first);

    Rm4Document second;
    second.Load(saved);
    QCOMPARE(TypesOf(second), types);
    QCOMPARE(second.NowSJIS(), saved);
    for (int i = 1; i < first.mBlock.size(); ++i)
        QCOMPARE(second.mBlock.at(i)->mJumpID, first.mBlock.at(i)->mJumpID);
}

void TestRm4Document::otherLineEndsLoadAsCrLf_data()
{
    QTest::addColumn<QByteArray>("text");
    for (const NamedText &row : OtherLineEnds())
        QTest::newRow(row.name) << row.text;
}

void TestRm4Document::otherLineEndsLoadAsCrLf()
{
    // The jumps were measured on the CR LF text: they find their sections
    // again once the line ends are CR LF and the mark is gone.
    QFETCH(QByteArray, text);
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(TypesOf(doc), (QList<int>{-1, 3, 4, 0}));
    QCOMPARE(doc.mBlock.at(1)->mJumpID, QList<qint32>{3});
    QCOMPARE(doc.mBlock.at(3)->mJumpID, QList<qint32>{2});
    QCOMPARE(doc.NowSJIS(), Fixture(QStringLiteral("template.RM4")));
}

void TestRm4Document::damagedFilesSaveAsTheirCrLfProgram_data()
{
    QTest::addColumn<QByteArray>("text");
    for (const NamedText &row : DamagedLineEnds())
        QTest::newRow(row.name) << row.text;
}

void TestRm4Document::damagedFilesSaveAsTheirCrLfProgram()
{
    // A file a text editor touched loads as the sections its CR LF form has,
    // so the first save gives back that program and is final.
    QFETCH(QByteArray, text);
    QByteArray firstSave;
    QList<int> types;
    const QByteArray secondSave = SavedTwice(text, &firstSave, &types);
    QCOMPARE(types, (QList<int>{-1, 3, 4, 0, 999}));
    QCOMPARE(firstSave, TemplateWithEof());
    QCOMPARE(secondSave, firstSave);
}

void TestRm4Document::damagedHeadersKeepEveryJumpOnItsSection_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("saved");
    for (const SavedText &row : DamagedHeaders())
        QTest::newRow(row.name) << row.text << row.saved;
}

void TestRm4Document::damagedHeadersKeepEveryJumpOnItsSection()
{
    // The header is written in CR LF; every section after it moves, and
    // every jump with it.
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, saved);
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(TypesOf(doc), (QList<int>{-1, 3, 4, 0, 999}));
    QCOMPARE(doc.mBlock.at(1)->mJumpID, QList<qint32>{3});
    QCOMPARE(doc.mBlock.at(3)->mJumpID, QList<qint32>{2});
    QCOMPARE(doc.NowSJIS(), saved);
}

void TestRm4Document::damagedBlocksSaveTheSameTwice_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("saved");
    for (const SavedText &row : DamagedBlocks())
        QTest::newRow(row.name) << row.text << row.saved;
}

void TestRm4Document::damagedBlocksSaveTheSameTwice()
{
    // What follows a block's tag on its line is kept and never read as the
    // block's data, and a value ends with its line: the first save is final.
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, saved);
    QByteArray firstSave;
    QList<int> types;
    const QByteArray secondSave = SavedTwice(text, &firstSave, &types);
    QCOMPARE(firstSave, saved);
    QCOMPARE(secondSave, firstSave);
}

void TestRm4Document::tagLinesKeepTheirBytes_data()
{
    // The changed tag is the last block's, so no address moves: a save
    // gives the file back byte for byte.
    QTest::addColumn<QByteArray>("text");
    const QByteArray poseTag = "name=\"POSE 0\" type=\"0\" xpos=\"491\" ypos=\"740\" bluearrow=\"6\" redarrow=\"6\"/>";
    const auto withPoseTag = [&](const QByteArray &tag) { return TemplateWithEof().replace(poseTag, tag); };
    QTest::newRow("a hexadecimal and a signed position")
        << withPoseTag("name=\"POSE 0\" type=\"0\" xpos=\"0x1eb\" ypos=\"+740\" bluearrow=\"6\" redarrow=\"6\"/>");
    QTest::newRow("a value holding > and <")
        << withPoseTag("name=\"POSE 0\" type=\"0\" xpos=\"491\" ypos=\"740\" note=\"a>b\" memo=\"c<d\"/>");
    QTest::newRow("a name holding <")
        << withPoseTag("name=\"if a<b\" type=\"0\" xpos=\"491\" ypos=\"740\" bluearrow=\"6\" redarrow=\"6\"/>");
    QTest::newRow("a block kept as read, its name holding <")
        << withPoseTag("name=\"if a<b\" type=\"11\" xpos=\"491\" ypos=\"740\" bluearrow=\"6\" redarrow=\"6\"/>");
    QTest::newRow("a block kept as read, its jump after a name holding <")
        << Fixture(QStringLiteral("template.RM4"))
               .replace("name=\"\" type=\"3\" xpos=\"50\" ypos=\"10\"", "name=\"<\" type=\"13\" xpos=\"5\" ypos=\"1\"");
}

void TestRm4Document::tagLinesKeepTheirBytes()
{
    QFETCH(QByteArray, text);
    QByteArray firstSave;
    QList<int> types;
    const QByteArray secondSave = SavedTwice(text, &firstSave, &types);
    QCOMPARE(firstSave, text);
    QCOMPARE(secondSave, text);
}

void TestRm4Document::unreadableJumpKeepsItsPlace_data()
{
    // START, END, then a block whose first jump element holds no address
    // and whose next one leads to END. Places in the list: START 1, END 2,
    // the block 3, the end marker 4.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("exits");
    const QByteArray toEnd = JumpLine(kEndAt);
    const auto withUnreadable = [&](int type, const QByteArray &address,
                                    const std::function<void(MEditClass &)> &fill) {
        QByteArray text = ProgramEndingWith(type, fill);
        const qsizetype at = text.indexOf(toEnd);
        if (type == kBlockComp)
            return text.replace(at, toEnd.size(), "<jump adr=\"" + address + "\"/>");
        return text.insert(at, "<jump adr=\"" + address + "\"/>\r\n");
    };
    const auto compare = [](MEditClass &b) {
        b.mCalcType = 1;
        b.mCalcVar[0] = QStringLiteral("0x0f04");
        b.mCalcVar[1] = QStringLiteral("12");
        b.mCalcSize[0] = 2;
        b.mJump = {0, 0};
    };
    // A Comp's False jump stays its False jump: END, not the block after.
    QTest::newRow("Comp, an empty Next address") << withUnreadable(kBlockComp, "", compare) << "3: ?, 2";
    QTest::newRow("Comp, a word for the Next address") << withUnreadable(kBlockComp, "END", compare) << "3: ?, 2";
    QTest::newRow("Comp, blanks for the Next address") << withUnreadable(kBlockComp, "  ", compare) << "3: ?, 2";
    // A block of one jump keeps its first jump element as its Next.
    const auto nothing = [](MEditClass &) {};
    const struct
    {
        const char *name;
        int type;
    } others[] = {{"POSE", kBlockPose}, {"Calc", kBlockCalc}, {"START", kBlockStart}, {"Call", kBlockCall},
                  {"Play", kBlockPlay}, {"Read", kBlockRead}, {"Write", kBlockWrite}, {"REM", kBlockRem},
                  {"WAIT", kBlockWait}};
    for (const auto &other : others) {
        QTest::addRow("%s, an empty address before a jump to END", other.name)
            << withUnreadable(other.type, "", nothing) << "3: ?, -";
    }
}

void TestRm4Document::unreadableJumpKeepsItsPlace()
{
    // A jump element whose address cannot be read leads to no block, saved
    // as address 0, and the jumps after it keep their places.
    QFETCH(QByteArray, text);
    QFETCH(QString, exits);
    Rm4Document doc;
    doc.Load(text);
    const QStringList shown = ExitsByPlace(RowsOf(doc));
    QCOMPARE(shown.value(2), exits);
    const QByteArray saved = doc.NowSJIS();
    QVERIFY(saved.contains(JumpLine(0)));
    VerifySavedMeaning(shown, saved);
    VerifySaveSettles(text);
}

void TestRm4Document::closedCommentComesBackWhole_data()
{
    // Programs the editor wrote from a comment its panel took.
    QTest::addColumn<QByteArray>("program");
    const auto withComment = [](const QString &comment) {
        return WithRemComments(Fixture(QStringLiteral("five-blocks.RM4")), comment);
    };
    QTest::newRow("a comment holding a </medit> line")
        << withComment(QStringLiteral("step 1\r\n</medit>\r\nstep 2"));
    QTest::newRow("a comment ending in a </medit> line") << withComment(QStringLiteral("step 1\r\n</medit>"));
    QTest::newRow("a comment of three lines") << withComment(QStringLiteral("one\r\ntwo\r\nthree"));
    // The panel takes quotes as typed, and the editor writes them so.
    QTest::newRow("a comment holding quotes") << withComment(QStringLiteral("say \"hi\" twice"));
    QTest::newRow("a comment ending in a quote") << withComment(QStringLiteral("the end\""));
    QTest::newRow("a comment holding a block's tag line")
        << withComment(QStringLiteral("before\r\n\t<block name=\"A\" type=\"3\" xpos=\"1\" ypos=\"2\" "
                                      "bluearrow=\"6\" redarrow=\"0\"/>\r\nafter"));
}

void TestRm4Document::closedCommentComesBackWhole()
{
    QFETCH(QByteArray, program);
    Rm4Document doc;
    doc.Load(program);
    QCOMPARE(doc.NowSJIS(), program);
    QVERIFY2(doc.LoadNotes().IsEmpty(), qPrintable(doc.LoadNotes().Text()));
    QCOMPARE(doc.mBlock.size(), 7);
}

void TestRm4Document::headerAloneIsAnEmptyProgram()
{
    // Deleting the only block leaves the header alone: a program still.
    Rm4Document doc;
    doc.Load(HeaderAndOnePose());
    QCOMPARE(TypesOf(doc), (QList<int>{-1, 0}));
    doc.RedirectJumpsAway(*doc.mBlock.at(1));
    doc.mBlock.removeAt(1);
    doc.ApplyBlockOrder();
    const QByteArray saved = doc.NowSJIS();
    QCOMPARE(saved, kHeader);
    QVERIFY(Rm4Grammar::HoldsProgram(saved));

    Rm4Document reopened;
    reopened.Load(saved);
    QCOMPARE(TypesOf(reopened), QList<int>{-1});
    QCOMPARE(reopened.NowSJIS(), saved);
    reopened.AddNewBlock(kBlockStart, QStringLiteral("START"), nullptr);
    reopened.AddNewBlock(kBlockPose, QStringLiteral("POSE"), reopened.mBlock.at(1));
    QCOMPARE(TypesOf(reopened), (QList<int>{-1, 3, 0}));
    VerifyJumpsLandOnSections(reopened.NowSJIS());
    VerifyAddressesTrue(reopened);
}

namespace {

// Files the fuzzing of the load and save found, as they were.
const char kCutEndingShort[] =
    "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\n\r\n<medit>\r\n\t<block nam\xef"
    "e=\"\" type=\"3\" xpos=\"50\" ypos=\"10\" blue<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\n\r"
    "\n<medit>arrow=\"6rrow=\r\"0\"/>\r\n</\n\t";
const char kEndDamagedCutShort[] =
    "<me'it>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\n\r\n<medit>\r\n\t<block nam\x01\x00\x00\x00\x00\x00"
    "\x00\x00 type=\"3\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"0\"\xff\xff\xff\xff\xff\xff\xff"
    "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
    "\xff\xff\" redarrow=\"46\"/>\r\n\xff\xff\xff\x00</medit>\r\n<return\n/\r>\r\n\r\n<wait size=\"1\" a\""
    " redarrow\"/>\r\n\r\"50";
// A "<medit>" line with an LF and a CR inside it, after a damaged gap:
// either byte alone joins no mark, but read as bytes a card inserted, both
// would give back a "<medit>" line no section begins at.
const char kMeditLineSplitTwice[] =
    "<medit>\r\n\t<format data=\"1\"/>\r\n<\xff\xff_\xb0\x02\x00\x00\x01\xe1\xda\n\r\n<\nm\redit>\r\n"
    "\t<block name=\"START\" type=\"3\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"1\"/>\r\n</medit>\r\n"
    "<jump adr=\"0x00000142\"/>\r\n\r\n\r\n<medit>\n<jump adr=\"0xad";

// Another block's tag marks in a jump line, which is written anew: the
// section keeps nothing of them, and is written as its writer writes it.
const char kTagMarksInAJumpLine[] =
    "<medit>\r\n\"1\"/>\r\n</medit>\r\n\r\n\r\n<medit>\r\n\t<block name=\"\" type=\"3\" xpos=\"50\"/medit>\r\n"
    "<jump adr=\"0x00000name=\"   END   \" type=\"4\"50\" ypos=\"800\" bluearrow=\"16\" redarrow=\"46\"/>\ra "
    "adr=\"0x0b43\"/>\r\n\r\n\r\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\n";

// The end marker read across a lone CR, then a line a card left and a
// whole tag line: the end marker stands inside the stray lines of the gap
// before the block the tag line opens (found by fuzzing).
const char kEndMarkerInsideAStrayGap[] =
    " blue\"/>\r\" redarrow=\"?<6\"/>\r\n</medit>\r\n<return/>\r\n\r\n\r\n<wait\r size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\n"
    "<m<const edit?\r\n\t<block name=\"   END   \" type=\"4\" xpos=\"51\" ypos=\"800\" bluearrow=\"16\" "
    "redarrow=\"?<6\"/>\r\n</medit>\r\n<return/>\r\n\r\n\r\n<wa\n\r\n";

} // namespace

void TestRm4Document::everySaveReadsBackTheSame_data()
{
    QTest::addColumn<QByteArray>("text");
    const QStringList paths = FixturePaths();
    QVERIFY(paths.size() >= 5);
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::addRow("fixture %s", qPrintable(QDir(QStringLiteral(KESTROVA_FIXTURES)).relativeFilePath(path)))
            << file.readAll();
    }
    for (const SettlingText &row : DamagedPrograms())
        QTest::addRow("damaged program: %s", row.name) << row.text;
    for (const NamedText &row : OtherLineEnds())
        QTest::addRow("other line ends: %s", row.name) << row.text;
    for (const NamedText &row : DamagedLineEnds())
        QTest::addRow("damaged line ends: %s", row.name) << row.text;
    for (const SavedText &row : DamagedHeaders())
        QTest::addRow("damaged header: %s", row.name) << row.text;
    for (const SavedText &row : DamagedBlocks())
        QTest::addRow("damaged block: %s", row.name) << row.text;
    QTest::newRow("a header and one POSE") << HeaderAndOnePose();
    QTest::newRow("a header alone") << kHeader;
    // Two end markers with a section after them: the first ends the program
    // on every reading.
    QTest::newRow("two end markers, a section after them")
        << QByteArray("\n\n<medit>\n\n<wait size=\"1\" adr=\"0x0b43\"/>\n\n<wait size=\"1\" adr=\"0x0b43\"/>\n\n<medit>");
    // A jump of the header names the block after a stray line in the gap,
    // another jump no section: the name counts on the first reading, as it
    // does on the reading of the save, where the other jump leads to 0.
    QTest::newRow("a stray line in a gap named, beside a stale jump")
        << QByteArray("<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\nx\r\n<medit>\r\n\t<block name=\"START\" "
                      "type=\"3\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"0\"/>\r\n</medit>\r\n<jump "
                      "adr=\"0x0000002d\"/>\r\n\r\n\r\n<medit>\r\n\t<block name=\"WAIT\" type=\"10\" xpos=\"50\" "
                      "ypos=\"10\" bluearrow=\"6\" redarrow=\"0\"/>\r\n</medit>\r\n<jump adr=\"0x00002000\"/>\r\n\r\n\r\n"
                      "<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n");
    // Jumps in a section kept as read (here the header, which a START
    // without its opening line joined) are written back as they stand: they
    // must not tell a comment's CR LF is two on one reading and not on the
    // other.
    QTest::newRow("a header's jump and a comment of lone LFs")
        << QByteArray("<medit>\n\t<format data=\"1\"/>\n</medit>\n\n\t<block name=\"START\" type=\"3\" xpos=\"144\" ypos=\"810\" "
                      "bluearrow=\"6\" redarrow=\"6\"/>\n</medit>\n<jump adr=\"0x000000af\"/>\n\r.\n<medit>\n\t<block name=\"REM\" "
                      "type=\"9\" xpos=\"477\" ypos=\"187\" bluearrow=\"6\" redarrow=\"6\"/>\n\t<comment data=\"p0\np1\np2\np3\np4\np5\" "
                      "/>\n</medit>\n<jump adr=\"0x0000015c\"/>\n\n<medit>");
    QTest::newRow("a header's jump and a comment of lone LFs with empty lines")
        << QByteArray("\t<format data=\"1\"/\n</medit\n<medit>\n\t<block name=\"START\" type=\"3\" xpos=\"144\" ypos=\"810\" "
                      "bluearrow=\"6\" redarrow=\"6\"/>\n</medit>\n<jump adr=\"0x000000af\"/>\n\r0\n<medit>\n\t<block name=\"REM\" "
                      "type=\"9\" xpos=\"477\" ypos=\"187\" bluearrow=\"6\" redarrow=\"6\"/>\n\t<comment data=\"p0\n\np1\n\np2\n\n\np3\" "
                      "/>\n</medit>\n<jump adr=\"0x0000015c\"/>\r\r<medit>");
    // A CR inside START's "<medit>" line, and START's jump stale: read as a
    // byte a card inserted, the CR would give back a "<medit>" line no
    // section begins at, and the save, read back, would begin one there.
    QByteArray startLineCut = Fixture(QStringLiteral("five-blocks.RM4"));
    const qsizetype start = startLineCut.indexOf("<medit>\r\n\t<block name=\"START\"");
    startLineCut.insert(start + 4, '\r');
    startLineCut.replace(startLineCut.indexOf("<jump adr=\"", start) + 11, 10, "0x00000353");
    QTest::newRow("a CR inside a <medit> line, a stale jump after it") << startLineCut;
    // The last END, kept as read (its tag damaged), with an LF put before
    // its own wait line, then the end marker and a section after it: read
    // back, the save ends at the same end marker, and the END keeps its
    // lines.
    QByteArray endWaitLine = Fixture(QStringLiteral("five-blocks.RM4"));
    endWaitLine.replace("<block name=\"END\" type=", "<block name=\"END\" t pe=");
    endWaitLine.replace("</medit>\r\n<wait size=\"1\" adr=\"0x0b43\"/>\r\n<return/>",
                        "</medit>\r\n\n<wait size=\"1\" adr=\"0x0b43\"/>\r\n<return/>");
    QTest::newRow("an LF before the last END's wait line, a section after the end")
        << endWaitLine + TailSection("T", 0xa8);
    // An end marker after END with sections after it, one of which a jump
    // names; that section, kept as read, ends with an end marker of its own
    // after one empty line. Read back, the save would end there.
    QTest::newRow("an end marker at the end of a section kept after the end")
        << QByteArray("<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\n\r\n<medit>\r\n"
                      "\t<block name=\"\" type=\"3\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"0\"/>\r\n</medi\n"
                      "t>\r\n<jump adr=\"0x00000146\"/>\r\n\r\n\r\n\r\n<medit>\r\n"
                      "\t<block name=\"   END   \" type=\"4\" xpos=\"50\" ypos=\"8/00\" bluearrow=\"16\" redarrow=\"46\"/>\r\n"
                      "</medit>\r\n<return/> \r\n\r\n\r\n<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n<medit>\r\n"
                      "\t<bloxck name=\"\" type=\"3\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"0\"/>\r\n"
                      "</size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\nmedit>\r\n<jump adr=\"0x000000aa\"/>\r\n\r\n"
                      "<wait size=\"1\" adr=\"0x0b43\"/>\r\r\n\r\n\r\n<medit>\r\n"
                      "\t<block name=\"   END   \" type=\"4\" xpos=\"50\" ypos=\"800\" bluearrow=\"16\" redarrow=\"46\"/>\r\n"
                      "</medit>\r\n<return/>\r\n\r\n\r\n");
    // START kept as read (its tag damaged), a damaged gap after it holding
    // a stray line, and END's "<medit>" line holding a byte a card left: the
    // gap is one on every reading, and the stray line no line of START.
    QByteArray keptStart = Fixture(QStringLiteral("minimal.RM4"));
    keptStart.replace("type=\"3\"", "t pe=\"3\"");
    const QByteArray startGap = "<jump adr=\"0x000000a8\"/>\r\n\r\n\r\n<medit>";
    QTest::newRow("a stray bracket in a damaged gap, an LF inside the <medit> line after it")
        << QByteArray(keptStart).replace(startGap, "<jump adr=\"0x000000a8\"/>\r\n\r\r>\n<\nmedit>");
    QTest::newRow("a stray line in a damaged gap, a CR inside the <medit> line after it")
        << QByteArray(keptStart).replace(startGap, "<jump adr=\"0x000000a8\"/>\r\n</m\r\n<medit\r>\n");
    // Sections after the end marker that a jump names, kept as read and
    // ended by an end marker of their own with bytes after it: the save
    // ends there, read back too.
    const QByteArray minimal = Fixture(QStringLiteral("minimal.RM4"));
    const QByteArray keptTail = "<medit>\r\n\t<block name=\"T\" t pe=\"4\" xpos=\"50\" ypos=\"900\" bluearrow=\"16\" "
                                "redarrow=\"46\"/>\r\n</medit>\r\n<return/>\r\n\r\n\r\n";
    const QByteArray endMarker = "<wait size=\"1\" adr=\"0x0b43\"/>";
    QTest::newRow("a tail a jump names, ended by its own end marker with bytes after it")
        << QByteArray(minimal).replace(JumpLine(0xa8), JumpLine(int(minimal.size()))) + keptTail + endMarker
               + "\r\n\r\n\r\ndit>\r\n<return/>\r\n";
    // END kept as read, then an end marker with a line after it and a
    // second one before a section: a save that leaves the section out
    // writes END last, and must end at the first.
    QByteArray twoEnds = QByteArray(minimal).replace("type=\"4\"", "t pe=\"4\"");
    twoEnds.replace(endMarker + "\r\n\r\n\r\n",
                    endMarker + "\r\n\r\n\r\n<return/>\r\n\r\n\r\n" + endMarker + "\r\n\r\n\r\n" + keptTail);
    QTest::newRow("an end marker a line follows, a second one before a section") << twoEnds;
    // END kept as read, a stray line in the gap after it, and an LF inside
    // the end-marker line: the end marker is read across it, as the save
    // writes it.
    QTest::newRow("a stray line in the last gap, an LF inside the end-marker line")
        << QByteArray(minimal).replace("type=\"4\"", "t pe=\"4\"")
               .replace("<return/>\r\n\r\n\r\n<wait size", "<return/>\r\n\r\n\x01\x01\r\n<wait s\nize");
    // A cut program whose last lines are short: the save puts the gap after
    // them, and they stay lines of their section, not stray bytes of a gap.
    QTest::newRow("a cut program ending in short lines") << QByteArray(kCutEndingShort, sizeof(kCutEndingShort) - 1);
    QTest::newRow("an END's tag part and wait line damaged, cut short")
        << QByteArray(kEndDamagedCutShort, sizeof(kEndDamagedCutShort) - 1);
    QTest::newRow("a <medit> line split twice, after a damaged gap")
        << QByteArray(kMeditLineSplitTwice, sizeof(kMeditLineSplitTwice) - 1);
    QTest::newRow("another block's tag marks in a jump line")
        << QByteArray(kTagMarksInAJumpLine, sizeof(kTagMarksInAJumpLine) - 1);
    QTest::newRow("an end marker inside the stray lines before a whole tag line")
        << QByteArray(kEndMarkerInsideAStrayGap, sizeof(kEndMarkerInsideAStrayGap) - 1);
    // A jump line whose address runs into a "</medit" a card left on it,
    // then an empty line and the end marker with a byte after it: the save
    // writes the jump line anew without it, so it cannot tell the end
    // marker is the block's own wait line on one reading and not on the
    // other.
    QTest::newRow("an unclosed jump line holding \"</medit\", then the end marker")
        << QByteArray(">\r\n\r\n<medit>\n<jump adr=\"0</medit\r\n\r\n<wait size=\"1\" adr=\"0x0b43\"/>e");
}

void TestRm4Document::everySaveReadsBackTheSame()
{
    // The first save of any file is final, and every jump it writes leads
    // to a section.
    QFETCH(QByteArray, text);
    QByteArray firstSave;
    QList<int> types;
    const QByteArray secondSave = SavedTwice(text, &firstSave, &types);
    QCOMPARE(secondSave, firstSave);
    VerifyJumpsLandOnSections(firstSave);
    VerifySaveSettles(text);
    // Read back, the first save runs the blocks the list showed.
    Rm4Document first;
    first.Load(text);
    VerifySavedMeaning(ExitsByPlace(RowsOf(first)), firstSave);
}

QTEST_APPLESS_MAIN(TestRm4Document)
#include "tst_rm4document.moc"
