/*
 * Wraps a QSerialPort with fixed 8N1 framing. Received bytes stay in the port's own buffer, where
 * Peek copies them and ClearInput or Discard takes them out. Write holds the caller until the
 * bytes have left the driver or a deadline passes. A read or resource error closes the port and is
 * passed on through Lost.
 */
#include "servo/SerialLink.h"

#include "common/seams/SerialPorts.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

#include <sys/ioctl.h>
#include <termios.h>

namespace {

// Ten bits on the wire for each byte (8N1).
qint64 WireMilliseconds(qint64 byteCount, qint32 baudRate)
{
    // Rounds up to whole milliseconds: 8 bytes at 9600 baud take 8.33 ms and give 9. A rate of 0
    // or below gives 0, which leaves just the slack as the deadline.
    return baudRate > 0 ? (byteCount * 10 * 1000 + baudRate - 1) / baudRate : 0;
}

constexpr qint64 kWriteSlackMs = 500;

} // namespace

SerialLink::SerialLink(QObject *parent) : QObject(parent), mPort(new QSerialPort(this))
{
    mPort->setDataBits(QSerialPort::Data8);
    mPort->setParity(QSerialPort::NoParity);
    mPort->setStopBits(QSerialPort::OneStop);
    mPort->setFlowControl(QSerialPort::NoFlowControl);
    // 0 means no limit, so unread bytes pile up until they are taken.
    mPort->setReadBufferSize(0);
    connect(mPort, &QSerialPort::readyRead, this, &SerialLink::DataAvailable);
    connect(mPort, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { OnError(error); });
}

bool SerialLink::Open(const QString &name, qint32 baudRate)
{
    // Kept even when opening fails or the port is closed later.
    mOpenedName = name;
    return SerialPorts::Current().Open(*mPort, name, baudRate);
}

void SerialLink::Close()
{
    if (mPort->isOpen())
        mPort->close();
}

bool SerialLink::IsOpen() const { return mPort->isOpen(); }

QString SerialLink::PortName() const { return mOpenedName; }

void SerialLink::Write(const QByteArray &bytes)
{
    if (!mPort->isOpen() || bytes.isEmpty())
        return;
    mPort->write(bytes);
    WaitUntilTransmitted(bytes.size());
}

void SerialLink::WaitUntilTransmitted(qint64 byteCount)
{
    // One deadline bounds both loops, so time spent in the first is gone for the second.
    QDeadlineTimer deadline(WireMilliseconds(byteCount, mPort->baudRate()) + kWriteSlackMs);
    // Out of Qt's buffer into the driver's...
    while (mPort->isOpen() && mPort->bytesToWrite() > 0 && !deadline.hasExpired())
        mPort->waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())));
    // ...and out of the driver onto the wire.
    while (mPort->isOpen() && !deadline.hasExpired()) {
        int pending = 0;
        if (::ioctl(int(mPort->handle()), TIOCOUTQ, &pending) != 0 || pending <= 0)
            break;
        QThread::usleep(200);
    }
}

QByteArray SerialLink::Peek() const
{
    return mPort->isOpen() ? mPort->peek(mPort->bytesAvailable()) : QByteArray();
}

void SerialLink::ClearInput()
{
    if (mPort->isOpen())
        mPort->clear(QSerialPort::Input);
}

void SerialLink::Discard(qsizetype count)
{
    if (mPort->isOpen() && count > 0)
        mPort->skip(count);
}

void SerialLink::OnError(int error)
{
    // An unplugged adapter (or a closed pseudo-terminal) fails every read
    // from then on; left open, the port would report it without end.
    const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
    if (!gone || !mPort->isOpen())
        return;
    // Closing before the signal lets a slot find the port closed, and makes the check above
    // swallow further errors.
    mPort->close();
    emit Lost(mOpenedName);
}
