/*
 * Checks that home data and the card folder survive a trip through text files in the preferences
 * folder, and which file contents a load accepts. Tests either save and compare the raw bytes, or
 * plant bytes and look at the globals after loading. They share the globals and one Documents
 * folder, so both are cleared before each test. The switch to a scratch home in initTestCase has
 * to come before that clearing, which deletes the folder recursively.
 */
#include "common/GlobalState.h"
#include "common/Preferences.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <numeric>

class TestPreferences : public QObject
{
    Q_OBJECT

    // A scratch HOME, so the Documents folder cleared below is never a real one.
    QTemporaryDir mHome;

    // Tests write straight to this path after init has removed the folder, and QFile creates no
    // folders, so they rely on GetPrefFolder leaving the folder in place.
    QString HomeDataPath() const { return QDir(GetPrefFolder()).filePath(QStringLiteral("HomeData01.txt")); }
    QString HartFolderPath() const { return QDir(GetPrefFolder()).filePath(QStringLiteral("HartFolder01.txt")); }

    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // A failing QVERIFY returns from this helper only; the failure is recorded, but the
        // calling test runs on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file closes when it goes out of scope, so the bytes are written out before the
        // caller starts a load.
        file.write(bytes);
    }

    // A file that cannot be opened gives the same empty array as an empty file, which still fails
    // a comparison with expected text.
    static QByteArray ReadFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Fills all slots with 7, so a load that leaves the array alone can be told from one that
    // stores zeros or part of a file.
    static std::array<int, kServoSlotCount> Marked()
    {
        std::array<int, kServoSlotCount> values;
        values.fill(7);
        return values;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mHome.isValid());
        // This has to happen before Documents is looked up, because QStandardPaths derives the
        // folder from the environment at the time of the call.
        qputenv("HOME", QFile::encodeName(mHome.path()));
        // On Linux the configuration folder can hold a user-dirs file that moves Documents
        // elsewhere; without the variable, it is sought under the scratch home.
        qunsetenv("XDG_CONFIG_HOME");
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Guards the recursive delete in init: when initTestCase fails, Qt Test does not go on to
        // the test functions.
        QVERIFY(documents.startsWith(mHome.path()));
    }

    void init()
    {
        ResetGlobals();
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).removeRecursively();
    }

    void folderCreatedWhenMissing()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(!QDir(documents).exists());
        LoadPreferences();
        QVERIFY(QDir(documents + QStringLiteral("/Kestrova/Robot")).exists());
        // The folder may be given with native separators, so it is brought to forward slashes
        // before the comparison.
        QCOMPARE(QDir::fromNativeSeparators(GetPrefFolder()), documents + QStringLiteral("/Kestrova/Robot"));
    }

    void homeDataSurvivesSaveAndLoad()
    {
        std::array<int, kServoSlotCount> saved;
        // The 24 slots get -12 to 11. The two ends are then replaced by a three-digit negative and
        // the largest 32-bit integer, leaving -11 to 10 in between.
        std::iota(saved.begin(), saved.end(), -12);
        saved[0] = -600;
        saved[23] = 2147483647;
        Globals().HomeData = saved;
        QVERIFY(SaveHomeData());
        QCOMPARE(ReadFile(HomeDataPath()),
                 QByteArray("-600,-11,-10,-9,-8,-7,-6,-5,-4,-3,-2,-1,0,1,2,3,4,5,6,7,8,9,10,2147483647\n"));

        // Overwriting the array first makes sure that the values compared below can only have come
        // from the file.
        Globals().HomeData = Marked();
        LoadHomeData();
        QCOMPARE(Globals().HomeData, saved);
    }

    void homeDataFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("taken");
        const QByteArray line = "0,20,100,-250,150,-20,-20,-100,250,-150,20,0,40,0,0,-30,600,400,30,-600,-400,0,0,0";
        QTest::newRow("LF") << line + "\n" << true;
        QTest::newRow("CR LF") << line + "\r\n" << true;
        QTest::newRow("CR") << line + "\r" << true;
        QTest::newRow("no line end") << line << true;
        QTest::newRow("further lines ignored") << line + "\n1,2,3\n" << true;
        // The field count must be exactly 24. A trailing comma adds an empty 25th field, and
        // cutting at the last comma leaves 23; both files are refused whole.
        QTest::newRow("trailing comma: 25 fields") << line + ",\n" << false;
        QTest::newRow("23 fields") << line.left(line.lastIndexOf(',')) + "\n" << false;
        QTest::newRow("empty") << QByteArray() << false;
        // Only the first line counts, even when it is empty and a complete line follows.
        QTest::newRow("empty first line") << "\n" + line << false;
    }
    void homeDataFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, taken);
        WriteFile(HomeDataPath(), content);
        Globals().HomeData = Marked();
        LoadHomeData();
        const std::array<int, kServoSlotCount> defaults = {0, 20, 100, -250, 150, -20, -20, -100, 250, -150, 20, 0,
                                                          40, 0, 0, -30, 600, 400, 30, -600, -400, 0, 0, 0};
        // A refused file must leave all the old values standing, not a mixture of old and new
        // ones.
        QCOMPARE(Globals().HomeData, taken ? defaults : Marked());
    }

    void fieldWithoutNumberIsZero()
    {
        // There are still 24 fields here, so the line is accepted: "x" becomes 0 and the blank
        // before 23 is skipped.
        WriteFile(HomeDataPath(), "x,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22, 23\n");
        LoadHomeData();
        QCOMPARE(Globals().HomeData[0], 0);
        QCOMPARE(Globals().HomeData[23], 23);
    }

    void unwritableHomeDataReportsFailure()
    {
        // A folder where the file should be cannot be replaced by a file.
        QVERIFY(QDir().mkpath(HomeDataPath()));
        QVERIFY(!SaveHomeData());
    }

    void hartFolderSurvivesSaveAndLoad_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("CARD");
        // The file is UTF-8: a card named in kana must come back unchanged.
        QTest::newRow("kana and blank") << QStringLiteral("ロボ カード");
    }
    void hartFolderSurvivesSaveAndLoad()
    {
        QFETCH(QString, folder);
        QTemporaryDir parent;
        const QString card = QDir::toNativeSeparators(parent.filePath(folder));
        // The folder must really exist, because a path that leads nowhere is neither saved nor
        // taken on load.
        QVERIFY(QDir().mkpath(card));
        Globals().HartFolder = card;
        QVERIFY(SaveHartFolder());
        QCOMPARE(ReadFile(HartFolderPath()), card.toUtf8() + "\n");
        ResetGlobals();
        LoadHartFolder();
        QCOMPARE(Globals().HartFolder, card);
    }

    void hartFolderFile_data()
    {
        // The temporary folder's path is known only when the test body runs, so a row just says
        // whether that path goes before its remaining bytes.
        QTest::addColumn<bool>("namesCard");
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<bool>("taken");
        QTest::newRow("LF") << true << QByteArray("\n") << true;
        QTest::newRow("CR LF") << true << QByteArray("\r\n") << true;
        QTest::newRow("no line end") << true << QByteArray() << true;
        QTest::newRow("missing path") << false << QByteArray("/no/such/folder/here\n") << false;
        QTest::newRow("empty") << false << QByteArray() << false;
    }
    void hartFolderFile()
    {
        QFETCH(bool, namesCard);
        QFETCH(QByteArray, rest);
        QFETCH(bool, taken);
        QTemporaryDir card;
        const QString cardPath = QDir::toNativeSeparators(card.path());
        WriteFile(HartFolderPath(), (namesCard ? cardPath.toUtf8() : QByteArray()) + rest);
        LoadHartFolder();
        QCOMPARE(Globals().HartFolder, taken ? cardPath : QString());
    }

    void hartFolderNotSavedWithoutCard()
    {
        WriteFile(HartFolderPath(), "/old/card\n");
        Globals().HartFolder = QStringLiteral("/no/such/card");
        // Having nothing to save counts as success: a missing folder and an empty name both return
        // true and leave the earlier file as it was.
        QVERIFY(SaveHartFolder());
        Globals().HartFolder.clear();
        QVERIFY(SaveHartFolder());
        QCOMPARE(ReadFile(HartFolderPath()), QByteArray("/old/card\n"));
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
