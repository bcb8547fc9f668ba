/*
 * Checks the pictures that ProjectImages serves from the program's resources. One table pairs
 * getter functions with expected sizes, so a single test body covers them. The other tests look at
 * the lookup by name that ProjectImage does: names carry no extension, repeated requests share one
 * picture, and unknown names give a null image. The last one samples pixels of the face picture
 * for transparency.
 */
#include "common/ProjectImages.h"

#include <QtTest>

using ImageGetter = QImage (*)();
// Qt Test keeps data columns by meta type, so the function pointer type has to be declared here,
// at global scope, before a test can use it as a column.
Q_DECLARE_METATYPE(ImageGetter)

class TestProjectImages : public QObject
{
    Q_OBJECT

private slots:
    void picturesHaveTheirControlsSizes_data()
    {
        QTest::addColumn<ImageGetter>("getter");
        QTest::addColumn<QSize>("size");
        // Every picture, at the size of the control that shows it.
        const QSize toolbar(40, 30), infoButton(30, 22), key(33, 45);
        // Qt Test checks the type of a value against its column, so the cast gives the pointer
        // exactly the type named in addColumn.
        QTest::newRow("robotledpichalf") << ImageGetter(&ProjectImages::robotledpichalf) << QSize(90, 100);
        QTest::newRow("robot") << ImageGetter(&ProjectImages::robot) << QSize(600, 800);
        QTest::newRow("dwb") << ImageGetter(&ProjectImages::dwb) << key;
        QTest::newRow("upb") << ImageGetter(&ProjectImages::upb) << key;
        QTest::newRow("tsb") << ImageGetter(&ProjectImages::tsb) << key;
        QTest::newRow("LED") << ImageGetter(&ProjectImages::LED) << QSize(10, 15);
        QTest::newRow("IMG_5962_500") << ImageGetter(&ProjectImages::IMG_5962_500) << QSize(500, 500);
        QTest::newRow("hud_close_pressed") << ImageGetter(&ProjectImages::hud_close_pressed) << QSize(17, 17);
        QTest::newRow("tbsTrashD") << ImageGetter(&ProjectImages::tbsTrashD) << toolbar;
        QTest::newRow("tbsUpD") << ImageGetter(&ProjectImages::tbsUpD) << toolbar;
        QTest::newRow("tbsDownD") << ImageGetter(&ProjectImages::tbsDownD) << toolbar;
        QTest::newRow("tbsBackD") << ImageGetter(&ProjectImages::tbsBackD) << toolbar;
        QTest::newRow("tbsForeD") << ImageGetter(&ProjectImages::tbsForeD) << toolbar;
        QTest::newRow("rbsDbg") << ImageGetter(&ProjectImages::rbsDbg) << infoButton;
        QTest::newRow("tbsTrash") << ImageGetter(&ProjectImages::tbsTrash) << toolbar;
        QTest::newRow("tbsUp") << ImageGetter(&ProjectImages::tbsUp) << toolbar;
        QTest::newRow("tbsFore") << ImageGetter(&ProjectImages::tbsFore) << toolbar;
        QTest::newRow("tbsDown") << ImageGetter(&ProjectImages::tbsDown) << toolbar;
        QTest::newRow("tbsBack") << ImageGetter(&ProjectImages::tbsBack) << toolbar;
        QTest::newRow("tbsPlus") << ImageGetter(&ProjectImages::tbsPlus) << QSize(30, 30);
        QTest::newRow("rbsFndbtn") << ImageGetter(&ProjectImages::rbsFndbtn) << infoButton;
        QTest::newRow("rbsTbtn") << ImageGetter(&ProjectImages::rbsTbtn) << infoButton;
        QTest::newRow("rbsSave") << ImageGetter(&ProjectImages::rbsSave) << QSize(50, 30);
        QTest::newRow("rbsSaveG") << ImageGetter(&ProjectImages::rbsSaveG) << QSize(50, 30);
        QTest::newRow("rbsFolder") << ImageGetter(&ProjectImages::rbsFolder) << toolbar;
        QTest::newRow("rbsReorder") << ImageGetter(&ProjectImages::rbsReorder) << toolbar;
        QTest::newRow("rbsAutoOrder") << ImageGetter(&ProjectImages::rbsAutoOrder) << toolbar;
        QTest::newRow("Kestrova256") << ImageGetter(&ProjectImages::Kestrova256) << QSize(256, 256);
        QTest::newRow("maker128") << ImageGetter(&ProjectImages::maker128) << QSize(128, 32);
        QTest::newRow("KestrovaLogo") << ImageGetter(&ProjectImages::KestrovaLogo) << QSize(300, 50);
        QTest::newRow("CardLogo") << ImageGetter(&ProjectImages::CardLogo) << toolbar;
    }

    void picturesHaveTheirControlsSizes()
    {
        QFETCH(ImageGetter, getter);
        QFETCH(QSize, size);
        const QImage image = getter();
        // Checking for null first reports a picture that failed to load as such; a null image has
        // size 0 by 0 and would otherwise look like a wrong size.
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), size);
    }

    void backdropIsFoundWithoutExtension()
    {
        // The resource is stored under its bare name, so the path gives no hint of the image
        // format, and loading has to recognise it from the data.
        QVERIFY(QFile::exists(QStringLiteral(":/images/IMG_5962_500")));
        QVERIFY(!QFile::exists(QStringLiteral(":/images/IMG_5962_500.jpg")));
        QVERIFY(!ProjectImage(QStringLiteral("IMG_5962_500")).isNull());
    }

    void everyCallReturnsTheSamePicture()
    {
        const QImage first = ProjectImages::robot();
        const QImage second = ProjectImage(QStringLiteral("robot"));
        // Copies of a QImage that share their data have the same cache key. Equal keys therefore
        // show that the getter and the lookup by name hand out one decoded picture, which
        // comparing pixels could not show.
        QCOMPARE(first.cacheKey(), second.cacheKey());
    }

    void unknownPictureGivesNone()
    {
        QVERIFY(ProjectImage(QStringLiteral("noSuchPicture")).isNull());
        // The second request meets whatever the first one left behind, so a remembered miss must
        // still come back as a null image.
        QVERIFY(ProjectImage(QStringLiteral("noSuchPicture")).isNull());
        // An extension is not stripped: "robot" exists, but "robot.jpg" is a different, unknown
        // name.
        QVERIFY(ProjectImage(QStringLiteral("robot.jpg")).isNull());
    }

    void faceLeavesEyesAndMouthClear()
    {
        // The editor paints the LED colours under the face picture.
        const QImage face = ProjectImages::robotledpichalf();
        // Without an alpha channel each pixel would count as opaque, and colours painted
        // underneath could not show through.
        QVERIFY(face.hasAlphaChannel());
        // These are a point in each eye and one in the mouth of the 90 by 100 picture. Alpha must
        // be exactly 0, as any higher value would tint the colour below.
        for (const QPoint &inside : {QPoint(27, 57), QPoint(62, 57), QPoint(45, 82)})
            QCOMPARE(qAlpha(face.pixel(inside)), 0);
        // A point outside the openings must be at least partly opaque, or a completely clear
        // picture would pass the test.
        QVERIFY(qAlpha(face.pixel(45, 30)) > 0);
    }
};

QTEST_GUILESS_MAIN(TestProjectImages)
#include "tst_projectimages.moc"
