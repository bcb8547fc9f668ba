// Find in an RM4 editor window at 500, 2,000, 8,000 and 32,000 blocks: the
// word is typed into the find field, the search fired at once (not after the
// typing pause) and the event loop run until every result is listed and the
// first one selected. The first search of a document includes loading the
// text pane; a repeated search shows what each later search costs.
// Run by hand: QT_QPA_PLATFORM=offscreen build-rel/bench/bench_rm4find [blocks...]

#include "BenchFigures.h"
#include "LargeProgram.h"
#include "common/InitGlobals.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/Rm4InfoPanes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTextStream>
#include <QTreeWidget>

namespace {

struct SearchTime
{
    double StartMs = 0;  // FindTimer_Action alone: clearing, the pane, the first hit
    double TotalMs = 0;  // until the walk has ended and row 0 is selected
    int Hits = 0;
};

SearchTime TimeSearch(RM4Editor &editor)
{
    SearchTime time;
    QElapsedTimer timer;
    timer.start();
    editor.mInfoPanes->FindTimer_Action();
    time.StartMs = timer.nsecsElapsed() / 1e6;
    const auto done = [&editor] {
        return !editor.FindingTimer.isActive() && editor.flb->topLevelItemCount() > 0
               && editor.flb->currentItem() == editor.flb->topLevelItem(0);
    };
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    time.TotalMs = timer.nsecsElapsed() / 1e6;
    time.Hits = editor.flb->topLevelItemCount();
    return time;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InitGlobals();
    QList<int> sizes;
    for (const QString &arg : QCoreApplication::arguments().mid(1))
        sizes << arg.toInt();
    if (sizes.isEmpty())
        sizes = {500, 2000, 8000, 32000};

    QTextStream out(stdout);
    for (const int blocks : sizes) {
        const QByteArray program = MakeLargeProgram(blocks);
        auto *editor = new RM4Editor;
        editor->ShowData(QString(), program);
        QApplication::processEvents();
        const double openedMB = ProcessMemoryKilobytes("VmRSS") / 1024.0;

        // Typing arms the 500 ms timer; the search is fired without waiting.
        editor->SearchEF->setText(kLargeProgramHitWord);
        const SearchTime first = TimeSearch(*editor);
        const double searchedMB = ProcessMemoryKilobytes("VmRSS") / 1024.0;
        const SearchTime again = TimeSearch(*editor);
        if (first.Hits != blocks / 2 || again.Hits != first.Hits)
            qFatal("expected %d hits, got %d and %d", blocks / 2, first.Hits, again.Hits);

        out << blocks << " blocks (" << program.size() << " bytes), " << first.Hits << " hits\n"
            << "  first search:    " << first.TotalMs << " ms (search start with the pane: "
            << first.StartMs << " ms)\n"
            << "  repeated search: " << again.TotalMs << " ms (search start: " << again.StartMs
            << " ms)\n"
            << "  resident memory: " << openedMB << " MB opened, " << searchedMB
            << " MB after the first search\n";
        out.flush();
        delete editor;
    }
    return 0;
}
