/*
 * Checks what InitGlobals puts into the shared GlobalState, first from the built-in tables and
 * then from preference files. The process is pointed at a temporary home once, and before each
 * case the state is reset and the Documents folder removed, so a case sees only the preferences it
 * writes itself. Such files must be written before InitGlobals is called, since it reads them
 * during that call.
 */
#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "common/Preferences.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

class TestInitGlobals : public QObject
{
    Q_OBJECT

    // A scratch HOME, so the Documents folder cleared below is never a real one.
    QTemporaryDir mHome;

    // GetPrefFolder creates the folder that init() removed, so the file can be opened. The file is
    // closed when the helper returns, which puts the line on disk before InitGlobals reads it.
    static void WritePreference(const QString &name, const QByteArray &line)
    {
        QFile file(QDir(GetPrefFolder()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(line);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mHome.isValid());
        // The home must be switched before a case asks for a standard path.
        qputenv("HOME", QFile::encodeName(mHome.path()));
        // On Linux the config folder can hold a user-dirs.dirs file that moves Documents
        // elsewhere; without the variable, the config folder lies under the new HOME.
        qunsetenv("XDG_CONFIG_HOME");
        // When initTestCase fails, Qt Test runs none of the cases, so init() cannot delete a
        // Documents folder outside the scratch home.
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).startsWith(mHome.path()));
    }

    void init()
    {
        // Runs before each case. The reset clears the tables in memory, the removal clears the
        // preferences that an earlier case saved.
        ResetGlobals();
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).removeRecursively();
    }

    void fillsEveryTable()
    {
        InitGlobals();
        const GlobalState &state = Globals();
        QCOMPARE(state.CRLF, QStringLiteral("\r\n"));
        QCOMPARE(state.CR, QStringLiteral("\r"));
        QCOMPARE(state.LF, QStringLiteral("\n"));
        QCOMPARE(state.TAB, QStringLiteral("\t"));

        QCOMPARE(state.HomeData[0], 0);
        QCOMPARE(state.HomeData[3], -250);
        QCOMPARE(state.HomeData[19], -600);
        QCOMPARE(state.HomeData[23], 0);
        QCOMPARE(state.ServoDirection[0], 1);
        QCOMPARE(state.ServoDirection[1], -1);
        QCOMPARE(state.ServoDirection[23], 1);
        QVERIFY(std::all_of(state.ServoDirection.begin(), state.ServoDirection.end(),
                            [](int direction) { return direction == 1 || direction == -1; }));

        QCOMPARE(state.LimitMinTable[22], -27);
        QCOMPARE(state.LimitMaxTable[22], 41);
        QCOMPARE(state.MemMapLine.size(), 375);
        // Line texts and addresses are parallel lists, joined by index, so their sizes must agree.
        QCOMPARE(state.MemMapAddress.size(), state.MemMapLine.size());
        QCOMPARE(state.LEDName.size(), 64);
        for (const auto &kind : state.LEDPict)
            QVERIFY(std::none_of(kind.begin(), kind.end(), [](const QImage &picture) { return picture.isNull(); }));

        QVERIFY(state.HartFolder.isEmpty());
        // Looked at without GetPrefFolder, which would create it itself.
        QVERIFY(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                     + QStringLiteral("/Kestrova/Robot")).exists());
    }

    // Every slot of both built-in tables, read through the same path as a
    // saved home pose: the defaults save as the documented default line.
    void defaultTablesSlotBySlot()
    {
        InitGlobals();
        QVERIFY(SaveHomeData());
        QFile saved(QDir(GetPrefFolder()).filePath(QStringLiteral("HomeData01.txt")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The whole file is compared: 24 values joined by commas, with no blanks and one line feed
        // at the end. Slot 3 is the fourth value, -250.
        QCOMPARE(saved.readAll(),
                 QByteArray("0,20,100,-250,150,-20,-20,-100,250,-150,20,0,40,0,0,-30,600,400,30,-600,-400,0,0,0\n"));
        const std::array<int, kServoSlotCount> directions = {1, -1, -1, -1, 1, -1, -1, 1, 1, -1, -1, -1,
                                                             -1, -1, 1, -1, 1, 1, -1, 1, 1, 1, 1, 1};
        QCOMPARE(Globals().ServoDirection, directions);
    }

    // Preferences load after the defaults, so a saved home pose wins while
    // the directions stay built in.
    void savedPreferencesOverrideDefaults()
    {
        // The folder must exist while InitGlobals runs, because a saved path to a folder that does
        // not exist is not taken over.
        QTemporaryDir card;
        // Each slot gets a value of its own, so a shifted slot would show; the minus in the last
        // one also tests the sign.
        WritePreference(QStringLiteral("HomeData01.txt"),
                        "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,-24\n");
        WritePreference(QStringLiteral("HartFolder01.txt"), card.path().toUtf8() + "\n");
        InitGlobals();
        const GlobalState &state = Globals();
        QCOMPARE(state.HomeData[0], 1);
        QCOMPARE(state.HomeData[23], -24);
        QCOMPARE(state.ServoDirection[1], -1);
        QCOMPARE(state.HartFolder, QDir::toNativeSeparators(card.path()));
    }

    void malformedPreferencesLeaveDefaults()
    {
        // Three values instead of 24: slot 3 must still hold its default of -250.
        WritePreference(QStringLiteral("HomeData01.txt"), "1,2,3\n");
        WritePreference(QStringLiteral("HartFolder01.txt"), "/no/such/card\n");
        InitGlobals();
        QCOMPARE(Globals().HomeData[3], -250);
        QVERIFY(Globals().HartFolder.isEmpty());
    }
};

QTEST_MAIN(TestInitGlobals)
#include "tst_initglobals.moc"
