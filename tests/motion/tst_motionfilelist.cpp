#include "motion/MotionFileList.h"

#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Files in memory; paths listed in mFailing cannot be written.
class MemoryFiles final : public MotionFileList::Files
{
public:
    std::optional<QByteArray> Read(const QString &path) override
    {
        if (!mFiles.contains(path))
            return std::nullopt;
        return mFiles.value(path);
    }
    bool Write(const QString &path, const QByteArray &bytes) override
    {
        mWrites << path;
        if (mFailing.contains(path))
            return false;
        mFiles[path] = bytes;
        return true;
    }
    QMap<QString, QByteArray> mFiles;
    QStringList mWrites;
    QStringList mFailing;
};

// A window as the list sees it: an editor that reads text back with LF line
// ends (for CR LF and CR), as the platform's text field does, and a list whose selection comes
// back as ChangeData.
class FakeWindow final : public MotionFileList::Host
{
public:
    QString EditorText() const override { return mEditor; }
    void SetEditorText(const QString &text) override
    {
        mEditor = text;
        mEditor.replace("\r\n", "\n");
        mEditor.replace('\r', '\n');
    }
    void SetFileNameLabel(const QString &name) override { mLabel = name; }
    void AppendRow(const QString &name) override { mRows << name; }
    void SetRowName(int row, const QString &name) override { mRows[row] = name; }
    void SelectRow(int row) override { mList->ChangeData(row); }
    QString AskOpenFile() override { return mOpenAnswers.isEmpty() ? QString() : mOpenAnswers.takeFirst(); }
    QString AskSaveFile(const QString &proposed) override
    {
        mProposed << proposed;
        return mSaveAnswers.isEmpty() ? QString() : mSaveAnswers.takeFirst();
    }
    void ReportNotWritten(const QString &path) override { mReports << "not written " + path; }
    void ReportNotRead(const QString &path) override { mReports << "not read " + path; }
    void ReportNotUtf8(const QString &path) override { mReports << "not UTF-8 " + path; }

    MotionFileList *mList = nullptr;
    QString mEditor;
    QString mLabel;
    QStringList mRows;
    QStringList mOpenAnswers;
    QStringList mSaveAnswers;
    QStringList mProposed;
    QStringList mReports;
};

struct Fixture
{
    MemoryFiles mFiles;
    FakeWindow mWindow;
    MotionFileList mList{mWindow, &mFiles};
    Fixture()
    {
        mWindow.mList = &mList;
        mList.MakeNewData(); // as the window's opening does
    }
};

} // namespace

class TestMotionFileList : public QObject
{
    Q_OBJECT
private slots:
    void newEntriesCountRows()
    {
        Fixture f;
        QCOMPARE(f.mWindow.mRows, QStringList{"Untitled1.txt"});
        QCOMPARE(f.mWindow.mLabel, QString("Untitled1.txt"));
        f.mFiles.mFiles["/s/walk.txt"] = "Move()";
        f.mList.OpenData("/s/walk.txt");
        f.mList.MakeNewData();
        QCOMPARE(f.mWindow.mRows, (QStringList{"Untitled1.txt", "walk.txt", "Untitled3.txt"}));
        QCOMPARE(f.mList.mTargetNum, 2);
        QVERIFY(f.mWindow.mProposed.isEmpty()); // nothing typed, nothing asked
    }

    void leavingAChangedFileRowWritesIt()
    {
        Fixture f;
        f.mFiles.mFiles["/s/walk.txt"] = "Move(1)";
        f.mList.OpenData("/s/walk.txt");
        QCOMPARE(f.mWindow.mEditor, QString("Move(1)"));
        QCOMPARE(f.mWindow.mLabel, QString("walk.txt"));
        f.mWindow.mEditor = "Move(2)";
        f.mList.MakeNewData();
        QCOMPARE(f.mFiles.mFiles["/s/walk.txt"], QByteArray("Move(2)"));
        QVERIFY(f.mWindow.mProposed.isEmpty());
        f.mWindow.SelectRow(1);
        QCOMPARE(f.mWindow.mEditor, QString("Move(2)"));
    }

    void leavingATypedUntitledRowAsks()
    {
        Fixture f;
        f.mWindow.mEditor = "TorqueON()";
        f.mWindow.mSaveAnswers << "/s/new.txt";
        f.mList.MakeNewData();
        QCOMPARE(f.mWindow.mProposed, QStringList{"Untitled1.txt"});
        QCOMPARE(f.mFiles.mFiles["/s/new.txt"], QByteArray("TorqueON()"));
        QCOMPARE(f.mWindow.mRows[0], QString("new.txt"));
        QCOMPARE(f.mList.Rows()[0].mFile, QString("/s/new.txt"));
    }

    // Cancelled: the text stays in the row, and leaving again without an
    // edit asks no more.
    void cancelledDialogKeepsTheText()
    {
        Fixture f;
        f.mWindow.mEditor = "TorqueON()";
        f.mList.MakeNewData();
        QCOMPARE(f.mWindow.mProposed.size(), 1);
        QVERIFY(f.mFiles.mWrites.isEmpty());
        f.mWindow.SelectRow(0);
        QCOMPARE(f.mWindow.mEditor, QString("TorqueON()"));
        f.mWindow.SelectRow(1);
        QCOMPARE(f.mWindow.mProposed.size(), 1);
        QVERIFY(f.mWindow.mReports.isEmpty());
    }

    // A write that fails is told, and the row still counts as changed: the
    // next leave tries again, with the user's text still there.
    void failedSaveStaysChanged()
    {
        Fixture f;
        f.mFiles.mFiles["/ro/walk.txt"] = "old";
        f.mFiles.mFailing << "/ro/walk.txt";
        f.mList.OpenData("/ro/walk.txt");
        f.mWindow.mEditor = "new";
        f.mList.MakeNewData();
        QCOMPARE(f.mWindow.mReports, QStringList{"not written /ro/walk.txt"});
        QCOMPARE(f.mFiles.mFiles["/ro/walk.txt"], QByteArray("old"));
        f.mWindow.SelectRow(1);
        QCOMPARE(f.mWindow.mEditor, QString("new"));
        f.mFiles.mFailing.clear();
        f.mWindow.SelectRow(2); // no edit, yet written now
        QCOMPARE(f.mFiles.mFiles["/ro/walk.txt"], QByteArray("new"));
        f.mWindow.SelectRow(1);
        f.mWindow.SelectRow(2);
        QCOMPARE(f.mFiles.mWrites.size(), 2);
    }

    void failedExplicitSaveKeepsNoFile()
    {
        Fixture f;
        f.mWindow.mEditor = "Move()";
        f.mWindow.mSaveAnswers << "/ro/a.txt";
        f.mFiles.mFailing << "/ro/a.txt";
        f.mList.SaveData();
        QCOMPARE(f.mWindow.mReports, QStringList{"not written /ro/a.txt"});
        QVERIFY(f.mList.Rows()[0].mFile.isEmpty());
        QVERIFY(f.mList.mTargetFile.isEmpty());
        QCOMPARE(f.mWindow.mRows[0], QString("Untitled1.txt"));
        f.mWindow.mSaveAnswers << "/s/a.txt";
        f.mList.MakeNewData(); // leaving asks again
        QCOMPARE(f.mFiles.mFiles["/s/a.txt"], QByteArray("Move()"));
    }

    // Letter case alone is no change on leaving; an explicit save writes it.
    void caseOnlyEditIsNoChange()
    {
        Fixture f;
        f.mFiles.mFiles["/s/a.txt"] = "move(1)";
        f.mList.OpenData("/s/a.txt");
        f.mWindow.mEditor = "Move(1)";
        f.mList.MakeNewData();
        QVERIFY(f.mFiles.mWrites.isEmpty());
        f.mWindow.SelectRow(1);
        QCOMPARE(f.mWindow.mEditor, QString("Move(1)"));
        f.mList.SaveData();
        QCOMPARE(f.mFiles.mFiles["/s/a.txt"], QByteArray("Move(1)"));
    }

    // The editor hands a CR LF file back with LF: viewing it is no change.
    void crLfFileViewedIsNotRewritten()
    {
        Fixture f;
        f.mFiles.mFiles["/s/crlf.txt"] = "TorqueON()\r\nMove(1)\r\n";
        f.mList.OpenData("/s/crlf.txt");
        f.mList.MakeNewData();
        f.mWindow.SelectRow(1);
        f.mWindow.SelectRow(2);
        QVERIFY(f.mFiles.mWrites.isEmpty());
        QCOMPARE(f.mFiles.mFiles["/s/crlf.txt"], QByteArray("TorqueON()\r\nMove(1)\r\n"));
    }

    // A file whose bytes are not UTF-8 is not opened: shown as UTF-8 its
    // characters would become U+FFFD and be saved so. Nothing is ever
    // written to it, and the row the user is in stays current.
    void notUtf8FileIsNotOpened_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Shift-JIS") << QByteArray("TorqueON()\nPLAY(/voice/\x82\xa0.wav,1000)\n");
        QTest::newRow("Latin-1") << QByteArray("Move(1)\n\xe9\n");
        QTest::newRow("cut off at the end") << QByteArray("Move(1)\n\xe3\x81");
        QTest::newRow("overlong slash") << QByteArray("Move(1)\xc0\xaf\n");
        QTest::newRow("encoded surrogate") << QByteArray("Move(1)\xed\xa0\x80\n");
    }
    void notUtf8FileIsNotOpened()
    {
        QFETCH(QByteArray, bytes);
        Fixture f;
        f.mFiles.mFiles["/s/sjis.txt"] = bytes;
        f.mFiles.mFiles["/s/mine.txt"] = "Move(1)";
        f.mList.OpenData("/s/mine.txt");
        f.mWindow.mEditor = "Move(2)";
        f.mList.OpenData("/s/sjis.txt");
        QCOMPARE(f.mWindow.mReports, QStringList{"not UTF-8 /s/sjis.txt"});
        QCOMPARE(f.mWindow.mRows, (QStringList{"Untitled1.txt", "mine.txt"}));
        QCOMPARE(f.mList.mTargetNum, 1);
        QCOMPARE(f.mWindow.mEditor, QString("Move(2)"));
        f.mWindow.mEditor += "\nMove(3)";
        f.mList.MakeNewData();
        f.mWindow.SelectRow(0);
        QCOMPARE(f.mFiles.mWrites, QStringList{"/s/mine.txt"});
        QCOMPARE(f.mFiles.mFiles["/s/sjis.txt"], bytes);
    }

    // What a row writes keeps the file's own bytes around what the user
    // changed: its line ends (the editor shows them all as LF) and a
    // byte-order mark; lines typed get the line end the file uses most.
    void writtenTextKeepsTheFileBytes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("edited"); // null: saved unchanged
        QTest::addColumn<QByteArray>("written");
        const QByteArray crLf = "TorqueON()\r\nMove(1)\r\n";
        QTest::newRow("CR LF, saved unchanged") << crLf << QString() << crLf;
        QTest::newRow("CR LF, a line added")
            << crLf << "TorqueON()\nMove(2)\nMove(1)\n" << QByteArray("TorqueON()\r\nMove(2)\r\nMove(1)\r\n");
        QTest::newRow("CR, a line changed") << QByteArray("A()\rB()\r") << "A()\nB(1)\n" << QByteArray("A()\rB(1)\r");
        QTest::newRow("mixed ends: only the edited line changes")
            << QByteArray("A()\r\nB()\nC()\r\nD()") << "A()\nB(1)\nC()\nD()"
            << QByteArray("A()\r\nB(1)\nC()\r\nD()");
        QTest::newRow("mixed ends, a line typed at the end")
            << QByteArray("A()\r\nB()\nC()\r\n") << "A()\nB()\nC()\nD()\n"
            << QByteArray("A()\r\nB()\nC()\r\nD()\r\n");
        const QByteArray bom = "\xef\xbb\xbfMove(1)\r\n";
        QTest::newRow("byte-order mark, saved unchanged") << bom << QString() << bom;
        QTest::newRow("byte-order mark, edited")
            << bom << QString(QChar(0xFEFF)) + "Move(1)\nMove(2)" << QByteArray("\xef\xbb\xbfMove(1)\r\nMove(2)");
        QTest::newRow("LF, edited") << QByteArray("A()\nB()\n") << "A()\nB()\nC()" << QByteArray("A()\nB()\nC()");
    }
    void writtenTextKeepsTheFileBytes()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, edited);
        QFETCH(QByteArray, written);
        for (const bool leave : {false, true}) {
            Fixture f;
            f.mFiles.mFiles["/s/a.txt"] = file;
            f.mList.OpenData("/s/a.txt");
            if (!edited.isNull())
                f.mWindow.mEditor = edited;
            if (leave && !edited.isNull())
                f.mList.MakeNewData();
            else
                f.mList.SaveData();
            QCOMPARE(f.mFiles.mWrites, QStringList{"/s/a.txt"});
            QCOMPARE(f.mFiles.mFiles["/s/a.txt"].toHex(' '), written.toHex(' '));
            // Saved again with no further edit: the same bytes.
            f.mWindow.SelectRow(1);
            f.mList.SaveData();
            QCOMPARE(f.mFiles.mFiles["/s/a.txt"].toHex(' '), written.toHex(' '));
        }
    }

    void openingTwiceGivesTwoRows()
    {
        Fixture f;
        f.mFiles.mFiles["/s/a.txt"] = "A";
        f.mWindow.mOpenAnswers << "/s/a.txt" << "/s/a.txt";
        f.mList.OpenData();
        f.mWindow.mEditor = "B";
        f.mList.OpenData();
        QCOMPARE(f.mWindow.mRows, (QStringList{"Untitled1.txt", "a.txt", "a.txt"}));
        QCOMPARE(f.mWindow.mEditor, QString("A")); // read before the first row was saved
        QCOMPARE(f.mFiles.mFiles["/s/a.txt"], QByteArray("B"));
    }

    void cancelledOrUnreadableOpenAddsNothing()
    {
        Fixture f;
        f.mList.OpenData();
        f.mList.OpenData("/s/missing.txt");
        QCOMPARE(f.mWindow.mRows.size(), 1);
        QCOMPARE(f.mWindow.mReports, QStringList{"not read /s/missing.txt"});
    }

    void deselectingEmptiesTheEditor()
    {
        Fixture f;
        f.mWindow.mEditor = "x";
        f.mWindow.mSaveAnswers << "/s/x.txt";
        f.mWindow.SelectRow(-1);
        QCOMPARE(f.mFiles.mFiles["/s/x.txt"], QByteArray("x"));
        QCOMPARE(f.mWindow.mEditor, QString());
        QCOMPARE(f.mWindow.mLabel, QString());
        QCOMPARE(f.mList.mTargetNum, -1);
        f.mList.SaveData(); // nothing current: nothing asked or written
        QCOMPARE(f.mWindow.mProposed.size(), 1);
    }

    // Saving a row with a file writes without a dialog; leaving it with the
    // text still unlike the one it was entered with writes once more.
    void saveThenLeaveWritesAgain()
    {
        Fixture f;
        f.mFiles.mFiles["/s/a.txt"] = "A";
        f.mList.OpenData("/s/a.txt");
        f.mWindow.mEditor = "B";
        f.mList.SaveData();
        f.mList.MakeNewData();
        QCOMPARE(f.mFiles.mWrites, (QStringList{"/s/a.txt", "/s/a.txt"}));
        QVERIFY(f.mWindow.mProposed.isEmpty());
    }

    // The real files: UTF-8 as it is, through a temporary file.
    void realFilesRoundTrip()
    {
        QTemporaryDir dir;
        FakeWindow window;
        MotionFileList list(window);
        window.mList = &list;
        const QString path = dir.filePath("ü.txt");
        window.mSaveAnswers << path;
        list.MakeNewData();
        window.mEditor = "PLAY(/voice/あ.wav,1000)";
        list.SaveData();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QString("PLAY(/voice/あ.wav,1000)").toUtf8());
        list.OpenData(path);
        QCOMPARE(window.mEditor, QString("PLAY(/voice/あ.wav,1000)"));
        QCOMPARE(window.mRows.last(), QString("ü.txt"));
    }
};

QTEST_APPLESS_MAIN(TestMotionFileList)
#include "tst_motionfilelist.moc"
