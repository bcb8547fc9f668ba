/*
 * Checks the repairs a load makes to an RM4 file in three ways. Whole programs, sound and mutated,
 * are repaired and the repairs replayed by hand over the input, which must give the bytes and
 * notes a document load gives. Single small damages are then pinned to the exact bytes taken out
 * and put in. Last, a table of text pairs fixes which differences count as layout only. QtTest
 * runs each test function once per row of its _data function and hands the row over through
 * QFETCH.
 */
#include "Rm4Mutations.h"
#include "Rm4TestFiles.h"
#include "common/MemoryMap.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/file/Rm4Repair.h"
#include "rm4/file/Rm4SectionMeaning.h"

#include <QtTest>

// A load is a repair of the file's bytes: the repairs, applied in order,
// give what the first save writes, each stands where it changes something
// and says why, and the repaired bytes need none.
class TestRm4Repairs : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this once before the first row, so the memory map is set up before any file is
    // loaded.
    void initTestCase() { InitMemoryMap(); }
    void repairsGiveTheSave_data();
    void repairsGiveTheSave();
    void aRepairIsAsSmallAsWhatItChanges_data();
    void aRepairIsAsSmallAsWhatItChanges();
    void layoutIsToldApartFromMeaning_data();
    void layoutIsToldApartFromMeaning();
};

void TestRm4Repairs::repairsGiveTheSave_data()
{
    QTest::addColumn<QByteArray>("file");
    for (const NamedProgram &program : FixturePrograms())
        QTest::newRow(program.name.constData()) << program.text;
    for (const NamedProgram &program : SeededMutations(120))
        QTest::newRow(program.name.constData()) << program.text;
}

void TestRm4Repairs::repairsGiveTheSave()
{
    QFETCH(QByteArray, file);
    const Rm4Repaired repaired = RepairRm4(file);
    Rm4Document document;
    document.Load(file);
    // The same input goes through both entry points, so the repaired bytes and their notes cannot
    // drift from what a document would save and tell.
    QCOMPARE(repaired.bytes, document.NowSJIS());
    QCOMPARE(repaired.notes.Text(), document.LoadNotes().Text());

    // Rebuilds the output from the input and the repairs alone: the untouched bytes up to a
    // repair, then its own bytes, then on past what it replaces. For "abXcd" with a repair at 2 of
    // length 1 and no bytes, "ab" is copied, from becomes 3, and the tail "cd" completes "abcd".
    QByteArray applied;
    qsizetype from = 0;
    for (const Rm4Repair &repair : repaired.repairs) {
        // A repair may start right where the one before ended, but not earlier, or the copy below
        // would take a negative length.
        QVERIFY2(repair.at >= from && repair.length >= 0 && repair.at + repair.length <= file.size(),
                 "repairs stand in file order, none inside another");
        QVERIFY2(repair.length > 0 || !repair.bytes.isEmpty(), "a repair changes something");
        QVERIFY2(!repair.why.isEmpty(), "a repair says why");
        applied += file.mid(from, repair.at - from) + repair.bytes;
        from = repair.at + repair.length;
    }
    // With no repairs this copies the whole file, so the comparison then demands that the repaired
    // bytes equal the input.
    applied += file.mid(from);
    QCOMPARE(applied, repaired.bytes);
    QCOMPARE(repaired.repairs.isEmpty(), repaired.notes.IsEmpty());

    // Repairing must settle in one pass: a second run over its own output finds nothing left to
    // change.
    const Rm4Repaired again = RepairRm4(repaired.bytes);
    QCOMPARE(again.bytes, repaired.bytes);
    QCOMPARE(again.repairs.size(), 0);
}

void TestRm4Repairs::aRepairIsAsSmallAsWhatItChanges_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("replaced");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("repairs");

    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    QTest::newRow("a CR put into a line") << QByteArray(five).insert(five.indexOf("<wait data"), '\r')
                                          << QByteArray("\r") << QByteArray() << 1;
    QTest::newRow("a stray letter after a jump's digits")
        << QByteArray(five).replace("0x00000142\"", "0x00000142z\"") << QByteArray("z") << QByteArray() << 1;
    // Only the extra "0" may go, not the whole number or line: "050" becomes "50" by taking out
    // one byte and writing none.
    QTest::newRow("a leading zero the editor does not write")
        << QByteArray(five).replace("<wait data=\"50\"/>", "<wait data=\"050\"/>") << QByteArray("0")
        << QByteArray() << 1;
}

void TestRm4Repairs::aRepairIsAsSmallAsWhatItChanges()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, replaced);
    QFETCH(QByteArray, written);
    QFETCH(int, repairs);
    const Rm4Repaired repaired = RepairRm4(file);
    // This also guards first() below: QCOMPARE leaves the function on a mismatch, so an empty list
    // is not read.
    QCOMPARE(repaired.repairs.size(), repairs);
    const Rm4Repair &first = repaired.repairs.first();
    QCOMPARE(file.mid(first.at, first.length), replaced);
    QCOMPARE(first.bytes, written);
    // Bytes taken out and bytes written count together towards the limit of ten.
    for (const Rm4Repair &repair : repaired.repairs)
        QVERIFY2(repair.length + repair.bytes.size() <= 10, qPrintable(repair.why));
}

void TestRm4Repairs::layoutIsToldApartFromMeaning_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("layoutOnly");
    const QByteArray pose = "<medit>\r\n\t<block name=\"P\" type=\"0\" xpos=\"1\" ypos=\"2\" bluearrow=\"6\" redarrow=\"6\"/>\r\n"
                            "</medit>\r\n<mem_w size=\"2\" adr=\"0x0a00\">\r\n\t0x0064,0x00ff,\r\n\t0x0001,\r\n</mem_w>\r\n"
                            "<jump adr=\"0x000000aa\"/>\r\n";
    QTest::newRow("the same text") << pose << pose << true;
    QTest::newRow("digits in upper case") << QByteArray(pose).replace("0x00ff", "0x00FF") << pose << true;
    QTest::newRow("words on one line")
        << QByteArray(pose).replace("0x00ff,\r\n\t0x0001,", "0x00ff,0x0001,") << pose << true;
    QTest::newRow("LF line ends and an empty line") << QByteArray(pose).replace("\r\n", "\n").replace("</medit>", "\n</medit>")
                                                    << pose << true;
    // Another readable address still counts as layout, while the next row, with an x among the
    // digits, does not.
    QTest::newRow("a jump's address") << QByteArray(pose).replace("0x000000aa", "0x000000ab") << pose << true;
    QTest::newRow("a damaged jump address") << QByteArray(pose).replace("0x000000aa", "0x0000x0aa") << pose << false;
    QTest::newRow("a value") << QByteArray(pose).replace("0x0064", "0x0065") << pose << false;
    QTest::newRow("a line lost") << QByteArray(pose).replace("\t0x0001,\r\n", "") << pose << false;
    // Inside a comment's data the number of line ends matters, not how each is written: dropping
    // one of the two changes the text, but a lone LF in place of the first CR LF does not.
    const QByteArray rem = "\t<comment data=\"a\r\n\r\nb\" />\r\n";
    QTest::newRow("a comment's empty line is its text") << QByteArray(rem).replace("\r\n\r\n", "\r\n") << rem << false;
    QTest::newRow("a comment's line end written otherwise") << QByteArray(rem).replace("a\r\n", "a\n") << rem << true;
}

void TestRm4Repairs::layoutIsToldApartFromMeaning()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    QFETCH(bool, layoutOnly);
    QCOMPARE(SameLinesButLayout(file, saved), layoutOnly);
}

QTEST_GUILESS_MAIN(TestRm4Repairs)
#include "tst_rm4repairs.moc"
