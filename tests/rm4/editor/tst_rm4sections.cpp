#include "rm4/editor/Rm4Sections.h"

#include <QtTest>

// How a program file divides into sections, and the backup name beside it.
class TestRm4Sections : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void backupName_data();
    void backupName();
    void lineEndsBecomeCrLf();
    void offsetsAsRead();
};

void TestRm4Sections::split_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("pieces");

    const QByteArray h = "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n";
    const QByteArray b = "<medit>\r\n\t<block name=\"\" type=\"3\"/>\r\n</medit>\r\n";
    const QByteArray eof = "<wait size=\"1\" adr=\"0x0b43\"/>";
    QTest::newRow("two sections") << h + "\r\n\r\n" + b + "\r\n\r\n"
                                  << QList<QByteArray>{h, b + "\r\n\r\n"};
    QTest::newRow("three empty lines: the earlier piece keeps one")
        << h + "\r\n\r\n\r\n" + b << QList<QByteArray>{h + "\r\n", b};
    QTest::newRow("a <medit> after a single line end stays inside")
        << h + b << QList<QByteArray>{h + b};
    QTest::newRow("upper-case <MEDIT> does not divide")
        << h + "\r\n\r\n<MEDIT>\r\n" << QList<QByteArray>{h + "\r\n\r\n<MEDIT>\r\n"};
    QTest::newRow("LF line ends: one piece")
        << QByteArray("<medit>\n\n\n<medit>\n") << QList<QByteArray>{"<medit>\n\n\n<medit>\n"};
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{QByteArray()};
    QTest::newRow("end marker becomes its own piece")
        << h + "\r\n\r\n" + b + "\r\n\r\n" + eof + "\r\n\r\n\r\n"
        << QList<QByteArray>{h, b, eof + "\r\n\r\n\r\n"};
    QTest::newRow("text after a second end marker is dropped")
        << h + "\r\n\r\n" + b + "\r\n\r\n" + eof + "\r\n\r\n" + eof + "junk"
        << QList<QByteArray>{h, b, eof};
    QTest::newRow("end marker in the header piece of a file without blocks")
        << h + "\r\n\r\n" + eof << QList<QByteArray>{h, eof};
}

void TestRm4Sections::split()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, pieces);
    QCOMPARE(Rm4Sections::Split(text), pieces);
}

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
    // Read the other way, each CR before the last one's LF is a line end.
    QList<Rm4Sections::Shift> shifts;
    QCOMPARE(Rm4Sections::AsWritten("a\r\r\nb\r\r\r\nc\r\n", &shifts, Rm4Sections::CrRun::LoneCrs),
             QByteArray("a\r\n\r\nb\r\n\r\n\r\nc\r\n"));
    QCOMPARE(Rm4Sections::OffsetAsRead(shifts, 5), 4);
    QCOMPARE(Rm4Sections::OffsetAsRead(shifts, 12), 9);
}

void TestRm4Sections::offsetsAsRead()
{
    QList<Rm4Sections::Shift> shifts;
    const QByteArray written = Rm4Sections::AsWritten("\xEF\xBB\xBF<a>\n<b>\r\r\n<c>", &shifts);
    QCOMPARE(written, QByteArray("<a>\r\n<b>\r\n<c>\r\n"));
    QCOMPARE(Rm4Sections::OffsetAsRead(shifts, 0), 3);
    QCOMPARE(Rm4Sections::OffsetAsRead(shifts, written.indexOf("<b>")), 7);
    QCOMPARE(Rm4Sections::OffsetAsRead(shifts, written.indexOf("<c>")), 13);
}

QTEST_APPLESS_MAIN(TestRm4Sections)
#include "tst_rm4sections.moc"
