/*
 * Compares the text that MakeBlockData writes for a block with expected sections spelled out by
 * hand. One group of helpers builds blocks with chosen fields, and another builds the lines such a
 * section should hold. Most rows compare the whole text, so line order, tabs, line ends and empty
 * lines all count; the pose enable checks compare only the end. Helpers return blocks by value, so
 * a change made in one row does not reach another.
 */
#include "BlockTexts.h"

#include <QtTest>

namespace {

// Stands for the wait flag in the sections that write it, and is also the whole text of an EOF
// block.
const QString kWaitLine = QStringLiteral("<wait size=\"1\" adr=\"0x0b43\"/>");
// A full line of 24 zero words. The comma after the last word stays, because in the pose image
// another line follows.
const QString kZeroLine = Tabbed(QStringLiteral("0x0000,").repeated(24));

// The address comes in as finished text with its eight digits, so the zero padding is checked
// against literals and not against a second copy of the formatting.
QString JumpLine(const char *address) { return QStringLiteral("<jump adr=\"%1\"/>").arg(QLatin1String(address)); }

// Gives the stretch that the Comp and Calc sections share, from the varcalc opening to the calc
// opening; the caller adds operands, operator and jumps. With a constant operand the flag is '1'
// and vconst is 65536 plus the constant's low 16 bits: 1 gives 65537, and -1 gives 65536 + 65535 =
// 131071. Without a constant, both vconst and the flag are 0.
QString VarcalcLines(const QString &opening, const QString &vconst, const QString &vaddress, char flag)
{
    // The empty line after flagconst is part of the format, so the empty QString in this list must
    // stay.
    return Lines({Tabbed(opening), QStringLiteral("\t\t<vconst data=\"%1\"/>").arg(vconst),
                  QStringLiteral("\t\t<vaddress ") + vaddress + QStringLiteral("/>"),
                  QStringLiteral("\t\t<flagconst data=\"%1\"/>").arg(QLatin1Char(flag)), QString(),
                  QStringLiteral("\t</varcalc>"), QStringLiteral("</medit>"), QStringLiteral("<calc>")});
}

// Form 1 keeps the new block's second operand, the constant 1. The jump list is taken as given, so
// rows can pass none, one or more than the section writes.
MEditClass Comp(QList<qint32> jumps, int calcType, int opeNum)
{
    MEditClass block = NewBlock(kBlockComp, QStringLiteral("C"));
    block.mJump = jumps;
    block.mCalcType = calcType;
    block.mCalcOpeNum = opeNum;
    // Form 2 compares two variables. The second has size 1 where the first has size 2, so mixed-up
    // operands would show in the text.
    if (calcType == 2) {
        block.mCalcVar[1] = QStringLiteral("0x0f02");
        block.mCalcSize[1] = 1;
    }
    return block;
}

// The form decides where the constant goes: in the first operand for form 1, in the second for
// form 3, and nowhere for forms 2 and 4. Only mCalcVar is set, not mCalcConst, so the constants
// expected below have to come from the operand itself.
MEditClass Calc(int calcType, int opeNum, const QString &constant)
{
    MEditClass block = NewBlock(kBlockCalc, QStringLiteral("K"));
    block.mCalcType = calcType;
    block.mCalcOpeNum = opeNum;
    block.mCalcVar[0] = calcType == 1 ? constant : QStringLiteral("0x0f04");
    // Sizes 4 and 1 differ from each other and from the result's size 2, which makes it visible
    // whose size each line carries.
    block.mCalcSize[0] = 4;
    block.mCalcVar[1] = calcType == 3 ? constant : QStringLiteral("0x0f06");
    block.mCalcSize[1] = 1;
    block.mJump = {0x20};
    return block;
}

// Overrides both flags and the whole jump list whatever the type. Rows turn a flag on even for
// types that do not write it, to show that it is left out.
MEditClass WithFlags(MEditClass block, bool wait, bool ret, QList<qint32> jumps)
{
    block.mWait = wait;
    block.mReturn = ret;
    block.mJump = jumps;
    return block;
}

// Servo number 1 at -100 with power 100, speed 20: the common start of the
// pose texts below.
MEditClass Pose()
{
    MEditClass block = NewBlock(kBlockPose, QStringLiteral("P"));
    // A new pose block has power 100 on servos 2 to 21. Clearing them leaves servo 1 as the one
    // non-zero pair in the image.
    block.mPower.fill(0);
    block.mServo[1] = -100;
    block.mPower[1] = 100;
    block.mSpeed = 20;
    block.mJump = {0xa8};
    return block;
}

} // namespace

class TestBlockWriter : public QObject
{
    Q_OBJECT

private slots:
    // The list shows a Return only where the section keeps it.
    void returnIsWrittenWhereTheBlockSaysSo_data()
    {
        // The type number is the only input. The expected answer comes from WritesReturn, so this
        // guards the agreement between that method and the writer, not which types return.
        QTest::addColumn<int>("type");
        for (int type : {kBlockPose, kBlockComp, kBlockCalc, kBlockStart, kBlockEnd, kBlockCall, kBlockPlay,
                         kBlockRead, kBlockWrite, kBlockRem, kBlockWait})
            QTest::addRow("type %d", type) << type;
    }

    void returnIsWrittenWhereTheBlockSaysSo()
    {
        QFETCH(int, type);
        // Wait is off and there are no jumps, so the return flag is the only optional line asked
        // for.
        MEditClass block = WithFlags(NewBlock(type, QStringLiteral("B")), false, true, {});
        QCOMPARE(block.MakeBlockData().contains(QLatin1String("<return/>")), block.WritesReturn());
    }

    void wholeSection_data()
    {
        // The table holds blocks by value, so MEditClass has to be copyable, default-constructible
        // and known to Qt's meta-type system.
        QTest::addColumn<MEditClass>("block");
        QTest::addColumn<QString>("expected");

        const QString start = Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("C"), kBlockComp)});
        // The data word carries the constant in its high half and the operator code in its low
        // half: 1 * 65536 + 0 = 65536.
        const QString constantForm = VarcalcLines(QStringLiteral("<varcalc size=\"2\" data=\"65536\" adr=\"0x0f00\">"),
                                                  QStringLiteral("65537"),
                                                  QStringLiteral("size=\"2\" adr=\"0x0f00\""), '1');
        const QString operands = Lines({QStringLiteral("\t<mem_r size=\"2\" adr=\"0x0f00\"/>"),
                                        QStringLiteral("\t<const data=\"1\"/>")});

        // Neither exit has an address yet, so both jumps are written as zero. The first stands
        // inside calc with a tab, the second after an empty line outside it.
        QTest::newRow("new Comp block, both exits") << NewBlock(kBlockComp, QStringLiteral("C"))
            << start + constantForm + operands
                   + Lines({QStringLiteral("\t<sub/>"), QStringLiteral("\t<eq/>"), Tabbed(JumpLine("0x00000000")),
                            QStringLiteral("</calc>"), QString(), JumpLine("0x00000000")});
        // The empty line belongs to the end of calc and not to the second jump, so it is written
        // even when that jump is absent.
        QTest::newRow("Comp with one jump ends in an empty line") << Comp({0x10}, 1, 0)
            << start + constantForm + operands
                   + Lines({QStringLiteral("\t<sub/>"), QStringLiteral("\t<eq/>"), Tabbed(JumpLine("0x00000010")),
                            QStringLiteral("</calc>"), QString()});
        // Code 3 gives 65536 + 3 = 65539 in the word and the gt line in the body. The third
        // address, 0x30, appears nowhere in the text.
        QTest::newRow("Comp writes two jumps of three") << Comp({0x10, 0x20, 0x30}, 1, 3)
            << start
                   + VarcalcLines(QStringLiteral("<varcalc size=\"2\" data=\"65539\" adr=\"0x0f00\">"),
                                  QStringLiteral("65537"), QStringLiteral("size=\"2\" adr=\"0x0f00\""), '1')
                   + operands
                   + Lines({QStringLiteral("\t<sub/>"), QStringLiteral("\t<gt/>"), Tabbed(JumpLine("0x00000010")),
                            QStringLiteral("</calc>"), QString(), JumpLine("0x00000020")});
        // The code still reaches the word, 65536 + 6 = 65542, but the jump follows the operands
        // directly.
        QTest::newRow("Comp code 6 has no operator lines") << Comp({0x10, 0x20}, 1, 6)
            << start
                   + VarcalcLines(QStringLiteral("<varcalc size=\"2\" data=\"65542\" adr=\"0x0f00\">"),
                                  QStringLiteral("65537"), QStringLiteral("size=\"2\" adr=\"0x0f00\""), '1')
                   + operands
                   + Lines({Tabbed(JumpLine("0x00000010")), QStringLiteral("</calc>"), QString(),
                            JumpLine("0x00000020")});
        // With no constant the word is the bare code 7, and vaddress names the second variable
        // with its own size. This code tests bits, so it is written as "and" followed by "ne"
        // instead of starting with "sub".
        QTest::newRow("Comp code 7, two variables") << Comp({0x10, 0x20}, 2, 7)
            << start
                   + VarcalcLines(QStringLiteral("<varcalc size=\"2\" data=\"7\" adr=\"0x0f00\">"), QStringLiteral("0"),
                                  QStringLiteral("size=\"1\" adr=\"0x0f02\""), '0')
                   + Lines({QStringLiteral("\t<mem_r size=\"2\" adr=\"0x0f00\"/>"),
                            QStringLiteral("\t<mem_r size=\"1\" adr=\"0x0f02\"/>"), QStringLiteral("\t<and/>"),
                            QStringLiteral("\t<ne/>"), Tabbed(JumpLine("0x00000010")), QStringLiteral("</calc>"),
                            QString(), JumpLine("0x00000020")});
        // Read from a file without a jump line: still a well-formed section.
        QTest::newRow("Comp without form or jumps") << Comp({}, 0, 0)
            << start
                   + Lines({QString(), QStringLiteral("\t</varcalc>"), QStringLiteral("</medit>"),
                            QStringLiteral("<calc>"), QStringLiteral("\t<sub/>"), QStringLiteral("\t<eq/>"),
                            Tabbed(JumpLine("0x00000000")), QStringLiteral("</calc>"), QString()});

        const QString calcStart = Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("K"), kBlockCalc)});
        const QString memoryWrite = QStringLiteral("\t<mem_w size=\"2\" adr=\"0x0f00\"/>");
        // The default constant 5 gives 5 * 65536 = 327680 and 65536 + 5 = 65541. Unlike in Comp,
        // no empty line separates the end of calc from the jump.
        QTest::newRow("new Calc block") << NewBlock(kBlockCalc, QStringLiteral("K"))
            << calcStart
                   + VarcalcLines(QStringLiteral("<varcalc size=\"2\" data=\"327680\" adr=\"0x0f00\">"),
                                  QStringLiteral("65541"), QStringLiteral("size=\"2\" adr=\"0x0f00\""), '1')
                   + Lines({QStringLiteral("\t<const data=\"5\"/>"), memoryWrite, QStringLiteral("</calc>"),
                            JumpLine("0x00000000")});
        // The word is 327680 + 3 = 327683, while the body only loads the constant and stores it,
        // with no operator line.
        QTest::newRow("Calc constant: code only in the word") << Calc(1, 3, QStringLiteral("5"))
            << calcStart
                   + VarcalcLines(QStringLiteral("<varcalc size=\"2\" data=\"327683\" adr=\"0x0f00\">"),
                                  QStringLiteral("65541"), QStringLiteral("size=\"2\" adr=\"0x0f00\""), '1')
                   + Lines({QStringLiteral("\t<const data=\"5\"/>"), memoryWrite, QStringLiteral("</calc>"),
                            JumpLine("0x00000020")});
        // Code 5 would show in the low half of the word, yet the word is 0. The second operand
        // that the helper fills in is not written either.
        QTest::newRow("Calc variable ignores the code") << Calc(2, 5, QString())
            << calcStart
                   + VarcalcLines(QStringLiteral("<varcalc size=\"2\" data=\"0\" adr=\"0x0f00\">"), QStringLiteral("0"),
                                  QStringLiteral("size=\"4\" adr=\"0x0f04\""), '0')
                   + Lines({QStringLiteral("\t<mem_r size=\"4\" adr=\"0x0f04\"/>"), memoryWrite,
                            QStringLiteral("</calc>"), JumpLine("0x00000020")});
        // -1 is 0xffff in the low half: the word's top bit is set, written signed.
        QTest::newRow("Calc negative constant") << Calc(3, 8, QStringLiteral("-1"))
            << calcStart
                   + VarcalcLines(QStringLiteral("<varcalc size=\"2\" data=\"-65528\" adr=\"0x0f00\">"),
                                  QStringLiteral("131071"), QStringLiteral("size=\"2\" adr=\"0x0f00\""), '1')
                   + Lines({QStringLiteral("\t<mem_r size=\"4\" adr=\"0x0f04\"/>"),
                            QStringLiteral("\t<const data=\"-1\"/>"), QStringLiteral("\t<xor/>"), memoryWrite,
                            QStringLiteral("</calc>"), JumpLine("0x00000020")});
        // Code 0 has no operator here, but its line is still written and holds just a tab. As in
        // Comp with two variables, vaddress takes the second one.
        QTest::newRow("Calc two variables, no operator") << Calc(4, 0, QString())
            << calcStart
                   + VarcalcLines(QStringLiteral("<varcalc size=\"2\" data=\"0\" adr=\"0x0f00\">"), QStringLiteral("0"),
                                  QStringLiteral("size=\"1\" adr=\"0x0f06\""), '0')
                   + Lines({QStringLiteral("\t<mem_r size=\"4\" adr=\"0x0f04\"/>"),
                            QStringLiteral("\t<mem_r size=\"1\" adr=\"0x0f06\"/>"), QStringLiteral("\t"), memoryWrite,
                            QStringLiteral("</calc>"), JumpLine("0x00000020")});

        // START as a new program holds it.
        MEditClass startBlock = NewBlock(kBlockStart, QString());
        // The text begins with the quote that closes the name attribute, because the writer puts
        // it straight after the name.
        startBlock.mTypeXYpos = QStringLiteral("\" type=\"3\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"0\"/>");
        startBlock.mJump = {0x121};
        QTest::newRow("START") << startBlock
            << Lines({QStringLiteral("<medit>"),
                      QStringLiteral("\t<block name=\"\" type=\"3\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"0\"/>"),
                      QStringLiteral("</medit>"), JumpLine("0x00000121")});
        // Wait and return are written in that order, while the address 0x10 is dropped.
        QTest::newRow("END never jumps") << WithFlags(NewBlock(kBlockEnd), true, true, {0x10})
            << Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("B"), kBlockEnd), QStringLiteral("</medit>"),
                      kWaitLine, QStringLiteral("<return/>")});
        // Shows the full order of the optional lines: wait, the type's own line, return, jump.
        QTest::newRow("Call") << WithFlags(NewBlock(kBlockCall), true, true, {0x10})
            << Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("B"), kBlockCall), QStringLiteral("</medit>"),
                      kWaitLine, QStringLiteral("<call filename=\"tempsdmotion.RM4\"/>"), QStringLiteral("<return/>"),
                      JumpLine("0x00000010")});
        QTest::newRow("Play without flags") << WithFlags(NewBlock(kBlockPlay), false, false, {0x10})
            << Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("B"), kBlockPlay), QStringLiteral("</medit>"),
                      QStringLiteral("<play filename=\"voice¥001a.wav\"/>"), JumpLine("0x00000010")});
        // Both flags are on in the block but leave no line, so only the file line and the jump
        // follow medit.
        QTest::newRow("Read has neither flag") << WithFlags(NewBlock(kBlockRead), true, true, {0x10})
            << Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("B"), kBlockRead), QStringLiteral("</medit>"),
                      QStringLiteral("<fread filename=\"性格.LOG\" adr=\"0x0ff0\"/>"), JumpLine("0x00000010")});
        // Has the same shape as Read but keeps the return, placed after the file line.
        QTest::newRow("Write returns but never waits") << WithFlags(NewBlock(kBlockWrite), true, true, {0x10})
            << Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("B"), kBlockWrite), QStringLiteral("</medit>"),
                      QStringLiteral("<fwrite filename=\"性格.LOG\" adr=\"0x0ff0\"/>"), QStringLiteral("<return/>"),
                      JumpLine("0x00000010")});
        QTest::newRow("REM comment inside medit, blank before slash")
            << WithFlags(NewBlock(kBlockRem), true, true, {0x10})
            << Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("B"), kBlockRem),
                      QStringLiteral("\t<comment data=\"/// Comment ///\" />"), QStringLiteral("</medit>"),
                      JumpLine("0x00000010")});
        // The line with data="50" is this type's own and does not depend on the wait flag. The
        // flag is on, yet its usual line is missing.
        QTest::newRow("WAIT without its wait line") << WithFlags(NewBlock(kBlockWait), true, true, {})
            << Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("B"), kBlockWait), QStringLiteral("</medit>"),
                      QStringLiteral("<wait data=\"50\"/>"), QStringLiteral("<return/>")});
        QTest::newRow("EOF is one line") << NewBlock(kBlockEof) << Lines({kWaitLine});
        // A default-constructed block has type -1, for which not even the medit opening is
        // written.
        QTest::newRow("header is empty") << MEditClass() << QString();
        // The writer stops after the block line: the medit element is not closed, and flags and
        // jump are left out.
        QTest::newRow("unknown type: common lines only") << WithFlags(NewBlock(12), true, true, {0x10})
            << Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("B"), 12)});
        // Names and comments reach the robot exactly as held.
        MEditClass raw = NewBlock(kBlockRem, QStringLiteral("a\"b"));
        raw.mComment = QStringLiteral("x<y>");
        // A new block comes with one jump address of zero. Emptying the list removes the jump
        // line, so the text ends with the medit closing.
        raw.mJump.clear();
        QTest::newRow("text written unescaped") << raw
            << Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("a\"b"), kBlockRem),
                      QStringLiteral("\t<comment data=\"x<y>\" />"), QStringLiteral("</medit>")});
    }

    void wholeSection()
    {
        QFETCH(MEditClass, block);
        QFETCH(QString, expected);
        // The comparison is on the exact string, so a missing tab or a changed line end fails the
        // row.
        QCOMPARE(block.MakeBlockData(), expected);
    }

    void defaultBlockSizes()
    {
        // Byte counts of the new Comp and Calc blocks as the robot sees them.
        QCOMPARE(ToSJIS(NewBlock(kBlockComp, QStringLiteral("C")).MakeBlockData()).size(), 387);
        QCOMPARE(ToSJIS(NewBlock(kBlockCalc, QStringLiteral("K")).MakeBlockData()).size(), 342);
    }

    void poseSection()
    {
        MEditClass block = Pose();
        // Servo 24 is the last pair of the second line, which checks the far end of the servo
        // area.
        block.mPower[24] = 100;
        // Only the low 16 bits fit a word, so 0x12345 is expected as 0x2345.
        block.mLEDEyeL = {0x12345, 2, 3};
        block.mLEDEyeR = {4, 5, 6};
        block.mLEDMouth = {7, 8, 9};
        block.mReturn = true;

        // The image holds a position and a power word for each servo, 12 servos to a line.
        // Position -100 is 0xff9c in 16 bits and power 100 is 0x0064.
        QString image = Tabbed(QStringLiteral("0xff9c,0x0064,") + QStringLiteral("0x0000,0x0000,").repeated(11));
        // Two servo lines come first, then 16 zero words, the seven words for the LEDs and
        // speaker-side zero filler as written here. With two zero lines and a last line of eight,
        // the image has 5 * 24 + 8 = 128 words, and only the very last has no comma. The speed 20
        // follows as 0x0014 in its own mem_w.
        const QString expected
            = Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("P"), kBlockPose), QStringLiteral("</medit>"),
                     QStringLiteral("<mem_w size=\"2\" adr=\"0x0a00\">"), image,
                     Tabbed(QStringLiteral("0x0000,0x0000,").repeated(11) + QStringLiteral("0x0000,0x0064,")),
                     Tabbed(QStringLiteral("0x0000,").repeated(16)
                            + QStringLiteral("0x2345,0x0002,0x0003,0x0004,0x0005,0x0006,0x0007,0x0000,")),
                     kZeroLine, kZeroLine,
                     Tabbed(QStringLiteral("0x0000,").repeated(7) + QStringLiteral("0x0000")), QStringLiteral("</mem_w>"),
                     QStringLiteral("<mem_w size=\"2\" adr=\"0x0b00\">0x0014</mem_w>"), kWaitLine,
                     QStringLiteral("<return/>"), JumpLine("0x000000a8")});
        QCOMPARE(block.MakeBlockData(), expected);
    }

    void poseEnableLines_data()
    {
        QTest::addColumn<int>("servo");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("enable");
        QTest::addColumn<QString>("line");

        // The size attribute is the servo number less one, so 24 becomes 23. The data word has the
        // servo value in its high half and the enable in its low half, here 0 and 1.
        QTest::newRow("servo 24 at home") << 24 << 0 << "1" << "\t<servoenable size=\"23\" data=\"1\"/>";
        // 100 * 65536 + 1 = 6553601.
        QTest::newRow("value in the high half") << 2 << 100 << "1" << "\t<servoenable size=\"1\" data=\"6553601\"/>";
        // 0xff9c0001: top bit set, written as the signed reading.
        QTest::newRow("negative value") << 5 << -100 << "1" << "\t<servoenable size=\"4\" data=\"-6553599\"/>";
        // An empty data attribute would read back as no enable at all.
        QTest::newRow("zero word") << 1 << 0 << "0" << "\t<servoenable size=\"0\" data=\"0\"/>";
        // 65537 is 0x00010001. Its upper half would spill into the servo value, so only the low
        // half, 1, is kept.
        QTest::newRow("enable keeps its low half") << 3 << 0 << "65537" << "\t<servoenable size=\"2\" data=\"1\"/>";
    }

    void poseEnableLines()
    {
        QFETCH(int, servo);
        QFETCH(int, value);
        QFETCH(QString, enable);
        QFETCH(QString, line);

        MEditClass block = Pose();
        block.mServo[servo] = qint16(value);
        // Just this one servo gets a non-empty enable text, so a single servoenable line is
        // expected.
        block.mEnable[servo] = enable;
        // The enables stand in a second medit element, after the wait line and before the jump.
        const QString tail = Lines({kWaitLine, QStringLiteral("<medit>"), line, QStringLiteral("</medit>"),
                                    JumpLine("0x000000a8")});
        // Matching from the speed word onward leaves the image out of the comparison, and also
        // proves that nothing stands between the speed and the wait line. On failure the last 200
        // characters are printed.
        QVERIFY2(block.MakeBlockData().endsWith(QStringLiteral("0x0014</mem_w>\r\n") + tail),
                 qPrintable(block.MakeBlockData().right(200)));
    }

    void poseEnablesInServoOrder()
    {
        MEditClass block = Pose();
        // With wait and jump gone, the second medit element directly follows the speed word and
        // ends the text, so the suffix covers all of it.
        block.mWait = false;
        block.mJump.clear();
        // Servo 20 is set before servo 3 on purpose: the lines must follow the servo number, not
        // the order of assignment. Both share one medit element.
        block.mEnable[20] = QStringLiteral("1");
        block.mEnable[3] = QStringLiteral("1");
        QVERIFY(block.MakeBlockData().endsWith(
            Lines({QStringLiteral("0x0014</mem_w>"), QStringLiteral("<medit>"),
                   QStringLiteral("\t<servoenable size=\"2\" data=\"1\"/>"),
                   QStringLiteral("\t<servoenable size=\"19\" data=\"1\"/>"), QStringLiteral("</medit>")})));
    }
};

QTEST_GUILESS_MAIN(TestBlockWriter)
#include "tst_blockwriter.moc"
