/*
 * Builds blocks with known jumps, makes their text and checks that JumpDigits finds each address
 * by its distance from the text's end. Each row states whether its addresses can be rewritten in
 * place. Where they can, new addresses are written into the UTF-16 text and the Shift-JIS bytes,
 * the same ones are set in the block, and both must match the block's regenerated text. Where they
 * cannot, the finder must give -1 for each jump.
 */
#include "common/ShiftJis.h"
#include "rm4/file/JumpDigits.h"
#include "rm4/file/WithCrLf.h"
#include "rm4/model/MEditClass.h"

#include <QtTest>

// A block whose jump target moved has its address digits rewritten where
// they stand; the text must then be exactly what regenerating the block with
// the new address gives, in UTF-16 and in Shift-JIS alike.
namespace {

using Block = std::shared_ptr<MEditClass>;

Block Made(int type, const QString &name, QList<qint32> jumps, bool returns = false)
{
    auto block = std::make_shared<MEditClass>(name, type, 5, 6);
    // The type goes in twice, to the constructor and here as attribute text, so both must come
    // from the same argument.
    block->mTypeXYpos = QStringLiteral("\" type=\"%1\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"6\"/>").arg(type);
    block->mJump = jumps;
    block->mJumpID = QList<qint32>(jumps.size(), 7);
    block->mReturn = returns;
    return block;
}

Block Read(const QString &text)
{
    const QByteArray bytes = ToSJIS(text);
    return std::make_shared<MEditClass>(bytes, 1, bytes, 0);
}

// The text as the document holds it.
QString TextOf(const MEditClass &block)
{
    // Distances from the end count line ends too, so they hold only for the CR LF form.
    return WithCrLf(block.MakeBlockData());
}

// Where the digits of the last `count` jump elements start, from the end.
QList<qsizetype> LastJumpDigits(const QString &text, qsizetype count)
{
    const QString element = QStringLiteral("<jump adr=\"0x");
    QList<qsizetype> fromEnd;
    qsizetype at = text.size();
    // Starting one character before the last hit keeps an element from being counted twice.
    // Stopping at `count` leaves out lookalikes earlier in the text, and prepending restores text
    // order.
    while (fromEnd.size() < count && (at = text.lastIndexOf(element, at - 1)) >= 0)
        fromEnd.prepend(text.size() - (at + element.size()));
    return fromEnd;
}

} // namespace

Q_DECLARE_METATYPE(Block)

class TestJumpDigits : public QObject
{
    Q_OBJECT
private slots:
    void findAndWrite_data();
    void findAndWrite();
    void addressesOtherThanTheTextsAreNotInPlace();
};

void TestJumpDigits::findAndWrite_data()
{
    QTest::addColumn<Block>("block");
    QTest::addColumn<bool>("inPlace");

    QTest::newRow("Comp, Next and False") << Made(kBlockComp, QStringLiteral("比較 二つ"), {0x1b4, 0x2c0}) << true;
    QTest::newRow("Comp, Next alone") << Made(kBlockComp, QStringLiteral("比較"), {0x1b4}) << true;
    // Equal addresses make the value useless for telling the jumps apart; the test later writes a
    // different address to each.
    QTest::newRow("Comp, both to one place") << Made(kBlockComp, QStringLiteral("c"), {0x99, 0x99}) << true;
    QTest::newRow("POSE with Return, no jump") << Made(kBlockPose, QStringLiteral("礼"), {}, true) << true;
    QTest::newRow("POSE with Return and a jump") << Made(kBlockPose, QStringLiteral("礼"), {0x40}, true) << true;
    auto enabled = Made(kBlockPose, QStringLiteral("脱力"), {0x12345678});
    enabled->mEnable[4] = QStringLiteral("1");
    QTest::newRow("POSE with servo enables") << enabled << true;
    // The expected result is one -1 for the kept jump, not an empty list.
    QTest::newRow("END, jump kept but not written") << Made(kBlockEnd, QStringLiteral("終"), {0x10}) << false;
    QTest::newRow("END without jumps") << Made(kBlockEnd, QStringLiteral("終"), {}) << true;
    auto call = Made(kBlockCall, QStringLiteral("呼ぶ"), {0x7fffffff}, true);
    call->mExecFile = QStringLiteral("歩く¥右.RM4");
    QTest::newRow("CALL with a double-byte file and Return") << call << true;
    QTest::newRow("WRITE with Return and a jump") << Made(kBlockWrite, QStringLiteral("記録"), {0x3e8}, true) << true;
    auto fake = Made(kBlockRem, QStringLiteral("注"), {0xabc});
    fake->mComment = QStringLiteral("x\r\n<jump adr=\"0x00000000\"/>\r\n");
    QTest::newRow("comment holding a jump line before the real one") << fake << true;
    // The name holds the very address of both jumps, so only the place counted from the end tells
    // it from the real elements.
    auto fakeComp = Made(kBlockComp, QStringLiteral("<jump adr=\"0x00000abc\"/>\r\n"), {0xabc, 0xabc});
    QTest::newRow("Comp named like a jump") << fakeComp << true;

    const QString keptHead = QStringLiteral("<medit>\r\n\t<block name=\"謎\" type=\"12\" xpos=\"1\" ypos=\"2\" "
                                            "bluearrow=\"6\" redarrow=\"6\"/>\r\n</medit>\r\n<wait data=\"3\"/>\r\n");
    QTest::newRow("kept as read, jump last") << Read(keptHead + QStringLiteral("<jump adr=\"0x000000a0\"/>\r\n"))
                                             << true;
    // The checks read eight digits, so this row passes only if the block's text holds 0xa0 as
    // 000000a0.
    QTest::newRow("kept as read, short address") << Read(keptHead + QStringLiteral("<jump adr=\"0xa0\"/>\r\n"))
                                                 << true;
    QTest::newRow("kept as read, a line after the jump")
        << Read(keptHead + QStringLiteral("<jump adr=\"0x000000a0\"/>\r\n<note/>\r\n")) << false;
    QTest::newRow("kept as read, two jumps on one line")
        << Read(keptHead + QStringLiteral("<jump adr=\"0x000000a0\"/><jump adr=\"0x000000b0\"/>\r\n")) << false;
}

void TestJumpDigits::findAndWrite()
{
    QFETCH(Block, block);
    QFETCH(bool, inPlace);
    QString text = TextOf(*block);
    QByteArray bytes = ToSJIS(text);

    const QList<qsizetype> found = JumpDigits::FindFromEnd(text, block->mJump);
    QCOMPARE(found.size(), block->mJump.size());
    if (!inPlace) {
        QCOMPARE(found, QList<qsizetype>(block->mJump.size(), -1));
        return;
    }
    QCOMPARE(found, LastJumpDigits(text, block->mJump.size()));
    for (int j = 0; j < found.size(); ++j) {
        // One distance serves both encodings because what follows the digits is ASCII, one byte a
        // character, while double-byte names before them shift offsets counted from the start.
        QCOMPARE(bytes.mid(bytes.size() - found.at(j), 8), text.mid(text.size() - found.at(j), 8).toLatin1());
        QCOMPARE(text.mid(text.size() - found.at(j), 8).toUInt(nullptr, 16), quint32(block->mJump.at(j)));
    }

    // Written in place, the text is the block regenerated with the addresses.
    const quint32 addresses[] = {0xfedcba98, 0x00000001};
    // `addresses` holds two values, so an in-place row may have at most two jumps. The first,
    // 0xfedcba98, is negative as a qint32 and must still come out as unsigned hex; the second
    // needs seven leading zeros.
    for (int j = 0; j < found.size(); ++j) {
        JumpDigits::Write(text, bytes, found.at(j), addresses[j]);
        block->mJump[j] = qint32(addresses[j]);
    }
    QCOMPARE(text, TextOf(*block));
    QCOMPARE(bytes, ToSJIS(TextOf(*block)));
    // Eight digits replace eight, so the distances stay as they were.
    QCOMPARE(JumpDigits::FindFromEnd(text, block->mJump), found);
}

void TestJumpDigits::addressesOtherThanTheTextsAreNotInPlace()
{
    // Jumps changed since the text was made: nothing is rewritten on a guess.
    const Block comp = Made(kBlockComp, QStringLiteral("c"), {0x10, 0x20});
    const QString text = TextOf(*comp);
    // The first address matches, yet both come back as -1: one mismatch rejects the whole list.
    QCOMPARE(JumpDigits::FindFromEnd(text, {0x10, 0x21}), QList<qsizetype>(2, -1));
    QCOMPARE(JumpDigits::FindFromEnd(text, {0x20, 0x10}), QList<qsizetype>(2, -1));
    QCOMPARE(JumpDigits::FindFromEnd(text, {0x10, 0x20, 0x30}), QList<qsizetype>(3, -1));
    // One jump fewer than written: the last element is taken for it only
    // when its address is that jump's.
    QCOMPARE(JumpDigits::FindFromEnd(text, {0x10}), QList<qsizetype>(1, -1));
    QCOMPARE(JumpDigits::FindFromEnd(QString(), {0x10}), QList<qsizetype>(1, -1));
    QCOMPARE(JumpDigits::FindFromEnd(QString(), {}), QList<qsizetype>());
}

QTEST_MAIN(TestJumpDigits)
#include "tst_jumpdigits.moc"
