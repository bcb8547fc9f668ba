#include "rm4/file/Rm4Sections.h"

#include <QtTest>

// The backup name beside a program file, and its line ends made CR LF.
class TestRm4Sections : public QObject
{
    Q_OBJECT
private slots:
    void backupName_data();
    void backupName();
    void lineEndsBecomeCrLf();
    void aFileOfMarksAloneHoldsNothing();
};

void TestRm4Sections::backupName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("backup");
    QTest::newRow("upper") << "PROG.RM4" << "PROGx.RM4";
    QTest::newRow("lower") << "prog.rm4" << "progx.RM4";
    QTest::newRow("first only") << "A.RM4.RM4" << "Ax.RM4.RM4";
    QTest::newRow("no extension: no backup, never the file itself") << "PROG.TXT" << "";
}

void TestRm4Sections::backupName()
{
    QFETCH(QString, file);
    QFETCH(QString, backup);
    QCOMPARE(Rm4Sections::BackupName(file), backup);
}

void TestRm4Sections::lineEndsBecomeCrLf()
{
    // CRs before an LF are one line end; CRs alone are one each.
    QCOMPARE(Rm4Sections::WithCrLf(QStringLiteral("a\rb\nc\r\nd\n\re\r\r\nf\r\r")),
             QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne\r\nf\r\n\r\n"));
    // A CR just before a "<medit>" stays: a line end there would make the
    // line a section's first.
    QCOMPARE(Rm4Sections::WithCrLf(QStringLiteral("beta\r\n\r<medit>\r\ngamma\n")),
             QStringLiteral("beta\r\n\r<medit>\r\ngamma\r\n"));
    QCOMPARE(Rm4Sections::WithCrLf(QStringLiteral("beta\n\n<medit>\n")), QStringLiteral("beta\r\n\r\n<medit>\r\n"));
}

void TestRm4Sections::aFileOfMarksAloneHoldsNothing()
{
    QVERIFY(Rm4Sections::HoldsNothing(QByteArray()));
    QVERIFY(Rm4Sections::HoldsNothing("\xEF\xBB\xBF\xEF\xBB\xBF"));
    QVERIFY(!Rm4Sections::HoldsNothing("\xEF\xBB\xBF\r\n"));
}

QTEST_APPLESS_MAIN(TestRm4Sections)
#include "tst_rm4sections.moc"
