// Read Pose of all 24 servos from the simulated servo bus at 115200 baud,
// the bus adding each request's and reply's wire time. Reports the time from
// the button to the last slider against the floor of 24 x (10 ms quiet time
// + wire time of request, echo and reply).
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/bench_readpose

#include "BenchFigures.h"
#include "PoseEditorOnBus.h"
#include "SimulatedServoBus.h"

#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "pose/PoseWin.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoWin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kServos = 24;
constexpr int kBaud = 115200;
constexpr int kRuns = 7;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InitGlobals();
    QMap<quint8, qint16> servos;
    for (int id = 1; id <= kServos; ++id)
        servos.insert(quint8(id), qint16(id * 10));
    SimulatedServoBus bus(servos);
    bus.setWireBaud(kBaud);
    qputenv("KESTROVA_SERIAL_PORTS", bus.slavePath().toLocal8Bit());

    QList<int> ids;
    for (int id = 1; id <= kServos; ++id)
        ids << id;
    PoseWin *win = ConnectedPoseEditor(bus, ids);

    // Wire time of one exchange: request 8 bytes, its echo (the same bytes on
    // the same line), reply 26 bytes, 10 bits a byte.
    const double wireMs = (8 + 26) * 10.0 * 1000.0 / kBaud;
    const double floorMs = kServos * (10.0 + wireMs);
    QList<double> times;
    for (int run = 0; run < kRuns; ++run) {
        ServoReturnWin *readBack = ServoReturnWin::Instance();
        QElapsedTimer clock;
        clock.start();
        win->DoRequestAngle();
        while (!readBack->mRequestAngle.isEmpty() && clock.elapsed() < 20000)
            app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        times << double(clock.nsecsElapsed()) / 1e6;
        if (!readBack->mRequestAngle.isEmpty())
            qFatal("the read stalled");
    }
    QTextStream(stdout) << "Read Pose, " << kServos << " servos at " << kBaud << " baud: median "
                        << Median(times) << " ms, best " << *std::min_element(times.begin(), times.end())
                        << " ms over " << kRuns << " runs; floor " << floorMs << " ms ("
                        << Median(times) / floorMs << " x floor)\n";
    return 0;
}
