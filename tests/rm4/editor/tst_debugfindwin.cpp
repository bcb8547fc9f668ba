/*
 * Drives the window that searches a card folder for programs without an END block and shows a
 * count of found/read. A click on StartPB starts FndTmr, each tick reads one program, and the tick
 * that ends the search puts the list of names above the count. RunTicks calls the tick handler by
 * hand, so that the text after each step can be compared. The window and the globals outlive a
 * single test, so init and cleanup reset both and empty the card folder.
 */
#include "../file/Rm4TestFiles.h"
#include "rm4/editor/DebugFindWin.h"

#include "common/GlobalState.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QByteArray kWithEnd = "<medit>\r\n\t<block name=\"END\" type=\"4\" xpos=\"0\"/>\r\n</medit>\r\n";
const QByteArray kWithoutEnd = "<medit>\r\n\t<block name=\"\" type=\"3\" xpos=\"0\"/>\r\n</medit>\r\n";

// Runs the ticks the timer would run, recording what each one shows.
QStringList RunTicks(DebugFindWin *win, int limit = 100)
{
    QStringList shown;
    // The limit ends the loop if the timer never stops, so a search that does not finish gives a
    // wrong list instead of a hang.
    while (win->FndTmr->isActive() && limit-- > 0) {
        win->FndTmr_Action();
        shown << win->fta->toPlainText();
    }
    return shown;
}

} // namespace

class TestDebugFindWin : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetGlobals();
        QVERIFY(mCard.isValid());
        Globals().HartFolder = mCard.path();
    }
    void cleanup()
    {
        if (DebugFindWin *win = DebugFindWin::OpenInstance()) {
            win->close();
            QVERIFY(!DebugFindWin::IsOpen());
        }
        // mCard is made once for all tests, and removeRecursively deletes the folder itself as
        // well, so it has to be created again for the next test.
        QDir(mCard.path()).removeRecursively();
        QDir().mkpath(mCard.path());
        ResetGlobals();
    }

    void oneInstanceTitledFind()
    {
        DebugFindWin *win = DebugFindWin::Instance();
        QVERIFY(win->isVisible());
        QCOMPARE(win->windowTitle(), QString("Find"));
        QCOMPARE(DebugFindWin::Instance(), win);
        QCOMPARE(win->centralWidget()->size(), QSize(600, 400));
    }

    // A good program, one without END, an unreadable file and a link loop.
    void listsProgramsWithoutEnd()
    {
        const QDir root(mCard.path());
        QVERIFY(root.mkpath("voice"));
        QVERIFY(WriteFile(root.filePath("A.RM4"), kWithEnd));
        QVERIFY(WriteFile(root.filePath("B.RM4"), kWithoutEnd));
        QVERIFY(WriteFile(root.filePath("voice/C.RM4"), kWithEnd));
        // The target does not exist, so the name is found in the folder but cannot be opened. Such
        // a file raises the read count but not the found count.
        QVERIFY(QFile::link(root.filePath("nowhere"), root.filePath("D.RM4")));
        // Leads back to the card root. If the search went round through it, the programs would be
        // counted again and the total would pass 4.
        QVERIFY(QFile::link(mCard.path(), root.filePath("voice/loop")));

        DebugFindWin *win = DebugFindWin::Instance();
        win->fta->setPlainText("previous run");
        QTest::mouseClick(win->StartPB, Qt::LeftButton);
        // The click alone leaves the old text in place; the first tick replaces it.
        QCOMPARE(win->fta->toPlainText(), QString("previous run"));
        QVERIFY(win->FndTmr->isActive());
        QCOMPARE(win->FndTmr->interval(), 10);

        const QStringList shown = RunTicks(win);
        // Four programs take four ticks. B.RM4 is the third one read and turns 0/2 into 1/3; D.RM4
        // makes it 1/4, and only this last tick shows names.
        QCOMPARE(shown, (QStringList{"0/1", "0/2", "1/3", "B.RM4\nD.RM4 (unreadable)\n1/4"}));
        QVERIFY(!win->FndTmr->isActive());
    }

    void runsOnItsTimer()
    {
        QVERIFY(WriteFile(QDir(mCard.path()).filePath("B.RM4"), kWithoutEnd));
        QVERIFY(WriteFile(QDir(mCard.path()).filePath("C.RM4"), kWithEnd));
        DebugFindWin *win = DebugFindWin::Instance();
        QTest::mouseClick(win->StartPB, Qt::LeftButton);
        // QTRY_COMPARE keeps the event loop running, so here the timer itself must call the
        // handler, which RunTicks would not prove.
        QTRY_COMPARE(win->fta->toPlainText(), QString("B.RM4\n1/2"));
    }

    void stopKeepsWhatWasFound()
    {
        const QDir root(mCard.path());
        for (const char *name : {"A.RM4", "B.RM4", "C.RM4", "E.RM4"})
            QVERIFY(WriteFile(root.filePath(name), kWithoutEnd));

        DebugFindWin *win = DebugFindWin::Instance();
        QTest::mouseClick(win->StartPB, Qt::LeftButton);
        win->FndTmr_Action();
        win->FndTmr_Action();
        QTest::mouseClick(win->StopPB, Qt::LeftButton);
        // Stop does not end the timer at once: one more tick lists the two files found so far and
        // reads no further one, hence a single entry with 2/2.
        QCOMPARE(RunTicks(win), QStringList{"A.RM4\nB.RM4\n2/2"});
        QCOMPARE(win->mScan.mFndFile.size(), 2);

        QTest::mouseClick(win->StartPB, Qt::LeftButton);
        QCOMPARE(win->fta->toPlainText(), QString("A.RM4\nB.RM4\n2/2"));
        // The second run starts from nothing. Had it gone on from the stopped one, the count would
        // not be 4/4 with each name listed once.
        QCOMPARE(RunTicks(win).last(), QString("A.RM4\nB.RM4\nC.RM4\nE.RM4\n4/4"));
    }

    void nothingToRead_data()
    {
        QTest::addColumn<bool>("cardKnown");
        QTest::newRow("no card root") << false;
        QTest::newRow("card without programs") << true;
    }
    void nothingToRead()
    {
        QFETCH(bool, cardKnown);
        // The card holds a file in both rows, but not a program, so the second row tests the
        // choice of files and not an empty folder.
        QVERIFY(WriteFile(QDir(mCard.path()).filePath("STARTUP.XML"), "<x/>"));
        if (!cardKnown)
            Globals().HartFolder.clear();
        DebugFindWin *win = DebugFindWin::Instance();
        win->fta->setPlainText("kept");
        QTest::mouseClick(win->StartPB, Qt::LeftButton);
        QVERIFY(!win->FndTmr->isActive());
        QCOMPARE(win->fta->toPlainText(), QString("kept"));
    }

private:
    QTemporaryDir mCard;
};

QTEST_MAIN(TestDebugFindWin)
#include "tst_debugfindwin.moc"
