#include "CutPrograms.h"
#include "Rm4TestFiles.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/model/MEditClass.h"

#include <QByteArray>
#include <QtTest>

// A program file cut off part way, as a card pulled during a write leaves
// it, saves whole: the blocks read whole, the one cut off leading to no
// block, and the end marker after them. A file cut down to its marks
// alone holds no program at all.
class TestRm4CutFiles : public QObject
{
    Q_OBJECT
private slots:
    void aCutProgramSavesWhole_data();
    void aCutProgramSavesWhole();
    void aFileOfMarksAloneHoldsNothing();
};

void TestRm4CutFiles::aCutProgramSavesWhole_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("blocks");
    QTest::newRow("cut inside a comment") << FiveBlocksCut() << 3;
    QTest::newRow("cut inside a POSE's image") << EveryBlockTypeCut() << 15;
    QTest::newRow("cut after a whole block, no line end")
        << Fixture(QStringLiteral("five-blocks.RM4")).left(Fixture(QStringLiteral("five-blocks.RM4")).indexOf("0x000002a0\"/>") + 13)
        << 4;
}

void TestRm4CutFiles::aCutProgramSavesWhole()
{
    QFETCH(QByteArray, text);
    QFETCH(int, blocks);
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(int(doc.mBlock.size()), blocks + 2);
    QCOMPARE(doc.mBlock.last()->mType, int(kBlockEof));
    // The block cut off before its Next leads to no block.
    const MEditClass &cut = *doc.mBlock.at(blocks);
    if (cut.mType != kBlockEnd)
        QCOMPARE(cut.mJumpID.value(0), -1);
    const QByteArray saved = doc.NowSJIS();
    QVERIFY(saved.endsWith("\r\n\r\n\r\n" + kEndMarkerSection));
    Rm4Document again;
    again.Load(saved);
    QCOMPARE(again.NowSJIS(), saved);
    QVERIFY(again.LoadNotes().IsEmpty());
}

void TestRm4CutFiles::aFileOfMarksAloneHoldsNothing()
{
    QVERIFY(Rm4Grammar::HoldsNothing(QByteArray()));
    QVERIFY(Rm4Grammar::HoldsNothing("\xEF\xBB\xBF\xEF\xBB\xBF"));
    QVERIFY(!Rm4Grammar::HoldsNothing("\xEF\xBB\xBF\r\n"));
}

QTEST_APPLESS_MAIN(TestRm4CutFiles)
#include "tst_rm4cutfiles.moc"
