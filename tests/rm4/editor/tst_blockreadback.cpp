#include "common/AttributeText.h"
#include "common/ShiftJis.h"
#include "rm4/editor/BlockReadBack.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/file/WithCrLf.h"
#include "rm4/model/MEditClass.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Pieces of the program's own elements and attributes, and the characters
// around them, that a typed text might hold.
const QStringList kPieces{
    QStringLiteral("<return/>"), QStringLiteral("<RETURN/>"), QStringLiteral("<return />"), QStringLiteral("<medit>"),
    QStringLiteral("</medit>"), QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("<call filename="),
    QStringLiteral("<play filename="), QStringLiteral("<fread filename="), QStringLiteral("<fwrite filename="),
    QStringLiteral("adr="), QStringLiteral("ADR="), QStringLiteral(" "), QStringLiteral("/>"), QStringLiteral(">"),
    QStringLiteral("<"), QStringLiteral("="), QStringLiteral("<wait size="), QStringLiteral("<wait data="),
    QStringLiteral("<jump adr="), QStringLiteral("<jump/>"), QStringLiteral("<block name="),
    QStringLiteral("<comment data="), QStringLiteral("type="), QStringLiteral("xpos="), QStringLiteral("size="),
    QStringLiteral("<eof/>"), QStringLiteral("<varcalc"), QStringLiteral("</calc>"), QStringLiteral("&lt;"),
    QStringLiteral("\\"), QStringLiteral("a"), QStringLiteral("0x0b43")};

QByteArray SectionOf(const MEditClass &block)
{
    return ToSJIS(WithCrLf(block.MakeBlockData()));
}

// The block as a program holding it alone is read back, or nothing when its
// section does not come back as one block.
std::optional<MEditClass> Reopened(const MEditClass &block)
{
    QByteArray file = "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\n\r\n";
    file += SectionOf(block);
    file += "\r\n\r\n";
    Rm4Document opened;
    opened.Load(file);
    if (opened.mBlock.size() != 2)
        return std::nullopt;
    return *opened.mBlock.at(1);
}

QString &TextOf(MEditClass &block, BlockText kind)
{
    return kind == BlockText::Name ? block.mNameUTF : kind == BlockText::File ? block.mExecFile : block.mComment;
}

} // namespace

// Seeded: texts made of pieces of the program's elements, typed into a new
// block of each type that holds such a text, its boxes ticked at random.
// Every text the check takes saves a block that reads back whole: its
// section, written again, is the same, byte for byte (its address, flags,
// jumps and other texts included).
class TestBlockReadBack : public QObject
{
    Q_OBJECT

private slots:
    void everyTextTakenSavesAsTyped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("types");
        QTest::newRow("block name") << int(BlockText::Name)
                                    << QList<int>{kBlockPose, kBlockComp, kBlockCalc, kBlockEnd, kBlockCall,
                                                  kBlockPlay, kBlockRead, kBlockWrite, kBlockRem, kBlockWait};
        QTest::newRow("file name") << int(BlockText::File)
                                   << QList<int>{kBlockCall, kBlockPlay, kBlockRead, kBlockWrite};
        QTest::newRow("comment") << int(BlockText::Comment) << QList<int>{kBlockRem};
    }

    void everyTextTakenSavesAsTyped()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, types);
        const BlockText text = BlockText(kind);
        const AttributeText::Lines lines =
            text == BlockText::Comment ? AttributeText::Lines::Many : AttributeText::Lines::One;
        QRandomGenerator random(41);
        int taken = 0;
        int refused = 0;
        QStringList problems;
        for (int trial = 0; trial < 12000 && problems.size() < 10; ++trial) {
            QString typed;
            for (int piece = 1 + random.bounded(5); piece > 0; --piece)
                typed += kPieces.at(random.bounded(kPieces.size()));
            if (!AttributeText::Refused(typed, lines).isEmpty())
                continue;
            QRandomGenerator place;
            MEditClass block(QString(), types.at(random.bounded(types.size())), 1, 2, &place);
            block.mReturn = random.bounded(2) == 1;
            block.mWait = random.bounded(2) == 1;
            if (TextNotReadBack(block, {{text, typed}})) {
                ++refused;
                continue;
            }
            ++taken;
            TextOf(block, text) = typed;
            const std::optional<MEditClass> reopened = Reopened(block);
            if (!reopened || SectionOf(*reopened) != SectionOf(block))
                problems << QStringLiteral("type %1, \"%2\"").arg(block.mType).arg(typed);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QVERIFY(taken > 1000);
        if (text != BlockText::Name)
            QVERIFY(refused > 100);
    }
};

QTEST_MAIN(TestBlockReadBack)
#include "tst_blockreadback.moc"
