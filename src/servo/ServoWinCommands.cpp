// The servo tester's commands and its choice of servo: every command builds
// one packet for servo mSid, or for the ID list when mSid is 0 and the
// command has a long form, and hands it to DoSend.

#include "servo/ServoWin.h"

#include "common/GlobalState.h"
#include "common/Localize.h"
#include "servo/FreePacketText.h"
#include "rm4/editor/PictureCanvas.h"
#include "servo/SerialLink.h"
#include "servo/ServoPacket.h"
#include "servo/ServoSelection.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

namespace {

// The slider value that stands for 0 degrees. RotateServo also uses it as the largest angle, so it
// must stay half of the range 0 to 280 set in BuildCommandPanel.
constexpr int kSliderCentre = 140;

} // namespace

// The ID field sets no upper limit, so mSid can be 300; a plain cast would make that 44 and
// address another servo.
std::optional<quint8> ServoWin::ShortPacketId() const
{
    if (mSid < 0 || mSid > 255)
        return std::nullopt;
    return quint8(mSid);
}

void ServoWin::SendShort(const std::function<QByteArray(quint8)> &build)
{
    if (const std::optional<quint8> id = ShortPacketId())
        DoSend(build(*id));
}

// --- Torque and goal angle ------------------------------------------------------

void ServoWin::SendTorque(bool on)
{
    if (mSid > 0) {
        SendShort([on](quint8 id) { return on ? ServoPacket::TorqueOn(id) : ServoPacket::TorqueOff(id); });
        return;
    }
    QList<ServoPacket::TorqueEntry> servos;
    // Element 0 of mIDs is a filler, so the loop starts at 1: the text "3 5" gives {0, 3, 5} and
    // entries for 3 and 5.
    for (qsizetype i = 1; i < mIDs.size(); ++i)
        servos << ServoPacket::TorqueEntry{mIDs.at(i), on};
    DoSend(ServoPacket::TorqueLong(servos));
}

void ServoWin::TorqueON() { SendTorque(true); }
void ServoWin::TorqueOFF() { SendTorque(false); }
void ServoWin::PushButton1_Action() { TorqueON(); }
void ServoWin::PushButton2_Action() { TorqueOFF(); }

void ServoWin::RotateServo(int degrees)
{
    // Sends through Slider1_ValueChanged: 200 is held to 140 and gives slider value 280, -30 gives
    // 110. Asking for the angle already set changes no value, so no packet goes out.
    Slider1->setValue(kSliderCentre + qBound(-kSliderCentre, degrees, kSliderCentre));
}

void ServoWin::PushButton3_Action() { Slider1->setValue(240); }
void ServoWin::PushButton9_Action() { Slider1->setValue(40); }
void ServoWin::PushButton10_Action() { Slider1->setValue(kSliderCentre); }

void ServoWin::Slider1_ValueChanged()
{
    const int degrees = Slider1->value() - kSliderCentre;
    SliderST->setText(QString::number(degrees));
    // The position is in tenths of a degree: slider 240 is 100 degrees and position 1000. The
    // extremes, -1400 and 1400, fit a qint16.
    const qint16 position = qint16(degrees * 10);
    if (mSid > 0) {
        SendShort([position](quint8 id) { return ServoPacket::GoalPosition(id, position); });
        return;
    }
    QList<ServoPacket::GoalEntry> servos;
    for (qsizetype i = 1; i < mIDs.size(); ++i)
        servos << ServoPacket::GoalEntry{mIDs.at(i), position};
    DoSend(ServoPacket::GoalLong(servos));
}

// --- Settings of one servo --------------------------------------------------------

void ServoWin::ShortPB03_Action()
{
    const quint8 newId = quint8(ToIdPM->currentText().toInt());
    // The packet goes out before the selection moves, because changing ServoIdCB sets mSid at
    // once; the other way round it would be addressed to the new ID.
    SendShort([newId](quint8 id) { return ServoPacket::IdChange(id, newId); });
    // Follow the servo to its new ID, so Write to ROM and Restart reach it.
    const int row = ToIdPM->currentIndex();
    // Both menus begin at 1, so equal rows mean equal IDs: 5 is row 4 in each. ServoIdCB ends at
    // row 23, so ID 30, row 29, is entered as text.
    if (row < ServoIdCB->count())
        ServoIdCB->setCurrentIndex(row);
    else
        ServoIdCB->setEditText(QString::number(newId));
}

void ServoWin::ShortPB04_Action()
{
    const quint8 direction = quint8(qMax(0, DirPM->currentIndex()));
    SendShort([direction](quint8 id) { return ServoPacket::Direction(id, direction); });
}

void ServoWin::ShortPB05_Action()
{
    const int code = ServoPacket::ServoBaudCode(Baud2PM->currentText().trimmed().toInt());
    // A negative code means the rate has none, and then nothing is sent.
    if (code < 0)
        return;
    SendShort([code](quint8 id) { return ServoPacket::BaudRate(id, quint8(code)); });
}

void ServoWin::ShortPB06_Action() { SendShort(ServoPacket::WriteToRom); }
void ServoWin::ShortPB01_Action() { SendShort(ServoPacket::Restart); }
void ServoWin::ShortPB02_Action() { SendShort(ServoPacket::Initialize); }

// --- Free packets and return requests ----------------------------------------------

void ServoWin::DoPacketFieldSend()
{
    if (const std::optional<QByteArray> bytes = FreePacketBytes(PacketEF->text(), mSid))
        DoSend(*bytes);
}

void ServoWin::ShortPB08_Action() { DoPacketFieldSend(); }

void ServoWin::DoReturnRequest()
{
    static constexpr quint8 kFlags[] = {
        ServoPacket::kRequestRom0To29, ServoPacket::kRequestRam30To59, ServoPacket::kRequestRom20To29,
        ServoPacket::kRequestRam42To59, ServoPacket::kRequestRam30To41};
    const int row = RequestPM->currentIndex();
    const std::optional<quint8> id = ShortPacketId();
    // Checked before anything changes, so a refused request leaves mRequest and the received bytes
    // as they were. The row indexes kFlags, which follows the order of RequestRows.
    if (row < 0 || row >= int(std::size(kFlags)) || !id)
        return;
    mRequest = kFlags[row];
    // The next reply found then answers this request.
    MySerial->ClearInput();
    DoSend(ServoPacket::ReturnRequest(*id, kFlags[row]));
}

void ServoWin::ShortPB07_Action() { DoReturnRequest(); }

// --- Servo selection ------------------------------------------------------------

void ServoWin::ServoIdCB_TextChanged()
{
    const QString text = ServoIdCB->currentText();
    if (ServoSelection::IsIdList(text)) {
        // 0 marks list mode, in which the torque and goal commands take their servos from mIDs.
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

QList<QPushButton *> ServoWin::ShortPacketButtons() const
{
    return {ShortPB01, ShortPB02, ShortPB03, ShortPB04, ShortPB05, ShortPB06, ShortPB07, ShortPB08};
}

// The buttons listed in ShortPacketButtons are off in list mode, when mSid is 0; the torque
// buttons and the slider are left alone because their commands have a long form.
void ServoWin::SetShortPacketButton()
{
    for (QPushButton *button : ShortPacketButtons())
        button->setEnabled(mSid > 0);
}

// --- Contextual menu: link rate and rescan ------------------------------------------

QStringList ServoWin::ContextualMenuItems()
{
    return {QStringLiteral("9600"),  QStringLiteral("14400"), QStringLiteral("19200"),
            QStringLiteral("28800"), QStringLiteral("38400"), QStringLiteral("57600"),
            QStringLiteral("115200"), QStringLiteral("-"), Localize::kScan()};
}

void ServoWin::ContextualMenuChosen(const QString &item)
{
    if (item.isEmpty())
        return;
    if (item == Localize::kScan()) {
        MakeSerialPortPopupMenu();
        return;
    }
    for (int row = 0; row < BaudPM->count(); ++row) {
        // The row "115200 " ends in a space and would not match the menu text untrimmed. A changed
        // row passes the rate to the link state through BaudPM's signal.
        if (BaudPM->itemText(row).trimmed() == item)
            BaudPM->setCurrentIndex(row);
    }
}

bool ServoWin::Event_MouseDown(QPoint position, bool contextual)
{
    if (!contextual)
        return false;
    QMenu menu;
    for (const QString &item : ContextualMenuItems()) {
        if (item == QLatin1String("-"))
            menu.addSeparator();
        else
            menu.addAction(item);
    }
    const QAction *chosen = menu.exec(mapToGlobal(position));
    ContextualMenuChosen(chosen ? chosen->text() : QString());
    return true;
}

void ServoWin::contextMenuEvent(QContextMenuEvent *event)
{
    // Only a click on the window itself, not on one of its controls.
    QWidget *under = centralWidget()->childAt(centralWidget()->mapFrom(this, event->pos()));
    // Backdrop fills the whole area behind the controls, so a click between them finds it and not
    // null; it has to count as the window itself.
    if (under && under != static_cast<QWidget *>(Backdrop)) {
        event->ignore();
        return;
    }
    Event_MouseDown(event->pos(), true);
}
