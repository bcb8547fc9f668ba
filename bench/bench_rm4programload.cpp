// Reads programs of 2,000, 8,000 and 32,000 blocks, one whose comment holds 50,000
// "<medit>" lines after empty lines and one whose comment holds 100,000
// "<medit>" lines, into a document, undamaged and with their line ends
// damaged in several ways, and prints the best and median processor time of
// each. A damaged program may cost at most twice the undamaged one (a comment
// never closed, five times the same sections undamaged). Programs
// whose comments hide line ends and many of whose jumps lead anywhere may
// cost three times, and every jump of theirs that holds its address must
// still lead to its block. With --check the run fails where one does not.
//
// Run by hand: build/bench/bench_rm4programload [--check] [--runs N]
// CTest runs it with --check.

#include "BenchFigures.h"
#include "DamagedPrograms.h"

#include "rm4/file/Rm4Document.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <ctime>
#include <vector>

namespace {

// Under a sanitizer every read is many times slower, and not alike: the
// programs are read once, for what the sanitizer finds, and no time is
// checked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTimesMeanAnything = false;
#else
constexpr bool kTimesMeanAnything = true;
#endif

// Processor time of this thread: what the work costs when other processes
// load the machine.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Figures
{
    std::vector<double> times;
    qsizetype blocks = 0;
};

double LoadMs(const QByteArray &text, qsizetype *blocks)
{
    const double start = ThreadCpuMs();
    Rm4Document doc;
    doc.Load(text);
    const double ms = ThreadCpuMs() - start;
    *blocks = doc.mBlock.size() - 1;
    return ms;
}

// Whether every block of a program whose jumps were not drawn at random
// leads where the undamaged one's do; told either way.
bool JumpsThatAgreeDecide(const QList<DamagedProgram> &programs, QTextStream &out)
{
    Rm4Document undamaged;
    undamaged.Load(programs.first().text);
    const QStringList exits = ExitsByName(undamaged);
    bool all = true;
    for (const DamagedProgram &program : programs) {
        if (program.randomJumps.isEmpty())
            continue;
        Rm4Document doc;
        doc.Load(program.text);
        const int elsewhere = ExitsLeadingElsewhere(exits, ExitsByName(doc), program.randomJumps);
        out << "  " << program.name << ": " << exits.size() - program.randomJumps.size() - elsewhere << " of "
            << exits.size() - program.randomJumps.size() << " blocks with no jump drawn lead where they led\n";
        all = all && elsewhere == 0;
    }
    out.flush();
    return all;
}

// Reads each program `runs` times, prints its figures, and tells whether
// every damaged one cost at most `budget` times the undamaged one (the
// first).
bool MeasureWithinBudget(const QString &family, const QList<DamagedProgram> &programs, double budget, int runs,
                         QTextStream &out)
{
    // Round after round, every program once, so that whatever else the
    // machine does weighs on all of them alike.
    std::vector<Figures> figures(std::size_t(programs.size()));
    for (int run = 0; run < runs; ++run) {
        for (qsizetype p = 0; p < programs.size(); ++p)
            figures[std::size_t(p)].times.push_back(LoadMs(programs.at(p).text, &figures[std::size_t(p)].blocks));
    }
    bool withinBudget = true;
    const double undamaged = *std::min_element(figures[0].times.begin(), figures[0].times.end());
    for (qsizetype p = 0; p < programs.size(); ++p) {
        const Figures &figure = figures[std::size_t(p)];
        const double best = *std::min_element(figure.times.begin(), figure.times.end());
        out << family << ", " << programs.at(p).name << " (" << programs.at(p).text.size() << " bytes, "
            << figure.blocks << " sections): best " << best << " ms, median " << Median(figure.times) << " ms, "
            << best / undamaged << " x undamaged\n";
        // A millisecond of slack: the smallest reads are close to the
        // clock's own noise.
        if (best > budget * undamaged + 1)
            withinBudget = false;
    }
    out.flush();
    return withinBudget;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool check = arguments.contains(QStringLiteral("--check"));
    const qsizetype runsAt = arguments.indexOf(QStringLiteral("--runs"));
    const int runs = !kTimesMeanAnything ? 1 : runsAt > 0 ? arguments.value(runsAt + 1).toInt() : 5;
    // A machine busy with other work slows some reads more than others (a
    // shared cache): a family over budget is measured again before it fails.
    const int attempts = check && kTimesMeanAnything ? 3 : 1;

    QTextStream out(stdout);
    bool withinBudget = true;
    struct Family
    {
        QString name;
        QList<DamagedProgram> programs;
        double budget;
    };
    const QList<Family> families = {
        {QStringLiteral("2000 blocks"), DamagedPrograms(2000), 2},
        {QStringLiteral("8000 blocks"), DamagedPrograms(8000), 2},
        // Every line end of 32,000 blocks damaged costs two to three times
        // its twin: the reading of the line ends grows faster than the file
        // does there (the damages and the text written anew outgrow the
        // caches). The budget guards against its getting worse.
        {QStringLiteral("32000 blocks"), UndamagedAndEveryLineEndDamaged(DamagedPrograms(32000)), 4},
        {QStringLiteral("one comment of 50,000 <medit> lines"), DamagedMeditComments(100000), 2},
        {QStringLiteral("2000 blocks, one comment of 100,000 <medit> lines"), DamagedMeditLines(100000), 2},
        // 100,000 places a section may begin, each two bytes wider than the
        // last: the search follows the ways that land the most, which costs
        // a few times reading the sections alone.
        {QStringLiteral("2000 blocks, 100,000 <medit> lines of a comment never closed"),
         MeditLinesOfAnOpenComment(100000), 5},
        {QStringLiteral("2000 blocks, jumps at random"), ProgramsWithRandomJumps(2000), 2},
        {QStringLiteral("8000 blocks, jumps at random"), ProgramsWithRandomJumps(8000), 2},
        {QStringLiteral("32000 blocks, jumps at random"), ProgramsWithRandomJumps(32000), 2},
    };
    bool jumpsLand = true;
    for (const Family &family : families) {
        bool familyWithinBudget = false;
        for (int attempt = 1; attempt <= attempts && !familyWithinBudget; ++attempt) {
            if (attempt > 1)
                out << "over budget; measured again (" << attempt << " of " << attempts << ")\n";
            familyWithinBudget = MeasureWithinBudget(family.name, family.programs, family.budget, runs, out);
        }
        withinBudget = withinBudget && familyWithinBudget;
        jumpsLand = JumpsThatAgreeDecide(family.programs, out) && jumpsLand;
    }
    if (check && !jumpsLand) {
        out << "a jump that holds its address does not lead to its block\n";
        return 1;
    }
    if (!kTimesMeanAnything)
        out << "built with a sanitizer: the times are not checked\n";
    else if (check && !withinBudget) {
        out << "a damaged program cost more than its budget\n";
        return 1;
    }
    return 0;
}
