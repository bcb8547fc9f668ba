#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

#include <QByteArray>
#include <QList>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

class LinkControls;
class PictureButton;
class PictureCanvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class SerialLink;
class ledcv;

// The servo tester: the one owner of the serial port to the servo bus. Every
// packet of the tester, the pose editor and the motion editor goes out
// through DoSend; every reply that passes the checksum test goes on to
// App::GetReturn. Its command panel lies beyond the visible 500 x 500 area
// and is driven from code; the visible part is an on-screen copy of a
// hand-held servo tester. One at a time, reached through Instance().
class ServoWin : public ToolWindow, public SingleInstance<ServoWin>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    ServoWin();
    ~ServoWin() override;

    // True while the link is up. Otherwise tells the user, once for the
    // command that asked, that the robot is not connected: a command that
    // needs the link then sends nothing. Whether the link is up is asked of
    // the shared link state alone; no window keeps a copy.
    static bool LinkIsUp(QWidget *asker);
    // Sends through the tester while the link is up; nothing goes out into
    // a link that is down.
    static void SendOnLink(const QByteArray &packet);

    // The link.
    void DoConnect();
    void DoDisconnect();
    // Completes the packet's checksum (its last byte is a placeholder), writes
    // it and waits until it is out, and records in the link state what it
    // wrote to the servos' torque. An empty packet sends nothing; neither
    // does a closed port.
    void DoSend(const QByteArray &packet);
    void MakeSerialPortPopupMenu();

    // Commands, to servo mSid or, where a long form exists and mSid is 0, to
    // the ID list mIDs.
    void TorqueON();
    void TorqueOFF();
    // Puts the goal-angle slider at the angle, held within +-140 degrees.
    void RotateServo(int degrees);
    void DoPacketFieldSend();
    // Asks servo mSid for the memory chosen in RequestPM: sets mRequest,
    // empties the received bytes and sends the request.
    void DoReturnRequest();

    // Servo selection.
    void SetServoIDs();
    void SetShortPacketButton();

    // The on-screen tester.
    void LEDONOFF(int id);
    void LEDFlash(bool allOn);
    void DoCheckID();
    void SetServoID(int id);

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
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void PushButton9_Action();
    void PushButton10_Action();
    void Slider1_ValueChanged();
    void ShortPB01_Action();
    void ShortPB02_Action();
    void ShortPB03_Action();
    void ShortPB04_Action();
    void ShortPB05_Action();
    void ShortPB06_Action();
    void ShortPB07_Action();
    void ShortPB08_Action();
    bool UpDwBtn_MouseDown(int index);
    void UpDwBtn_MouseUp(int index);
    bool testBtn_MouseDown();
    void testBtn_MouseDrag();
    void testBtn_MouseUp();
    void PushButton12_Action();
    void CheckServoTimer_Action();
    void TestTimer_Action();
    void SetIDTimer_Action();
    bool StaticText1121_MouseDown();
    // A click on the window outside its controls; `contextual` for the
    // secondary button. Returns whether it was handled.
    bool Event_MouseDown(QPoint position, bool contextual);

    // The menu Event_MouseDown shows: "9600" ... "115200", a separator and
    // "Scan". Handles the chosen item's text (empty when dismissed).
    static QStringList ContextualMenuItems();
    void ContextualMenuChosen(const QString &item);

    // Ticks (60 a second) of the TEST/SET timing; tests replace the clock.
    std::function<qint64()> mTickCount;

    int mSid = 1;
    int mRequest = 0;
    QList<quint8> mIDs = QList<quint8>(6, 0);
    int mTest = 0;
    qint64 mMdTime = 0;
    bool mSetID = false;
    qint64 mLastFlash = 0;
    bool mLEDAllON = false;
    bool mCheckID = false;
    int mStockID = 1;

    SerialLink *MySerial;

    // Visible part.
    PictureCanvas *Backdrop;
    QLabel *StaticText1;
    QComboBox *PortPM;
    QPushButton *ConnectBtn;
    QPushButton *PushButton11;
    QLabel *StaticText112;
    QPushButton *PushButton12;
    QLabel *StaticText1122;
    std::array<PictureButton *, 2> UpDwBtn;
    std::array<ledcv *, 4> ledb;
    std::array<ledcv *, 10> leda;
    PictureButton *testBtn;
    QComboBox *AngPM;
    QCheckBox *AllMoveCB;
    QLabel *StaticText11221;
    QLabel *StaticText1121;

    // Beyond the visible area.
    QLabel *StaticText11;
    QComboBox *BaudPM;
    QComboBox *ServoIdPMx;
    QStackedWidget *PagePanel1;

    // Command panel (page 0 of PagePanel1).
    QComboBox *ServoIdCB;
    QComboBox *ToIdPM;
    QPushButton *ShortPB03;
    QPushButton *ShortPB01;
    QComboBox *DirPM;
    QPushButton *ShortPB04;
    QPushButton *ShortPB02;
    QComboBox *Baud2PM;
    QPushButton *ShortPB05;
    QPushButton *ShortPB06;
    QLineEdit *PacketEF;
    QPushButton *ShortPB08;
    QPushButton *PushButton1;
    QPushButton *PushButton2;
    QSlider *Slider1;
    QLabel *SliderST;
    QPushButton *PushButton9;
    QPushButton *PushButton10;
    QPushButton *PushButton3;
    QComboBox *RequestPM;
    QPushButton *ShortPB07;

    QTimer ConnectedTimer;
    QTimer ReturnTimer;
    QTimer IDChangeTimer;
    QTimer TestTimer;
    QTimer SetIDTimer;
    QTimer CheckServoTimer;

signals:
    // A reply passed the checksum test and went to App::GetReturn.
    void ReplyDelivered(int flag, const QByteArray &packet);

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildVisiblePart(QWidget *content);
    void BuildHiddenPart(QWidget *content);
    void BuildCommandPanel(QWidget *page);
    void WireControls();
    void WireTester();
    // The port is closed (disconnect, failed open, device gone, closing).
    void PortClosed();
    void LinkLost(const QString &portName);
    // mSid as the ID byte of a short packet; nothing when it does not fit.
    std::optional<quint8> ShortPacketId() const;
    void SendShort(const std::function<QByteArray(quint8)> &build);
    void SendTorque(bool on);
    QList<QPushButton *> ShortPacketButtons() const;
    // The rate chosen in the (hidden) baud-rate menu.
    qint32 ChosenBaudRate() const;

    LinkControls *mLinkControls = nullptr;
};
