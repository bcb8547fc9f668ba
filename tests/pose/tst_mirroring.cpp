/*
 * Checks the pose mirroring functions by calling them directly: MirrorMenu, whose result is
 * flattened to one string for comparison, and ApplyMirrorCommand, which changes a set of slider
 * positions in place and returns whether it ran the tag. The two are tied by tags: the numbers
 * expected in the menu strings are the ones the later tests pass as commands. Servo IDs count from
 * 1 and slots from 0, so ID 4 is slot 3. A slider position is angle * direction + 1500, and a
 * mirrored angle changes its sign.
 */
#include "PoseTestTables.h"

#include <QtTest>

#include <limits>

namespace {

// The menu as "caption:tag" items, separators as "-".
QString MenuText(int clickedSlot)
{
    // A separator adds its bare caption, so the expected strings also fix where the dividers fall.
    QStringList items;
    for (const MirrorMenuItem &item : MirrorMenu(clickedSlot))
        items << (item.IsSeparator() ? item.caption : item.caption + u':' + QString::number(item.tag));
    return items.join(QStringLiteral(", "));
}

// Closes the menu in every row, so unlike the arm and leg blocks below it has no trailing
// separator.
const QString kWholeBody = QStringLiteral(
    "Right => Left:101, Right <= Left:102, Right <> Left:103, -, Right=Home:106, Left=Home:107");
// The block for a click anywhere but on the right arm, where the home item is the left one, 207;
// the right arm's row spells out its own with 206.
const QString kArmsLeftHome = QStringLiteral(
    "RightArm => LeftArm:201, RightArm <= LeftArm:202, RightArm <> LeftArm:203, LeftArm=Home:207, -");
const QString kLegsLeftHome = QStringLiteral(
    "RightLegs => LeftLegs:301, RightLegs <= LeftLegs:302, RightLegs <> LeftLegs:303, LeftLegs=Home:307, -");

// 1500 is angle 0 for either direction, so a centred servo mirrors to itself.
SliderPositions Centred()
{
    SliderPositions positions;
    positions.fill(1500);
    return positions;
}

} // namespace

class TestMirroring : public QObject
{
    Q_OBJECT
private slots:
    void menu_data()
    {
        QTest::addColumn<int>("clickedId");
        QTest::addColumn<QString>("menu");
        QTest::newRow("right leg 3") << 3
            << "ID3 => ID8:901, ID3 <= ID8:902, ID3 <> ID8:903, ID3=Home:906, -, "
               "RightLegs => LeftLegs:301, RightLegs <= LeftLegs:302, RightLegs <> LeftLegs:303, "
               "RightLegs=Home:306, -, " + kWholeBody;
        QTest::newRow("left leg 8") << 8
            << "ID3 => ID8:901, ID3 <= ID8:902, ID3 <> ID8:903, ID8=Home:907, -, " + kLegsLeftHome + ", "
               + kWholeBody;
        QTest::newRow("right arm 17") << 17
            << "ID17 => ID20:901, ID17 <= ID20:902, ID17 <> ID20:903, ID17=Home:906, -, "
               "RightArm => LeftArm:201, RightArm <= LeftArm:202, RightArm <> LeftArm:203, "
               "RightArm=Home:206, -, " + kWholeBody;
        QTest::newRow("left arm 20") << 20
            << "ID17 => ID20:901, ID17 <= ID20:902, ID17 <> ID20:903, ID20=Home:907, -, " + kArmsLeftHome
               + ", " + kWholeBody;
        // An unpaired servo with a home item gets a tag of its own, 908, and no copy or swap
        // items; IDs 1 and 24 get the same menu as the background.
        QTest::newRow("neck 13") << 13
            << "ID13=Home:908, -, " + kArmsLeftHome + ", " + kLegsLeftHome + ", " + kWholeBody;
        QTest::newRow("unpaired 1") << 1 << kArmsLeftHome + ", " + kLegsLeftHome + ", " + kWholeBody;
        QTest::newRow("unpaired 24") << 24 << kArmsLeftHome + ", " + kLegsLeftHome + ", " + kWholeBody;
        QTest::newRow("background") << 0 << kArmsLeftHome + ", " + kLegsLeftHome + ", " + kWholeBody;
    }
    void menu()
    {
        QFETCH(int, clickedId);
        QFETCH(QString, menu);
        // The background's ID 0 becomes slot -1, which stands for no servo clicked.
        QCOMPARE(MenuText(clickedId - 1), menu);
    }

    void copyMirrorsTheAngle()
    {
        SliderPositions positions = Centred();
        positions[3] = 1800; // ID 4, direction -1: angle -300
        QVERIFY(ApplyMirrorCommand(901, 3, positions, DefaultPoseTables()));
        QCOMPARE(positions[8], 1800); // ID 9, direction +1: angle 300
        QCOMPARE(positions[3], 1800);
    }

    void swapUsesTheFormerValues()
    {
        // Copying one side and then reading it back for the other would leave both at 1600, or
        // both at 1800, depending on the order; the swap has to read both first.
        SliderPositions positions = Centred();
        positions[3] = 1800; // ID 4: angle -300
        positions[8] = 1600; // ID 9: angle 100
        QVERIFY(ApplyMirrorCommand(903, 8, positions, DefaultPoseTables()));
        QCOMPARE(positions[3], 1600); // angle -100
        QCOMPARE(positions[8], 1800); // angle 300
    }

    void homeCommandsTouchOnlyTheirHalf()
    {
        const MirrorTables tables = DefaultPoseTables();
        SliderPositions positions = Centred();
        // A home angle of 0 lands on 1500, so the sliders start elsewhere to make a homed one
        // distinguishable from an untouched one.
        positions.fill(1234);
        QVERIFY(ApplyMirrorCommand(106, -1, positions, tables));
        for (int id = 1; id <= kServoSlotCount; ++id) {
            const int slot = id - 1;
            const bool rightHalf = (id >= 2 && id <= 6) || (id >= 16 && id <= 18);
            const int expected = rightHalf ? tables.home[slot] * tables.direction[slot] + 1500 : 1234;
            QCOMPARE(positions[slot], expected);
        }
    }

    void singleHomeMovesOnlyTheClickedServo()
    {
        const MirrorTables tables = DefaultPoseTables();
        SliderPositions positions;
        positions.fill(1234);
        QVERIFY(ApplyMirrorCommand(907, 6, positions, tables)); // ID7=Home
        // Runs on the result of the command before it, so the loop also shows that ID 7 kept its
        // home position.
        QVERIFY(ApplyMirrorCommand(908, 12, positions, tables)); // ID13=Home
        for (int slot = 0; slot < kServoSlotCount; ++slot) {
            const bool homed = slot == 6 || slot == 12;
            QCOMPARE(positions[slot], homed ? tables.home[slot] * tables.direction[slot] + 1500 : 1234);
        }
    }

    // HomeData01.txt is edited by hand and read saturating: a home angle at
    // the integer limit puts the slider at the matching end of its travel.
    void homeAtTheIntegerLimitsStaysOnItsSide_data()
    {
        QTest::addColumn<int>("home");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("position");
        // Adding 1500 to the largest int, or negating the smallest, does not fit an int; the
        // result must still end at 0 or 3000 on the correct side, not wrap to the other.
        QTest::newRow("max, +1") << std::numeric_limits<int>::max() << 1 << 3000;
        QTest::newRow("max, -1") << std::numeric_limits<int>::max() << -1 << 0;
        QTest::newRow("min, +1") << std::numeric_limits<int>::min() << 1 << 0;
        QTest::newRow("min, -1") << std::numeric_limits<int>::min() << -1 << 3000;
    }
    void homeAtTheIntegerLimitsStaysOnItsSide()
    {
        QFETCH(int, home);
        QFETCH(int, direction);
        QFETCH(int, position);
        MirrorTables tables = DefaultPoseTables();
        tables.home[4] = home;           // ID 5, right leg
        tables.direction[4] = direction;
        tables.home[12] = home;          // ID 13, unpaired
        tables.direction[12] = direction;
        SliderPositions positions;
        positions.fill(1234);
        // The same limits go through both routes, a half-body home for ID 5 and a single home for
        // ID 13.
        QVERIFY(ApplyMirrorCommand(106, -1, positions, tables));
        QCOMPARE(positions[4], position);
        QVERIFY(ApplyMirrorCommand(908, 12, positions, tables));
        QCOMPARE(positions[12], position);
    }

    void unknownTagsChangeNothing()
    {
        SliderPositions positions = Centred();
        // Off centre on purpose: with every slider at 1500 a copy or swap run by mistake would
        // change nothing and go unnoticed.
        positions[1] = 1700;
        const SliderPositions before = positions;
        QVERIFY(!ApplyMirrorCommand(901, 0, positions, DefaultPoseTables())); // ID 1 has no pair
        QVERIFY(!ApplyMirrorCommand(0, 3, positions, DefaultPoseTables()));
        QVERIFY(ApplyMirrorCommand(105, 3, positions, DefaultPoseTables())); // runs, changes nothing
        QCOMPARE(positions, before);
    }
};

// No application object is created; the tests only call functions on values and need no event
// loop.
QTEST_APPLESS_MAIN(TestMirroring)
#include "tst_mirroring.moc"
