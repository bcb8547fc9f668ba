#include "EditorWindows.h"
#include "../file/CutPrograms.h"
#include "../file/PlannedPrograms.h"
#include "../file/Rm4ByteDamages.h"
#include "../file/Rm4Mutations.h"
#include "../file/Rm4TestFiles.h"
#include "SeamDoubles.h"
#include "common/GlobalState.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/Rm4Documents.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>
#include <random>
#include <utility>

// A damaged or cut program says, once, as its file is opened, what its save
// will write otherwise than the file holds, block by block, in words a user
// knows; a file whose save is its bytes says nothing, and neither does the
// file a save wrote.
class TestRm4OpenMessage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aDamagedFileIsToldWhenOpened_data();
    void aDamagedFileIsToldWhenOpened();
    void aFileIsToldExactlyWhenItsSaveDiffers_data();
    void aFileIsToldExactlyWhenItsSaveDiffers();
    void manyBlocksAreCounted();

private:
    RM4Editor *Open(const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<RecordingUserMessages> mMessages;
};

namespace {

// Every Next and False a row shows names a row, no block (ID-1) or the
// file's start (ID0), never a block the program does not hold.
void VerifyNoRowNamesAMissingBlock(RM4Editor *editor)
{
    QSet<QString> ids{QStringLiteral("ID-1"), QStringLiteral("ID0")};
    for (int row = 0; row < editor->lb->RowCount(); ++row)
        ids.insert(QStringLiteral("ID") + QString::number(editor->lb->Row(row)->text(kColID).toInt()));
    for (int row = 0; row < editor->lb->RowCount(); ++row) {
        for (const int column : {kColNext, kColFalse}) {
            const QString exit = editor->lb->Row(row)->text(column);
            QVERIFY2(!exit.startsWith(QStringLiteral("ID")) || ids.contains(exit), qPrintable(exit));
        }
    }
}

} // namespace

void TestRm4OpenMessage::init()
{
    ResetGlobals();
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(WriteFile(mDir->filePath(QStringLiteral("card/STARTUP.XML")), "<xml/>"));
    mMessages = std::make_unique<RecordingUserMessages>();
}

void TestRm4OpenMessage::cleanup()
{
    CloseAllWindows();
    mMessages.reset();
    mDir.reset();
}

RM4Editor *TestRm4OpenMessage::Open(const QByteArray &bytes)
{
    const QString path = mDir->filePath(QStringLiteral("card/PROG.RM4"));
    if (!WriteFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return OpenRM4File(path);
}

void TestRm4OpenMessage::aDamagedFileIsToldWhenOpened_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("notTold");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    const QByteArray every = Fixture(QStringLiteral("with-every-block-type.RM4"));
    const QByteArray header = "This file is damaged. Saving it writes the program as it was read:";
    // What differs only as another writer lays a program out is no damage.
    const QByteArray layout = "This file is written otherwise than the editor writes it. Saving it writes the program "
                              "as the editor writes it:";
    const QString rewritten = QStringLiteral("4 jump addresses are written anew, each still leading to the block it named.");
    QTest::newRow("a jump moved two bytes")
        << WithJumpOf(five, "WAIT", 0x1df)
        << QStringList{header, QStringLiteral("ID2 \u201cWAIT\u201d: its Next leads to no block and is saved as address 0.")}
        << QStringList() << WithJumpOf(five, "WAIT", 0);
    QTest::newRow("a lone CR after the TAB of the header's format line")
        << QByteArray(five).replace("\t<format", "\t\r<format")
        << QStringList{header, QStringLiteral("The header: a lone CR inside one of its lines is left out.")}
        << QStringList() << five;
    // Its close lost, or turned into a CR: the line is mended, no jump
    // address is counted otherwise.
    const QString formatMended = QStringLiteral("The header: its format line, damaged, is written anew.");
    QTest::newRow("the header's format line lost its '>'")
        << QByteArray(five).replace("<format data=\"1\"/>", "<format data=\"1\"/") << QStringList{header, formatMended}
        << QStringList{rewritten} << five;
    // Every writer puts the format line after a TAB, and the jumps count
    // it: the line is written with it, and no jump is moved.
    for (const auto &[name, start] : {std::pair{"the header's format line lost its TAB", "<format"},
                                      {"an 'x' put before the TAB of the header's format line", "x\t<format"},
                                      {"a '>' in place of the TAB of the header's format line", "><format"}}) {
        QTest::newRow(name) << QByteArray(five).replace("\t<format", start) << QStringList{header, formatMended}
                            << QStringList{rewritten} << five;
    }
    QTest::newRow("the header's closing line lost its '/'")
        << QByteArray(five).replace(five.indexOf("</medit>"), 8, "<medit>")
        << QStringList{header, QStringLiteral("The header: its closing line, damaged, is written anew.")}
        << QStringList{rewritten} << five;
    QTest::newRow("the header's opening line with a byte put in")
        << QByteArray(five).insert(3, 'x')
        << QStringList{header, QStringLiteral("The header: its opening line, damaged, is written anew.")}
        << QStringList{rewritten} << five;
    const QString formatAndLineEnds = QStringLiteral(
        "The header: its format line, damaged, is written anew; its line ends are written as the editor writes them.");
    QTest::newRow("the header's format line with a CR for its '>'")
        << QByteArray(five).replace("<format data=\"1\"/>", "<format data=\"1\"/\r")
        << QStringList{header, formatAndLineEnds} << QStringList{rewritten, QString::fromLatin1(layout)} << five;
    // A line end in place of its TAB, or of the bracket after it, stood for
    // that byte: no empty line is kept in the header, and no jump moves.
    for (const auto &[name, line] : {std::pair{"a CR in place of the TAB of the header's format line", "\r<format"},
                                     {"an LF in place of the TAB of the header's format line", "\n<format"},
                                     {"a CR in place of the '<' of the header's format line", "\t\rformat"},
                                     {"an LF in place of the '<' of the header's format line", "\t\nformat"}}) {
        QTest::newRow(name) << QByteArray(five).replace("\t<format", line) << QStringList{header, formatAndLineEnds}
                            << QStringList{rewritten, QString::fromLatin1(layout)} << five;
    }
    const QByteArray crLf = Fixture(QStringLiteral("template.RM4"));
    QTest::newRow("the template in LF alone")
        << QByteArray(crLf).replace("\r\n", "\n")
        << QStringList{header, QStringLiteral("The header: its line ends are written as the editor writes them."),
                       QStringLiteral("ID3 \u201cPOSE 0\u201d: its line ends are written as the editor writes them.")}
        << QStringList() << crLf;
    QTest::newRow("stray bytes in a gap")
        << QByteArray(five).replace("0x00000142\"/>\r\n\r\n\r\n", "0x00000142\"/>\r\n\rx\r\n")
        << QStringList{header, QStringLiteral("ID1 \u201cSTART\u201d: the stray bytes after it are left out.")}
        << QStringList() << five;
    QTest::newRow("a stray opening line in a gap")
        << QByteArray(five).replace("0x00000142\"/>\r\n\r\n\r\n", "0x00000142\"/>\r\n\r\n<medit>\r\n\r\n")
        << QStringList{header, QStringLiteral("ID1 \u201cSTART\u201d: the stray bytes after it are left out.")}
        << QStringList() << five;
    const QByteArray minimal = Fixture(QStringLiteral("minimal.RM4"));
    QTest::newRow("a section after the end marker")
        << minimal + "<medit>\r\n\t<block name=\"T\" type=\"10\" xpos=\"5\" ypos=\"5\" bluearrow=\"6\" redarrow=\"6\"/>\r\n"
                     "</medit>\r\n<wait data=\"50\"/>\r\n<jump adr=\"0x000000a8\"/>\r\n\r\n\r\n"
        << QStringList{header, QStringLiteral("The section after the end marker is left out.")} << QStringList()
        << minimal;
    // What a block's values read as where their lines are damaged or lost.
    QTest::newRow("a POSE's power word damaged")
        << QByteArray(every).replace(every.indexOf("0x0064"), 6, "x0064")
        << QStringList{header, QStringLiteral("ID4 \u201c\u30d6\u30ed\u30c3\u30af 4\u201d: servo 2's power is read as 100.")}
        << QStringList() << QByteArray();
    // A ">" in place of a quote ends no element early: the attributes after
    // it are still the element's, which the save writes anew, not text left
    // out.
    const QString calcWrittenAnew = QStringLiteral("ID2 \u201c\u30d6\u30ed\u30c3\u30af 2\u201d: its calculation is "
                                                   "written anew from what its lines give.");
    const QString calcOpeningWrittenAnew = QStringLiteral("ID2 \u201c\u30d6\u30ed\u30c3\u30af 2\u201d: its "
                                                          "calculation's opening line, damaged, is written anew.");
    QTest::newRow("a '>' in place of a quote of a calculation's opening")
        << QByteArray(every).replace("data=\"327682\" adr=", "data=\"327682> adr=")
        << QStringList{header, calcOpeningWrittenAnew} << QStringList{QStringLiteral("left out")} << every;
    QTest::newRow("a '>' in place of a quote of a calculation's number")
        << QByteArray(every).replace("<vconst data=\"65541\"/>", "<vconst data=>65541\"/>")
        << QStringList{header, calcWrittenAnew} << QStringList{QStringLiteral("left out")} << every;
    // A "<" in place of a letter of that line's mark splits nothing: the line
    // is written anew whole, its operation word kept.
    QTest::newRow("a '<' in place of a letter of a calculation's opening")
        << QByteArray(every).replace("<varcalc size=\"2\" data=\"327682\"", "<varcal< size=\"2\" data=\"327682\"")
        << QStringList{header, calcOpeningWrittenAnew} << QStringList{QStringLiteral("left out")} << every;
    QTest::newRow("a '>' put after a calculation's number")
        << QByteArray(every).replace("<vconst data=\"65541\"/>", "<vconst data=\"65541\"/>>")
        << QStringList{header, calcWrittenAnew} << QStringList{QStringLiteral("left out")} << every;
    const qsizetype time = five.indexOf("<wait data=");
    QTest::newRow("a WAIT whose time line was lost")
        << five.left(time) + five.mid(five.indexOf("\r\n", time) + 2)
        << QStringList{header, QStringLiteral("ID2 \u201cWAIT\u201d: its time is read as 0 ms.")}
        << QStringList() << QByteArray();
    // Each change a save makes is told as what it is, and truly.
    QTest::newRow("a jump address with a stray letter keeps its block")
        << QByteArray(five).replace("<jump adr=\"0x00000142\"/>", "<jump adr=\"0x00000142z\"/>")
        << QStringList{header, QStringLiteral("ID1 \u201cSTART\u201d: its Next's damaged address is read as leading to ID3 "
                                              "\u201cREM\u201d.")}
        << QStringList{QStringLiteral("cannot be read"), QStringLiteral("as the editor writes them")} << five;
    QTest::newRow("a comment's mark damaged")
        << QByteArray(five).replace("<comment data=", "<comxent data=")
        << QStringList{header, QStringLiteral("ID3 \u201cREM\u201d: its comment's opening, damaged, is written anew.")}
        << QStringList() << five;
    // A digit of its type turned into another byte: the block's lines say
    // which type it is.
    QTest::newRow("a block's type damaged")
        << QByteArray(five).replace("name=\"WAIT\" type=\"10\"", "name=\"WAIT\" type=\"<0\"")
        << QStringList{header, QStringLiteral("ID2 \u201cWAIT\u201d: its tag line, damaged, is written anew; its type "
                                              "is read as WAIT.")}
        << QStringList() << five;
    // A lone line end in place of one of a line's bytes: the line read across
    // it is mended, and told as that line.
    QTest::newRow("a CR in place of a byte of a block's wait line")
        << QByteArray(five).replace(five.indexOf("<wait size") + 6, 1, "\r")
        << QStringList{header, QStringLiteral("ID4 \u201cPLAY\u201d: its wait for the servos, damaged, is written anew.")}
        << QStringList() << five;
    QTest::newRow("a CR in place of a byte of a POSE's image opening")
        << QByteArray(crLf).replace(crLf.indexOf("<mem_w size=\"2\" adr=\"0x0a00\"") + 8, 1, "\r")
        << QStringList{header, QStringLiteral("ID3 \u201cPOSE 0\u201d: the opening line of its image, damaged, is written anew.")}
        << QStringList() << crLf;
    QTest::newRow("an attribute's name in a tag damaged")
        << QByteArray(five).replace("name=\"PLAY\" type=\"6\" xpos=", "name=\"PLAY\" type=\"6\" xp<s=")
        << QStringList{header, QStringLiteral("ID4 \u201cPLAY\u201d: its tag line, damaged, is written anew.")}
        << QStringList() << five;
    QTest::newRow("a jump element's name damaged")
        << QByteArray(five).replace("<jump adr=\"0x00000142\"/>", "<jxmp adr=\"0x00000142\"/>")
        << QStringList{header, QStringLiteral("ID1 \u201cSTART\u201d: its jump line, damaged, is written anew.")}
        << QStringList() << five;
    // The opening line the jumps name starts the block, not the tag line a
    // stray line put after it.
    QTest::newRow("a stray line between a block's opening line and its tag line")
        << QByteArray(five).replace("<medit>\r\n\t<block name=\"REM\"",
                                    "<medit>\r\n\t0x0000,0x0000,0x0000,\r\n\t<block name=\"REM\"")
        << QStringList{header, QStringLiteral("ID3 \u201cREM\u201d: the text \u201c0x0000,0x0000,0x0000,\u201d is left out.")}
        << QStringList() << five;
    QTest::newRow("a block's opening line doubled")
        << QByteArray(five).replace("<medit>\r\n\t<block name=\"REM\"", "<medit>\r\n<medit>\r\n\t<block name=\"REM\"")
        << QStringList{header, QStringLiteral("ID3 \u201cREM\u201d: its lines are written as the editor writes them.")}
        << QStringList() << five;
    // Its tag line written again right after it: one block, not two, and
    // every jump still lands where it did.
    const QList<std::pair<const char *, int>> tagged = {{"START", 1}, {"WAIT", 2}, {"REM", 3}, {"END", 5}};
    // Twice, and forty times: the copies' bytes far past any shift the
    // jumps alone may tell.
    for (const auto &[name, id] : tagged) {
        for (const int copies : {1, 40}) {
            const qsizetype tag = five.indexOf("\t<block name=\"" + QByteArray(name) + '"');
            const qsizetype tagEnd = five.indexOf("\r\n", tag) + 2;
            QTest::addRow("%s: its tag line written %d times more", name, copies)
                << five.left(tagEnd) + five.mid(tag, tagEnd - tag).repeated(copies) + five.mid(tagEnd)
                << QStringList{header,
                               QStringLiteral("ID%1 \u201c%2\u201d: its tag line, written twice, is written once.")
                                   .arg(id)
                                   .arg(QLatin1String(name))}
                << QStringList{QStringLiteral("jump")} << five;
        }
    }
    QTest::newRow("a file cut inside the next block's opening line")
        << five.left(five.indexOf("<medit>\r\n\t<block name=\"END\"") + 5)
        << QStringList{header, QStringLiteral("The file is cut off inside the opening line of a block after ID4 "
                                              "\u201cPLAY\u201d, the last block read whole: that line is left out, and "
                                              "the end marker is added at the end.")}
        << QStringList{QStringLiteral("inside ID")} << QByteArray();
    // Its opening line one byte off, or lost, and the file cut in its tag
    // line: the block before is still the last read whole.
    const qsizetype endOpening = five.indexOf("<medit>\r\n\t<block name=\"END\"");
    const QString cutInAnOpening = QStringLiteral("The file is cut off inside the opening line of a block after ID4 "
                                                  "\u201cPLAY\u201d, the last block read whole: that line is left "
                                                  "out, and the end marker is added at the end.");
    QTest::newRow("a file cut in the next block's tag line, its opening line damaged")
        << five.left(endOpening) + "<medxt>\r\n\t<block na" << QStringList{header, cutInAnOpening}
        << QStringList{QStringLiteral("inside ID")} << QByteArray();
    QTest::newRow("a file cut right after the next block's opening line")
        << five.left(endOpening + 9) << QStringList{header, cutInAnOpening}
        << QStringList{QStringLiteral("inside ID"), QStringLiteral("Unknown")} << QByteArray();
    QTest::newRow("a file cut in the next block's tag line, its opening line lost")
        << five.left(endOpening) + "\t<block name=\"EN" << QStringList{header, cutInAnOpening}
        << QStringList{QStringLiteral("inside ID")} << QByteArray();
    // Cut right after its first byte, which the end marker begins as well:
    // a jump names it, so a block stood there.
    QTest::newRow("a file cut right after the next block's first byte, which a jump names")
        << five.left(endOpening + 1)
        << QStringList{header,
                       QStringLiteral("ID4 \u201cPLAY\u201d: its Next leads to no block and is saved as address 0."),
                       cutInAnOpening}
        << QStringList{QStringLiteral("end marker, which"), QStringLiteral("EOF")} << QByteArray();
    // Cut past its name, the tag line still holds none of the block's lines.
    QTest::newRow("a file cut in the next block's tag line after its name, its opening line lost")
        << five.left(endOpening) + "\t<block name=\"END\" type=\"" << QStringList{header, cutInAnOpening}
        << QStringList{QStringLiteral("inside ID")} << QByteArray();
    // A name may hold the text of a tag's close.
    QTest::newRow("a file cut in the next block's tag line after a name holding \"/>\", its opening line lost")
        << five.left(endOpening) + "\t<block name=\"<return/>\" type=\"" << QStringList{header, cutInAnOpening}
        << QStringList{QStringLiteral("inside ID")} << QByteArray();
    // The gap before that opening line one byte off: its line ends with a
    // byte changed or put in among them.
    for (const char byte : {'<', '>', 'x'}) {
        const QByteArray cutShort = five.left(endOpening) + "<medit>\r\n\t<block na";
        QTest::addRow("a file cut in the next block's tag line, '%c' in place of a line end of the gap before", byte)
            << WithReplaced(cutShort, endOpening - 3, byte) << QStringList{header, cutInAnOpening}
            << QStringList{QStringLiteral("inside ID")} << QByteArray();
        QTest::addRow("a file cut in the next block's tag line, '%c' put among the line ends of the gap before", byte)
            << WithInserted(cutShort, endOpening - 2, byte) << QStringList{header, cutInAnOpening}
            << QStringList{QStringLiteral("inside ID")} << QByteArray();
    }
    QTest::newRow("hexadecimal digits in upper case")
        << QByteArray(five).replace("0x000001dd", "0x000001DD")
        << QStringList{layout, QStringLiteral("ID2 \u201cWAIT\u201d: its lines are written as the editor writes them.")}
        << QStringList{QStringLiteral("damaged")} << five;
    QTest::newRow("a START whose jump address is empty and padded")
        << QByteArray(five).replace("<jump adr=\"0x00000142\"/>", "<jump adr=\"\"          />")
        << QStringList{header, QStringLiteral("ID1 \u201cSTART\u201d: its Next cannot be read: it leads to no block and is "
                                              "saved as address 0.")}
        << QStringList{QStringLiteral("as the editor writes them")} << WithJumpOf(five, "START", 0);
    // The header's first line is its opening, and it holds three lines: a
    // line end put before it, or one in place of its first byte, and a byte
    // put between a CR and its LF, are left out.
    const QString headerLineEnds = QStringLiteral("its line ends are written as the editor writes them.");
    for (const char byte : {'<', '>', 'x'}) {
        const std::pair<const char *, const char *> lines[] = {
            {"opening", "<medit>"}, {"format", "\t<format data=\"1\"/>"}, {"closing", "</medit>"}};
        for (const auto &[name, line] : lines) {
            const qsizetype lf = five.indexOf(QByteArray(line) + "\r\n") + qsizetype(std::strlen(line)) + 1;
            QTest::addRow("'%c' between the CR and LF of the header's %s line", byte, name)
                << QByteArray(five).insert(lf, byte)
                << QStringList{header, QStringLiteral("The header: the text \u201c%1\u201d is left out; ").arg(byte)
                                           + headerLineEnds}
                << QStringList{QStringLiteral("jump")} << five;
        }
    }
    // Its format line and its opening or closing line each one byte off:
    // both are written anew, and the blocks after them stand where the jumps
    // count them.
    const qsizetype formatName = five.indexOf("format");
    const QByteArray formatShort = QByteArray(five).remove(formatName + 3, 1);
    QTest::newRow("the header's format line and its closing line each one byte off")
        << WithReplaced(formatShort, formatShort.indexOf("</medit>") + 1, 'x')
        << QStringList{header, QStringLiteral("The header: its format line, damaged, is written anew; its closing "
                                              "line, damaged, is written anew.")}
        << QStringList{QStringLiteral("jump")} << five;
    QTest::newRow("the header's opening line and its format line each one byte off")
        << WithReplaced(formatShort, 1, 'x')
        << QStringList{header, QStringLiteral("The header: its opening line, damaged, is written anew; its format "
                                              "line, damaged, is written anew.")}
        << QStringList{QStringLiteral("jump")} << five;
    // Each mend weighs the lines as they stand: the one that needs the
    // other whole is read once the other is mended, in the same load.
    const QByteArray withoutTab = QByteArray(five).remove(five.indexOf("\t<format"), 1);
    QTest::newRow("the header's format line without its TAB and its closing line split by a lone LF")
        << QByteArray(withoutTab).insert(withoutTab.indexOf("</medit>") + 4, '\n')
        << QStringList{header, QStringLiteral("The header: its closing line, damaged, is written anew; its format "
                                              "line, damaged, is written anew; ")
                                   + headerLineEnds}
        << QStringList{QStringLiteral("jump")} << five;
    QTest::newRow("an LF put before the header and its closing line one byte off")
        << "\n" + QByteArray(five).remove(five.indexOf("</medit>") + 4, 1)
        << QStringList{header, QStringLiteral("The header: the line end before its opening line is left out; its "
                                              "closing line, damaged, is written anew; ")
                                   + headerLineEnds}
        << QStringList{QStringLiteral("jump")} << five;
    // Line ends repeated before the header or among its lines, two and
    // forty, beside a closing line one byte off: all left out, the line
    // mended, in one load.
    const qsizetype closing = five.indexOf("</medit>");
    const QByteArray closingOff = QByteArray(five).remove(closing + 6, 1);
    for (const int repeats : {2, 40}) {
        QTest::addRow("%d LFs before the header, its closing line one byte off", repeats)
            << QByteArray(repeats, '\n') + closingOff
            << QStringList{header} << QStringList{QStringLiteral("jump")} << five;
        QTest::addRow("%d empty lines among the header's lines, its closing line one byte off", repeats)
            << QByteArray(closingOff).insert(closing, QByteArray("\r\n").repeated(repeats))
            << QStringList{header, QStringLiteral("The header: an empty line among its lines is left out; its closing "
                                                  "line, damaged, is written anew.")}
            << QStringList{QStringLiteral("jump")} << five;
    }
    const qsizetype formatClose = five.indexOf("\"1\"/>") + 4;
    const qsizetype closingOpen = five.indexOf("</medit>");
    for (const char *lineEnd : {"\r", "\n"}) {
        const char *name = lineEnd == QByteArray("\r") ? "CR" : "LF";
        // A CR there stands before the line's CR LF, one line end; an LF
        // after the line's CR sets an empty line apart.
        const QString formatEmptyLine =
            lineEnd == QByteArray("\n") ? QStringLiteral("an empty line among its lines is left out; ") : QString();
        QTest::addRow("a lone %s in place of the '>' of the header's format line", name)
            << QByteArray(five).replace(formatClose, 1, lineEnd)
            << QStringList{header, QStringLiteral("The header: its format line, damaged, is written anew; ")
                                       + formatEmptyLine + headerLineEnds}
            << QStringList{QStringLiteral("jump")} << five;
        QTest::addRow("a lone %s in place of the '<' of the header's closing line", name)
            << QByteArray(five).replace(closingOpen, 1, lineEnd)
            << QStringList{header, QStringLiteral("The header: an empty line among its lines is left out; its closing "
                                                  "line, damaged, is written anew; ")
                                       + headerLineEnds}
            << QStringList{QStringLiteral("jump")} << five;
    }
    for (const char *lineEnd : {"\r", "\n"}) {
        QTest::addRow("a lone %s put before the header", lineEnd == QByteArray("\r") ? "CR" : "LF")
            << lineEnd + five
            << QStringList{header, QStringLiteral("The header: the line end before its opening line is left out; ")
                                       + headerLineEnds}
            << QStringList{QStringLiteral("jump")} << five;
        QTest::addRow("a lone %s in place of the header's first byte", lineEnd == QByteArray("\r") ? "CR" : "LF")
            << lineEnd + five.mid(1)
            << QStringList{header, QStringLiteral("The header: its opening line, damaged, is written anew; ")
                                       + headerLineEnds}
            << QStringList{QStringLiteral("jump")} << five;
    }
    QTest::newRow("an LF in place of a byte of the header's format line")
        << QByteArray(five).replace("<format", "<fo\nmat")
        << QStringList{header, QStringLiteral("The header: its format line, damaged, is written anew; a lone LF inside "
                                              "one of its lines is left out.")}
        << QStringList{rewritten} << five;
    // A "<" in place of the name's closing quote is the close one byte off:
    // the save is the program undamaged.
    QTest::newRow("a \"<\" for the closing quote of a PLAY's file name")
        << QByteArray(five).replace("001a.wav\"/>", "001a.wav</>")
        << QStringList{header, QStringLiteral("ID4 \u201cPLAY\u201d: its file element, damaged, is written anew.")}
        << QStringList() << five;
    // Its "<" turned into a ">": the element still frames its file's name.
    QTest::newRow("a '>' for the '<' of a PLAY's file element")
        << QByteArray(five).replace("<play filename=", ">play filename=")
        << QStringList{header, QStringLiteral("ID4 \u201cPLAY\u201d: its file element, damaged, is written anew.")}
        << QStringList() << five;
    // An element is quoted as its line shows it, blanks and all.
    QTest::newRow("a '>' between the CR and LF after a PLAY's file element")
        << QByteArray(five).replace("001a.wav\"/>\r\n", "001a.wav\"/>\r>\n")
        << QStringList{header, QStringLiteral("ID4 \u201cPLAY\u201d: its file element is read as \u201c<play "
                                              "filename=\"voice\u00a5001a.wav\"/>\u201d; the text \u201c>\u201d before "
                                              "its jump line is left out.")}
        << QStringList() << five;
    // Its mark and its close each a byte off read one way: the name stands
    // between them, and the jump after it still counts the block.
    QTest::newRow("a blank put into both the mark and the close of a PLAY's file element")
        << QByteArray(five).replace("<play filename=\"voice\\001a.wav\"/>", "<play  filename=\"voice\\001a.wav\" />")
        << QStringList{header, QStringLiteral("ID4 \u201cPLAY\u201d: its file element, damaged, is written anew.")}
        << QStringList() << five;
    // One byte lost from the mark before the name loses nothing of it.
    QTest::newRow("a byte lost from the mark of a PLAY's file name")
        << QByteArray(five).replace("<play filename=", "<play filenme=")
        << QStringList{header, QStringLiteral("ID4 \u201cPLAY\u201d: its file element, damaged, is written anew.")}
        << QStringList() << five;
    // A block that holds no image drops a POSE's lines: nothing of them is
    // read as 0.
    QTest::newRow("a WAIT holding a POSE's image lines")
        << QByteArray(five).replace("<wait data=\"50\"/>\r\n", "<wait data=\"50\"/>\r\n<mem_w size=\"2\" "
                                                              "adr=\"0x0a00\">\r\n\t0x0001,0x0064\r\n</mem_w>\r\n")
        << QStringList{header, QStringLiteral("ID2 \u201cWAIT\u201d: the positions and powers of its servos, its eye "
                                              "colours and its mouth colour are left out.")}
        << QStringList{QStringLiteral("read as")} << five;
    const qsizetype remJump = five.indexOf("\r\n", five.indexOf("<jump adr=", five.indexOf("type=\"9\""))) + 2;
    QTest::newRow("a REM with a second jump line")
        << five.left(remJump) + "<jump adr=\"0x00000999\"/>\r\n" + five.mid(remJump)
        << QStringList{header, QStringLiteral("ID3 \u201cREM\u201d: its jump line to \u201c0x00000999\u201d is left out.")}
        << QStringList{QStringLiteral("False")} << QByteArray();
    // A REM whose mark line and two marks of its tag line are damaged opens
    // no section: the WAIT before it keeps its lines rather than drop them.
    QByteArray joined = QByteArray(five).replace("<medit>\r\n\t<block name=\"REM\"", "<medxt>\r\n\t<block name=\"REM\"");
    const qsizetype remTag = joined.indexOf("<block name=\"REM\"");
    joined.replace(joined.indexOf("\" xpos=\"", remTag), 8, "\" xp0s=\"");
    joined.replace(joined.indexOf("\" ypos=\"", remTag), 8, "\" yp0s=\"");
    QTest::newRow("a block after a WAIT with its mark line and tag line damaged")
        << joined
        << QStringList{header, QStringLiteral("ID1 \u201cSTART\u201d: its Next leads to no block and is saved as address 0.")}
        << QStringList{QStringLiteral("WAIT")} << WithJumpOf(joined, "START", 0);
    // A blank after the header's format line is its layout, kept.
    const qsizetype space = five.indexOf("<format data=\"1\"/>") + 18;
    QTest::newRow("only the jump addresses change")
        << five.left(space) + ' ' + five.mid(space) << QStringList{header, rewritten} << QStringList() << QByteArray();
    // Cut off: told once, the last block read whole named, the end marker
    // added at the end.
    const qsizetype endMarker = five.lastIndexOf("<wait size=\"1\" adr=\"0x0b43\"/>");
    QTest::newRow("a file cut inside a comment")
        << FiveBlocksCut()
        << QStringList{header, QStringLiteral("ID2 \u201cWAIT\u201d: its Next leads to no block and is saved as address 0."),
                       QStringLiteral("The file is cut off inside ID3 \u201cREM\u201d; the last block read whole is ID2 "
                                      "\u201cWAIT\u201d. The end marker is added at the end.")}
        << QStringList() << QByteArray();
    QTest::newRow("a file cut inside a POSE's image")
        << EveryBlockTypeCut()
        << QStringList{header,
                       QStringLiteral("The file is cut off inside ID15 \u201c\u30d6\u30ed\u30c3\u30af 15\u201d; the last block "
                                      "read whole is ID14 \u201c\u30d6\u30ed\u30c3\u30af 14\u201d. The end marker is added at "
                                      "the end.")}
        << QStringList() << QByteArray();
    // A section that lost its tag line is still a block of the program,
    // shown as one; the cut after it leaves it whole.
    QByteArray tagless = QByteArray(five).replace(
        "\t<block name=\"PLAY\" type=\"6\" xpos=\"50\" ypos=\"300\" bluearrow=\"6\" redarrow=\"6\"/>\r\n", "");
    tagless.truncate(tagless.indexOf("<medit>\r\n\t<block name=\"END\"") + 30);
    QTest::newRow("a file cut after a block that lost its tag line")
        << tagless
        << QStringList{header, QStringLiteral("ID4 \u201cUnknown -1\u201d: its Next leads to no block and is saved as address 0."),
                       QStringLiteral("The file is cut off inside ID5 \u201cEND\u201d; the last block read whole is ID4 "
                                      "\u201cUnknown -1\u201d. The end marker is added at the end.")}
        << QStringList{QStringLiteral("ID3")} << QByteArray();
    // A card may write a line twice: the opening line written twice over
    // makes up no line the cut took.
    QByteArray playOpenedTwice = QByteArray(five).replace("<medit>\r\n\t<block name=\"PLAY\"",
                                                          "<medit>\r\n<medit>\r\n\t<block name=\"PLAY\"");
    playOpenedTwice.truncate(playOpenedTwice.indexOf("</medit>", playOpenedTwice.indexOf("name=\"PLAY\"")) + 10);
    QTest::newRow("a file cut after the tag part of a block whose opening line is written twice")
        << playOpenedTwice
        << QStringList{header, QStringLiteral("The file is cut off inside ID4 \u201cPLAY\u201d; the last block read "
                                              "whole is ID3 \u201cREM\u201d. The end marker is added at the end.")}
        << QStringList{QStringLiteral("after ID4")} << QByteArray();
    // Written more times over, the lines before its tag are a section of
    // their own, kept as read; the cut is still inside PLAY.
    const QByteArray playTag = "\t<block name=\"PLAY\"";
    QByteArray playOpenedForty =
        QByteArray(five).replace("<medit>\r\n" + playTag, QByteArray("<medit>\r\n").repeated(40) + playTag);
    playOpenedForty.truncate(playOpenedForty.indexOf("</medit>", playOpenedForty.indexOf("name=\"PLAY\"")) + 10);
    QTest::newRow("a file cut after the tag part of a block whose opening line is written forty times")
        << playOpenedForty
        << QStringList{header, QStringLiteral("The file is cut off inside ID5 \u201cPLAY\u201d; the last block read "
                                              "whole is ID4 \u201cUnknown -1\u201d. The end marker is added at the "
                                              "end.")}
        << QStringList{QStringLiteral("after ID5")} << QByteArray();
    const qsizetype pose = crLf.indexOf("0x0000,0x0064", crLf.indexOf("POSE 0")) + 300;
    QTest::newRow("the template cut inside its POSE's image")
        << crLf.left(pose)
        << QStringList{header,
                       QStringLiteral("ID3 \u201cPOSE 0\u201d: the positions and powers of servos 23 and 24, servo 22's "
                                      "power, its eye colours, its mouth colour and its speed are read as 0; its unused "
                                      "image words are written as 0; its Next, cut off, leads to no block and is saved as "
                                      "address 0."),
                       QStringLiteral("The file is cut off inside ID3 \u201cPOSE 0\u201d; the last block read whole is ID2 "
                                      "\u201c   END   \u201d. The end marker is added at the end.")}
        << QStringList() << QByteArray();
    const QString afterEnd = QStringLiteral("The file is cut off after ID5 \u201cEND\u201d, the last block read whole, and "
                                            "the end marker is added at the end.");
    QTest::newRow("a file cut right after its last block's lines")
        << five.left(endMarker - 4) << QStringList{header, afterEnd} << QStringList() << five;
    // Two empty lines may have held three line ends: a file cut there reads
    // as a program without an end marker, as a new one is written.
    QTest::newRow("a file cut in the gap before its end marker")
        << five.left(endMarker - 3)
        << QStringList{layout, QStringLiteral("ID5 \u201cEND\u201d: its line ends are written as the editor writes them.")}
        << QStringList{QStringLiteral("cut")} << five.left(endMarker);
    QTest::newRow("a byte for the last LF before the end marker")
        << five.left(endMarker - 6) + QByteArray("\r\n\r\n\rx<wait size") + five.mid(endMarker + 10)
        << QStringList{header, QStringLiteral("ID5 \u201cEND\u201d: the stray bytes after it are left out.")}
        << QStringList{QStringLiteral("cut")} << five;
    QTest::newRow("the end marker one byte off after damaged line ends")
        << five.left(endMarker - 6) + QByteArray("\r\r\n\n\r\n<wait size=\"2") + five.mid(endMarker + 13)
        << QStringList{header, QStringLiteral("ID6 \u201cEOF\u201d: its line, damaged, is written anew.")}
        << QStringList{QStringLiteral("cut")} << five;
    // A lone LF the save leaves out, and a byte changed: the end marker as
    // the save would write it is one byte off, and still ends the program.
    QTest::newRow("the end marker holding a lone LF and a byte changed")
        << five.left(endMarker) + QByteArray("<wait size=\n\"0") + five.mid(endMarker + 13)
        << QStringList{header, QStringLiteral("ID6 \u201cEOF\u201d: its line, damaged, is written anew.")}
        << QStringList{QStringLiteral("cut"), QStringLiteral("wait for the servos")} << five;
    // One byte more in the end marker's own line: it still ends the program.
    QTest::newRow("a byte put before the end marker")
        << five.left(endMarker - 6) + QByteArray("\r\n\r\n\r\nx<wait size") + five.mid(endMarker + 10)
        << QStringList{header, QStringLiteral("ID6 \u201cEOF\u201d: its line, damaged, is written anew.")}
        << QStringList{QStringLiteral("cut")} << five;
    QTest::newRow("a byte of the end marker's mark lost")
        << QByteArray(five).replace("\r\n\r\n<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n",
                                    "\r\n\r\n>wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n")
        << QStringList{header, QStringLiteral("ID6 \u201cEOF\u201d: its line, damaged, is written anew.")}
        << QStringList{QStringLiteral("cut")} << five;
    // Its closing '>' lost or turned into a line end, the line ends after
    // it whole: the end marker, not END's wait for the servos and a file cut.
    const qsizetype markerClose = five.indexOf("/>", endMarker) + 1;
    for (const char *instead : {"", "\r", "\n"}) {
        QTest::addRow("the end marker's '>' %s, the line ends after it whole",
                      *instead ? (*instead == '\r' ? "turned into a CR" : "turned into an LF") : "lost")
            << QByteArray(five).replace(markerClose, 1, instead)
            << QStringList{header, QStringLiteral("ID6 \u201cEOF\u201d: ")
                                       + (*instead ? headerLineEnds.chopped(1) + QStringLiteral("; ") : QString())
                                       + QStringLiteral("its line, damaged, is written anew.")}
            << QStringList{QStringLiteral("cut"), QStringLiteral("wait for the servos")} << five;
    }
    QTest::newRow("a file cut inside its end marker")
        << five.left(endMarker + 10)
        << QStringList{header, QStringLiteral("The file is cut off inside its end marker, which is written whole.")}
        << QStringList{QStringLiteral("ID5")} << five;
}

void TestRm4OpenMessage::aDamagedFileIsToldWhenOpened()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, told);
    QFETCH(QStringList, notTold);
    QFETCH(QByteArray, saved);
    RM4Editor *editor = Open(text);
    QVERIFY(editor);
    QCOMPARE(mMessages->mMessages.size(), 1);
    const QString message = mMessages->mMessages.first();
    const QStringList lines = message.split(u'\n');
    for (const QString &line : std::as_const(told))
        QVERIFY2(lines.contains(line), qPrintable(message));
    for (const QString &words : std::as_const(notTold))
        QVERIFY2(!message.contains(words), qPrintable(message));
    VerifyNoRowNamesAMissingBlock(editor);
    if (!saved.isEmpty())
        QCOMPARE(editor->Document().NowSJIS(), saved);
    // Saved, it opens again without a word.
    const QByteArray save = editor->Document().NowSJIS();
    CloseAllWindows();
    mMessages->mMessages.clear();
    QVERIFY(Open(save));
    QCOMPARE(mMessages->mMessages, QStringList());
}

void TestRm4OpenMessage::aFileIsToldExactlyWhenItsSaveDiffers_data()
{
    QTest::addColumn<QByteArray>("text");
    // The fixtures, two of them not in the written form (an extra empty
    // line, the motion editor's hexadecimal digits in upper case), and each
    // damaged in its line ends.
    std::mt19937 random(20261215);
    for (const NamedProgram &program : FixturePrograms()) {
        QTest::newRow(program.name.constData()) << program.text;
        // A byte lost or a CR, an LF or a bracket put in, at drawn places.
        for (int k = 0; k < 12; ++k) {
            const qsizetype at = qsizetype(random() % quint64(program.text.size()));
            const char put = "\r\n<>"[k % 4];
            QTest::addRow("%s: byte %lld lost", program.name.constData(), qlonglong(at))
                << QByteArray(program.text).remove(at, 1);
            QTest::addRow("%s: %d put at %lld", program.name.constData(), int(put), qlonglong(at))
                << QByteArray(program.text).insert(at, put);
        }
    }
}

void TestRm4OpenMessage::aFileIsToldExactlyWhenItsSaveDiffers()
{
    QFETCH(QByteArray, text);
    QVERIFY(Open(text));
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(mMessages->mMessages.isEmpty(), doc.NowSJIS() == text);
}

void TestRm4OpenMessage::manyBlocksAreCounted()
{
    // Every jump of a long program moved: a few blocks are named, the rest
    // counted.
    QList<PlannedBlock> plan{{kBlockStart, QStringLiteral("START"), {2}}};
    for (int i = 1; i <= 9; ++i)
        plan.append({kBlockWait, QStringLiteral("W%1").arg(i), {int(plan.size()) + 2}});
    plan.append({kBlockEnd, QStringLiteral("END"), {}});
    QByteArray text = PlannedProgram(plan);
    for (int i = 1; i <= 9; ++i) {
        const QByteArray name = "W" + QByteArray::number(i);
        text = WithJumpOf(text, name, 3);
    }
    QVERIFY(Open(text));
    QCOMPARE(mMessages->mMessages.size(), 1);
    const QStringList lines = mMessages->mMessages.first().split(u'\n');
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.last(), QStringLiteral("3 blocks more are written otherwise."));

    // The end marker is no block: told by name, never counted among them.
    CloseAllWindows();
    mMessages->mMessages.clear();
    QVERIFY(Open(text + kEndMarkerSection + "xy\r\n"));
    const QStringList withMarker = mMessages->mMessages.value(0).split(u'\n');
    QVERIFY2(withMarker.contains(QStringLiteral("3 blocks more are written otherwise.")), qPrintable(withMarker.join(u'\n')));
    QVERIFY2(withMarker.filter(QStringLiteral("EOF")).size() == 1, qPrintable(withMarker.join(u'\n')));
}

QTEST_MAIN(TestRm4OpenMessage)
#include "tst_rm4openmessage.moc"
