#include "motion/MotionFileList.h"

#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Files in memory; paths listed in mFailing cannot be written.
class MemoryFiles final : public MotionFileList::Files
{
public:
    std::optional<QString> Read(const QString &path) override
    {
        if (!mFiles.contains(path))
            return std::nullopt;
        return mFiles.value(path);
    }
    bool Write(const QString &path, const QString &text) override
    {
        mWrites << path;
        if (mFailing.contains(path))
            return false;
        mFiles[path] = text;
        return true;
    }
    QMap<QString, QString> mFiles;
    QStringList mWrites;
    QStringList mFailing;
};

// A window as the list sees it: an editor that reads text back with LF line
// ends, as the platform's text field does, and a list whose selection comes
// back as ChangeData.
class FakeWindow final : public MotionFileList::Host
{
public:
    QString EditorText() const override { return mEditor; }
    void SetEditorText(const QString &text) override
    {
        mEditor = text;
        mEditor.replace("\r\n", "\n");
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
        QCOMPARE(f.mFiles.mFiles["/s/walk.txt"], QString("Move(2)"));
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
        QCOMPARE(f.mFiles.mFiles["/s/new.txt"], QString("TorqueON()"));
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
        QCOMPARE(f.mFiles.mFiles["/ro/walk.txt"], QString("old"));
        f.mWindow.SelectRow(1);
        QCOMPARE(f.mWindow.mEditor, QString("new"));
        f.mFiles.mFailing.clear();
        f.mWindow.SelectRow(2); // no edit, yet written now
        QCOMPARE(f.mFiles.mFiles["/ro/walk.txt"], QString("new"));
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
        QCOMPARE(f.mFiles.mFiles["/s/a.txt"], QString("Move()"));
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
        QCOMPARE(f.mFiles.mFiles["/s/a.txt"], QString("Move(1)"));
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
        QCOMPARE(f.mFiles.mFiles["/s/crlf.txt"], QString("TorqueON()\r\nMove(1)\r\n"));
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
        QCOMPARE(f.mFiles.mFiles["/s/a.txt"], QString("B"));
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
        QCOMPARE(f.mFiles.mFiles["/s/x.txt"], QString("x"));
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
