#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <optional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class SerialLink;

// The servo tester: the one owner of the serial port to the servo bus. Every
// packet of the tester, the pose editor and the motion editor goes out
// through DoSend; every reply that passes the checksum test goes on to
// App::GetReturn. One at a time, reached through Instance().
class ServoWin : public ToolWindow, public SingleInstance<ServoWin>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    ServoWin();
    ~ServoWin() override;

    // The pose editor's copies of the port menu and the Connect button. The
    // pose editor hands them over when it makes them; while the pose and
    // motion editors are open the tester fills that menu, mirrors its
    // selection into it and sets that button's caption. Either may be null.
    static void SetPoseLinkControls(QComboBox *portMenu, QAbstractButton *connectButton);

    // The link.
    void DoConnect();
    void DoDisconnect();
    // Completes the packet's checksum (its last byte is a placeholder), writes
    // it and waits until it is out. An empty packet sends nothing; neither
    // does a closed port.
    void DoSend(const QByteArray &packet);
    void MakeSerialPortPopupMenu();
    // Asks servo mSid for the memory chosen in RequestPM: sets mRequest,
    // empties the received bytes and sends the request.
    void DoReturnRequest();

    // Event handlers, called by the controls and timers and by tests.
    void PortPM_Change();
    void ConnectBtn_Action();
    void PushButton11_Action();
    void MySerial_DataAvailable();
    void ConnectedTimer_Action();
    void ReturnTimer_Action();
    void ServoIdCB_TextChanged();
    void ServoIdCB_Change();
    void IDChangeTimer_Action();
    void ShortPB07_Action();

    // Servo selection.
    void SetServoIDs();
    void SetShortPacketButton();

    // True while the link is up.
    bool mConnected = false;
    // The servo of every short packet; 0 = the ID list mIDs, 255 = all servos.
    int mSid = 1;
    // Flag of the last return request, handed on with every reply.
    int mRequest = 0;
    // IDs of ID-list mode at 1 to size() - 1; element 0 unused.
    QList<quint8> mIDs = QList<quint8>(6, 0);

    // Link controls.
    SerialLink *MySerial;
    QLabel *StaticText1;
    QComboBox *PortPM;
    QPushButton *ConnectBtn;
    QPushButton *PushButton11;
    QLabel *StaticText11;
    QComboBox *BaudPM;
    QStackedWidget *PagePanel1;

    // Command panel (page 0 of PagePanel1, beyond the visible area).
    QLabel *StaticText111;
    QComboBox *ServoIdCB;
    QLabel *Label1;
    QComboBox *RequestPM;
    QPushButton *ShortPB07;

    QTimer ConnectedTimer;
    QTimer ReturnTimer;
    QTimer IDChangeTimer;

signals:
    // A reply passed the checksum test and went to App::GetReturn.
    void ReplyDelivered(int flag, const QByteArray &packet);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildLinkControls(QWidget *content);
    void BuildCommandPanel(QWidget *page);
    void WireControls();
    void SetConnectCaptions(const QString &caption);
    void LinkLost(const QString &portName);
    // mSid as the ID byte of a short packet; nothing when it does not fit.
    std::optional<quint8> ShortPacketId() const;
    QList<QPushButton *> ShortPacketButtons() const;

    static inline QPointer<QComboBox> sPosePortPM;
    static inline QPointer<QAbstractButton> sPoseConnectBtn;
};
