/*
 * Checks that the five startup values are read from the settings text and written back with the
 * rest of the text left as it was. The path under test runs from Shift-JIS bytes through FromSJIS
 * to text, through Read to values, then an edit, Changes to find what differs from the values
 * read, Apply to rewrite those, and ToSJIS back to bytes. Saved covers the steps from Read to
 * Apply. Offsets are counted three ways: row r is Offsets[r - 1] and belongs to servo ID r + 1, so
 * row 3 is Offsets[2] and ID 4.
 */
#include "StartupTestFiles.h"
#include "common/TextHelpers.h"
#include "startup/StartupTemplate.h"
#include "startup/StartupXml.h"

#include <QtTest>

namespace {

// Rows count from 1. Upper case shows in the marker where its address has a letter: row 3 is
// 0x10C0 or 0x10c0, while row 8 is 0x1200 either way.
QString Block(int row, const QString &words, bool upperCase = false)
{
    return StartupXml::OffsetStart(row, upperCase) + words + StartupXml::ValueEnd();
}

// The fixture's offset block of a row: its marker up to the end marker.
QByteArray FixtureBlock(const QByteArray &bytes, int row)
{
    // The fixture has to hold this row with a lower-case marker. The end marker is searched from
    // that position on, since earlier blocks end in the same tag.
    const QByteArray marker = StartupXml::OffsetStart(row, false).toLatin1();
    const qsizetype at = bytes.indexOf(marker);
    return bytes.mid(at, bytes.indexOf("</mem_w>", at) - at);
}

// The text Save writes after edit changes the values read from it.
template <typename Edit>
QString Saved(const QString &text, Edit edit)
{
    // The values as read stay untouched as the baseline for Changes, and edit works on a copy.
    // Editing the baseline itself would leave no difference to write.
    const StartupValues shown = StartupXml::Read(text).Values;
    StartupValues values = shown;
    edit(values);
    return StartupXml::Apply(text, values, StartupXml::Changes(shown, values));
}

QString Unedited(const QString &text)
{
    return Saved(text, [](StartupValues &) {});
}

} // namespace

// Makes the optional usable as a column type for addColumn and QFETCH; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

// The settings text's five values: reading, the codecs and the in-place edit.
class TestStartupXml : public QObject
{
    Q_OBJECT
private slots:
    void readsValues_data();
    void readsValues();
    void templateYieldsTheDefaults();
    void nameCodec_data();
    void nameCodec();
    void offsetWords_data();
    void offsetWords();
    void controlCycleValue_data();
    void controlCycleValue();
    void attenuatorValue_data();
    void attenuatorValue();
    void sixthFieldKeepsItsSurroundings_data();
    void sixthFieldKeepsItsSurroundings();
    void unchangedValuesLeaveTheFileByteForByte();
    void controlCycleShowsWhatTheFileRuleReads_data();
    void controlCycleShowsWhatTheFileRuleReads();
    void oneOffsetChangesExactlyThatWord();
    void nameChangesOnlyTheNameBytes();
    void changedValuesAreWrittenInTheEditorsForm();
    void missingValuesAreNotAdded();
};

void TestStartupXml::readsValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cycle");
    QTest::addColumn<int>("attenuator");
    QTest::addColumn<QString>("motion");
    QTest::addColumn<QString>("offsetOfRow3");
    // Missing values: n name, c cycle, a attenuator, m motion, o some offset.
    QTest::addColumn<QString>("missing");

    const QString single = StartupXml::RobotNameStart() + "0x52,0x6f,0x62,0x6f</mem_w>\r\n"
                           + StartupXml::ControlCycleStart() + "16667</mem_w>\r\n"
                           + StartupXml::AttenuatorStart() + "0x0003</mem_w>\r\n"
                           + "<jump filename=\"motion/walk.RM4\"/>\r\n";
    // The sixth field is the offset, a 16-bit two's complement word: 0xfed4 is 65236, and 65236 -
    // 65536 = -300.
    QTest::newRow("single values, lower-case marker")
        << single + Block(3, "\r\n\t0x0c80,0,0,0,0,0xfed4,0,0\r\n") << "Robo" << "16667" << 3
        << "motion/walk.RM4" << "-300" << "o";
    QTest::newRow("upper-case marker in the file")
        << single + Block(3, "\r\n\t0,0,0,0,0,0xFED4,0,0\r\n", true) << "Robo" << "16667" << 3
        << "motion/walk.RM4" << "-300" << "o";
    QTest::newRow("list form with leading whitespace")
        << StartupXml::ControlCycleStart() + "\r\n\t16667\r\n</mem_w>" + StartupXml::AttenuatorStart()
               + "\r\n\t0x0005\r\n</mem_w>" + Block(3, "\r\n\t0,0,0,0,0,\r\n\t0x0078,0,0\r\n")
        << "" << "16667" << 5 << "" << "120" << "nmo";
    QTest::newRow("decimal forms")
        << StartupXml::RobotNameStart() + "82,111</mem_w>" + StartupXml::AttenuatorStart() + "3</mem_w>"
               + Block(3, "1,2,3,4,5,-300,7")
        << "Ro" << "" << 3 << "" << "-300" << "cmo";
    QTest::newRow("word beyond the offset limit is read as it stands")
        << Block(3, "0,0,0,0,0,0x04b0,0,0") << "" << "" << 0 << "" << "1200" << "ncamo";
    QTest::newRow("block of fewer than six fields") << Block(3, "0,0,0,0,0") << "" << "" << 0 << ""
                                                    << "0" << "ncamo";
    QTest::newRow("empty text") << QString() << "" << "" << 0 << "" << "0" << "ncamo";
    // QString::replace works in place, so it runs on a copy of single. An empty filename counts as
    // missing, just like an absent jump element.
    QTest::newRow("empty jump element") << QString(single).replace("motion/walk.RM4", "") << "Robo" << "16667"
                                        << 3 << "" << "0" << "mo";
    QTest::newRow("attenuator beyond the items")
        << StartupXml::AttenuatorStart() + "0x0009</mem_w>" << "" << "" << 7 << "" << "0" << "ncmo";
    QTest::newRow("Shift-JIS name") << StartupXml::RobotNameStart() + "0x83,0x8d,0x83,0x7b,</mem_w>"
                                    << "ロボ" << "" << 0 << "" << "0" << "camo";
}

void TestStartupXml::readsValues()
{
    QFETCH(QString, text);
    QFETCH(QString, missing);
    const StartupReading reading = StartupXml::Read(text);
    QTEST(reading.Values.RobotName, "name");
    QTEST(reading.Values.ControlCycle, "cycle");
    QTEST(reading.Values.Attenuator, "attenuator");
    QTEST(reading.Values.InitialMotion, "motion");
    QTEST(reading.Values.Offsets[2], "offsetOfRow3");
    QCOMPARE(reading.Missing.RobotName, missing.contains('n'));
    QCOMPARE(reading.Missing.ControlCycle, missing.contains('c'));
    QCOMPARE(reading.Missing.Attenuator, missing.contains('a'));
    QCOMPARE(reading.Missing.InitialMotion, missing.contains('m'));
    // Looks at row 1, which no data row supplies, so o is expected even where row 3 has a value.
    // Missing.Any then has to agree with the whole letter list.
    QCOMPARE(reading.Missing.Offsets[0], missing.contains('o'));
    QCOMPARE(reading.Missing.Any(), !missing.isEmpty());
}

void TestStartupXml::templateYieldsTheDefaults()
{
    const QString &text = kStartupTemplate();
    // Line ends in the template are a lone \r, and the expected strings below rely on that.
    QVERIFY(!text.contains('\n'));
    QCOMPARE(text.count("<mem_w size=\"2\" adr=\"0x1"), 64);
    QVERIFY(text.endsWith("シーン1固定0415_test2.RM4\"/>\r\r"));
    const StartupReading reading = StartupXml::Read(text);
    QVERIFY(!reading.Missing.Any());
    QCOMPARE(reading.Values.RobotName, QStringLiteral("robot4"));
    QCOMPARE(reading.Values.ControlCycle, QStringLiteral("16667"));
    QCOMPARE(reading.Values.Attenuator, 0);
    QCOMPARE(reading.Values.InitialMotion, QStringLiteral("main5_InitFlag確認補完無し_シーン1固定0415_test2.RM4"));
    QStringList offsets(reading.Values.Offsets.begin(), reading.Values.Offsets.end());
    QCOMPARE(offsets.join(','), QStringLiteral("25,120,-300,115,-20,-15,-120,260,-145,35,20,20,75,-85,-30,610,"
                                               "435,50,-590,-415"));
    // Servo ID 1's block and those past ID 21 are there but never read.
    QVERIFY(text.contains("<mem_w size=\"2\" adr=\"0x1000\">\r\t0x0d80,0x0c00,0x0c02,0x0d00,0x0100,0x0000,"));
    QVERIFY(text.contains("#MOT24 \"\"\r<medit>\t<motor name=\"\" data=\"24\"/>"));
}

void TestStartupXml::nameCodec_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("ascii") << "Robo" << "0x52,0x6f,0x62,0x6f";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("single digit gets a leading zero") << "\t!" << "0x09,0x21";
    // The last byte, 0x7b, is an ASCII brace when taken alone, so the bytes have to be collected
    // first and decoded together rather than one at a time.
    QTest::newRow("japanese") << "ロボ" << "0x83,0x8d,0x83,0x7b";
    // This character is not in plain JIS X 0208, so a converter limited to that set would lose it.
    QTest::newRow("NEC extension") << "①" << "0x87,0x40";
}

void TestStartupXml::nameCodec()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QCOMPARE(StartupXml::NameToValue(name), value);
    QCOMPARE(StartupXml::NameFromValue(value), name);
}

void TestStartupXml::offsetWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<QString>>("word"); // nothing: refused
    const std::optional<QString> refused;
    QTest::newRow("25") << "25" << std::optional<QString>("0x0019");
    // Negative offsets gain 65536: -300 becomes 65236, which is 0xfed4. Four lower-case hex digits
    // are part of the expected form.
    QTest::newRow("-300") << "-300" << std::optional<QString>("0xfed4");
    QTest::newRow("-1") << "-1" << std::optional<QString>("0xffff");
    QTest::newRow("0") << "0" << std::optional<QString>("0x0000");
    QTest::newRow("999") << "999" << std::optional<QString>("0x03e7");
    QTest::newRow("&h") << "&h3E7" << std::optional<QString>("0x03e7");
    QTest::newRow("blanks around") << " \t-300 " << std::optional<QString>("0xfed4");
    // Never the leading number of a text the rule refuses.
    QTest::newRow("number then letters, not 12") << "12abc" << refused;
    QTest::newRow("letters, not 0") << "abc" << refused;
    QTest::newRow("empty, not 0") << "" << refused;
    QTest::newRow("fraction, not rounded") << "-2.5" << refused;
    QTest::newRow("beyond the limit") << "1000" << refused;
    QTest::newRow("&h beyond the limit") << "&h3E8" << refused;
    QTest::newRow("0x, the file's spelling of a 16-bit pattern") << "0xfed4" << refused;
}

void TestStartupXml::offsetWords()
{
    QFETCH(QString, typed);
    QFETCH(std::optional<QString>, word);
    QCOMPARE(StartupXml::OffsetToWord(typed), word);
    // Refused texts have no word to read back. For the others the word must decode to the number
    // the field's own parser finds, so -300 goes to 0xfed4 and back.
    if (word)
        QCOMPARE(int(StartupXml::OffsetFromWord(*word)),
                 int(ReadTypedNumber(typed, StartupXml::OffsetField(1)).value()));
    // Other spellings the file may hold.
    QCOMPARE(int(StartupXml::OffsetFromWord(u"0xFED4")), -300);
    QCOMPARE(int(StartupXml::OffsetFromWord(u"\r\n\t0x0019")), 25);
    QCOMPARE(int(StartupXml::OffsetFromWord(u"-300")), -300);
    // Just the low 16 bits count: 0x1fed4 loses its leading 1 and becomes 0xfed4, again -300.
    QCOMPARE(int(StartupXml::OffsetFromWord(u"0x1fed4")), -300);
    QCOMPARE(int(StartupXml::OffsetFromWord(u"")), 0);
}

void TestStartupXml::controlCycleValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<QString>>("value"); // nothing: refused
    const std::optional<QString> refused;
    QTest::newRow("whole number") << "16667" << std::optional<QString>("16667");
    // 0x411B is 4 * 4096 + 1 * 256 + 27 = 16667. The value goes out in decimal whichever prefix
    // was typed.
    QTest::newRow("&h") << "&h411B" << std::optional<QString>("16667");
    QTest::newRow("&H, lower-case digits") << "&H411b" << std::optional<QString>("16667");
    QTest::newRow("0x") << "0x411b" << std::optional<QString>("16667");
    QTest::newRow("0X") << "0X411B" << std::optional<QString>("16667");
    QTest::newRow("blanks around a decimal") << " 16667\t" << std::optional<QString>("16667");
    QTest::newRow("blanks around &h") << "\t&h411B " << std::optional<QString>("16667");
    QTest::newRow("blanks around 0x") << "  0x411b  " << std::optional<QString>("16667");
    // The range is 32 bits, unsigned: 0xFFFFFFFF gives 4294967295 and not -1, and one more,
    // 4294967296, is refused further down.
    QTest::newRow("largest, as &h") << "&hFFFFFFFF" << std::optional<QString>("4294967295");
    QTest::newRow("minus zero") << "-0" << std::optional<QString>("0");
    // A loaded file may still show such a text, as the "blank and unit" row of a later test does.
    // An unedited field therefore has to be saved without needing this conversion to succeed.
    QTest::newRow("with a unit") << "16667 us" << refused;
    QTest::newRow("empty") << "" << refused;
    QTest::newRow("not a number") << "fast" << refused;
    QTest::newRow("fraction") << "16667.25" << refused;
    QTest::newRow("beyond 32 bits") << "4294967296" << refused;
}

void TestStartupXml::controlCycleValue()
{
    QFETCH(QString, typed);
    QTEST(StartupXml::ControlCycleToValue(typed), "value");
}

void TestStartupXml::attenuatorValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("clamped");
    QTest::newRow("0x0003") << "0x0003" << 3 << false;
    QTest::newRow("decimal 7") << "7" << 7 << false;
    // The index runs from 0 to 7, so 9 comes down to 7 and -1 goes up to 0, with the flag
    // reporting it. An empty value gives 0 without the flag, since no number was cut.
    QTest::newRow("above") << "0x0009" << 7 << true;
    QTest::newRow("below") << "-1" << 0 << true;
    QTest::newRow("empty") << "" << 0 << false;
}

void TestStartupXml::attenuatorValue()
{
    QFETCH(QString, value);
    QFETCH(int, index);
    bool clamped = false;
    QCOMPARE(StartupXml::AttenuatorFromValue(value, &clamped), index);
    QTEST(clamped, "clamped");
    QCOMPARE(StartupXml::AttenuatorToValue(5), QStringLiteral("0x0005"));
}

void TestStartupXml::sixthFieldKeepsItsSurroundings_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("rebuilt");
    QTest::newRow("eight a line")
        << "\r\n\t0x0d82,0x0c04,0x0c06,0x0d02,0x0100,0x0019,0x8001,0x7fff,\r\n\t0x0000\r\n"
        << "\r\n\t0x0d82,0x0c04,0x0c06,0x0d02,0x0100,0xffff,0x8001,0x7fff,\r\n\t0x0000\r\n";
    QTest::newRow("sixth word opens a line") << "1,2,3,4,5,\r\n\t0x0019,7" << "1,2,3,4,5,\r\n\t0xffff,7";
    QTest::newRow("sixth word is the last") << "1,2,3,4,5,0x0019\r\n" << "1,2,3,4,5,0xffff\r\n";
    // The blanks on both sides of the field stay and everything between them is replaced, so
    // "words" goes together with the 25.
    QTest::newRow("text after the number goes") << "1,2,3,4,5, 25 words ,7" << "1,2,3,4,5, 0xffff ,7";
    QTest::newRow("fewer than six fields") << "1,2,3,4,5" << "1,2,3,4,5";
}

void TestStartupXml::sixthFieldKeepsItsSurroundings()
{
    QFETCH(QString, block);
    QTEST(StartupXml::WithSixthField(block, QStringLiteral("0xffff")), "rebuilt");
}

void TestStartupXml::unchangedValuesLeaveTheFileByteForByte()
{
    const QByteArray bytes = StartupFixture();
    const QString text = FromSJIS(bytes);
    const StartupReading reading = StartupXml::Read(text);
    QVERIFY(!reading.Missing.Any());
    QCOMPARE(reading.Values.RobotName, QStringLiteral("kestrel"));
    QCOMPARE(reading.Values.InitialMotion, QStringLiteral("motion/起動_歩く.RM4"));
    QCOMPARE(reading.Values.Offsets[2], QStringLiteral("-300"));
    QCOMPARE(ToSJIS(Unedited(text)), bytes);

    // Bytes that are no Shift-JIS at all survive too, beside an edited value.
    QByteArray odd = bytes;
    // 0x81 opens a two-byte character, but the blank after it cannot be the second byte. Decoding
    // must neither swallow the blank nor lose the 0x81.
    odd.replace("#  ADR2A", "#\x80\xfd\xa0\x81 ADR2A");
    const QString oddText = FromSJIS(odd);
    QByteArray expected = odd;
    // 0x0019 is 25 and 0x001a is 26. QByteArray::replace changes every match, so the comparison
    // depends on this word, commas included, occurring once in the fixture.
    expected.replace(",0x0019,", ",0x001a,");
    QCOMPARE(ToSJIS(Saved(oddText, [](StartupValues &values) { values.Offsets[0] = QStringLiteral("26"); })),
             expected);
}

void TestStartupXml::controlCycleShowsWhatTheFileRuleReads_data()
{
    QTest::addColumn<QByteArray>("value"); // as the file holds it, Shift-JIS
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("number");

    QTest::newRow("plain") << QByteArray("16667") << "16667" << 16667.0;
    QTest::newRow("list form") << QByteArray("\r\n\t16667\r\n") << "16667" << 16667.0;
    QTest::newRow("blank and unit") << QByteArray(" 16667 us") << "16667 us" << 16667.0;
    // Blanks the file's number rule does not skip stay in the field, so the
    // field reads the same number the file does.
    QTest::newRow("vertical tab") << QByteArray("\v16667") << "\v16667" << 0.0;
    QTest::newRow("full-width space") << QByteArray("\x81\x40" "16667") << "\u300016667" << 0.0;
    // The line breaks go at both ends, but the stripping stops at the full-width space.
    // QString::trimmed would remove that too, and the field would then read as 16667 while the
    // file reads as 0.
    QTest::newRow("full-width space after a line break")
        << QByteArray("\r\n\x81\x40" "16667\r\n") << "\u300016667" << 0.0;
}

void TestStartupXml::controlCycleShowsWhatTheFileRuleReads()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, shown);
    QFETCH(double, number);
    QByteArray bytes = StartupFixture();
    // The value goes in before decoding, since the rows hold Shift-JIS bytes. The angle brackets
    // keep the match to a whole element value.
    bytes.replace(">16667<", ">" + value + "<");
    const QString text = FromSJIS(bytes);

    const StartupValues values = StartupXml::Read(text).Values;
    QCOMPARE(values.ControlCycle, shown);
    QCOMPARE(StartupXml::ReadFileNumber(values.ControlCycle), number);
    QCOMPARE(StartupXml::ReadFileNumber(GetTagValue(text, StartupXml::ControlCycleStart(), StartupXml::ValueEnd())),
             number);
    // Nobody edited it: the saved bytes are the loaded ones.
    QCOMPARE(ToSJIS(Unedited(text)), bytes);
}

void TestStartupXml::oneOffsetChangesExactlyThatWord()
{
    const QByteArray bytes = StartupFixture();
    const QString text = FromSJIS(bytes);
    // ID6, -20 in the file.
    const QByteArray saved =
        ToSJIS(Saved(text, [](StartupValues &values) { values.Offsets[4] = QStringLiteral("-21"); }));

    QByteArray expected = bytes;
    // The word is swapped inside row 5's block first, then that block inside the whole, so the
    // same word in another row's block would stay as it is. -20 is 0xffec and -21 is 0xffeb.
    const QByteArray block = FixtureBlock(bytes, 5);
    QByteArray edited = block;
    edited.replace(",0xffec,", ",0xffeb,");
    expected.replace(block, edited);
    QCOMPARE(saved, expected);
    // The two words differ in their last digit alone, so the one old byte that differs is c.
    QCOMPARE(DiffBytes(bytes, saved).Old, QByteArray("c"));
}

void TestStartupXml::nameChangesOnlyTheNameBytes()
{
    const QByteArray bytes = StartupFixture();
    const QString text = FromSJIS(bytes);
    const QByteArray saved =
        ToSJIS(Saved(text, [](StartupValues &values) { values.RobotName = QStringLiteral("ロボ"); }));
    QByteArray expected = bytes;
    // Seven name bytes become four, so the text after them moves up; nothing pads the old length.
    expected.replace("0x6b,0x65,0x73,0x74,0x72,0x65,0x6c</mem_w>", "0x83,0x8d,0x83,0x7b</mem_w>");
    QCOMPARE(saved, expected);
    QCOMPARE(StartupXml::Read(FromSJIS(saved)).Values.RobotName, QStringLiteral("ロボ"));
}

void TestStartupXml::changedValuesAreWrittenInTheEditorsForm()
{
    // ID8's block: letter digits in its marker and its words, upper case.
    const QString untouched = Block(7, "\r\n\t0x0D8C,0x0C18,0x0C1A,0x0D0C,0x0100,0xFFF1,0x8001,0x7FFF\r\n", true);
    const QString text = StartupXml::RobotNameStart() + "0x72,0x6f,0x62,0x6f,0x74,0x34</mem_w>\r\n"
                         + StartupXml::ControlCycleStart() + "16667</mem_w>\r\n" + StartupXml::AttenuatorStart()
                         + "0x0003</mem_w>\r\n<jump filename=\"motion/walk.RM4\"/>\r\n"
                         + Block(3, "\r\n\t0,0,0,0,0,0xfed4,0,0\r\n", true) + "\r\n"
                         + Block(8, "\r\n\t0,0,0,0,0,0x04b0,0,0\r\n", true) + "\r\n"
                         + untouched;
    QString expected = text;
    // Where an offset changed, its marker is expected in lower case as well: row 3's 0x10C0
    // becomes 0x10c0 together with its word. Row 8's 0x1200 has no letter, so its marker looks the
    // same.
    expected.replace("0x72,0x6f,0x62,0x6f,0x74,0x34", "0x52,0x6f,0x62,0x6f")
        .replace(">16667<", ">16668<")
        .replace("0x0003", "0x0005")
        .replace("adr=\"0x10C0\">\r\n\t0,0,0,0,0,0xfed4", "adr=\"0x10c0\">\r\n\t0,0,0,0,0,0xffff")
        .replace("adr=\"0x1200\">\r\n\t0,0,0,0,0,0x04b0", "adr=\"0x1200\">\r\n\t0,0,0,0,0,0x03e7");
    const QString saved = Saved(text, [](StartupValues &values) {
        values.RobotName = QStringLiteral("Robo");
        values.ControlCycle = QStringLiteral("&h411C");
        values.Attenuator = 5;
        values.Offsets[2] = QStringLiteral("-1");
        // Read gives 1200 unclamped, so 999 counts as a change. If reading cut the value to 999,
        // this edit would look like no edit and 0x04b0 would stay in the text.
        values.Offsets[7] = QStringLiteral("999"); // 1200 in the file
    });
    QCOMPARE(saved, expected);
    // An untouched block keeps its upper-case marker and words.
    QVERIFY(saved.contains(untouched));
}

void TestStartupXml::missingValuesAreNotAdded()
{
    const QString text = StartupXml::RobotNameStart() + "</mem_w>\r\n" + StartupXml::AttenuatorStart()
                         + "0x0009</mem_w>\r\n";
    StartupValues values;
    values.RobotName = QStringLiteral("Ro");
    values.ControlCycle = QStringLiteral("100");
    values.Attenuator = 7; // the file's 9 as the window shows it
    values.InitialMotion = QStringLiteral("a.RM4");
    values.Offsets.fill(QStringLiteral("5"));
    // The flags are set by hand so that Apply is asked to write all the values, including those
    // the text has no place for. Changes would see no difference in the attenuator, as the file's
    // 9 already reads as 7.
    StartupChanges all;
    all.RobotName = all.ControlCycle = all.Attenuator = all.InitialMotion = true;
    all.Offsets.fill(true);
    // An empty value between present markers is filled, as the tag helpers do;
    // values whose markers are absent stay absent.
    QCOMPARE(StartupXml::Apply(text, values, all), StartupXml::RobotNameStart() + "0x52,0x6f</mem_w>\r\n"
                                                  + StartupXml::AttenuatorStart() + "0x0007</mem_w>\r\n");
}

// No application object is created, so the code under test must work without one. The moc output
// is included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_APPLESS_MAIN(TestStartupXml)
#include "tst_startupxml.moc"
