#include "motion/MotionSounds.h"

#include "ScopedProcessSettings.h"
#include "SeamDoubles.h"
#include "WavFixture.h"
#include "common/InitGlobals.h"
#include "motion/MotionWin.h"
#include "pose/PoseWin.h"

#include <QAudioDevice>
#include <QDirIterator>
#include <QMediaDevices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every file below folder.
QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

} // namespace

// The script's sounds through the real sound output.
class TestMotionSounds : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitGlobals(); }

    void cleanup()
    {
        if (MotionWin *win = MotionWin::OpenInstance())
            win->close();
        if (PoseWin *pose = PoseWin::OpenInstance())
            pose->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void onlyWavFilesOpen()
    {
        QTemporaryDir dir;
        QVERIFY(WritePcmWav(dir.filePath("a.wav")));
        QVERIFY(WriteFixtureFile(dir.filePath("b.wav"), "text"));
        MotionSounds sounds;
        QVERIFY(sounds.Open(dir.filePath("a.wav")));
        QVERIFY(!sounds.Open(dir.filePath("b.wav")));
        QVERIFY(!sounds.Open(dir.path()));
        QCOMPARE(sounds.UnstartedCount(), 1);
        // Qt's sample cache leaks the file of a sound let go of while it
        // still loads; let it finish so sanitizer runs stay clean.
        QTRY_VERIFY(!sounds.IsLoading());
    }

    // A started sound is kept until it has played out.
    void playsOnARealDevice()
    {
        if (QMediaDevices::audioOutputs().isEmpty())
            QSKIP("no audio output device");
        QTemporaryDir dir;
        QVERIFY(WritePcmWav(dir.filePath("a.wav"), 200));
        MotionSounds sounds;
        QVERIFY(sounds.Open(dir.filePath("a.wav")));
        sounds.PlayNext();
        QCOMPARE(sounds.StartedCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT((sounds.DropUnstarted(), sounds.StartedCount()), 0, 10000);
    }

    void aCopyThatCannotBeMadeLeavesTheScriptRunning_data()
    {
        QTest::addColumn<QString>("tmpdir");
        QTest::addColumn<QString>("cause");
        QTest::newRow("temporary folder not writable")
            << "/proc" << "it plays from a converted copy, and the folder for temporary files, /proc, cannot be written.";
        QTest::newRow("temporary folder missing")
            << "/nonexistent/kestrova"
            << "it plays from a converted copy, and the folder for temporary files that TMPDIR names, "
               "/nonexistent/kestrova, does not exist.";
    }

    // A valid float WAV whose copy cannot be made: Execute runs the script,
    // that sound silent, tells the cause as it is, and writes nothing
    // anywhere (the working folder neither).
    void aCopyThatCannotBeMadeLeavesTheScriptRunning()
    {
        QFETCH(QString, tmpdir);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("work"));
        const QString sound = dir.filePath("float.wav");
        QVERIFY(WriteFixtureFile(sound, FloatWavBytes(QList<float>(2000, 0.5f))));
        {
            TempFolderNamed named(tmpdir.toLocal8Bit());
            WorkingFolder current(dir.filePath("work"));
            QVERIFY(current.Entered());
            RecordingUserMessages messages;
            MotionWin *win = MotionWin::Instance();
            win->mEF->setPlainText("PLAY(" + sound + ",0)\nPLAY(" + sound + ",0)");
            win->StartPB->click();
            QCOMPARE(messages.mMessages, QStringList());
            QVERIFY(win->Timer1().isActive());
            QVERIFY(win->StopPB->isEnabled());
            win->Timer1_Action();
            win->Timer2_Action();
            QVERIFY(win->Timer2().isActive());
            win->Timer2_Action();
            QTRY_COMPARE(messages.mMessages.size(), 1);
            QCOMPARE(messages.mMessages.first(),
                     "float.wav cannot be played: " + cause + " The script runs without this sound.");
        }
        QCOMPARE(FilesBelow(dir.path()), QStringList{"float.wav"});
    }

    // A float sound whose copy is still being made when its step comes
    // starts once the copy is ready; on a machine without an audio device it
    // then cannot be heard, and the run says so, as for a sound ready in time.
    void aSoundThatFailsOnceItsCopyIsMadeIsTold()
    {
        if (!QMediaDevices::defaultAudioOutput().isNull())
            QSKIP("this machine has an audio output device");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("temp"));
        const QString sound = dir.filePath("late.wav");
        QVERIFY(WriteFixtureFile(sound, FloatWavBytes(QList<float>(2000000, 0.5f))));
        TempFolderNamed named(QFile::encodeName(dir.filePath("temp")));
        RecordingUserMessages messages;
        MotionWin *win = MotionWin::Instance();
        win->mEF->setPlainText("PLAY(" + sound + ",0)");
        win->StartPB->click();
        win->Timer1_Action();
        win->Timer2_Action(); // the Play step, before the copy is ready
        QCOMPARE(messages.mMessages, QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(messages.mMessages.size(), 1, 10000);
        QVERIFY2(messages.mMessages.first().startsWith("late.wav cannot be played: no audio output device"),
                 qPrintable(messages.mMessages.first()));
        QVERIFY(messages.mMessages.first().endsWith(" The script runs without this sound."));
    }
};

QTEST_MAIN(TestMotionSounds)
#include "tst_motionsounds.moc"
