#include "rm4/model/MEditClass.h"
#include "rm4/model/ServoEnables.h"

#include <QtTest>

// Enable texts are kept only once one is set; a block without them must
// compare, copy and write exactly as one whose texts are all empty.
class TestServoEnables : public QObject
{
    Q_OBJECT
private slots:
    void unsetEqualsAllEmpty();
    void any_data();
    void any();
    void copiesAreDeep();
    void moveKeepsTheTexts();
    void blockWithEmptyTextsWritesAsOneWithout();
};

void TestServoEnables::unsetEqualsAllEmpty()
{
    const ServoEnables unset;
    ServoEnables empty{ServoEnables::Values{}};
    QVERIFY(unset == empty);
    QVERIFY(empty == unset);
    ServoEnables touched;
    touched[7]; // reaching a text for writing sets nothing visible
    QVERIFY(touched == unset);
    QVERIFY(unset[24].isEmpty());
    QVERIFY(unset[0].isEmpty());

    touched[7] = QStringLiteral("1");
    QVERIFY(!(touched == unset));
    QVERIFY(!(unset == touched));
    // Index 0 is not a servo, but a text there is still a difference.
    ServoEnables zero;
    zero[0] = QStringLiteral("1");
    QVERIFY(!(zero == unset));
}

void TestServoEnables::any_data()
{
    QTest::addColumn<int>("servo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("any");
    QTest::newRow("unset") << -1 << QString() << false;
    QTest::newRow("servo 0 is not a servo") << 0 << QStringLiteral("1") << false;
    QTest::newRow("servo 1") << 1 << QStringLiteral("1") << true;
    QTest::newRow("servo 24") << 24 << QStringLiteral("0") << true;
    QTest::newRow("set back to empty") << 12 << QString() << false;
}

void TestServoEnables::any()
{
    QFETCH(int, servo);
    QFETCH(QString, text);
    ServoEnables enables;
    if (servo >= 0)
        enables[servo] = text;
    QTEST(enables.Any(), "any");
}

void TestServoEnables::copiesAreDeep()
{
    ServoEnables original;
    original[3] = QStringLiteral("1");
    ServoEnables copy(original);
    copy[3] = QStringLiteral("0");
    copy[5] = QStringLiteral("1");
    QCOMPARE(original[3], QStringLiteral("1"));
    QVERIFY(original[5].isEmpty());

    ServoEnables assigned;
    assigned = original;
    QVERIFY(assigned == original);
    assigned[3].clear();
    QCOMPARE(original[3], QStringLiteral("1"));
    QVERIFY(!assigned.Any());

    // Assigning an unset one drops the texts.
    assigned = ServoEnables();
    original = assigned;
    QVERIFY(!original.Any());
    QVERIFY(original == ServoEnables());

    // A block copy (the clipboard keeps one) shares nothing either.
    MEditClass block;
    block.mEnable[9] = QStringLiteral("1");
    const auto duplicate = block.Duplicate();
    duplicate->mEnable[9] = QStringLiteral("0");
    QCOMPARE(block.mEnable[9], QStringLiteral("1"));
}

void TestServoEnables::moveKeepsTheTexts()
{
    ServoEnables from;
    from[2] = QStringLiteral("1");
    ServoEnables to(std::move(from));
    QCOMPARE(to[2], QStringLiteral("1"));
    QVERIFY(to.Any());
}

void TestServoEnables::blockWithEmptyTextsWritesAsOneWithout()
{
    MEditClass plain(QStringLiteral("P"), kBlockPose, 1, 2);
    MEditClass touched = plain;
    for (int servo = 0; servo <= kServoNumberCount; ++servo)
        touched.mEnable[servo] = QString();
    QCOMPARE(touched.MakeBlockData(), plain.MakeBlockData());
    QVERIFY(!plain.MakeBlockData().contains(QStringLiteral("servoenable")));
    touched.mEnable[1] = QStringLiteral("1");
    QVERIFY(touched.MakeBlockData().contains(QStringLiteral("<servoenable size=\"0\"")));
}

QTEST_MAIN(TestServoEnables)
#include "tst_servoenables.moc"
