#include "common/WindowPlacement.h"

#include <QtTest>

// Where a new window's content goes so that the window, its frame included,
// lies inside the screen's available area.
class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void contentGoesWhereTheFrameFits_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("content");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("placed");
        // A 1600 x 1000 screen with a 30-pixel panel at the top; a frame of a
        // 24-pixel title bar and 2-pixel borders.
        const QRect area(0, 30, 1600, 970);
        auto framed = [](QRect content) { return content.adjusted(-2, -24, 2, 2); };

        const QRect inside(100, 200, 950, 640);
        QTest::newRow("inside: stays") << area << inside << framed(inside) << inside.topLeft();
        const QRect frameBelow(100, 360, 950, 640);
        QTest::newRow("content fits, frame's bottom border does not: moves up")
            << area << frameBelow << framed(frameBelow) << QPoint(100, 1000 - 2 - 640);
        const QRect titleAbove(100, 40, 950, 640);
        QTest::newRow("title bar above the area: moves down")
            << area << titleAbove << framed(titleAbove) << QPoint(100, 30 + 24);
        const QRect pastRight(1000, 200, 700, 300);
        QTest::newRow("past the right edge: moves left")
            << area << pastRight << framed(pastRight) << QPoint(1600 - 2 - 700, 200);
        const QRect pastLeft(-50, 200, 700, 300);
        QTest::newRow("past the left edge: moves right")
            << area << pastLeft << framed(pastLeft) << QPoint(2, 200);
        const QRect tall(100, 300, 600, 1200);
        QTest::newRow("taller than the area: title bar at its top")
            << area << tall << framed(tall) << QPoint(100, 30 + 24);
        const QRect wide(300, 200, 1700, 300);
        QTest::newRow("wider than the area: left border at its left")
            << area << wide << framed(wide) << QPoint(2, 200);

        // No frame reported yet: the window manager has still to frame and
        // place the window. An estimated frame (a title bar of 38 pixels,
        // borders of 4) is counted when the window has to move.
        const QRect unframedFits(100, 30, 950, 640);
        QTest::newRow("no frame reported, fits: left for the window manager to place")
            << area << unframedFits << unframedFits << unframedFits.topLeft();
        const QRect unframedAtBottom(100, 1000 - 640, 950, 640);
        QTest::newRow("no frame reported: bottom border and title bar counted")
            << area << unframedAtBottom << unframedAtBottom << QPoint(100, 1000 - 4 - 640);
        const QRect unframedOutside(-20, 10, 300, 200);
        QTest::newRow("no frame reported, before the near edges: title bar and border counted")
            << area << unframedOutside << unframedOutside << QPoint(4, 30 + 38);
        const QRect unframedTall(100, 0, 950, 990);
        QTest::newRow("no frame reported, taller than the area: title bar at its top")
            << area << unframedTall << unframedTall << QPoint(100, 30 + 38);
    }
    void contentGoesWhereTheFrameFits()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, content);
        QFETCH(QRect, frame);
        QFETCH(QPoint, placed);
        QCOMPARE(WindowPlacement::ContentTopLeftInside(area, content, frame), placed);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
