#include "rm4/file/Rm4EndMarkerMend.h"
#include "rm4/file/Rm4Grammar.h"

#include "Rm4Mutations.h"

#include <QtTest>

// What the bytes of a program file show: where its sections and its end
// marker stand, which stretches are damaged and what they may stand for,
// and the text a save reads from them when each damage is read as usual.
class TestRm4Grammar : public QObject
{
    Q_OBJECT
private slots:
    void placesComeFromTheBytesAlone_data();
    void placesComeFromTheBytesAlone();
    void aDamageMayStandForLineEndsOrBytes_data();
    void aDamageMayStandForLineEndsOrBytes();
    void aLineReadsWholeWithoutALoneByte_data();
    void aLineReadsWholeWithoutALoneByte();
    void theUsualReadingWritesTheSections_data();
    void theUsualReadingWritesTheSections();
    void aMovedTextKeepsItsSections_data();
    void aMovedTextKeepsItsSections();
    void renderingAgainWritesWhatARenderWrites_data();
    void renderingAgainWritesWhatARenderWrites();
    void holdsAProgram_data();
    void holdsAProgram();
};

namespace {

const QByteArray kHeader = "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n";
const QByteArray kGap = "\r\n\r\n";
const QByteArray kEndMarker = "<wait size=\"1\" adr=\"0x0b43\"/>";

// A block's section in the writer's form, its last line given.
QByteArray Block(const QByteArray &name, const QByteArray &lastLines = "</medit>\r\n")
{
    return "<medit>\r\n\t<block name=\"" + name + "\" type=\"3\" xpos=\"5\" ypos=\"5\" bluearrow=\"6\" redarrow=\"6\"/>\r\n"
           + lastLines;
}

const QByteArray kSpeedLine = "<mem_w size=\"2\" adr=\"0x0b00\">0x0014</mem_w>";

// The places of the text: each one's offset, "end" before the end marker's.
QStringList Outline(const QByteArray &text)
{
    const Rm4Grammar::Program program = Rm4Grammar::Read(text);
    QStringList outline;
    for (qsizetype k = 0; k < program.places.size(); ++k) {
        const QString at = QString::number(program.places.at(k).at);
        outline << (program.places.at(k).endMarker ? QStringLiteral("end ") + at : at);
    }
    return outline;
}

QString At(const QByteArray &text, const QByteArray &part, qsizetype from = 1)
{
    return QString::number(text.indexOf(part, from));
}

} // namespace

void TestRm4Grammar::placesComeFromTheBytesAlone_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("outline");

    const QByteArray a = Block("A");
    const QByteArray two = kHeader + kGap + a;
    QTest::newRow("a whole gap sets a section apart") << two << QStringList{"0", At(two, "<medit>")};
    const QByteArray three = kHeader + "\r\n" + kGap + a;
    QTest::newRow("three empty lines: the gap is the last two") << three << QStringList{"0", At(three, "<medit>")};
    QTest::newRow("a <medit> line after one line end stays inside")
        << kHeader + "<medit>\r\nnot a block\r\n" << QStringList{"0"};
    // A block's whole tag line sets it apart, whatever the marks before it.
    const QByteArray emptied = kHeader + a;
    QTest::newRow("a whole tag line after an emptied gap") << emptied << QStringList{"0", At(emptied, "<medit>")};
    const QByteArray upper = kHeader + kGap + QByteArray(a).replace("<medit>", "<MEDIT>");
    QTest::newRow("a whole tag line after an upper-case <MEDIT> line") << upper << QStringList{"0", At(upper, "<MEDIT>")};
    for (const auto &[name, opening] : {std::pair{"a byte of <medit> changed", QByteArray("<medxt>")},
                                        std::pair{"a byte of <medit> lost", QByteArray("medit>")},
                                        std::pair{"a byte put into <medit>", QByteArray("<medi<t>")},
                                        std::pair{"a CR for the bracket of <medit>", QByteArray("<medit\r")}}) {
        const QByteArray text = kHeader + kGap + QByteArray(a).replace("<medit>", opening);
        QTest::newRow(name) << text << QStringList{"0", At(text, opening, kHeader.size())};
    }
    const QByteArray noOpening = kHeader + kGap + QByteArray(a).replace("<medit>\r\n", "");
    QTest::newRow("a whole tag line without an opening line")
        << noOpening << QStringList{"0", At(noOpening, "\t<block")};
    // Lines a block's section holds between its opening and its tag line
    // are its own; a damaged tag line after damaged marks stays joined.
    const QByteArray between = kHeader + kGap + QByteArray(a).replace("<medit>\r\n", "<medit>\r\nnote\r\n");
    QTest::newRow("a line between a block's opening and its tag line")
        << between << QStringList{"0", At(between, "<medit>")};
    const QByteArray nearly = kHeader + kGap + QByteArray(a).replace("<medit>", "<medxt>").replace("name=", "nxme=");
    QTest::newRow("a tag line a byte off after a damaged opening line")
        << nearly << QStringList{"0", At(nearly, "<medxt>")};
    QTest::newRow("a tag line two bytes off after a damaged opening line")
        << kHeader + kGap + QByteArray(a).replace("<medit>", "<medxt>").replace("name=", "nxme=").replace("type=", "txpe=")
        << QStringList{"0"};
    // A damaged gap sets a block apart; before any other line, only where
    // every reading makes it a gap.
    const QByteArray cut = kHeader.chopped(2) + "\r\r\n" + a;
    QTest::newRow("CR CR LF before a block's tag line") << cut << QStringList{"0", At(cut, "<medit>")};
    QTest::newRow("CR CR LF before a line that is no block's tag")
        << kHeader.chopped(2) + "\r\r\n<medit>\r\nnot a block\r\n" << QStringList{"0"};
    QTest::newRow("three lone LFs: every reading makes a gap")
        << QByteArray("<medit>\n\n\n<medit>\n</medit>\n") << QStringList{"0", "10"};
    // A few bytes a card left in the gap's line ends.
    const QByteArray stray = kHeader + "\rx\r\n" + a;
    QTest::newRow("a stray byte in the gap") << stray << QStringList{"0", At(stray, "<medit>")};
    const QByteArray bracket = kHeader + "\r>\n" + a;
    QTest::newRow("a bracket in the gap") << bracket << QStringList{"0", At(bracket, "<medit>")};
    const QByteArray bracketSplit = kHeader + "\r>\n" + QByteArray(a).replace("<medit>", "<\nmedit>");
    QTest::newRow("a bracket in the gap, an LF inside the <medit> line after it")
        << bracketSplit << QStringList{"0", At(bracketSplit, "<\nmedit>")};
    // A card may also have put a lone CR or LF in place of one of the tag's
    // bytes; the block still stands apart, its tag line damaged.
    const QByteArray strayName = kHeader + "x\n\r\n" + QByteArray(a).replace("name=", "na\re=");
    QTest::newRow("a stray byte in the gap, a CR in place of a byte of the tag's name=")
        << strayName << QStringList{"0", At(strayName, "<medit>")};
    const QByteArray strayMark = kHeader + "x\n\r\n" + QByteArray(a).replace("<block", "<b\nock");
    QTest::newRow("a stray byte in the gap, an LF in place of a byte of the tag's mark")
        << strayMark << QStringList{"0", At(strayMark, "<medit>")};
    const QByteArray twoBytes = kHeader + "x\n\r\n" + QByteArray(a).replace("<block", "<b\nxck");
    QTest::newRow("a stray byte in the gap, an LF and another byte in the tag's mark")
        << twoBytes << QStringList{"0", At(twoBytes, "<medit>")};
    // Any other line in a gap before a whole tag line is a stray one.
    for (const auto &[name, line] : {std::pair{"a whole tag in the gap", QByteArray("<a>")},
                                     std::pair{"a memo line in the gap", QByteArray("walk twice, then rest")},
                                     std::pair{"a markup comment in the gap", QByteArray("<!-- note -->")},
                                     std::pair{"a run of 0xFF bytes in the gap", QByteArray(9, '\xff')}}) {
        const QByteArray text = kHeader + "\r\n" + line + "\r\n" + a;
        QTest::newRow(name) << text << QStringList{"0", At(text, "<medit>")};
    }
    // Lines the robot reads inside their block.
    const QByteArray pose = kHeader + kGap + Block("P", kSpeedLine + "\r\r\r\n<medit>\r\n\t<servoenable size=\"1\" data=\"1\"/>\r\n");
    QTest::newRow("a POSE's servo-enable part after CRs") << pose << QStringList{"0", At(pose, "<medit>")};
    const QByteArray wholeGap = kHeader + kGap + "<medit>\r\n\t<comment data=\"x" + kGap + a + "\" />\r\n";
    QTest::newRow("a whole gap in a comment sets a section apart, as the robot reads it")
        << wholeGap << QStringList{"0", At(wholeGap, "<medit>"), At(wholeGap, "<medit>", 60)};
    const QByteArray split = kHeader + kGap + QByteArray(a).replace("<medit>", "<me\rdit>");
    QTest::newRow("a CR inside a <medit> line") << split << QStringList{"0", At(split, "<me")};

    // The end marker.
    const QByteArray ended = two + kGap + kEndMarker + "\r\n" + kGap;
    QTest::newRow("the end marker after a gap")
        << ended << QStringList{"0", At(ended, "<medit>"), "end " + At(ended, kEndMarker)};
    QTest::newRow("the end marker, bytes after it on its line")
        << two + kGap + kEndMarker + "<jump adr=\"\r\n" + kGap
        << QStringList{"0", At(two, "<medit>"), "end " + At(ended, kEndMarker)};
    QTest::newRow("the end marker, a second one and bytes after it")
        << two + kGap + kEndMarker + kGap + kEndMarker + "junk"
        << QStringList{"0", At(two, "<medit>"), "end " + At(ended, kEndMarker)};
    // A save that leaves out what follows the end marker writes the
    // section before it last: that section ends at its first end marker
    // after a gap, as the last one does.
    const QByteArray twice =
        two + kGap + kEndMarker + "\r\n<return/>\r\n" + kGap + kEndMarker + "\r\n" + kGap + Block("T");
    QTest::newRow("an end marker other lines follow, then one before a section")
        << twice << QStringList{"0", At(two, "<medit>"), "end " + At(ended, kEndMarker), At(twice, "<medit>", 100)};
    const QByteArray tailEnded = ended + Block("T") + kGap + kEndMarker + "\r\n" + kGap + "<return/>\r\n";
    QTest::newRow("sections after the end marker, ended by one of their own")
        << tailEnded
        << QStringList{"0", At(tailEnded, "<medit>"), "end " + At(tailEnded, kEndMarker), At(tailEnded, "<medit>", 100),
                       "end " + At(tailEnded, kEndMarker, 200)};
    const QByteArray byteBefore = two + kGap + "x" + kEndMarker + "\r\n" + kGap;
    QTest::newRow("the end marker that ends the file, a byte before it on its line")
        << byteBefore << QStringList{"0", At(two, "<medit>"), "end " + At(byteBefore, kEndMarker)};
    QTest::newRow("the same with a section after it")
        << byteBefore + Block("T") << QStringList{"0", At(two, "<medit>"), At(byteBefore + Block("T"), "<medit>", 100)};
    const QByteArray splitEnd = two + "\r\nx\r\n" + QByteArray(kEndMarker).insert(7, '\n') + "\r\n" + kGap;
    QTest::newRow("a stray line in the gap, an LF inside the end-marker line after it")
        << splitEnd << QStringList{"0", At(two, "<medit>"), "end " + At(splitEnd, "<wait s")};
    const QByteArray tail = ended + Block("T");
    QTest::newRow("sections after the end marker")
        << tail << QStringList{"0", At(tail, "<medit>"), "end " + At(tail, kEndMarker), At(tail, "<medit>", 100)};
    const QByteArray followed = two + kGap + kEndMarker + "\r\n<return/>\r\n" + kGap + Block("T");
    QTest::newRow("an end-marker line other lines follow, in a section others follow")
        << followed << QStringList{"0", At(two, "<medit>"), At(followed, "<medit>", 100)};
    // After a POSE's speed line or the line that ends a block's tag part,
    // the line is the block's own wait line but after a whole gap, or as
    // the file's last line after two plain line ends.
    const QByteArray speed = kHeader + kGap + Block("P", kSpeedLine + "\r\n\r\n");
    QTest::newRow("a POSE's wait line after one empty line, a jump after it")
        << speed + kEndMarker + "\r\n<jump adr=\"0x0000002c\"/>\r\n" << QStringList{"0", At(speed, "<medit>")};
    QTest::newRow("the same as the file's last line") << speed + kEndMarker + "\r\n"
                                                      << QStringList{"0", At(speed, "<medit>"), "end " + At(speed + kEndMarker, kEndMarker)};
    const QByteArray end = kHeader + kGap + Block("E", "</medit>\r\r\n");
    QTest::newRow("CR CR LF between an END's tag part and a last wait line")
        << end + kEndMarker + "\r\n" << QStringList{"0", At(end, "<medit>")};
    const QByteArray endCut = kHeader + kGap + Block("E", "</medit>\r\r\r\n");
    QTest::newRow("two lone CRs between an END's tag part and the end marker")
        << endCut + kEndMarker + "\r\n" << QStringList{"0", At(endCut, "<medit>"), "end " + At(endCut + kEndMarker, kEndMarker)};
    const QByteArray damagedGap = two.chopped(2) + "\r\r\r\n";
    QTest::newRow("a damaged gap, a line after the end-marker line")
        << damagedGap + kEndMarker + "\r\n<jump adr=\"0x0000002c\"/>\r\n" << QStringList{"0", At(two, "<medit>")};
}

void TestRm4Grammar::placesComeFromTheBytesAlone()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, outline);
    QCOMPARE(Outline(text), outline);
}

void TestRm4Grammar::aDamageMayStandForLineEndsOrBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("place");
    QTest::addColumn<QList<int>>("lineEnds");
    QTest::addColumn<QList<int>>("bytes");

    using K = Rm4Grammar::Damage::Kind;
    using P = Rm4Grammar::Damage::Setting;
    const int lineEnds = int(K::LineEnds);
    const int inSection = int(P::InSection);
    // {fewest, most} line ends; {shortest, usual, longest} bytes. A CR put
    // before an LF, or a line end cut above an empty line.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb\r\n") << lineEnds << inSection << QList<int>{1, 2}
                              << QList<int>{2, 2, 4};
    QTest::newRow("CR CR CR LF") << QByteArray("a\r\r\r\nb\r\n") << lineEnds << inSection << QList<int>{1, 3}
                                 << QList<int>{2, 2, 6};
    QTest::newRow("in a comment") << QByteArray("<comment data=\"a\r\r\nb\" />\r\n") << lineEnds
                                  << int(P::InComment) << QList<int>{1, 2} << QList<int>{2, 2, 4};
    // A cut line end, a byte a card put in place of another, or, inside a
    // line or beside a line end, one it inserted.
    QTest::newRow("a lone CR inside a line") << QByteArray("ab\rcd\r\n") << lineEnds << inSection
                                             << QList<int>{0, 1} << QList<int>{0, 2, 2};
    QTest::newRow("a lone LF between two tags") << QByteArray("<a/>\n<b/>\r\n") << lineEnds << inSection
                                                << QList<int>{1, 1} << QList<int>{1, 2, 2};
    QTest::newRow("a CR after a line end") << QByteArray("a\r\n\rb\r\n") << lineEnds << inSection
                                           << QList<int>{1, 2} << QList<int>{2, 4, 4};
    // A file that went through text mode whole.
    QTest::newRow("CR CR LF alone") << QByteArray("a\r\r\nb") << lineEnds << inSection << QList<int>{1, 1}
                                    << QList<int>{2, 2, 3};
    // One line end before a line the robot reads inside its block; the CRs
    // of a run more were put in, a lone byte may be one a card replaced, and
    // so may the CRs after a line that lost its last bytes.
    QTest::newRow("CRs before a POSE's servo-enable part")
        << QByteArray("<mem_w size=\"2\" adr=\"0x0b00\">0x0014</mem_w>\r\r\r\n<medit>\r\n\t<servoenable size=\"1\" "
                      "data=\"1\"/>\r\n")
        << lineEnds << inSection << QList<int>{1, 1} << QList<int>{2, 2, 2};
    QTest::newRow("a CR in place of the bracket of a POSE's own wait line")
        << "<mem_w size=\"2\" adr=\"0x0b00\">0x0014</mem_w>\r\n" + kEndMarker.chopped(1)
               + "\r\r\n<medit>\r\n\t<servoenable size=\"1\" data=\"1\"/>\r\n"
        << lineEnds << inSection << QList<int>{1, 1} << QList<int>{2, 2, 3};
    QTest::newRow("a lone LF before a POSE's own wait line")
        << "0x0014</mem_w\n\r\n" + kEndMarker + "\r\n<jump adr=\"0x0000002c\"/>\r\n" << lineEnds << inSection
        << QList<int>{1, 1} << QList<int>{2, 2, 3};
    // The gap before a section: the editor's three line ends, as far as the
    // bytes give.
    QTest::newRow("two lone CRs in a gap") << "x\r\n\r\r\r\n" + Block("A") << int(K::Gap) << int(P::BeforeSection)
                                           << QList<int>{2, 4} << QList<int>{4, 6, 8};
    QTest::newRow("a stray byte in a gap") << "x\r\n\ry\r\n" + Block("A") << int(K::Gap) << int(P::BeforeSection)
                                           << QList<int>{2, 3} << QList<int>{4, 6, 7};
    // Two plain line ends: the section lost its own.
    QTest::newRow("a gap of two line ends") << "x" + kGap + Block("A") << int(K::Gap) << int(P::BeforeSection)
                                            << QList<int>{0, 0} << QList<int>{4, 4, 6};
}

void TestRm4Grammar::aDamageMayStandForLineEndsOrBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    QFETCH(int, place);
    QFETCH(QList<int>, lineEnds);
    QFETCH(QList<int>, bytes);
    const Rm4Grammar::Program program = Rm4Grammar::Read(text);
    QCOMPARE(program.damages.size(), 1);
    const Rm4Grammar::Damage &damage = program.damages.first();
    QCOMPARE(int(damage.kind), kind);
    QCOMPARE(int(damage.place), place);
    QCOMPARE((QList<int>{int(damage.fewest), int(damage.most)}), lineEnds);
    QCOMPARE((QList<int>{int(damage.shortest), int(damage.usual), int(damage.longest)}), bytes);
}

void TestRm4Grammar::aLineReadsWholeWithoutALoneByte_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("read");

    const QByteArray before = kHeader + kGap;
    // What a card inserted, or put in place of a byte, inside a line that
    // reads whole without it: the line is read whole.
    QTest::newRow("a CR inside a block's name")
        << before + QByteArray(Block("END")).replace("\"END\"", "\"E\rND\"") << before + Block("END");
    QTest::newRow("a CR after a tag's x position")
        << before + QByteArray(Block("A")).replace("xpos=\"5\"", "xpos=\"5\"\r") << before + Block("A");
    QTest::newRow("a CR after the TAB of the header's format line")
        << QByteArray(kHeader).replace("\t<format", "\t\r<format") << kHeader;
    QTest::newRow("an LF inside a jump's digits")
        << before + Block("A", "</medit>\r\n<jump adr=\"0x00\n0000af\"/>\r\n")
        << before + Block("A", "</medit>\r\n<jump adr=\"0x000000af\"/>\r\n");
    QTest::newRow("a CR inside a <medit> line") << before + QByteArray(Block("A")).replace("<medit>", "<me\rdit>")
                                                << before + Block("A");
    // A block's tag is read on the line after its "<medit>" line alone, so
    // a byte inside its mark there joins it.
    QTest::newRow("an LF inside the mark of a block's tag")
        << before + QByteArray(Block("A")).replace("<block", "<bl\nock") << before + Block("A");
    // Elsewhere it is a line end.
    QTest::newRow("a CR between two tags") << before + Block("A", "</medit>\r<return/>\r\n")
                                           << before + Block("A", "</medit>\r\n<return/>\r\n");
    QTest::newRow("a CR in a comment") << before + Block("A", "\t<comment data=\"<a\rb>\" />\r\n")
                                       << before + Block("A", "\t<comment data=\"<a\r\nb>\" />\r\n");
    // Taken out, it would join a mark read from the lines as they stand.
    QTest::newRow("a CR inside a comment's opening")
        << before + Block("A", "\t<comm\rent data=\"a\" />\r\n")
        << before + Block("A", "\t<comm\r\nent data=\"a\" />\r\n");
    QTest::newRow("a CR inside a tag's mark in a block's lines")
        << before + Block("A", "\t<\rblock name=\"B\"/>\r\n</medit>\r\n")
        << before + Block("A", "\t<\r\nblock name=\"B\"/>\r\n</medit>\r\n");
    QTest::newRow("an LF inside \"</medit>\"") << QByteArray(kHeader).replace("</medit>", "<\n/medit>")
                                               << QByteArray(kHeader).replace("</medit>", "<\r\n/medit>");
}

void TestRm4Grammar::aLineReadsWholeWithoutALoneByte()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, read);
    const Rm4Grammar::Program program = Rm4Grammar::Read(text);
    const Rm4Grammar::Text usual = Rm4Grammar::Render(text, program, Rm4Grammar::UsualBytes(program));
    QCOMPARE(usual.text, read + kGap);
}

void TestRm4Grammar::theUsualReadingWritesTheSections_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("sections");

    const QByteArray h = kHeader;
    const QByteArray b = Block("B");
    const QByteArray eof = kEndMarker;
    QTest::newRow("two sections") << h + kGap + b + kGap << QList<QByteArray>{h, b};
    QTest::newRow("three empty lines: the earlier section keeps one") << h + "\r\n" + kGap + b
                                                                      << QList<QByteArray>{h + "\r\n", b};
    QTest::newRow("two line ends: the section keeps none") << h.chopped(2) + kGap + b
                                                           << QList<QByteArray>{h.chopped(2), b};
    QTest::newRow("a damaged gap: the section keeps its line end")
        << h + "\r\rx\r\n" + b << QList<QByteArray>{h, b};
    QTest::newRow("an empty file") << QByteArray() << QList<QByteArray>{QByteArray()};
    QTest::newRow("the end marker is a section") << h + kGap + b + kGap + eof + "\r\n" + kGap
                                                 << QList<QByteArray>{h, b, eof + "\r\n"};
    QTest::newRow("a run of CRs is one line end") << QByteArray("a\r\r\r\nx\r\r\r\n<medit>\r\r\r\n")
                                                  << QList<QByteArray>{"a\r\nx\r\n<medit>\r\n"};
    QTest::newRow("CRs before the first line") << QByteArray("\r\r\r\n<medit>\r\n")
                                               << QList<QByteArray>{"\r\n<medit>\r\n"};
    QTest::newRow("CRs above a line that only begins with <medit>")
        << QByteArray("x\r\r\r\n<medit>y\r\n") << QList<QByteArray>{"x\r\n<medit>y\r\n"};
    QTest::newRow("CRs above a comment's <medit> line")
        << QByteArray("<comment data=\"x\r\r\n<medit>\r\ny\" />\r\n")
        << QList<QByteArray>{"<comment data=\"x\r\n<medit>\r\ny\" />\r\n"};
    QTest::newRow("CRs above a section after a comment never closed")
        << "<comment data=\"x\r\r\r\n" + b << QList<QByteArray>{"<comment data=\"x\r\n", b};
    // The robot sees no section after a lone CR in a closed comment; a line
    // end there would set one apart.
    QTest::newRow("a comment's lone CR before a <medit> line")
        << QByteArray("<comment data=\"beta\r\n\r<medit>\r\ngamma\" />\r\n")
        << QList<QByteArray>{"<comment data=\"beta\r\n\r<medit>\r\ngamma\" />\r\n"};
    QTest::newRow("CR CR LF before the end marker") << "x\r\r\n" + eof + "\r\n"
                                                    << QList<QByteArray>{"x\r\n", eof + "\r\n"};
    QTest::newRow("CR CR LF before a last END's wait line")
        << "</medit>\r\r\n" + eof + "\r\n" << QList<QByteArray>{"</medit>\r\n" + eof + "\r\n"};
    // Two CRs put in, or two LFs of a gap lost: the reading that leaves no
    // bytes after the end marker is the program.
    const QByteArray end = Block("END", "</medit>\r\n" + eof + "\r\n");
    QTest::newRow("CR CR CR LF before END's wait line, the end marker after it")
        << h + kGap + Block("END", "</medit>\r\r\r\n" + eof + "\r\n") + kGap + eof + "\r\n" + kGap
        << QList<QByteArray>{h, end, eof + "\r\n"};
    // A gap one CR more is fewer damaged bytes than a line end five more:
    // the program ends at the first end marker, the second one after it.
    QTest::newRow("a gap a CR more before an end marker, another after it")
        << h + kGap + Block("END") + "\r\n\r\r\n" + eof + "\r\n" + kGap + eof + "\r\n" + kGap
        << QList<QByteArray>{h, Block("END"), eof + "\r\n" + kGap + eof + "\r\n"};
}

void TestRm4Grammar::theUsualReadingWritesTheSections()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, sections);
    const Rm4Grammar::Program program = Rm4Grammar::Read(text);
    const Rm4Grammar::Text usual = Rm4Grammar::Render(text, program, Rm4Grammar::UsualBytes(program));
    QList<QByteArray> read;
    for (const QByteArrayView section : usual.sections)
        read << section.toByteArray();
    QCOMPARE(read, sections);
    for (qsizetype k = 0; k < sections.size(); ++k)
        QCOMPARE(usual.text.mid(usual.at.at(k), sections.at(k).size()), sections.at(k));
}

// A text's sections are views into its own bytes: a copy would hold views
// into another's.
static_assert(!std::is_copy_constructible_v<Rm4Grammar::Text> && !std::is_copy_assignable_v<Rm4Grammar::Text>);

void TestRm4Grammar::aMovedTextKeepsItsSections_data()
{
    theUsualReadingWritesTheSections_data();
}

// A move keeps the views valid: they stay inside the bytes that moved.
void TestRm4Grammar::aMovedTextKeepsItsSections()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, sections);
    const Rm4Grammar::Program program = Rm4Grammar::Read(text);
    Rm4Grammar::Text rendered = Rm4Grammar::Render(text, program, Rm4Grammar::UsualBytes(program));
    Rm4Grammar::Text moved(std::move(rendered));
    Rm4Grammar::Text assigned;
    assigned = std::move(moved);
    QCOMPARE(assigned.sections.size(), sections.size());
    const char *const begin = assigned.text.constData();
    const char *const end = begin + assigned.text.size();
    for (qsizetype k = 0; k < sections.size(); ++k) {
        const QByteArrayView section = assigned.sections.at(k);
        QVERIFY(section.isEmpty() || (section.data() >= begin && section.data() + section.size() <= end));
        QCOMPARE(section.toByteArray(), sections.at(k));
    }
}

void TestRm4Grammar::renderingAgainWritesWhatARenderWrites_data()
{
    QTest::addColumn<QByteArray>("text");
    for (const NamedProgram &program : FixturePrograms()) {
        QTest::addRow("%s, every line end CR CR LF", program.name.constData())
            << QByteArray(program.text).replace("\r\n", "\r\r\n");
        const QList<LineEndDamagedProgram> damaged = LineEndDamages(program.text, 2);
        for (qsizetype k = std::max<qsizetype>(0, damaged.size() - 2); k < damaged.size(); ++k)
            QTest::addRow("%s, %s", program.name.constData(), damaged.at(k).name.constData()) << damaged.at(k).text;
    }
    for (const NamedProgram &mutation : SeededMutations(2))
        QTest::addRow("%s", mutation.name.constData()) << mutation.text;
}

// A text rendered again from the one rendered before, where the jumps read
// some damages otherwise, is the text rendered whole: one damage read
// otherwise at a time (the text grows or shrinks there), every damage at
// its fewest bytes or its most, and both in turn.
void TestRm4Grammar::renderingAgainWritesWhatARenderWrites()
{
    QFETCH(QByteArray, text);
    const Rm4Grammar::Program program = Rm4Grammar::Read(text);
    const QList<qsizetype> usual = Rm4Grammar::UsualBytes(program);
    QList<QList<qsizetype>> readings;
    QList<qsizetype> shortest = usual;
    QList<qsizetype> longest = usual;
    QList<qsizetype> inTurn = usual;
    for (qsizetype d = 0; d < program.damages.size(); ++d) {
        const Rm4Grammar::Damage &damage = program.damages.at(d);
        for (const qsizetype bytes : {qsizetype(damage.shortest), qsizetype(damage.longest)}) {
            if (bytes == usual.at(d))
                continue;
            QList<qsizetype> alone = usual;
            alone[d] = bytes;
            readings << alone;
        }
        shortest[d] = damage.shortest;
        longest[d] = damage.longest;
        inTurn[d] = d % 2 == 0 ? damage.shortest : damage.longest;
    }
    readings << shortest << longest << inTurn;
    for (const QList<qsizetype> &bytes : std::as_const(readings)) {
        const Rm4Grammar::Text again =
            Rm4Grammar::RenderAgain(text, program, usual, bytes, Rm4Grammar::Render(text, program, usual));
        const Rm4Grammar::Text whole = Rm4Grammar::Render(text, program, bytes);
        QCOMPARE(again.text, whole.text);
        QCOMPARE(again.at, whole.at);
        QCOMPARE(again.damageAt, whole.damageAt);
        QCOMPARE(again.sections.size(), whole.sections.size());
        for (qsizetype k = 0; k < whole.sections.size(); ++k)
            QCOMPARE(again.sections.at(k).toByteArray(), whole.sections.at(k).toByteArray());
    }
}

void TestRm4Grammar::holdsAProgram_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("holds");
    QTest::newRow("a header and a block") << kHeader + kGap + Block("A") << true;
    QTest::newRow("a header alone") << kHeader + kGap << true;
    QTest::newRow("a header in LF alone") << QByteArray("<medit>\n\t<format data=\"1\"/>\n</medit>\n") << true;
    QTest::newRow("a header and the end marker") << kHeader + kGap + kEndMarker << true;
    // A load reads the end marker one byte off as the marker: it opens alike.
    QTest::newRow("a header and the end marker, a digit lost")
        << kHeader + kGap + QByteArray(kEndMarker).replace("0x0b43", "0x0b4") << true;
    QTest::newRow("a header and the end marker, a letter changed")
        << kHeader + kGap + QByteArray(kEndMarker).replace("size", "sixe") << true;
    QTest::newRow("text of another kind") << QByteArray("hello\r\nworld\r\n") << false;
    QTest::newRow("two headers after one line end") << kHeader + kHeader << false;
    QTest::newRow("a byte-order mark before a header alone") << "\xEF\xBB\xBF" + kHeader + kGap << true;
    QTest::newRow("a header never closed") << QByteArray("<medit>\r\n\t<format data=\"1\"/>\r\n") << false;
    QTest::newRow("no bytes") << QByteArray() << false;
}

void TestRm4Grammar::holdsAProgram()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, holds);
    QCOMPARE(Rm4Grammar::HoldsProgram(text), holds);
    // An open hands its scan of the bytes the load reads on to the load,
    // and must decide alike.
    QCOMPARE(Rm4Grammar::HoldsProgram(text, Rm4Grammar::Read(WithEndMarkerMended(text))), holds);
}

QTEST_APPLESS_MAIN(TestRm4Grammar)
#include "tst_rm4grammar.moc"
