#include "app/RunningCopy.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestRunningCopy : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        mFolder.reset(new QTemporaryDir);
        QVERIFY(mFolder->isValid());
        mName = mFolder->filePath("kestrova.socket");
        mOpened.clear();
    }

    void runningCopyOpensTheHandedPaths()
    {
        RunningCopy running(Recorder());
        QVERIFY(running.Listen(mName));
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
        QFile stale(mName);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        RunningCopy running(Recorder());
        QVERIFY(running.Listen(mName));
        QVERIFY(RunningCopy::HandOver({"/b.RM4"}, mName));
        QTRY_COMPARE(mOpened, QStringList{"/b.RM4"});
    }

private:
    RunningCopy::OpenDocument Recorder()
    {
        return [this](const QString &path) { mOpened << path; };
    }

    std::unique_ptr<QTemporaryDir> mFolder;
    QString mName;
    QStringList mOpened;
};

QTEST_GUILESS_MAIN(TestRunningCopy)
#include "tst_runningcopy.moc"
