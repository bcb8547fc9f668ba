#include "rm4/editor/Rm4Layout.h"
#include "rm4/editor/Rm4Sections.h"

#include <QtTest>

// How a program file divides into sections, and the backup name beside it.
class TestRm4Sections : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void backupName_data();
    void backupName();
    void lineEndsBecomeCrLf();
    void crRunsMakeTheGapBeforeASection_data();
    void crRunsMakeTheGapBeforeASection();
    void aReadingWritesTheLineEndsItChose();
    void offsetsInTheEditorsText();
};

void TestRm4Sections::split_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("pieces");

    const QByteArray h = "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n";
    const QByteArray b = "<medit>\r\n\t<block name=\"\" type=\"3\"/>\r\n</medit>\r\n";
    const QByteArray eof = "<wait size=\"1\" adr=\"0x0b43\"/>";
    QTest::newRow("two sections") << h + "\r\n\r\n" + b + "\r\n\r\n"
                                  << QList<QByteArray>{h, b + "\r\n\r\n"};
    QTest::newRow("three empty lines: the earlier piece keeps one")
        << h + "\r\n\r\n\r\n" + b << QList<QByteArray>{h + "\r\n", b};
    QTest::newRow("a <medit> after a single line end stays inside")
        << h + b << QList<QByteArray>{h + b};
    QTest::newRow("upper-case <MEDIT> does not divide")
        << h + "\r\n\r\n<MEDIT>\r\n" << QList<QByteArray>{h + "\r\n\r\n<MEDIT>\r\n"};
    QTest::newRow("LF line ends: one piece")
        << QByteArray("<medit>\n\n\n<medit>\n") << QList<QByteArray>{"<medit>\n\n\n<medit>\n"};
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{QByteArray()};
    QTest::newRow("end marker becomes its own piece")
        << h + "\r\n\r\n" + b + "\r\n\r\n" + eof + "\r\n\r\n\r\n"
        << QList<QByteArray>{h, b, eof + "\r\n\r\n\r\n"};
    QTest::newRow("text after a second end marker is dropped")
        << h + "\r\n\r\n" + b + "\r\n\r\n" + eof + "\r\n\r\n" + eof + "junk"
        << QList<QByteArray>{h, b, eof};
    QTest::newRow("end marker in the header piece of a file without blocks")
        << h + "\r\n\r\n" + eof << QList<QByteArray>{h, eof};
}

void TestRm4Sections::split()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, pieces);
    QCOMPARE(Rm4Sections::Split(text), pieces);
}

void TestRm4Sections::backupName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("backup");
    QTest::newRow("upper") << "PROG.RM4" << "PROGx.RM4";
    QTest::newRow("lower") << "prog.rm4" << "progx.RM4";
    QTest::newRow("first only") << "A.RM4.RM4" << "Ax.RM4.RM4";
    QTest::newRow("no extension: no backup, never the file itself") << "PROG.TXT" << "";
}

void TestRm4Sections::backupName()
{
    QFETCH(QString, file);
    QFETCH(QString, backup);
    QCOMPARE(Rm4Sections::BackupName(file), backup);
}

void TestRm4Sections::lineEndsBecomeCrLf()
{
    // CRs before an LF are one line end; CRs alone are one each.
    QCOMPARE(Rm4Sections::WithCrLf(QStringLiteral("a\rb\nc\r\nd\n\re\r\r\nf\r\r")),
             QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne\r\nf\r\n\r\n"));
    // A CR just before a "<medit>" stays: a line end there would make the
    // line a section's first.
    QCOMPARE(Rm4Sections::WithCrLf(QStringLiteral("beta\r\n\r<medit>\r\ngamma\n")),
             QStringLiteral("beta\r\n\r<medit>\r\ngamma\r\n"));
    QCOMPARE(Rm4Sections::WithCrLf(QStringLiteral("beta\n\n<medit>\n")), QStringLiteral("beta\r\n\r\n<medit>\r\n"));
}

void TestRm4Sections::crRunsMakeTheGapBeforeASection_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("asWritten");
    const QByteArray gap = "x\r\n\r\n\r\n";
    const QByteArray marker = "<wait size=\"1\" adr=\"0x0b43\"/>";
    // A CR LF cut to a lone CR above the empty lines before a section.
    QTest::newRow("a lone CR above the gap") << QByteArray("x\r\r\n\r\n<medit>\r\n") << gap + "<medit>\r\n";
    QTest::newRow("two lone CRs above a section") << QByteArray("x\r\r\r\n<medit>\r\n") << gap + "<medit>\r\n";
    QTest::newRow("two lone CRs above the end marker")
        << "x\r\r\r\n" + marker + "\r\n" << gap + marker + "\r\n";
    // A CR put before an LF: one line end wherever the gap cannot be made.
    // Two line ends set a block's section apart; an editor never writes a
    // "<medit>" line after a single one but in a POSE.
    QTest::newRow("CR CR LF above a section") << QByteArray("x\r\r\n<medit>\r\n") << QByteArray("x\r\n\r\n<medit>\r\n");
    QTest::newRow("CR CR LF above the end marker") << "x\r\r\n" + marker + "\r\n" << "x\r\n\r\n" + marker + "\r\n";
    // Where it may be the wait line that ends a last END or POSE, only the
    // whole gap sets the end marker apart.
    QTest::newRow("CR CR LF between an END's tag part and a last wait line")
        << "</medit>\r\r\n" + marker + "\r\n" << "</medit>\r\n" + marker + "\r\n";
    QTest::newRow("CR CR LF between a POSE's speed and a last wait line")
        << "0x0014</mem_w>\r\r\n" + marker + "\r\n" << "0x0014</mem_w>\r\n" + marker + "\r\n";
    QTest::newRow("two lone CRs between an END's tag part and the end marker")
        << "</medit>\r\r\r\n" + marker + "\r\n" << "</medit>\r\n\r\n\r\n" + marker + "\r\n";
    QTest::newRow("a CR before the line end above a wait line")
        << "x\r\r\r\n" + marker + "\r\n<jump adr=\"0x0000002c\"/>\r\n"
        << "x\r\n" + marker + "\r\n<jump adr=\"0x0000002c\"/>\r\n";
    QTest::newRow("CRs above a POSE's enable part")
        << QByteArray("x\r\r\r\n<medit>\r\n\t<servoenable size=\"1\" data=\"1\"/>\r\n")
        << QByteArray("x\r\n<medit>\r\n\t<servoenable size=\"1\" data=\"1\"/>\r\n");
    // A "<medit>" line in a comment closed by its quote is the comment's own
    // text, however many CRs stand before it; in one never closed, it may
    // begin the next section.
    QTest::newRow("CR CR LF above a comment's <medit> line")
        << QByteArray("<comment data=\"x\r\r\n<medit>\r\ny\" />\r\n")
        << QByteArray("<comment data=\"x\r\n<medit>\r\ny\" />\r\n");
    QTest::newRow("two lone CRs above a comment's <medit> line, closed without a blank")
        << QByteArray("<COMMENT DATA=\"x\r\r\r\n<medit>\r\ny\"/>\r\n")
        << QByteArray("<COMMENT DATA=\"x\r\n<medit>\r\ny\"/>\r\n");
    QTest::newRow("two lone CRs above a section after a comment never closed")
        << QByteArray("<comment data=\"x\r\r\r\n<medit>\r\n\t<block name=\"R\" type=\"9\"/>\r\n")
        << QByteArray("<comment data=\"x\r\n\r\n\r\n<medit>\r\n\t<block name=\"R\" type=\"9\"/>\r\n");
    QTest::newRow("CRs above a line that only begins with <medit>")
        << QByteArray("x\r\r\r\n<medit>y\r\n") << QByteArray("x\r\n<medit>y\r\n");
    QTest::newRow("CRs before the first line") << QByteArray("\r\r\r\n<medit>\r\n") << QByteArray("\r\n<medit>\r\n");
    // A file without one plain CR LF went through text mode whole.
    QTest::newRow("every line end CR CR CR LF")
        << QByteArray("a\r\r\r\nx\r\r\r\n<medit>\r\r\r\n") << QByteArray("a\r\nx\r\n<medit>\r\n");
}

void TestRm4Sections::crRunsMakeTheGapBeforeASection()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, asWritten);
    QCOMPARE(Rm4Layout::FirstText(text), asWritten);
}

void TestRm4Sections::aReadingWritesTheLineEndsItChose()
{
    // Each stretch of line ends is written with the line ends the bytes it
    // is read as make: a run of CRs from one line end to one per CR. A plain
    // CR LF is read as it stands and not listed.
    const QByteArray file = "a\r\r\nb\r\r\r\nc\r\n";
    const Rm4Layout::Layout layout = Rm4Layout::Scan(file);
    QCOMPARE(layout.stretches.size(), 2);
    Rm4Layout::Reading reading = Rm4Layout::FirstReading(layout);
    QCOMPARE(Rm4Layout::Render(file, layout, reading).text, QByteArray("a\r\nb\r\nc\r\n"));
    reading.bytes = {4, 6};
    QCOMPARE(Rm4Layout::Render(file, layout, reading).text, QByteArray("a\r\n\r\nb\r\n\r\n\r\nc\r\n"));
    // Three bytes: a CR the editor counted, written as the one line end.
    reading.bytes = {3, 5};
    QCOMPARE(Rm4Layout::Render(file, layout, reading).text, QByteArray("a\r\nb\r\n\r\nc\r\n"));
}

void TestRm4Sections::offsetsInTheEditorsText()
{
    // The marks are no part of the program; a lone LF read as a cut CR LF
    // held two bytes, a CR CR LF read as one line end two, as written.
    const QByteArray file = "\xEF\xBB\xBF<a>\n<b>\r\r\n<c>";
    const Rm4Layout::Layout layout = Rm4Layout::Scan(file);
    Rm4Layout::Reading reading = Rm4Layout::FirstReading(layout);
    Rm4Layout::Text text = Rm4Layout::Render(file, layout, reading);
    QCOMPARE(text.text, QByteArray("<a>\r\n<b>\r\n<c>\r\n"));
    QCOMPARE(text.OffsetInEditorText(text.text.indexOf("<c>")), 10);
    // Read as the bytes stand: the lone LF one byte, the run three.
    reading.bytes = {1, 3};
    text = Rm4Layout::Render(file, layout, reading);
    QCOMPARE(text.text, QByteArray("<a>\r\n<b>\r\n<c>\r\n"));
    QCOMPARE(text.OffsetInEditorText(text.text.indexOf("<b>")), 4);
    QCOMPARE(text.OffsetInEditorText(text.text.indexOf("<c>")), 10);
}

QTEST_APPLESS_MAIN(TestRm4Sections)
#include "tst_rm4sections.moc"
