/*
 * Checks the About box: the version it shows, that a press on its background or on a label closes
 * it, and that the About command blocks until the box is gone. The box is a single instance
 * reached through static accessors, so a leftover one is closed after each test and cannot leak
 * into the next.
 */
#include "app/AboutWin.h"
#include "app/App.h"
#include "app/MenuBar1.h"
#include "common/AppInfo.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QtTest>

class TestAboutWin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { App::Current(); }
    void cleanup()
    {
        if (AboutWin *box = AboutWin::OpenInstance())
            box->close();
        // A deferred delete otherwise waits for an event loop. Sending it here frees the box
        // before the next test asks for one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void showsTheVersion()
    {
        AboutWin *box = AboutWin::Instance();
        QVERIFY(box->isVisible());
        QVERIFY(box->isModal());
        QCOMPARE(box->Label2()->text(), QStringLiteral("ver. ") + AppVersion());
        QVERIFY(!AppVersion().isEmpty());
    }

    void pressAnywhereClosesIt_data()
    {
        QTest::addColumn<bool>("onLabel");
        QTest::newRow("background") << false;
        QTest::newRow("description label") << true;
    }
    void pressAnywhereClosesIt()
    {
        QFETCH(bool, onLabel);
        AboutWin *box = AboutWin::Instance();
        QWidget *target = onLabel ? static_cast<QWidget *>(box->Label3()) : box;
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(5, target->height() - 5));
        QVERIFY(!AboutWin::IsOpen());
    }

    // The About command runs the box modally and returns once File > Close
    // or a press closed it; each time a fresh box.
    void aboutCommandReturnsWhenTheBoxCloses_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("File > Close") << true;
        QTest::newRow("mouse press") << false;
    }
    void aboutCommandReturnsWhenTheBoxCloses()
    {
        QFETCH(bool, byMenu);
        QPointer<AboutWin> shown;
        // The zero timer fires only once the command below runs an event loop, so the lambda finds
        // the box already open.
        QTimer::singleShot(0, this, [&] {
            shown = AboutWin::OpenInstance();
            QVERIFY(shown && shown->IsRunning());
            if (byMenu) {
                MenuBar1::Get().RefreshEnabling();
                QVERIFY(MenuBar1::Item(QStringLiteral("FileClose"))->isEnabled());
                MenuBar1::Item(QStringLiteral("FileClose"))->trigger();
            } else {
                QTest::mousePress(shown.data(), Qt::LeftButton, {}, QPoint(5, shown->height() - 5));
            }
        });
        // If nothing closed the box, trigger() would block the test for good, so the guard ends it
        // after 5 seconds. A guard still active afterwards proves that the press or the menu item
        // did the closing.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [] {
            if (AboutWin *box = AboutWin::OpenInstance())
                box->done(0);
        });
        guard.start(5000);
        MenuBar1::Item(QStringLiteral("EditAbout"))->trigger();
        QVERIFY(guard.isActive());
        QVERIFY(shown.isNull());
        QVERIFY(!AboutWin::IsOpen());
    }
};

QTEST_MAIN(TestAboutWin)
#include "tst_aboutwin.moc"
