/*
 * Checks how a newly started copy passes file paths to the copy already running, through a socket
 * at an agreed name. RunningCopy listens there and calls the function it was given for each path;
 * HandOver is the sending side and returns whether a listener took them. Both sides share one
 * process here, so results are awaited with QTRY_COMPARE, which keeps the event loop turning.
 */
#include "app/RunningCopy.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>

class TestRunningCopy : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        mFolder.reset(new QTemporaryDir);
        QVERIFY(mFolder->isValid());
        // A socket name inside the fresh folder keeps the tests apart from each other and from an
        // installed copy.
        mName = mFolder->filePath("kestrova.socket");
        mOpened.clear();
    }

    void runningCopyOpensTheHandedPaths()
    {
        RunningCopy running(Recorder());
        QVERIFY(running.Listen(mName));
        // The last path holds a line break, so a hand-over that parted paths by lines would split
        // it in two.
        const QStringList paths{"/card/Motion/W1.RM4", "/card/with space/ü.RM4", "/card/line\nbreak.RM4"};
        QVERIFY(RunningCopy::HandOver(paths, mName));
        QTRY_COMPARE(mOpened, paths);
    }

    void noRunningCopyTakesNothing()
    {
        QVERIFY(!RunningCopy::HandOver({"/card/W1.RM4"}, mName));
    }

    void secondCopyDoesNotTakeTheSocketOver()
    {
        RunningCopy first(Recorder());
        QVERIFY(first.Listen(mName));
        RunningCopy second([](const QString &) { QFAIL("the second copy opened a path"); });
        QVERIFY(!second.Listen(mName));
        QVERIFY(RunningCopy::HandOver({"/a.RM4"}, mName));
        QTRY_COMPARE(mOpened, QStringList{"/a.RM4"});
    }

    void socketLeftByACrashedCopyIsReplaced()
    {
        // An ordinary file takes the place of the abandoned socket: the name is occupied but
        // nobody answers.
        QFile stale(mName);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        RunningCopy running(Recorder());
        QVERIFY(running.Listen(mName));
        QVERIFY(RunningCopy::HandOver({"/b.RM4"}, mName));
        QTRY_COMPARE(mOpened, QStringList{"/b.RM4"});
    }

    // Opening a path may run a message box's event loop, which delivers the
    // socket's later signals and further hand-overs: those wait until that
    // open returns, then open in the order handed, each once, never one
    // inside another.
    void pathsHandedWhileOneOpensWaitTheirTurn_data()
    {
        QTest::addColumn<QList<QStringList>>("handOvers"); // the rest come while the first path opens
        QTest::newRow("one hand-over of several paths") << QList<QStringList>{{"/a.RM4", "/b.RM4", "/c.RM4"}};
        QTest::newRow("more hand-overs while the first path opens")
            << QList<QStringList>{{"/a.RM4", "/b.RM4"}, {"/c.RM4"}, {"/d.RM4", "/e.RM4"}};
        QTest::newRow("the same path handed again") << QList<QStringList>{{"/a.RM4"}, {"/a.RM4"}};
    }
    void pathsHandedWhileOneOpensWaitTheirTurn()
    {
        QFETCH(QList<QStringList>, handOvers);
        int opening = 0;
        int mostOpening = 0;
        RunningCopy running([&](const QString &path) {
            // Counts the opens in progress; a nested open would raise the peak to 2.
            mostOpening = std::max(mostOpening, ++opening);
            mOpened << path;
            // Only the first open sends the rest, otherwise each open would hand them over again.
            if (mOpened.size() == 1) {
                for (const QStringList &later : handOvers.mid(1))
                    QVERIFY(RunningCopy::HandOver(later, mName));
            }
            QEventLoop box;
            QTimer::singleShot(kBoxOpenMs, &box, &QEventLoop::quit);
            box.exec();
            --opening;
        });
        QVERIFY(running.Listen(mName));
        QVERIFY(RunningCopy::HandOver(handOvers.constFirst(), mName));
        QStringList all;
        for (const QStringList &paths : std::as_const(handOvers))
            all << paths;
        QTRY_COMPARE(mOpened, all);
        // Waits 40 ms more, because a path opened twice would show up only after the list had
        // already matched.
        QTest::qWait(2 * kBoxOpenMs);
        QCOMPARE(mOpened, all);
        QCOMPARE(mostOpening, 1);
    }

private:
    RunningCopy::OpenDocument Recorder()
    {
        return [this](const QString &path) { mOpened << path; };
    }

    static constexpr int kBoxOpenMs = 20;

    std::unique_ptr<QTemporaryDir> mFolder;
    QString mName;
    QStringList mOpened;
};

QTEST_GUILESS_MAIN(TestRunningCopy)
#include "tst_runningcopy.moc"
