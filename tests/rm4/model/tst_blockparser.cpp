/*
 * Checks how section texts become MEditClass values and how those values are written back as text.
 * Most tests are pairs: a slot ending in _data fills a table, and the slot of the same name runs
 * once per row, builds a section from strings, reads it with ParseSection() and compares fields or
 * the text written again. That second text comes from mBlockUTFx after reading, or from
 * MakeBlockData() on demand. Tests about byte positions read against a whole file instead, either
 * through ParseInOrder() or with the constructor called directly. No test leaves state behind for
 * another, so rows and slots can be added freely.
 */
#include "BlockTexts.h"

#include <QFile>
#include <functional>
#include <QtTest>

namespace {

// Serves both as the end marker's text and as the last line of a waiting pose that has no jump, so
// a search for it from the start of a file can hit the wrong section. It is 29 bytes long, 31 with
// CR LF.
const QString kWaitLine = QStringLiteral("<wait size=\"1\" adr=\"0x0b43\"/>");

// Returns an empty array when the file cannot be opened and reports nothing itself, so the caller
// has to check the size before it cuts the bytes into sections.
QByteArray Fixture(const char *name)
{
    // The macro must be defined by the build as a string literal, because it is joined with the
    // slash at compile time.
    QFile file(QStringLiteral(KESTROVA_FIXTURES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Reads sections in file order the way a document does: each search starts
// where the previous section ended, in bytes.
QList<MEditClass> ParseInOrder(const QByteArray &file, const QList<QByteArray> &sections)
{
    QList<MEditClass> blocks;
    qsizetype searchFrom = 0;
    for (const QByteArray &section : sections) {
        // The id is the block's index in the list, taken before the block is appended.
        blocks.append(MEditClass(section, int(blocks.size()), file, searchFrom));
        // A section that was not found has mPos -1, so the next search starts one byte before the
        // section's length. For a 40-byte header that is 39, still in front of the next section at
        // 44.
        searchFrom = blocks.last().mPos + section.size();
    }
    return blocks;
}

// Gives the block a name with double-byte characters and one jump address, so a row's text passes
// through Shift JIS and carries a jump unless the edit says otherwise. The edit runs last and can
// therefore replace or clear either of them.
MEditClass Edited(int type, const std::function<void(MEditClass &)> &edit)
{
    MEditClass block = NewBlock(type, QStringLiteral("名前 %1").arg(type));
    block.mJump = {0x1f4};
    edit(block);
    return block;
}

// The fields the writer puts into the text.
void CompareWrittenFields(const MEditClass &read, const MEditClass &written)
{
    // A QCOMPARE that fails leaves just this helper, not the test that called it; the row is
    // marked as failed and the caller runs on. mCalcOpeNum is absent from the list because some
    // blocks do not read back the code they were written with; roundTrip() compares it with a
    // column of its own.
    QCOMPARE(read.mType, written.mType);
    QCOMPARE(read.mNameUTF, written.mNameUTF);
    QCOMPARE(read.mTypeXYpos, written.mTypeXYpos);
    QCOMPARE(read.mJump, written.mJump);
    QCOMPARE(read.mWait, written.mWait);
    QCOMPARE(read.mReturn, written.mReturn);
    QCOMPARE(read.mServo, written.mServo);
    QCOMPARE(read.mPower, written.mPower);
    QCOMPARE(read.mEnable, written.mEnable);
    QCOMPARE(read.mSpeed, written.mSpeed);
    QCOMPARE(read.mLEDEyeL, written.mLEDEyeL);
    QCOMPARE(read.mLEDEyeR, written.mLEDEyeR);
    QCOMPARE(read.mLEDMouth, written.mLEDMouth);
    QCOMPARE(read.mCalcType, written.mCalcType);
    QCOMPARE(read.mCalcVar, written.mCalcVar);
    QCOMPARE(read.mCalcSize, written.mCalcSize);
    QCOMPARE(read.mExecFile, written.mExecFile);
    QCOMPARE(read.mComment, written.mComment);
    QCOMPARE(read.mWaitData, written.mWaitData);
}

// Builds a pose from its word image and its speed as two separate memory writes. The image lines
// are taken as given, so the caller supplies their TABs and commas and may leave words out.
QString PoseSection(const QStringList &imageLines, const QString &speed, const QStringList &enableLines)
{
    QString text = Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("P"), kBlockPose),
                          QStringLiteral("</medit>"), QStringLiteral("<mem_w size=\"2\" adr=\"0x0a00\">")});
    for (const QString &line : imageLines)
        text += line + QStringLiteral("\r\n");
    text += Lines({QStringLiteral("</mem_w>"),
                   QStringLiteral("<mem_w size=\"2\" adr=\"0x0b00\">%1</mem_w>").arg(speed)});
    // The servo enables stand in a second medit part behind the speed. With an empty list that
    // part is left out altogether, not written empty.
    if (!enableLines.isEmpty()) {
        text += QStringLiteral("<medit>\r\n");
        for (const QString &line : enableLines)
            text += Tabbed(line) + QStringLiteral("\r\n");
        text += QStringLiteral("</medit>\r\n");
    }
    return text;
}

// A constant Calc as a file may hold it: its varcalc opening line (none when
// empty), then the constant, the given operator lines and the result.
QString ConstantCalcSection(const QString &varcalc, const QString &constant, const QStringList &operatorLines)
{
    // The rows marked unchanged compare this text with the writer's output character by character,
    // so its TABs, blank line and element order have to match what the writer produces for a
    // constant Calc.
    QString text = Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("K"), kBlockCalc)});
    if (!varcalc.isEmpty()) {
        // The cast wraps a negative constant into 16 bits before 65536 is added: 12 gives 65548,
        // and -1 gives 65536 + 65535 = 131071.
        const int constantWord = 65536 + quint16(constant.toInt());
        text += Lines({Tabbed(varcalc), QStringLiteral("\t\t<vconst data=\"%1\"/>").arg(constantWord),
                       QStringLiteral("\t\t<vaddress size=\"2\" adr=\"0x0f00\"/>"),
                       QStringLiteral("\t\t<flagconst data=\"1\"/>"), QString()});
    }
    // The closing varcalc line is written even when the opening one was left out, so that case
    // reads a closing tag without its start.
    text += Lines({QStringLiteral("\t</varcalc>"), QStringLiteral("</medit>"), QStringLiteral("<calc>"),
                   Tabbed(QStringLiteral("<const data=\"%1\"/>").arg(constant))});
    for (const QString &line : operatorLines)
        text += Tabbed(line) + QStringLiteral("\r\n");
    return text + Lines({QStringLiteral("\t<mem_w size=\"2\" adr=\"0x0f00\"/>"), QStringLiteral("</calc>"),
                         QStringLiteral("<jump adr=\"0x00000010\"/>")});
}

// Serves Comp and Calc blocks alike, the type code deciding how the same kind of lines is read. No
// jump is added, so a Comp built here has none unless a line brings it.
QString CalcSection(int type, const QStringList &calcLines)
{
    QString text = Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("X"), type), QStringLiteral("</medit>"),
                          QStringLiteral("<calc>")});
    for (const QString &line : calcLines)
        text += Tabbed(line) + QStringLiteral("\r\n");
    return text + QStringLiteral("</calc>\r\n");
}

} // namespace

// Qt Test runs the private slots as tests, in the order they are declared, and calls a slot ending
// in _data first to fill the table of its namesake. Functions outside the slots section, such as
// AddressText(), are not run as tests.
class TestBlockParser : public QObject
{
    Q_OBJECT

private slots:
    // The opeNumRead column is the operator code found after reading. sameBytes tells whether the
    // block just read writes the same text again, which can hold even when the code itself was
    // lost.
    void roundTrip_data()
    {
        // A whole block can be a column because BlockTexts.h declares MEditClass as a metatype.
        QTest::addColumn<MEditClass>("block");
        QTest::addColumn<int>("opeNumRead");
        QTest::addColumn<bool>("sameBytes");

        // Uses the first and last servo, 1 and 24, and number 13, whose words open the second line
        // of the image. The values include negative positions and the largest 16-bit speed.
        QTest::newRow("POSE") << Edited(kBlockPose, [](MEditClass &b) {
            b.mServo[1] = -100;
            b.mServo[13] = 450;
            b.mServo[24] = -1;
            b.mPower[24] = 80;
            b.mSpeed = 65535;
            // Enables are strings so that an entry not set, which is empty, differs from one set
            // to 0. The whole array is compared, so an entry that appears for a servo not named
            // here fails the row as well.
            b.mEnable[1] = QStringLiteral("1");
            b.mEnable[2] = QStringLiteral("0");
            b.mEnable[13] = QStringLiteral("0");
            b.mEnable[24] = QStringLiteral("65535");
            b.mLEDEyeL = {255, 128, 0};
            b.mLEDEyeR = {1, 2, 3};
            // The second mouth value has to stay 0 here: it is read from image word 72, which the
            // writer does not fill, so another value would not come back.
            b.mLEDMouth = {31, 0, 0};
            b.mReturn = true;
        }) << 0 << true;
        QTest::newRow("POSE without flags or enables") << Edited(kBlockPose, [](MEditClass &b) {
            b.mWait = false;
            b.mJump.clear();
        }) << 0 << true;
        // The second operand is a negative constant, kept as text. A Comp has two ways out, so the
        // rows give it two jump addresses.
        QTest::newRow("Comp constant") << Edited(kBlockComp, [](MEditClass &b) {
            b.mCalcOpeNum = 3;
            b.mCalcVar[1] = QStringLiteral("-300");
            b.mCalcSize[0] = 4;
            b.mJump = {0x10, 0x20};
        }) << 3 << true;
        QTest::newRow("Comp two variables") << Edited(kBlockComp, [](MEditClass &b) {
            b.mCalcType = 2;
            b.mCalcOpeNum = 7;
            b.mCalcVar[1] = QStringLiteral("0x0f10");
            b.mCalcSize[1] = 1;
            b.mJump = {0x10, 0x20};
        }) << 7 << true;
        // What the writer puts for code 6 is read as code 0, and a block with code 0 writes a
        // different text. This is the one row whose bytes change.
        QTest::newRow("Comp code 6 reads 0") << Edited(kBlockComp, [](MEditClass &b) {
            b.mCalcOpeNum = 6;
            b.mJump = {0x10, 0x20};
        }) << 0 << false;
        // No operator element is written for a constant Calc. The 4 survives because it is added
        // into the operation word, from where the reader takes it back.
        QTest::newRow("Calc constant keeps its code in the operation word") << Edited(kBlockCalc, [](MEditClass &b) {
            b.mCalcOpeNum = 4;
        }) << 4 << true;
        // With a single variable there is no operator to apply. The code 6 does not reach the
        // text, so it reads back as 0 and yet the same bytes are written.
        QTest::newRow("Calc variable reads code 0") << Edited(kBlockCalc, [](MEditClass &b) {
            b.mCalcType = 2;
            b.mCalcOpeNum = 6;
            b.mCalcVar[0] = QStringLiteral("0x0f02");
            b.mCalcSize[0] = 1;
        }) << 0 << true;
        // 70000 does not fit into 16 bits. The constant must come through as text, without being
        // cut to a word.
        QTest::newRow("Calc variable and constant") << Edited(kBlockCalc, [](MEditClass &b) {
            b.mCalcType = 3;
            b.mCalcOpeNum = 8;
            b.mCalcVar[0] = QStringLiteral("0x0f02");
            b.mCalcSize[0] = 1;
            b.mCalcVar[1] = QStringLiteral("70000");
        }) << 8 << true;
        QTest::newRow("Calc two variables") << Edited(kBlockCalc, [](MEditClass &b) {
            b.mCalcType = 4;
            b.mCalcOpeNum = 2;
            b.mCalcVar[0] = QStringLiteral("0x0f02");
            b.mCalcSize[0] = 1;
            b.mCalcVar[1] = QStringLiteral("0x0f04");
            b.mCalcSize[1] = 4;
        }) << 2 << true;
        QTest::newRow("START") << Edited(kBlockStart, [](MEditClass &) {}) << 0 << true;
        QTest::newRow("END") << Edited(kBlockEnd, [](MEditClass &b) { b.mJump.clear(); }) << 0 << true;
        QTest::newRow("Call") << Edited(kBlockCall, [](MEditClass &b) { b.mReturn = true; }) << 0 << true;
        QTest::newRow("Play") << Edited(kBlockPlay, [](MEditClass &) {}) << 0 << true;
        QTest::newRow("Read") << Edited(kBlockRead, [](MEditClass &) {}) << 0 << true;
        // In Shift JIS the second byte of ソ is 0x5C, the byte that also stands for the yen sign. A
        // reader or writer that treated that byte as a character of its own would damage this
        // name.
        QTest::newRow("Write") << Edited(kBlockWrite, [](MEditClass &b) {
            b.mReturn = true;
            b.mExecFile = QStringLiteral("data¥ソフト.LOG");
        }) << 0 << true;
        // 表 also ends in byte 0x5C in Shift JIS, and the tilde lies in the range where that
        // encoding departs from ASCII, so both are worth a round trip.
        QTest::newRow("REM") << Edited(kBlockRem, [](MEditClass &b) {
            b.mComment = QStringLiteral("歩く前に ~ 表");
        }) << 0 << true;
        QTest::newRow("WAIT") << Edited(kBlockWait, [](MEditClass &b) {
            b.mWaitData = 1234;
            b.mReturn = true;
        }) << 0 << true;
    }

    void roundTrip()
    {
        QFETCH(MEditClass, block);
        QFETCH(int, opeNumRead);
        QFETCH(bool, sameBytes);

        // The text is written from the fields set by the row, then read as a file of its own. Its
        // characters go through ToSJIS() on the way.
        const QString written = block.MakeBlockData();
        const MEditClass read = ParseSection(written);
        CompareWrittenFields(read, block);
        QCOMPARE(read.mCalcOpeNum, opeNumRead);
        // mBlockUTFx of the block just read is its text written again from its fields, so this
        // compares the second writing with the first.
        QCOMPARE(read.mBlockUTFx == written, sameBytes);
        // The text holds addresses, not block ids. The edited block had a jump id, but reading
        // fills just mJump and leaves the ids to whoever knows the other blocks.
        QVERIFY(read.mJumpID.isEmpty());
    }

    // A constant Calc carries its operator code in the low half of the
    // operation word only, and no operator line: read, written, read and
    // written again, the word the robot is given stays the same.
    void constantCalcKeepsItsOperationWord_data()
    {
        // The operation word is the constant times 65536 plus the operator code. savedWord is the
        // word expected after the first save.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("savedWord");
        QTest::addColumn<bool>("unchanged"); // the first save writes the section as read

        const auto varcalc = [](const char *word) {
            return QStringLiteral("<varcalc size=\"2\" data=\"%1\" adr=\"0x0f00\">").arg(QLatin1String(word));
        };
        // The word 0 carries no code, so the sub element supplies code 2 and the saved word is 0 *
        // 65536 + 2 = 2. The element itself is dropped, which is why the text changes.
        QTest::newRow("an operator element, constant 0")
            << ConstantCalcSection(varcalc("0"), "0", {"<sub/>"}) << "2" << false;
        // 12 * 65536 is 786432, again a word without a code; the sub element's code 2 makes it
        // 786434.
        QTest::newRow("an operator element, constant 12")
            << ConstantCalcSection(varcalc("786432"), "12", {"<sub/>"}) << "786434" << false;
        // Without a varcalc element the word is built from the constant and the add element's code
        // 1: 786432 + 1 = 786433.
        QTest::newRow("an operator element, no varcalc element")
            << ConstantCalcSection(QString(), "12", {"<add/>"}) << "786433" << false;
        QTest::newRow("the word carries code 2")
            << ConstantCalcSection(varcalc("786434"), "12", {}) << "786434" << true;
        // 327689 is 5 * 65536 + 9. Code 9 belongs to no operator, yet it is kept as it stands and
        // not reset to 0.
        QTest::newRow("the word carries a code no operator has")
            << ConstantCalcSection(varcalc("327689"), "5", {}) << "327689" << true;
        // -1 * 65536 + 2 gives -65534, so the low half still holds code 2 although the word is
        // negative.
        QTest::newRow("negative constant, the word signed")
            << ConstantCalcSection(varcalc("-65534"), "-1", {}) << "-65534" << true;
        // 4294901762 is the same 32 bits as -65534 read without a sign. It has the same meaning,
        // but the writer uses the signed form, so the text changes once.
        QTest::newRow("negative constant, the word unsigned")
            << ConstantCalcSection(varcalc("4294901762"), "-1", {}) << "-65534" << false;
        QTest::newRow("code 0") << ConstantCalcSection(varcalc("65536"), "1", {}) << "65536" << true;
    }

    void constantCalcKeepsItsOperationWord()
    {
        QFETCH(QString, section);
        QFETCH(QString, savedWord);
        QFETCH(bool, unchanged);

        const MEditClass read = ParseSection(section);
        QCOMPARE(read.mCalcType, 1);
        const QString saved = read.mBlockUTFx;
        // The quotes on both sides of the number are part of the search, so a longer number that
        // merely contains the expected word does not match.
        QVERIFY2(saved.contains(QStringLiteral("<varcalc size=\"2\" data=\"%1\" ").arg(savedWord)), qPrintable(saved));
        QCOMPARE(saved == section, unchanged);
        const MEditClass readAgain = ParseSection(saved);
        // From the first save on the text must no longer change, even in the rows where that save
        // altered it.
        QCOMPARE(readAgain.mBlockUTFx, saved);
        QCOMPARE(readAgain.mCalcOpeNum, read.mCalcOpeNum);
    }

    void newProgramTemplate()
    {
        const QByteArray file = Fixture("new-program.rm4");
        // The offsets below fit this exact file. The check also stops the test when the fixture
        // could not be read and came back empty.
        QCOMPARE(file.size(), 1451);
        // The start of each section in bytes, with the file's size as the closing entry. A section
        // ends 4 bytes before the next start, two CR LF pairs: the first runs from 0 to 40, the
        // second from 44 to 164. The last one leaves off the file's final 4 bytes in the same way.
        const QList<qsizetype> starts{0, 44, 168, 289, file.size()};
        QList<QByteArray> sections;
        for (int i = 0; i + 1 < starts.size(); ++i)
            sections.append(file.mid(starts[i], starts[i + 1] - 4 - starts[i]));

        const QList<MEditClass> blocks = ParseInOrder(file, sections);
        // The header's own search starts past it; its owner sets it to 0.
        QCOMPARE(blocks[0].mPos, -1);
        QCOMPARE(blocks[1].mPos, 44);
        QCOMPARE(blocks[2].mPos, 168);
        QCOMPARE(blocks[3].mPos, 289);
        QCOMPARE(blocks[0].mType, -1);
        QVERIFY(blocks[0].mBlockUTFx.isEmpty());
        QCOMPARE(blocks[1].GetType(), QStringLiteral("START"));
        // Jump addresses are byte offsets of sections in the file. START leads to 289, the pose,
        // and the pose leads to 168, the END block, so the order of running differs from the order
        // in the file.
        QCOMPARE(blocks[1].mJump, QList<qint32>{289});
        QCOMPARE(blocks[2].GetType(), QStringLiteral("END"));
        QVERIFY(blocks[2].mJump.isEmpty());
        QCOMPARE(blocks[3].GetType(), QStringLiteral("POSE"));
        QCOMPARE(blocks[3].mNameUTF, QStringLiteral("POSE 0"));
        QCOMPARE(blocks[3].mJump, QList<qint32>{168});
        // Starts at 1 because the header is no block and has no written form. For the others the
        // bytes written again must equal the bytes read.
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(ToSJIS(blocks[i].mBlockUTFx), sections[i]);

        const MEditClass &pose = blocks[3];
        QCOMPARE(pose.mSpeed, quint16(10));
        QVERIFY(pose.mWait);
        // One value for each of the 24 servos with a comma between them and none at the end: 23
        // times a zero with its comma, then the last zero.
        QCOMPARE(pose.GetServoString(1, 24), QStringLiteral("0,").repeated(23) + QStringLiteral("0"));
        for (int servo = 1; servo <= 24; ++servo)
            QCOMPARE(pose.mPower[servo], qint16(100));
        QCOMPARE(pose.mLEDEyeL, (std::array<qint32, 3>{0xaa, 0x4b, 0}));
        QCOMPARE(pose.mLEDEyeR, (std::array<qint32, 3>{0xaa, 0x4b, 0}));
        QCOMPARE(pose.mLEDEyeLC, QColor(0xaa, 0x4b, 0));
    }

    void poseImage()
    {
        // One full image line is 24 words. Counted from 1, servo n has its position in word 2n - 1
        // and its power in word 2n, so the servos fill the first two lines. Words 65 to 67 are the
        // left eye, 68 to 70 the right eye and 71 to 73 the mouth.
        const QString zeros = Tabbed(QStringLiteral("0x0000,").repeated(24));
        // Blanks and upper-case digits, as hand-edited and exported files hold them.
        const QStringList image{
            Tabbed(QStringLiteral("0xff9c, 0x0064,0xFF38,0x0050,") + QStringLiteral("0x0000,0x0000,").repeated(10)),
            Tabbed(QStringLiteral("0x0032,0x0010,") + QStringLiteral("0x0000,0x0000,").repeated(11)),
            Tabbed(QStringLiteral("0x0000,").repeated(16)
                   + QStringLiteral("0xffff,0x0001,0x0002,0x0003,0x0004,0x0005,0x0000,0x0006,")),
            zeros, zeros, Tabbed(QStringLiteral("0x0000,").repeated(7) + QStringLiteral("0x0000"))};
        // The size attribute is the servo number less one and the low half of data is the enable
        // value. 6553601 is 100 * 65536 + 1, so servo 24 gets 1. 4288413697 and -6553599 are the
        // same 32 bits, -100 * 65536 + 1, with and without a sign, and both give 1. Size -1 would
        // mean servo 0 and is ignored.
        const QStringList enables{QStringLiteral("<servoenable size=\"23\" data=\"6553601\"/>"),
                                  QStringLiteral("<servoenable size=\"-1\" data=\"7\"/>"),
                                  QStringLiteral("<servoenable size=\"4\" data=\"4288413697\"/>"),
                                  QStringLiteral("<servoenable size=\"5\" data=\"-6553599\"/>")};
        const MEditClass block = ParseSection(PoseSection(image, QStringLiteral("0X0014"), enables));

        // Image words are read as signed 16-bit numbers: 0xff9c is 65436, and 65436 - 65536 =
        // -100.
        QCOMPARE(block.mServo[1], qint16(-100));
        QCOMPARE(block.mPower[1], qint16(100));
        QCOMPARE(block.mServo[2], qint16(-200));
        QCOMPARE(block.mPower[2], qint16(80));
        // First word of the second image line, behind its TAB.
        QCOMPARE(block.mServo[13], qint16(50));
        QCOMPARE(block.mPower[13], qint16(16));
        QCOMPARE(block.mLEDEyeL, (std::array<qint32, 3>{65535, 1, 2}));
        QCOMPARE(block.mLEDEyeR, (std::array<qint32, 3>{3, 4, 5}));
        // Image word 72 is read into the mouth, though never written back.
        QCOMPARE(block.mLEDMouth, (std::array<qint32, 3>{0, 6, 0}));
        // The raw value 65535 is kept in mLEDEyeL, while the colour made from it is held to the
        // 255 a channel can show.
        QCOMPARE(block.mLEDEyeLC, QColor(255, 1, 2));
        // The 6 in the mouth's second value does not reach this colour.
        QCOMPARE(block.mLEDMouthCx, QColor(0, 0, 0));
        QCOMPARE(block.mSpeed, quint16(20));

        // Entries not set below stay empty, so the comparison also proves that the element for
        // servo 0 left no trace at index 0 or anywhere else.
        std::array<QString, 25> enable;
        enable[24] = QStringLiteral("1");
        enable[5] = QStringLiteral("1");
        enable[6] = QStringLiteral("1");
        QCOMPARE(block.mEnable, enable);
    }

    void missingImageWordsReadZero()
    {
        // The image ends after two words, without a comma behind the last. The words that are
        // missing read as 0, in the servos and the eyes alike, and a speed of a single digit is
        // accepted.
        const MEditClass block = ParseSection(PoseSection({QStringLiteral("\t0x0005,0x0006")}, QStringLiteral("0x1"), {}));
        QCOMPARE(block.mServo[1], qint16(5));
        QCOMPARE(block.mPower[1], qint16(6));
        QCOMPARE(block.mServo[2], qint16(0));
        QCOMPARE(block.mLEDEyeL, (std::array<qint32, 3>{}));
        QCOMPARE(block.mSpeed, quint16(1));
    }

    void compDetection_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("opeNum");
        QTest::addColumn<QString>("opeStr");
        QTest::addColumn<int>("calcType");
        QTest::addColumn<QString>("var0");
        QTest::addColumn<QString>("var1");
        QTest::addColumn<int>("size1");

        const QString read0 = QStringLiteral("<mem_r size=\"2\" adr=\"0x0f00\"/>");
        const QString read1 = QStringLiteral("<mem_r size=\"4\" adr=\"0x0f08\"/>");
        const QString constant = QStringLiteral("<const data=\"12\"/>");
        // An and element together with ne forms one operator of its own, code 7. It is recognised
        // before eq although eq stands first in the lines.
        QTest::newRow("and with ne wins over eq") << QStringList{read0, constant, "<eq/>", "<ne/>", "<and/>"} << 7
                                                << "and !=" << 1 << "0x0f00" << "12" << 0;
        // The sub element is part of how a Comp is written and says nothing about which comparison
        // is meant; ge alone decides.
        QTest::newRow("sub ignored") << QStringList{read0, constant, "<sub/>", "<ge/>"} << 2 << ">=" << 1 << "0x0f00"
                                     << "12" << 0;
        // The reader tries the operators in an order of its own, not in the order of the lines: gt
        // is found before lt although lt stands first.
        QTest::newRow("first in fixed order") << QStringList{read0, constant, "<lt/>", "<gt/>"} << 3 << ">" << 1
                                              << "0x0f00" << "12" << 0;
        // Elements are matched in either case, but a value is kept as it was read, so the address
        // stays 0X0F00 with its capitals.
        QTest::newRow("capitals") << QStringList{read0.toUpper(), constant, "<SUB/>", "<LE/>"} << 4 << "<=" << 1
                                  << "0X0F00" << "12" << 0;
        // Without an operator element the code is 0, an equal sign. Two memory reads make it type
        // 2, with the second size taken from the second read.
        QTest::newRow("no operator, two variables") << QStringList{read0, read1} << 0 << "=" << 2 << "0x0f00"
                                                    << "0x0f08" << 4;
        // A constant without a memory read before it is no operand pair, so type, variables and
        // sizes stay empty. The operator is found all the same.
        QTest::newRow("no operand lines") << QStringList{constant, "<lt/>"} << 5 << "<" << 0 << "" << "" << 0;
    }

    void compDetection()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, opeNum);
        QFETCH(QString, opeStr);
        QFETCH(int, calcType);
        QFETCH(QString, var0);
        QFETCH(QString, var1);
        QFETCH(int, size1);

        const MEditClass block = ParseSection(CalcSection(kBlockComp, lines));
        QCOMPARE(block.mCalcOpeNum, opeNum);
        QCOMPARE(block.mCalcOpeStr, opeStr);
        QCOMPARE(block.mCalcType, calcType);
        QCOMPARE(block.mCalcVar[0], var0);
        QCOMPARE(block.mCalcVar[1], var1);
        // The first operand is a two-byte read in each row that has one; type 0 means no operand
        // was read and its size stays 0.
        QCOMPARE(block.mCalcSize[0], calcType ? 2 : 0);
        QCOMPARE(block.mCalcSize[1], size1);
    }

    void calcDetection_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("opeNum");
        QTest::addColumn<int>("calcType");
        QTest::addColumn<QString>("var0");
        QTest::addColumn<QString>("var1");

        const QString read0 = QStringLiteral("<mem_r size=\"1\" adr=\"0x0f02\"/>");
        const QString read1 = QStringLiteral("<mem_r size=\"2\" adr=\"0x0f04\"/>");
        const QString constant = QStringLiteral("<const data=\"7\"/>");
        const QString write = QStringLiteral("<mem_w size=\"2\" adr=\"0x0f00\"/>");
        // No varcalc element and no operator element are present here, so there is nothing to take
        // a code from and it reads as 0.
        QTest::newRow("constant") << QStringList{constant, write} << 0 << 1 << "7" << "";
        QTest::newRow("variable") << QStringList{read0, write} << 0 << 2 << "0x0f02" << "";
        QTest::newRow("variable and constant") << QStringList{read0, constant, "<xor/>", write} << 8 << 3 << "0x0f02"
                                               << "7";
        // Both elements are present and sub wins, although add stands first: here too a fixed
        // order of the reader decides.
        QTest::newRow("two variables, sub before add") << QStringList{read0, read1, "<add/>", "<sub/>", write} << 2
                                                       << 4 << "0x0f02" << "0x0f04";
        // The letters of or are also the end of xor, so the whole element name has to match. Codes
        // 7 and 8 must not be confused in either direction.
        QTest::newRow("or is not xor") << QStringList{read0, read1, "<or/>", write} << 7 << 4 << "0x0f02"
                                       << "0x0f04";
    }

    void calcDetection()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, opeNum);
        QFETCH(int, calcType);
        QFETCH(QString, var0);
        QFETCH(QString, var1);

        const MEditClass block = ParseSection(CalcSection(kBlockCalc, lines));
        QCOMPARE(block.mCalcOpeNum, opeNum);
        QCOMPARE(block.mCalcType, calcType);
        QCOMPARE(block.mCalcVar[0], var0);
        QCOMPARE(block.mCalcVar[1], var1);
        // The target of the result has the third slot whatever the type, also when the second one
        // is empty.
        QCOMPARE(block.mCalcVar[2], QStringLiteral("0x0f00"));
        QCOMPARE(block.mCalcSize[2], 2);
    }

    void blockTag_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("tail");

        // The expected tail starts with the quote that closes the name, since the writer puts it
        // directly behind the name. A tag without positions gets an empty xpos.
        QTest::newRow("no positions") << "<block name=\"S\" type=\"3\"/>" << "S" << 3 << "\" type=\"3\" xpos=\"\"/>";
        // The type is written anew as a number, so 05 becomes 5, while the positions behind it are
        // carried over.
        QTest::newRow("leading zero") << "<block name=\"C\" type=\"05\" xpos=\"1\" ypos=\"2\"/>" << "C" << 5
                                      << "\" type=\"5\" xpos=\"1\" ypos=\"2\"/>";
        // The name ends at the first quote followed by a blank. What stands between that quote and
        // the type attribute is dropped.
        QTest::newRow("name cut at quote and blank") << "<block name=\"a\" b\" type=\"9\" xpos=\"1\"/>" << "a" << 9
                                                     << "\" type=\"9\" xpos=\"1\"/>";
        QTest::newRow("closed by a blank") << "<block name=\"S\" type=\"3\" xpos=\"1\" ypos=\"2\" />" << "S" << 3
                                           << "\" type=\"3\" xpos=\"1\" ypos=\"2\"/>";
        // The quote after the first type= is followed by a digit, so it does not end the name; the
        // one after the 4 is followed by a blank and does. The type is then looked for behind the
        // name, which gives 0 and not 4.
        QTest::newRow("name holding a type") << "<block name=\"x type=\"4\" type=\"0\" xpos=\"1\"/>" << "x type=\"4"
                                             << 0 << "\" type=\"0\" xpos=\"1\"/>";
        QTest::newRow("double-byte name") << QString::fromUtf8("<block name=\"歩く\" type=\"10\" xpos=\"7\"/>")
                                          << QString::fromUtf8("歩く") << 10 << "\" type=\"10\" xpos=\"7\"/>";
        // What follows the tag on its line stays with the tag, no element in it.
        QTest::newRow("a marker after the tag") << "<block name=\"A\" type=\"0\" xpos=\"4\"> <mem_w size=\"2\" adr=\"0x0a00\">"
                                                << "A" << 0 << "\" type=\"0\" xpos=\"4\"/> &lt;mem_w size=\"2\" adr=\"0x0a00\">";
        QTest::newRow("a jump after the closed tag") << "<block name=\"S\" type=\"3\" xpos=\"1\"/> <jump adr=\"0x00000010\"/>"
                                                     << "S" << 3 << "\" type=\"3\" xpos=\"1\"/> &lt;jump adr=\"0x00000010\"/>";
        // The tag is closed once, its numbers written as numbers.
        QTest::newRow("a value never closed") << "<block name=\"P\" type=\"0\" xpos=\"491\" ypos=\"740 />" << "P" << 0
                                              << "\" type=\"0\" xpos=\"491\" ypos=\"740\"/>";
        QTest::newRow("a value never closed, the tag neither") << "<block name=\"P\" type=\"0\" xpos=\"491\" ypos=\"740"
                                                               << "P" << 0 << "\" type=\"0\" xpos=\"491\" ypos=\"740\"/>";
        // A whole tag is carried as read from the x position on, whatever
        // its values hold.
        QTest::newRow("a closed number with text after it")
            << "<block name=\"P\" type=\"0\" xpos=\"12 ab\" redarrow=\"0006\"/>" << "P" << 0
            << "\" type=\"0\" xpos=\"12 ab\" redarrow=\"0006\"/>";
        QTest::newRow("a hexadecimal position") << "<block name=\"P\" type=\"0\" xpos=\"0x1eb\" ypos=\"+491\"/>" << "P"
                                                << 0 << "\" type=\"0\" xpos=\"0x1eb\" ypos=\"+491\"/>";
        QTest::newRow("a value holding > and <")
            << "<block name=\"P\" type=\"0\" xpos=\"1\" note=\"a>b\" memo=\"c<d\"/>" << "P" << 0
            << "\" type=\"0\" xpos=\"1\" note=\"a>b\" memo=\"c<d\"/>";
        QTest::newRow("a name holding <") << "<block name=\"if a<b\" type=\"1\" xpos=\"1\"/>" << "if a<b" << 1
                                          << "\" type=\"1\" xpos=\"1\"/>";
        // Only what is damaged is written anew: a closed value stays as read.
        QTest::newRow("a closed value before one never closed")
            << "<block name=\"P\" type=\"0\" xpos=\"0x1eb\" ypos=\"740 />" << "P" << 0
            << "\" type=\"0\" xpos=\"0x1eb\" ypos=\"740\"/>";
        QTest::newRow("a whole tag, then a jump")
            << "<block name=\"P\" type=\"0\" xpos=\"+1\" note=\"a>b\"/><jump adr=\"0x10\"/>" << "P" << 0
            << "\" type=\"0\" xpos=\"+1\" note=\"a>b\"/>&lt;jump adr=\"0x10\"/>";
        QTest::newRow("text that is no attribute") << "<block name=\"P\" type=\"0\" xpos=\"1\" ypos=\"2\" <x>\"/>"
                                                   << "P" << 0 << "\" type=\"0\" xpos=\"1\" ypos=\"2\"/> &lt;x>\"/>";
    }

    void blockTag()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QString, tail);

        const MEditClass block = ParseSection(Lines({QStringLiteral("<medit>"), Tabbed(line), QStringLiteral("</medit>")}));
        QCOMPARE(block.mNameUTF, name);
        QCOMPARE(block.mType, type);
        QCOMPARE(block.mTypeXYpos, tail);
    }

    void jumps_data()
    {
        QTest::addColumn<QStringList>("jumpLines");
        QTest::addColumn<QList<qint32>>("jumps");

        // 0x000000a8 is 10 * 16 + 8 = 168.
        QTest::newRow("one") << QStringList{"<jump adr=\"0x000000a8\"/>"} << QList<qint32>{168};
        // The order is kept because it carries meaning: a block with several ways out tells them
        // apart by their place in the list.
        QTest::newRow("three, in file order")
            << QStringList{"<jump adr=\"0x00000030\"/>", "<jump adr=\"0x00000010\"/>", "<jump adr=\"0x00000020\"/>"}
            << QList<qint32>{48, 16, 32};
        QTest::newRow("capitals") << QStringList{"<JUMP ADR=\"0x00000010\"/>"} << QList<qint32>{16};
        // An address is a signed 32-bit number, so 0xfffffffe becomes -2 and must not be rejected
        // as too large.
        QTest::newRow("top bit set") << QStringList{"<jump adr=\"0xfffffffe\"/>"} << QList<qint32>{-2};
        // A whole element whose address is no number keeps its place, the
        // jumps after it theirs; it leads to address 0.
        QTest::newRow("an empty address before a whole one")
            << QStringList{"<jump adr=\"\"/>", "<jump adr=\"0x00000010\"/>"} << QList<qint32>{0, 16};
        QTest::newRow("a word for an address before a whole one")
            << QStringList{"<jump adr=\"END\"/>", "<jump adr=\"0x00000010\"/>"} << QList<qint32>{0, 16};
        QTest::newRow("blanks for an address before a whole one")
            << QStringList{"<jump adr=\" \"/>", "<jump adr=\"0x00000010\"/>"} << QList<qint32>{0, 16};
        // What a field ending in "<jump adr=" leaves is no element.
        QTest::newRow("an element's start closed by a field's quote")
            << QStringList{"<jump adr=\"/>", "<jump adr=\"0x00000010\"/>"} << QList<qint32>{16};
    }

    void jumps()
    {
        QFETCH(QStringList, jumpLines);
        QFETCH(QList<qint32>, jumps);

        QString text = Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("S"), kBlockStart),
                              QStringLiteral("</medit>")});
        for (const QString &line : jumpLines)
            text += line + QStringLiteral("\r\n");
        const MEditClass block = ParseSection(text);
        QCOMPARE(block.mJump, jumps);
        // The written form keeps only the first, as eight digits.
        QVERIFY(block.mBlockUTFx.endsWith(QStringLiteral("<jump adr=\"%1\"/>\r\n")
                                              .arg(AddressText(jumps.first()))));
    }

    void comments_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("comment");
        // A comment the panel took with its line breaks is read to its
        // closing quote, whatever its lines hold.
        QTest::newRow("closed, holding a </medit> line")
            << QStringList{"\t<comment data=\"step 1", "</medit>", "step 2\" />", "</medit>"}
            << QStringLiteral("step 1\r\n</medit>\r\nstep 2");
        // The line inside the comment is in capitals, so it would be taken for the closing line of
        // the part if the comment were not read to its quote first.
        QTest::newRow("closed without a blank, holding a </medit> line")
            << QStringList{"\t<comment data=\"step 1", "</MEDIT>", "step 2\"/>", "</medit>"}
            << QStringLiteral("step 1\r\n</MEDIT>\r\nstep 2");
        QTest::newRow("closed, a </medit> inside its line")
            << QStringList{"\t<comment data=\"a </medit> b\" />", "</medit>"} << QStringLiteral("a </medit> b");
        // One never closed ends with the line that closes its part.
        QTest::newRow("never closed, the section's lines after it")
            << QStringList{"\t<comment data=\"hello", "</medit>", "<jump adr=\"0x00000010\"/>"} << QStringLiteral("hello");
        QTest::newRow("never closed, a quote and /> on a later line")
            << QStringList{"\t<comment data=\"hello", "</medit>", "<jump adr=\"\"/>"} << QStringLiteral("hello");
        // The panel takes quotes as typed, and the editor writes them so.
        QTest::newRow("holding a quotation mark")
            << QStringList{"\t<comment data=\"say \"hi\"\" />", "</medit>"} << QStringLiteral("say \"hi\"");
        // The comment ends at the quote behind adr=, so the rest of the line does not belong to
        // it.
        QTest::newRow("holding a jump element, which is no comment's")
            << QStringList{"\t<comment data=\"he<jump adr=\"llo\" />", "</medit>"} << QStringLiteral("he<jump adr=");
    }

    void comments()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, comment);
        // The closing line of the medit part is not added here, because the rows differ in where
        // it stands, inside the comment or behind it.
        QString text = Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("R"), kBlockRem)});
        for (const QString &line : lines)
            text += line + QStringLiteral("\r\n");
        const MEditClass rem = ParseSection(text);
        QCOMPARE(rem.mComment, comment);
    }

    void otherFields()
    {
        const MEditClass wait = ParseSection(Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("W"), kBlockWait),
                                                    QStringLiteral("</medit>"), QStringLiteral("<WAIT DATA=\"75\"/>")}));
        QCOMPARE(wait.mWaitData, 75);
        // The element with a data attribute is the block's waiting time. It must not be taken for
        // the wait line with size and adr, which sets mWait.
        QVERIFY(!wait.mWait);

        const MEditClass read = ParseSection(Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("F"), kBlockRead),
                                                    QStringLiteral("</medit>"),
                                                    QStringLiteral("<fread filename=\"a¥b.LOG\" adr=\"0x0ff2\"/>")}));
        QCOMPARE(read.mExecFile, QStringLiteral("a¥b.LOG"));
        // A Read keeps its address in the third slot of mCalcVar, the one a Calc uses for its
        // target.
        QCOMPARE(read.mCalcVar[2], QStringLiteral("0x0ff2"));
    }

    void valuesEndWhereAValueCan_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("constant");
        // A Read's or Write's address stands after its file name's quote.
        QTest::newRow("a Read file name ending in adr= keeps the address")
            << int(kBlockRead) << "<fread filename=\"DATAadr=\" adr=\"0x0ff0\"/>" << "DATAadr=" << "0x0ff0" << "";
        QTest::newRow("the same in capitals")
            << int(kBlockWrite) << "<fwrite filename=\"a ADR=\" adr=\"0x0ff4\"/>" << "a ADR=" << "0x0ff4" << "";
        QTest::newRow("a Write file name that lost its quote runs into the address")
            << int(kBlockWrite) << "<fwrite filename=\"a.LOG adr=\"0x0a00\"/>" << "a.LOG adr=" << "0x0a00" << "";
        // No file name holds a "<": one in place of the name's closing
        // quote ends the name; one between two letters is a damaged byte.
        QTest::newRow("a Read file name whose quote became <")
            << int(kBlockRead) << "<fread filename=\"a.LOG< adr=\"0x0010\"/>" << "a.LOG" << "0x0010" << "";
        QTest::newRow("a Call file name whose quote became <")
            << int(kBlockCall) << "<call filename=\"data.bin</>" << "data.bin" << "" << "";
        QTest::newRow("a < between letters of a closed file name")
            << int(kBlockWrite) << "<fwrite filename=\"x<medit>.RM4\" adr=\"0x0010\"/>" << "x<medit>.RM4" << "0x0010" << "";
        // Bytes after a value's quote, or a "<" in it, are not the value's.
        QTest::newRow("bytes after a Read address")
            << int(kBlockRead) << "<fread filename=\"D\" adr=\"0x0ff0\">x\"/>" << "D" << "0x0ff0" << "";
        QTest::newRow("bytes after a Calc target")
            << int(kBlockCalc) << "<calc>\r\n\t<const data=\"5\"/>\r\n\t<mem_w size=\"2\" adr=\"0x0a00\">5\"/>\r\n</calc>" << ""
            << "0x0a00" << "5";
        // The target's value breaks off at the character that begins an element, leaving 0x. The
        // constant still comes from the first const element, 5, and not from the one inside the
        // target.
        QTest::newRow("an element begun in a Calc target")
            << int(kBlockCalc) << "<calc>\r\n\t<const data=\"5\"/>\r\n\t<mem_w size=\"2\" adr=\"0x<const data=\"0f00\"/>\r\n</calc>"
            << "" << "0x" << "5";
        // The element begun in the constant is the first the reader meets:
        // neither value is read, and both are written empty, for good.
        QTest::newRow("an element begun in a constant")
            << int(kBlockCalc) << "<calc>\r\n\t<const data=\"<mem_w size=\"/>\r\n\t<mem_w size=\"2\" adr=\"0x0a00\"/>\r\n</calc>"
            << "" << "" << "";
    }

    void valuesEndWhereAValueCan()
    {
        // What a value holds is written back inside its quotes: a quote or a
        // "<" there would read as other values or elements next time.
        QFETCH(int, type);
        QFETCH(QString, line);
        QFETCH(QString, file);
        QFETCH(QString, address);
        QFETCH(QString, constant);
        const MEditClass block = ParseSection(
            Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("B"), type), QStringLiteral("</medit>"), line}));
        QCOMPARE(block.mExecFile, file);
        QCOMPARE(block.mCalcVar[2], address);
        // The constant column is left empty in the rows of other types, so it is compared for a
        // Calc alone.
        if (type == kBlockCalc)
            QCOMPARE(block.mCalcConst, constant);
        const MEditClass again = ParseSection(block.MakeBlockData());
        // A damaged value may change when it is first written, but reading that text and writing
        // it again must give the same text. Otherwise each save of a file would alter it further.
        QCOMPARE(again.MakeBlockData(), block.MakeBlockData());
    }

    void headerAndEndMarker()
    {
        const QString header = Lines({QStringLiteral("<medit>"), QStringLiteral("\t<format data=\"1\"/>"),
                                      QStringLiteral("</medit>")});
        // With its three line ends the marker is 29 + 6 = 35 bytes long.
        const QString endMarker = kWaitLine + QStringLiteral("\r\n\r\n\r\n");
        const QByteArray file = ToSJIS(header + QStringLiteral("\r\n\r\n") + endMarker);

        const MEditClass head(ToSJIS(header), 0, file, 0);
        QCOMPARE(head.mType, -1);
        QCOMPARE(head.GetType(), QStringLiteral("Unknown -1"));
        QVERIFY(head.mNameUTF.isEmpty());
        QVERIFY(head.mJump.isEmpty());
        QVERIFY(!head.mWait && !head.mReturn);
        QVERIFY(head.mBlockUTFx.isEmpty());
        // The header has no type and no written form, so its text as read is kept in both
        // encodings.
        QCOMPARE(head.mBlockUTF, header);
        QCOMPARE(head.mBlockSJIS, ToSJIS(header));

        // The search starts at the end of the header and has to find the marker behind the two CR
        // LF pairs, 4 bytes on. header.size() counts characters, which equals bytes here because
        // the header is plain ASCII.
        const MEditClass end(ToSJIS(endMarker), 1, file, header.size());
        QCOMPARE(end.mType, -1);
        // The marker's line is the same as a pose's wait line, so mWait is set although the
        // section has no type.
        QVERIFY(end.mWait);
        QVERIFY(end.mJump.isEmpty());
        QVERIFY(end.mBlockUTFx.isEmpty());
        QCOMPARE(end.mPos, header.size() + 4);
    }

    void positionsCountBytes()
    {
        // Thirty double-byte characters make the name 30 bytes longer than
        // its character count; the end marker matches the pose's last line.
        const QString name = QString::fromUtf8("歩").repeated(30);
        const QString header = Lines({QStringLiteral("<medit>"), QStringLiteral("\t<format data=\"1\"/>"),
                                      QStringLiteral("</medit>")});
        MEditClass pose = NewBlock(kBlockPose, name);
        // Without a jump the wait line is the last one of the pose. Its final 31 bytes then equal
        // the end marker, and a search from too early a place would stop inside the pose.
        pose.mJump.clear();
        const QString endMarker = kWaitLine + QStringLiteral("\r\n");
        const QList<QByteArray> sections{ToSJIS(header), ToSJIS(NewBlock(kBlockWait, name).MakeBlockData()),
                                         ToSJIS(pose.MakeBlockData()), ToSJIS(endMarker)};
        const QByteArray file = sections.join(QByteArrayLiteral("\r\n\r\n"));

        const QList<MEditClass> blocks = ParseInOrder(file, sections);
        // Offsets are counted in the encoded bytes. Counting characters instead would put every
        // section after the first double-byte name 30 too low, and 60 too low after the second.
        QCOMPARE(blocks[1].mPos, sections[0].size() + 4);
        QCOMPARE(blocks[2].mPos, blocks[1].mPos + sections[1].size() + 4);
        QCOMPARE(blocks[3].mPos, file.size() - endMarker.size());

        // A start past the section falls back to the file's last 35 bytes.
        const MEditClass late(sections[3], 3, file, int(file.size()));
        // The last 35 bytes begin 4 bytes before the 31-byte marker, so the search still finds the
        // marker at its true place.
        QCOMPARE(late.mPos, file.size() - endMarker.size());
    }

    void sectionNotFound()
    {
        const QByteArray section = ToSJIS(NewBlock(kBlockStart).MakeBlockData());
        const MEditClass block(section, 1, QByteArrayLiteral("<medit>\r\n</medit>\r\n"), 0);
        // A position of -1 reports the missing section, but the fields are still read, since they
        // come from the section's own bytes and not from the file.
        QCOMPARE(block.mPos, -1);
        QCOMPARE(block.mType, int(kBlockStart));
    }

    void compWithoutJumpLine()
    {
        const QString text = CalcSection(kBlockComp, {QStringLiteral("<mem_r size=\"2\" adr=\"0x0f00\"/>"),
                                                      QStringLiteral("<const data=\"1\"/>"), QStringLiteral("<sub/>"),
                                                      QStringLiteral("<eq/>")});
        const MEditClass block = ParseSection(text);
        QVERIFY(block.mJump.isEmpty());
        // The writer puts a jump to address 0 where none was read. The empty string at the end
        // stands for the blank line that closes the text.
        QVERIFY(block.mBlockUTFx.endsWith(
            Lines({QStringLiteral("\t<jump adr=\"0x00000000\"/>"), QStringLiteral("</calc>"), QString()})));
        // Writing therefore changes the block: it was read without a jump, and after one save it
        // has a jump to 0.
        QCOMPARE(ParseSection(block.mBlockUTFx).mJump, QList<qint32>{0});
    }

    void unknownSectionKeptAsRead_data()
    {
        QTest::addColumn<QString>("blockLine");
        QTest::addColumn<QString>("typeName");

        QTest::newRow("type code not known") << BlockLine(QStringLiteral("U"), 12) << "Unknown 12";
        QTest::newRow("block tag without type") << QStringLiteral("\t<block name=\"U\" xpos=\"5\"/>") << "Unknown -1";
        // The writer would make the end marker's single line of it.
        QTest::newRow("block tag of the end marker's type") << BlockLine(QStringLiteral("U"), kBlockEof) << "EOF";
    }

    void unknownSectionKeptAsRead()
    {
        QFETCH(QString, blockLine);
        QFETCH(QString, typeName);

        const QString text = Lines({QStringLiteral("<medit>"), blockLine, QStringLiteral("</medit>"),
                                    QStringLiteral("<future data=\"ソ\"/>"), QStringLiteral("<jump adr=\"0x00000010\"/>")});
        const MEditClass block = ParseSection(text);
        QCOMPARE(block.GetType(), typeName);
        // A section whose type the writer has no form for is kept as its own text. Writing it from
        // the fields would lose the element called future, which no field holds.
        QVERIFY(block.IsKeptAsRead());
        QCOMPARE(block.mBlockUTFx, text);
        // A copy must carry the kept text along, not just the fields, or the duplicate could not
        // be written.
        QCOMPARE(block.Duplicate()->MakeBlockData(), text);
        QCOMPARE(ToSJIS(block.MakeBlockData()), ToSJIS(text));

        // Marked as the end of the file it still keeps the user's text...
        MEditClass last = block;
        last.mType = kBlockEof;
        QCOMPARE(last.MakeBlockData(), text);
        // ...but once given a regular type it is written in the writer's form.
        last.mType = kBlockStart;
        // The tail contains the type as text as well, so it has to be changed together with mType.
        last.mTypeXYpos = FixedTail(kBlockStart);
        // Now the text comes from the fields: name, tail and jump are there again, and the future
        // element is gone.
        QCOMPARE(last.MakeBlockData(), Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("U"), kBlockStart),
                                              QStringLiteral("</medit>"), QStringLiteral("<jump adr=\"0x00000010\"/>")}));
    }

    void keptSectionJumpsFollowTheirTargets()
    {
        // The two jump lines differ on purpose in case, indentation and number of digits, with a
        // foreign line between them, to show what a change of address leaves untouched.
        const auto section = [](const QString &first, const QString &second) {
            return Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("U"), 12), QStringLiteral("</medit>"),
                          QStringLiteral("<JUMP ADR=\"") + first + QStringLiteral("\"/>"),
                          QStringLiteral("<future data=\"ソ\"/>"),
                          QStringLiteral("\t<jump adr=\"") + second + QStringLiteral("\"/>")});
        };
        MEditClass block = ParseSection(section(QStringLiteral("0x10"), QStringLiteral("0x00000020")));
        QCOMPARE(block.mJump, (QList<qint32>{0x10, 0x20}));
        // Blocks moved: the editor gives the block its targets' new addresses.
        block.mJump = {0x1f4, 0x121};
        // The new addresses are put in place of the old ones in file order, as eight digits. The
        // capitals, the TAB and the line between them stay as they were read.
        QCOMPARE(block.MakeBlockData(), section(QStringLiteral("0x000001f4"), QStringLiteral("0x00000121")));
    }

    void knownSectionsAreRegenerated()
    {
        // Extra lines in a known type do not survive: the writer's form wins.
        const QString text = Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("S"), kBlockStart),
                                    QStringLiteral("</medit>"), QStringLiteral("<future/>"), kWaitLine});
        const MEditClass block = ParseSection(text);
        QVERIFY(!block.IsKeptAsRead());
        // The wait line goes as well as the unknown element, since the form of a START block has
        // no place for either.
        QCOMPARE(block.mBlockUTFx, Lines({QStringLiteral("<medit>"), BlockLine(QStringLiteral("S"), kBlockStart),
                                          QStringLiteral("</medit>")}));
    }

private:
    static QString AddressText(qint32 address)
    {
        // The cast to unsigned gives a negative address its 32-bit pattern, so -2 becomes
        // 0xfffffffe. Smaller addresses are filled up with zeros: 168 gives 0x000000a8.
        return QStringLiteral("0x%1").arg(quint32(address), 8, 16, QLatin1Char('0'));
    }
};

// Runs the tests with a core application and no window system, which is enough here since QColor
// is a plain value. The moc file is included below because the class with Q_OBJECT is defined in
// this source and not in a header.
QTEST_GUILESS_MAIN(TestBlockParser)
#include "tst_blockparser.moc"
