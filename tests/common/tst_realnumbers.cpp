/*
 * Checks the reading of numbers from text and the conversion of doubles to integers. ReadDecimal
 * reads the number at the start of a text and tells whether there was one; ReadNumber also takes
 * hexadecimal. The integer conversions stop at the ends of their type instead of overflowing, and
 * the 64-bit ones turn not-a-number into 0.
 */
#include "common/RealNumbers.h"

#include <QtTest>

#include <limits>

class TestRealNumbers : public QObject
{
    Q_OBJECT
private slots:
    void readDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("found");
        QTest::newRow("integer") << "1500" << 1500.0 << true;
        // Leading blanks are skipped and reading stops at the first character that cannot continue
        // the number, so this gives -12.5 and ignores the x.
        QTest::newRow("blanks, sign, fraction") << " \t-12.5x" << -12.5 << true;
        QTest::newRow("plus sign") << "+7" << 7.0 << true;
        QTest::newRow("fraction only") << ".25" << 0.25 << true;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("sign alone") << "-" << 0.0 << false;
        QTest::newRow("x field") << "x" << 0.0 << false;
        QTest::newRow("no exponent") << "1e5" << 1.0 << true;
        QTest::newRow("no inf") << "inf" << 0.0 << false;
        QTest::newRow("no nan") << "nan" << 0.0 << false;
        QTest::newRow("no hex") << "&hFF" << 0.0 << false;
        // The digit before the x is a complete number, so a zero is found here, unlike in the row
        // with "x" alone.
        QTest::newRow("no 0x") << "0x10" << 0.0 << true;
        QTest::newRow("no decimal comma") << "3,5" << 3.0 << true;
        // Four hundred nines lie beyond the largest double, about 1.8e308, and would become
        // infinity without the clamp.
        QTest::newRow("huge clamps") << QString(400, u'9') << 1e300 << true;
    }
    void readDecimal()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, found);
        // Starting from the opposite of the expected flag proves that ReadDecimal writes it in
        // both outcomes.
        bool wasFound = !found;
        QCOMPARE(ReadDecimal(text, &wasFound), value);
        QCOMPARE(wasFound, found);
    }

    void roundHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("rounded");
        QTest::newRow("half up") << 2.5 << qint64(3);
        QTest::newRow("negative half down") << -2.5 << qint64(-3);
        QTest::newRow("below half") << 2.49 << qint64(2);
        QTest::newRow("negative below half") << -0.4 << qint64(0);
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        // Converting a double that does not fit to an integer is undefined in C++, so the range
        // has to be tested before the cast, not after it.
        QTest::newRow("huge") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("huge negative") << -1e300 << std::numeric_limits<qint64>::min();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity()
                                  << std::numeric_limits<qint64>::max();
    }
    void roundHalfAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(qint64, rounded);
        QCOMPARE(RoundHalfAwayFromZero(value), rounded);
    }

    void roundToInt32Saturates()
    {
        QCOMPARE(RoundToInt32(3e9), std::numeric_limits<qint32>::max());
        QCOMPARE(RoundToInt32(-3e9), std::numeric_limits<qint32>::min());
        // The half goes away from zero to -1501; adding 0.5 and rounding down would give -1500.
        QCOMPARE(RoundToInt32(-1500.5), -1501);
    }

    // Typed and pasted numbers: hexadecimal after "&h", else decimal.
    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal with fraction") << " 1010.5ms" << 1010.5;
        QTest::newRow("negative") << "-20" << -20.0;
        QTest::newRow("beyond 32 bits") << "99999999999" << 99999999999.0;
        QTest::newRow("no exponent") << "1e5" << 1.0;
        QTest::newRow("hexadecimal") << "&hFFFF" << 65535.0;
        // 0xFF9C stays 65436. Reading it as a signed 16-bit number would give -100.
        QTest::newRow("hexadecimal, blanks, lower case") << "\t &hff9c" << 65436.0;
        // Neither an ampersand without "h" nor a text without digits is an error; both give the
        // same 0 as a typed zero.
        QTest::newRow("ampersand alone") << "&" << 0.0;
        QTest::newRow("no number") << "x" << 0.0;
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(ReadNumber(text), value);
    }

    void floorToInt64_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("floored");
        QTest::newRow("down") << 50.5 << qint64(50);
        // A plain cast drops the fraction and would give 0 here, so negative values are what tell
        // floor from truncation.
        QTest::newRow("negative goes further down") << -0.5 << qint64(-1);
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        QTest::newRow("huge") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("huge negative") << -1e300 << std::numeric_limits<qint64>::min();
    }
    void floorToInt64()
    {
        QFETCH(double, value);
        QFETCH(qint64, floored);
        QCOMPARE(FloorToInt64(value), floored);
    }
};

QTEST_APPLESS_MAIN(TestRealNumbers)
#include "tst_realnumbers.moc"
