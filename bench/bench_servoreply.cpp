// Request-to-delivery time of a servo reply: the tester asks the simulated
// servo for RAM 42-59 (flag 9) over a pseudo-terminal, with the wire time of
// 115200 baud added by the bus, 200 times, and reports the median and the
// 95th percentile from the request to the reply's delivery. The floor is the
// 10 ms of quiet the tester waits for plus the wire time (about 3 ms).

#include "SimulatedServoBus.h"

#include "servo/ServoWin.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kRounds = 200;

    SimulatedServoBus bus({{1, 0}});
    bus.setWireBaud(115200);
    qputenv("KESTROVA_SERIAL_PORTS", bus.slavePath().toLocal8Bit());

    ServoWin *win = ServoWin::Instance();
    win->PortPM->setCurrentIndex(win->PortPM->findData(bus.slavePath()));
    win->DoConnect();
    win->ConnectedTimer.stop();
    win->ConnectedTimer_Action();
    win->RequestPM->setCurrentIndex(3);

    QList<double> millis;
    QEventLoop loop;
    QElapsedTimer clock;
    QObject::connect(win, &ServoWin::ReplyDelivered, &loop, [&] {
        millis << clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (int round = 0; round < kRounds; ++round) {
        clock.start();
        win->DoReturnRequest();
        guard.start(2000);
        loop.exec();
    }
    if (millis.size() < kRounds) {
        std::printf("only %lld of %d replies arrived\n", static_cast<long long>(millis.size()), kRounds);
        return 1;
    }
    std::sort(millis.begin(), millis.end());
    const double wireMs = (8 + 26) * 10 * 1000.0 / 115200;
    std::printf("flag-9 request to delivery, %d rounds at 115200 baud (wire %.2f ms + 10 ms quiet):\n",
                kRounds, wireMs);
    std::printf("  median %.2f ms, p95 %.2f ms, min %.2f ms, max %.2f ms\n", millis.at(kRounds / 2),
                millis.at(kRounds * 95 / 100), millis.first(), millis.last());
    return 0;
}
