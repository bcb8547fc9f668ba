/*
 * Lays out the pose editor's controls, ties their signals to handlers and turns the rows' state
 * into torque and move packets. A row's slider holds a position, its label shows the angle worked
 * out from it, and its check box decides whether the row goes into a packet. A slider change
 * updates the label and, with auto-apply on, starts Timer1, whose timeout sends one move for the
 * checked rows; Apply sends torque and then the move at once. Controls must exist before they are
 * wired, and the sliders take their home angles only after that.
 */
#include "pose/PoseWin.h"

#include "common/GlobalState.h"
#include "common/LinkState.h"
#include "common/Localize.h"
#include "common/TypedNumbers.h"
#include "common/seams/KeyboardState.h"
#include "common/seams/UserMessages.h"
#include "common/ui/TellWhenFree.h"
#include "common/ui/UiFonts.h"
#include "motion/MotionWin.h"
#include "pose/PoseMath.h"
#include "pose/RobotPicture.h"
#include "servo/LinkControls.h"
#include "servo/ServoPacket.h"
#include "servo/ServoWin.h"
#include "startup/UpDownArrows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

constexpr int kTextPixels = 11;
// Each further change restarts the wait, so changes less than 10 ms apart end in one move.
constexpr int kAutoApplyMs = 10;
constexpr int kNeckCheckMs = 100;

// Left edges of check box, slider, arrows and label in each row group.
struct Columns
{
    int checkBox, slider, arrows, label;
};
// The sliders are 120 wide, so the arrows stand 10 past the slider's end in each group: 70 + 120 +
// 10 = 200 here.
constexpr Columns kLeft{30, 70, 200, 225};
constexpr Columns kRight{595, 640, 770, 795};
constexpr Columns kBottom{308, 353, 483, 508};

struct RowPlace
{
    Columns columns;
    int top;      // check box and slider
    int arrowTop;
    int labelTop;
    // False for IDs 1, 22, 23 and 24, the slots without angle limits: torque and moves leave them
    // out until the user checks them.
    bool checked;
};

// Slot by slot: the left column holds the right limbs and the neck tilt, the
// right column the left limbs and the neck turn.
const RowPlace kRows[kServoSlotCount] = {
    {kLeft, 554, 554, 554, false},  {kLeft, 305, 305, 307, true},   {kLeft, 340, 340, 342, true},
    {kLeft, 375, 375, 377, true},   {kLeft, 410, 410, 412, true},   {kLeft, 445, 445, 447, true},
    {kRight, 305, 305, 307, true},  {kRight, 340, 340, 342, true},  {kRight, 375, 375, 377, true},
    {kRight, 410, 410, 412, true},  {kRight, 445, 445, 447, true},  {kRight, 265, 265, 267, true},
    {kRight, 70, 70, 72, true},     {kLeft, 70, 71, 70, true},      {kLeft, 106, 106, 108, true},
    {kLeft, 155, 155, 157, true},   {kLeft, 190, 190, 192, true},   {kLeft, 225, 225, 227, true},
    {kRight, 155, 155, 157, true},  {kRight, 190, 190, 192, true},  {kRight, 225, 225, 227, true},
    {kBottom, 522, 522, 524, false}, {kBottom, 557, 557, 559, false}, {kRight, 554, 554, 556, false},
};

QSlider *MakeSlider(QWidget *parent, QRect rect, int minimum, int maximum, int value, int pageStep)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setGeometry(rect);
    // The range has to come before the value: a new QSlider runs from 0 to 99 and would cut 1500
    // down to 99.
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    slider->setSingleStep(1);
    slider->setPageStep(pageStep);
    // With tracking, valueChanged comes during a drag and not just at its end, which lets the
    // label and auto-apply follow the handle.
    slider->setTracking(true);
    slider->setTickPosition(QSlider::NoTicks);
    return slider;
}

QPushButton *MakeButton(QWidget *parent, const QString &caption, QRect rect)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(rect);
    button->setAutoDefault(false);
    return button;
}

QLabel *MakeLabel(QWidget *parent, const QString &text, QRect rect, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

void SetTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

PoseWin::PoseWin()
    : ToolWindow(Localize::kLongpacketPOSE(), QSize(850, 600), Sizing::Fixed, MenuClose::Served)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    CreateControls();
    WireControls();
    WireTools();
    WireLink();
    // The slots open after the wiring so that a changed slider writes its own label through
    // ServoSL_ValueChanged. A slider that stays at 1500 sends no signal, but its label already
    // reads 0, the angle of that position.
    for (int slot = 0; slot < kServoSlotCount; ++slot) {
        ServoCB_Open(slot);
        ServoSL_Open(slot);
    }
    // The turn's reach follows the tilt, which took its home angle after the
    // turn: give the turn its home angle again within the tilt's range.
    SettleNeckTurn(PoseMath::PositionOfAngle(kNeckTurnSlot, Globals().HomeData[kNeckTurnSlot],
                                             {PoseMath::kFullMinimum, PoseMath::kFullMaximum}));
    mLinkControls = new LinkControls(PortPM, ConnectBtn);
    connect(Globals().Link.get(), &LinkState::TorqueChanged, this, &PoseWin::ShowLinkTorque);
    // The signal tells only of later changes, so the present state is shown once by hand.
    ShowLinkTorque();
    OpenFlag() = true;
    PortPM_Open();
}

bool &PoseWin::OpenFlag()
{
    return Globals().PoseMotionWinOpen;
}

void PoseWin::closeEvent(QCloseEvent *event)
{
    // A read goes with its window: no answer reopens it or drives the tester.
    EndAngleRead();
    if (MotionWin *other = MotionWin::OpenInstance())
        other->close();
    event->accept();
}

// ---------------------------------------------------------------- layout

void PoseWin::CreateControls()
{
    QWidget *content = centralWidget();
    SetTextPixels(content, kTextPixels);
    CreateCommandStrip(content);
    // The picture made by the command strip asks for label heights through ServoLV, which returns
    // null until the rows exist. The rows must therefore be in place before the picture first
    // calls back.
    CreateServoRows(content);
    CreateNeckControls(content);
    Timer1.setInterval(kAutoApplyMs);
    Timer2.setInterval(kNeckCheckMs);
}

void PoseWin::CreateCommandStrip(QWidget *content)
{
    StaticText1 = MakeLabel(content, Localize::kPortC(), {6, 7, 46, 20}, Qt::AlignRight);
    SetTextPixels(StaticText1, 12, true);
    PortPM = new QComboBox(content);
    PortPM->setGeometry(59, 7, 147, 20);
    ConnectBtn = MakeButton(content, Localize::kConnect(), {59, 33, 80, 20});
    PushButton1 = MakeButton(content, Localize::kScan(), {146, 33, 60, 20});

    ApplyPB = MakeButton(content, Localize::kApply(), {241, 7, 60, 20});
    ApplyPB->setToolTip(Localize::kApplyPoseHelpTag());
    AutoApply = new QCheckBox(Localize::kAuto(), content);
    AutoApply->setGeometry(242, 33, 55, 20);

    mHomePB[0] = MakeButton(content, Localize::kHome(), {331, 7, 70, 20});
    SitdownPB = MakeButton(content, Localize::kSitdown(), {331, 32, 70, 20});
    SaveHomeBB = new QToolButton(content);
    SaveHomeBB->setGeometry(407, 6, 22, 22);
    SaveHomeBB->setFocusPolicy(Qt::StrongFocus);
    SaveHomeBB->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid gray; border-radius: 11px; }"));

    ReadAnglePB = MakeButton(content, Localize::kReadPose(), {459, 7, 90, 20});
    ReadAnglePB->setToolTip(Localize::kReadPoseHelpTag());
    SetMovePB = MakeButton(content, Localize::kWritePose(), {459, 32, 90, 20});
    SetMovePB->setToolTip(Localize::kWritePoseHelpTag());

    mvtEF = new QComboBox(content);
    mvtEF->setGeometry(557, 32, 60, 20);
    mvtEF->setEditable(true);
    mvtEF->setInsertPolicy(QComboBox::NoInsert);
    // With the default completer a typed 2 would be filled out to 200, and the field would then
    // hold a time the user did not type.
    mvtEF->setCompleter(nullptr);
    for (int ms = 100; ms <= 1000; ms += 100)
        mvtEF->addItem(QString::number(ms));
    // Index 3 is the fourth entry, 400 ms, which a move carries as 40 units of 10 ms.
    mvtEF->setCurrentIndex(3);
    Label1 = MakeLabel(content, QStringLiteral("milisec"), {620, 33, 50, 20}, Qt::AlignLeft);

    TrqLv = MakeLabel(content, Localize::kTorqueCOFF(), {691, 20, 82, 20}, Qt::AlignRight);
    QFont trq = TrqLv->font();
    trq.setBold(true);
    TrqLv->setFont(trq);
    SetTextColour(TrqLv, Qt::black);
    // The array index is also the mode that TorquePB_Action hands to TorqueON: 1 for on, 0 for
    // off.
    mTorquePB[1] = MakeButton(content, QStringLiteral("ON"), {786, 7, 50, 20});
    mTorquePB[0] = MakeButton(content, QStringLiteral("OFF"), {786, 32, 50, 20});

    // The robot picture is drawn here.
    rbcv = new RobotPicture([this](int slot) { return ServoLV(slot)->y(); }, content);
    rbcv->setGeometry(260, 72, 300, 400);
}

void PoseWin::CreateServoRows(QWidget *content)
{
    for (int slot = 0; slot < kServoSlotCount; ++slot) {
        const RowPlace &row = kRows[slot];
        auto *box = new QCheckBox(QString::number(slot + 1), content);
        box->setGeometry(row.columns.checkBox, row.top, 40, 20);
        box->setChecked(row.checked);
        mServoCB[std::size_t(slot)] = box;
        // Starts at the centre of the full scale; ServoSL_Open sets the slot's own range later.
        // One unit is a tenth of a degree, so the page step of 10 is one degree.
        mServoSL[std::size_t(slot)] = MakeSlider(content, {row.columns.slider, row.top, 120, 23},
                                                 PoseMath::kFullMinimum, PoseMath::kFullMaximum,
                                                 PoseMath::kCentre, 10);
        auto *arrows = new UpDownArrows(content);
        arrows->setGeometry(row.columns.arrows, row.arrowTop, 13, 23);
        mServoUD[std::size_t(slot)] = arrows;
        QLabel *label = MakeLabel(content, QStringLiteral("0"), {row.columns.label, row.labelTop, 35, 20},
                                  Qt::AlignLeft);
        mServoLV[std::size_t(slot)] = label;
    }
}

void PoseWin::CreateNeckControls(QWidget *content)
{
    NeckUDPB = MakeButton(content, QStringLiteral("U/D"), {583, 107, 46, 20});
    // This slider's value is not a servo position: it runs from -80 to 220 around a rest value of
    // 0, not from 0 to 3000 around 1500.
    NeckUDSL = MakeSlider(content, {640, 108, 120, 23}, -80, 220, 0, 1);
    NeckUDUD = new UpDownArrows(content);
    NeckUDUD->setGeometry(770, 105, 13, 23);
}

void PoseWin::WireControls()
{
    for (int slot = 0; slot < kServoSlotCount; ++slot) {
        connect(mServoSL[std::size_t(slot)], &QSlider::valueChanged, this,
                [this, slot] { ServoSL_ValueChanged(slot); });
        connect(mServoUD[std::size_t(slot)], &UpDownArrows::Down, this, [this, slot] { ServoUD_Down(slot); });
        connect(mServoUD[std::size_t(slot)], &UpDownArrows::Up, this, [this, slot] { ServoUD_Up(slot); });
    }
    // clicked: only the user's own check or uncheck switches torque on.
    connect(AutoApply, &QCheckBox::clicked, this, [this] { AutoApply_Action(); });
    connect(ApplyPB, &QPushButton::clicked, this, [this] { ApplyPB_Action(); });
    for (int index = 0; index < 2; ++index)
        connect(mTorquePB[std::size_t(index)], &QPushButton::clicked, this,
                [this, index] { TorquePB_Action(index); });
    connect(ReadAnglePB, &QPushButton::clicked, this, [this] { ReadAnglePB_Action(); });
    // Both timers are restarted by start() while they run, so a timeout comes once, after the last
    // change of a burst.
    Timer1.setSingleShot(true);
    Timer2.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &PoseWin::Timer1_Action);
    connect(&Timer2, &QTimer::timeout, this, &PoseWin::Timer2_Action);
    // This signal also comes when code changes the selection, not just the user. PortPM_Change
    // therefore has to cope with row -1, which an emptied list gives.
    connect(PortPM, &QComboBox::currentIndexChanged, this, [this] { PortPM_Change(); });
    connect(ConnectBtn, &QPushButton::clicked, this, [this] { ConnectBtn_Action(); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
}

// ---------------------------------------------------------------- accessors

QCheckBox *PoseWin::ServoCB(int slot) const
{
    return slot >= 0 && slot < kServoSlotCount ? mServoCB[std::size_t(slot)] : nullptr;
}

QSlider *PoseWin::ServoSL(int slot) const
{
    return slot >= 0 && slot < kServoSlotCount ? mServoSL[std::size_t(slot)] : nullptr;
}

QLabel *PoseWin::ServoLV(int slot) const
{
    return slot >= 0 && slot < kServoSlotCount ? mServoLV[std::size_t(slot)] : nullptr;
}

UpDownArrows *PoseWin::ServoUD(int slot) const
{
    return slot >= 0 && slot < kServoSlotCount ? mServoUD[std::size_t(slot)] : nullptr;
}

QPushButton *PoseWin::TorquePB(int index) const
{
    return index >= 0 && index < 2 ? mTorquePB[std::size_t(index)] : nullptr;
}

QPushButton *PoseWin::HomePB(int index) const { return index == 0 ? mHomePB[0] : nullptr; }

// Read afresh from the boxes for each packet, so there is no second copy of the checks to keep in
// step.
std::array<bool, kServoSlotCount> PoseWin::CheckedRows() const
{
    std::array<bool, kServoSlotCount> checked{};
    for (std::size_t slot = 0; slot < checked.size(); ++slot)
        checked[slot] = mServoCB[slot]->isChecked();
    return checked;
}

// ---------------------------------------------------------------- rows

void PoseWin::ServoCB_Open(int slot)
{
    ServoCB(slot)->setText(QString::number(slot + 1));
}

void PoseWin::ServoSL_Open(int slot)
{
    QSlider *slider = ServoSL(slot);
    const SliderRange range = PoseMath::OpeningRange(slot);
    slider->setMinimum(range.minimum);
    slider->setMaximum(range.maximum);
    // The limits must be set by now, because SetServoValue holds the angle inside the slider's
    // present range. It takes an ID, hence slot + 1.
    SetServoValue(slot + 1, Globals().HomeData[std::size_t(slot)]);
}

void PoseWin::ServoSL_ValueChanged(int slot)
{
    // Written before the mPreventApply test, since a bulk change still has to show its angles.
    ServoLV(slot)->setText(QString::number(PoseMath::AngleOfPosition(slot, ServoSL(slot)->value())));
    if (mPreventApply)
        return;
    // An unchecked row starts no move because SendMove would leave it out anyway. During an angle
    // read the change is only noted, and DoReadAngle starts the timer after the last answer.
    if (ServoCB(slot)->isChecked() && AutoApply->isChecked()) {
        if (mHoldAutoApply)
            mAutoApplyHeld = true;
        else
            Timer1.start();
    }
    if (slot == kNeckTurnSlot || slot == kNeckTiltSlot)
        Timer2.start();
    // This may move the turn slider and so re-enter this method for the turn's slot. It ends
    // there, as only the tilt's slot comes to this call. Under mPreventApply it is not reached, so
    // a bulk change must settle the turn itself.
    if (slot == kNeckTiltSlot)
        LimitNeckTurn();
}

void PoseWin::LimitNeckTurn()
{
    const SliderRange range = PoseMath::NeckTurnRange(ServoSL(kNeckTiltSlot)->value());
    QSlider *turn = ServoSL(kNeckTurnSlot);
    // Qt pulls the value inside the new limits and reports it through valueChanged: a turn at 1700
    // under a new maximum of 1600 goes to 1600 and, if its row is checked, can start an auto-apply
    // move.
    turn->setMaximum(range.maximum);
    turn->setMinimum(range.minimum);
    ServoLV(kNeckTurnSlot)->setText(QString::number(PoseMath::AngleOfPosition(kNeckTurnSlot, turn->value())));
}

// Steps the shown angle, not the position. With direction -1, a plain click at position 1500 takes
// the angle from 0 to -10 and the slider up to 1510.
void PoseWin::ServoUD_Down(int slot)
{
    const KeyboardState &keys = KeyboardState::Current();
    QSlider *slider = ServoSL(slot);
    const int next = PoseMath::SteppedPosition(slot, slider->value(),
                                               PoseMath::ArrowStep(keys.ShiftKey(), keys.AltKey()),
                                               false, {slider->minimum(), slider->maximum()});
    if (next != slider->value())
        slider->setValue(next);
}

void PoseWin::ServoUD_Up(int slot)
{
    const KeyboardState &keys = KeyboardState::Current();
    QSlider *slider = ServoSL(slot);
    const int next = PoseMath::SteppedPosition(slot, slider->value(),
                                               PoseMath::ArrowStep(keys.ShiftKey(), keys.AltKey()),
                                               true, {slider->minimum(), slider->maximum()});
    // At the end of the range the held result equals the present value, and the click changes
    // nothing.
    if (next != slider->value())
        slider->setValue(next);
}

// Goes through setValue, so it has the effects of a user's change, auto-apply included, unless
// mPreventApply or mHoldAutoApply is set. The angle is held to the present limits: 900 with
// direction +1 means 2400, but lands on 2000 if that is the maximum.
void PoseWin::SetServoValue(int id, qint64 angle)
{
    QSlider *slider = ServoSL(id - 1);
    if (!slider)
        return;
    slider->setValue(PoseMath::PositionOfAngle(id - 1, angle, {slider->minimum(), slider->maximum()}));
}

// ---------------------------------------------------------------- torque and move

void PoseWin::TorqueON(int mode)
{
    QList<ServoPacket::TorqueEntry> servos;
    for (int id : PoseMath::CheckedIds(CheckedRows()))
        servos.append({quint8(id), mode != 0});
    if (servos.isEmpty())
        return;
    // The label follows the link state, which the packet sets.
    ServoWin::SendOnLink(ServoPacket::TorqueLong(servos));
}

void PoseWin::MoveServo()
{
    if (const std::optional<quint16> time = TypedMoveTime())
        SendMove(*time);
}

// The time is not held to the time field's rule. 800 ms gives 80 units, while 655360 ms gives
// 65536, whose low 16 bits are 0.
void PoseWin::MoveServo(double ms)
{
    SendMove(PoseMath::MoveTimeUnits(ms));
}

// Tells of a refusal at once, which suits a click. Timer1_Action reads the text itself instead,
// because its message has to wait until a drag ends.
std::optional<quint16> PoseWin::TypedMoveTime()
{
    const std::optional<quint16> time = PoseMath::MoveTimeOfText(mvtEF->currentText());
    if (!time)
        TellRefusedMoveTime();
    return time;
}

QString PoseWin::MoveTimeRefusal()
{
    return TypedNumberRefusal(PoseMath::MoveTimeField());
}

void PoseWin::TellRefusedMoveTime()
{
    UserMessages::Current().Beep();
    UserMessages::Current().ShowMessage(this, MoveTimeRefusal());
}

void PoseWin::SendMove(quint16 time)
{
    QList<ServoPacket::MoveEntry> servos;
    for (int id : PoseMath::CheckedIds(CheckedRows())) {
        // Positions from 0 to 3000 give angles from -1500 to 1500, so the cast to 16 bits loses
        // nothing.
        const int angle = PoseMath::AngleOfPosition(id - 1, ServoSL(id - 1)->value());
        servos.append({quint8(id), qint16(angle), time});
    }
    if (servos.isEmpty())
        return;
    ServoWin::SendOnLink(ServoPacket::MoveLong(servos));
}

// Only 1 shows as on and any other value as off, whereas TorqueON takes any value but 0 as on;
// callers should keep to 0 and 1.
void PoseWin::WriteTorqueLabel(int mode)
{
    if (mode == 1) {
        SetTextColour(TrqLv, QColor(0, 187, 0));
        TrqLv->setText(Localize::kTorqueCON());
    } else {
        SetTextColour(TrqLv, Qt::black);
        TrqLv->setText(Localize::kTorqueCOFF());
    }
}

void PoseWin::ShowLinkTorque()
{
    const std::optional<bool> torque = Globals().Link->Torque();
    // Tests whether a state is known, not whether torque is on: a known "off" must still reach
    // WriteTorqueLabel.
    if (torque) {
        WriteTorqueLabel(*torque ? 1 : 0);
        return;
    }
    // Not known since the link changed: the caption alone.
    SetTextColour(TrqLv, Qt::black);
    TrqLv->setText(Localize::kTorqueC());
}

void PoseWin::AutoApply_Action()
{
    // The link is asked about only when the box was just checked. Unchecking sends nothing and
    // leaves the torque as it is.
    if (AutoApply->isChecked() && ServoWin::LinkIsUp(this))
        TorqueON(1);
}

void PoseWin::ApplyPB_Action()
{
    // Comes before the time is read, so without a link the user hears nothing about the time
    // field.
    if (!ServoWin::LinkIsUp(this))
        return;
    // A time the move cannot carry sends nothing, not even the torque.
    const std::optional<quint16> time = TypedMoveTime();
    if (!time)
        return;
    // Torque goes out before the move, since a servo without torque does not drive to its target.
    TorqueON(1);
    SendMove(*time);
}

void PoseWin::TorquePB_Action(int index)
{
    if (ServoWin::LinkIsUp(this))
        TorqueON(index);
}

void PoseWin::Timer1_Action()
{
    // Auto-apply acts on every step of a drag, a held arrow or key: what
    // stops it is told once the user lets go, once for the whole gesture,
    // so no box takes the release and the slider stops where it was left.
    if (!Globals().Link->IsConnected()) {
        TellWhenFree(this, Localize::kRobotNotConnected());
        return;
    }
    // SendMove reads the sliders as they stand now, so the move carries the latest positions of
    // the checked rows, not just the one that started the timer. Torque is not sent here; checking
    // the auto-apply box did that.
    if (const std::optional<quint16> time = PoseMath::MoveTimeOfText(mvtEF->currentText()))
        SendMove(*time);
    else
        TellWhenFree(this, MoveTimeRefusal(), true);
}
