// The RM4 editor at 500, 2,000, 8,000 and 32,000 blocks: start to the editor
// painted and the peak memory of that process, then the time of one edit of
// each kind (Apply, Up, Down, New, Delete) on a block in the middle.
//
// Run by hand on a real window: xvfb-run -a build/bench/bench_rm4scale
// (or QT_QPA_PLATFORM=offscreen for the edit times alone).
// One start alone: bench_rm4scale --open FILE prints "painted MS peak KB".

#include "BenchFigures.h"
#include "LargeProgram.h"

#include "app/App.h"
#include "common/FileTypes.h"
#include "common/InitGlobals.h"
#include "common/seams/UserMessages.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/model/MEditClass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QElapsedTimer gSinceStart;

// Waits for the first paint of an editor's block list, then reports once the
// paint has been handled.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!mDone && event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && qobject_cast<BlockListView *>(widget->parentWidget())) {
                mDone = true;
                QTimer::singleShot(0, [] {
                    std::printf("painted %.1f peak %lld\n", gSinceStart.nsecsElapsed() / 1e6,
                                static_cast<long long>(ProcessMemoryKilobytes("VmHWM")));
                    std::fflush(stdout);
                    if (!qEnvironmentVariableIsSet("KESTROVA_BENCH_STAY")) QApplication::exit(0);
                });
            }
        }
        return false;
    }

private:
    bool mDone = false;
};

// As the application starts with a file named on its command line.
int OpenAsTheApplication(int argc, char *argv[], const QString &path)
{
    QApplication application(argc, argv);
    InitFileTypes();
    FirstPaint watcher;
    application.installEventFilter(&watcher);
    App &app = App::Current();
    app.RequestCommandLineDocuments({QStringLiteral("kestrova"), path});
    QTimer::singleShot(0, &app, &App::Event_Open);
    QTimer::singleShot(60000, [] { QApplication::exit(1); });
    return application.exec();
}

// Every question is answered yes: Delete asks before it deletes.
class YesToAll : public UserMessages
{
public:
    void Beep() override {}
    void ShowMessage(QWidget *, const QString &) override {}
    bool Confirm(QWidget *, const QString &, const QString &, const QString &) override { return true; }
};

struct Timing
{
    QList<double> Work;       // the edit itself
    QList<double> WithPaint;  // and the window painted again
};

void TimeMs(Timing &timing, const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    timing.Work << timer.nsecsElapsed() / 1e6;
    QApplication::processEvents();
    timing.WithPaint << timer.nsecsElapsed() / 1e6;
}

struct EditTimes
{
    Timing Apply, Up, Down, New, Delete;
};

// A saved document answers the dirty test by comparing with what it saved;
// an unsaved one is dirty without looking.
void TimeEdits(const QByteArray &program, EditTimes &times, int run, bool saved)
{
    auto *editor = new RM4Editor;
    editor->ShowData(QString(), program);
    if (saved)
        editor->mDoc.MarkSaved();
    QApplication::processEvents();
    const int middle = editor->lb->RowCount() / 2;

    editor->lb->SelectOnly(middle);
    QApplication::processEvents();
    editor->mPanel.mName = QStringLiteral("名前を変えたブロック %1").arg(run);
    TimeMs(times.Apply, [&] {
        editor->CompBlockPanel();
        editor->ApplyPB_Action();
    });

    // The row-order check runs 150 ms after the move; both count.
    TimeMs(times.Up, [&] {
        editor->UpBB_Action();
        editor->RowOrderCheckTimer.stop();
        editor->RowOrderCheckTimer_Action();
    });
    TimeMs(times.Down, [&] {
        editor->DownBB_Action();
        editor->RowOrderCheckTimer.stop();
        editor->RowOrderCheckTimer_Action();
    });

    editor->mAddType = kBlockPose;
    editor->mAddName = QStringLiteral("新しいポーズ");
    TimeMs(times.New, [&] { editor->AddNewBlock(); });

    editor->lb->SelectOnly(middle);
    QApplication::processEvents();
    TimeMs(times.Delete, [&] { editor->DeleteBB_Action(); });

    delete editor;
}

} // namespace

int main(int argc, char *argv[])
{
    gSinceStart.start();
    if (argc == 3 && QByteArray(argv[1]) == "--open")
        return OpenAsTheApplication(argc, argv, QString::fromLocal8Bit(argv[2]));

    QApplication application(argc, argv);
    InitGlobals();
    YesToAll answers;
    UserMessages::Install(&answers);
    QTemporaryDir folder;
    QTextStream out(stdout);
    out << "blocks    bytes  start-to-painted  peak-memory    Apply      Up    Down     New  Delete"
           "   (edits: median ms of the edit / with the window painted again)\n";
    for (const int blocks : {500, 2000, 8000, 32000}) {
        const QByteArray program = MakeLargeProgram(blocks);
        const QString path = folder.filePath(QStringLiteral("SCALE%1.RM4").arg(blocks));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(program) != program.size())
            qFatal("cannot write the program");
        file.close();

        // Each start in a fresh process with its own home, so nothing of an
        // earlier start is warm or remembered.
        QList<double> starts;
        qint64 peak = 0;
        for (int run = 0; run < 3; ++run) {
            QProcess start;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), folder.path());
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
            start.setProcessEnvironment(env);
            start.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), path});
            start.waitForFinished(120000);
            const QList<QByteArray> words = start.readAllStandardOutput().trimmed().split(' ');
            if (words.value(0) != "painted")
                qFatal("the editor did not open");
            starts << words.value(1).toDouble();
            peak = std::max(peak, words.value(3).toLongLong());
        }

        EditTimes times;
        EditTimes afterSave;
        for (int run = 0; run < 5; ++run) {
            TimeEdits(program, times, run, false);
            TimeEdits(program, afterSave, run, true);
        }
        const auto cell = [](const Timing &timing) {
            return QStringLiteral("%1/%2").arg(Median(timing.Work), 0, 'f', 1).arg(Median(timing.WithPaint), 0, 'f', 1);
        };
        out << QStringLiteral("%1 %2 %3 ms %4 MB %5 %6 %7 %8 %9\n")
                   .arg(blocks, 6)
                   .arg(program.size(), 8)
                   .arg(Median(starts), 13, 'f', 1)
                   .arg(peak / 1024.0, 10, 'f', 1)
                   .arg(cell(times.Apply), 11)
                   .arg(cell(times.Up), 11)
                   .arg(cell(times.Down), 11)
                   .arg(cell(times.New), 11)
                   .arg(cell(times.Delete), 11);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                   .arg(QStringLiteral("after a save:"), 50)
                   .arg(cell(afterSave.Apply), 11)
                   .arg(cell(afterSave.Up), 11)
                   .arg(cell(afterSave.Down), 11)
                   .arg(cell(afterSave.New), 11)
                   .arg(cell(afterSave.Delete), 11);
        out.flush();
    }
    return 0;
}
