/*
 * Lists serial ports and opens them through Qt, behind a Seam that lets another implementation
 * take over. The system's names are merged with paths from an environment variable, and a chosen
 * name then goes to Open, which sets up the caller's port object. After Open the port is open
 * exactly when it returned true.
 */
#include "SerialPorts.h"

#include "Seam.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

class QtSerialPorts final : public SerialPorts
{
public:
    QStringList PortNames() override
    {
        QStringList names;
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            names << info.portName();
        // The variable is read on each call, not once at start.
        return WithExtraPaths(names, qEnvironmentVariable("KESTROVA_SERIAL_PORTS"));
    }

    bool Open(QSerialPort &port, const QString &name, qint32 baudRate) override
    {
        // Closing comes before the name check, so an empty name still leaves the port closed.
        if (port.isOpen())
            port.close();
        if (name.isEmpty())
            return false;
        port.setPortName(name);
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::OneStop);
        port.setFlowControl(QSerialPort::NoFlowControl);
        // Every reply is looked at in the buffer before the buffer is emptied.
        port.setReadBufferSize(0);
        if (!port.open(QIODevice::ReadWrite))
            return false;
        // The rate is set after opening because only then does setBaudRate try it on the device
        // and report a refusal; on a closed port it merely stores the value.
        if (!port.setBaudRate(baudRate)) {
            port.close();
            return false;
        }
        return true;
    }
};

using SerialPortsSeam = Seam<SerialPorts, QtSerialPorts>;

} // namespace

SerialPorts &SerialPorts::Current() { return SerialPortsSeam::Current(); }
void SerialPorts::Install(SerialPorts *replacement) { SerialPortsSeam::Install(replacement); }

QStringList SerialPorts::WithExtraPaths(const QStringList &systemNames, const QString &extraPaths)
{
    QStringList names = systemNames;
    for (const QString &path : extraPaths.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Checks the growing list, so a path repeated within the variable is dropped too: "ttyS0"
        // with "/tmp/a::/tmp/a" gives "ttyS0", "/tmp/a".
        if (!names.contains(path))
            names << path;
    }
    return names;
}
