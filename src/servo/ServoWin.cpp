/*
 * Builds the servo tester window and connects its controls, timers and serial link to the handlers
 * that do the work. The controls are created in two groups, the visible 500 x 500 picture area and
 * the controls outside it, and only then wired, so that setting their first values triggers no
 * handler. After the wiring, the shared link state is reset to a closed port and given the chosen
 * baud rate. From then on control arrives through signals or, for the picture buttons, through
 * callbacks, and the command panel is enabled and disabled as the link state changes.
 */
#include "servo/ServoWin.h"

#include "common/GlobalState.h"
#include "common/LinkState.h"
#include "common/Localize.h"
#include "common/ProjectImages.h"
#include "common/seams/SerialPorts.h"
#include "common/ui/UiFonts.h"
#include "servo/LinkControls.h"
#include "servo/SerialLink.h"
#include "servo/TesterCanvases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

namespace {

constexpr int kCompletionMs = 1500;
constexpr int kQuietMs = 10;
constexpr int kIdRereadMs = 200;
constexpr int kCheckMs = 1000;
constexpr int kFirstStepMs = 100;

const QString kLabelColour = QStringLiteral("#D6FFE0");
const QString kTitleStyle = QStringLiteral("color: #FDFFDE;");
constexpr int kTitlePixels = 14;

// Serves both the link's rate menu and the Baud To menu, which start on row 6. That last row ends
// in a space, so ContextualMenuChosen trims a row before comparing it.
QStringList BaudRows()
{
    return {QStringLiteral("9600"),  QStringLiteral("14400"), QStringLiteral("19200"),
            QStringLiteral("28800"), QStringLiteral("38400"), QStringLiteral("57600"),
            QStringLiteral("115200 ")};
}

// DoReturnRequest uses the chosen row as an index into its kFlags table, so the rows here and the
// entries there must keep the same order and number; row 2 must stay the ROM 20 to 29 request.
QStringList RequestRows()
{
    return {QStringLiteral("ROM 0 to 29 (flag=3)"), QStringLiteral("RAM 30 to 59 (flag=5)"),
            QStringLiteral("ROM 20 to 29 (flag=7)"), QStringLiteral("RAM 42 to 59 (flag=9)"),
            QStringLiteral("RAM 30 to 41 (flag=B)")};
}

QStringList NumberRows(int first, int last)
{
    QStringList rows;
    for (int n = first; n <= last; ++n)
        rows << QString::number(n);
    return rows;
}

QLabel *MakeLabel(QWidget *parent, const QString &text, QRect geometry,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

QLabel *MakeOverlayLabel(QWidget *parent, const QString &text, QRect geometry)
{
    QLabel *label = MakeLabel(parent, text, geometry, Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kLabelColour));
    label->setWordWrap(true);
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
    // A control at window position (591, 89) lands at (72, 11) on the page. The offsets repeat the
    // position PagePanel1 gets in BuildHiddenPart and must change along with it.
    return QRect(left - 519, top - 78, width, height);
}

// The maker's web page, shown under the tester and opened by a click on it.
// Kestrova has no page of its own to show there yet, and a made-up address
// would lead nowhere: the label stays empty and a click opens nothing.
const QString kMakerWebAddress;

const QString kChangeHelp = QStringLiteral("Step for change setting...\n1: Change\n2: Write to ROM\n3: Restart");

} // namespace

bool &ServoWin::OpenFlag()
{
    return Globals().ServoWinOpen;
}

ServoWin::ServoWin()
    : ToolWindow(Localize::kServoTester(), QSize(500, 500), Sizing::Fixed, MenuClose::Served),
      MySerial(new SerialLink(this))
{
    // The clock is static, so it is started once, by the first tester, and a later tester goes on
    // counting from the same start.
    static QElapsedTimer sinceStart;
    if (!sinceStart.isValid())
        sinceStart.start();
    // Converts milliseconds to 60ths of a second, rounding down: 500 ms give 30 ticks, 16 ms give
    // 0.
    mTickCount = [] { return sinceStart.elapsed() * 60 / 1000; };

    for (auto [timer, ms] : {std::pair{&ConnectedTimer, kCompletionMs}, {&ReturnTimer, kQuietMs},
                             {&IDChangeTimer, kIdRereadMs}, {&TestTimer, kFirstStepMs},
                             {&SetIDTimer, kFirstStepMs}, {&CheckServoTimer, kCheckMs}}) {
        timer->setSingleShot(true);
        timer->setInterval(ms);
    }

    // The reply is examined 10 ms after the line goes quiet, not up to 5% later.
    ReturnTimer.setTimerType(Qt::PreciseTimer);

    // The wiring needs the controls that both build steps create. With Slider1 wired any earlier,
    // its setValue(140) would run Slider1_ValueChanged and hand DoSend a goal-angle packet.
    QWidget *content = centralWidget();
    BuildVisiblePart(content);
    BuildHiddenPart(content);
    WireControls();
    WireTester();

    // A new tester's port is closed, whatever an earlier one left behind.
    LinkState *link = Globals().Link.get();
    link->PortClosed();
    // BaudPM got its initial row before its signal was connected, so the rate has to be passed on
    // by hand once.
    link->SetBaudRate(ChosenBaudRate());
    mLinkControls = new LinkControls(PortPM, ConnectBtn);
    connect(link, &LinkState::LinkChanged, this, [this, link] { PagePanel1->setEnabled(link->IsConnected()); });
    link->SetPortsKeepingChoice(SerialPorts::Current().PortNames());
    LEDONOFF(mStockID);
}

ServoWin::~ServoWin() = default;

void ServoWin::BuildVisiblePart(QWidget *content)
{
    Backdrop = new PictureCanvas(content);
    // The backdrop is created first because later siblings are stacked above it; created after
    // them, it would cover the controls.
    Backdrop->setGeometry(0, 0, 500, 500);
    Backdrop->SetBackdrop(ProjectImages::IMG_5962_500());

    StaticText1 = MakeLabel(content, Localize::kPortC(), QRect(58, 47, 79, 20), Qt::AlignCenter);
    StaticText1->setStyleSheet(kTitleStyle + QStringLiteral("background: transparent;"));
    SetTextPixels(StaticText1, kTitlePixels, true);
    PortPM = new QComboBox(content);
    PortPM->setGeometry(144, 47, 180, 20);
    ConnectBtn = MakeButton(content, Localize::kConnect(), QRect(331, 48, 80, 20));
    PushButton11 = MakeButton(content, Localize::kScan(), QRect(418, 48, 60, 20));
    StaticText112 = MakeOverlayLabel(content, Localize::kCnctExpl(), QRect(96, 69, 293, 179));
    PushButton12 = MakeButton(content, Localize::kCheckID(), QRect(243, 265, 80, 20));
    StaticText1122 = MakeOverlayLabel(content, Localize::kIDcanbeknow(), QRect(243, 289, 182, 27));

    UpDwBtn[0] = new PictureButton(content, ProjectImages::upb());
    UpDwBtn[0]->setGeometry(439, 269, 33, 45);
    UpDwBtn[1] = new PictureButton(content, ProjectImages::dwb());
    UpDwBtn[1]->setGeometry(438, 351, 33, 45);

    // Left edges by index, 0 to 3. The entry for 0 is -24 and the widget is 10 wide, so it ends at
    // -14, outside the window: index 0 can be used like the others but is not seen. The row of ten
    // below does the same.
    const int tensLeft[] = {-24, 49, 132, 213};
    for (int i = 0; i < 4; ++i) {
        ledb[i] = new ledcv(content, i);
        ledb[i]->setGeometry(tensLeft[i], i == 0 ? 284 : 282, 10, 15);
    }
    const int unitsLeft[] = {-24, 48, 90, 131, 173, 213, 253, 295, 336, 377};
    for (int i = 0; i < 10; ++i) {
        leda[i] = new ledcv(content, i);
        leda[i]->setGeometry(unitsLeft[i], 364, 10, 15);
    }

    testBtn = new PictureButton(content, ProjectImages::tsb());
    testBtn->setGeometry(231, 428, 33, 45);

    AngPM = new QComboBox(content);
    // The ten angles are listed once for each sign. Separators take rows of their own, so the
    // plus-minus angles are rows 0 to 9, the plus angles 11 to 20 and the minus angles 22 to 31.
    for (const QChar direction : {QChar(0x00B1), QChar(u'+'), QChar(u'-')}) {
        if (AngPM->count() > 0)
            AngPM->insertSeparator(AngPM->count()); // keeps the divider's row index
        for (int degrees : {10, 20, 30, 40, 50, 60, 90, 100, 120, 150})
            AngPM->addItem(direction + QString::number(degrees));
    }
    // Row 2 is plus-minus 30 degrees.
    AngPM->setCurrentIndex(2);
    AngPM->setGeometry(294, 431, 80, 20);
    AllMoveCB = new QCheckBox(content);
    AllMoveCB->setGeometry(294, 462, 22, 20);
    StaticText11221 = MakeOverlayLabel(content, Localize::kAllServos(), QRect(320, 467, 160, 20));
    StaticText1121 = MakeOverlayLabel(content, kMakerWebAddress, QRect(26, 462, 183, 17));
    if (!kMakerWebAddress.isEmpty())
        StaticText1121->setCursor(Qt::PointingHandCursor);
    FitText(StaticText1121);
}

void ServoWin::BuildHiddenPart(QWidget *content)
{
    StaticText11 = MakeLabel(content, QStringLiteral("Baud Rate: "), QRect(536, 5, 90, 20),
                             Qt::AlignCenter);
    StaticText11->setStyleSheet(kTitleStyle);
    SetTextPixels(StaticText11, kTitlePixels, true);
    // Though out of sight, BaudPM still holds the link rate: ContextualMenuChosen sets its row,
    // and the signal passes the new rate on.
    BaudPM = MakePopup(content, BaudRows(), 6, QRect(632, 3, 100, 20));
    ServoIdPMx = MakePopup(content, NumberRows(1, 24), 0, QRect(635, -56, 64, 20));

    PagePanel1 = new QStackedWidget(content);
    PagePanel1->setGeometry(519, 78, 500, 403);
    auto *page0 = new QWidget;
    PagePanel1->addWidget(page0);
    PagePanel1->addWidget(new QWidget);
    PagePanel1->setCurrentIndex(0);
    // No link is up yet at this point. A disabled panel ignores the user's input, but code can
    // still move its slider or change its menus.
    PagePanel1->setEnabled(false);
    BuildCommandPanel(page0);
}

void ServoWin::BuildCommandPanel(QWidget *page)
{
    MakeLabel(page, QStringLiteral("Servo ID:  "), OnPanel(519, 93, 70, 20), Qt::AlignCenter);
    ServoIdCB = new QComboBox(page);
    // Editable, because an ID list such as "3 5" has to be typed. Without a completer the text
    // stays as typed, and NoInsert keeps Enter from adding it as a row, so row n goes on meaning
    // servo n + 1, which ShortPB03_Action relies on.
    ServoIdCB->setEditable(true);
    ServoIdCB->setCompleter(nullptr);
    ServoIdCB->setInsertPolicy(QComboBox::NoInsert);
    ServoIdCB->addItems(NumberRows(1, 24));
    ServoIdCB->setCurrentIndex(0);
    ServoIdCB->setGeometry(OnPanel(591, 89, 100, 20));

    MakeLabel(page, QStringLiteral("ID To:  "), OnPanel(716, 93, 49, 20), Qt::AlignCenter);
    ToIdPM = MakePopup(page, NumberRows(1, 127), 1, OnPanel(767, 89, 64, 20));
    ShortPB03 = MakeButton(page, QStringLiteral("Change"), OnPanel(838, 89, 70, 20));
    ShortPB01 = MakeButton(page, QStringLiteral("Restart"), OnPanel(555, 121, 100, 20));
    MakeLabel(page, QStringLiteral("Dir To:  "), OnPanel(675, 126, 57, 20), Qt::AlignCenter);
    // The row index itself is sent as the direction value: 0 for the first row, 1 for the second,
    // which is preselected.
    DirPM = MakePopup(page, {QStringLiteral("Forword"), QStringLiteral("Reverse")}, 1,
                      OnPanel(734, 122, 97, 20));
    ShortPB04 = MakeButton(page, QStringLiteral("Change"), OnPanel(838, 121, 70, 20));
    ShortPB02 = MakeButton(page, QStringLiteral("Initialization"), OnPanel(555, 153, 100, 20));
    MakeLabel(page, QStringLiteral("Baud To: "), OnPanel(661, 157, 66, 20), Qt::AlignCenter);
    Baud2PM = MakePopup(page, BaudRows(), 6, OnPanel(731, 153, 100, 20));
    ShortPB05 = MakeButton(page, QStringLiteral("Change"), OnPanel(838, 153, 70, 20));
    for (QPushButton *change : {ShortPB03, ShortPB04, ShortPB05})
        change->setToolTip(kChangeHelp);
    ShortPB06 = MakeButton(page, QStringLiteral("Write to ROM"), OnPanel(798, 185, 110, 20));

    auto *separator1 = new QFrame(page);
    separator1->setFrameShape(QFrame::HLine);
    separator1->setGeometry(OnPanel(524, 213, 390, 4));
    MakeLabel(page, QStringLiteral("Free Packet:  "), OnPanel(529, 222, 114, 20));
    PacketEF = new QLineEdit(QStringLiteral("FA AF 01 00 1E 02 01 C2 01 DF"), page);
    PacketEF->setGeometry(OnPanel(529, 240, 309, 22));
    ShortPB08 = MakeButton(page, QStringLiteral("Send"), OnPanel(848, 239, 60, 20));

    PushButton1 = MakeButton(page, QStringLiteral("Torque ON"), OnPanel(614, 274, 90, 20));
    PushButton2 = MakeButton(page, QStringLiteral("Torque OFF"), OnPanel(739, 274, 90, 20));
    Slider1 = new QSlider(Qt::Horizontal, page);
    // The slider counts from 0 to 280 with 140 as the middle, standing for -140 to +140 degrees;
    // Slider1_ValueChanged subtracts 140, so 240 means 100 degrees.
    Slider1->setRange(0, 280);
    Slider1->setValue(140);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(20);
    // With tracking on, valueChanged comes while the handle is being dragged, so goal angles are
    // sent during the drag and not just on release.
    Slider1->setTracking(true);
    Slider1->setGeometry(OnPanel(559, 304, 320, 23));
    SliderST = MakeLabel(page, QStringLiteral("0"), OnPanel(675, 332, 90, 20));
    PushButton9 = MakeButton(page, QStringLiteral("-100"), OnPanel(583, 351, 60, 20));
    PushButton10 = MakeButton(page, QStringLiteral("0"), OnPanel(690, 351, 60, 20));
    PushButton3 = MakeButton(page, QStringLiteral("100"), OnPanel(798, 351, 60, 20));

    auto *separator2 = new QFrame(page);
    separator2->setFrameShape(QFrame::HLine);
    separator2->setGeometry(OnPanel(524, 382, 390, 4));
    MakeLabel(page, QStringLiteral("Return: "), OnPanel(580, 401, 62, 20), Qt::AlignCenter);
    RequestPM = MakePopup(page, RequestRows(), 0, OnPanel(647, 398, 171, 20));
    ShortPB07 = MakeButton(page, QStringLiteral("Request"), OnPanel(828, 398, 80, 20));
}

void ServoWin::WireControls()
{
    // The inner lambda drops the checked argument of clicked and copies the member pointer, so the
    // connection stays valid after this function returns.
    auto onClick = [this](QPushButton *button, void (ServoWin::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(ConnectBtn, &ServoWin::ConnectBtn_Action);
    onClick(PushButton11, &ServoWin::PushButton11_Action);
    onClick(PushButton1, &ServoWin::PushButton1_Action);
    onClick(PushButton2, &ServoWin::PushButton2_Action);
    onClick(PushButton3, &ServoWin::PushButton3_Action);
    onClick(PushButton9, &ServoWin::PushButton9_Action);
    onClick(PushButton10, &ServoWin::PushButton10_Action);
    onClick(ShortPB01, &ServoWin::ShortPB01_Action);
    onClick(ShortPB02, &ServoWin::ShortPB02_Action);
    onClick(ShortPB03, &ServoWin::ShortPB03_Action);
    onClick(ShortPB04, &ServoWin::ShortPB04_Action);
    onClick(ShortPB05, &ServoWin::ShortPB05_Action);
    onClick(ShortPB06, &ServoWin::ShortPB06_Action);
    onClick(ShortPB07, &ServoWin::ShortPB07_Action);
    onClick(ShortPB08, &ServoWin::ShortPB08_Action);
    onClick(PushButton12, &ServoWin::PushButton12_Action);

    connect(PortPM, &QComboBox::currentIndexChanged, this, [this] { PortPM_Change(); });
    connect(BaudPM, &QComboBox::currentIndexChanged, this,
            [this] { Globals().Link->SetBaudRate(ChosenBaudRate()); });
    // Typing by itself changes the text alone. Choosing another row changes both the text and the
    // index: mSid is then set at once from the text and read again 200 ms after the last change of
    // row.
    connect(ServoIdCB, &QComboBox::editTextChanged, this, [this] { ServoIdCB_TextChanged(); });
    connect(ServoIdCB, &QComboBox::currentIndexChanged, this, [this] { ServoIdCB_Change(); });
    // An inert menu of its own: a chosen row sets the servo, nothing more.
    connect(ServoIdPMx, &QComboBox::currentIndexChanged, this, [this] {
        mSid = ServoIdPMx->currentText().toInt();
    });
    // Fires for changes made by code as well, so RotateServo and the -100, 0 and 100 buttons send
    // their packet through here and not by themselves.
    connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_ValueChanged(); });

    connect(MySerial, &SerialLink::DataAvailable, this, [this] { MySerial_DataAvailable(); });
    connect(MySerial, &SerialLink::Lost, this, [this](const QString &name) { LinkLost(name); });
    connect(&ConnectedTimer, &QTimer::timeout, this, [this] { ConnectedTimer_Action(); });
    connect(&ReturnTimer, &QTimer::timeout, this, [this] { ReturnTimer_Action(); });
    connect(&IDChangeTimer, &QTimer::timeout, this, [this] { IDChangeTimer_Action(); });
    connect(&TestTimer, &QTimer::timeout, this, [this] { TestTimer_Action(); });
    connect(&SetIDTimer, &QTimer::timeout, this, [this] { SetIDTimer_Action(); });
    connect(&CheckServoTimer, &QTimer::timeout, this, [this] { CheckServoTimer_Action(); });
}

void ServoWin::WireTester()
{
    for (int i = 0; i < 2; ++i) {
        UpDwBtn[i]->mMouseDown = [this, i] { return UpDwBtn_MouseDown(i); };
        UpDwBtn[i]->mMouseUp = [this, i] { UpDwBtn_MouseUp(i); };
    }
    testBtn->mMouseDown = [this] { return testBtn_MouseDown(); };
    testBtn->mMouseDrag = [this] { testBtn_MouseDrag(); };
    testBtn->mMouseUp = [this] { testBtn_MouseUp(); };
    // A QLabel has no clicked signal, so the window watches the label's events in eventFilter.
    StaticText1121->installEventFilter(this);
}
