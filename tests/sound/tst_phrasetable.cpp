/*
 * Checks the path from phrase table text to a sound file: the text is parsed into rows of cells,
 * the rows are filtered by table and category into text and tag pairs, and a tag is resolved to a
 * file below the card's voice folder. The two full tables and a temporary card are set up once and
 * then only read by the tests. Small hand-written tables cover the edge cases that the full ones
 * do not show clearly.
 */
#include "PhraseFixtures.h"
#include "WavFixture.h"

#include "sound/PhraseTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Parsing, filtering and captions of the phrase tables, and where their sounds lie.
class TestPhraseTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parsesEveryLineIntoEighteenCells();
    void categoryCounts_data();
    void categoryCounts();
    void firstRowsOfCategories_data();
    void firstRowsOfCategories();
    void cellsCompareWhole();
    void captionsFollowTheTable();
    void builtInTablesHoldTheKnownRows();
    void soundFolders();
    void resolvesSounds_data();
    void resolvesSounds();

private:
    PhraseTable mRecognised;
    PhraseTable mRobot;
    QTemporaryDir mCard;
};

// Runs once before the other tests; if a check fails here, Qt Test skips them all.
void TestPhraseTable::initTestCase()
{
    mRecognised = ParsePhraseTable(PhraseFixtureTable("RecogWordTable.csv"));
    mRobot = ParsePhraseTable(PhraseFixtureTable("VoiceTable.csv"));
    QDir card(mCard.path());
    QVERIFY(card.mkpath(QStringLiteral("voice/Ninshiki")));
    QVERIFY(card.mkpath(QStringLiteral("voice/english")));
    QVERIFY(WritePcmWav(card.filePath(QStringLiteral("voice/Ninshiki/NF222.wav"))));
    QVERIFY(WritePcmWav(card.filePath(QStringLiteral("voice/514.wav"))));
    QVERIFY(WritePcmWav(card.filePath(QStringLiteral("voice/english/robot_selif_17.wav"))));
    // This file lies outside the voice folder but really exists, so the "dot dot" rows prove that
    // the path is refused and not merely missing.
    QVERIFY(WritePcmWav(card.filePath(QStringLiteral("secret.wav"))));
}

void TestPhraseTable::parsesEveryLineIntoEighteenCells()
{
    QCOMPARE(mRecognised.size(), 276);
    QCOMPARE(mRobot.size(), 564);
    for (const QStringList &row : mRecognised)
        QCOMPARE(row.size(), kPhraseColumnCount);
    QCOMPARE(mRecognised[0][2], QStringLiteral("ファイル名"));
    QCOMPARE(mRobot[0][13], QStringLiteral("誕生"));

    // Short lines are padded, long ones cut, every kind of line end splits.
    const PhraseTable odd = ParsePhraseTable(QStringLiteral("a,b\r\nc\rd,,,,,,,,,,,,,,,,,,,,x\ne"));
    QCOMPARE(odd.size(), 4);
    QCOMPARE(odd[0].mid(0, 3), (QStringList{"a", "b", ""}));
    QCOMPARE(odd[2].size(), kPhraseColumnCount);
    QCOMPARE(odd[2].last(), QString());
    QCOMPARE(odd[3][0], QStringLiteral("e"));
}

void TestPhraseTable::categoryCounts_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("recognised");
    QTest::addColumn<int>("robot");
    // Each pair holds the recognised and the robot count of one category. The last pair ties in
    // with the table sizes: 564 robot rows less the header are 563, and 276 recognised rows less
    // the header and three commands are 272.
    const int counts[kPhraseCategoryCount][2] = {
        {35, 34}, {11, 29}, {59, 110}, {8, 34}, {7, 23}, {7, 31}, {24, 42}, {34, 145},
        {29, 70}, {8, 45}, {31, 16}, {20, 7}, {17, 31}, {9, 9}, {9, 13}, {14, 42},
        {14, 38}, {7, 37}, {12, 14}, {21, 4}, {192, 15}, {26, 0}, {272, 563}};
    for (int c = 0; c < kPhraseCategoryCount; ++c)
        QTest::addRow("category %d", c) << c << counts[c][0] << counts[c][1];
    // A category past the last one gives an empty list, not an error.
    QTest::newRow("no such category") << 23 << 0 << 0;
}

void TestPhraseTable::categoryCounts()
{
    QFETCH(int, category);
    QFETCH(int, recognised);
    QFETCH(int, robot);
    QCOMPARE(int(FilterPhrases(mRecognised, kRecognisedWords, category).size()), recognised);
    QCOMPARE(int(FilterPhrases(mRobot, kRobotPhrases, category).size()), robot);
    // Any table index but 0 is the robot's table.
    QCOMPARE(int(FilterPhrases(mRobot, 2, category).size()), robot);
}

void TestPhraseTable::firstRowsOfCategories_data()
{
    QTest::addColumn<int>("tableKind");
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("firstTexts");
    QTest::addColumn<QStringList>("firstTags");
    QTest::newRow("greetings") << 0 << 0 << QStringList{"あいさつして"} << QStringList{"NF23.wav"};
    QTest::newRow("all recognised words skip the commands")
        << 0 << 22 << QStringList{"あいこ"} << QStringList{"NF222.wav"};
    // The commands carry a number in place of a file name. They appear under category 20 but are
    // left out of category 22, which would otherwise begin with them.
    QTest::newRow("direct commands start with the commands")
        << 0 << 20 << QStringList{"リモート接続", "サーボログ採取", "サーボログ再生"}
        << QStringList{"901", "902", "903"};
    QTest::newRow("other recognised words")
        << 0 << 21 << QStringList{"うちわであおいで"} << QStringList{"NF248.wav"};
    QTest::newRow("all robot phrases") << 1 << 22 << QStringList{"ああ良かった"} << QStringList{"670.wav"};
}

void TestPhraseTable::firstRowsOfCategories()
{
    QFETCH(int, tableKind);
    QFETCH(int, category);
    QFETCH(QStringList, firstTexts);
    QFETCH(QStringList, firstTags);
    const PhraseTable &table = tableKind == kRecognisedWords ? mRecognised : mRobot;
    const QList<PhraseRow> rows = FilterPhrases(table, tableKind, category);
    // This check must come before the loop, which indexes rows by the expected length and would
    // run past the end of a shorter result.
    QVERIFY(rows.size() >= firstTexts.size());
    for (qsizetype i = 0; i < firstTexts.size(); ++i)
        QCOMPARE(rows[i], (PhraseRow{firstTexts[i], firstTags[i]}));
}

void TestPhraseTable::cellsCompareWhole()
{
    // Category 21 holds "止まれ", whose only flag cells are spaces.
    const QList<PhraseRow> other = FilterPhrases(mRecognised, kRecognisedWords, 21);
    QVERIFY(std::any_of(other.begin(), other.end(),
                        [](const PhraseRow &r) { return r.text == u"止まれ"; }));

    // The first line is dropped as a header, so the table needs one before its six rows. Cell 0 is
    // the text, cell 2 the tag, cell 5 the type, and cell 7 is the flag behind category 10.
    const QString header = QStringLiteral("h,,,,,,,,,,,,,,,,,");
    const PhraseTable table = ParsePhraseTable(
        header + "\n"
        "ten,,t10.wav,,,10,,,,,,,,,,,,\n"
        "one,,t1.wav,,,1,,,,,,,,,,,,\n"
        "spaced,,s.wav,,,, ,, , ,,,,,,,,\n"
        "padded,,p.wav,,, 1,,,,,,,,,,,,\n"
        "soccer,,f.wav,,,,,1,,,,,,,,,,\n"
        "yes,,y.wav,,,,,1 ,,,,,,,,,,");
    // Category 0 wants type 1 and category 9 wants type 10, each as the whole cell. A search for a
    // part would let "10" into category 0, and trimming would let in " 1".
    QCOMPARE(FilterPhrases(table, kRobotPhrases, 0), (QList<PhraseRow>{{"one", "t1.wav"}}));
    QCOMPARE(FilterPhrases(table, kRobotPhrases, 9), (QList<PhraseRow>{{"ten", "t10.wav"}}));
    QCOMPARE(FilterPhrases(table, kRobotPhrases, 10), (QList<PhraseRow>{{"soccer", "f.wav"}}));
    // " 1" is a type, so not "other"; "1 " is no flag, so "yes" is other.
    QCOMPARE(FilterPhrases(table, kRobotPhrases, 21),
             (QList<PhraseRow>{{"spaced", "s.wav"}, {"yes", "y.wav"}}));
    // The header is never listed; on the robot table every row is.
    QCOMPARE(FilterPhrases(table, kRobotPhrases, 22).size(), 6);
    QCOMPARE(FilterPhrases(table, kRecognisedWords, 22).size(), 3);
}

void TestPhraseTable::captionsFollowTheTable()
{
    const QStringList recognised = {"天気", "ロボット", "アクション", "状態", "ふりかけ/お掃除", "直接命令", "その他"};
    const QStringList robot = {"歌/天気", "ロボット/状態", "誕生/アクション", "英語", "誕生", "おそうじ", "プレイリスト"};
    // These are the categories whose caption depends on the table; entry i belongs to entry i of
    // both caption lists, so the three must keep the same order and length.
    const int changing[] = {4, 5, 6, 9, 16, 20, 21};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(PhraseCategoryCaption(changing[i], kRecognisedWords), recognised[i]);
        QCOMPARE(PhraseCategoryCaption(changing[i], kRobotPhrases), robot[i]);
    }
    // With -1 for the table, category 20 has a third caption that neither table gives it.
    QCOMPARE(PhraseCategoryCaption(20, -1), QStringLiteral("お掃除"));
    int same = 0;
    for (int c = 0; c < kPhraseCategoryCount; ++c)
        same += PhraseCategoryCaption(c, kRecognisedWords) == PhraseCategoryCaption(c, kRobotPhrases);
    // Of 23 categories 7 change their caption, which leaves 16. A caption that begins to differ
    // without being listed above fails here.
    QCOMPARE(same, 16);
    QCOMPARE(PhraseCategoryCaption(13, 1), QStringLiteral("ロボ危機一髪"));
    QCOMPARE(PhraseCategoryCaption(22, 0), QStringLiteral("すべて"));
}

void TestPhraseTable::builtInTablesHoldTheKnownRows()
{
    const QString recognisedText = kRecogWordTable();
    const QString robotText = kVoiceTable();
    // A trailing newline would make the split below yield an empty last line, which has no commas
    // and would fail the count of 17 that separates eighteen cells.
    QVERIFY(!recognisedText.contains(u'\r') && !recognisedText.endsWith(u'\n'));
    QVERIFY(!robotText.contains(u'\r') && !robotText.endsWith(u'\n'));
    for (const QString &line : recognisedText.split(u'\n') + robotText.split(u'\n'))
        QCOMPARE(line.count(u','), 17);
    // Every built-in row is a row of the full table, word for word.
    const QStringList fullRecognised = PhraseFixtureTable("RecogWordTable.csv").split(u'\n');
    const QStringList fullRobot = PhraseFixtureTable("VoiceTable.csv").split(u'\n');
    for (const QString &line : recognisedText.split(u'\n'))
        QVERIFY2(fullRecognised.contains(line), qPrintable(line));
    for (const QString &line : robotText.split(u'\n'))
        QVERIFY2(fullRobot.contains(line), qPrintable(line));
    const PhraseTable recognised = ParsePhraseTable(recognisedText);
    QCOMPARE(FilterPhrases(recognised, kRecognisedWords, 20).size(), 3);
    // The three commands are in this table too, yet category 22 lists only the one ordinary word.
    QCOMPARE(FilterPhrases(recognised, kRecognisedWords, 22),
             (QList<PhraseRow>{{"あいこ", "NF222.wav"}}));
    const PhraseTable robot = ParsePhraseTable(robotText);
    QCOMPARE(FilterPhrases(robot, kRobotPhrases, 9),
             (QList<PhraseRow>{{"You are welcome", "english\\robot_selif_17.wav"}}));
    QCOMPARE(FilterPhrases(robot, kRobotPhrases, 14), (QList<PhraseRow>{{"あいこでグー", "514.wav"}}));
}

void TestPhraseTable::soundFolders()
{
    const QDir card(mCard.path());
    QCOMPARE(PhraseSoundFolder(card.path(), kRecognisedWords), card.filePath("voice/Ninshiki"));
    QCOMPARE(PhraseSoundFolder(card.path(), kRobotPhrases), card.filePath("voice"));
    QCOMPARE(PhraseSoundFolder(QString(), kRobotPhrases), QString());
    // The voice folder has no voice folder of its own, so taking it as the card root gives an
    // empty path, just as an empty root does.
    QCOMPARE(PhraseSoundFolder(card.filePath("voice"), kRobotPhrases), QString());
}

void TestPhraseTable::resolvesSounds_data()
{
    QTest::addColumn<QString>("folder"); // below the card
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // below the card, "" = not found
    QTest::newRow("direct child") << "voice/Ninshiki" << "NF222.wav" << "voice/Ninshiki/NF222.wav";
    QTest::newRow("nested") << "voice" << "english\\robot_selif_17.wav"
                            << "voice/english/robot_selif_17.wav";
    // Names match without regard to letter case, but the result carries the spelling found on
    // disk, which is what the expected column holds.
    QTest::newRow("letter case of a copy") << "voice" << "English\\ROBOT_selif_17.wav"
                                           << "voice/english/robot_selif_17.wav";
    QTest::newRow("missing folder") << "voice" << "Music\\timer.wav" << "";
    QTest::newRow("missing file") << "voice" << "670.wav" << "";
    QTest::newRow("command number") << "voice/Ninshiki" << "901" << "";
    QTest::newRow("dot dot") << "voice" << "..\\secret.wav" << "";
    QTest::newRow("dot dot deeper") << "voice/Ninshiki" << "..\\..\\secret.wav" << "";
    // The backslash is the separator in a tag. This file exists, yet the name is refused because
    // it is written with a forward slash.
    QTest::newRow("slash") << "voice" << "english/robot_selif_17.wav" << "";
    QTest::newRow("absolute") << "voice" << "/etc/passwd" << "";
    QTest::newRow("empty") << "voice" << "" << "";
}

void TestPhraseTable::resolvesSounds()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QDir card(mCard.path());
    const QString resolved = ResolvePhraseSound(card.filePath(folder), name);
    // An empty result means not found and is compared as it is; only a real path is made relative
    // to the card, whose temporary location differs from run to run.
    QCOMPARE(resolved.isEmpty() ? QString() : card.relativeFilePath(resolved), expected);
}

// Strings, files and folders need no application object here, so the test runs without one.
QTEST_APPLESS_MAIN(TestPhraseTable)
#include "tst_phrasetable.moc"
