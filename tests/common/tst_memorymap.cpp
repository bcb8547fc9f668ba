/*
 * Checks the memory table that InitMemoryMap fills in the shared globals and the lookup that
 * GetMemoryName does on it. The table is two parallel lists: one holds lines of address, size and
 * name, the other the address alone, and an index must mean the same entry in both. Table order,
 * line format and overlaps are tested first, then the lookup, a repeated fill and an empty table.
 */
#include "common/GlobalState.h"
#include "common/MemoryMap.h"

#include <QRegularExpression>
#include <QtTest>

class TestMemoryMap : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and each data row, so no row sees a table that
    // another one emptied or filled twice.
    void init()
    {
        ResetGlobals();
        InitMemoryMap();
    }

    void tableHasEveryLineInOrder()
    {
        const GlobalState &state = Globals();
        QCOMPARE(state.MemMapLine.size(), 375);
        QCOMPARE(state.MemMapAddress.size(), 375);
        QCOMPARE(state.MemMapLine.first(), QStringLiteral("0x0010,2,Revision"));
        QCOMPARE(state.MemMapAddress.first(), QStringLiteral("0x0010"));
        QCOMPARE(state.MemMapLine.last(), QStringLiteral("0x158A,2,ID23_Offset"));
        QCOMPARE(state.MemMapAddress.last(), QStringLiteral("0x158A"));
        // Random is listed before TripTime although its address is higher.
        QCOMPARE(state.MemMapAddress.at(2), QStringLiteral("0x0084"));
        QCOMPARE(state.MemMapAddress.at(3), QStringLiteral("0x0080"));
    }

    void everyLineIsWellFormed()
    {
        const QRegularExpression form(QStringLiteral("^0x[0-9A-F]{4},[124],[A-Za-z0-9_ ]{1,22}$"));
        const GlobalState &state = Globals();
        QSet<QString> names;
        for (qsizetype i = 0; i < state.MemMapLine.size(); ++i) {
            const QString &line = state.MemMapLine.at(i);
            QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
            // The comma belongs to the compared prefix, so an address cut short in the second list
            // cannot pass as a match.
            QVERIFY(line.startsWith(state.MemMapAddress.at(i) + QLatin1Char(',')));
            names.insert(line.section(QLatin1Char(','), 2));
        }
        // The set drops duplicates, so a full count here means that no two entries share a name.
        QCOMPARE(names.size(), 375);
    }

    void locationsDoNotOverlap()
    {
        QList<std::pair<int, int>> spans;
        for (const QString &line : std::as_const(Globals().MemMapLine))
            spans.append({line.section(QLatin1Char(','), 0, 0).toInt(nullptr, 16),
                          line.section(QLatin1Char(','), 1, 1).toInt()});
        // Once sorted by address, comparing neighbours is enough. Revision at 0x0010 with size 2
        // ends before 0x0012, so the next entry may start there but not at 0x0011.
        std::sort(spans.begin(), spans.end());
        for (qsizetype i = 1; i < spans.size(); ++i)
            QVERIFY2(spans.at(i - 1).first + spans.at(i - 1).second <= spans.at(i).first,
                     qPrintable(QString::number(spans.at(i).first, 16)));
    }

    void nameOfAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << "0x0010" << "Revision";
        QTest::newRow("last") << "0x158A" << "ID23_Offset";
        QTest::newRow("last, small letters") << "0x158a" << "ID23_Offset";
        QTest::newRow("small c") << "0x0c00" << "PosSld000";
        QTest::newRow("hex-numbered variable") << "0x0F14" << "Variable0a";
        QTest::newRow("byte-sized") << "0x0FA8" << "RetuenB";
        QTest::newRow("name with blank") << "0x0DC1" << "ID1 TorqueEnable";
        QTest::newRow("capital X") << "0X0010" << "Revision";
        QTest::newRow("inside a location") << "0x0011" << "";
        // Apart from letter case the address must match as text: this one and the eight-digit form
        // equal 0x0C00 as numbers, yet both give an empty name.
        QTest::newRow("leading zero dropped") << "0xC00" << "";
        QTest::newRow("eight digits") << "0x00000C00" << "";
        QTest::newRow("no prefix") << "0C00" << "";
        QTest::newRow("blank around") << " 0x0010" << "";
        QTest::newRow("empty") << "" << "";
    }

    void nameOfAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QCOMPARE(GetMemoryName(address), name);
    }

    void secondInitLeavesOneTable()
    {
        // init has already filled the table, so a fill that appended instead of replacing would
        // leave 750 entries.
        InitMemoryMap();
        QCOMPARE(Globals().MemMapLine.size(), 375);
        QCOMPARE(Globals().MemMapAddress.size(), 375);
    }

    void emptyTableBeforeInit()
    {
        ResetGlobals();
        QVERIFY(GetMemoryName(QStringLiteral("0x0010")).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestMemoryMap)
#include "tst_memorymap.moc"
