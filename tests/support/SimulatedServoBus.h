#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// A servo bus on the far side of a pseudo-terminal, for tests and benchmarks.
// Open slavePath() as the serial port. On its own thread the bus:
//  - echoes every byte it receives, as the half-duplex bus does;
//  - records every packet it receives (FA AF ..., length from its Length and
//    Count fields) with its arrival time; bytes that do not complete a packet
//    within 50 ms are recorded as one packet too;
//  - for a packet with a correct checksum: applies writes (short packets to
//    a servo's ID or FF, long packets per block), and answers return
//    requests (flags 03 05 07 09 0B) addressed to a servo's ID or FF with a
//    reply FD DF id 00 address length 01 data sum;
//  - moves each servo's present position (RAM 42-43) from where it was
//    toward its goal (RAM 30-31) over the goal time (RAM 32-33, 10 ms units).
//
//   SimulatedServoBus bus({{1, 0}, {5, 300}});   // ID 1 at 0.0, ID 5 at +30.0 degrees
//   port.setPortName(bus.slavePath());
//   ... send ...
//   QVERIFY(bus.waitForPackets(2));
//   QCOMPARE(bus.packets().at(1).bytes, QByteArray::fromHex("faaf..."));
class SimulatedServoBus
{
public:
    struct Packet
    {
        QByteArray bytes;
        qint64 arrivalMs; // on the bus's clock, see nowMs()
    };

    // Servo ID -> initial present (and goal) position in tenths of a degree.
    explicit SimulatedServoBus(const QMap<quint8, qint16> &servos);
    ~SimulatedServoBus();
    SimulatedServoBus(const SimulatedServoBus &) = delete;
    SimulatedServoBus &operator=(const SimulatedServoBus &) = delete;

    // The path of the pseudo-terminal's slave side, e.g. "/dev/pts/7".
    QString slavePath() const;

    // Every packet received so far, oldest first.
    QList<Packet> packets() const;
    void clearPackets();
    // Waits until at least `count` packets have arrived; false on time-out.
    bool waitForPackets(int count, int timeoutMs = 5000) const;

    // Milliseconds since the bus was made (the clock of arrivalMs).
    qint64 nowMs() const;

    // A servo's memory (60 bytes: ROM 0-29, RAM 30-59), present position
    // brought up to date; empty for an unknown ID.
    QByteArray memory(quint8 id) const;
    qint16 presentPosition(quint8 id) const;
    bool torqueOn(quint8 id) const;

    // Makes replies come in two writes: the first `bytes` bytes, then the
    // rest `pauseMs` later. 0 bytes: one write (the default).
    void splitReplies(int bytes, int pauseMs);
    // Adds the wire time of a request and its reply at this rate (10 bits a
    // byte) before a reply is written; 0 (the default) answers at once.
    void setWireBaud(int baud);
    // Sends bytes from the bus as if a device had put them on the line.
    void inject(const QByteArray &bytes);
    // The device goes away: the pseudo-terminal's master side is closed, and
    // the line has hung up by the time this returns.
    void unplug();

private:
    struct Servo;
    struct Motion;
    void run();
    void takeBytes(const QByteArray &bytes);
    void finishPacket(const QByteArray &bytes);
    void applyPacket(const QByteArray &bytes);
    void writeToLine(const QByteArray &bytes);
    void closeMaster();
    QByteArray replyFor(quint8 id, quint8 flag);
    void updatePosition(Servo &servo, qint64 now) const;
    Servo *servo(quint8 id);
    const Servo *servo(quint8 id) const;

    int mMaster = -1;
    int mSlaveKeeper = -1;
    int mWakePipe[2] = {-1, -1};
    QString mSlavePath;
    std::chrono::steady_clock::time_point mStart;

    mutable std::mutex mMutex;
    mutable std::condition_variable mArrived;
    std::condition_variable mUnplugged;
    bool mUnplugWanted = false;
    QList<Packet> mPackets;
    QMap<quint8, std::shared_ptr<Servo>> mServos;
    QByteArray mPending;
    qint64 mPendingSince = 0;
    int mSplitBytes = 0;
    int mSplitPauseMs = 0;
    int mWireBaud = 0;

    std::atomic<bool> mStop{false};
    std::thread mThread;
};
