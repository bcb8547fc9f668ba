// A motion script that plays a 3-minute stereo 32-bit float WAV (63.5 MB),
// which Qt reads only through a plain PCM copy. Reports, for the first and
// the later Executes of the motion editor: how long Execute itself holds the
// window, and the longest the window's event loop then stays unanswered
// while the copy is made and read; how long the sound takes to be ready to
// play through the sound output the first and a later time; how long the
// conversion alone takes; and the peak memory (VmHWM) each part adds.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/bench_wavcopies

#include "BenchFigures.h"
#include "SeamDoubles.h"
#include "WavFixture.h"
#include "common/InitGlobals.h"
#include "common/WavConversion.h"
#include "motion/MotionSounds.h"
#include "motion/MotionWin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <vector>

namespace {

constexpr int kSeconds = 180;
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kLaterRuns = 4;
// Execute's step comes 1.3 s after it; the copy must be made and read by
// then for the sound to start on time.
constexpr int kWatchMs = 3000;

// A stereo float WAV of a quiet tone, written a second at a time.
bool WriteFloatWav(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The header of no samples, then told how many follow.
    const quint32 dataBytes = quint32(kSeconds) * kRate * kChannels * 4;
    QByteArray header = FloatWavBytes({}, false, kRate, kChannels);
    qToLittleEndian<quint32>(quint32(header.size() - 8) + dataBytes, header.data() + 4);
    qToLittleEndian<quint32>(dataBytes, header.data() + header.size() - 4);
    file.write(header);
    QByteArray second(kRate * kChannels * 4, Qt::Uninitialized);
    for (int s = 0; s < kSeconds; ++s) {
        for (int frame = 0; frame < kRate; ++frame) {
            const float value = float(0.25 * std::sin(2 * M_PI * 440.0 * (s * kRate + frame) / kRate));
            for (int c = 0; c < kChannels; ++c)
                qToLittleEndian(value, second.data() + (frame * kChannels + c) * 4);
        }
        if (file.write(second) != second.size())
            return false;
    }
    return true;
}

// Forgets the peak so far, so the next VmHWM is this part's own.
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Runs the event loop for ms and gives the longest time it went without
// answering a 1 ms timer.
double LongestStallMs(int ms)
{
    QElapsedTimer since;
    since.start();
    QElapsedTimer total;
    total.start();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, since.restart()); });
    tick.start();
    while (total.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return double(longest);
}

struct ExecuteFigures
{
    double mExecuteMs = 0;
    double mStallMs = 0;
};

ExecuteFigures Execute(MotionWin *win)
{
    QElapsedTimer held;
    held.start();
    win->StartPB_Action();
    ExecuteFigures figures;
    figures.mExecuteMs = held.nsecsElapsed() / 1e6;
    figures.mStallMs = LongestStallMs(kWatchMs);
    win->StopPB_Action();
    return figures;
}

// Opens the file as a script's Play line does and waits until it is ready
// to play: the time, and how long the opening itself held the caller.
std::pair<double, double> ReadyToPlay(const QString &path)
{
    MotionSounds sounds;
    QElapsedTimer ready;
    ready.start();
    sounds.Open(path);
    const double openMs = ready.nsecsElapsed() / 1e6;
    while (sounds.IsLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    return {openMs, ready.nsecsElapsed() / 1e6};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InitGlobals();
    // Messages are recorded, not shown: without an audio device each run
    // says once that its sound cannot be heard.
    RecordingUserMessages messages;
    QTextStream out(stdout);
    QTemporaryDir dir;
    // The copies go to a folder of the benchmark's own.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString sound = dir.filePath(QStringLiteral("tone.wav"));
    const QString other = dir.filePath(QStringLiteral("tone2.wav"));
    if (!WriteFloatWav(sound) || !QFile::copy(sound, other)) {
        out << "cannot write the sound file\n";
        return 1;
    }
    out << "float WAV: " << QFile(sound).size() / 1e6 << " MB, " << kSeconds << " s stereo at " << kRate << " Hz\n";

    // The conversion alone, one chunk at a time.
    {
        ResetPeak();
        const qint64 before = ProcessMemoryKilobytes("VmRSS");
        QFile in(sound);
        QFile copy(dir.filePath(QStringLiteral("alone.wav")));
        in.open(QIODevice::ReadOnly);
        copy.open(QIODevice::WriteOnly);
        QElapsedTimer took;
        took.start();
        const WavConversion outcome = WritePlainPcmWav(in, copy);
        const double ms = took.nsecsElapsed() / 1e6;
        copy.close();
        out << "conversion alone: " << ms << " ms, " << (outcome == WavConversion::Written ? "written" : "FAILED")
            << ", peak memory added " << (ProcessMemoryKilobytes("VmHWM") - before) << " kB\n";
        QFile::remove(copy.fileName());
    }

    // Execute in the motion editor.
    MotionWin *win = MotionWin::Instance();
    win->mEF->setPlainText(QStringLiteral("PLAY(") + sound + QStringLiteral(",1000)"));
    ResetPeak();
    qint64 before = ProcessMemoryKilobytes("VmRSS");
    const ExecuteFigures first = Execute(win);
    out << "first Execute: held the window " << first.mExecuteMs << " ms; then the longest unanswered "
        << first.mStallMs << " ms; peak memory added " << (ProcessMemoryKilobytes("VmHWM") - before) << " kB\n";
    std::vector<double> executes, stalls;
    ResetPeak();
    before = ProcessMemoryKilobytes("VmRSS");
    for (int run = 0; run < kLaterRuns; ++run) {
        const ExecuteFigures later = Execute(win);
        executes.push_back(later.mExecuteMs);
        stalls.push_back(later.mStallMs);
    }
    out << "later Executes (median of " << kLaterRuns << "): held the window " << Median(executes)
        << " ms; then the longest unanswered " << Median(stalls) << " ms; peak memory added "
        << (ProcessMemoryKilobytes("VmHWM") - before) << " kB\n";
    win->close();
    QCoreApplication::processEvents();

    // Ready to play through the sound output: a file not converted yet,
    // then the same file again.
    ResetPeak();
    before = ProcessMemoryKilobytes("VmRSS");
    const auto [firstOpen, firstReady] = ReadyToPlay(other);
    out << "ready to play, first time: " << firstReady << " ms (opening held the caller " << firstOpen
        << " ms); peak memory added " << (ProcessMemoryKilobytes("VmHWM") - before) << " kB\n";
    const auto [laterOpen, laterReady] = ReadyToPlay(other);
    out << "ready to play, later: " << laterReady << " ms (opening held the caller " << laterOpen << " ms)\n";
    return 0;
}
