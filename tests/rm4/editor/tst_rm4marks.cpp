/*
 * Damages programs one byte at a time inside the marks that frame values, then checks that loading
 * them gives back the undamaged bytes. Marks() finds the byte ranges in a fixture, the first data
 * function turns each of their bytes into rows, and the test loads each damaged copy into an
 * Rm4Document and compares NowSJIS() with the original. The second pair of functions sets the
 * limits of the mending by calling RepairedMarks() directly on short sections, without a document.
 */
#include "Rm4TestFiles.h"
#include "common/MemoryMap.h"
#include "rm4/editor/Rm4Document.h"
#include "rm4/editor/Rm4MarkRepair.h"

#include <QtTest>

// A mark that frames a value, one byte of it lost, changed or put in,
// still frames that value: the save writes the program the file held before
// the damage, and the message names the block.
class TestRm4Marks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitMemoryMap(); }
    void aDamagedMarkKeepsWhatItFrames_data();
    void aDamagedMarkKeepsWhatItFrames();
    void aDamagedValueIsNoDamagedMark_data();
    void aDamagedValueIsNoDamagedMark();
};

namespace {

struct MarkBytes
{
    // Offset in the whole file, not in the line, so the data function can edit the file's bytes
    // with it directly.
    qsizetype at = 0;
    qsizetype length = 0;
    QByteArray name;
};

// Every mark of the file that frames a value, where the editor writes it:
// at the start of a jump or comment line, after a tag's name, and the end
// marker's "<wait".
QList<MarkBytes> Marks(const QByteArray &file)
{
    QList<MarkBytes> marks;
    qsizetype lineStart = 0;
    while (lineStart < file.size()) {
        qsizetype lineEnd = file.indexOf("\r\n", lineStart);
        // A last line without a CR LF runs to the end of the file; lineStart then passes the size
        // and the loop ends.
        if (lineEnd < 0)
            lineEnd = file.size();
        const QByteArray line = file.mid(lineStart, lineEnd - lineStart);
        // The range starts after the TAB, so the TAB itself is not among the damaged bytes.
        const qsizetype tab = line.startsWith('\t') ? 1 : 0;
        for (const QByteArray &mark : {QByteArray("<jump adr=\""), QByteArray("<comment data=\"")}) {
            if (line.mid(tab).startsWith(mark))
                marks.append({lineStart + tab, mark.size(), mark});
        }
        if (line.contains("<block name=\"")) {
            // A block's name may itself hold text like an attribute. The name comes first in the
            // line, so the last match is the real attribute; the + 1 steps over the blank searched
            // with it.
            for (const QByteArray &attribute : {QByteArray("type=\""), QByteArray("xpos=\""), QByteArray("ypos=\""),
                                               QByteArray("bluearrow=\""), QByteArray("redarrow=\"")})
                marks.append({lineStart + line.lastIndexOf(" " + attribute) + 1, attribute.size(), attribute});
        }
        lineStart = lineEnd + 2;
    }
    // The empty line before it is part of the search, and + 4 skips those two line ends. Only the
    // five bytes of "<wait" are damaged, not the attributes after them.
    const qsizetype endMarker = file.lastIndexOf("\r\n\r\n<wait size=\"1\" adr=\"0x0b43\"/>") + 4;
    marks.append({endMarker, 5, "<wait"});
    return marks;
}

} // namespace

void TestRm4Marks::aDamagedMarkKeepsWhatItFrames_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    for (const char *name : {"five-blocks.RM4", "with-every-block-type.RM4"}) {
        const QByteArray original = Fixture(QString::fromLatin1(name));
        for (const MarkBytes &mark : Marks(original)) {
            for (qsizetype i = mark.at; i < mark.at + mark.length; ++i) {
                const QByteArray where = QByteArray(name) + " " + mark.name + " byte " + QByteArray::number(i - mark.at);
                QTest::newRow(where + " lost") << original << QByteArray(original).remove(i, 1);
                // The byte goes in front of byte i, so it lands before or inside the mark, not
                // between its last byte and the value.
                QTest::newRow(where + " put before") << original << QByteArray(original).insert(i, 'x');
                // A comment's text may begin with any byte: its quote
                // changed reads as well as the quote lost and that byte
                // put in, which keeps every byte of the text.
                if (mark.name.startsWith("<comment") && i == mark.at + mark.length - 1)
                    continue;
                QByteArray changed = original;
                changed[i] = 'x';
                // An 'x' written over the 'x' of xpos changes nothing, and such a row would fail
                // for want of load notes. So type=" gives 18 rows from its 6 bytes, and xpos="
                // only 17.
                if (changed != original)
                    QTest::newRow(where + " changed") << original << changed;
            }
        }
    }
}

void TestRm4Marks::aDamagedMarkKeepsWhatItFrames()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    QCOMPARE(document.NowSJIS(), original);
    QVERIFY(!document.LoadNotes().IsEmpty());
    QVERIFY2(document.LoadNotes().Text().contains(QStringLiteral(", damaged, is written anew")),
             qPrintable(document.LoadNotes().Text()));
    // The mended bytes must load without notes, or a saved file would be reported again.
    Rm4Document again;
    again.Load(document.NowSJIS());
    QVERIFY(again.LoadNotes().IsEmpty());
}

// An empty "mended" expects RepairedMarks() to return no bytes at all, not a copy of the section.
void TestRm4Marks::aDamagedValueIsNoDamagedMark_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("mended");
    const QByteArray tag = "\t<block name=\"C\" type=\"1\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"0\"/>\r\n";
    QTest::newRow("a byte put before the type") << QByteArray(tag).replace("type=\"1", "type=\"<1") << tag;
    QTest::newRow("a digit lost from a value") << QByteArray(tag).replace("xpos=\"50", "xpos=\"5") << QByteArray();
    QTest::newRow("a byte inside a value") << QByteArray(tag).replace("xpos=\"50", "xpos=\"5x0") << QByteArray();
    // Loses the 'p' and the 's' of ypos: one byte off is mended, two in the same mark are not.
    QTest::newRow("two bytes of one mark lost") << QByteArray(tag).replace("ypos=", "yo=") << QByteArray();
    QTest::newRow("blanks after the tag are layout") << QByteArray(tag).replace("/>\r\n", "/>  \r\n") << QByteArray();
    // The name's typ=" is one byte short of type=", but the real type=" still follows it, so
    // nothing is to be mended.
    QTest::newRow("a name holding a mark") << QByteArray(tag).replace("name=\"C\"", "name=\"a\" typ=\"2\"")
                                           << QByteArray();
    const QByteArray jump = "<medit>\r\n" + tag + "</medit>\r\n<jump adr=\"0x000000a8\"/>\r\n";
    QTest::newRow("a jump's mark lost its '<'") << QByteArray(jump).replace("<jump", "jump") << jump;
    QTest::newRow("a jump's close lost its '>'") << QByteArray(jump).replace("a8\"/>", "a8\"/") << jump;
    QTest::newRow("a jump's address damaged") << QByteArray(jump).replace("0x000000a8", "0x00z000a8") << QByteArray();
    // Both lines of the comment's text resemble a jump one byte off, yet they are the user's text
    // and must stay as they are.
    const QByteArray remark = "<medit>\r\n" + QByteArray(tag).replace("type=\"1\"", "type=\"9\"")
                              + "\t<comment data=\"<jump adr=x\r\n\t<jxmp adr=\"0x000000a8\"/>\" />\r\n</medit>\r\n";
    QTest::newRow("a comment's text holding a damaged jump") << remark << QByteArray();
}

void TestRm4Marks::aDamagedValueIsNoDamagedMark()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, mended);
    QCOMPARE(RepairedMarks(section).bytes, mended);
}

QTEST_GUILESS_MAIN(TestRm4Marks)
#include "tst_rm4marks.moc"
