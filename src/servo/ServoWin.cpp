#include "servo/ServoWin.h"

#include "app/App.h"
#include "common/Checksum.h"
#include "common/GlobalState.h"
#include "common/Localize.h"
#include "common/seams/SerialPorts.h"
#include "common/seams/UserMessages.h"
#include "servo/ReplyFraming.h"
#include "servo/SerialLink.h"
#include "servo/ServoPacket.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoSelection.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace {

constexpr int kCompletionMs = 1500;
constexpr int kQuietMs = 10;
constexpr int kIdRereadMs = 200;

const QStringList &BaudRows()
{
    static const QStringList rows = {
        QStringLiteral("9600"),  QStringLiteral("14400"), QStringLiteral("19200"),
        QStringLiteral("28800"), QStringLiteral("38400"), QStringLiteral("57600"),
        QStringLiteral("115200 ")};
    return rows;
}

// The request rows and the flag each one sends.
struct RequestRow
{
    const char *text;
    quint8 flag;
};
constexpr RequestRow kRequestRows[] = {
    {"ROM 0 to 29 (flag=3)", ServoPacket::kRequestRom0To29},
    {"RAM 30 to 59 (flag=5)", ServoPacket::kRequestRam30To59},
    {"ROM 20 to 29 (flag=7)", ServoPacket::kRequestRom20To29},
    {"RAM 42 to 59 (flag=9)", ServoPacket::kRequestRam42To59},
    {"RAM 30 to 41 (flag=B)", ServoPacket::kRequestRam30To41},
};

QLabel *MakeLabel(QWidget *parent, const QString &text, QRect geometry,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

QPushButton *MakeButton(QWidget *parent, const QString &caption, QRect geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    return button;
}

QComboBox *MakePopup(QWidget *parent, const QStringList &rows, int selected, QRect geometry)
{
    auto *popup = new QComboBox(parent);
    popup->addItems(rows);
    popup->setCurrentIndex(selected);
    popup->setGeometry(geometry);
    return popup;
}

// The panel lies at (519, 78) of the window; its controls are placed in
// window coordinates.
QRect OnPanel(int left, int top, int width, int height)
{
    return QRect(left - 519, top - 78, width, height);
}

} // namespace

bool &ServoWin::OpenFlag()
{
    return Globals().ServoWinOpen;
}

void ServoWin::SetPoseLinkControls(QComboBox *portMenu, QAbstractButton *connectButton)
{
    sPosePortPM = portMenu;
    sPoseConnectBtn = connectButton;
}

ServoWin::ServoWin()
    : ToolWindow(Localize::kServoTester(), QSize(500, 500), Sizing::Fixed, MenuClose::Served),
      MySerial(new SerialLink(this))
{
    ConnectedTimer.setSingleShot(true);
    ConnectedTimer.setInterval(kCompletionMs);
    ReturnTimer.setSingleShot(true);
    ReturnTimer.setInterval(kQuietMs);
    IDChangeTimer.setSingleShot(true);
    IDChangeTimer.setInterval(kIdRereadMs);

    QWidget *content = centralWidget();
    BuildLinkControls(content);
    PagePanel1 = new QStackedWidget(content);
    PagePanel1->setGeometry(519, 78, 500, 403);
    auto *page0 = new QWidget;
    PagePanel1->addWidget(page0);
    PagePanel1->addWidget(new QWidget);
    PagePanel1->setCurrentIndex(0);
    PagePanel1->setEnabled(false);
    BuildCommandPanel(page0);
    WireControls();

    MakeSerialPortPopupMenu();
}

ServoWin::~ServoWin() = default;

void ServoWin::BuildLinkControls(QWidget *content)
{
    StaticText1 = MakeLabel(content, Localize::kPortC(), QRect(58, 47, 79, 20), Qt::AlignCenter);
    PortPM = new QComboBox(content);
    PortPM->setGeometry(144, 47, 180, 20);
    ConnectBtn = MakeButton(content, Localize::kConnect(), QRect(331, 48, 80, 20));
    PushButton11 = MakeButton(content, Localize::kScan(), QRect(418, 48, 60, 20));
    StaticText11 = MakeLabel(content, QStringLiteral("Baud Rate: "), QRect(536, 5, 90, 20),
                             Qt::AlignCenter);
    BaudPM = MakePopup(content, BaudRows(), 6, QRect(632, 3, 100, 20));
}

void ServoWin::BuildCommandPanel(QWidget *page)
{
    StaticText111 = MakeLabel(page, QStringLiteral("Servo ID:  "), OnPanel(519, 93, 70, 20),
                              Qt::AlignCenter);
    ServoIdCB = new QComboBox(page);
    ServoIdCB->setEditable(true);
    ServoIdCB->setCompleter(nullptr);
    ServoIdCB->setInsertPolicy(QComboBox::NoInsert);
    for (int id = 1; id <= 24; ++id)
        ServoIdCB->addItem(QString::number(id));
    ServoIdCB->setCurrentIndex(0);
    ServoIdCB->setGeometry(OnPanel(591, 89, 100, 20));

    Label1 = MakeLabel(page, QStringLiteral("Return: "), OnPanel(580, 401, 62, 20), Qt::AlignCenter);
    QStringList requestRows;
    for (const RequestRow &row : kRequestRows)
        requestRows << QLatin1String(row.text);
    RequestPM = MakePopup(page, requestRows, 0, OnPanel(647, 398, 171, 20));
    ShortPB07 = MakeButton(page, QStringLiteral("Request"), OnPanel(828, 398, 80, 20));
}

void ServoWin::WireControls()
{
    connect(PortPM, &QComboBox::currentIndexChanged, this, [this] { PortPM_Change(); });
    connect(ConnectBtn, &QPushButton::clicked, this, [this] { ConnectBtn_Action(); });
    connect(PushButton11, &QPushButton::clicked, this, [this] { PushButton11_Action(); });
    connect(ServoIdCB, &QComboBox::editTextChanged, this, [this] { ServoIdCB_TextChanged(); });
    connect(ServoIdCB, &QComboBox::currentIndexChanged, this, [this] { ServoIdCB_Change(); });
    connect(ShortPB07, &QPushButton::clicked, this, [this] { ShortPB07_Action(); });

    connect(MySerial, &SerialLink::DataAvailable, this, [this] { MySerial_DataAvailable(); });
    connect(MySerial, &SerialLink::Lost, this, [this](const QString &name) { LinkLost(name); });
    connect(&ConnectedTimer, &QTimer::timeout, this, [this] { ConnectedTimer_Action(); });
    connect(&ReturnTimer, &QTimer::timeout, this, [this] { ReturnTimer_Action(); });
    connect(&IDChangeTimer, &QTimer::timeout, this, [this] { IDChangeTimer_Action(); });
}

// --- Port list --------------------------------------------------------------

void ServoWin::MakeSerialPortPopupMenu()
{
    const QStringList names = SerialPorts::Current().PortNames();
    const bool mirror = Globals().PoseMotionWinOpen && sPosePortPM;
    {
        // Filling a menu selects its first row; the choice is made once below.
        const QSignalBlocker blocker(PortPM);
        PortPM->clear();
        for (const QString &name : names)
            PortPM->addItem(name, name);
    }
    if (mirror) {
        const QSignalBlocker blocker(sPosePortPM.data());
        sPosePortPM->clear();
        for (const QString &name : names)
            sPosePortPM->addItem(name, name);
    }
    if (PortPM->count() > 0) {
        PortPM->setCurrentIndex(0);
        PortPM_Change();
    }
    if (mirror && sPosePortPM && sPosePortPM->count() > 0)
        sPosePortPM->setCurrentIndex(0);
}

void ServoWin::PortPM_Change()
{
    const int row = PortPM->currentIndex();
    if (row < 0)
        return;
    Globals().SelectedSerialPort = PortPM->itemData(row).toString();
    if (Globals().PoseMotionWinOpen && sPosePortPM && row < sPosePortPM->count()
        && sPosePortPM->currentIndex() != row)
        sPosePortPM->setCurrentIndex(row);
}

void ServoWin::PushButton11_Action() { MakeSerialPortPopupMenu(); }

// --- Connecting ---------------------------------------------------------------

void ServoWin::ConnectBtn_Action()
{
    if (mConnected)
        DoDisconnect();
    else
        DoConnect();
}

void ServoWin::DoConnect()
{
    const qint32 baudRate = BaudPM->currentText().trimmed().toInt();
    if (MySerial->Open(Globals().SelectedSerialPort, baudRate)) {
        ConnectedTimer.start();
        return;
    }
    // A pending connect lost its port to this attempt: it cannot come up.
    if (!mConnected)
        ConnectedTimer.stop();
    mConnected = false;
    UserMessages::Current().ShowMessage(this, QStringLiteral("Open error..."));
}

void ServoWin::DoDisconnect() { ConnectedTimer.start(); }

void ServoWin::ConnectedTimer_Action()
{
    if (mConnected) {
        MySerial->Close();
        SetConnectCaptions(Localize::kConnect());
        mConnected = false;
        PagePanel1->setEnabled(false);
    } else {
        mConnected = true;
        SetConnectCaptions(Localize::kDisconnect());
        PagePanel1->setEnabled(true);
    }
}

void ServoWin::SetConnectCaptions(const QString &caption)
{
    ConnectBtn->setText(caption);
    if (Globals().PoseMotionWinOpen && sPoseConnectBtn)
        sPoseConnectBtn->setText(caption);
}

void ServoWin::LinkLost(const QString &portName)
{
    ConnectedTimer.stop();
    ReturnTimer.stop();
    mConnected = false;
    SetConnectCaptions(Localize::kConnect());
    PagePanel1->setEnabled(false);
    UserMessages::Current().ShowMessage(
        this, QStringLiteral("The serial port %1 is gone; the link is down.").arg(portName));
}

// --- Sending and receiving ------------------------------------------------------

void ServoWin::DoSend(const QByteArray &packet)
{
    if (packet.isEmpty())
        return;
    MySerial->Write(MakeCheckSum(packet));
}

void ServoWin::MySerial_DataAvailable() { ReturnTimer.start(); }

void ServoWin::ReturnTimer_Action()
{
    const QByteArray received = MySerial->Peek();
    // Echoes before a reply can never become part of one; dropping them keeps
    // the buffer from growing through a long session.
    MySerial->Discard(ReplyFraming::DiscardablePrefix(received));
    if (const std::optional<QByteArray> packet = ReplyFraming::FindReturnPacket(received)) {
        const int flag = mRequest;
        App::Current().GetReturn(flag, *packet);
        emit ReplyDelivered(flag, *packet);
    }
}

std::optional<quint8> ServoWin::ShortPacketId() const
{
    if (mSid < 0 || mSid > 255)
        return std::nullopt;
    return quint8(mSid);
}

void ServoWin::DoReturnRequest()
{
    const int row = RequestPM->currentIndex();
    const std::optional<quint8> id = ShortPacketId();
    if (row < 0 || row >= int(std::size(kRequestRows)) || !id)
        return;
    const quint8 flag = kRequestRows[row].flag;
    mRequest = flag;
    MySerial->ClearInput();
    DoSend(ServoPacket::ReturnRequest(*id, flag));
}

void ServoWin::ShortPB07_Action() { DoReturnRequest(); }

// --- Servo selection ------------------------------------------------------------

void ServoWin::ServoIdCB_TextChanged()
{
    const QString text = ServoIdCB->currentText();
    if (ServoSelection::IsIdList(text)) {
        mSid = 0;
        SetServoIDs();
    } else {
        mSid = ServoSelection::SingleId(text);
    }
    SetShortPacketButton();
}

void ServoWin::ServoIdCB_Change() { IDChangeTimer.start(); }

void ServoWin::IDChangeTimer_Action()
{
    mSid = ServoSelection::NumberAtStart(ServoIdCB->currentText());
    SetShortPacketButton();
}

void ServoWin::SetServoIDs() { mIDs = ServoSelection::IdList(ServoIdCB->currentText()); }

QList<QPushButton *> ServoWin::ShortPacketButtons() const { return {ShortPB07}; }

void ServoWin::SetShortPacketButton()
{
    for (QPushButton *button : ShortPacketButtons())
        button->setEnabled(mSid > 0);
}

// --- Closing --------------------------------------------------------------------

void ServoWin::closeEvent(QCloseEvent *event)
{
    ConnectedTimer.stop();
    ReturnTimer.stop();
    IDChangeTimer.stop();
    MySerial->Close();
    if (ServoReturnWin *readBack = ServoReturnWin::OpenInstance())
        readBack->close();
    event->accept();
}
