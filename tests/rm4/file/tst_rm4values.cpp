#include "PlannedPrograms.h"
#include "Rm4ByteDamages.h"
#include "Rm4SaveChecks.h"
#include "Rm4TestFiles.h"
#include "common/MemoryMap.h"
#include "common/TextHelpers.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/file/Rm4MarkRepair.h"
#include "rm4/file/Rm4Marks.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cctype>

// A damaged mark or value changes only what it frames. A mark that frames
// a value, one byte of it lost, changed or put in, still frames that
// value: the save writes the program the file held before the damage, and
// the message names the block. A damaged value changes that value alone,
// told; a comment, a tag or a POSE's other words beside it, and every
// other block, stay as they were.
class TestRm4Values : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitMemoryMap(); }
    void aDamagedMarkKeepsWhatItFrames_data();
    void aDamagedMarkKeepsWhatItFrames();
    void aDamagedValueIsNoDamagedMark_data();
    void aDamagedValueIsNoDamagedMark();
    void aDamagedPoseLineMovesNoOtherValue_data();
    void aDamagedPoseLineMovesNoOtherValue();
    void aDigitTurnedIntoALineEndIsLostAlone_data();
    void aDigitTurnedIntoALineEndIsLostAlone();
    void aLineEndInTheTagLineOfABlockWrittenAnewIsToldAsItself_data();
    void aLineEndInTheTagLineOfABlockWrittenAnewIsToldAsItself();
    void aCommentThatLooksWholeKeepsItsText_data();
    void aCommentThatLooksWholeKeepsItsText();
    void aDamagedBlockChangesNoOtherBlock_data();
    void aDamagedBlockChangesNoOtherBlock();
    void aLineEndPutIntoATagLineKeepsItsBlock_data();
    void aLineEndPutIntoATagLineKeepsItsBlock();
    void aLineEndPutIntoACommentsOpeningKeepsTheComment_data();
    void aLineEndPutIntoACommentsOpeningKeepsTheComment();
    void anOperatorLineOneByteOffKeepsItsOperator_data();
    void anOperatorLineOneByteOffKeepsItsOperator();
    void aClosingLineOneByteOffIsToldAsItself_data();
    void aClosingLineOneByteOffIsToldAsItself();
    void enablesSavedInTheEditorsOrderAreTold();
    void aCommentsCloseWithoutItsQuoteIsNoText_data();
    void aCommentsCloseWithoutItsQuoteIsNoText();
    void aCommentsCloseOneByteOffIsToldAsItsClose_data();
    void aCommentsCloseOneByteOffIsToldAsItsClose();
    void aByteInPlaceOfALineEndAfterAnEmptyElementIsNoneOfIt_data();
    void aByteInPlaceOfALineEndAfterAnEmptyElementIsNoneOfIt();
    void aBytePutOutsideANamesQuotesIsNoneOfTheName_data();
    void aBytePutOutsideANamesQuotesIsNoneOfTheName();
    void aTagLineWithTwoMarkBytesOffKeepsItsValues_data();
    void aTagLineWithTwoMarkBytesOffKeepsItsValues();
    void aTagLineWithAMarkAndAValueOffKeepsItsOtherValues_data();
    void aTagLineWithAMarkAndAValueOffKeepsItsOtherValues();
    void aByteBesideAQuoteIsReadAsTheJumpsCountIt_data();
    void aByteBesideAQuoteIsReadAsTheJumpsCountIt();
    void aDamagedOperandIsReadFromTheVarcalcLines_data();
    void aDamagedOperandIsReadFromTheVarcalcLines();
    void aDamagedTypeIsReadFromTheBlocksLines_data();
    void aDamagedTypeIsReadFromTheBlocksLines();
    void aConstantCalcKeepsItsOperatorThroughADamagedVarcalcLine_data();
    void aConstantCalcKeepsItsOperatorThroughADamagedVarcalcLine();
    void anOperatorLineDamagedPastReadingIsReadFromTheVarcalcLine_data();
    void anOperatorLineDamagedPastReadingIsReadFromTheVarcalcLine();
    void aMemoryLineNearBothMarksIsToldByItsPlace_data();
    void aMemoryLineNearBothMarksIsToldByItsPlace();
    void aDamagedConstantIsReadFromItsVarcalcWords_data();
    void aDamagedConstantIsReadFromItsVarcalcWords();
    void aPoseWordWhoseDigitsStandKeepsItsValue_data();
    void aPoseWordWhoseDigitsStandKeepsItsValue();
    void aLineEndPutIntoAnElementsNameIsLeftOut_data();
    void aLineEndPutIntoAnElementsNameIsLeftOut();
};

namespace {

struct MarkBytes
{
    qsizetype at = 0;
    qsizetype length = 0;
    QByteArray name;
};

// Every mark of the file that frames a value, where the editor writes it:
// at the start of a jump, comment, WAIT time, file element, POSE speed or
// calculation line, the lines that open a POSE's image and that hold a
// Return, after a tag's name, the WAIT time's close, and the end marker's
// "<wait".
QList<MarkBytes> Marks(const QByteArray &file)
{
    QList<MarkBytes> marks;
    const qsizetype endMarker = file.lastIndexOf("\r\n\r\n<wait size=\"1\" adr=\"0x0b43\"/>") + 4;
    qsizetype lineStart = 0;
    while (lineStart < file.size()) {
        qsizetype lineEnd = file.indexOf("\r\n", lineStart);
        if (lineEnd < 0)
            lineEnd = file.size();
        const QByteArray line = file.mid(lineStart, lineEnd - lineStart);
        const qsizetype tab = line.startsWith('\t') ? 1 : 0;
        for (const QByteArray &mark :
             {QByteArray("<jump adr=\""), QByteArray("<comment data=\""), QByteArray("<wait data=\""),
              QByteArray("<play filename=\""), QByteArray("<call filename=\""), QByteArray("<fread filename=\""),
              QByteArray("<fwrite filename=\""), QByteArray("<mem_w size=\"2\" adr=\"0x0a00\">"),
              QByteArray("<mem_w size=\"2\" adr=\"0x0b00\">")}) {
            if (line.mid(tab).startsWith(mark))
                marks.append({lineStart + tab, mark.size(), mark});
        }
        // A calculation's number and its memory reads and writes.
        for (const QByteArray &mark : {QByteArray("<const data=\""), QByteArray("<mem_r size=\""),
                                       QByteArray("<mem_w size=\"")}) {
            if (line.mid(tab).startsWith(mark) && line.endsWith("\"/>"))
                marks.append({lineStart + tab, mark.size(), mark});
        }
        // A block's wait for the servos, a line of its mark alone; the end
        // marker, the same line after the last block, is weighed below.
        if (line == "<return/>" || (line == "<wait size=\"1\" adr=\"0x0b43\"/>" && lineStart != endMarker))
            marks.append({lineStart, line.size(), line});
        // The header's opening and closing lines, the first of each.
        if ((line == "<medit>" && lineStart == 0) || (line == "</medit>" && lineStart == file.indexOf("</medit>")))
            marks.append({lineStart, line.size(), "header " + line});
        // A WAIT's time is closed by a mark of its own line; a byte put
        // before its quote is one more byte of the time, not of the mark.
        if (line.startsWith("<wait data=\""))
            marks.append({lineStart + line.size() - 2, 2, "<wait data= close after its quote"});
        if (line.contains("<block name=\"")) {
            for (const QByteArray &attribute : {QByteArray("type=\""), QByteArray("xpos=\""), QByteArray("ypos=\""),
                                               QByteArray("bluearrow=\""), QByteArray("redarrow=\"")})
                marks.append({lineStart + line.lastIndexOf(" " + attribute) + 1, attribute.size(), attribute});
        }
        lineStart = lineEnd + 2;
    }
    marks.append({endMarker, 5, "<wait"});
    return marks;
}

// A program whose POSE holds values on every line and a servo enable, as
// the editor writes it.
QByteArray PoseProgram()
{
    Rm4Document document;
    document.Load(Fixture(QStringLiteral("template.RM4")));
    for (const auto &block : std::as_const(document.mBlock)) {
        if (block->mType != kBlockPose)
            continue;
        for (int servo = 1; servo <= 24; ++servo) {
            block->mServo[servo] = qint16(servo * 10);
            block->mPower[servo] = qint16(100 + servo);
        }
        block->mEnable[3] = QStringLiteral("1");
    }
    document.ApplyBlockPos();
    return document.NowSJIS();
}

// The image's lines of the first POSE: from its opening element to its
// closing one.
QList<QByteArray> ImageLines(const QByteArray &program)
{
    const qsizetype from = program.indexOf("adr=\"0x0a00\">");
    return program.mid(from, program.indexOf("</mem_w>", from) - from).split('\n');
}

// The text with the first `from` after `anchor` replaced by `to`.
QByteArray ReplacedAfter(const QByteArray &text, const QByteArray &anchor, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = text.indexOf(from, text.indexOf(anchor));
    return text.left(at) + to + text.mid(at + from.size());
}

// START, a POSE P, WAIT A, a REM R whose comment holds empty lines, WAITs
// B and C, END: each leads to the next.
QByteArray PoseBeforeAComment()
{
    return PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                           {kBlockPose, QStringLiteral("P"), {3}},
                           {kBlockWait, QStringLiteral("A"), {4}},
                           {kBlockRem, QStringLiteral("R"), {5}, QStringLiteral("p\r\n\r\nq\r\n\r\nr")},
                           {kBlockWait, QStringLiteral("B"), {6}},
                           {kBlockWait, QStringLiteral("C"), {7}},
                           {kBlockEnd, QStringLiteral("END"), {}}});
}

// The damaged file's save writes the original again, and its message holds
// the clause.
void VerifySavedAsOriginalAndToldAs(const QByteArray &original, const QByteArray &damaged, const QString &told)
{
    Rm4Document document;
    document.Load(damaged);
    VerifyOriginalSavedAndTold(document, original);
    QVERIFY2(document.LoadNotes().Text().contains(told), qPrintable(document.LoadNotes().Text()));
}

// The columns the check below takes.
void SavedAsOriginalAndToldColumns()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<QString>("told");
}

// The same for the row's "original", "damaged" and "told".
void VerifyRowSavedAsOriginalAndTold()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    QFETCH(QString, told);
    VerifySavedAsOriginalAndToldAs(original, damaged, told);
}

// Every block type, its first Comp testing bits (AND, then "not equal")
// and its second comparing "greater or equal".
QByteArray CompsOfTwoKinds()
{
    Rm4Document document;
    document.Load(Fixture(QStringLiteral("with-every-block-type.RM4")));
    int comps = 0;
    for (const auto &block : std::as_const(document.mBlock)) {
        if (block->mType == kBlockComp)
            block->mCalcOpeNum = ++comps == 1 ? 7 : 2;
    }
    document.ApplyBlockPos();
    return document.NowSJIS();
}

// Every block type, each constant Calc putting `constant` into its
// variable.
QByteArray WithCalcConstant(const QString &constant)
{
    Rm4Document document;
    document.Load(Fixture(QStringLiteral("with-every-block-type.RM4")));
    for (const auto &block : std::as_const(document.mBlock)) {
        if (block->mType == kBlockCalc && block->mCalcType == 1) {
            block->mCalcVar[0] = constant;
            block->mCalcConst = constant;
        }
    }
    document.ApplyBlockPos();
    return document.NowSJIS();
}

// Every block type, each Comp comparing by `comparison` and each Calc
// putting `operation` of a variable and a number into another variable.
QByteArray WithOperators(int comparison, int operation)
{
    Rm4Document document;
    document.Load(Fixture(QStringLiteral("with-every-block-type.RM4")));
    for (const auto &block : std::as_const(document.mBlock)) {
        if (block->mType == kBlockComp)
            block->mCalcOpeNum = comparison;
        if (block->mType == kBlockCalc) {
            block->mCalcType = 3;
            block->mCalcSize[0] = 2;
            block->mCalcVar[0] = QStringLiteral("0x0f02");
            block->mCalcVar[1] = QStringLiteral("5");
            block->mCalcOpeNum = operation;
        }
    }
    document.ApplyBlockPos();
    return document.NowSJIS();
}

} // namespace

void TestRm4Values::aDamagedMarkKeepsWhatItFrames_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    for (const char *name : {"five-blocks.RM4", "with-every-block-type.RM4"}) {
        const QByteArray original = Fixture(QString::fromLatin1(name));
        for (const MarkBytes &mark : Marks(original)) {
            for (qsizetype i = mark.at; i < mark.at + mark.length; ++i) {
                const QByteArray where = QByteArray(name) + " " + mark.name + " byte " + QByteArray::number(i - mark.at);
                // A comment's text, or a file's name, may begin with any
                // byte: its quote changed reads as well as the quote lost
                // and that byte put in, which keeps every byte of the text.
                const bool textQuote = (mark.name.startsWith("<comment") || mark.name.endsWith("filename=\""))
                                       && i == mark.at + mark.length - 1;
                // Marks one byte apart ("<mem_r" and "<mem_w", "<const" and
                // "<vconst"): damaged where they part, a line is either's,
                // and left as it stands.
                const bool whereMarksPart = (mark.name.startsWith("<mem_") && mark.name.endsWith("size=\"")
                                             && i - mark.at == 5)
                                            || (mark.name.startsWith("<const") && i - mark.at == 1);
                if (whereMarksPart)
                    continue;
                AddOneByteDamages(where, original, i, !textQuote);
            }
        }
        // The address mark in the middle of a memory line or a file
        // element. A byte put before its quote, or its quote changed in a
        // file's name, is one of the value before it.
        for (qsizetype line = original.indexOf("\r\n"); line >= 0; line = original.indexOf("\r\n", line + 1)) {
            const qsizetype from = line + 2;
            const QByteArray text = original.mid(from, original.indexOf("\r\n", from) - from);
            const QByteArray body = text.startsWith('\t') ? text.mid(1) : text;
            const bool fileLine = body.startsWith("<fread ") || body.startsWith("<fwrite ");
            if (!fileLine && !((body.startsWith("<mem_r ") || body.startsWith("<mem_w ")) && body.endsWith("\"/>")))
                continue;
            const qsizetype at = from + text.indexOf("\" adr=\"");
            for (qsizetype i = at; i < at + 7; ++i) {
                const QByteArray where = QByteArray(name) + " " + body.left(7) + " address mark byte " + QByteArray::number(i - at);
                if (i == at)
                    QTest::newRow(where + " lost") << original << QByteArray(original).remove(i, 1);
                else
                    AddOneByteDamages(where, original, i);
                if (i == at && !fileLine)
                    QTest::newRow(where + " changed") << original << QByteArray(original).replace(i, 1, "x");
            }
        }
    }
    // A servo enable's marks: its start, its data mark and its close; its
    // word negative where the servo's position is.
    Rm4Document withNegative;
    withNegative.Load(PoseProgram());
    for (const auto &block : std::as_const(withNegative.mBlock)) {
        if (block->mType == kBlockPose) {
            block->mServo[5] = -1200;
            block->mEnable[5] = QStringLiteral("0");
        }
    }
    withNegative.ApplyBlockPos();
    const QByteArray pose = withNegative.NowSJIS();
    for (const QByteArray &enable : {QByteArray("\t<servoenable size=\"2\" data=\"1966081\"/>\r\n"),
                                    QByteArray("\t<servoenable size=\"4\" data=\"-78643200\"/>\r\n")}) {
        const qsizetype line = pose.indexOf(enable);
        QVERIFY(line > 0);
        for (const QByteArray &mark : {QByteArray("<servoenable size=\""), QByteArray("\" data=\""), QByteArray("\"/>")}) {
            const qsizetype at = line + enable.indexOf(mark);
            for (qsizetype i = at; i < at + mark.size(); ++i)
                AddOneByteDamages(enable.mid(1, 22) + mark + " byte " + QByteArray::number(i - at), pose, i);
        }
    }
}

void TestRm4Values::aDamagedMarkKeepsWhatItFrames()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    VerifyOriginalSavedAndTold(document, original);
    QVERIFY2(document.LoadNotes().Text().contains(QStringLiteral(", damaged, is written anew")),
             qPrintable(document.LoadNotes().Text()));
    Rm4Document again;
    again.Load(document.NowSJIS());
    QVERIFY(again.LoadNotes().IsEmpty());
}

void TestRm4Values::aDamagedValueIsNoDamagedMark_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("mended");
    const QByteArray tag = "\t<block name=\"C\" type=\"1\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"0\"/>\r\n";
    QTest::newRow("a byte put before the type") << QByteArray(tag).replace("type=\"1", "type=\"<1") << tag;
    QTest::newRow("a digit lost from a value") << QByteArray(tag).replace("xpos=\"50", "xpos=\"5") << QByteArray();
    QTest::newRow("a byte inside a value") << QByteArray(tag).replace("xpos=\"50", "xpos=\"5x0") << QByteArray();
    // Another writer's sign is the value's, as a minus is.
    QTest::newRow("a value with a plus sign") << QByteArray(tag).replace("ypos=\"10", "ypos=\"+10") << QByteArray();
    QTest::newRow("two bytes of one mark lost, its quotes standing") << QByteArray(tag).replace("ypos=", "yo=")
                                                                    << tag;
    QTest::newRow("two bytes of one mark lost, one its quote") << QByteArray(tag).replace("ypos=\"", "yos=")
                                                               << QByteArray();
    QTest::newRow("two marks one byte off each")
        << QByteArray(tag).replace("xpos=", "xp<s=").replace("bluearrow", "bluerrow") << tag;
    // Two marks at most are written anew: a third one off leaves the line.
    QTest::newRow("three marks one byte off each")
        << QByteArray(tag).replace("xpos=", "xp<s=").replace("bluearrow", "bluerrow").replace("type=", "tyxe=")
        << QByteArray();
    QTest::newRow("the tag's start and a mark one byte off each")
        << QByteArray(tag).replace("<block", "<blxck").replace(" ypos", "ypos") << tag;
    // Two marks off, a digit beside a value may be the value's own; any
    // other byte there is read as a mark's, as one damage alone is.
    QTest::newRow("two marks off, a byte put before a value")
        << QByteArray(tag).replace("xpos=", "xp<s=").replace("ypos=\"", "ypos=\"<") << tag;
    QTest::newRow("two marks off, a byte put after a value")
        << QByteArray(tag).replace("xpos=", "xp<s=").replace("\"10\" ", "\"10<\" ") << tag;
    QTest::newRow("two marks off, a value's quote turned into a byte")
        << QByteArray(tag).replace("xpos=", "xp<s=").replace("\"10\" ", "\"10> ") << tag;
    // With a second damage in the line, a byte beside the type is left to
    // it: the block's lines read which type a damaged one stands for.
    const QByteArray typeDamaged = QByteArray(tag).replace("<block", "<bxock").replace("type=\"1\"", "type=\"1<\"");
    QTest::newRow("the tag's start off, a byte put after the type")
        << typeDamaged << QByteArray(tag).replace("type=\"1\"", "type=\"1<\"");
    QTest::newRow("the tag's start off, the type's quote turned into a byte")
        << QByteArray(tag).replace("<block", "<bxock").replace("type=\"1\"", "type=\"1>") << tag;
    // A mark off beside a value damaged inside its quotes: the value is
    // kept as it stands, the other values keep their attributes.
    QTest::newRow("a mark off, another value damaged inside")
        << QByteArray(tag).replace("xpos=", "xp>s=").replace("\"10\"", "\"1>0\"")
        << QByteArray(tag).replace("\"10\"", "\"1>0\"");
    // The value kept is then read as one damage alone is: a byte beside
    // its quote taken for the mark's.
    QTest::newRow("a mark off, its own value damaged")
        << QByteArray(tag).replace("xpos=\"50", "pos=\">0") << QByteArray(tag).replace("xpos=\"50", "xpos=\"0");
    QTest::newRow("a mark's quote off, a value turned into a byte")
        << QByteArray(tag).replace("xpos=\"", "xpos=>").replace("=\"6\"", "=\">\"")
        << QByteArray(tag).replace("=\"6\"", "=\"\"");
    // A value a byte took the place of reads as it would alone: empty.
    QTest::newRow("two marks off, a value left empty")
        << QByteArray(tag).replace("xpos=", "xp<s=").replace("=\"6\"", "=\">\"")
        << QByteArray(tag).replace("=\"6\"", "=\"\"");
    QTest::newRow("a mark off, a value damaged holding a mark's piece")
        << QByteArray(tag).replace("xpos=", "xp>s=").replace("\"10\"", "\"1=0\"") << QByteArray();
    QTest::newRow("a mark off, two values damaged")
        << QByteArray(tag).replace("xpos=", "xp>s=").replace("\"10\"", "\"1>0\"").replace("\"50\"", "\"5<0\"")
        << QByteArray();
    QTest::newRow("a mark two bytes off, its quotes standing")
        << QByteArray(tag).replace("bluearrow=\"", "bluearow\"") << tag;
    QTest::newRow("a mark two bytes off around a digit") << QByteArray(tag).replace("\"10\"", "\"1\"0\"")
                                                         << QByteArray();
    QTest::newRow("a mark two bytes off after a name holding an attribute")
        << QByteArray(tag).replace("name=\"C\"", "name=\"a\" xpos=\"2\"").replace("bluearrow=\"", "bluearow\"")
        << QByteArray();
    // A quote lost after a value leaves its digits the value's.
    QTest::newRow("two marks off, the quote after a value lost")
        << QByteArray(tag).replace("xpos=", "xp<s=").replace("\"10\" ", "\"10 ") << tag;
    QTest::newRow("blanks after the tag are layout") << QByteArray(tag).replace("/>\r\n", "/>  \r\n") << QByteArray();
    QTest::newRow("a name holding a mark") << QByteArray(tag).replace("name=\"C\"", "name=\"a\" typ=\"2\"")
                                           << QByteArray();
    const QByteArray jump = "<medit>\r\n" + tag + "</medit>\r\n<jump adr=\"0x000000a8\"/>\r\n";
    QTest::newRow("a jump's mark lost its '<'") << QByteArray(jump).replace("<jump", "jump") << jump;
    QTest::newRow("a jump's close lost its '>'") << QByteArray(jump).replace("a8\"/>", "a8\"/") << jump;
    QTest::newRow("a jump's address damaged") << QByteArray(jump).replace("0x000000a8", "0x00z000a8") << QByteArray();
    // A hexadecimal letter beside the close is the address's own digit: the
    // quote was lost, not changed into it.
    const QByteArray jumpToAc = QByteArray(jump).replace("0x000000a8", "0x000000ac");
    QTest::newRow("a jump's quote lost after a letter") << QByteArray(jumpToAc).replace("ac\"/>", "ac/>") << jumpToAc;
    const QByteArray wait = "<medit>\r\n" + QByteArray(tag).replace("type=\"1\"", "type=\"10\"")
                            + "</medit>\r\n<wait data=\"50\"/>\r\n<wait size=\"1\" adr=\"0x0b43\"/>\r\n";
    QTest::newRow("a WAIT's time mark lost a byte") << QByteArray(wait).replace("<wait data", "<wai data") << wait;
    QTest::newRow("a WAIT's time damaged") << QByteArray(wait).replace("\"50\"", "\"5x0\"") << QByteArray();
    const QByteArray header = "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n";
    QTest::newRow("the header's closing line one byte off")
        << QByteArray(header).replace("</medit>", "</medt>") << header;
    QTest::newRow("the header's closing line read as an opening line")
        << QByteArray(header).replace("</medit>", "<medit>") << header;
    // A piece of a comment's text may hold opening lines alone; it holds no
    // format line, so it is no header.
    QTest::newRow("opening lines of a comment's text") << QByteArray("<medit>\r\n<medit>\r\n") << QByteArray();
    QTest::newRow("a wait line one byte off is written whole, no time line")
        << QByteArray(wait).replace("<wait size", "<wai size") << wait;
    const QByteArray pose = "<medit>\r\n" + QByteArray(tag).replace("type=\"1\"", "type=\"0\"")
                            + "</medit>\r\n<mem_w size=\"2\" adr=\"0x0a00\">\r\n\t0x0001,0x0064\r\n</mem_w>\r\n"
                              "<mem_w size=\"2\" adr=\"0x0b00\">0x0014</mem_w>\r\n";
    QTest::newRow("a POSE's image opening one byte off") << QByteArray(pose).replace("0x0a00", "0x0a0") << pose;
    QTest::newRow("a POSE's speed mark one byte off") << QByteArray(pose).replace("0x0b00\">", "0x0b00>") << pose;
    // Nor, split from its value, does it read as one: it is joined to it.
    QTest::newRow("the speed's line split from its value is no image opening")
        << QByteArray(pose).replace("0x0b00\">0x", "0x0b00\">\r\n0x") << pose;
    const QByteArray calc = "<medit>\r\n" + tag + "\t<varcalc size=\"2\" data=\"2\" adr=\"0x0f00\">\r\n"
                            "\t\t<vconst data=\"5\"/>\r\n\t</varcalc>\r\n</medit>\r\n<calc>\r\n"
                            "\t<mem_r size=\"2\" adr=\"0x0f00\"/>\r\n\t<const data=\"5\"/>\r\n</calc>\r\n";
    QTest::newRow("a calculation's number one byte off") << QByteArray(calc).replace("<const data", "<cnst data")
                                                         << calc;
    QTest::newRow("a memory read is no memory write one byte off") << calc << QByteArray();
    QTest::newRow("a varcalc's number one byte off is no calculation's number")
        << QByteArray(calc).replace("<vconst", "vconst") << QByteArray();
    const QByteArray play = "<medit>\r\n" + QByteArray(tag).replace("type=\"1\"", "type=\"6\"")
                            + "</medit>\r\n<play filename=\"a.wav\"/>\r\n";
    QTest::newRow("a file name's close one byte off") << QByteArray(play).replace("a.wav\"/>", "a.wav\">") << play;
    QTest::newRow("a quote inside a file's name") << QByteArray(play).replace("a.wav", "a\".wav") << QByteArray();
    // The address mark's closing quote is the close's opening one.
    QTest::newRow("a Write whose address mark runs into its close")
        << QByteArray(play).replace("<play filename=\"a.wav\"/>", "<fwrit filename=\"a\" adr=\"/>") << QByteArray();
    const QByteArray remark = "<medit>\r\n" + QByteArray(tag).replace("type=\"1\"", "type=\"9\"")
                              + "\t<comment data=\"<jump adr=x\r\n\t<jxmp adr=\"0x000000a8\"/>\" />\r\n</medit>\r\n";
    QTest::newRow("a comment's text holding a damaged jump") << remark << QByteArray();
    // A damaged line end (CR CR LF) between a remark's tag line and its
    // comment leaves an empty line there: the comment is still the next
    // line, and its text is still no block's lines.
    const QByteArray remarkTag = QByteArray(tag).replace("type=\"1\"", "type=\"9\"").replace("/>\r\n", "/>\r\r\n");
    const QByteArray remarkAfterCrCrLf =
        "<medit>\r\n" + remarkTag + "\t<comment data=\"x\r\n<jxmp adr=\"0x000000a8\"/>\r\n\" />\r\n</medit>\r\n";
    QTest::newRow("a comment's text after a damaged line end") << remarkAfterCrCrLf << QByteArray();
    QTest::newRow("a comment's opening one byte off after a damaged line end")
        << QByteArray(remarkAfterCrCrLf).replace("<comment", "<commxnt") << remarkAfterCrCrLf;
}

void TestRm4Values::aDamagedValueIsNoDamagedMark()
{
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, mended);
    QCOMPARE(RepairedMarks(section).bytes, mended);
}

void TestRm4Values::aDamagedPoseLineMovesNoOtherValue_data()
{
    QTest::addColumn<QByteArray>("damaged");
    // The image line the damage is in, its first servo line 1 (0 for a
    // damage the save mends whole, -1 for one outside the image), and what
    // the message says of it.
    QTest::addColumn<int>("damagedLine");
    QTest::addColumn<QString>("told");
    const QByteArray pose = PoseProgram();
    const QByteArray first = "0x000a,0x0065,";
    QVERIFY(pose.contains(first));
    const QString commaAfterServo1 = QStringLiteral("the comma lost after servo 1's position is put back");
    QTest::newRow("a comma turned into a letter") << QByteArray(pose).replace(first, "0x000ax0x0065,") << 0
                                                  << commaAfterServo1;
    QTest::newRow("a comma lost") << QByteArray(pose).replace(first, "0x000a0x0065,") << 0 << commaAfterServo1;
    QTest::newRow("a comma turned into a lone CR") << QByteArray(pose).replace(first, "0x000a\r0x0065,") << 0
                                                   << commaAfterServo1;
    QTest::newRow("a word lost with its comma") << QByteArray(pose).replace(first, "0x000a,") << 1
                                                << QStringLiteral("its image line from servo 1's position holds fewer "
                                                                  "words than the editor writes");
    // The lone CR sets the rest of the word apart as a line of its own,
    // which completes the line before it; the word's four digits stand.
    QTest::newRow("a word's first byte turned into a lone CR")
        << QByteArray(pose).replace("0x0070,\r\n", "\rx0070,\r\n") << 0
        << QStringLiteral("servo 12's power is read as 112");
    // A colour has no sign: the mouth's word as the save holds it.
    QTest::newRow("a byte put after the mouth's colour")
        << QByteArray(pose).replace("0x004b,0x0000,0x0000,0x0000,\r\n", "0x004b,0x0000,0xff9cz,0x0000,\r\n") << 3
        << QStringLiteral("its mouth colour is read as 65436");
    QTest::newRow("the enables' line end doubled as LF LF")
        << QByteArray(pose).replace("<wait size=\"1\" adr=\"0x0b43\"/>\r\n<medit>\r\n\t<servoenable",
                                    "<wait size=\"1\" adr=\"0x0b43\"/>\n\n<medit>\r\n\t<servoenable")
        << 0 << QStringLiteral("its line ends are written as the editor writes them");
    // The enable is the word's low half, read as the digits before the byte.
    QTest::newRow("a byte put into a servo enable's word")
        << QByteArray(pose).replace("data=\"1966081\"", "data=\"196x6081\"") << -1
        << QStringLiteral("servo 3's enable is read as 196");
    // A ">" put into a word whose low half the digits before it hold too:
    // the save writes the word the file's digits make.
    QTest::newRow("a '>' put into a servo enable's word")
        << QByteArray(pose).replace("data=\"1966081\"", "data=\"196608>0\"") << -1
        << QStringLiteral("a byte put into a servo's enable is left out");
    // Its high half, which repeats the servo's position, is written from the
    // image: the enable is what the message weighs.
    QTest::newRow("a '>' put into a servo enable's word whose high half is another position")
        << QByteArray(pose).replace("data=\"1966081\"", "data=\"65536>0\"") << -1
        << QStringLiteral("a byte put into a servo's enable is left out");
}

void TestRm4Values::aDamagedPoseLineMovesNoOtherValue()
{
    QFETCH(QByteArray, damaged);
    QFETCH(int, damagedLine);
    QFETCH(QString, told);
    const QByteArray pose = PoseProgram();
    QVERIFY(damaged != pose);
    Rm4Document document;
    document.Load(damaged);
    const QByteArray saved = document.NowSJIS();
    if (damagedLine == 0) {
        QCOMPARE(saved, pose);
    } else {
        const QList<QByteArray> want = ImageLines(pose), got = ImageLines(saved);
        QCOMPARE(got.size(), want.size());
        for (qsizetype line = 0; line < want.size(); ++line) {
            if (line != damagedLine)
                QCOMPARE(got.at(line), want.at(line));
        }
    }
    QVERIFY2(document.LoadNotes().Text().contains(told), qPrintable(document.LoadNotes().Text()));
}

// A digit a card turned into a lone CR is a digit lost: the number reads as
// its digits before it, and only that value changes, told; a CR put in
// among the digits is left out.
void TestRm4Values::aDigitTurnedIntoALineEndIsLostAlone_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<QByteArray>("savedLine");
    QTest::addColumn<QString>("told");
    const QByteArray every = Fixture(QStringLiteral("with-every-block-type.RM4"));
    const QByteArray speed = "adr=\"0x0b00\">";
    QTest::newRow("a speed digit")
        << every << ReplacedAfter(every, speed, "0x0014<", "0x00\r4<") << speed + "0x0000</mem_w>\r\n"
        << QStringLiteral("its speed is read as 0 ms");
    QTest::newRow("the speed's last digit")
        << every << ReplacedAfter(every, speed, "0x0014<", "0x001\r<") << speed + "0x0001</mem_w>\r\n"
        << QStringLiteral("its speed is read as 20 ms");
    QTest::newRow("a CR put among the speed's digits")
        << every << ReplacedAfter(every, speed, "0x0014<", "0x00\r14<") << speed + "0x0014</mem_w>\r\n"
        << QStringLiteral("a lone CR inside one of its lines is left out");
    QTest::newRow("an image word's last digit")
        << every << ReplacedAfter(every, "adr=\"0x0a00\">", "0x0064,", "0x006\r,") << QByteArray("\t0x0000,0x0000,0x0000,0x0006,0x0000,0x0064,")
        << QStringLiteral("servo 2's power is read as 6");
    // A file element is kept as its text stands: the lone CR is left out.
    QTest::newRow("a file element's address digit")
        << every << ReplacedAfter(every, "<fwrite", "0x0ff0\"", "0x0f\r0\"") << QByteArray("adr=\"0x0f0\"/>\r\n")
        << QStringLiteral("a lone CR inside one of its lines is left out");
    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    QTest::newRow("a WAIT time's last digit")
        << five << QByteArray(five).replace("<wait data=\"50\"", "<wait data=\"5\r\"") << QByteArray("<wait data=\"5\"/>\r\n")
        << QStringLiteral("its time is read as 100 ms");
    QTest::newRow("a WAIT time's first digit")
        << five << QByteArray(five).replace("<wait data=\"50\"", "<wait data=\"\r0\"") << QByteArray("<wait data=\"0\"/>\r\n")
        << QStringLiteral("its time is read as 0 ms");
}

void TestRm4Values::aDigitTurnedIntoALineEndIsLostAlone()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    QFETCH(QByteArray, savedLine);
    QFETCH(QString, told);
    QVERIFY(damaged != original);
    Rm4Document undamaged, document;
    undamaged.Load(original);
    document.Load(damaged);
    QCOMPARE(ExitsByName(document), ExitsByName(undamaged));
    const QByteArray saved = document.NowSJIS();
    QVERIFY2(saved.contains(savedLine), saved.constData());
    QVERIFY2(document.LoadNotes().Text().contains(told), qPrintable(document.LoadNotes().Text()));
    QCOMPARE(FirstSave(saved), saved);
}

// A lone CR or LF put into the tag line of a block whose jump address is
// damaged too (the block is written anew from its fields): the tag is read
// across it and keeps its place and arrows, and the message tells the line
// end left out, not the tag's fields as written anew or text left out.
void TestRm4Values::aLineEndInTheTagLineOfABlockWrittenAnewIsToldAsItself_data()
{
    SavedAsOriginalAndToldColumns();
    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    const QByteArray jumpDamaged = QByteArray(five).replace("0x000001dd", "0x000<01dd");
    QTest::newRow("a CR among a place's digits")
        << five << QByteArray(jumpDamaged).replace("xpos=\"50\" ypos=\"200\"", "xpos=\"5\r0\" ypos=\"200\"")
        << QStringLiteral("a lone CR inside one of its lines is left out");
    QTest::newRow("an LF before a value's closing quote")
        << five << QByteArray(jumpDamaged).replace("ypos=\"200\"", "ypos=\"200\n\"")
        << QStringLiteral("a lone LF inside one of its lines is left out");
}

void TestRm4Values::aLineEndInTheTagLineOfABlockWrittenAnewIsToldAsItself()
{
    VerifyRowSavedAsOriginalAndTold();
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    const QString told = document.LoadNotes().Text();
    for (const QString &clause : {QStringLiteral("its place in the chart"), QStringLiteral("its arrows"),
                                  QStringLiteral("the text")})
        QVERIFY2(!told.contains(clause), qPrintable(told));
}

void TestRm4Values::aCommentThatLooksWholeKeepsItsText_data()
{
    QTest::addColumn<QByteArray>("text");

    // A byte put into P's image line: P is written anew, and the jumps past
    // it, A's, R's and the others, agree on the byte it gained. R's comment,
    // which no damage touched, is the same.
    const QByteArray program = PoseBeforeAComment();
    const qsizetype image = program.indexOf("<mem_w size=\"2\" adr=\"0x0a00\">");
    for (const char byte : {'>', '<', 'x'}) {
        for (const int at : {1, 6, 14, 28}) {
            QTest::addRow("'%c' at %d in P's <mem_w> line", byte, at)
                << WithInserted(program, image + at, QByteArray(1, byte));
        }
    }
}

void TestRm4Values::aCommentThatLooksWholeKeepsItsText()
{
    QFETCH(QByteArray, text);
    const QByteArray program = PoseBeforeAComment();
    Rm4Document undamaged;
    undamaged.Load(program);
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(doc.mBlock.at(4)->mComment, QStringLiteral("p\r\n\r\nq\r\n\r\nr"));
    QCOMPARE(ExitsBut(doc, QStringLiteral("P")), ExitsBut(undamaged, QStringLiteral("P")));
    VerifySaveSettles(text);
}

void TestRm4Values::aDamagedBlockChangesNoOtherBlock_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qsizetype>("damagedAt");

    // Two programs drawn at random with every block type, kept apart from
    // the fixtures every test walks. A byte put into a POSE's image line:
    // the REM after it, whose comment holds empty lines, keeps its text,
    // and every jump past the POSE is led by the byte it gained.
    const QByteArray beforeAComment = Fixture(QStringLiteral("drawn/a-pose-before-a-comment.rm4.bin"));
    const qsizetype image = beforeAComment.indexOf("<mem_w size=\"2\" adr=\"0x0a00\">");
    for (const char byte : {'>', '<', 'x'}) {
        for (const int at : {1, 2, 6, 14, 28}) {
            QTest::addRow("'%c' at %d in the POSE's <mem_w> line, a comment after it", byte, at)
                << beforeAComment << WithInserted(beforeAComment, image + at, QByteArray(1, byte)) << image;
        }
    }
    // The bracket that ends the POSE's own wait line a CR, before the
    // "<medit>" line of its servo-enable part: the jumps past it keep their
    // blocks, read as a byte the CR took the place of.
    const QByteArray beforeEnables = Fixture(QStringLiteral("drawn/a-pose-waiting-before-its-servo-enables.rm4.bin"));
    const QByteArray waitThenEnables = "0x0b43\"/>\r\n<medit>\r\n\t<servoenable";
    for (qsizetype at = beforeEnables.indexOf(waitThenEnables); at >= 0;
         at = beforeEnables.indexOf(waitThenEnables, at + 1)) {
        QTest::addRow("the '>' of a POSE's wait line at %lld a CR, its servo-enable part after it", qlonglong(at))
            << beforeEnables << WithReplaced(beforeEnables, at + 8, '\r') << at;
    }
    // A program drawn at random in which a whole gap with an extra empty
    // line (after a compare) stands before a block two jumps name. A CR or
    // LF put into that block's tag line, or a bracket after one of its
    // values: the two jumps still land as the file stands, and the jumps
    // past it are led by the byte the file gained.
    const QByteArray program = Fixture(QStringLiteral("drawn/a-block-after-a-gap-with-an-extra-line.rm4.bin"));
    const qsizetype tag = program.indexOf("\t<block name=\"walk\"");
    for (const char byte : {'\r', '\n'}) {
        for (qsizetype at = 2; at <= 13; ++at) {
            QTest::addRow("%s at %lld in the tag line", byte == '\r' ? "CR" : "LF", qlonglong(at))
                << program << WithInserted(program, tag + at, QByteArray(1, byte)) << tag;
        }
    }
    const qsizetype tagEnd = program.indexOf("/>", tag);
    for (qsizetype quote = program.indexOf("\" ", tag); quote >= 0 && quote < tagEnd;
         quote = program.indexOf("\" ", quote + 1)) {
        QTest::addRow("'>' after the value at %lld in the tag line", qlonglong(quote - tag))
            << program << WithInserted(program, quote + 1, ">") << tag;
    }
    QTest::newRow("'>' after the last value in the tag line") << program << WithInserted(program, tagEnd, ">") << tag;
}

void TestRm4Values::aDamagedBlockChangesNoOtherBlock()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, text);
    QFETCH(qsizetype, damagedAt);
    Rm4Document undamaged;
    undamaged.Load(program);
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(doc.mBlock.size(), undamaged.mBlock.size());
    for (qsizetype i = 1; i < doc.mBlock.size(); ++i) {
        const MEditClass &block = *doc.mBlock.at(i);
        const bool damaged = undamaged.mBlock.at(i)->mPos <= damagedAt
                             && (i + 1 == doc.mBlock.size() || damagedAt < undamaged.mBlock.at(i + 1)->mPos);
        if (damaged)
            continue;
        QCOMPARE(block.mComment, undamaged.mBlock.at(i)->mComment);
        QCOMPARE(block.mJumpID, undamaged.mBlock.at(i)->mJumpID);
    }
    VerifySaveSettles(text);
}

// A comment's close that lost its quote (`text />`) still closes it: the
// blank and "/>" are the close's, not the text's. Where a byte stands in
// the quote's place, the text keeps it (a lost quote after it reads the
// same), and no jump moves.
void TestRm4Values::aCommentsCloseWithoutItsQuoteIsNoText_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QByteArray>("inQuotesPlace");
    for (const QString &comment : {QStringLiteral("/// Comment ///"), QStringLiteral("p\r\n\r\nq\r\n\r\nr"),
                                   QStringLiteral("ends in a blank "), QStringLiteral("<b />")}) {
        QTest::addRow("\"%s\", its quote lost", qPrintable(comment)) << comment << QByteArray();
        QTest::addRow("\"%s\", x in its quote's place", qPrintable(comment)) << comment << QByteArray("x");
    }
}

void TestRm4Values::aCommentsCloseWithoutItsQuoteIsNoText()
{
    QFETCH(QString, comment);
    QFETCH(QByteArray, inQuotesPlace);
    const QByteArray program = PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                                               {kBlockRem, QStringLiteral("R"), {3}, comment},
                                               {kBlockWait, QStringLiteral("A"), {4}},
                                               {kBlockEnd, QStringLiteral("END"), {}}});
    const qsizetype close = program.indexOf(Rm4Marks::CommentClose);
    QVERIFY(close > 0);
    const QByteArray damaged = program.left(close) + inQuotesPlace + program.mid(close + 1);
    if (inQuotesPlace.isEmpty()) {
        VerifySavedAsOriginalAndToldAs(program, damaged, QStringLiteral("its comment's close is written anew"));
        return;
    }
    Rm4Document undamaged;
    undamaged.Load(program);
    Rm4Document doc;
    doc.Load(damaged);
    QCOMPARE(doc.mBlock.at(2)->mComment, comment + QString::fromLatin1(inQuotesPlace));
    QCOMPARE(ExitsBut(doc, QString()), ExitsBut(undamaged, QString()));
    VerifySaveSettles(damaged);
}

// A comment's close one byte off (`" /`, `"x/>`, `"< />`) is written anew
// whole: its bytes are told as the close, not as text left out.
void TestRm4Values::aCommentsCloseOneByteOffIsToldAsItsClose_data()
{
    QTest::addColumn<QByteArray>("damaged");
    const QByteArray program = PoseBeforeAComment();
    const qsizetype close = program.indexOf(Rm4Marks::CommentClose);
    for (qsizetype at = 1; at < Rm4Marks::CommentClose.size(); ++at) {
        QTest::addRow("byte %lld lost", qlonglong(at)) << QByteArray(program).remove(close + at, 1);
        for (const char byte : {'x', '<'}) {
            QTest::addRow("'%c' in place of byte %lld", byte, qlonglong(at)) << WithReplaced(program, close + at, byte);
            QTest::addRow("'%c' put in before byte %lld", byte, qlonglong(at))
                << WithInserted(program, close + at, byte);
        }
    }
}

void TestRm4Values::aCommentsCloseOneByteOffIsToldAsItsClose()
{
    QFETCH(QByteArray, damaged);
    VerifySavedAsOriginalAndToldAs(PoseBeforeAComment(), damaged, QStringLiteral("its comment's close is written anew"));
    Rm4Document doc;
    doc.Load(damaged);
    QVERIFY2(!doc.LoadNotes().Text().contains(QStringLiteral("left out")), qPrintable(doc.LoadNotes().Text()));
}

// A letter in place of the CR after the header's format line or a block's
// tag line, the LF left alone: the closing line after it is no value of
// that empty element, but the line it always was.
void TestRm4Values::aByteInPlaceOfALineEndAfterAnEmptyElementIsNoneOfIt_data()
{
    const QByteArray program = OriginalAndDamagedColumns(QStringLiteral("five-blocks.RM4"));
    QTest::addColumn<QString>("told");
    const QByteArray close = "/>\r\n</medit>";
    const qsizetype format = program.indexOf(close);
    const qsizetype tag = program.indexOf(close, program.indexOf("<block name="));
    QVERIFY(format > 0 && tag > format);
    QTest::newRow("after the header's format line")
        << program << QByteArray(program).replace(format + 2, 1, "x")
        << QStringLiteral("its format line, damaged, is written anew");
    QTest::newRow("after a block's tag line")
        << program << QByteArray(program).replace(tag + 2, 1, "x")
        << QStringLiteral("its tag line, damaged, is written anew");
}

void TestRm4Values::aByteInPlaceOfALineEndAfterAnEmptyElementIsNoneOfIt()
{
    VerifyRowSavedAsOriginalAndTold();
}

// A byte put before the quote that opens a block's name, or after the one
// that closes it: the tag's marks read with their quotes standing, and the
// name keeps no byte of it, however many jumps count the block's length.
void TestRm4Values::aBytePutOutsideANamesQuotesIsNoneOfTheName_data()
{
    const QByteArray program = OriginalAndDamagedColumns(QStringLiteral("drawn/blocks-named-with-marks.rm4.bin"));
    QTest::addColumn<QString>("told");
    const QByteArray start = "<block name=";
    for (qsizetype tag = program.indexOf(start); tag >= 0; tag = program.indexOf(start, tag + 1)) {
        for (const char byte : {'<', '>', 'x'}) {
            QTest::addRow("'%c' before the quote of the tag at %lld", byte, qlonglong(tag))
                << program << WithInserted(program, tag + start.size(), byte)
                << QStringLiteral("its tag line, damaged, is written anew");
        }
        const qsizetype close = program.indexOf("\" type=\"", tag);
        for (const char byte : {'<', '>', 'x', ' '}) {
            QTest::addRow("'%c' after the name's closing quote at %lld", byte, qlonglong(close))
                << program << WithInserted(program, close + 1, byte)
                << QStringLiteral("its tag line, damaged, is written anew");
        }
    }
}

void TestRm4Values::aBytePutOutsideANamesQuotesIsNoneOfTheName()
{
    VerifyRowSavedAsOriginalAndTold();
}

// Two bytes of a tag line's marks off: two marks each one byte off (a byte
// changed, lost or put in among its letters, or a lone line end in place
// of one), or one attribute's mark two bytes off, its quotes standing. The marks are written anew, and the block
// keeps its name, type, place and arrows.
void TestRm4Values::aTagLineWithTwoMarkBytesOffKeepsItsValues_data()
{
    SavedAsOriginalAndToldColumns();
    const QList<QByteArrayView> marks = {Rm4Marks::BlockName, Rm4Marks::Type,      Rm4Marks::Xpos,
                                         Rm4Marks::Ypos,      Rm4Marks::BlueArrow, Rm4Marks::RedArrow};
    const QList<std::pair<int, int>> pairs = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {0, 5}};
    // Each edit falls on a mark's fourth byte, among its letters.
    constexpr qsizetype kInside = 3;
    // Names holding marks and "<" among them too.
    for (const char *name :
         {"five-blocks.RM4", "with-every-block-type.RM4", "drawn/blocks-named-with-marks.rm4.bin"}) {
        const QByteArray original = Fixture(QString::fromLatin1(name));
        for (qsizetype tag = original.indexOf(Rm4Marks::BlockName); tag >= 0;
             tag = original.indexOf(Rm4Marks::BlockName, tag + 1)) {
            for (const auto &[first, second] : pairs) {
                // The later mark is edited first: the earlier one's place
                // stands.
                const qsizetype firstAt = first == 0 ? tag : original.indexOf(marks.at(first), tag);
                const qsizetype secondAt = original.indexOf(marks.at(second), tag);
                const QByteArray changedAndLost =
                    QByteArray(original).remove(secondAt + kInside, 1).replace(firstAt + kInside, 1, "<");
                const QByteArray blankAndChanged =
                    QByteArray(original).replace(secondAt + kInside, 1, "x").insert(firstAt + kInside, ' ');
                // A lone line end in place of a byte splits the line; two
                // among its attributes split it twice.
                QByteArray lostAndLineEnd = QByteArray(original).replace(secondAt + kInside, 1, "\n");
                QByteArray lineEndAndChanged = QByteArray(original).replace(secondAt + kInside, 1, "x");
                QList<std::pair<const char *, QByteArray>> damages = {
                    {"changed and lost", changedAndLost},
                    {"put in and changed", blankAndChanged},
                    {"one lost, an LF in place of one", lostAndLineEnd.remove(firstAt + kInside, 1)},
                    {"a CR in place of one, one changed", lineEndAndChanged.replace(firstAt + kInside, 1, "\r")}};
                if (first != 0) {
                    damages.append({"a CR and an LF in place of one each", QByteArray(original)
                                                                               .replace(secondAt + kInside, 1, "\n")
                                                                               .replace(firstAt + kInside, 1, "\r")});
                }
                for (const auto &[how, damaged] : std::as_const(damages)) {
                    QTest::addRow("%s tag at %lld, marks %d and %d %s", name, qlonglong(tag), first, second, how)
                        << original << damaged << QStringLiteral("its tag line, damaged, is written anew");
                }
            }
            // The start's "=" and quote lost together: the name runs from
            // "name" to the type's mark.
            QTest::addRow("%s tag at %lld, its start's equals sign and quote lost", name, qlonglong(tag))
                << original << QByteArray(original).remove(tag + Rm4Marks::BlockName.size() - 2, 2)
                << QStringLiteral("its tag line, damaged, is written anew");
            for (int mark = 1; mark < marks.size(); ++mark) {
                const qsizetype at = original.indexOf(marks.at(mark), tag);
                QTest::addRow("%s tag at %lld, mark %d two bytes lost", name, qlonglong(tag), mark)
                    << original << QByteArray(original).remove(at + kInside, 2)
                    << QStringLiteral("its tag line, damaged, is written anew");
                QTest::addRow("%s tag at %lld, mark %d two bytes put in", name, qlonglong(tag), mark)
                    << original << QByteArray(original).insert(at + kInside, "<>")
                    << QStringLiteral("its tag line, damaged, is written anew");
            }
        }
    }
}

void TestRm4Values::aTagLineWithTwoMarkBytesOffKeepsItsValues()
{
    VerifyRowSavedAsOriginalAndTold();
}

// A mark of a tag line one byte off and a value damaged beside it or
// inside its quotes: the mark is written anew and every other value keeps
// its attribute. A byte in place of a value's quote is the mark's; one
// inside a value is kept as it stands, as it would be alone; the type's
// damaged digit is read from the block's lines.
void TestRm4Values::aTagLineWithAMarkAndAValueOffKeepsItsOtherValues_data()
{
    SavedAsOriginalAndToldColumns();
    const QString told = QStringLiteral("its tag line, damaged, is written anew");
    constexpr qsizetype kInside = 3;
    for (const char *name : {"five-blocks.RM4", "with-every-block-type.RM4"}) {
        const QByteArray original = Fixture(QString::fromLatin1(name));
        for (qsizetype tag = original.indexOf(Rm4Marks::BlockName); tag >= 0;
             tag = original.indexOf(Rm4Marks::BlockName, tag + 1)) {
            const qsizetype ypos = original.indexOf(Rm4Marks::Ypos, tag) + Rm4Marks::Ypos.size();
            const qsizetype blue = original.indexOf(Rm4Marks::BlueArrow, tag) + Rm4Marks::BlueArrow.size();
            const qsizetype xpos = original.indexOf(Rm4Marks::Xpos, tag);
            const qsizetype type = original.indexOf(Rm4Marks::Type, tag) + Rm4Marks::Type.size();
            const qsizetype typeEnd = original.indexOf('"', type);
            QTest::addRow("%s tag at %lld, x position's mark and arrow's quote", name, qlonglong(tag))
                << original
                << QByteArray(original).replace(original.indexOf('"', blue), 1, ">").replace(xpos + kInside, 1, "<")
                << told;
            QTest::addRow("%s tag at %lld, its start and type", name, qlonglong(tag))
                << original << QByteArray(original).replace(typeEnd - 1, 1, "<").replace(tag + kInside, 1, "x")
                << told;
            // A byte in place of a middle digit of a place of three: the
            // save keeps it, the block's length and every jump standing.
            for (const qsizetype value : {ypos, xpos + qsizetype(Rm4Marks::Xpos.size())}) {
                if (original.indexOf('"', value) - value < 3)
                    continue;
                const QByteArray valueDamaged = QByteArray(original).replace(value + 1, 1, ">");
                QTest::addRow("%s tag at %lld, an arrow's mark and inside a place", name, qlonglong(tag))
                    << valueDamaged << QByteArray(valueDamaged).replace(blue - kInside, 1, "x") << told;
                break;
            }
        }
    }
}

void TestRm4Values::aTagLineWithAMarkAndAValueOffKeepsItsOtherValues()
{
    VerifyRowSavedAsOriginalAndTold();
}

// A byte in place of the quote that opens a name or a comment reads as
// well as the quote lost and that byte put in: the jumps that count the
// block's length say which, and no jump is written anew. (A byte put after a
// name's closing quote is read so with or without them.)
void TestRm4Values::aByteBesideAQuoteIsReadAsTheJumpsCountIt_data()
{
    const QByteArray program = OriginalAndDamagedColumns(QStringLiteral("drawn/blocks-named-with-marks.rm4.bin"));
    QTest::addColumn<QString>("told");
    const QString tagLine = QStringLiteral("its tag line, damaged, is written anew");
    // The places the jumps name after a position: a byte in place of
    // another moves none of them, and one that names a place tells how long
    // the block stood; a byte put in moves them all, and only two jumps
    // that agree tell of it (one is a jump left stale).
    QList<qsizetype> addresses;
    static const QRegularExpression jump(QStringLiteral("<jump adr=\"0x([0-9a-f]{8})\"/>"));
    for (const QRegularExpressionMatch &found : jump.globalMatch(QString::fromLatin1(program)))
        addresses.append(found.captured(1).toLongLong(nullptr, 16));
    const auto namedAfter = [&addresses](qsizetype at) {
        return std::count_if(addresses.cbegin(), addresses.cend(), [at](qsizetype address) { return address > at; });
    };
    const QByteArray start = "<block name=\"";
    for (qsizetype tag = program.indexOf(start); tag >= 0; tag = program.indexOf(start, tag + 1)) {
        const qsizetype quote = tag + start.size() - 1;
        const qsizetype close = program.indexOf("\" type=\"", quote + 1);
        for (const char byte : {'<', '>', 'x'}) {
            if (namedAfter(tag) >= 1) {
                QTest::addRow("'%c' in place of the name's quote at %lld", byte, qlonglong(quote))
                    << program << WithReplaced(program, quote, byte) << tagLine;
            }
            if (namedAfter(tag) >= 2) {
                QTest::addRow("'%c' after the name's closing quote at %lld", byte, qlonglong(close))
                    << program << WithInserted(program, close + 1, byte) << tagLine;
            }
        }
    }
    // A comment of one line, and comments whose text runs over several.
    for (const char *name : {"with-every-block-type.RM4", "drawn/a-pose-before-a-comment.rm4.bin"}) {
        const QByteArray every = Fixture(QString::fromLatin1(name));
        const QByteArray comment = "<comment data=\"";
        for (qsizetype at = every.indexOf(comment); at >= 0; at = every.indexOf(comment, at + 1)) {
            for (const char byte : {'<', '>', 'x'}) {
                QTest::addRow("%s: '%c' in place of the comment's quote at %lld", name, byte, qlonglong(at))
                    << every << WithReplaced(every, at + comment.size() - 1, byte)
                    << QStringLiteral("its comment's opening, damaged, is written anew");
            }
        }
    }
}

void TestRm4Values::aByteBesideAQuoteIsReadAsTheJumpsCountIt()
{
    VerifyRowSavedAsOriginalAndTold();
}

// A calculation's memory operand, its address or size damaged in the calc
// lines the block is read from, stands whole in the varcalc lines the
// editor writes from the same field: it is read from there.
void TestRm4Values::aDamagedOperandIsReadFromTheVarcalcLines_data()
{
    SavedAsOriginalAndToldColumns();
    // Told as the calculation written anew, or as a byte put into it.
    const QString told = QStringLiteral("its calculation");
    for (const char *name : {"drawn/blocks-named-with-marks.rm4.bin", "drawn/a-compare-before-a-pose.rm4.bin"}) {
        const QByteArray program = Fixture(QString::fromLatin1(name));
        for (const QByteArray &mark : {QByteArray("\t<mem_r size=\""), QByteArray("\t<mem_w size=\"")}) {
            // The first few lines of each kind: each block holds the same.
            int lines = 0;
            for (qsizetype at = program.indexOf(mark); at >= 0 && lines < 3; at = program.indexOf(mark, at + 1)) {
                const qsizetype end = program.indexOf("\r\n", at);
                const qsizetype address = program.indexOf("adr=\"", at);
                // Only an operand the varcalc lines hold: a Calc of two
                // reads writes its first read there not at all.
                const qsizetype medit = program.lastIndexOf("<medit>", at);
                const QByteArray editorLines = program.mid(medit, program.lastIndexOf("<calc>", at) - medit);
                if (!program.mid(at, end - at).endsWith("\"/>")
                    || !editorLines.contains(program.mid(address, program.indexOf('"', address + 5) + 1 - address)))
                    continue;
                ++lines;
                const qsizetype size = at + mark.size();
                const qsizetype digits = address + 7;
                const QByteArray where = QByteArray(name) + " line at " + QByteArray::number(at);
                QTest::addRow("%s: its size turned into 'x'", where.constData())
                    << program << WithReplaced(program, size, 'x') << told;
                QTest::addRow("%s: its size lost", where.constData())
                    << program << QByteArray(program).remove(size, 1) << told;
                for (qsizetype digit = 0; digit < 4; ++digit) {
                    QTest::addRow("%s: address digit %lld turned into 'x'", where.constData(), qlonglong(digit))
                        << program << WithReplaced(program, digits + digit, 'x') << told;
                    QTest::addRow("%s: address digit %lld lost", where.constData(), qlonglong(digit))
                        << program << QByteArray(program).remove(digits + digit, 1) << told;
                    QTest::addRow("%s: an 'x' before address digit %lld", where.constData(), qlonglong(digit))
                        << program << WithInserted(program, digits + digit, 'x') << told;
                    QTest::addRow("%s: a '<' before address digit %lld", where.constData(), qlonglong(digit))
                        << program << WithInserted(program, digits + digit, '<')
                        << QStringLiteral("a byte put into its calculation is left out");
                }
            }
        }
    }
}

void TestRm4Values::aDamagedOperandIsReadFromTheVarcalcLines()
{
    VerifyRowSavedAsOriginalAndTold();
}

// A digit of a block's type lost, or turned into another byte: the lines
// of every block type say which it is, and the jumps count the digit. A
// line end in place of a digit of a two-digit type leaves a number, the
// type the file names.
void TestRm4Values::aDamagedTypeIsReadFromTheBlocksLines_data()
{
    const QByteArray program = OriginalAndDamagedColumns(QStringLiteral("with-every-block-type.RM4"));
    QTest::addColumn<QString>("told");
    const QByteArray mark = Rm4Marks::Type.toByteArray();
    for (qsizetype at = program.indexOf(mark); at >= 0; at = program.indexOf(mark, at + 1)) {
        const qsizetype from = at + mark.size();
        const QByteArray value = program.mid(from, program.indexOf('"', from) - from);
        const QString told = QStringLiteral("its type is read as ") + GetBlockTypeString(value.toInt());
        for (qsizetype digit = 0; digit < value.size(); ++digit) {
            for (const char byte : {'<', '>', 'x', '\r', '\n'}) {
                QTest::addRow("type %s, digit %lld turned into byte %d", value.constData(), qlonglong(digit), byte)
                    << program << WithReplaced(program, from + digit, byte) << told;
            }
        }
        if (value.size() == 1)
            QTest::addRow("type %s lost", value.constData()) << program << QByteArray(program).remove(from, 1) << told;
    }
}

void TestRm4Values::aDamagedTypeIsReadFromTheBlocksLines()
{
    VerifyRowSavedAsOriginalAndTold();
}

// A constant Calc writes its operator in one place only, the operation
// word of its varcalc line: a byte damaged in that line's marks leaves the
// word to be read, and one damaged in the word leaves the code to be read
// from it and the constant; the save writes the word again.
void TestRm4Values::aConstantCalcKeepsItsOperatorThroughADamagedVarcalcLine_data()
{
    const QByteArray program = OriginalAndDamagedColumns(QStringLiteral("with-every-block-type.RM4"));
    QTest::addColumn<QString>("told");
    const QString told = QStringLiteral("its calculation");
    const QByteArray line = "\t<varcalc size=\"2\" data=\"327683\" adr=\"0x0f00\">";
    const qsizetype at = program.indexOf(line);
    QVERIFY(at > 0);
    const auto addRows = [&](const char *part, qsizetype from, qsizetype size) {
        for (qsizetype i = from; i < from + size; ++i) {
            const QByteArray where = QByteArray(part) + " byte " + QByteArray::number(i - from);
            for (const char byte : {'x', '<', '>'}) {
                QTest::addRow("%s turned into '%c'", where.constData(), byte)
                    << program << WithReplaced(program, i, byte) << told;
                QTest::addRow("%s, a '%c' before it", where.constData(), byte)
                    << program << WithInserted(program, i, byte) << told;
            }
            QTest::addRow("%s lost", where.constData()) << program << QByteArray(program).remove(i, 1) << told;
        }
    };
    // The element's name, past its "<", and the word's mark.
    addRows("the varcalc name", at + 2, 7);
    addRows("the word's mark", at + line.indexOf(" data=\""), 7);
    // A digit of the word damaged: the word of the Calc's constant (5) and
    // one operator code alone stands a byte from it. Its last digit is the
    // code's own, lost or changed past telling.
    const qsizetype word = at + line.indexOf("327683");
    for (qsizetype digit = 0; digit < 5; ++digit) {
        QTest::addRow("word digit %lld lost", qlonglong(digit))
            << program << QByteArray(program).remove(word + digit, 1) << told;
        QTest::addRow("word digit %lld turned into 'x'", qlonglong(digit))
            << program << WithReplaced(program, word + digit, 'x') << told;
        for (const char byte : {'x', '<', '>'}) {
            QTest::addRow("a '%c' put before word digit %lld", byte, qlonglong(digit))
                << program << WithInserted(program, word + digit, byte) << told;
        }
    }
}

void TestRm4Values::aConstantCalcKeepsItsOperatorThroughADamagedVarcalcLine()
{
    VerifyRowSavedAsOriginalAndTold();
}

// A Comp's comparison and a Calc's operator stand in their own line and
// again in the varcalc line's operation word: a line one byte off that
// reads as two of them ("<t/>", a byte of "<gt/>" or "<lt/>" lost), or lost
// to an empty line, is read from the word.
void TestRm4Values::anOperatorLineDamagedPastReadingIsReadFromTheVarcalcLine_data()
{
    SavedAsOriginalAndToldColumns();
    const QString told = QStringLiteral("its calculation is written anew");
    for (int code = 0; code < int(std::size(Rm4Marks::Comparisons)); ++code) {
        const QByteArray program = WithOperators(code, 1);
        const QByteArray line = "\t" + Rm4Marks::Comparisons[code].toByteArray() + "\r\n";
        const qsizetype at = program.indexOf(line);
        // "<q/>" reads as "<eq/>" alone, and is mended as it stands.
        QTest::addRow("comparison %d, its first letter lost", code)
            << program << QByteArray(program).remove(at + 2, 1)
            << (code == 0 ? QStringLiteral("its operator line, damaged, is written anew") : told);
        QTest::addRow("comparison %d, its line left empty", code)
            << program << QByteArray(program).replace(at + 1, line.size() - 3, "") << told;
    }
    const QByteArrayView operations[] = {Rm4Marks::Add, Rm4Marks::Subtract, Rm4Marks::Multiply, Rm4Marks::Divide,
                                         Rm4Marks::Modulo, Rm4Marks::And, Rm4Marks::Or, Rm4Marks::Xor};
    for (int code = 1; code <= Rm4Marks::LastOperatorCode; ++code) {
        const QByteArray program = WithOperators(0, code);
        const QByteArray line = "\t" + operations[code - 1].toByteArray() + "\r\n";
        const qsizetype at = program.indexOf(line, program.indexOf("<calc>\r\n\t<mem_r"));
        QTest::addRow("operation %d, its line left empty", code)
            << program << QByteArray(program).replace(at + 1, line.size() - 3, "") << told;
    }
}

void TestRm4Values::anOperatorLineDamagedPastReadingIsReadFromTheVarcalcLine()
{
    VerifyRowSavedAsOriginalAndTold();
}

// "<mem_ size=" is a read or a write, a byte of either lost: a Calc writes
// its result in the last line of its calculation, and reads in none other,
// so the line's place tells which.
void TestRm4Values::aMemoryLineNearBothMarksIsToldByItsPlace_data()
{
    SavedAsOriginalAndToldColumns();
    const QString told = QStringLiteral("its calculation's variable, damaged, is written anew");
    const QByteArray program = WithOperators(2, 1);
    for (const QByteArray &mark : {QByteArray("\t<mem_r size=\""), QByteArray("\t<mem_w size=\"")}) {
        int lines = 0;
        for (qsizetype at = program.indexOf(mark); at >= 0 && lines < 3; at = program.indexOf(mark, at + 1), ++lines) {
            const qsizetype letter = at + mark.indexOf('_') + 1;
            const QByteArray where = mark.mid(2, 5) + " line at " + QByteArray::number(at);
            QTest::addRow("%s, its last letter lost", where.constData())
                << program << QByteArray(program).remove(letter, 1) << told;
            QTest::addRow("%s, its last letter turned into 'x'", where.constData())
                << program << WithReplaced(program, letter, 'x') << told;
        }
    }
}

void TestRm4Values::aMemoryLineNearBothMarksIsToldByItsPlace()
{
    VerifyRowSavedAsOriginalAndTold();
}

// A Calc's number stands in its const line and again, its low 16 bits, in
// the varcalc lines (the vconst word and the operation word's high half): a
// digit or sign of it damaged is read as the one number of those bits a byte
// from it, and a vconst line that lost its "v", which reads as a const line,
// is not taken for the number.
void TestRm4Values::aDamagedConstantIsReadFromItsVarcalcWords_data()
{
    SavedAsOriginalAndToldColumns();
    const QString told = QStringLiteral("its calculation");
    for (const QString &constant : {QStringLiteral("5"), QStringLiteral("-1"), QStringLiteral("1234")}) {
        const QByteArray program = WithCalcConstant(constant);
        const QByteArray line = "\t<const data=\"" + constant.toLatin1() + "\"/>";
        const qsizetype value = program.indexOf(line) + line.indexOf('"') + 1;
        for (qsizetype i = 0; i < constant.size(); ++i) {
            const QByteArray where = constant.toLatin1() + " byte " + QByteArray::number(i);
            QTest::addRow("%s lost", where.constData()) << program << QByteArray(program).remove(value + i, 1) << told;
            QTest::addRow("%s turned into 'x'", where.constData())
                << program << WithReplaced(program, value + i, 'x') << told;
            QTest::addRow("%s, an 'x' before it", where.constData())
                << program << WithInserted(program, value + i, 'x') << told;
        }
        const qsizetype vconst = program.lastIndexOf("\t\t<vconst data=\"", value);
        QTest::addRow("%s: the vconst line's v lost", constant.toLatin1().constData())
            << program << QByteArray(program).remove(vconst + 3, 1) << told;
    }
}

void TestRm4Values::aDamagedConstantIsReadFromItsVarcalcWords()
{
    VerifyRowSavedAsOriginalAndTold();
}

// A POSE's speed and image words are "0x" and four digits: a byte of the
// "0x" lost or changed, or a byte that is no digit put into the word, leaves
// the digits and so the value standing. The save writes it; the message
// tells the value read.
void TestRm4Values::aPoseWordWhoseDigitsStandKeepsItsValue_data()
{
    SavedAsOriginalAndToldColumns();
    const QByteArray program = PoseProgram();
    struct Word
    {
        const char *what;
        QByteArray after;
        QByteArray word;
        QString told;
        // Where a "<" or ">" put in is told as a byte left out of a number.
        QString bracketTold;
    };
    const Word words[] = {
        {"servo 5's position", "adr=\"0x0a00\">", "0x0032,", QStringLiteral("servo 5's position is read as 50"),
         QStringLiteral("servo 5's position is read as 50")},
        {"servo 24's power", "adr=\"0x0a00\">", "0x007c,", QStringLiteral("servo 24's power is read as 124"),
         QStringLiteral("servo 24's power is read as 124")},
        {"the speed", "adr=\"0x0b00\">", "0x000a<", QStringLiteral("its speed is read as 200 ms"),
         QStringLiteral("a byte put into its speed is left out")},
    };
    const struct
    {
        const char *damage;
        qsizetype at;
        // Put in before `at` where `lost` is 0, else in place of so many bytes.
        QByteArray with;
        qsizetype lost;
    } damages[] = {
        {"the 0 lost", 0, "", 1},
        {"the 0 turned into '<'", 0, "<", 1},
        {"the 0 turned into a lone CR", 0, "\r", 1},
        {"the x lost", 1, "", 1},
        {"the x turned into '>'", 1, ">", 1},
        {"the x turned into a lone LF", 1, "\n", 1},
        {"'<' put before it", 0, "<", 0},
        {"'x' put after its x", 2, "x", 0},
        {"'>' put among its digits", 4, ">", 0},
    };
    const QString loneCrLeftOut = QStringLiteral("a lone CR inside one of its lines is left out");
    for (const Word &word : words) {
        const qsizetype at = program.indexOf(word.word, program.indexOf(word.after));
        QVERIFY(at > 0);
        for (const auto &damage : damages) {
            QTest::addRow("%s: %s", word.what, damage.damage)
                << program << QByteArray(program).replace(at + damage.at, damage.lost, damage.with)
                << (damage.lost == 0 && damage.with != "x" ? word.bracketTold : word.told);
        }
        QTest::addRow("%s: a lone CR put among its digits", word.what)
            << program << QByteArray(program).insert(at + 3, '\r') << loneCrLeftOut;
    }
}

void TestRm4Values::aPoseWordWhoseDigitsStandKeepsItsValue()
{
    VerifyRowSavedAsOriginalAndTold();
}

// A servo enable line and a memory write line (a POSE's image opening and
// speed line, a Calc's result) split by a lone CR or LF put into the
// element's name, the speed line by one before its value or in place of
// its start tag's close, or the header's closing line anywhere: the line
// end is left out, the line kept whole.
void TestRm4Values::aLineEndPutIntoAnElementsNameIsLeftOut_data()
{
    SavedAsOriginalAndToldColumns();
    const QByteArray pose = PoseProgram(), every = Fixture(QStringLiteral("with-every-block-type.RM4"));
    const struct
    {
        const char *what;
        QByteArray program;
        QByteArray line;
    } lines[] = {
        {"a servo enable line", pose, "\t<servoenable size="},
        {"the image's opening", pose, "<mem_w size=\"2\" adr=\"0x0a00\">"},
        {"the speed line", pose, "<mem_w size=\"2\" adr=\"0x0b00\">"},
        {"a Calc's result", every, "\t<mem_w size=\"2\" adr=\"0x0f00\"/>"},
    };
    for (const auto &line : lines) {
        const qsizetype at = line.program.indexOf("\n" + line.line) + 1;
        QVERIFY(at > 0);
        const qsizetype name = line.line.indexOf('<');
        const qsizetype nameEnd = line.line.indexOf(' ', name);
        for (qsizetype in = name + 1; in < nameEnd; ++in) {
            for (const char byte : {'\r', '\n'}) {
                const char *lineEnd = byte == '\r' ? "CR" : "LF";
                QTest::addRow("%s: a %s put in at %lld", line.what, lineEnd, qlonglong(in))
                    << line.program << WithInserted(line.program, at + in, byte)
                    << QStringLiteral("a lone %1 inside one of its lines is left out").arg(QLatin1String(lineEnd));
            }
        }
    }
    // The speed line's start tag reads whole alone: the value after it is
    // still the speed's.
    const QByteArray speed = "adr=\"0x0b00\">";
    const qsizetype value = pose.indexOf(speed) + speed.size();
    // The header's closing line, split anywhere, is written whole.
    const qsizetype headerClose = pose.indexOf("</medit>");
    for (qsizetype in = 1; in < 8; ++in) {
        for (const char byte : {'\r', '\n'}) {
            QTest::addRow("the header's closing line: a %s put in at %lld", byte == '\r' ? "CR" : "LF", qlonglong(in))
                << pose << WithInserted(pose, headerClose + in, byte)
                << QStringLiteral("The header: its closing line, damaged, is written anew");
        }
    }
    const QString speedLine = QStringLiteral("its speed line, damaged, is written anew");
    QTest::newRow("the speed line: a CR put in before its value") << pose << WithInserted(pose, value, '\r') << speedLine;
    QTest::newRow("the speed line: a LF put in before its value") << pose << WithInserted(pose, value, '\n') << speedLine;
    QTest::newRow("the speed line: its start tag's close turned into a CR")
        << pose << WithReplaced(pose, value - 1, '\r') << speedLine;
    QTest::newRow("the speed line: its start tag's close turned into a LF")
        << pose << WithReplaced(pose, value - 1, '\n') << speedLine;
}

void TestRm4Values::aLineEndPutIntoAnElementsNameIsLeftOut()
{
    VerifyRowSavedAsOriginalAndTold();
}

QTEST_GUILESS_MAIN(TestRm4Values)
#include "tst_rm4values.moc"

// Blocks named with the text of the file's marks ("</medit>", "<jump adr=",
// "<return/>" …). A lone CR or LF put anywhere into a tag line's start or
// name is left out; one in place of a byte of the start or of the marks
// after the name is that byte: the block keeps its type, its name, its
// place, its arrows and every jump, whatever mark the name spells once the
// line end is gone.
void TestRm4Values::aLineEndPutIntoATagLineKeepsItsBlock_data()
{
    const QByteArray program = OriginalAndDamagedColumns(QStringLiteral("drawn/blocks-named-with-marks.rm4.bin"));
    QTest::addColumn<QString>("told");
    const QByteArray start = "\t<block name=\"";
    for (qsizetype tag = program.indexOf(start); tag >= 0; tag = program.indexOf(start, tag + 1)) {
        const QByteArray name = program.mid(tag + start.size(), program.indexOf('"', tag + start.size()) - tag - start.size());
        for (const char byte : {'\r', '\n'}) {
            const char *lineEnd = byte == '\r' ? "CR" : "LF";
            for (qsizetype at = 1; at <= start.size() + name.size(); ++at) {
                QTest::addRow("%s put in at %lld of the tag line of \"%s\"", lineEnd, qlonglong(at), name.constData())
                    << program << WithInserted(program, tag + at, byte)
                    << QStringLiteral("a lone %1 inside one of its lines is left out").arg(QLatin1String(lineEnd));
            }
            for (qsizetype at = 1; at < start.size(); ++at) {
                QTest::addRow("%s in place of byte %lld of the tag line of \"%s\"", lineEnd, qlonglong(at), name.constData())
                    << program << WithReplaced(program, tag + at, byte)
                    << QStringLiteral("its tag line, damaged, is written anew");
            }
            // Past the name, in place of a byte of an attribute's mark or of
            // the close: the rest of the line, alone on the next, is still
            // the tag's (a digit in their place is the value's, lost alone).
            const qsizetype lineEndAt = program.indexOf('\r', tag);
            for (qsizetype at = start.size() + name.size(); tag + at + 1 < lineEndAt; ++at) {
                if (std::isdigit(static_cast<unsigned char>(program.at(tag + at))))
                    continue;
                QTest::addRow("%s in place of byte %lld of the tag line of \"%s\"", lineEnd, qlonglong(at),
                              name.constData())
                    << program << WithReplaced(program, tag + at, byte)
                    << QStringLiteral("its tag line, damaged, is written anew");
            }
        }
    }
}

void TestRm4Values::aLineEndPutIntoATagLineKeepsItsBlock()
{
    VerifyRowSavedAsOriginalAndTold();
}

// A lone CR or LF put into a comment's opening, or in place of one of its
// bytes: the opening is written anew and the comment keeps its text, which
// may hold the text of any mark.
void TestRm4Values::aLineEndPutIntoACommentsOpeningKeepsTheComment_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    const QByteArray opening = "\t<comment data=\"";
    for (const char *fixture : {"five-blocks.RM4", "drawn/blocks-named-with-marks.rm4.bin",
                                "drawn/a-pose-before-a-comment.rm4.bin"}) {
        const QByteArray program = Fixture(QString::fromLatin1(fixture));
        const qsizetype at = program.indexOf(opening);
        if (at < 0)
            continue;
        for (const char byte : {'\r', '\n'}) {
            const char *lineEnd = byte == '\r' ? "CR" : "LF";
            // Up to the quote, which the text may hold as its first byte.
            for (qsizetype i = 2; i + 1 < opening.size(); ++i) {
                QTest::addRow("%s: %s put in at %lld", fixture, lineEnd, qlonglong(i))
                    << program << WithInserted(program, at + i, byte);
                QTest::addRow("%s: %s in place of byte %lld", fixture, lineEnd, qlonglong(i))
                    << program << WithReplaced(program, at + i, byte);
            }
        }
    }
}

void TestRm4Values::aLineEndPutIntoACommentsOpeningKeepsTheComment()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    VerifyOriginalSavedAndTold(document, original);
}

// An operator line one byte off keeps its operator where one operator reads
// there: the lines around it tell a Comp's operation from its comparison,
// and the editor writes AND before "not equal" alone. A line near two
// operators is not mended as it stands; the varcalc line says which.
void TestRm4Values::anOperatorLineOneByteOffKeepsItsOperator_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<bool>("mended");
    const QByteArray comps = CompsOfTwoKinds();
    QVERIFY(comps.contains("\t<and/>\r\n\t<ne/>\r\n") && comps.contains("\t<sub/>\r\n\t<ge/>\r\n"));
    const auto damaged = [](const QByteArray &original, const QByteArray &line, const QByteArray &to) {
        QByteArray text = original;
        const qsizetype at = text.indexOf("\t" + line + "\r\n");
        return text.replace(at + 1, line.size(), to);
    };
    QTest::newRow("AND lost its A") << comps << damaged(comps, "<and/>", "<nd/>") << true;
    QTest::newRow("AND lost its N, near ADD") << comps << damaged(comps, "<and/>", "<ad/>") << true;
    QTest::newRow("not equal after AND lost its N") << comps << damaged(comps, "<ne/>", "<e/>") << true;
    QTest::newRow("subtract, a byte changed") << comps << damaged(comps, "<sub/>", "<sxb/>") << true;
    QTest::newRow("greater or equal, its G changed: near three") << comps << damaged(comps, "<ge/>", "<xe/>")
                                                                << false;
    const QByteArray orCalc = Fixture(QStringLiteral("drawn/sections-of-about-one-length.rm4.bin"));
    QTest::newRow("OR lost its O") << orCalc << damaged(orCalc, "<or/>", "<r/>") << true;
    QTest::newRow("OR, a byte put in: near XOR") << orCalc << damaged(orCalc, "<or/>", "<>or/>") << false;
    const QByteArray modCalc = Fixture(QStringLiteral("drawn/a-pose-waiting-before-its-servo-enables.rm4.bin"));
    QTest::newRow("modulo, a byte changed") << modCalc << damaged(modCalc, "<mod/>", "<mxd/>") << true;
}

void TestRm4Values::anOperatorLineOneByteOffKeepsItsOperator()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    QFETCH(bool, mended);
    if (mended) {
        VerifySavedAsOriginalAndToldAs(original, damaged,
                                       QStringLiteral("its operator line, damaged, is written anew"));
        return;
    }
    // A line near two operators is not mended as it stands: the operator
    // is read from the varcalc line's operation word.
    VerifySavedAsOriginalAndToldAs(original, damaged, QStringLiteral("its calculation is written anew"));
    Rm4Document document;
    document.Load(damaged);
    QVERIFY2(!document.LoadNotes().Text().contains(QStringLiteral("operator line")),
             qPrintable(document.LoadNotes().Text()));
}

// A calculation's closing line (the robot's, and the editor's copy) or a
// POSE image's, one byte off: the save writes it whole, and the message
// says so, where it said only that the lines are written as the editor
// writes them.
void TestRm4Values::aClosingLineOneByteOffIsToldAsItself_data()
{
    const QByteArray original = OriginalAndDamagedColumns(QStringLiteral("with-every-block-type.RM4"));
    QTest::addColumn<QString>("told");
    const QString calc = QStringLiteral("its calculation's closing line, damaged, is written anew");
    const QString image = QStringLiteral("its image's closing line, damaged, is written anew");
    for (const auto &[line, clause] : {std::pair{QByteArray("\r\n</calc>\r\n"), calc},
                                       std::pair{QByteArray("\r\n\t</varcalc>\r\n"), calc},
                                       std::pair{QByteArray("\r\n</mem_w>\r\n"), image}}) {
        const QByteArray mark = line.trimmed();
        const qsizetype at = original.indexOf(line) + line.indexOf(mark);
        QVERIFY(at > 0);
        for (qsizetype i = at; i < at + mark.size(); ++i) {
            const QByteArray where = mark + " byte " + QByteArray::number(i - at);
            // "</calc>" without its "/" is the calculation's opening line
            // whole: the line reads two ways, and is left as it stands.
            if (mark != "</calc>" || i != at + 1)
                QTest::newRow(where + " lost") << original << QByteArray(original).remove(i, 1) << clause;
            QTest::newRow(where + " changed") << original << QByteArray(original).replace(i, 1, "x") << clause;
            QTest::newRow(where + " put before") << original << QByteArray(original).insert(i, 'x') << clause;
        }
    }
    // A block's closing line: without its "/" it is the line that opens a
    // section, whole, and is left as it stands. A lone line end put into it
    // splits it into two pieces of the one line.
    const QString section = QStringLiteral("its closing line, damaged, is written anew");
    const QByteArray mark = "</medit>";
    const qsizetype at = original.indexOf("/>\r\n" + mark + "\r\n", original.indexOf("<block name=")) + 4;
    QVERIFY(at > 4);
    for (qsizetype i = at; i < at + mark.size(); ++i) {
        const QByteArray where = mark + " byte " + QByteArray::number(i - at);
        if (i != at + 1)
            QTest::newRow(where + " lost") << original << QByteArray(original).remove(i, 1) << section;
        QTest::newRow(where + " changed") << original << QByteArray(original).replace(i, 1, "x") << section;
        QTest::newRow(where + " put before") << original << QByteArray(original).insert(i, 'x') << section;
        if (i > at) {
            for (const char lineEnd : {'\r', '\n'}) {
                QTest::newRow(where + (lineEnd == '\r' ? " after a lone CR" : " after a lone LF"))
                    << original << WithInserted(original, i, lineEnd) << section;
            }
        }
    }
    QTest::newRow("</medit> with a letter for its CR")
        << original << QByteArray(original).replace(at + mark.size(), 1, "x") << section;
    // A lone line end in place of the "<" of a speed's close, which stands on
    // the speed's line, here right before the POSE's servo enables: the
    // piece is the speed line's.
    const QByteArray pose = Fixture(QStringLiteral("drawn/a-pose-before-a-comment.rm4.bin"));
    const qsizetype speedClose = pose.indexOf("</mem_w>\r\n<medit>", pose.indexOf("adr=\"0x0b00\">"));
    QVERIFY(speedClose > 0 && pose.mid(speedClose - 6, 6).startsWith("0x"));
    for (const char lineEnd : {'\r', '\n'}) {
        QTest::addRow("the speed's close split by %s", lineEnd == '\r' ? "CR" : "LF")
            << pose << WithReplaced(pose, speedClose, lineEnd)
            << QStringLiteral("its speed line, damaged, is written anew");
    }
}

void TestRm4Values::aClosingLineOneByteOffIsToldAsItself()
{
    VerifyRowSavedAsOriginalAndTold();
    // Its bytes are the line written anew, none of them text left out.
    QFETCH(QByteArray, damaged);
    Rm4Document document;
    document.Load(damaged);
    const QString message = document.LoadNotes().Text();
    QVERIFY2(!message.contains(QStringLiteral("left out")), qPrintable(message));
}

// A servo number that lost a digit ("13" read as "3") stands out of the
// editor's order among the servo enables; the save writes them by servo,
// and the robot sets the servos in the order they stand, so it is told.
void TestRm4Values::enablesSavedInTheEditorsOrderAreTold()
{
    Rm4Document document;
    document.Load(Fixture(QStringLiteral("template.RM4")));
    for (const auto &block : std::as_const(document.mBlock)) {
        if (block->mType == kBlockPose) {
            block->mEnable[7] = QStringLiteral("1");
            block->mEnable[14] = QStringLiteral("1");
        }
    }
    document.ApplyBlockPos();
    const QByteArray program = document.NowSJIS();
    QVERIFY(program.indexOf("size=\"6\"") < program.indexOf("size=\"13\""));
    Rm4Document damaged;
    damaged.Load(QByteArray(program).replace("size=\"13\"", "size=\"3\""));
    const QByteArray saved = damaged.NowSJIS();
    QVERIFY(saved.indexOf("size=\"3\"") < saved.indexOf("size=\"6\""));
    QVERIFY2(damaged.LoadNotes().Text().contains(QStringLiteral("its servo enables are written in the editor's order")),
             qPrintable(damaged.LoadNotes().Text()));
}
