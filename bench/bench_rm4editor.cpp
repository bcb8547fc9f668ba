// Opens a 2,000-block program into the editor window (offscreen), applies
// one change (all positions recomputed, every block regenerated) and presses
// Apply on one block's property panel (compare, write back, lay out every
// block again, rewrite and show its row anew).
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/bench_rm4editor

#include "BenchFigures.h"

#include "common/InitGlobals.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/model/MEditClass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <ctime>

namespace {

QByteArray MakeProgram(int blocks)
{
    QFile file(QStringLiteral(KESTROVA_FIXTURES "/rm4/template.RM4"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("template fixture missing");
    Rm4Document doc;
    doc.Load(file.readAll());
    const int types[] = {0, 1, 2, 5, 6, 7, 9, 10, 0, 0};
    for (int i = 0; i < blocks - 3; ++i) {
        const int id = 4 + i;
        auto block = std::make_shared<MEditClass>(QStringLiteral("Block %1").arg(id), types[i % 10], id, id + 1);
        doc.mBlock << block;
    }
    doc.mBlock.last()->mJumpID[0] = 2;
    doc.ApplyBlockPos();
    return doc.NowSJIS();
}

// Processor time of this thread: what the work costs when other processes
// load the machine.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InitGlobals();
    const QByteArray program = MakeProgram(2000);
    QTextStream out(stdout);
    out << "program: 2000 blocks, " << program.size() << " bytes\n";

    QList<double> opens, changes, applies, appliesCpu;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto *editor = new RM4Editor;
        editor->ShowData(QString(), program);
        QApplication::processEvents();
        opens << timer.nsecsElapsed() / 1e6;

        // A field changed directly: every block regenerated and laid out.
        editor->mDoc.mBlock.at(1000)->mNameUTF = QStringLiteral("renamed block");
        timer.restart();
        editor->mDoc.ApplyBlockPos();
        changes << timer.nsecsElapsed() / 1e6;

        editor->lb->SelectOnly(1000);
        editor->mPanel.mName = QStringLiteral("renamed on the panel %1").arg(run);
        timer.restart();
        const double cpuBefore = ThreadCpuMs();
        editor->CompBlockPanel();
        editor->ApplyPB_Action();
        applies << timer.nsecsElapsed() / 1e6;
        appliesCpu << ThreadCpuMs() - cpuBefore;
        if (editor->mDoc.mBlock.at(1001)->mNameUTF != editor->mPanel.mName)
            qFatal("the panel was not applied");
        delete editor;
    }
    out << "open into the window: median " << Median(opens) << " ms\n";
    out << "one change (positions + regeneration): median " << Median(changes) << " ms\n";
    out << "Apply on one block's panel (compare, write back, layout, row, show): median "
        << Median(applies) << " ms (" << Median(appliesCpu) << " ms of processor time)\n";
    return 0;
}
