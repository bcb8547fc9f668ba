// Parses a 2,000-block program and regenerates every block, the work the
// editor repeats after each edit. Prints the best and median of a few runs.

#include "BenchFigures.h"

#include "common/ShiftJis.h"
#include "rm4/model/MEditClass.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr int kBlockCount = 2000;
// An odd count, so the median is a run that was really timed: the eighth of the 15 sorted times.
constexpr int kRuns = 15;

// A program of every block type in turn, POSE blocks the most common as in
// real programs; every name holds double-byte characters.
QList<QByteArray> MakeSections()
{
    // The fixed seed draws the same servo values at every start, so the figures of two builds
    // compare the same program.
    QRandomGenerator random(7);
    QList<QByteArray> sections;
    sections.append(QByteArrayLiteral("<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n"));
    // Four of the 14 entries are type 0, and the list starts over at block 14: 572 of the 2,000
    // blocks are of that type.
    static const int kTypes[] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < kBlockCount; ++i) {
        const int type = kTypes[i % std::size(kTypes)];
        MEditClass block(QStringLiteral("動作 %1").arg(i), type, i + 1, i + 2, &random);
        // Servos count from 1, and the upper bound is left out: values run from -900 to 899.
        for (int servo = 1; servo <= 24; ++servo)
            block.mServo[servo] = qint16(random.bounded(-900, 900));
        block.mEnable[i % 24 + 1] = QStringLiteral("1");
        block.mJump[0] = i * 300;
        sections.append(ToSJIS(block.MakeBlockData()));
    }
    return sections;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QList<QByteArray> sections = MakeSections();
    const QByteArray file = sections.join(QByteArrayLiteral("\r\n\r\n")) + QByteArrayLiteral("\r\n\r\n");

    std::vector<double> parseMs;
    std::vector<double> regenerateMs;
    // Summing the regenerated sizes gives the work a result that the exit code depends on.
    qsizetype checksum = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        std::vector<MEditClass> blocks;
        // Room for the header section and all 2,000 blocks at once, so no growth of the vector
        // moves blocks while the clock runs.
        blocks.reserve(sections.size());
        qsizetype searchFrom = 0;
        for (const QByteArray &section : sections) {
            blocks.emplace_back(section, int(blocks.size()), file, searchFrom);
            // The next block is handed the offset just past this section; a negative mPos counts
            // as 0.
            searchFrom = std::max<qsizetype>(blocks.back().mPos, 0) + section.size();
        }
        parseMs.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        for (MEditClass &block : blocks) {
            block.mBlockUTFx = block.MakeBlockData();
            block.mBlockSJISx = ToSJIS(block.mBlockUTFx);
            checksum += block.mBlockSJISx.size();
        }
        // The blocks are destroyed only after this, so neither time includes freeing them.
        regenerateMs.push_back(timer.nsecsElapsed() / 1e6);
    }

    QTextStream out(stdout);
    out << "blocks: " << kBlockCount << ", file bytes: " << file.size() << ", runs: " << kRuns << "\n";
    out << "parse (includes the parser's own regeneration): best "
        << *std::min_element(parseMs.begin(), parseMs.end()) << " ms, median " << Median(parseMs) << " ms\n";
    out << "regenerate all (MakeBlockData + ToSJIS): best "
        << *std::min_element(regenerateMs.begin(), regenerateMs.end()) << " ms, median " << Median(regenerateMs)
        << " ms\n";
    // The sum of two medians, which may come from different runs.
    out << "parse + regenerate median: " << Median(parseMs) + Median(regenerateMs) << " ms\n";
    return checksum > 0 ? 0 : 1;
}
