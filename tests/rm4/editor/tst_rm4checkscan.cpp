/*
 * Walks real temporary folders and checks which program files are queued, how they are judged and
 * how the result is worded. FindData fills a queue of paths. TakeNext then hands out one path and
 * counts it, and Check reads that file and sorts it under lacking END, unreadable or neither. The
 * texts for progress and result are built from those counts, so the tests take and check files in
 * that order. HasEndBlock needs no scan object and is tried on bare byte strings.
 */
#include "../file/Rm4TestFiles.h"
#include "rm4/editor/Rm4CheckScan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QByteArray kWithEnd =
    "<medit>\r\n\t<block name=\"   END   \" type=\"4\" xpos=\"50\" ypos=\"800\"/>\r\n</medit>\r\n";
const QByteArray kWithoutEnd =
    "<medit>\r\n\t<block name=\"\" type=\"3\" xpos=\"50\" ypos=\"10\"/>\r\n</medit>\r\n";

// Reads everything queued, the way the window's timer does.
void ReadAll(Rm4CheckScan &scan)
{
    // TakeNext shortens the queue, which is what ends the loop; Check alone would leave HasQueued
    // true.
    while (scan.HasQueued())
        scan.Check(scan.TakeNext());
}

} // namespace

class TestRm4CheckScan : public QObject
{
    Q_OBJECT

private slots:
    void endBlockIsRecognised_data()
    {
        // A match needs a blank, type="4" in either case, and another blank. So type="4"/> fails
        // on the slash, a tab before the name fails, and type="41" fails because the closing quote
        // belongs to the match.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("hasEnd");
        QTest::newRow("end block") << kWithEnd << true;
        QTest::newRow("start block only") << kWithoutEnd << false;
        QTest::newRow("upper case attribute") << QByteArray("<block TYPE=\"4\" x/>") << true;
        QTest::newRow("no blank after the value") << QByteArray("<block type=\"4\"/>") << false;
        QTest::newRow("no blank before the name") << QByteArray("<block\ttype=\"4\" />") << false;
        QTest::newRow("other type") << QByteArray("<block type=\"41\" />") << false;
        // "終" is 8F 49; its second byte must not join the ASCII around it.
        QTest::newRow("after a double-byte name")
            << QByteArray("<block name=\"\x8F\x49\" type=\"4\" />") << true;
        QTest::newRow("attribute at the very end") << QByteArray("x type=\"4\" ") << true;
        QTest::newRow("cut short") << QByteArray(" type=\"4\"") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void endBlockIsRecognised()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, hasEnd);
        QCOMPARE(Rm4CheckScan::HasEndBlock(text), hasEnd);
    }

    // Depth first, names matched in any case, other names passed over, a
    // pipe never opened, and a folder link back to the root does not make
    // the walk endless.
    void walkQueuesProgramsOnly()
    {
        QTemporaryDir card;
        QVERIFY(card.isValid());
        const QDir root(card.path());
        QVERIFY(root.mkpath("sub/deeper"));
        QVERIFY(WriteFile(root.filePath("A.RM4"), kWithEnd));
        QVERIFY(WriteFile(root.filePath("prog.rm4"), kWithEnd));
        QVERIFY(WriteFile(root.filePath("prog.RM4.bak"), kWithEnd));
        QVERIFY(WriteFile(root.filePath("PROGx.RM4"), kWithEnd));
        QVERIFY(WriteFile(root.filePath("sub/deeper/D.RM4"), kWithEnd));
        QVERIFY(WriteFile(root.filePath("sub/E.RM4"), kWithEnd));
        QVERIFY(WriteFile(root.filePath("z.RM4"), kWithEnd));
        QVERIFY(QFile::link(card.path(), root.filePath("sub/loop")));
        // A folder whose name ends like a program must not be queued as a file.
        QVERIFY(root.mkdir("folder.RM4"));
        // Opening a pipe that has no writer blocks, so a walk or check that opened this one would
        // hang the test instead of failing it.
        QCOMPARE(mkfifo(QFile::encodeName(root.filePath("pipe.RM4")).constData(), 0600), 0);

        Rm4CheckScan scan;
        scan.FindData(card.path());

        QStringList names;
        for (const QString &path : scan.mFndFile)
            names << QDir(card.path()).relativeFilePath(path);
        // The order ignores case: "prog.rm4" comes before "PROGx.RM4" because a dot sorts before
        // x, while a comparison by case would swap them. The folder sub is walked at its own place
        // among the files, before z.RM4, and "deeper" precedes "E.RM4" inside it.
        QCOMPARE(names, (QStringList{"A.RM4", "prog.rm4", "PROGx.RM4", "sub/deeper/D.RM4",
                                     "sub/E.RM4", "z.RM4"}));
    }

    void readingListsFilesWithoutEnd()
    {
        QTemporaryDir card;
        QVERIFY(card.isValid());
        const QDir root(card.path());
        QVERIFY(WriteFile(root.filePath("A.RM4"), kWithEnd));
        QVERIFY(WriteFile(root.filePath("B.RM4"), kWithoutEnd));
        QVERIFY(WriteFile(root.filePath("C.RM4"), kWithEnd));

        Rm4CheckScan scan;
        scan.FindData(card.path());
        QStringList progress;
        while (scan.HasQueued()) {
            const QString path = scan.TakeNext();
            // The text is taken between TakeNext and Check, so the total already includes this
            // file but the lacking count does not. B.RM4 therefore shows 0/2 and raises the first
            // number to 1 only when C.RM4 is taken, giving 1/3.
            progress << scan.ProgressText();
            scan.Check(path);
        }
        QCOMPARE(progress, (QStringList{"0/1", "0/2", "1/3"}));
        QCOMPARE(scan.ResultText(), QString("B.RM4\n1/3"));
    }

    // A dangling link and a file gone before its turn are listed apart and
    // never counted as lacking END.
    void unreadableFilesAreListedApart()
    {
        QTemporaryDir card;
        QVERIFY(card.isValid());
        const QDir root(card.path());
        QVERIFY(WriteFile(root.filePath("B.RM4"), kWithoutEnd));
        QVERIFY(WriteFile(root.filePath("gone.RM4"), kWithoutEnd));
        QVERIFY(QFile::link(root.filePath("missing"), root.filePath("link.RM4")));

        Rm4CheckScan scan;
        scan.FindData(card.path());
        // The dangling link is queued as well: the walk goes by names and leaves it to Check to
        // find that a file can't be read.
        QCOMPARE(scan.mFndFile.size(), 3);
        QVERIFY(QFile::remove(root.filePath("gone.RM4")));
        ReadAll(scan);

        // Unreadable files raise the total but not the lacking count: one of three lacks END,
        // hence 1/3 as the last line.
        QCOMPARE(scan.mFndCnt, 1);
        QCOMPARE(scan.mTtlCnt, 3);
        QCOMPARE(scan.ResultText(),
                 QString("B.RM4\ngone.RM4 (unreadable)\nlink.RM4 (unreadable)\n1/3"));
    }

    void resetStartsAfresh()
    {
        QTemporaryDir card;
        QVERIFY(card.isValid());
        QVERIFY(WriteFile(QDir(card.path()).filePath("B.RM4"), kWithoutEnd));
        Rm4CheckScan scan;
        scan.FindData(card.path());
        ReadAll(scan);
        // The second walk fills the queue again, so Reset has waiting files to drop as well as the
        // counts and names of the first reading.
        scan.FindData(card.path());
        scan.Reset();
        QVERIFY(!scan.HasQueued());
        QCOMPARE(scan.ResultText(), QString("0/0"));
    }
};

QTEST_GUILESS_MAIN(TestRm4CheckScan)
#include "tst_rm4checkscan.moc"
