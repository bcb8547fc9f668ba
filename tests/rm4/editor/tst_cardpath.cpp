/*
 * Checks that ResolveCardPath turns a path whose pieces are parted by yen signs into an existing
 * file below the card root, and gives an empty string for the rows and the link it must refuse.
 * initTestCase builds one directory tree that the tests share. QtTest runs the slots in the order
 * they are declared, so the link added by the last test is not yet there when the rows are
 * resolved.
 */
#include "rm4/editor/CardPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Paths from block data resolve only to files below the card root.
class TestCardPath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void resolve_data();
    void resolve();
    void symlinkOutOfTheCardIsRefused();

private:
    QTemporaryDir mDir;
    QString mCard;
};

void TestCardPath::initTestCase()
{
    QVERIFY(mDir.isValid());
    QDir top(mDir.path());
    QVERIFY(top.mkpath(QStringLiteral("card/voice")));
    QVERIFY(top.mkpath(QStringLiteral("card/sub")));
    mCard = top.filePath(QStringLiteral("card"));
    // secret.RM4 lies beside the card and does exist, so an empty result for the dot dot row or
    // the symlink cannot come from a missing file.
    for (const char *name : {"card/voice/001a.wav", "card/PROG.RM4", "card/sub/A.RM4", "secret.RM4"}) {
        QFile file(top.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TestCardPath::resolve_data()
{
    QTest::addColumn<QString>("cardPath");
    QTest::addColumn<QString>("expected"); // below the card root, "" = nothing
    const QString yen = QString(QChar(0x00A5));
    QTest::newRow("file at the root") << "PROG.RM4" << "PROG.RM4";
    QTest::newRow("file in a folder") << "voice" + yen + "001a.wav" << "voice/001a.wav";
    QTest::newRow("letter case differs") << "VOICE" + yen + "001A.WAV" << "voice/001a.wav";
    QTest::newRow("missing file") << "voice" + yen + "none.wav" << "";
    QTest::newRow("dot dot") << ".." + yen + "secret.RM4" << "";
    QTest::newRow("dot") << "." + yen + "PROG.RM4" << "";
    QTest::newRow("empty piece") << yen + "PROG.RM4" << "";
    // card/sub/A.RM4 exists, so simply joining this text to the root would find it; a slash must
    // not count as a separator.
    QTest::newRow("slash inside a piece") << "sub/A.RM4" << "";
    QTest::newRow("absolute slash path") << "/etc/passwd" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("through a file") << "PROG.RM4" + yen + "x" << "";
}

void TestCardPath::resolve()
{
    QFETCH(QString, cardPath);
    QFETCH(QString, expected);
    const QString resolved = ResolveCardPath(mCard, cardPath);
    if (expected.isEmpty())
        QCOMPARE(resolved, QString());
    else
        QCOMPARE(QDir(mCard).relativeFilePath(resolved), expected);
}

void TestCardPath::symlinkOutOfTheCardIsRefused()
{
    const QString link = QDir(mCard).filePath(QStringLiteral("out.RM4"));
    // The link's own path is below the root, so the refusal depends on where the link leads.
    QVERIFY(QFile::link(QDir(mDir.path()).filePath(QStringLiteral("secret.RM4")), link));
    QCOMPARE(ResolveCardPath(mCard, QStringLiteral("out.RM4")), QString());
}

QTEST_APPLESS_MAIN(TestCardPath)
#include "tst_cardpath.moc"
