/*
 * Simulates servos behind a pseudo-terminal, on a thread that starts at the end of the constructor
 * and is joined in the destructor. Bytes pass from run() through takeBytes(), which cuts them into
 * packets, to finishPacket(), which records them, and applyPacket(), which changes servo memory or
 * writes a reply. The public methods run on the caller's thread and share the packets, servos and
 * settings under mMutex. The bus thread holds that mutex for the whole handling of a chunk, pauses
 * included. Positions are not stepped by a timer but worked out from the current Motion whenever
 * memory is read or written.
 */
#include "SimulatedServoBus.h"

#include <QtGlobal>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kMemorySize = 60;
// Counted from the first waiting byte, not the latest one. run() looks about every 10 ms, so the
// cut comes a little after 50 ms.
constexpr qint64 kIncompletePacketMs = 50;

// Address and length of the memory each return-request flag asks for.
bool RequestRange(quint8 flag, int *address, int *length)
{
    // Every range must end within kMemorySize, as the reply announces this length: 42 + 18 = 60
    // just fits.
    switch (flag) {
    case 0x03: *address = 0; *length = 30; return true;
    case 0x05: *address = 30; *length = 30; return true;
    case 0x07: *address = 20; *length = 10; return true;
    case 0x09: *address = 42; *length = 18; return true;
    case 0x0B: *address = 30; *length = 12; return true;
    default: return false;
    }
}

// XOR of the bytes from index 2 up to, not including, end, so the two header bytes never count. A
// check passes size - 1 to leave out the received sum; replyFor() passes the full size because its
// sum is not yet appended.
quint8 BodySum(const QByteArray &bytes, qsizetype end)
{
    quint8 sum = 0;
    for (qsizetype i = 2; i < end; ++i)
        sum ^= quint8(bytes[i]);
    return sum;
}

// Low byte first: 300 (0x012C) is stored as 2C 01, and -1500 as 24 FA.
void PutWord(QByteArray &memory, int address, qint16 value)
{
    memory[address] = char(quint16(value) & 0xFF);
    memory[address + 1] = char(quint16(value) >> 8);
}

qint16 Word(const QByteArray &memory, int address)
{
    // The casts to quint8 stop a byte of 0x80 or more from being sign-extended and spoiling the
    // other half of the word.
    return qint16(quint16(quint8(memory[address]) | quint8(memory[address + 1]) << 8));
}

void WriteAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        // A write may take only part of the data, so the loop goes on from where it stopped.
        // Interruptions and a full line are retried; any other error drops the rest silently.
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                ::usleep(200);
                continue;
            }
            return;
        }
        data += written;
        size -= written;
    }
}

} // namespace

// One move in a straight line over time, in tenths of a degree. A durationMs of 0 means the servo
// is already at its goal.
struct SimulatedServoBus::Motion
{
    qint16 from = 0;
    qint16 to = 0;
    qint64 startMs = 0;
    qint64 durationMs = 0;
};

struct SimulatedServoBus::Servo
{
    QByteArray memory = QByteArray(kMemorySize, 0);
    Motion motion;
};

SimulatedServoBus::SimulatedServoBus(const QMap<quint8, qint16> &servos)
    : mStart(std::chrono::steady_clock::now())
{
    for (auto it = servos.begin(); it != servos.end(); ++it) {
        auto servo = std::make_shared<Servo>();
        QByteArray &m = servo->memory;
        m[0] = char(0x0A);   // model
        m[1] = char(0x01);
        m[2] = char(18);     // firmware
        m[4] = char(it.key());
        m[6] = char(7);      // 115200 baud
        PutWord(m, 8, 1500); // angle limits
        PutWord(m, 10, -1500);
        PutWord(m, 14, 75);  // temperature limit
        m[35] = char(100);   // maximum torque
        // Goal and present position start equal, and the motion has no duration, so a new servo
        // rests until a goal is written.
        PutWord(m, 30, it.value());
        PutWord(m, 42, it.value());
        PutWord(m, 50, 31);  // temperature
        PutWord(m, 52, 740); // volts
        servo->motion = Motion{it.value(), it.value(), 0, 0};
        mServos.insert(it.key(), servo);
    }

    mMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (mMaster < 0 || ::grantpt(mMaster) != 0 || ::unlockpt(mMaster) != 0)
        qFatal("SimulatedServoBus: no pseudo-terminal");
    mSlavePath = QString::fromLocal8Bit(::ptsname(mMaster));
    // Holding the slave open keeps the master from reporting a hang-up
    // whenever the program closes its port; it is never read.
    mSlaveKeeper = ::open(::ptsname(mMaster), O_RDWR | O_NOCTTY);
    // Raw mode keeps the terminal layer from echoing, translating or holding back bytes until a
    // line end, which would corrupt binary packets.
    termios raw{};
    ::tcgetattr(mSlaveKeeper, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(mSlaveKeeper, TCSANOW, &raw);
    if (::pipe(mWakePipe) != 0)
        qFatal("SimulatedServoBus: no pipe");
    // Started last, because run() uses the master and the wake pipe at once.
    mThread = std::thread([this] { run(); });
}

SimulatedServoBus::~SimulatedServoBus()
{
    // Set before the wake byte, so that the thread sees it when its poll returns.
    mStop = true;
    const char wake = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(mWakePipe[1], &wake, 1);
    // The descriptors may be closed only after the join, as the thread still polls them until
    // then.
    mThread.join();
    ::close(mWakePipe[0]);
    ::close(mWakePipe[1]);
    if (mMaster >= 0)
        ::close(mMaster);
    ::close(mSlaveKeeper);
}

QString SimulatedServoBus::slavePath() const { return mSlavePath; }

qint64 SimulatedServoBus::nowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now()
                                                                 - mStart)
        .count();
}

QList<SimulatedServoBus::Packet> SimulatedServoBus::packets() const
{
    std::lock_guard lock(mMutex);
    return mPackets;
}

void SimulatedServoBus::clearPackets()
{
    std::lock_guard lock(mMutex);
    mPackets.clear();
}

// Counts the packets now in the list, so clearPackets() starts the count again. The bus thread
// keeps the mutex until a packet is dealt with, so on success its writes are applied and its reply
// is written.
bool SimulatedServoBus::waitForPackets(int count, int timeoutMs) const
{
    std::unique_lock lock(mMutex);
    return mArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return mPackets.size() >= count; });
}

QByteArray SimulatedServoBus::memory(quint8 id) const
{
    std::lock_guard lock(mMutex);
    const Servo *s = servo(id);
    if (!s)
        return {};
    // The position is brought up to date in a copy, which leaves the stored servo untouched in
    // this const method.
    Servo copy = *s;
    updatePosition(copy, nowMs());
    return copy.memory;
}

// An unknown ID gives 0, the same as a servo standing at 0.
qint16 SimulatedServoBus::presentPosition(quint8 id) const
{
    const QByteArray m = memory(id);
    return m.isEmpty() ? 0 : Word(m, 42);
}

bool SimulatedServoBus::torqueOn(quint8 id) const
{
    const QByteArray m = memory(id);
    return !m.isEmpty() && m[36] == 1;
}

void SimulatedServoBus::splitReplies(int bytes, int pauseMs)
{
    std::lock_guard lock(mMutex);
    mSplitBytes = bytes;
    mSplitPauseMs = pauseMs;
}

void SimulatedServoBus::setWireBaud(int baud)
{
    std::lock_guard lock(mMutex);
    mWireBaud = baud;
}

// Waits for the mutex, so injected bytes cannot land between the two halves of a split reply.
void SimulatedServoBus::inject(const QByteArray &bytes)
{
    std::lock_guard lock(mMutex);
    writeToLine(bytes);
}

void SimulatedServoBus::unplug()
{
    std::unique_lock lock(mMutex);
    if (mMaster < 0)
        return;
    // The bus thread closes the master between two polls: a close while it
    // polls would leave the master alive until that poll ends, and the line
    // would hang up some time later instead of now.
    mUnplugWanted = true;
    const char wake = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(mWakePipe[1], &wake, 1);
    // The wait releases the mutex, which the bus thread needs in order to close the master.
    mUnplugged.wait(lock, [this] { return mMaster < 0; });
}

// Called with the mutex held, by the bus thread.
void SimulatedServoBus::closeMaster()
{
    ::close(mMaster);
    mMaster = -1;
    mUnplugWanted = false;
    // Without a master the program's next read or write of the slave fails.
    ::close(mSlaveKeeper);
    // Leaves a valid descriptor here for the destructor to close.
    mSlaveKeeper = ::open("/dev/null", O_RDONLY);
    mUnplugged.notify_all();
}

SimulatedServoBus::Servo *SimulatedServoBus::servo(quint8 id)
{
    const auto it = mServos.find(id);
    return it == mServos.end() ? nullptr : it->get();
}

const SimulatedServoBus::Servo *SimulatedServoBus::servo(quint8 id) const
{
    const auto it = mServos.find(id);
    return it == mServos.end() ? nullptr : it->get();
}

// Needs the mutex held, since it reads mMaster. After unplug() the bytes are dropped.
void SimulatedServoBus::writeToLine(const QByteArray &bytes)
{
    if (mMaster >= 0)
        WriteAll(mMaster, bytes.constData(), bytes.size());
}

void SimulatedServoBus::run()
{
    char buffer[4096];
    while (!mStop) {
        int master;
        {
            std::lock_guard lock(mMutex);
            // The copy stays valid without the lock while polling and reading, because
            // closeMaster() runs only on this thread.
            master = mMaster;
        }
        pollfd fds[2] = {{mWakePipe[0], POLLIN, 0}, {master, POLLIN, 0}};
        // After an unplug only the wake pipe is polled. The 10 ms limit lets the time-out check
        // below run on a quiet line.
        const int ready = ::poll(fds, master >= 0 ? 2 : 1, 10);
        if (mStop)
            break;
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            char wake;
            [[maybe_unused]] const ssize_t ignored = ::read(mWakePipe[0], &wake, 1);
        }
        {
            std::lock_guard lock(mMutex);
            if (mUnplugWanted) {
                closeMaster();
                // The local copy of the master is now a closed descriptor and must not be read.
                continue;
            }
        }
        if (ready > 0 && master >= 0 && (fds[1].revents & POLLIN)) {
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got > 0) {
                std::lock_guard lock(mMutex);
                // Written before the bytes are interpreted, so the echo always precedes the reply.
                writeToLine(QByteArray(buffer, got)); // the half-duplex echo
                takeBytes(QByteArray(buffer, got));
            }
        } else if (ready > 0 && master >= 0 && (fds[1].revents & (POLLHUP | POLLERR))) {
            ::usleep(2000);
        }
        std::lock_guard lock(mMutex);
        if (!mPending.isEmpty() && nowMs() - mPendingSince > kIncompletePacketMs) {
            const QByteArray incomplete = std::exchange(mPending, {});
            finishPacket(incomplete);
        }
    }
}

// Called with the mutex held.
void SimulatedServoBus::takeBytes(const QByteArray &bytes)
{
    if (mPending.isEmpty())
        mPendingSince = nowMs();
    mPending += bytes;
    for (;;) {
        // A packet starts at FA AF; anything else before it is a packet of its own.
        const qsizetype start = mPending.indexOf(QByteArray("\xFA\xAF", 2));
        // With 01 02 FA AF ... waiting, start is 2: 01 02 is recorded alone and removed, and the
        // loop goes on with FA AF at the front.
        if (start != 0) {
            if (start < 0 && !mPending.endsWith(char(0xFA)))
                return; // kept until it completes or times out
            if (start > 0)
                finishPacket(mPending.left(start));
            mPending.remove(0, qMax<qsizetype>(start, 0));
            if (start < 0)
                return;
        }
        // Length and Count sit at indexes 5 and 6, so seven bytes are needed before the size is
        // known.
        if (mPending.size() < 7)
            return;
        // Eight bytes surround the data: header 2, ID, flag, address, length, count and sum.
        // Length 4 and count 1 make 12 bytes.
        const qsizetype length = 8 + quint8(mPending[5]) * quint8(mPending[6]);
        if (mPending.size() < length)
            return;
        finishPacket(mPending.left(length));
        mPending.remove(0, length);
        // What is left belongs to a later packet and gets its own 50 ms.
        mPendingSince = nowMs();
        if (mPending.isEmpty())
            return;
    }
}

// Called with the mutex held.
void SimulatedServoBus::finishPacket(const QByteArray &bytes)
{
    // Recorded before the checksum is looked at, so tests can see damaged packets too.
    mPackets << Packet{bytes, nowMs()};
    mArrived.notify_all();
    if (bytes.size() >= 8 && bytes.startsWith("\xFA\xAF")
        && BodySum(bytes, bytes.size() - 1) == quint8(bytes.back()))
        applyPacket(bytes);
}

void SimulatedServoBus::updatePosition(Servo &servo, qint64 now) const
{
    const Motion &m = servo.motion;
    qint16 position = m.to;
    // From 0 to 900 in 1000 ms, 250 ms after the start gives 225. Once the time is over the goal
    // itself is used, so no rounding remains.
    if (m.durationMs > 0 && now < m.startMs + m.durationMs) {
        const double progress = double(now - m.startMs) / double(m.durationMs);
        position = qint16(m.from + (m.to - m.from) * progress);
    }
    PutWord(servo.memory, 42, position);
}

// Called with the mutex held.
void SimulatedServoBus::applyPacket(const QByteArray &bytes)
{
    const quint8 id = quint8(bytes[2]);
    const quint8 flag = quint8(bytes[3]);
    const int address = quint8(bytes[4]);
    const int length = quint8(bytes[5]);
    const int count = quint8(bytes[6]);
    const qint64 now = nowMs();

    auto write = [&](Servo &s, int at, const QByteArray &data) {
        // A new move starts where the servo is now, even in the middle of an older one, so the
        // position is settled before memory changes.
        updatePosition(s, now);
        const qint16 before = Word(s.memory, 42);
        for (int i = 0; i < data.size() && at + i < kMemorySize; ++i) {
            if (at + i == 4)
                continue; // a new ID is taken at once below
            s.memory[at + i] = data[i];
        }
        // True when the write touches byte 30 or 31. The goal time counts only if the same write
        // covers both 32 and 33: four bytes at 30 do, and a time of 100 gives 1000 ms. Two bytes
        // at 30 give time 0, a jump to the goal.
        if (at <= 31 && at + data.size() > 30) {
            const int time = at <= 32 && at + data.size() > 33 ? Word(s.memory, 32) : 0;
            s.motion = Motion{before, Word(s.memory, 30), now, qint64(time) * 10};
            PutWord(s.memory, 32, qint16(time));
        }
    };
    // The servo keeps its memory and motion under the new key. A servo that already had the new ID
    // is replaced.
    auto changeId = [&](quint8 oldId, quint8 newId) {
        if (const auto found = mServos.take(oldId)) {
            found->memory[4] = char(newId);
            mServos.insert(newId, found);
        }
    };
    // Returns a copy of the IDs, so changeId() can alter the map while the caller loops over them.
    auto addressed = [&](quint8 target) {
        QList<quint8> ids;
        if (target == 0xFF)
            ids = mServos.keys();
        else if (mServos.contains(target))
            ids << target;
        return ids;
    };

    if (flag == 0x00 && id != 0x00) {
        const QByteArray data = bytes.mid(7, length * count);
        for (quint8 target : addressed(id)) {
            write(*servo(target), address, data);
            if (address <= 4 && address + data.size() > 4)
                changeId(target, quint8(data[4 - address]));
        }
        return;
    }
    if (flag == 0x00 && id == 0x00) {
        for (int block = 0; block < count; ++block) {
            // In a long packet each block is an ID followed by its data, so length counts the ID
            // byte: 5 means four data bytes. Blocks for unknown IDs are skipped.
            const QByteArray b = bytes.mid(7 + block * length, length);
            if (Servo *s = servo(quint8(b[0])))
                write(*s, address, b.mid(1));
        }
        return;
    }
    int replyAddress = 0;
    int replyLength = 0;
    if (!RequestRange(flag, &replyAddress, &replyLength))
        return;
    QByteArray replies;
    for (quint8 target : addressed(id))
        replies += replyFor(target, flag);
    // No servo has this ID, so the line stays silent and the program has to time out.
    if (replies.isEmpty())
        return;
    if (mWireBaud > 0) {
        // A request of 8 bytes and a reply of 26 are 340 bits, about 2951 microseconds at 115200.
        const qint64 micros = (bytes.size() + replies.size()) * 10LL * 1000000 / mWireBaud;
        ::usleep(useconds_t(micros));
    }
    // A split size that covers the whole reply leaves nothing for a second write, so it goes out
    // in one. Replies to FF are joined first and split as one run of bytes.
    if (mSplitBytes > 0 && mSplitBytes < replies.size()) {
        writeToLine(replies.left(mSplitBytes));
        ::usleep(useconds_t(mSplitPauseMs) * 1000);
        writeToLine(replies.mid(mSplitBytes));
    } else {
        writeToLine(replies);
    }
}

// The ID must exist and the flag must be a known request, which applyPacket() checks first.
QByteArray SimulatedServoBus::replyFor(quint8 id, quint8 flag)
{
    int address = 0;
    int length = 0;
    RequestRange(flag, &address, &length);
    Servo &s = *servo(id);
    updatePosition(s, nowMs());
    QByteArray reply("\xFD\xDF", 2);
    reply += char(id);
    reply += char(0x00);
    reply += char(address);
    reply += char(length);
    reply += char(0x01);
    reply += s.memory.mid(address, length);
    reply += char(BodySum(reply, reply.size()));
    return reply;
}
