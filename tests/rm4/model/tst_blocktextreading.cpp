/*
 * Pins down how four text-reading functions behave on plain, mixed-case, cut-off and empty input.
 * A slot ending in _data fills a table, and QtTest runs the slot of the same name once per row,
 * which fetches the columns by name, makes one call and compares the result. No state passes
 * between rows.
 */
#include "common/TextHelpers.h"
#include "rm4/model/BlockTextReading.h"

#include <QtTest>

class TestBlockTextReading : public QObject
{
    Q_OBJECT

private slots:
    void findIgnoringCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("found");

        QTest::newRow("capitals") << "<a><JUMP adr" << "<jump" << 0 << 3;
        // The attempt at index 0 fails on the second "<", so the search has to start again at
        // index 1, not after the characters it already looked at.
        QTest::newRow("opening repeated") << "<<jump" << "<jump" << 0 << 1;
        QTest::newRow("from skips a match") << "<eq/><EQ/>" << "<eq/>" << 1 << 5;
        QTest::newRow("at the very end") << "xx\"/>" << "\"/>" << 0 << 2;
        QTest::newRow("cut off by the end") << "xx\"/" << "\"/>" << 0 << -1;
        QTest::newRow("letter first") << "xAbC" << "abc" << 0 << 1;
        // Full-width letters are matched without regard to case too: the needle hits the capital
        // at index 1, ahead of the exact match at index 3.
        QTest::newRow("non-ASCII first") << QString::fromUtf8("ａＢ歩ｂ") << QString::fromUtf8("ｂ") << 0 << 1;
        QTest::newRow("past the end") << "<a>" << "<a>" << 4 << -1;
        QTest::newRow("empty needle") << "abc" << "" << 2 << 2;
    }

    void findIgnoringCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, from);
        QFETCH(int, found);
        QCOMPARE(FindIgnoringCase(text, needle, from), qsizetype(found));
    }

    void splitField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("field");

        // Pieces count from 1, so piece 3 is the empty text between the two commas. A k past the
        // last piece gives empty text as well, so the result alone does not tell these cases
        // apart.
        QTest::newRow("middle") << "a,b,,c" << "," << 2 << "b";
        QTest::newRow("empty piece") << "a,b,,c" << "," << 3 << "";
        QTest::newRow("last") << "a,b,,c" << "," << 4 << "c";
        QTest::newRow("past the last") << "a,b" << "," << 3 << "";
        QTest::newRow("no separator") << "abc" << "," << 1 << "abc";
        QTest::newRow("capitals") << "x<MEM_R y<mem_r z" << "<mem_r" << 3 << " z";
    }

    void splitField()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(int, k);
        QFETCH(QString, field);
        QCOMPARE(SplitField(text, separator, k).toString(), field);
    }

    void countOccurrences()
    {
        // Matches do not overlap: "aa" is counted at 0 and 2, but not at 1.
        QCOMPARE(CountOccurrences(u"aaaa", u"aa"), 2);
        QCOMPARE(CountOccurrences(u"<MEM_R a<mem_r b", u"<mem_r"), 2);
        QCOMPARE(CountOccurrences(u"abc", u""), 0);
    }

    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hexAllowed");
        QTest::addColumn<qint64>("value");

        QTest::newRow("word after a TAB") << "\t0xff9c" << true << qint64(0xff9c);
        QTest::newRow("capitals") << " 0XFF9C" << true << qint64(0xff9c);
        QTest::newRow("hex not allowed") << "0xff9c" << false << qint64(0);
        QTest::newRow("0x after the number") << "12 0x5" << true << qint64(12);
        // The prefix's "0" belongs to the prefix, not to the number before it.
        QTest::newRow("0x inside the number") << "10x5" << true << qint64(1);
        // This row and the next are the same 32 bits, 0xff9c0001, written unsigned and signed. The
        // value is returned as written, which is why the column is qint64.
        QTest::newRow("unsigned word") << "4288413697" << false << qint64(4288413697);
        QTest::newRow("signed word") << "-6553599" << false << qint64(-6553599);
        QTest::newRow("no number") << "abc" << true << qint64(0);
    }

    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, hexAllowed);
        QFETCH(qint64, value);
        QCOMPARE(ReadNumber(text, hexAllowed), value);
    }
};

QTEST_GUILESS_MAIN(TestBlockTextReading)
#include "tst_blocktextreading.moc"
