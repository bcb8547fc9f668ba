#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

// The one serial port of the servo bus, as the servo tester uses it: open
// and close, write a frame and wait until it is out, look at the received
// bytes without taking them, empty them. Opening goes through the
// SerialPorts seam. Nothing here blocks without a bound.
class SerialLink final : public QObject
{
    Q_OBJECT
public:
    explicit SerialLink(QObject *parent = nullptr);

    // Opens `name` at `baudRate`, closing the port first when it is open.
    bool Open(const QString &name, qint32 baudRate);
    void Close();
    bool IsOpen() const;
    QString PortName() const;

    // Writes the bytes and waits until they have been transmitted, at most
    // about the wire time plus half a second, so a stalled device cannot
    // freeze the caller. A closed port sends nothing.
    void Write(const QByteArray &bytes);

    // A copy of every received byte that has not been emptied or discarded.
    QByteArray Peek() const;
    // Empties the received bytes.
    void ClearInput();
    // Drops the first `count` received bytes.
    void Discard(qsizetype count);

signals:
    // New bytes have arrived.
    void DataAvailable();
    // The device went away while open (an adapter unplugged: reads fail);
    // the port has been closed. Reported once for each open.
    void Lost(const QString &portName);

private:
    void OnError(int error);
    void WaitUntilTransmitted(qint64 byteCount);

    QSerialPort *mPort;
    QString mOpenedName;
};
