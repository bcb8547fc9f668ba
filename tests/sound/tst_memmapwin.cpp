/*
 * Checks how memory map lines become table rows and how the window shows them. Each test starts
 * from reset globals and a freshly filled map; the window reads that shared table and reports
 * through a global flag whether it is open. Instance() hands out one window at a time, so cleanup
 * has to close it and carry out its deletion before the next test runs.
 */
#include "common/GlobalState.h"
#include "common/MemoryMap.h"
#include "sound/MemMapRows.h"
#include "sound/MemMapWin.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QtTest>

// The memory map window lists the shared table, read-only, striped.
class TestMemMapWin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rowCells_data();
    void rowCells();
    void listsTheWholeTableInItsOrder();
    void rowsAreStripedAndReadOnly();
    void flagFollowsTheWindow();
};

void TestMemMapWin::init()
{
    // The reset comes first, so that the map is filled into fresh globals and not wiped again.
    ResetGlobals();
    InitMemoryMap();
}

void TestMemMapWin::cleanup()
{
    if (MemMapWin *window = MemMapWin::OpenInstance())
        window->close();
    // Deferred deletions normally wait for the event loop, which does not run between these calls.
    // Sending them here keeps a closed window from reaching the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestMemMapWin::rowCells_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("plain") << "0x0C1A,2,PosSld013" << QStringList{"0C1A", "2", "PosSld013"};
    QTest::newRow("name with spaces") << "0x0FF0,1,Flag Character Setting"
                                      << QStringList{"0FF0", "1", "Flag Character Setting"};
    // The prefix is dropped in either letter case and the address digits are raised to upper case,
    // so 0X0dc1 becomes 0DC1; the name keeps its own case.
    QTest::newRow("upper-case prefix, lower-case digits") << "0X0dc1,1,ID1 TorqueEnable"
                                                          << QStringList{"0DC1", "1", "ID1 TorqueEnable"};
}

void TestMemMapWin::rowCells()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    const MemMapRow row = MemMapRowOf(line);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{row.address, row.size, row.name}), cells);
}

void TestMemMapWin::listsTheWholeTableInItsOrder()
{
    MemMapWin *window = MemMapWin::Instance();
    QTableWidget *list = window->mlb();
    auto cells = [list](int row) {
        return QStringList{list->item(row, 0)->text(), list->item(row, 1)->text(),
                           list->item(row, 2)->text()};
    };
    QCOMPARE(list->rowCount(), 375);
    QCOMPARE(list->rowCount(), int(Globals().MemMapLine.size()));
    QCOMPARE(cells(0), (QStringList{"0010", "2", "Revision"}));
    // Address 0084 stands before 0080, which shows that the rows keep the table's order and are
    // not sorted by address.
    QCOMPARE(cells(2), (QStringList{"0084", "4", "Random"}));
    QCOMPARE(cells(3), (QStringList{"0080", "4", "TripTime"}));
    QCOMPARE(cells(374), (QStringList{"158A", "2", "ID23_Offset"}));
    QCOMPARE(list->horizontalHeaderItem(0)->text(), QStringLiteral("Addr"));
    QCOMPARE(list->horizontalHeaderItem(2)->text(), QStringLiteral("Content"));
    QCOMPARE(list->columnWidth(0), 50);
    QCOMPARE(list->columnWidth(1), 40);
    QVERIFY(list->item(0, 0)->textAlignment() & Qt::AlignRight);
    QVERIFY(list->item(0, 1)->textAlignment() & Qt::AlignRight);
    QVERIFY(!(list->item(0, 2)->textAlignment() & Qt::AlignRight));
    QCOMPARE(window->windowTitle(), QStringLiteral("Memory Map"));
}

void TestMemMapWin::rowsAreStripedAndReadOnly()
{
    MemMapWin *window = MemMapWin::Instance();
    QTableWidget *list = window->mlb();
    const QColor even(0xCF, 0xF5, 0xF3);
    const QColor odd(0xFE, 0xFF, 0xDF);
    window->resize(500, 700);
    // The sample takes both ends of the list and both parities: rows 0, 2 and 374 have the even
    // colour, 1 and 373 the odd one.
    for (int row : {0, 1, 2, 373, 374})
        for (int column = 0; column < 3; ++column)
            QCOMPARE(list->item(row, column)->background().color(), row % 2 ? odd : even);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(list->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

void TestMemMapWin::flagFollowsTheWindow()
{
    QVERIFY(!Globals().MemMapWinOpen);
    MemMapWin *window = MemMapWin::Instance();
    QVERIFY(Globals().MemMapWinOpen);
    QCOMPARE(MemMapWin::Instance(), window);
    window->close();
    // The flag must fall on closing itself, before the deferred deletion is sent. The next
    // Instance() call then has to give a window with the full list again.
    QVERIFY(!Globals().MemMapWinOpen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(MemMapWin::Instance()->mlb()->rowCount(), 375);
}

QTEST_MAIN(TestMemMapWin)
#include "tst_memmapwin.moc"
