// The pose editor's tools: the pose text and the clipboard, Write Pose, the
// home and sit-down poses, saving the home pose, the neck control and
// left/right mirroring.

#include "pose/PoseWin.h"

#include "app/MenuBar1.h"
#include "common/GlobalState.h"
#include "common/Localize.h"
#include "common/Preferences.h"
#include "common/TextHelpers.h"
#include "common/seams/KeyboardState.h"
#include "common/seams/UserMessages.h"
#include "motion/MotionWin.h"
#include "pose/Mirroring.h"
#include "pose/NeckCoupling.h"
#include "pose/PoseMath.h"
#include "pose/PoseText.h"
#include "pose/SitdownPose.h"
#include "servo/ServoWin.h"
#include "startup/UpDownArrows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {

constexpr double kWholePoseMoveMs = 800;

// The menu as a pop-up at the mouse; the chosen item's tag, 0 for none.
int PopUpMirrorMenu(const QList<MirrorMenuItem> &items)
{
    QMenu menu;
    for (const MirrorMenuItem &item : items) {
        if (item.IsSeparator())
            menu.addSeparator();
        else
            menu.addAction(item.caption)->setData(item.tag);
    }
    const QAction *chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->data().toInt() : 0;
}

std::optional<QString> ClipboardText()
{
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    if (!clip || !clip->hasText())
        return std::nullopt;
    return clip->text();
}

} // namespace

void PoseWin::WireTools()
{
    mChooseMirrorCommand = PopUpMirrorMenu;
    connect(mHomePB[0], &QPushButton::clicked, this, [this] { HomePB_Action(); });
    connect(SitdownPB, &QPushButton::clicked, this, [this] { SitdownPB_Action(); });
    connect(SetMovePB, &QPushButton::clicked, this, [this] { SetMovePB_Action(); });
    connect(NeckUDSL, &QSlider::valueChanged, this, [this] { NeckUDSL_ValueChanged(); });
    connect(NeckUDUD, &UpDownArrows::Down, this, [this] { NeckUDUD_Down(); });
    connect(NeckUDUD, &UpDownArrows::Up, this, [this] { NeckUDUD_Up(); });
    connect(NeckUDPB, &QPushButton::clicked, this, [this] { NeckUDPB_Action(); });
    SaveHomeBB->installEventFilter(this);
    for (QLabel *label : mServoLV)
        label->installEventFilter(this);
    centralWidget()->installEventFilter(this);
    // Paste follows the clipboard at once, so its shortcut works right after Copy.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (isActiveWindow())
            MenuBar1::Get().RefreshEnabling();
    });
}

bool PoseWin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return ToolWindow::eventFilter(watched, event);
    const auto *press = static_cast<QMouseEvent *>(event);
    const bool contextual = press->button() == Qt::RightButton
                            || (press->button() == Qt::LeftButton
                                && press->modifiers().testFlag(Qt::ControlModifier));
    if (watched == SaveHomeBB)
        return SaveHomeBB_MouseDown();
    if (watched == centralWidget()) {
        // Presses that a control lets through (a label, the picture, a
        // button's right click) end up here too: the menu belongs to the bare
        // background only. An angle label's own click was taken by the label.
        const bool onBackground = !centralWidget()->childAt(press->position().toPoint());
        if (!contextual || !onBackground)
            return false;
        DoLeftRightServoValue(-1);
        return true;
    }
    const auto slot = std::find(mServoLV.begin(), mServoLV.end(), watched) - mServoLV.begin();
    if (slot < kServoSlotCount)
        return ServoLV_MouseDown(int(slot), contextual);
    return ToolWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- pose text

std::optional<QString> PoseWin::MakeTextPoseData() const
{
    const std::optional<QString> time = PoseMath::PoseTextTimeOfText(mvtEF->currentText());
    if (!time)
        return std::nullopt;
    PoseAngles angles;
    for (int slot = 0; slot < kServoSlotCount; ++slot)
        if (ServoCB(slot)->isChecked())
            angles[std::size_t(slot)] = PoseMath::AngleOfPosition(slot, ServoSL(slot)->value());
    return MakePoseText(angles, *time);
}

bool PoseWin::_EditCopy_Action()
{
    if (const std::optional<QString> text = MakeTextPoseData())
        QApplication::clipboard()->setText(*text);
    else
        TellRefusedMoveTime();
    return true;
}

bool PoseWin::_EditPaste_Action()
{
    const std::optional<QString> text = ClipboardText();
    if (!text || !IsMoveText(*text))
        return true;
    const QList<PastedServo> servos = ReadPoseTextServos(*text);
    QList<PoseSlotSetting> settings;
    for (int slot = 0; slot < int(servos.size()); ++slot) {
        const PastedServo &servo = servos[slot];
        PoseSlotSetting setting{slot, servo.checked, std::nullopt};
        if (servo.checked) {
            const qint64 position = PositionForPastedAngle(
                servo.angle, Globals().ServoDirection[std::size_t(slot)]);
            setting.mPosition = int(std::clamp<qint64>(position, PoseMath::kFullMinimum, PoseMath::kFullMaximum));
        }
        settings << setting;
    }
    SetPoseWhole(settings);
    return true;
}

void PoseWin::SetPoseWhole(const QList<PoseSlotSetting> &settings)
{
    std::optional<int> turnPosition;
    for (const PoseSlotSetting &setting : settings) {
        if (setting.mSlot < 0 || setting.mSlot >= kServoSlotCount)
            continue;
        if (setting.mChecked)
            ServoCB(setting.mSlot)->setChecked(*setting.mChecked);
        if (!setting.mPosition)
            continue;
        if (setting.mSlot == kNeckTurnSlot) {
            turnPosition = *setting.mPosition;
            continue;
        }
        QSlider *slider = ServoSL(setting.mSlot);
        slider->setValue(std::clamp(*setting.mPosition, slider->minimum(), slider->maximum()));
    }
    // The turn's reach follows the tilt: the turn goes on last, held by the
    // new tilt rather than by the tilt that stood before.
    if (turnPosition)
        SettleNeckTurn(*turnPosition);
}

bool PoseWin::HandleMenuItem(const QString &itemName)
{
    if (itemName == QLatin1String("EditCopy"))
        return _EditCopy_Action();
    if (itemName == QLatin1String("EditPaste"))
        return _EditPaste_Action();
    return ToolWindow::HandleMenuItem(itemName);
}

void PoseWin::EnableMenuItems()
{
    ToolWindow::EnableMenuItems();
    MenuBar1::Item(QStringLiteral("EditCopy"))->setEnabled(true);
    const std::optional<QString> text = ClipboardText();
    MenuBar1::Item(QStringLiteral("EditPaste"))->setEnabled(text && IsMoveText(*text));
}

void PoseWin::SetMovePB_Action()
{
    if (const std::optional<QString> text = MakeTextPoseData())
        MotionWin::Instance()->DoReadPose(*text);
    else
        TellRefusedMoveTime();
}

// ---------------------------------------------------------------- whole poses

void PoseWin::HomePB_Action()
{
    ApplyWholePose(Globals().HomeData);
}

void PoseWin::SitdownPB_Action()
{
    ApplyWholePose(SitdownAngles());
}

void PoseWin::ApplyWholePose(const std::array<int, kServoSlotCount> &angles)
{
    QList<PoseSlotSetting> settings;
    for (int slot = 0; slot < kServoSlotCount; ++slot) {
        settings.append({slot, std::nullopt,
                         PoseMath::PositionOfAngle(slot, angles[std::size_t(slot)],
                                                   {PoseMath::kFullMinimum, PoseMath::kFullMaximum})});
    }
    mPreventApply = true;
    SetPoseWhole(settings);
    EndBulkChange();
    if (!ServoWin::LinkIsUp(this))
        return;
    TorqueON(1);
    MoveServo(kWholePoseMoveMs);
}

void PoseWin::SettleNeckTurn(int turnPosition)
{
    LimitNeckTurn();
    QSlider *turn = ServoSL(kNeckTurnSlot);
    turn->setValue(std::clamp(turnPosition, turn->minimum(), turn->maximum()));
}

void PoseWin::EndBulkChange()
{
    mPreventApply = false;
    // Handlers that were waiting (a timer, a redraw) run before the send.
    QCoreApplication::processEvents();
}

bool PoseWin::SaveHomeBB_MouseDown()
{
    UserMessages &messages = UserMessages::Current();
    if (!KeyboardState::Current().AltKey()) {
        messages.Beep();
        messages.ShowMessage(this, Localize::kHomeSaveErrorMessage());
        return false;
    }
    for (int slot = 0; slot < kServoSlotCount; ++slot)
        Globals().HomeData[std::size_t(slot)] = PoseMath::AngleOfPosition(slot, ServoSL(slot)->value());
    if (!SaveHomeData()) {
        messages.Beep();
        messages.ShowMessage(this, QStringLiteral("The home pose could not be saved; the previous "
                                                  "home file is kept. It holds for this run only."));
    }
    return false;
}

// ---------------------------------------------------------------- the neck

void PoseWin::NeckUDSL_ValueChanged()
{
    const auto &direction = Globals().ServoDirection;
    const NeckPositions target = PositionsForNeckAngle(NeckUDSL->value(), direction[kNeckTurnSlot],
                                                       direction[kNeckTiltSlot]);
    if (ServoSL(kNeckTurnSlot)->value() == target.turn && ServoSL(kNeckTiltSlot)->value() == target.tilt)
        return;
    ServoSL(kNeckTurnSlot)->setValue(target.turn);
    ServoSL(kNeckTiltSlot)->setValue(target.tilt);
}

void PoseWin::NeckUDUD_Down()
{
    const KeyboardState &keys = KeyboardState::Current();
    NeckUDSL->setValue(SteppedNeckAngle(NeckUDSL->value(),
                                        PoseMath::ArrowStep(keys.ShiftKey(), keys.AltKey()), false));
}

void PoseWin::NeckUDUD_Up()
{
    const KeyboardState &keys = KeyboardState::Current();
    NeckUDSL->setValue(SteppedNeckAngle(NeckUDSL->value(),
                                        PoseMath::ArrowStep(keys.ShiftKey(), keys.AltKey()), true));
}

void PoseWin::NeckUDPB_Action()
{
    const auto &direction = Globals().ServoDirection;
    const int angle = CoupledNeckAngle(ServoSL(kNeckTiltSlot)->value(), direction[kNeckTiltSlot]);
    ServoSL(kNeckTurnSlot)->setValue(angle * direction[kNeckTurnSlot] + PoseMath::kCentre);
    NeckUDSL->setValue(angle);
    NeckUDSL->setEnabled(true);
    NeckUDUD->setEnabled(true);
}

void PoseWin::Timer2_Action()
{
    const auto &direction = Globals().ServoDirection;
    const bool coupled = IsNeckCoupled(ServoSL(kNeckTurnSlot)->value(), ServoSL(kNeckTiltSlot)->value(),
                                       direction[kNeckTurnSlot], direction[kNeckTiltSlot]);
    NeckUDSL->setEnabled(coupled);
    NeckUDUD->setEnabled(coupled);
}

// ---------------------------------------------------------------- mirroring

bool PoseWin::ServoLV_MouseDown(int slot, bool contextual)
{
    if (!contextual)
        return false;
    DoLeftRightServoValue(slot);
    return true;
}

void PoseWin::DoLeftRightServoValue(int slot)
{
    const int tag = mChooseMirrorCommand(MirrorMenu(slot));
    if (tag != 0)
        DoLeftRightCommand(tag, slot);
}

void PoseWin::DoLeftRightCommand(int tag, int slot)
{
    SliderPositions positions{};
    for (int k = 0; k < kServoSlotCount; ++k)
        positions[std::size_t(k)] = ServoSL(k)->value();
    const SliderPositions before = positions;
    const MirrorTables tables{Globals().ServoDirection, Globals().HomeData};
    if (!ApplyMirrorCommand(tag, slot, positions, tables))
        return;
    mPreventApply = true;
    for (int k = 0; k < kServoSlotCount; ++k)
        if (positions[std::size_t(k)] != before[std::size_t(k)])
            ServoSL(k)->setValue(positions[std::size_t(k)]);
    SettleNeckTurn(positions[kNeckTurnSlot]);
    EndBulkChange();
    MoveServo();
}
