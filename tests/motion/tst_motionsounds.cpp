#include "motion/MotionSounds.h"

#include "WavFixture.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtTest>

// The script's sounds through the real sound output.
class TestMotionSounds : public QObject
{
    Q_OBJECT
private slots:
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
};

QTEST_MAIN(TestMotionSounds)
#include "tst_motionsounds.moc"
