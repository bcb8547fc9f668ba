#pragma once

#include <QString>
#include <QStringList>

class QSerialPort;

// The system's serial ports. Besides the ports the platform lists, every path
// named in the environment variable KESTROVA_SERIAL_PORTS (separated by ":")
// is offered, so a virtual port (a pseudo-terminal, a socat bridge) can be
// chosen like a real adapter.
class SerialPorts
{
public:
    virtual ~SerialPorts() = default;

    // Port names in the platform's order, then the extra paths.
    virtual QStringList PortNames() = 0;

    // Gives `port` the name and rate, 8 data bits, no parity, one stop bit,
    // no flow control, and opens it for reading and writing. A port that is
    // already open is closed first. False when it does not open.
    virtual bool Open(QSerialPort &port, const QString &name, qint32 baudRate) = 0;

    static SerialPorts &Current();
    static void Install(SerialPorts *replacement);

    // The platform's names followed by the non-empty paths of `extraPaths`
    // (the variable's value), each once.
    static QStringList WithExtraPaths(const QStringList &systemNames, const QString &extraPaths);
};
