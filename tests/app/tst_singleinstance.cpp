/*
 * Exercises SingleInstance through window classes of its own: Instance() creates or returns the
 * one window, while IsOpen() and OpenInstance() report on it. FlaggedWin also supplies an
 * OpenFlag() and can refuse to close, and PlainWin supplies neither, so the tests see both uses.
 * The instance and the flag are static and outlast a test, so cleanup() deletes what is left
 * before the next one starts.
 */
#include "app/SingleInstance.h"

#include <QCloseEvent>
#include <QWidget>
#include <QtTest>

namespace {

class FlaggedWin : public QWidget, public SingleInstance<FlaggedWin>
{
public:
    // The flag is a function-local static, so it outlives every window and still shows what
    // closing or deleting one did to it.
    static bool &OpenFlag()
    {
        static bool open = false;
        return open;
    }
    bool mRefuseClose = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (mRefuseClose)
            event->ignore();
        else
            event->accept();
    }
};

class PlainWin : public QWidget, public SingleInstance<PlainWin>
{
};

void DeletePending()
{
    // Deferred deletes wait for an event loop. A null receiver delivers them at once to whichever
    // objects have one pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        delete FlaggedWin::OpenInstance();
        delete PlainWin::OpenInstance();
        DeletePending();
    }

    void createsOneVisibleWindowAndFlagsIt()
    {
        QVERIFY(!FlaggedWin::IsOpen());
        QVERIFY(!FlaggedWin::OpenFlag());
        FlaggedWin *first = FlaggedWin::Instance();
        QVERIFY(first->isVisible());
        QVERIFY(FlaggedWin::OpenFlag());
        QCOMPARE(FlaggedWin::Instance(), first);
        QVERIFY(!PlainWin::IsOpen());
    }

    void hiddenWindowIsStillTheInstance()
    {
        FlaggedWin *window = FlaggedWin::Instance();
        window->hide();
        QCOMPARE(FlaggedWin::Instance(), window);
        QVERIFY(!window->isVisible());
        QVERIFY(FlaggedWin::OpenFlag());
    }

    // The closed window is gone at once, before its deferred delete runs.
    void closedWindowIsReplacedByAFreshOne()
    {
        QPointer<FlaggedWin> first = FlaggedWin::Instance();
        QVERIFY(first->close());
        QVERIFY(!FlaggedWin::IsOpen());
        QVERIFY(!FlaggedWin::OpenFlag());
        FlaggedWin *second = FlaggedWin::Instance();
        // The first window still awaits its delete here, so its address cannot have been reused
        // and the comparison is meaningful.
        QVERIFY(second != first.data());
        QVERIFY(FlaggedWin::OpenFlag());
        DeletePending();
        QVERIFY(first.isNull());
        // The late destruction of the first window must not clear the record of the second.
        QCOMPARE(FlaggedWin::Instance(), second);
    }

    void refusedCloseKeepsTheWindow()
    {
        FlaggedWin *window = FlaggedWin::Instance();
        window->mRefuseClose = true;
        QVERIFY(!window->close());
        QCOMPARE(FlaggedWin::OpenInstance(), window);
        QVERIFY(FlaggedWin::OpenFlag());
        window->mRefuseClose = false;
    }

    void deletedWithoutClosingClearsTheFlag()
    {
        delete FlaggedWin::Instance();
        QVERIFY(!FlaggedWin::OpenFlag());
        QVERIFY(!FlaggedWin::IsOpen());
    }

    void closeReachesTheWindowsOwnHandlerOnce()
    {
        struct CountingWin : QWidget, SingleInstance<CountingWin>
        {
            int mCloses = 0;
            void closeEvent(QCloseEvent *event) override
            {
                ++mCloses;
                event->accept();
            }
        };
        QPointer<CountingWin> window = CountingWin::Instance();
        window->close();
        // Reading the window after close() works because its deletion is deferred until
        // DeletePending().
        QCOMPARE(window->mCloses, 1);
        DeletePending();
        QVERIFY(window.isNull());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
