/*
 * Checks the file type table: its order, the lookup by name, the matching of a path to a type and
 * the filter text for file dialogs. The cases after the first refer to types by their registered
 * names, apart from names that must find or match nothing. Paths are plain strings here; none of
 * these files is created.
 */
#include "common/FileTypes.h"

#include <QtTest>

class TestFileTypes : public QObject
{
    Q_OBJECT

private slots:
    void registrationOrder()
    {
        // Only this case calls InitFileTypes. Qt Test runs slots in the order of their
        // declaration, so the other cases come after the table is filled.
        InitFileTypes();
        QStringList names;
        for (const FileType &type : ProjectFileTypes())
            names << type.name;
        QCOMPARE(names, QStringList({"TEXTFILE", "WAVEFILE", "XMLFILE", "RM4FILE", "LOGFILE", "ANYFILE"}));
    }

    void typeNameIgnoresCase()
    {
        const FileType *type = FindFileType(QStringLiteral("RM4File"));
        QVERIFY(type);
        QCOMPARE(type->extension, QStringLiteral(".RM4"));
        // The lookup ignores case but needs the whole name; the bare extension finds nothing.
        QVERIFY(!FindFileType(QStringLiteral("RM4")));
    }

    void fileMatchesType_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("matches");
        QTest::newRow("upper case") << "/card/MAIN.RM4" << "RM4FILE" << true;
        QTest::newRow("lower case") << "/card/main.rm4" << "RM4FILE" << true;
        QTest::newRow("mixed case") << "/card/Main.Rm4" << "RM4FILE" << true;
        QTest::newRow("other type") << "/card/voice/a.wav" << "RM4FILE" << false;
        // Only the part after the last dot counts, here .bak.
        QTest::newRow("extension inside name") << "/card/main.rm4.bak" << "RM4FILE" << false;
        // The dot belongs to a folder, so the file readme has no extension to match.
        QTest::newRow("folder with extension") << "/card/x.rm4/readme" << "RM4FILE" << false;
        QTest::newRow("character file") << "ROBOT.LOG" << "LOGFILE" << true;
        QTest::newRow("any file") << "/card/data.bin" << "ANYFILE" << true;
        QTest::newRow("no extension, any file") << "/card/README" << "ANYFILE" << true;
        QTest::newRow("unknown type") << "/card/main.rm4" << "NOSUCHFILE" << false;
    }

    void fileMatchesType()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        QFETCH(bool, matches);
        QCOMPARE(IsFileOfType(file, type), matches);
    }

    void dialogFilters_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("patterns");
        QTest::newRow("rm4") << "RM4FILE" << QStringList({"*.rm4", "*.RM4"});
        QTest::newRow("wave") << "WAVEFILE" << QStringList({"*.wav", "*.WAV"});
        QTest::newRow("any") << "ANYFILE" << QStringList({"*"});
    }

    void dialogFilters()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, patterns);
        const QString filter = FileDialogFilter(type);
        // The last bracket is sought because the description before it may hold brackets too. For
        // "X (*.rm4 *.RM4)" open is 2 and the size 15, so the 11 characters from index 3 are split
        // at the blank.
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        QVERIFY(open > 0);
        QVERIFY(filter.endsWith(QLatin1Char(')')));
        QCOMPARE(filter.mid(open + 1, filter.size() - open - 2).split(QLatin1Char(' ')), patterns);
    }
};

QTEST_GUILESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
