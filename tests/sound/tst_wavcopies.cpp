#include "ScopedProcessSettings.h"
#include "WavFixture.h"

#include "common/WavCopies.h"
#include "common/WavCopyFolder.h"
#include "common/WavProbe.h"
#include "common/seams/SoundOutput.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kPatienceMs = 10000;

// A quarter second of a float WAV whose samples say which version of the
// file it is.
QByteArray FloatSound(float level, int samples = 2000)
{
    return FloatWavBytes(QList<float>(samples, level));
}

// Every file below folder, by path relative to it; the copy folders' lock
// files left out.
QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName() != WavCopyFolder::LockName())
            files << QDir(folder).relativeFilePath(path);
    }
    files.sort();
    return files;
}

QStringList CopyFolders(const QString &temp)
{
    QStringList folders =
        QDir(temp).entryList({WavCopyFolder::NamePrefix() + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    folders.sort();
    return folders;
}

// The samples of a plain 16-bit copy.
QByteArray SamplesOf(const QString &copy)
{
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<WavFormat> format = ProbeWav(file);
    if (!format || !QtReadsWav(*format) || !file.seek(format->dataOffset))
        return {};
    return file.read(format->dataBytes);
}

QByteArray Pcm16(qint16 value, int samples)
{
    QByteArray bytes;
    for (int i = 0; i < samples; ++i)
        bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    return bytes;
}

} // namespace

// The copies that float and extensible WAV files play from: made once per
// unchanged file, off the window's thread, only in a folder meant for them,
// and removed when no longer used, when the application ends, and at the
// next start after a crash.
class TestWavCopies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void madeOncePerUnchangedFile();
    void noCopyWithoutAFolderMeantForIt_data();
    void noCopyWithoutAFolderMeantForIt();
    void unusedCopiesAreRemoved();
    void unusedCopiesKeepWithinTheirRoom();
    void aCopyNoLongerWantedIsNotFinished();
    void everyCopyGoesWithTheApplication_data();
    void everyCopyGoesWithTheApplication();
    void leftoversOfEndedRunsAreRemoved();
    void aFolderHoldingWhatKestrovaDoesNotWriteStays_data();
    void aFolderHoldingWhatKestrovaDoesNotWriteStays();
    void realOutputConvertsOncePerFile();
    void aPlayWhileTheCopyIsMadeStartsWhenItIsReady();

private:
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<TempFolderNamed> mTemp;
    QString mTempPath;
    QString mCard;
    qint64 mNow = 0;
};

void TestWavCopies::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    QDir top(mDir->path());
    QVERIFY(top.mkpath("temp") && top.mkpath("card") && top.mkpath("work"));
    mTempPath = top.filePath("temp");
    mCard = top.filePath("card");
    mTemp = std::make_unique<TempFolderNamed>(QFile::encodeName(mTempPath));
    mNow = 0;
}

void TestWavCopies::cleanup()
{
    mTemp.reset();
    mDir.reset();
}

void TestWavCopies::madeOncePerUnchangedFile()
{
    const QString wav = QDir(mCard).filePath("a.wav");
    QVERIFY(WriteFixtureFile(wav, FloatSound(0.5f)));
    WavCopies copies;
    std::unique_ptr<WavCopies::Use> first = copies.Acquire(wav);
    // The copy is made on a worker; the asking thread has it later.
    QCOMPARE(first->CurrentState(), WavCopies::Use::State::Making);
    bool told = false;
    QObject context;
    first->WhenDone(&context, [&told] { told = true; });
    QTRY_COMPARE_WITH_TIMEOUT(first->CurrentState(), WavCopies::Use::State::Ready, kPatienceMs);
    QVERIFY(told);
    QVERIFY(first->Path().startsWith(mTempPath + QLatin1Char('/') + WavCopyFolder::NamePrefix()));
    QCOMPARE(SamplesOf(first->Path()), Pcm16(16384, 2000));

    // Another sound of the same file, by another path to it too, shares it.
    std::unique_ptr<WavCopies::Use> second = copies.Acquire(mCard + "/../card/a.wav");
    QCOMPARE(second->CurrentState(), WavCopies::Use::State::Ready);
    QCOMPARE(second->Path(), first->Path());
    QCOMPARE(copies.ConversionsBegun(), 1);

    // Changed, to the same size (only its time tells): converted afresh;
    // the old copy goes once nothing uses it.
    {
        QFile file(wav);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray changedBytes = FloatSound(-0.5f);
        QCOMPARE(file.size(), changedBytes.size());
        QCOMPARE(file.write(changedBytes), changedBytes.size());
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    const QString oldCopy = first->Path();
    std::unique_ptr<WavCopies::Use> changed = copies.Acquire(wav);
    QCOMPARE(copies.ConversionsBegun(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(changed->CurrentState(), WavCopies::Use::State::Ready, kPatienceMs);
    QCOMPARE(SamplesOf(changed->Path()), Pcm16(-16384, 2000));
    QVERIFY(QFile::exists(oldCopy));
    first.reset();
    QVERIFY(QFile::exists(oldCopy));
    second.reset();
    QVERIFY(!QFile::exists(oldCopy));
    QCOMPARE(copies.CopyPaths(), QStringList{changed->Path()});
}

void TestWavCopies::noCopyWithoutAFolderMeantForIt_data()
{
    QTest::addColumn<QString>("tmpdir"); // "<file>": a file of the test's own
    QTest::addColumn<bool>("made");       // the folder it names is there
    QTest::addColumn<QString>("cause");
    QTest::newRow("cannot be written") << "/proc" << true << "the folder for temporary files, /proc, cannot be written";
    QTest::newRow("does not exist") << "/nonexistent/kestrova" << false
                                    << "the folder for temporary files that TMPDIR names, /nonexistent/kestrova, "
                                       "does not exist";
    // It would be a folder below whatever the working folder is, there or not.
    QTest::newRow("relative, not there") << "no-such-folder" << false
                                         << "the folder for temporary files that TMPDIR names, no-such-folder, "
                                            "is not a full path";
    QTest::newRow("relative, there") << "reltmp" << true
                                     << "the folder for temporary files that TMPDIR names, reltmp, is not a full path";
    QTest::newRow("a file") << "<file>" << true << "is not a folder";
}

// The copy is refused with its cause, and nothing is written anywhere: not
// in the working folder, not beside the sound.
void TestWavCopies::noCopyWithoutAFolderMeantForIt()
{
    QFETCH(QString, tmpdir);
    QFETCH(bool, made);
    QFETCH(QString, cause);
    const QString work = QDir(mDir->path()).filePath("work");
    if (tmpdir == QLatin1String("<file>")) {
        tmpdir = QDir(mDir->path()).filePath("temp-file");
        QVERIFY(WriteFixtureFile(tmpdir, "x"));
    }
    TempFolderNamed named(QFile::encodeName(tmpdir));
    WorkingFolder current(work);
    QVERIFY(current.Entered());
    if (made)
        QVERIFY(QFileInfo::exists(tmpdir) || QDir().mkpath(tmpdir));
    const QString wav = QDir(mCard).filePath("a.wav");
    QVERIFY(WriteFixtureFile(wav, FloatSound(0.5f)));
    {
        WavCopies copies;
        const std::unique_ptr<WavCopies::Use> use = copies.Acquire(wav);
        QCOMPARE(use->CurrentState(), WavCopies::Use::State::Failed);
        QVERIFY2(use->Failure().contains(cause), qPrintable(use->Failure()));
        QCOMPARE(copies.ConversionsBegun(), 0);
        QTest::qWait(50);
    }
    QStringList expected{"card/a.wav"};
    if (QFileInfo(tmpdir).isFile())
        expected << "temp-file";
    QCOMPARE(FilesBelow(mDir->path()), expected);
}

void TestWavCopies::unusedCopiesAreRemoved()
{
    const QString wav = QDir(mCard).filePath("a.wav");
    QVERIFY(WriteFixtureFile(wav, FloatSound(0.5f)));
    WavCopies copies([this] { return mNow; });
    std::unique_ptr<WavCopies::Use> use = copies.Acquire(wav);
    QTRY_COMPARE_WITH_TIMEOUT(use->CurrentState(), WavCopies::Use::State::Ready, kPatienceMs);
    const QString copy = use->Path();
    mNow = 1000;
    use.reset();
    // Kept a while, so that the next Execute plays at once...
    QVERIFY(QFile::exists(copy));
    use = copies.Acquire(wav);
    QCOMPARE(use->Path(), copy);
    QCOMPARE(copies.ConversionsBegun(), 1);
    mNow = 2000;
    use.reset();
    mNow = 2000 + WavCopies::kKeepMs - 1;
    copies.RemoveExpired();
    QVERIFY(QFile::exists(copy));
    // ... and no longer.
    mNow = 2000 + WavCopies::kKeepMs;
    copies.RemoveExpired();
    QVERIFY(!QFile::exists(copy));
    QVERIFY(copies.CopyPaths().isEmpty());
    use = copies.Acquire(wav);
    QCOMPARE(copies.ConversionsBegun(), 2);
}

void TestWavCopies::unusedCopiesKeepWithinTheirRoom()
{
    // Each copy of these takes 44 + 4000 bytes; room for two unused ones.
    WavCopies copies([this] { return mNow; }, 2 * 4044);
    QStringList paths;
    std::vector<std::unique_ptr<WavCopies::Use>> uses;
    for (const char *name : {"a.wav", "b.wav", "c.wav"}) {
        const QString wav = QDir(mCard).filePath(name);
        QVERIFY(WriteFixtureFile(wav, FloatSound(0.25f)));
        uses.push_back(copies.Acquire(wav));
        QTRY_COMPARE_WITH_TIMEOUT(uses.back()->CurrentState(), WavCopies::Use::State::Ready, kPatienceMs);
        paths << uses.back()->Path();
    }
    // Copies in use are never removed, whatever room they take.
    QCOMPARE(copies.CopyPaths(), paths);
    for (auto &use : uses) {
        ++mNow;
        use.reset();
    }
    // The one unused longest went.
    QCOMPARE(copies.CopyPaths(), paths.mid(1));
    QVERIFY(!QFile::exists(paths[0]));
}

void TestWavCopies::aCopyNoLongerWantedIsNotFinished()
{
    const QString wav = QDir(mCard).filePath("long.wav");
    QVERIFY(WriteFixtureFile(wav, FloatSound(0.5f, 4000000)));
    WavCopies copies;
    copies.Acquire(wav).reset();
    // Whatever the worker had done is thrown away.
    QTRY_COMPARE_WITH_TIMEOUT(FilesBelow(mTempPath), QStringList(), kPatienceMs);
    QVERIFY(copies.CopyPaths().isEmpty());
    // And the file is converted again when it is wanted again.
    const std::unique_ptr<WavCopies::Use> use = copies.Acquire(wav);
    QCOMPARE(copies.ConversionsBegun(), 2);
}

void TestWavCopies::everyCopyGoesWithTheApplication_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("leftBehind");
    QTest::addColumn<bool>("whileCopying"); // ends before the copy is ready
    QTest::newRow("quits") << "quit" << false << false;
    QTest::newRow("returns from main") << "return" << false << false;
    QTest::newRow("crashes") << "crash" << true << false;
    QTest::newRow("quits while copying") << "quit" << false << true;
    QTest::newRow("returns from main while copying") << "return" << false << true;
}

// A run of this test program (see main below) plays a float file through the
// real sound output and ends in the way the row says. A crashed run's copies
// stay until a later start removes them.
void TestWavCopies::everyCopyGoesWithTheApplication()
{
    QFETCH(QString, end);
    QFETCH(bool, leftBehind);
    QFETCH(bool, whileCopying);
    const QString wav = QDir(mCard).filePath("a.wav");
    QVERIFY(WriteFixtureFile(wav, whileCopying ? FloatSound(0.5f, 4000000) : FloatSound(0.5f)));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", mTempPath);
    run.setProcessEnvironment(environment);
    run.start(QCoreApplication::applicationFilePath(),
              {whileCopying ? "--copying-then" : "--copy-then", end, wav});
    QVERIFY(run.waitForFinished(kPatienceMs));
    QVERIFY2(run.readAllStandardOutput().contains(whileCopying ? "copying" : "copied"),
             run.readAllStandardError().constData());
    QCOMPARE(run.exitStatus() == QProcess::CrashExit, leftBehind);
    if (!leftBehind)
        QCOMPARE(run.exitCode(), 0);
    QCOMPARE(FilesBelow(mTempPath).size(), leftBehind ? 1 : 0);
    QCOMPARE(CopyFolders(mTempPath).size(), leftBehind ? 1 : 0);
    WavCopyFolder::RemoveLeftovers();
    QCOMPARE(CopyFolders(mTempPath), QStringList());
}

// A start removes the folders of runs that have ended, and only those: a
// folder of a run still going, another user's, or a link is left alone.
void TestWavCopies::leftoversOfEndedRunsAreRemoved()
{
    const QString wav = QDir(mCard).filePath("a.wav");
    QVERIFY(WriteFixtureFile(wav, FloatSound(0.5f)));
    WavCopies running;
    const std::unique_ptr<WavCopies::Use> use = running.Acquire(wav);
    QTRY_COMPARE_WITH_TIMEOUT(use->CurrentState(), WavCopies::Use::State::Ready, kPatienceMs);
    const QString runningFolder = QFileInfo(use->Path()).path();

    QDir temp(mTempPath);
    const QString ended = WavCopyFolder::NamePrefix() + "ended1";
    QVERIFY(temp.mkpath(ended));
    QVERIFY(WriteFixtureFile(temp.filePath(ended + "/" + WavCopyFolder::LockName()), ""));
    QVERIFY(WriteFixtureFile(temp.filePath(ended + "/copy-1.wav"), "RIFF"));
    QVERIFY(WriteFixtureFile(temp.filePath(ended + "/copy-2.wav.aB3dE9"), "RI")); // being written
    // Being made: its lock file is not there yet.
    const QString beingMade = WavCopyFolder::NamePrefix() + "new123";
    QVERIFY(temp.mkpath(beingMade));
    const QString elsewhere = QDir(mDir->path()).filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(WriteFixtureFile(elsewhere + "/" + WavCopyFolder::LockName(), ""));
    QVERIFY(WriteFixtureFile(elsewhere + "/keep.txt", "mine"));
    QVERIFY(QFile::link(elsewhere, temp.filePath(WavCopyFolder::NamePrefix() + "link")));

    WavCopyFolder::RemoveLeftovers();
    QStringList expected{QFileInfo(runningFolder).fileName(), beingMade, WavCopyFolder::NamePrefix() + "link"};
    expected.sort();
    QCOMPARE(CopyFolders(mTempPath), expected);
    QVERIFY(QFile::exists(use->Path()));
    QVERIFY(QFile::exists(elsewhere + "/keep.txt"));
}

void TestWavCopies::aFolderHoldingWhatKestrovaDoesNotWriteStays_data()
{
    // What the folder holds besides nothing: "<lock>" the lock file this
    // program writes, "name/" a folder, "name@" a link to a file elsewhere,
    // else a file. No run holds the lock.
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("a lock of a name another program writes") << QStringList{".lock", "copy-1.wav"};
    QTest::newRow("a file of another kind beside the lock") << QStringList{"<lock>", "copy-1.wav", "notes.txt"};
    QTest::newRow("a folder beside the lock") << QStringList{"<lock>", "copy-1.wav", "album/"};
    QTest::newRow("a link named as a copy") << QStringList{"<lock>", "copy-1.wav@"};
}

// A folder named as a copy folder, its lock free, that holds anything this
// program does not write there is not one it made: it stays, whole.
void TestWavCopies::aFolderHoldingWhatKestrovaDoesNotWriteStays()
{
    QFETCH(QStringList, entries);
    const QString folder = QDir(mTempPath).filePath(WavCopyFolder::NamePrefix() + "ended1");
    const QString elsewhere = QDir(mDir->path()).filePath("elsewhere.txt");
    QVERIFY(WriteFixtureFile(elsewhere, "mine"));
    QVERIFY(QDir().mkpath(folder));
    for (const QString &entry : std::as_const(entries)) {
        const bool isFolder = entry.endsWith(u'/');
        const bool isLink = entry.endsWith(u'@');
        const QString name = entry == QLatin1String("<lock>") ? WavCopyFolder::LockName()
                             : isFolder || isLink             ? entry.chopped(1)
                                                              : entry;
        const QString path = QDir(folder).filePath(name);
        if (isFolder)
            QVERIFY(QDir().mkpath(path));
        else if (isLink)
            QVERIFY(QFile::link(elsewhere, path));
        else
            QVERIFY(WriteFixtureFile(path, ""));
    }
    const auto held = [&folder] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = held();

    WavCopyFolder::RemoveLeftovers();
    QCOMPARE(held(), before);
    QVERIFY(QFile::exists(elsewhere));
}

// Through the sound output that windows use: a file opened again and again
// (each Execute, each row chosen) is converted once while it is unchanged.
void TestWavCopies::realOutputConvertsOncePerFile()
{
    const QString wav = QDir(mCard).filePath("a.wav");
    QVERIFY(WriteFixtureFile(wav, FloatSound(0.5f)));
    std::vector<std::unique_ptr<Sound>> sounds;
    for (int open = 0; open < 3; ++open) {
        sounds.push_back(SoundOutput::Current().Open(wav));
        QVERIFY(sounds.back());
        QTRY_VERIFY_WITH_TIMEOUT(!sounds.back()->IsLoading(), kPatienceMs);
    }
    QCOMPARE(FilesBelow(mTempPath).size(), 1);
    sounds.clear();
}

// Play before the copy is ready counts as playing and starts once it is
// (here, on a machine without a device, it then ends and says why); Stop
// before then means it never starts.
void TestWavCopies::aPlayWhileTheCopyIsMadeStartsWhenItIsReady()
{
    const QString wav = QDir(mCard).filePath("long.wav");
    QVERIFY(WriteFixtureFile(wav, FloatSound(0.5f, 2000000)));
    std::unique_ptr<Sound> stopped = SoundOutput::Current().Open(wav);
    std::unique_ptr<Sound> sound = SoundOutput::Current().Open(wav);
    QVERIFY(sound && stopped);
    QVERIFY(sound->IsLoading());
    stopped->Play();
    stopped->Stop();
    sound->Play();
    QVERIFY(sound->IsPlaying());
    QVERIFY(!stopped->IsPlaying());
    QCOMPARE(sound->TakePlayFailure(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!sound->IsLoading(), kPatienceMs);
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        QVERIFY(!sound->IsPlaying());
        QVERIFY(sound->TakePlayFailure().startsWith("long.wav cannot be played: no audio output device"));
    } else {
        QTRY_VERIFY(sound->IsPlaying());
    }
    QVERIFY(!stopped->IsPlaying());
    QCOMPARE(stopped->TakePlayFailure(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!stopped->IsLoading(), kPatienceMs);
}

namespace {

// A run for everyCopyGoesWithTheApplication: copies the file, says so, and
// ends as told; or, told to end while copying, ends as soon as the copy has
// begun.
int CopyThen(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const bool whileCopying = std::strcmp(argv[1], "--copying-then") == 0;
    const QString end = QString::fromLocal8Bit(argv[2]);
    std::unique_ptr<Sound> sound = SoundOutput::Current().Open(QString::fromLocal8Bit(argv[3]));
    QElapsedTimer waited;
    waited.start();
    while (!whileCopying && sound && sound->IsLoading() && waited.elapsed() < kPatienceMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!sound || sound->IsLoading() != whileCopying)
        return 2;
    QTextStream(stdout) << (whileCopying ? "copying" : "copied") << Qt::endl;
    if (end == QLatin1String("crash"))
        ::raise(SIGKILL);
    if (end == QLatin1String("quit")) {
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
        application.exec();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && (std::strcmp(argv[1], "--copy-then") == 0 || std::strcmp(argv[1], "--copying-then") == 0))
        return CopyThen(argc, argv);
    QCoreApplication application(argc, argv);
    TestWavCopies test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wavcopies.moc"
