#include "rm4/editor/Rm4Layout.h"

#include <QtTest>

// What a stretch of line ends may stand for in the text the editor wrote,
// read from the bytes alone.
class TestRm4Layout : public QObject
{
    Q_OBJECT
private slots:
    void aStretchMayStandForLineEndsOrBytes_data();
    void aStretchMayStandForLineEndsOrBytes();
    void aLoneCrInAClosedCommentStaysItsText();
    void aJumpNamesOnlyWhereASectionMayStart_data();
    void aJumpNamesOnlyWhereASectionMayStart();
    void aCommentsCrLfMayStandForTwo();
    void aLoneLineEndInsideALineMayBeAnInsertedByte_data();
    void aLoneLineEndInsideALineMayBeAnInsertedByte();
    void jumpAddressesAreReadFromTheBytes();
};

void TestRm4Layout::aStretchMayStandForLineEndsOrBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("fewest");
    QTest::addColumn<int>("most");
    QTest::addColumn<int>("shortest");
    QTest::addColumn<int>("longest");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("place");

    const int inSection = int(Rm4Layout::Place::InSection);
    // A CR put before an LF, or a line end cut above an empty line.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb\r\n") << 1 << 2 << 2 << 4 << 2 << inSection;
    QTest::newRow("CR CR CR LF") << QByteArray("a\r\r\r\nb\r\n") << 1 << 3 << 2 << 6 << 2 << inSection;
    // A cut line end, or a byte a card replaced.
    QTest::newRow("a lone CR") << QByteArray("a\rb\r\n") << 1 << 1 << 1 << 2 << 2 << inSection;
    QTest::newRow("a lone LF") << QByteArray("a\nb\r\n") << 1 << 1 << 1 << 2 << 2 << inSection;
    QTest::newRow("CR LF, then a lone CR") << QByteArray("a\r\n\rb\r\n") << 2 << 2 << 3 << 4 << 4 << inSection;
    // Before a section the gap's three line ends, as far as the CRs give.
    QTest::newRow("two lone CRs before a section")
        << QByteArray("x\r\n\r\r\r\n<medit>\r\n") << 2 << 4 << 4 << 8 << 6 << int(Rm4Layout::Place::BeforeSection);
    QTest::newRow("in a comment") << QByteArray("<comment data=\"a\r\r\nb\" />\r\n") << 1 << 2 << 2 << 4 << 2
                                  << int(Rm4Layout::Place::InComment);
}

void TestRm4Layout::aStretchMayStandForLineEndsOrBytes()
{
    QFETCH(QByteArray, text);
    const Rm4Layout::Layout layout = Rm4Layout::Scan(text);
    QVERIFY(!layout.stretches.isEmpty());
    // The first stretch that is no plain line end.
    const Rm4Layout::Stretch &stretch = layout.stretches.first().shortest == layout.stretches.first().longest
                                            && layout.stretches.size() > 1
                                            ? layout.stretches.at(1)
                                            : layout.stretches.first();
    QTEST(int(stretch.fewest), "fewest");
    QTEST(int(stretch.most), "most");
    QTEST(int(stretch.shortest), "shortest");
    QTEST(int(stretch.longest), "longest");
    QTEST(int(stretch.bytes), "bytes");
    QTEST(int(stretch.place), "place");
}

void TestRm4Layout::aLoneCrInAClosedCommentStaysItsText()
{
    // The robot sees no section there: read as the bytes stand, the lone CR
    // is the comment's text, one byte, and "<medit>" begins no section.
    const QByteArray text = "<comment data=\"beta\r\n\r<medit>\r\ngamma\" />\r\n";
    const Rm4Layout::Layout layout = Rm4Layout::Scan(text);
    const auto special = std::find_if(layout.stretches.cbegin(), layout.stretches.cend(),
                                      [](const Rm4Layout::Stretch &stretch) { return stretch.keepsLoneCr; });
    QVERIFY(special != layout.stretches.cend());
    QCOMPARE(special->bytes, 3);
    const Rm4Layout::Text first = Rm4Layout::Render(text, layout, Rm4Layout::FirstReading(layout));
    QCOMPARE(first.text, text);
    QCOMPARE(first.starts.value(1), false);
    // Read as two line ends, it would set a section apart.
    Rm4Layout::Reading asLineEnds = Rm4Layout::FirstReading(layout);
    asLineEnds.bytes[special - layout.stretches.cbegin()] = 4;
    const Rm4Layout::Text split = Rm4Layout::Render(text, layout, asLineEnds);
    QVERIFY(split.text.contains("\r\n\r\n<medit>\r\n"));
    QCOMPARE(split.starts.value(1), true);
}

void TestRm4Layout::aJumpNamesOnlyWhereASectionMayStart_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("landable");
    QTest::addColumn<int>("longest");

    QTest::newRow("after a gap") << QByteArray("<jump/>\r\n\r\n\r\n<medit>\r\n\t<block/>\r\n") << true << 6;
    QTest::newRow("after a gap cut to CR CR LF") << QByteArray("<jump/>\r\r\n<medit>\r\n\t<block/>\r\n") << true << 4;
    QTest::newRow("after one line end") << QByteArray("<jump/>\r\n<medit>\r\n\t<block/>\r\n") << false << 2;
    QTest::newRow("after a stray byte in a gap")
        << QByteArray("<jump/>\r\n\rx\r\n<medit>\r\n\t<block/>\r\n") << true << 2;
    // A card leaves any byte: a bracket too.
    QTest::newRow("after a bracket in a gap")
        << QByteArray("<jump/>\r\n\r>\n<medit>\r\n\t<block/>\r\n") << true << 2;
    QTest::newRow("after a whole tag with one line end")
        << QByteArray("<jump/>\r\n\r<a>\r\n<medit>\r\n\t<block/>\r\n") << false << 2;
    QTest::newRow("after a longer line with one line end")
        << QByteArray("<jump/>\r\n\rnot stray\r\n<medit>\r\n\t<block/>\r\n") << false << 2;
    // Lines the robot reads inside their block: no jump names them.
    QTest::newRow("a POSE's servo-enable part")
        << QByteArray("</mem_w>\r\n<medit>\r\n\t<servoenable size=\"1\" data=\"1\"/>\r\n") << false << 2;
    QTest::newRow("a servo-enable part after CR CR LF")
        << QByteArray("</mem_w>\r\r\n<medit>\r\n\t<servoenable size=\"1\" data=\"1\"/>\r\n") << false << 4;
    QTest::newRow("a <medit> line of a closed comment")
        << QByteArray("<comment data=\"a\r\n<medit>\r\nb\" />\r\n") << false << 2;
    QTest::newRow("the same after a lone CR")
        << QByteArray("<comment data=\"a\r<medit>\r\nb\" />\r\n") << false << 2;
    // Set apart by its bytes, it is a section, named or not.
    QTest::newRow("a <medit> line of a closed comment after an empty line")
        << QByteArray("<comment data=\"a\r\n\r\n<medit>\r\nb\" />\r\n") << true << 8;
}

void TestRm4Layout::aJumpNamesOnlyWhereASectionMayStart()
{
    QFETCH(QByteArray, text);
    const Rm4Layout::Layout layout = Rm4Layout::Scan(text);
    QCOMPARE(layout.beginnings.size(), 2);
    const Rm4Layout::Beginning &beginning = layout.beginnings.at(1);
    QTEST(beginning.landable, "landable");
    QTEST(int(Rm4Layout::Longest(layout.stretches.at(beginning.stretch))), "longest");
    // Named by a jump, it starts a section only where a jump may name it.
    Rm4Layout::Reading named = Rm4Layout::FirstReading(layout);
    named.named[1] = true;
    const bool setApart = Rm4Layout::Render(text, layout, Rm4Layout::FirstReading(layout)).starts.at(1);
    QCOMPARE(Rm4Layout::Render(text, layout, named).starts.at(1), setApart || beginning.landable);
}

void TestRm4Layout::aCommentsCrLfMayStandForTwo()
{
    // A line end cut to a CR just before an empty line's cut to an LF reads
    // as one CR LF: in a comment, where the editor writes empty lines, it
    // may have held two, and written so it gives the empty line back.
    const QByteArray text = "<comment data=\"a\r\nb\r\n\r\nc\" />\r\n<jump/>\r\nx\r\n";
    const Rm4Layout::Layout layout = Rm4Layout::Scan(text);
    QVERIFY(layout.asWritten);
    QCOMPARE(layout.stretches.size(), 2);
    QCOMPARE(layout.stretches.at(0).split, 1);
    QCOMPARE(layout.stretches.at(1).split, 2);
    QCOMPARE(Rm4Layout::Longest(layout.stretches.at(1)), 8);
    Rm4Layout::Reading reading = Rm4Layout::FirstReading(layout);
    reading.bytes[0] = 4;
    QCOMPARE(Rm4Layout::Render(text, layout, reading).text,
             QByteArray("<comment data=\"a\r\n\r\nb\r\n\r\nc\" />\r\n<jump/>\r\nx\r\n"));
}

void TestRm4Layout::aLoneLineEndInsideALineMayBeAnInsertedByte_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("inserted");

    const QByteArray before = "<medit>\r\n\t<format/>\r\n</medit>\r\n\r\n\r\n";
    QTest::newRow("a CR inside a tag line")
        << before + "<medit>\r\n\t<block name=\"A\" red\rarrow=\"6\"/>\r\n" << true;
    QTest::newRow("an LF inside a jump's digits") << before + "<jump adr=\"0x00\n0000af\"/>\r\n" << true;
    // A line ends after a tag and before one: a cut line end.
    QTest::newRow("a CR between two tags") << before + "<a/>\r<b/>\r\n" << false;
    QTest::newRow("a CR before a POSE's next data line") << before + "0x0000,\r\t0x0000\r\n" << false;
    // Taken out, it would join a mark no place was weighed by.
    QTest::newRow("a CR inside a <medit> line") << before + "<med\rit>\r\n\t<block/>\r\n" << false;
    QTest::newRow("a CR inside a jump's tag name") << before + "<ju\rmp adr=\"0x000000af\"/>\r\n" << false;
    QTest::newRow("a CR inside a comment's opening")
        << before + "\t<comm\rent data=\"a\" />\r\n" << false;
}

void TestRm4Layout::aLoneLineEndInsideALineMayBeAnInsertedByte()
{
    QFETCH(QByteArray, text);
    const Rm4Layout::Layout layout = Rm4Layout::Scan(text);
    const auto lone = std::find_if(layout.stretches.cbegin(), layout.stretches.cend(),
                                   [](const Rm4Layout::Stretch &stretch) { return stretch.to - stretch.from == 1; });
    QVERIFY(lone != layout.stretches.cend());
    QTEST(lone->mayBeInserted, "inserted");
}

void TestRm4Layout::jumpAddressesAreReadFromTheBytes()
{
    const QByteArray text = "<jump adr=\"0x0000002c\"/>\r\n<JUMP ADR=\"0x0000002c\"/>\r\n<jump adr=\"\"/>\r\n"
                            "<jump adr=\"0x000000a8\"/>\r\n\x82\xa0<jump adr=\"12\"/>\r\n";
    QCOMPARE(Rm4Layout::JumpAddresses(text), (QList<std::pair<qint64, int>>{{12, 1}, {0x2c, 2}, {0xa8, 1}}));
}

QTEST_APPLESS_MAIN(TestRm4Layout)
#include "tst_rm4layout.moc"
