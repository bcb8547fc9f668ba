/*
 * Drives the character window by clicking its real buttons, while scripted dialogs supply the
 * paths and recorded messages replace message boxes, so nothing waits for a user. Each test gets a
 * fresh directory, fresh doubles and a fresh window. The tests follow two pieces of window state:
 * the checked choice, and mCharFile, the path that Load sets and that Save then writes to without
 * asking. When that path is empty, Save asks each time and does not keep the answer.
 */
#include "CharacterFileRows.h"
#include "SeamDoubles.h"
#include "StartupTestFiles.h"
#include "common/GlobalState.h"
#include "startup/RobotCharWin.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

// The character window driven through its buttons, offscreen.
class TestRobotCharWin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithNotSet();
    void saveWritesEightBytesToTheChosenFile_data();
    void saveWritesEightBytesToTheChosenFile();
    void cancelledSaveWritesNothing();
    void loadSetsChoiceAndSaveTarget_data();
    void loadSetsChoiceAndSaveTarget();
    void cancelledLoadKeepsTheTarget();
    void loadRefusesAnyOtherFile_data();
    void loadRefusesAnyOtherFile();
    void unreadableFileIsReported();
    void failedSaveKeepsTheFile();
    void reopenedWindowStartsAfresh();

private:
    QString CardFile(const QString &name, const QByteArray &bytes);
    int Checked(RobotCharWin *window) const;

    // Files, messages and dialogs belong to one test: init() makes them and cleanup() drops them.
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<RecordingUserMessages> mMessages;
    std::unique_ptr<ScriptedFileDialogs> mDialogs;
};

// The doubles are made before any test opens the window, so its first dialog or message already
// reaches them.
void TestRobotCharWin::init()
{
    ResetGlobals();
    mDir = std::make_unique<QTemporaryDir>();
    mMessages = std::make_unique<RecordingUserMessages>();
    mDialogs = std::make_unique<ScriptedFileDialogs>();
}

void TestRobotCharWin::cleanup()
{
    if (RobotCharWin *window = RobotCharWin::OpenInstance())
        window->close();
    // A closed window is deleted through a posted event. Sending it here makes the window go while
    // the doubles still exist, and keeps it out of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mDialogs.reset();
    mMessages.reset();
    mDir.reset();
}

QString TestRobotCharWin::CardFile(const QString &name, const QByteArray &bytes)
{
    const QString path = mDir->filePath(name);
    // QVERIFY returns without a value and so cannot be used in a function that returns a path; a
    // file that cannot be written ends the program instead.
    if (!WriteFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Gives the index of the checked button, -1 when none is checked and -2 when several are, so
// comparing with a choice also proves that the buttons exclude each other.
int TestRobotCharWin::Checked(RobotCharWin *window) const
{
    int checked = -1;
    for (int index = 0; index < 4; ++index) {
        if (window->CharRb(index)->isChecked()) {
            if (checked >= 0)
                return -2; // more than one
            checked = index;
        }
    }
    return checked;
}

void TestRobotCharWin::opensWithNotSet()
{
    RobotCharWin *window = RobotCharWin::Instance();
    QVERIFY(Globals().RobotCharWinOpen);
    QCOMPARE(window->windowTitle(), QStringLiteral("Robot Charactor"));
    QCOMPARE(Checked(window), 0);
    QCOMPARE(window->CharRb(3)->text(), QStringLiteral("Optimistic"));
    QCOMPARE(window->CharRb(3)->geometry(), QRect(290, 58, 100, 20));
    QCOMPARE(window->PushButton2()->text(), QStringLiteral("Save"));
    QCOMPARE(window->PushButton3()->text(), QStringLiteral("Load"));
    QVERIFY(window->mCharFile.isEmpty());
}

void TestRobotCharWin::saveWritesEightBytesToTheChosenFile_data()
{
    AddCharacterFileRows();
}

void TestRobotCharWin::saveWritesEightBytesToTheChosenFile()
{
    QFETCH(int, choice);
    QFETCH(QByteArray, bytes);
    RobotCharWin *window = RobotCharWin::Instance();
    // Starts with 20 bytes of other content, so the comparison after Save fails if old bytes are
    // left behind the new 8.
    const QString path = CardFile(QStringLiteral("CHAR.LOG"), QByteArray(20, '\x55'));
    QTest::mouseClick(window->CharRb(choice), Qt::LeftButton);
    QCOMPARE(Checked(window), choice);

    // One answer for each of the two Saves; a click returns only after its handler has run, so the
    // file can be read at once.
    mDialogs->mAnswers = {path, path};
    QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
    QCOMPARE(ReadFile(path), bytes);
    QCOMPARE(mDialogs->mCaptions, QStringList{QStringLiteral("Select charactor file…")});
    QCOMPARE(mDialogs->mAcceptCaptions, QStringList{QStringLiteral("Save")});
    // The dialog's choice served that Save only.
    QVERIFY(window->mCharFile.isEmpty());
    QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
    QCOMPARE(mDialogs->mCaptions.size(), 2);

    // And it reads back as the same choice.
    QTest::mouseClick(window->CharRb(choice == 0 ? 3 : 0), Qt::LeftButton);
    mDialogs->mAnswers = {path};
    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    QCOMPARE(Checked(window), choice);
}

void TestRobotCharWin::cancelledSaveWritesNothing()
{
    RobotCharWin *window = RobotCharWin::Instance();
    // No answer was scripted, which the dialog double treats as a cancel.
    QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
    QCOMPARE(mDialogs->mCaptions.size(), 1);
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(mMessages->mMessages, QStringList());
}

void TestRobotCharWin::loadSetsChoiceAndSaveTarget_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("not set over Optimistic") << QByteArray::fromHex("00ff000000000000") << 3 << 0;
    QTest::newRow("flag 7, Normal") << QByteArray::fromHex("0701000000000000") << 0 << 2;
    // The size is right but character 3 is unknown: the choice stays at 1, yet the file still
    // becomes the Save target.
    QTest::newRow("unknown character") << QByteArray::fromHex("0103000000000000") << 1 << 1;
    QTest::newRow("reserved bytes not looked at") << QByteArray::fromHex("0102aabbccddeeff") << 0 << 3;
}

void TestRobotCharWin::loadSetsChoiceAndSaveTarget()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, before);
    RobotCharWin *window = RobotCharWin::Instance();
    QTest::mouseClick(window->CharRb(before), Qt::LeftButton);
    const QString path = CardFile(QStringLiteral("CHAR.LOG"), bytes);
    mDialogs->mAnswers = {path};
    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    QTEST(Checked(window), "after");
    QCOMPARE(window->mCharFile, path);
    QCOMPARE(mMessages->mMessages, QStringList());

    // Save now writes to the loaded file at once, as exactly 8 bytes.
    QTest::mouseClick(window->CharRb(2), Qt::LeftButton);
    QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
    // The one dialog is the one Load showed; Save asked for nothing.
    QCOMPARE(mDialogs->mCaptions.size(), 1);
    QCOMPARE(ReadFile(path), QByteArray::fromHex("0101000000000000"));
}

void TestRobotCharWin::cancelledLoadKeepsTheTarget()
{
    RobotCharWin *window = RobotCharWin::Instance();
    const QString path = CardFile(QStringLiteral("CHAR.LOG"), QByteArray::fromHex("0102000000000000"));
    mDialogs->mAnswers = {path};
    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    QTest::mouseClick(window->CharRb(1), Qt::LeftButton);
    // The only answer was used by the first Load, so this one is cancelled. The choice was moved
    // from 3 to 1 in between, which would show if the old file were read again.
    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    QCOMPARE(window->mCharFile, path);
    QCOMPARE(Checked(window), 1);
}

void TestRobotCharWin::loadRefusesAnyOtherFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("one byte") << QByteArray::fromHex("00");
    // The byte reader accepts these two bytes as Optimistic; the window is stricter and goes by
    // the size of the file. The nine-byte row also begins with a valid pair.
    QTest::newRow("two bytes") << QByteArray::fromHex("0102");
    QTest::newRow("nine bytes") << QByteArray::fromHex("0102aabbccddeeff00");
    QTest::newRow("a 4 KB program") << QByteArray(4096, 'x');
}

// A file of any other size is not loaded: it says so, naming the file, and
// the choice and the Save target stay, so Save cannot overwrite that file.
void TestRobotCharWin::loadRefusesAnyOtherFile()
{
    QFETCH(QByteArray, bytes);
    RobotCharWin *window = RobotCharWin::Instance();
    const QString target = CardFile(QStringLiteral("CHAR.LOG"), QByteArray::fromHex("0102000000000000"));
    mDialogs->mAnswers = {target};
    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    QCOMPARE(Checked(window), 3);

    // Loaded after a good file, so there is a choice and a target that a refusal could wrongly
    // replace.
    const QString other = CardFile(QStringLiteral("MAIN.LOG"), bytes);
    mDialogs->mAnswers = {other};
    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    QCOMPARE(mMessages->mMessages,
             QStringList{QStringLiteral("The file \"%1\" is not a character file: a character file is exactly "
                                        "8 bytes long. It was not loaded.")
                             .arg(QDir::toNativeSeparators(other))});
    QCOMPARE(Checked(window), 3);
    QCOMPARE(window->mCharFile, target);

    QTest::mouseClick(window->CharRb(1), Qt::LeftButton);
    QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
    // Save went to the earlier target, and the refused file kept its bytes.
    QCOMPARE(ReadFile(other), bytes);
    QCOMPARE(ReadFile(target), QByteArray::fromHex("0100000000000000"));
}

void TestRobotCharWin::unreadableFileIsReported()
{
    RobotCharWin *window = RobotCharWin::Instance();
    const QString path = CardFile(QStringLiteral("CHAR.LOG"), QByteArray::fromHex("0102000000000000"));
    // The second file is never created, so the first Load succeeds and the second cannot read.
    mDialogs->mAnswers = {path, mDir->filePath(QStringLiteral("GONE.LOG"))};
    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    QCOMPARE(mMessages->mBeeps, 1);
    // value(0) gives an empty string if no message came, so the check fails cleanly instead of
    // reading past the list.
    QVERIFY(mMessages->mMessages.value(0).contains(QStringLiteral("GONE.LOG")));
    QCOMPARE(window->mCharFile, path);
    QCOMPARE(Checked(window), 3);
}

void TestRobotCharWin::failedSaveKeepsTheFile()
{
    RobotCharWin *window = RobotCharWin::Instance();
    const QByteArray old = QByteArray::fromHex("0100000000000000");
    const QString path = CardFile(QStringLiteral("CHAR.LOG"), old);
    mDialogs->mAnswers = {path};
    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    QTest::mouseClick(window->CharRb(3), Qt::LeftButton);
    // Made after Load, so that only the Save below meets the failure; it stays in force until the
    // test ends.
    FailingDocumentFiles failing(path);
    QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
    QCOMPARE(mMessages->mBeeps, 1);
    QVERIFY(mMessages->mMessages.value(0).contains(path));
    // The old 8 bytes must survive whole, and the new choice stays checked so the user can try
    // again.
    QCOMPARE(ReadFile(path), old);
    QCOMPARE(Checked(window), 3);
}

void TestRobotCharWin::reopenedWindowStartsAfresh()
{
    RobotCharWin *window = RobotCharWin::Instance();
    const QString path = CardFile(QStringLiteral("CHAR.LOG"), QByteArray::fromHex("0102000000000000"));
    mDialogs->mAnswers = {path};
    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    window->close();
    QVERIFY(!Globals().RobotCharWinOpen);
    // Deletes the closed window now. The old pointer is invalid from here until it is assigned
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = RobotCharWin::Instance();
    QCOMPARE(Checked(window), 0);
    QVERIFY(window->mCharFile.isEmpty());
}

// Widgets need a QApplication, which this macro creates when Qt Widgets is in use.
QTEST_MAIN(TestRobotCharWin)
#include "tst_robotcharwin.moc"
