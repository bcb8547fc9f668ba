#include "rm4/model/DamagedHexWord.h"

#include <QtTest>

// A POSE word "0x" and four digits that one damaged byte changed keeps its
// value wherever the four digits still stand, and only there.
class TestDamagedHexWord : public QObject
{
    Q_OBJECT
private slots:
    void aWordWhoseDigitsStandKeepsItsValue_data();
    void aWordWhoseDigitsStandKeepsItsValue();
};

void TestDamagedHexWord::aWordWhoseDigitsStandKeepsItsValue_data()
{
    QTest::addColumn<QString>("text");
    // -1: no value the damage leaves standing.
    QTest::addColumn<int>("value");
    QTest::newRow("the 0 lost") << QStringLiteral("xff9c") << 0xff9c;
    QTest::newRow("the x lost") << QStringLiteral("0ff9c") << 0xff9c;
    QTest::newRow("the 0 changed") << QStringLiteral("<xff9c") << 0xff9c;
    QTest::newRow("the 0 turned into a lone CR") << QStringLiteral("\rx0032") << 0x32;
    QTest::newRow("the x changed") << QStringLiteral("0>01C2") << 0x1c2;
    QTest::newRow("the x doubled") << QStringLiteral("0xx0064") << 0x64;
    QTest::newRow("a byte put before it") << QStringLiteral(">0x0064") << 0x64;
    QTest::newRow("a byte put after it") << QStringLiteral("0x0064<") << 0x64;
    QTest::newRow("a byte put among the digits") << QStringLiteral("0xff\r9c") << 0xff9c;
    QTest::newRow("blanks around it") << QStringLiteral(" \txff9c ") << 0xff9c;
    QTest::newRow("upper-case X and digits") << QStringLiteral("0XF<F9C") << 0xff9c;
    // A digit put in: the stray one is any of those the word's length allows.
    QTest::newRow("a digit put in among others") << QStringLiteral("0x0ff9c") << -1;
    QTest::newRow("a digit put into a word of one digit four times") << QStringLiteral("0x00000") << 0;
    QTest::newRow("a digit lost") << QStringLiteral("0xff9") << -1;
    QTest::newRow("a digit changed") << QStringLiteral("0xf<9c") << -1;
    QTest::newRow("a whole word") << QStringLiteral("0xff9c") << 0xff9c;
    QTest::newRow("two bytes damaged") << QStringLiteral("<<ff9c") << -1;
    QTest::newRow("a decimal") << QStringLiteral("100") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestDamagedHexWord::aWordWhoseDigitsStandKeepsItsValue()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::optional<quint16> read = ValueOfHexWord(text);
    QCOMPARE(read.has_value(), value >= 0);
    if (read)
        QCOMPARE(int(*read), value);
}

QTEST_APPLESS_MAIN(TestDamagedHexWord)
#include "tst_damagedhexword.moc"
