#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"
#include "common/GlobalState.h"

#include <QList>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

class LinkControls;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class RobotPicture;
class UpDownArrows;
struct MirrorMenuItem;

// One slot of a pose handed to the pose editor whole: its check box, when
// the pose says, and its slider position on the full scale, when it has one.
struct PoseSlotSetting
{
    int mSlot = 0;
    std::optional<bool> mChecked;
    std::optional<int> mPosition;
};

// The pose editor: a pose of 24 servo slots (slot i is servo ID i + 1) on
// sliders around a picture of the robot. It sends the checked slots' torque
// and moves through the servo tester's link, reads their present angles back
// one servo at a time, and forwards its port menu, Connect and Scan to the
// servo tester; the port menu, Connect button and torque label show the
// shared link state. The pose lives in the row controls alone. One at a time, reached through Instance().
class PoseWin : public ToolWindow, public SingleInstance<PoseWin>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    PoseWin();

    // One servo row's controls, slot 0 to 23; null outside that range.
    QCheckBox *ServoCB(int slot) const;
    QSlider *ServoSL(int slot) const;
    QLabel *ServoLV(int slot) const;
    UpDownArrows *ServoUD(int slot) const;
    QPushButton *TorquePB(int index) const;
    QPushButton *HomePB(int index) const;

    // Row handlers.
    void ServoCB_Open(int slot);
    void ServoSL_Open(int slot);
    void ServoSL_ValueChanged(int slot);
    void ServoUD_Down(int slot);
    void ServoUD_Up(int slot);

    // Commands.
    void AutoApply_Action();
    void ApplyPB_Action();
    void TorquePB_Action(int index);
    void Timer1_Action();
    void ReadAnglePB_Action();
    // The neck check 100 ms after a neck slot changed.
    void Timer2_Action();

    // Pose text, the clipboard and the motion editor. Nothing while the move
    // time field holds a time it refuses: a pose text never carries one.
    std::optional<QString> MakeTextPoseData() const;
    bool _EditCopy_Action();
    bool _EditPaste_Action();
    bool HandleMenuItem(const QString &itemName) override;
    void EnableMenuItems() override;
    void SetMovePB_Action();

    // Whole poses.
    void HomePB_Action();
    void SitdownPB_Action();
    bool SaveHomeBB_MouseDown();

    // The neck as one.
    void NeckUDSL_ValueChanged();
    void NeckUDUD_Down();
    void NeckUDUD_Up();
    void NeckUDPB_Action();

    // Left/right mirroring: a contextual click on an angle label (its slot)
    // or on the window's background (-1) offers the menu.
    bool ServoLV_MouseDown(int slot, bool contextual);
    void DoLeftRightServoValue(int slot);
    // Carries out a chosen mirroring command and sends the pose.
    void DoLeftRightCommand(int tag, int slot);
    // Shows the mirroring menu and returns the chosen tag, 0 for none.
    // Replaceable so the menu can be answered without a user.
    std::function<int(const QList<MirrorMenuItem> &)> mChooseMirrorCommand;

    // Link controls, forwarded to the servo tester.
    void PortPM_Open();
    void PortPM_Change();
    void ConnectBtn_Action();
    void PushButton1_Action();

    // Puts an angle (tenths of a degree) on the slider of servo ID 1 to 24,
    // held inside the slider's range; other IDs have no slot.
    void SetServoValue(int id, qint64 angle);
    // Takes a pose whole (a paste, a script line, a program's POSE block):
    // every slot first, each held inside its slider's range, then the neck
    // turn within the reach the neck tilt now gives it, so a pair the limit
    // table allows is taken as it is.
    void SetPoseWhole(const QList<PoseSlotSetting> &settings);
    // One torque packet for the checked rows (1 on, 0 off), then the label.
    void TorqueON(int mode);
    // One move packet for the checked rows, with the time field's time or
    // the given milliseconds. A time field the move cannot carry sends
    // nothing and says what the field takes.
    void MoveServo();
    void MoveServo(double ms);
    void WriteTorqueLabel(int mode);
    // Starts reading the checked servos' present angles.
    void DoRequestAngle();
    // Takes one answer of the read and asks the next queued servo; (0, 0)
    // only starts the read.
    void DoReadAngle(int id, int angle);
    // The awaited answer has not come in time: ends the read and says which
    // servo did not answer.
    void AnswerTimer_Action();

    // Set only around bulk slider changes that send one move themselves:
    // while set, a slider change only updates its angle label.
    bool mPreventApply = false;

    // The command strip.
    QLabel *StaticText1;
    QComboBox *PortPM;
    QPushButton *ConnectBtn;
    QPushButton *PushButton1;
    QPushButton *ApplyPB;
    QCheckBox *AutoApply;
    QPushButton *SitdownPB;
    QToolButton *SaveHomeBB;
    QPushButton *ReadAnglePB;
    QPushButton *SetMovePB;
    QComboBox *mvtEF;
    QLabel *Label1;
    QLabel *TrqLv;
    // The robot picture, and the neck controls beside it.
    RobotPicture *rbcv;
    QPushButton *NeckUDPB;
    QSlider *NeckUDSL;
    UpDownArrows *NeckUDUD;

    // Auto-apply (10 ms) and the neck check (100 ms), both single-shot.
    QTimer Timer1;
    QTimer Timer2;
    // How long an angle read waits for each servo's answer, single-shot.
    QTimer AnswerTimer;

protected:
    // The pose and motion editors share one open flag, so they close together.
    void closeEvent(QCloseEvent *event) override;
    // Mouse-downs on the save-home button, the angle labels and the background.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void CreateServoRows(QWidget *content);
    void CreateCommandStrip(QWidget *content);
    void CreateNeckControls(QWidget *content);
    void WireControls();
    void WireTools();
    void WireLink();
    // Puts every slider at the given angles inside one no-apply bracket,
    // then sends torque on and an 800 ms move.
    void ApplyWholePose(const std::array<int, kServoSlotCount> &angles);
    // Once the neck tilt stands at its new position (a whole pose, a paste,
    // a read): gives the neck turn its range for that position, then puts
    // the turn at its intended position within it.
    void SettleNeckTurn(int turnPosition);
    // Ends a no-apply bracket: lets pending events run.
    void EndBulkChange();
    std::array<bool, kServoSlotCount> CheckedRows() const;
    // The torque label for the link's torque state: what the servos were
    // last sent, by any window, or the caption alone where that is not one
    // known state (the link changed since, a command to some of them only).
    void ShowLinkTorque();
    // The time field's 10 ms units; nothing when the field refuses its
    // text, after saying what it takes.
    std::optional<quint16> TypedMoveTime();
    static QString MoveTimeRefusal();
    void TellRefusedMoveTime();
    void SendMove(quint16 time);
    // One answer of the angle read on its slider.
    void TakeAnswer(int id, int angle);
    // Ends an angle read: nothing more is asked, nothing more is told.
    void EndAngleRead();
    // Re-limits the neck turn from the neck tilt's angle.
    void LimitNeckTurn();

    std::array<QCheckBox *, kServoSlotCount> mServoCB{};
    std::array<QSlider *, kServoSlotCount> mServoSL{};
    std::array<QLabel *, kServoSlotCount> mServoLV{};
    std::array<UpDownArrows *, kServoSlotCount> mServoUD{};
    std::array<QPushButton *, 2> mTorquePB{};
    std::array<QPushButton *, 1> mHomePB{};

    // While an angle read still waits for answers, its slider writes do not
    // start auto-apply (a move on the half-duplex bus would corrupt the next
    // reply); the move they held back goes out once the read ends.
    bool mHoldAutoApply = false;
    bool mAutoApplyHeld = false;
    // The neck turn's position as the read answered it, before the tilt's
    // answer sets the turn's reach.
    std::optional<int> mReadTurnPosition;
    LinkControls *mLinkControls = nullptr;
};
