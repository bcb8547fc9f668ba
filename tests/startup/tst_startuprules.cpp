/*
 * Checks how the offset field limits and steps typed text, and how a chosen motion file becomes a
 * path relative to the card folder. Qt Test calls each _data slot before the slot it is named for,
 * then runs that slot once per row, fetching the columns by name. The link case builds a real
 * folder tree of its own, since a link has to exist to be followed.
 */
#include "startup/InitialMotionPath.h"
#include "startup/OffsetRule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The offset field's limits and arrows, and the initial motion's path.
class TestStartupRules : public QObject
{
    Q_OBJECT
private slots:
    void offsetRule_data();
    void offsetRule();
    void stepping_data();
    void stepping();
    void initialMotionPath_data();
    void initialMotionPath();
    void initialMotionPathThroughALink();
};

void TestStartupRules::offsetRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("above") << "1000" << "999";
    QTest::newRow("below") << "-1000" << "-999";
    QTest::newRow("far above") << "99999999999999" << "999";
    QTest::newRow("fraction rounds half away") << "12.7" << "13";
    QTest::newRow("half") << "-2.5" << "-3";
    QTest::newRow("limit") << "999" << "999";
    QTest::newRow("number then letters") << "12abc" << "12abc";
    QTest::newRow("letters") << "abc" << "abc";
    QTest::newRow("lone minus") << "-" << "-";
    QTest::newRow("empty") << "" << "";
    // 999.6 would round to 1000, so the limit has to hold after rounding too.
    QTest::newRow("fraction beyond the limit") << "999.6" << "999";
    // Read as Save reads it: "&h" is a number here too.
    QTest::newRow("&h beyond the limit") << "&h3E8" << "999";
    QTest::newRow("&h below the limit, blank before") << " &h3E7" << " &h3E7";
}

void TestStartupRules::offsetRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // Nothing comes back when the text may stay, so value_or falls back to what was typed. For
    // rows with equal columns the last check also proves that no replacement is offered.
    const std::optional<QString> replacement = OffsetReplacement(typed);
    QCOMPARE(replacement.value_or(typed), shown);
    // A replaced text settles at once: the rule leaves it alone.
    QVERIFY(!OffsetReplacement(shown).has_value());
}

void TestStartupRules::stepping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("shown");
    QTest::newRow("up") << "5" << 1 << "6";
    QTest::newRow("down through zero") << "0" << -1 << "-1";
    QTest::newRow("up on letters") << "abc" << 1 << "1";
    QTest::newRow("up at the limit") << "999" << 1 << "999";
    QTest::newRow("down at the limit") << "-999" << -1 << "-999";
    // The leading 2.5 counts and the letters do not: 2.5 - 1 = 1.5 rounds to 2, and rounding first
    // gives 3 - 1 = 2 as well.
    QTest::newRow("fraction") << "2.5abc" << -1 << "2";
    QTest::newRow("&h, not letters") << "&h10" << 1 << "17";
    QTest::newRow("&h at the limit") << "&h3E7" << 1 << "999";
}

void TestStartupRules::stepping()
{
    QFETCH(QString, text);
    QFETCH(int, delta);
    const QString stepped = SteppedOffset(text, delta);
    // The stepped text passes through the limit rule before the comparison, so a step up from 999
    // ends at 999 whether SteppedOffset stops there itself or returns 1000.
    QTEST(OffsetReplacement(stepped).value_or(stepped), "shown");
}

void TestStartupRules::initialMotionPath_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    const QString card = QStringLiteral("/media/user/CARD");
    QTest::newRow("in a folder") << card << "/media/user/CARD/motion/walk.RM4" << "motion/walk.RM4";
    QTest::newRow("at the root") << card << "/media/user/CARD/init.RM4" << "init.RM4";
    QTest::newRow("folder given with a slash") << card + "/" << "/media/user/CARD/init.RM4" << "init.RM4";
    QTest::newRow("other volume") << card << "/mnt/other/x.RM4" << "/mnt/other/x.RM4";
    QTest::newRow("card path further in")
        << card << "/home/user/media/user/CARD/x.RM4" << "/home/user/media/user/CARD/x.RM4";
    // A plain prefix test would take CARD2 for the card; the match has to end at a folder
    // boundary.
    QTest::newRow("sibling with a longer name") << card << "/media/user/CARD2/x.RM4" << "/media/user/CARD2/x.RM4";
    QTest::newRow("other folder in another case") << card << "/media/user/card/x.RM4" << "/media/user/card/x.RM4";
    QTest::newRow("dot segments") << card << "/media/user/CARD/./motion/../init.RM4" << "init.RM4";
}

void TestStartupRules::initialMotionPath()
{
    QFETCH(QString, card);
    QFETCH(QString, chosen);
    QTEST(InitialMotionPath(card, chosen), "path");
}

void TestStartupRules::initialMotionPathThroughALink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("card/motion")));
    QFile program(dir.filePath(QStringLiteral("card/motion/walk.RM4")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();
    // QFile::link takes the target first, so mounted points to card. The folder is then given as
    // mounted and the file by its real path, so the relative path appears once the link is
    // resolved.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("card")), dir.filePath(QStringLiteral("mounted"))));
    QCOMPARE(InitialMotionPath(dir.filePath(QStringLiteral("mounted")),
                               dir.filePath(QStringLiteral("card/motion/walk.RM4"))),
             QStringLiteral("motion/walk.RM4"));
}

QTEST_APPLESS_MAIN(TestStartupRules)
#include "tst_startuprules.moc"
