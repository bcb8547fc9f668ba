/*
 * Checks the eye pictures and names that InitLEDPatterns stores in the shared GlobalState. LEDPict
 * has three sets with one picture per pattern: set 0 holds the 7 x 5 dots as stored, set 1 their
 * mirror image and set 2 a preview that shows both enlarged. The state is filled once before the
 * first case, and the cases only read it, so they do not depend on each other.
 */
#include "common/GlobalState.h"
#include "common/LedPatterns.h"

#include <QtTest>

namespace {

// qRgb sets alpha to 255, so comparing a pixel with these colours also demands that it is opaque.
const QRgb kCyan = qRgb(0, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// Compares pixel by pixel and stops at the first other colour. An image without pixels gives true,
// so the size needs its own check.
bool AllPixels(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

} // namespace

class TestLedPatterns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ResetGlobals();
        InitLEDPatterns();
    }

    void builtInTextsHaveTheirLengths()
    {
        // 2240 is 64 patterns times 7 x 5 dots.
        QCOMPARE(kLEDEyePatterns().size(), 2240);
        QCOMPARE(kLEDEyePatternNames().size(), 431);
    }

    void names_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << QStringLiteral("0 黒");
        // Runs of blanks inside a name must survive the splitting of the built-in text.
        QTest::newRow("two blanks twice") << 23 << QStringLiteral("23  ・  ・");
        QTest::newRow("three blanks inside") << 25 << QStringLiteral("25  ・   ・(離れ目)");
        QTest::newRow("number only") << 37 << QStringLiteral("37");
        QTest::newRow("idle pattern") << 54 << QStringLiteral("54 ^ ^ ロボアイドリング(64パターン)");
        QTest::newRow("last") << 63 << QStringLiteral("63 未使用");
    }

    void names()
    {
        QFETCH(int, pattern);
        QFETCH(QString, name);
        QCOMPARE(Globals().LEDName.size(), 64);
        QCOMPARE(Globals().LEDName.at(pattern), name);
    }

    void storedPictures()
    {
        const auto &pict = Globals().LEDPict;
        QCOMPARE(pict[0][5].size(), QSize(7, 5));
        QVERIFY(!pict[0][5].hasAlphaChannel());
        QVERIFY(AllPixels(pict[0][32], kCyan));
        QVERIFY(AllPixels(pict[0][0], kBlack));
        // Pattern 5's diagonal: top dot near the left, bottom dot near the right.
        QCOMPARE(pict[0][5].pixel(1, 0), kCyan);
        QCOMPARE(pict[0][5].pixel(5, 4), kCyan);
        QCOMPARE(pict[0][5].pixel(5, 0), kBlack);
    }

    void mirrorOfFiveIsTen()
    {
        const auto &pict = Globals().LEDPict;
        // Mirroring turns column x into 6 - x: the dot of pattern 5 at (1, 0) moves to (5, 0) and
        // the one at (5, 4) to (1, 4).
        QCOMPARE(pict[1][5], pict[0][10]);
        QCOMPARE(pict[1][10], pict[0][5]);
        // Pattern 29 is not symmetric, so set 1 cannot be a mere copy of set 0.
        QVERIFY(pict[1][29] != pict[0][29]);
    }

    void binaryNumberedPatterns_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::newRow("37") << 37;
        QTest::newRow("47") << 47;
        QTest::newRow("48") << 48;
        QTest::newRow("62") << 62;
    }

    void binaryNumberedPatterns()
    {
        // These patterns show their own number: low four bits at the right of
        // row 0, the sixteens at the right of row 1.
        QFETCH(int, pattern);
        const QImage &picture = Globals().LEDPict[0][pattern];
        // For 37 row 0 reads 0101 in columns 3 to 6, which gives 5. In row 1 column 5 is shifted
        // by 4 + 6 - 5 = 5 and adds 32, while column 6, worth 16, is dark.
        int value = 0;
        for (int c = 3; c < 7; ++c)
            value = value * 2 + (picture.pixel(c, 0) == kCyan);
        for (int c = 5; c < 7; ++c)
            value += (picture.pixel(c, 1) == kCyan) << (4 + 6 - c);
        QCOMPARE(value, pattern);
    }

    void previewPixels_data()
    {
        QTest::addColumn<int>("pattern");
        for (int p : {0, 5, 32, 63})
            QTest::newRow(qPrintable(QString::number(p))) << p;
    }

    void previewPixels()
    {
        QFETCH(int, pattern);
        const auto &pict = Globals().LEDPict;
        const QImage &preview = pict[2][pattern];
        QCOMPARE(preview.size(), QSize(60, 19));
        QVERIFY(preview.hasAlphaChannel());
        QCOMPARE(preview.pixel(1, 1), kBlack);
        // Column 57 is the last opaque one; columns 58 and 59 are a transparent margin at the
        // right.
        QCOMPARE(preview.pixel(57, 18), kBlack);
        QCOMPARE(qAlpha(preview.pixel(58, 0)), 0);
        QCOMPARE(qAlpha(preview.pixel(59, 18)), 0);
        // Each dot is a 3 x 3 block: mirrored eye on the left, stored on the right.
        for (int y = 0; y < 15; ++y) {
            // 21 x 15 pixels are 7 x 5 dots times 3, and dividing by 3 finds the dot: x = 20
            // belongs to dot 6. The left eye covers columns 4 to 24, the right one 33 to 53, both
            // in rows 3 to 17.
            for (int x = 0; x < 21; ++x) {
                QCOMPARE(preview.pixel(4 + x, 3 + y), pict[1][pattern].pixel(x / 3, y / 3));
                QCOMPARE(preview.pixel(33 + x, 3 + y), pict[0][pattern].pixel(x / 3, y / 3));
            }
        }
        // The frame around the eyes stays black.
        QCOMPARE(preview.pixel(3, 3), kBlack);
        // This pixel and the two below lie one step outside an eye, so a block drawn too wide or
        // too low would colour them.
        QCOMPARE(preview.pixel(25, 17), kBlack);
        QCOMPARE(preview.pixel(54, 3), kBlack);
        QCOMPARE(preview.pixel(33, 18), kBlack);
    }
};

QTEST_APPLESS_MAIN(TestLedPatterns)
#include "tst_ledpatterns.moc"
