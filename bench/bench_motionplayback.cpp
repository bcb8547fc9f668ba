// Plays a 200-step motion script from the motion editor through the servo
// tester's link to the simulated servo bus on a pseudo-terminal, and compares
// each packet's arrival at the bus with the schedule the script's waits give
// (relative to the first step). Reports the deviation's median, 95th
// percentile and largest value, and the drift: the mean deviation of the last
// 20 steps minus that of the first 20.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/bench_motionplayback

#include "SimulatedServoBus.h"
#include "common/InitGlobals.h"
#include "motion/MotionWin.h"
#include "servo/ServoWin.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSteps = 200;

// Torque on for all, then moves of every servo between two close poses with
// times of 20 to 60 ms (never raised: the angle change is 3 degrees).
QStringList Script(QList<int> &waits)
{
    QStringList lines{QStringLiteral("TorqueON()")};
    waits << 10;
    for (int i = 1; i < kSteps; ++i) {
        const int time = 20 + 10 * (i % 5);
        QStringList fields(24, QString::number(i % 2 ? 30 : 0));
        lines << QStringLiteral("Move(%1,%2)").arg(fields.join(QLatin1Char(','))).arg(time);
        waits << time;
    }
    return lines;
}

double Percentile(QList<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const qsizetype index = std::min<qsizetype>(values.size() - 1, qsizetype(std::ceil(p * values.size())) - 1);
    return values.at(std::max<qsizetype>(0, index));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InitGlobals();
    QMap<quint8, qint16> servos;
    for (quint8 id = 1; id <= 24; ++id)
        servos.insert(id, 0);
    SimulatedServoBus bus(servos);
    qputenv("KESTROVA_SERIAL_PORTS", bus.slavePath().toLocal8Bit());

    ServoWin *tester = ServoWin::Instance();
    tester->PortPM->setCurrentIndex(tester->PortPM->findData(bus.slavePath()));
    tester->DoConnect();
    tester->ConnectedTimer.stop();
    tester->ConnectedTimer_Action();

    QList<int> waits;
    MotionWin *win = MotionWin::Instance();
    win->mEF->setPlainText(Script(waits).join(QLatin1Char('\n')));
    win->StartPB->click();

    QElapsedTimer patience;
    patience.start();
    while (bus.packets().size() < kSteps && patience.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const auto packets = bus.packets();
    QTextStream out(stdout);
    if (packets.size() < kSteps) {
        out << "only " << packets.size() << " of " << kSteps << " packets arrived\n";
        return 1;
    }

    QList<double> deviations;
    qint64 scheduled = 0;
    for (int i = 0; i < kSteps; ++i) {
        const qint64 actual = packets[i].arrivalMs - packets[0].arrivalMs;
        deviations << double(actual - scheduled);
        scheduled += waits[i];
    }
    QList<double> magnitudes;
    for (double d : deviations)
        magnitudes << std::fabs(d);
    auto mean = [&](qsizetype from, qsizetype count) {
        double sum = 0;
        for (qsizetype i = from; i < from + count; ++i)
            sum += deviations[i];
        return sum / double(count);
    };
    out << "steps " << kSteps << ", scheduled run " << scheduled - waits.last() << " ms\n"
        << "deviation |ms|: median " << Percentile(magnitudes, 0.5) << ", p95 " << Percentile(magnitudes, 0.95)
        << ", max " << Percentile(magnitudes, 1.0) << "\n"
        << "drift (last 20 mean - first 20 mean): " << mean(kSteps - 20, 20) - mean(0, 20) << " ms\n";
    return 0;
}
