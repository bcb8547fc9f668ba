#include "motion/MotionWin.h"

#include "MotionTestLines.h"
#include "PlatformInput.h"
#include "SeamDoubles.h"
#include "SimulatedServoBus.h"
#include "TesterOnBus.h"
#include "WavFixture.h"
#include "app/MenuBar1.h"
#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "pose/PoseWin.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Generous: the machine may be busy; nothing waits this long when right.
constexpr int kPatienceMs = 10000;

// The step line marked apart from the user's selection, "" when none.
QString MarkedLine(const QPlainTextEdit *editor)
{
    const QList<QTextEdit::ExtraSelection> marks = editor->extraSelections();
    return marks.size() == 1 ? marks.first().cursor.selectedText() : QString();
}

bool Enabled(const char *item)
{
    MenuBar1::Get().RefreshEnabling();
    return MenuBar1::Item(QLatin1String(item))->isEnabled();
}

QStringList RowNames(QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// The byte offset in a script file of a position in the editor's text, where
// each line end of the file (CR LF, CR or LF) is one character.
qsizetype FileOffset(const QString &fileText, qsizetype editorPosition)
{
    qsizetype at = 0;
    for (qsizetype shown = 0; shown < editorPosition; ++shown) {
        if (fileText[at] == u'\r' && at + 1 < fileText.size() && fileText[at + 1] == u'\n')
            ++at;
        ++at;
    }
    return fileText.left(at).toUtf8().size();
}

// Types text as the user would, also characters no key of a test keyboard
// has; a line end is the Return key.
void Type(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

class TestMotionWin : public QObject
{
    Q_OBJECT
private:
    MotionWin *mWin = nullptr;
    RecordingUserMessages *mMessages = nullptr;
    ScriptedFileDialogs *mDialogs = nullptr;
    RecordingSoundOutput *mSounds = nullptr;
    // Servo steps play only with the link up: the tester connects to it.
    std::unique_ptr<SimulatedServoBus> mBus;

private slots:
    void initTestCase()
    {
        InitGlobals();
        mBus = std::make_unique<SimulatedServoBus>(QMap<quint8, qint16>{{1, 0}});
        qputenv("KESTROVA_SERIAL_PORTS", mBus->slavePath().toLocal8Bit());
    }

    void init()
    {
        mMessages = new RecordingUserMessages;
        mDialogs = new ScriptedFileDialogs;
        mSounds = new RecordingSoundOutput;
        mWin = MotionWin::Instance();
        mWin->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mWin));
    }

    void cleanup()
    {
        if (MotionWin *win = MotionWin::OpenInstance())
            win->close();
        if (PoseWin *pose = PoseWin::OpenInstance())
            pose->close();
        TesterOnBus::CloseTesterWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete mSounds;
        delete mDialogs;
        delete mMessages;
    }

    void freshWindow()
    {
        QCOMPARE(mWin->windowTitle(), QString("Longpacket MOTION"));
        QCOMPARE(RowNames(mWin->flb), QStringList{"Untitled1.txt"});
        QCOMPARE(mWin->flb->selectedItems().size(), 1);
        QCOMPARE(mWin->filenamelv->text(), QString("Untitled1.txt"));
        QVERIFY(mWin->mEF->toPlainText().isEmpty());
        QVERIFY(mWin->SaveBB->isEnabled());
        QVERIFY(!mWin->StopPB->isEnabled());
        QVERIFY(Globals().PoseMotionWinOpen);
        QCOMPARE(MotionWin::Instance(), mWin);
        QCOMPARE(mWin->flb->count(), 1);
        QCOMPARE(mWin->TorquePB(1)->text(), QString("ON"));
        QCOMPARE(mWin->TorquePB(0)->text(), QString("OFF"));
        QCOMPARE(mWin->flb->item(0)->background().color(), QColor(0xD2, 0xED, 0xF5));
    }

    void menuEnabling()
    {
        QVERIFY(Enabled("FileClose"));
        QVERIFY(Enabled("FileNew"));
        QVERIFY(Enabled("FileOpen"));
        QVERIFY(Enabled("FileSave"));
        QVERIFY(!Enabled("FileExportAsTest"));
        QTest::keyClick(mWin->mEF, Qt::Key_Space);
        QVERIFY(Enabled("FileExportAsTest"));
        mWin->mEF->clear();
        mDialogs->mAnswers << ""; // the typed space asks for a file; cancelled
        mWin->flb->clearSelection();
        QVERIFY(!mWin->SaveBB->isEnabled());
        QVERIFY(!Enabled("FileSave"));
        QVERIFY(mWin->filenamelv->text().isEmpty());
    }

    void newNumbersByRowCount()
    {
        MenuBar1::Get().Dispatch("FileNew");
        MenuBar1::Get().Dispatch("FileNew");
        mWin->BevelButton1->click();
        QCOMPARE(RowNames(mWin->flb),
                 (QStringList{"Untitled1.txt", "Untitled2.txt", "Untitled3.txt", "Untitled4.txt"}));
        QCOMPARE(mWin->flb->currentRow(), 3);
        QCOMPARE(mWin->flb->item(1)->background().color(), QColor(Qt::white));
    }

    void resizeKeepsAnchors()
    {
        mWin->centralWidget()->resize(1000, 600);
        QCOMPARE(mWin->mEF->geometry(), QRect(155, 60, 845, 520));
        QCOMPARE(mWin->flb->geometry(), QRect(0, 60, 145, 520));
        QCOMPARE(mWin->StartPB->pos(), QPoint(900, 5));
        QCOMPARE(mWin->StopPB->pos(), QPoint(900, 32));
        QCOMPARE(mWin->PosePB1->pos(), QPoint(791, 17));
        QCOMPARE(mWin->SoundPB->pos(), QPoint(390, 17));
    }

    // The writers insert at the cursor, replacing the selection, without a
    // line end of their own before the text.
    void writersInsertAtTheCursor()
    {
        mWin->mEF->setPlainText("abcdef");
        QTextCursor cursor = mWin->mEF->textCursor();
        cursor.setPosition(2);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        mWin->mEF->setTextCursor(cursor);
        mWin->DoReadPose("Move(1)");
        QCOMPARE(mWin->mEF->toPlainText(), QString("abMove(1)\nef"));

        mWin->mEF->clear();
        mDialogs->mAnswers << "/card/voice/a.wav" << "";
        mWin->SoundPB->click();
        mWin->SoundPB->click(); // cancelled: nothing
        QCOMPARE(mWin->mEF->toPlainText(), QString("PLAY(/card/voice/a.wav,1000)\n"));
    }

    void compileErrorIsShown()
    {
        mWin->mEF->setPlainText(MoveLine({}, "10") + "\n Move(1)");
        mWin->StartPB->click();
        QCOMPARE(mMessages->mMessages, QStringList{"Command Error..."});
        QVERIFY(!mWin->StopPB->isEnabled());
        QVERIFY(!mWin->Timer1().isActive());
    }

    void emptyScriptStartsNothing()
    {
        mWin->StopPB->setEnabled(true);
        mWin->mEF->setPlainText("\n\n");
        mWin->StartPB->click();
        QVERIFY(!mWin->Timer1().isActive());
        QVERIFY(!mWin->Timer2().isActive());
        QVERIFY(mWin->StopPB->isEnabled()); // unchanged
    }

    // Each step selects its line and shows it as the fifth line.
    void playbackSelectsAndScrolls()
    {
        QStringList lines;
        for (int i = 1; i <= 100; ++i)
            lines << ServoLine("TorqueON", {{i % 24 + 1, "1"}});
        mWin->mEF->setPlainText(lines.join('\n'));
        TesterOnBus::ConnectedOnBus(*mBus);
        mWin->StartPB->click();
        QVERIFY(mWin->StopPB->isEnabled());
        QVERIFY(mWin->Timer1().isActive());
        mWin->Timer1().stop();
        mWin->Timer1_Action();
        for (int step = 1; step <= 30; ++step) {
            mWin->Timer2().stop();
            mWin->Timer2_Action();
        }
        QCOMPARE(MarkedLine(mWin->mEF), lines[29]);
        QVERIFY(!mWin->mEF->textCursor().hasSelection());
        QCOMPARE(mWin->mEF->verticalScrollBar()->value(), 30 - 5);
        QVERIFY(mWin->Timer2().isActive());
        mWin->StopPB->click();
        QVERIFY(!mWin->StopPB->isEnabled());
        QVERIFY(!mWin->Timer2().isActive());
    }

    // Lines deleted while playing: the marked line stays inside the text
    // and the first lines scroll to the top.
    void playbackSelectionIsClamped()
    {
        mWin->mEF->setPlainText(QStringList(3, ServoLine("TorqueOFF", {})).join('\n'));
        TesterOnBus::ConnectedOnBus(*mBus);
        mWin->StartPB->click();
        mWin->Timer1_Action();
        mWin->mEF->setPlainText("ab");
        mWin->Timer2_Action();
        QCOMPARE(MarkedLine(mWin->mEF), QString("ab"));
        QCOMPARE(mWin->mEF->verticalScrollBar()->value(), 0);
        mWin->Timer2_Action();
        mWin->Timer2_Action();
        const QList<QTextEdit::ExtraSelection> marks = mWin->mEF->extraSelections();
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.first().cursor.position(), 2);
    }

    // When playback ends or is stopped, its last line stays marked, and the
    // cursor stays where the user left it: a line written next is inserted
    // there and replaces nothing.
    void playbackLeavesItsLastLineMarked_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("ended") << false;
        QTest::newRow("stopped") << true;
    }
    void playbackLeavesItsLastLineMarked()
    {
        QFETCH(bool, stop);
        QTemporaryDir dir;
        const QString first = dir.filePath("first.wav");
        const QString second = dir.filePath("second.wav");
        QVERIFY(WritePcmWav(first) && WritePcmWav(second));
        const QString played = "PLAY(" + first + ",0)\nPLAY(" + second + (stop ? ",60000)" : ",0)");
        mWin->mEF->setPlainText(played + "\n\n");
        mWin->mEF->moveCursor(QTextCursor::End);
        mWin->StartPB->click();
        QTRY_VERIFY_WITH_TIMEOUT(mSounds->Find(second) && mSounds->Find(second)->plays == 1, kPatienceMs);
        if (stop) {
            QVERIFY(mWin->Timer2().isActive());
            mWin->StopPB->click();
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!mWin->Timer2().isActive(), kPatienceMs);
        }
        const QTextCursor cursor = mWin->mEF->textCursor();
        QVERIFY(!cursor.hasSelection());
        QCOMPARE(cursor.position(), played.size() + 2);
        QCOMPARE(MarkedLine(mWin->mEF), "PLAY(" + second + (stop ? ",60000)" : ",0)"));
        mWin->TorquePB(1)->click();
        const QString text = mWin->mEF->toPlainText();
        QVERIFY2(text.startsWith(played + "\n\nTorqueON("), qPrintable(text));
    }

    // A Play step starts its sound through the sound output; a started
    // sound plays on through Stop and the next compile until it ends.
    void soundsPlayOnThroughStopAndCompile()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("first.wav");
        const QString second = dir.filePath("second.wav");
        QVERIFY(WritePcmWav(first) && WritePcmWav(second));
        mWin->mEF->setPlainText("PLAY(" + first + ",0)\nPLAY(" + second + ",1000)");
        mWin->StartPB->click();
        mWin->Timer1_Action();
        mWin->Timer2_Action();
        const auto record = mSounds->Find(first);
        QVERIFY(record);
        QCOMPARE(record->plays, 1);
        const auto unstarted = mSounds->Find(second);
        QCOMPARE(unstarted->plays, 0);
        mWin->StopPB->click();
        mWin->StartPB->click();
        QVERIFY(record->playing);
        QVERIFY(!record->destroyed);
        QCOMPARE(record->stops, 0);
        QVERIFY(unstarted->destroyed); // opened, never started: let go
    }

    // The output fails as Qt's does without an audio device: every Play step
    // is taken on time, silent, and the run tells the cause once, after the
    // step, while the steps go on.
    void soundsThatCannotBeHeardLeaveTheRunGoing()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath("first.wav");
        const QString second = dir.filePath("second.wav");
        QVERIFY(WritePcmWav(first) && WritePcmWav(second));
        const QString why = "first.wav cannot be played: no audio output device was found.";
        mSounds->mPlayFailure = why;
        mWin->mEF->setPlainText("PLAY(" + first + ",500)\nPLAY(" + second + ",500)\nPLAY(" + first + ",500)");
        for (int run = 1; run <= 2; ++run) {
            mWin->StartPB->click();
            QVERIFY(mWin->Timer1().isActive());
            mWin->Timer1_Action();
            for (int step = 0; step < 3; ++step) {
                mWin->Timer2_Action();
                QVERIFY(mWin->Timer2().isActive());
                QTest::qWait(1);
            }
            QTRY_COMPARE(mMessages->mMessages.size(), run);
            QCOMPARE(mMessages->mMessages.last(), why + " The script runs without this sound.");
        }
        QCOMPARE(mSounds->mOpened.size(), 6);
        for (const auto &record : mSounds->mOpened)
            QCOMPARE(record->plays, 1);
        QTest::qWait(20);
        QCOMPARE(mMessages->mMessages.size(), 2);
    }

    void aSoundThatFailsAfterItsStepIsTold_data()
    {
        QTest::addColumn<bool>("stillLoading");
        QTest::newRow("ready only after its step (a copy being made)") << true;
        QTest::newRow("given up by the platform, then the next Play step") << false;
    }

    // A sound may fail only after its step has started it: once its copy is
    // made (and then no device is found), or once the platform gives up
    // reading it, which lets the next Play step forget it. The run tells it
    // all the same, without waiting for another step.
    void aSoundThatFailsAfterItsStepIsTold()
    {
        QFETCH(bool, stillLoading);
        QTemporaryDir dir;
        const QString first = dir.filePath("first.wav");
        const QString second = dir.filePath("second.wav");
        QVERIFY(WritePcmWav(first) && WritePcmWav(second));
        const QString why = "first.wav cannot be played: the sound system could not read it.";
        // The first step's wait outlasts the test: no step comes by itself.
        mWin->mEF->setPlainText("PLAY(" + first + ",20000)\nPLAY(" + second + ",500)");
        mWin->StartPB->click();
        QCOMPARE(mSounds->mOpened.size(), 2);
        const auto late = mSounds->mOpened.first();
        late->loading = stillLoading;
        mWin->Timer1_Action();
        mWin->Timer2_Action();
        QCOMPARE(late->plays, 1);
        QTest::qWait(50);
        QCOMPARE(mMessages->mMessages, QStringList());
        late->playing = false;
        late->loading = false;
        late->failed = !stillLoading;
        late->untold = why;
        if (!stillLoading)
            mWin->Timer2_Action();
        QTRY_COMPARE(mMessages->mMessages, QStringList{why + " The script runs without this sound."});
    }

    // The cause is put up as a modal box that stays open a while: it waits
    // while the user holds the mouse on the script, so the box never takes
    // that release, and comes once, when it is let go.
    void aSoundsCauseWaitsUntilNothingIsHeld()
    {
        QTemporaryDir dir;
        const QString sound = dir.filePath("first.wav");
        QVERIFY(WritePcmWav(sound));
        const QString why = "first.wav cannot be played: no audio output device was found.";
        mSounds->mPlayFailure = why;
        mMessages->mBoxOpenMs = 300;
        mWin->mEF->setPlainText("PLAY(" + sound + ",500)\nPLAY(" + sound + ",500)");
        QWidget *text = mWin->mEF->viewport();
        const QPoint at(8, 8);
        PlatformInput::Press(text, at);
        mWin->StartPB->click();
        mWin->Timer1_Action();
        mWin->Timer2_Action();
        mWin->Timer2_Action();
        QTest::qWait(100);
        QVERIFY2(mMessages->mMessages.isEmpty(), "told while the mouse button is held");
        PlatformInput::Release(text, at);
        QTest::qWait(600);
        QCOMPARE(mMessages->mMessages, QStringList{why + " The script runs without this sound."});
        QCOMPARE(mMessages->mButtonsHeld, QList<Qt::MouseButtons>{Qt::NoButton});
        QCOMPARE(mSounds->mOpened.size(), 2);
    }

    void missingOrFakeSoundStopsTheCompile()
    {
        QTemporaryDir dir;
        Write(dir.filePath("text.wav"), "not a sound at all");
        QDir(dir.path()).mkpath("folder.wav");
        for (const QString name : {"missing.wav", "text.wav", "folder.wav"}) {
            mWin->mEF->setPlainText("PLAY(" + dir.filePath(name) + ",1000)");
            mWin->StartPB->click();
        }
        QCOMPARE(mMessages->mMessages, QStringList(3, "Sound file is not found..."));
        QVERIFY(!mWin->Timer1().isActive());
    }

    void exportThroughTheWindow()
    {
        QTemporaryDir dir;
        const QString sound = dir.filePath("a.wav");
        QVERIFY(WritePcmWav(sound));
        mWin->mEF->setPlainText(MoveLine({{2, "-250"}}, "500") + "\nPLAY(" + sound + ",1000)");
        mDialogs->mAnswers << dir.path();
        MenuBar1::Get().Dispatch("FileExportAsTest");
        QVERIFY(mMessages->mMessages.isEmpty());
        const QByteArray program = ReadAll(dir.filePath("tempsdmotion.RM4"));
        QVERIFY(program.startsWith("<medit>\r\n\t<format data=\"1\"/>"));
        QVERIFY(program.contains("<play filename=\"voice\\a.wav\"/>\r\n"));
        QCOMPARE(ReadAll(dir.filePath("voice/a.wav")), ReadAll(sound));
        QVERIFY(mWin->mQueue.IsEmpty());
        QCOMPARE(MarkedLine(mWin->mEF), "PLAY(" + sound + ",1000)");
        QVERIFY(!mWin->mEF->textCursor().hasSelection());
    }

    void exportRefusesAName()
    {
        QTemporaryDir dir;
        const QString sound = dir.filePath("a<b.wav");
        QVERIFY(WritePcmWav(sound));
        mWin->mEF->setPlainText("PLAY(" + sound + ",1000)");
        mDialogs->mAnswers << dir.path();
        mWin->MakeTempSdMotion();
        QCOMPARE(mMessages->mMessages.size(), 1);
        QVERIFY(mMessages->mMessages[0].endsWith("a<b.wav"));
        QVERIFY(!QFile::exists(dir.filePath("tempsdmotion.RM4")));
        QVERIFY(!QFile::exists(dir.filePath("voice/a<b.wav")));
    }

    // A folder where the program goes cannot be replaced, by the
    // super-user neither: told at once, and no sound is copied.
    void exportToAnUnwritableFolderIsTold()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("tempsdmotion.RM4"));
        const QString sound = dir.filePath("a.wav");
        QVERIFY(WritePcmWav(sound));
        mWin->mEF->setPlainText(MoveLine({}, "100") + "\nPLAY(" + sound + ",1000)");
        mDialogs->mAnswers << dir.path();
        mWin->MakeTempSdMotion();
        QCOMPARE(mMessages->mMessages, QStringList{"tempsdmotion.RM4 file is not writable..."});
        QVERIFY(!QFileInfo::exists(dir.filePath("voice")));
        QVERIFY(!mWin->mQueue.IsEmpty()); // nothing of the export ran
    }

    // Typing in a new entry and leaving it asks for a file; a failed write
    // is told and the text stays.
    void leavingTypedEntrySaves()
    {
        QTemporaryDir dir;
        QTest::keyClicks(mWin->mEF, "TorqueON()");
        mDialogs->mAnswers << dir.filePath("no/such/folder/x.txt") << dir.filePath("x.txt");
        mWin->BevelButton1->click();
        QCOMPARE(mMessages->mMessages, QStringList{"x.txtis not Writeable..."});
        QCOMPARE(mDialogs->mSuggested, QStringList{"Untitled1.txt"});
        mWin->flb->setCurrentRow(0);
        QCOMPARE(mWin->mEF->toPlainText(), QString("TorqueON()"));
        mWin->flb->setCurrentRow(1); // still changed: asks again, and writes
        QCOMPARE(ReadAll(dir.filePath("x.txt")), QByteArray("TorqueON()"));
        QCOMPARE(RowNames(mWin->flb), (QStringList{"x.txt", "Untitled2.txt"}));
    }

    void crLfFileViewedIsNotRewritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("crlf.txt");
        Write(path, "TorqueON()\r\nTorqueOFF()\r\n");
        mDialogs->mAnswers << path;
        mWin->BevelButton2->click();
        QCOMPARE(mWin->filenamelv->text(), QString("crlf.txt"));
        QCOMPARE(mWin->mEF->toPlainText(), QString("TorqueON()\nTorqueOFF()\n"));
        mWin->BevelButton1->click();
        QCOMPARE(ReadAll(path), QByteArray("TorqueON()\r\nTorqueOFF()\r\n"));
        QVERIFY(mDialogs->mSuggested.isEmpty());
    }

    void exportRefusesAMoveTimeThePacketCannotHold()
    {
        QTemporaryDir dir;
        mWin->mEF->setPlainText(MoveLine({{2, "-250"}}, "500") + "\n" + MoveLine({{2, "0"}}, "700000"));
        mDialogs->mAnswers << dir.path();
        mWin->MakeTempSdMotion();
        QCOMPARE(mMessages->mMessages,
                 QStringList{"Line 2 cannot be sent. Move time: a whole number of milliseconds from 0 to 655350, "
                             "kept in 10 ms steps."});
        QCOMPARE(mDialogs->mAnswers.size(), 1); // no folder was asked for
        QVERIFY(!QFile::exists(dir.filePath("tempsdmotion.RM4")));
    }

    // A script file that is not UTF-8 is refused with its name, by Open and
    // by a drop alike, and nothing is ever written to it.
    void notUtf8ScriptIsRefused_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("Open") << false;
        QTest::newRow("dropped") << true;
    }
    void notUtf8ScriptIsRefused()
    {
        QFETCH(bool, dropped);
        QTemporaryDir dir;
        const QString path = dir.filePath("sjis.txt");
        const QByteArray bytes = "TorqueON()\r\nPLAY(/card/voice/\x82\xa0\x82\xa2.wav,1000)\r\n";
        Write(path, bytes);
        if (dropped) {
            mWin->flb_DropObject({path});
        } else {
            mDialogs->mAnswers << path;
            mWin->BevelButton2->click();
        }
        QCOMPARE(mMessages->mMessages,
                 QStringList{"sjis.txt is not UTF-8 text: it was not opened, so nothing is written to it..."});
        QCOMPARE(RowNames(mWin->flb), QStringList{"Untitled1.txt"});
        QTest::keyClicks(mWin->mEF, "Move(1)");
        mDialogs->mAnswers << dir.filePath("mine.txt");
        mWin->BevelButton1->click();
        mWin->flb->setCurrentRow(0);
        QCOMPARE(ReadAll(path), bytes);
        QCOMPARE(ReadAll(dir.filePath("mine.txt")), QByteArray("Move(1)"));
    }

    // Script files through the real editor: saved unchanged, every byte is
    // kept; after seeded edits typed at random places, the file is its old
    // bytes with just what was typed (its line ends the file's usual ones),
    // and saving it again changes nothing.
    void scriptFilesKeepEveryByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("lineEnd"); // what a typed line end becomes
        const QByteArray script = "TorqueON(x,1,1)\nMove(0,-250,100,500)\nPLAY(/card/voice/a.wav,1000)\n";
        QTest::newRow("LF") << script << QByteArray("\n");
        QByteArray crLf = script;
        QTest::newRow("CR LF") << crLf.replace("\n", "\r\n") << QByteArray("\r\n");
        QByteArray cr = script;
        QTest::newRow("CR") << cr.replace('\n', '\r') << QByteArray("\r");
        QTest::newRow("byte-order mark, CR LF") << "\xef\xbb\xbf" + crLf << QByteArray("\r\n");
        QTest::newRow("no line end at the end") << script.chopped(1) << QByteArray("\n");
        QTest::newRow("mixed line ends")
            << QByteArray("TorqueON()\r\nMove(1)\nMove(2)\r\nMove(3)\rMove(4)\r\n") << QByteArray("\r\n");
        QTest::newRow("no-break space, line separator, tab, kana, emoji")
            << QString("PLAY(/card/voice/\u3042\u00a0b.wav,1000)\nMove(1,\t2)\u2028x\n\U0001F916\n").toUtf8()
            << QByteArray("\n");
    }
    void scriptFilesKeepEveryByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, lineEnd);
        QTemporaryDir dir;
        const QString path = dir.filePath("script.txt");
        Write(path, bytes);
        mDialogs->mAnswers << path;
        mWin->BevelButton2->click();
        QCOMPARE(mWin->flb->currentRow(), 1);
        mWin->SaveBB->click();
        QCOMPARE(ReadAll(path).toHex(' '), bytes.toHex(' '));
        mWin->flb->setCurrentRow(0);
        mWin->flb->setCurrentRow(1);
        QCOMPARE(ReadAll(path).toHex(' '), bytes.toHex(' '));

        const QStringList typed{"Move(1,2)", "x", "TorqueOFF()\nMove(3)", "\u3044", "5,6"};
        QRandomGenerator random(quint32(qHash(QString::fromLatin1(QTest::currentDataTag()))));
        QByteArray expected = bytes;
        for (int round = 0; round < 6; ++round) {
            const QString text = typed[random.bounded(int(typed.size()))];
            // The byte-order mark is a character of the text, as the editor holds it.
            const QString fileText =
                QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom).decode(expected);
            const int position = random.bounded(int(mWin->mEF->document()->characterCount()));
            QTextCursor cursor = mWin->mEF->textCursor();
            cursor.setPosition(position);
            mWin->mEF->setTextCursor(cursor);
            Type(mWin->mEF, text);
            const qsizetype at = FileOffset(fileText, position);
            expected = expected.left(at) + text.toUtf8().replace("\n", lineEnd) + expected.mid(at);
            mWin->flb->setCurrentRow(0);
            QCOMPARE(ReadAll(path).toHex(' '), expected.toHex(' '));
            mWin->flb->setCurrentRow(1);
            mWin->SaveBB->click();
            QCOMPARE(ReadAll(path).toHex(' '), expected.toHex(' '));
        }
        QVERIFY(mMessages->mMessages.isEmpty());
    }

    void droppedFilesOpenInOrder()
    {
        QTemporaryDir dir;
        QStringList names{"a.txt", "B.TXT", "c.txt"};
        QList<QUrl> urls{QUrl::fromLocalFile(dir.path())};
        for (const QString &name : names) {
            Write(dir.filePath(name), name.toUtf8());
            urls << QUrl::fromLocalFile(dir.filePath(name));
        }
        Write(dir.filePath("d.wav"), "RIFF");
        urls << QUrl::fromLocalFile(dir.filePath("d.wav"));
        QMimeData mime;
        mime.setUrls(urls);
        QWidget *viewport = mWin->flb->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        QTRY_COMPARE(mWin->flb->count(), 4);
        QCOMPARE(RowNames(mWin->flb), (QStringList{"Untitled1.txt", "a.txt", "B.TXT", "c.txt"}));
        QCOMPARE(mWin->flb->currentRow(), 3);
        QCOMPARE(mWin->mEF->toPlainText(), QString("c.txt"));
    }

    void poseApplyNeedsAMoveSelection()
    {
        mWin->mEF->setPlainText("move(" + QString("0,").repeated(24) + "1)");
        mWin->mEF->selectAll();
        mWin->PosePB1->click();
        QVERIFY(!PoseWin::IsOpen()); // nothing to apply: the pose editor is not reached
        mWin->mEF->setPlainText("Move(" + QString("0,").repeated(40) + "1)");
        mWin->mEF->selectAll();
        mWin->PosePB1->click();
        QVERIFY(PoseWin::IsOpen());
    }

    void fileCloseClosesBoth()
    {
        PoseWin::Instance();
        mWin->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mWin));
        MenuBar1::Get().Dispatch("FileClose");
        QVERIFY(!MotionWin::IsOpen());
        QVERIFY(!PoseWin::IsOpen());
        QVERIFY(!Globals().PoseMotionWinOpen);
    }
};

QTEST_MAIN(TestMotionWin)
#include "tst_motionwin.moc"
