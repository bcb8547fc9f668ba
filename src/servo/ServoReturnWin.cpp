/*
 * Shows a servo's memory as a fixed grid of captioned labels and refreshes them from replies.
 * CreateControls makes the labels and files the value labels in mValueLabels by array and index,
 * the same pair a decoded reply names, so DoSetData can write texts without knowing about
 * registers. A reply changes just the labels its flag covers; the rest keep their earlier text.
 * While mRequestAngle has entries, a position answer also uses one up and is handed to the pose
 * window.
 */
#include "servo/ServoReturnWin.h"

#include "app/BringToFront.h"
#include "common/ui/UiFonts.h"
#include "pose/PoseWin.h"
#include "servo/ReplyDecoder.h"

namespace {

// Array numbers in mValueLabels, in the order of ReturnLabelArray.
constexpr std::size_t kROM = 0;
constexpr std::size_t kRAM30 = 1;
constexpr std::size_t kRAM42 = 2;
// Indexed by the array numbers above; each name becomes the first part of a value label's object
// name.
const char *const kArrayNames[] = {"ROMLv", "RAM30Lv", "RAM42Lv"};

constexpr int kLabelHeight = 20;
constexpr int kTextPixels = 11;

} // namespace

IndexedLabel::IndexedLabel(const QString &arrayName, int index, QWidget *parent)
    : QLabel(parent), mIndex(index)
{
    // Joins array and index into one name, such as "RAM42Lv(5)", by which a single value label can
    // be looked up.
    setObjectName(QStringLiteral("%1(%2)").arg(arrayName).arg(index));
}

ServoReturnWin::ServoReturnWin()
    : ToolWindow(QStringLiteral("Return"), QSize(460, 450), Sizing::Fixed, MenuClose::NotServed)
{
    // CustomizeWindowHint switches off the default title bar buttons, so the window gets the close
    // and minimise buttons listed here and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    CreateControls();
}

void ServoReturnWin::CreateControls()
{
    // A caption with its value label. `array` and `index` have to agree with the decoder's
    // register table, since that pair is all that ties a label to its register; a wrong index
    // would show one register's value under another's caption.
    struct Row
    {
        const char *caption;
        const char *captionText;
        QRect captionRect;
        std::size_t array;
        int index;
        const char *initial;
        QRect valueRect;
    };
    // Caption before value, in creation order.
    const Row rows[] = {
        {"Label1", "Model: ", {46, 26, 100, 20}, kROM, 0, "RS???", {158, 26, 80, 20}},
        {"Label3", "Firmware Ver.: ", {46, 48, 100, 20}, kROM, 1, "ver ?", {158, 48, 80, 20}},
        {"Label5", "Servo ID: ", {46, 73, 100, 20}, kROM, 2, "ID ?", {158, 73, 80, 20}},
        {"Label7", "Reverse: ", {46, 98, 100, 20}, kROM, 3, "?", {158, 98, 80, 20}},
        {"Label9", "Baud Rate: ", {46, 120, 100, 20}, kROM, 4, "? bps", {158, 120, 80, 20}},
        {"Label11", "Return Delay: ", {46, 145, 100, 20}, kROM, 5, "? ms", {158, 145, 80, 20}},
        {"Label13", "CW Angle Limit: ", {46, 169, 100, 20}, kROM, 6, "?", {158, 169, 80, 20}},
        {"Label15", "CCW Angle Limit: ", {46, 191, 100, 20}, kROM, 7, "?", {158, 191, 80, 20}},
        {"Label17", "Temp Limit: ", {46, 216, 100, 20}, kROM, 8, "? C", {158, 216, 80, 20}},
        {"Label19", "CW Compliance Margin: ", {0, 319, 147, 20}, kROM, 11, "?", {159, 319, 80, 20}},
        {"Label21", "CCW Compliance Margin: ", {0, 341, 147, 20}, kROM, 12, "?", {159, 341, 80, 20}},
        {"Label23", "CW Compliance Slop: ", {0, 366, 147, 20}, kROM, 13, "?", {159, 366, 80, 20}},
        {"Label25", "CCW Compliance Slop: ", {0, 388, 147, 20}, kROM, 14, "?", {159, 388, 80, 20}},
        {"Label27", "Punch: ", {0, 410, 147, 20}, kROM, 15, "?", {159, 410, 80, 20}},
        {"Label29", "Goal Pos: ", {248, 26, 100, 20}, kRAM30, 0, "?", {360, 26, 80, 20}},
        {"Label31", "Goal Time: ", {248, 48, 100, 20}, kRAM30, 1, "? ms", {360, 48, 80, 20}},
        {"Label33", "Max Torque: ", {248, 73, 100, 20}, kRAM30, 2, "? %", {360, 73, 80, 20}},
        {"Label35", "Torque: ", {248, 98, 100, 20}, kRAM30, 3, "?", {360, 98, 80, 20}},
        {"Label37", "Present Pos: ", {248, 154, 100, 20}, kRAM42, 0, "?", {360, 154, 80, 20}},
        {"Label39", "Present Time: ", {248, 179, 100, 20}, kRAM42, 1, "? ms", {360, 179, 80, 20}},
        {"Label41", "Present Speed\r: ", {248, 203, 100, 20}, kRAM42, 2, "? deg/sec", {360, 203, 80, 20}},
        {"Label43", "Present Current: ", {248, 225, 100, 20}, kRAM42, 3, "? mA", {360, 225, 80, 20}},
        {"Label45", "Present Temp: ", {248, 250, 100, 20}, kRAM42, 4, "? C", {360, 250, 80, 20}},
    };
    // The arrays need their full size first because AddValue assigns into an existing element. The
    // sizes 16, 4 and 6 fit the highest indexes used, 15, 3 and 5. By the end of this method each
    // slot holds a label, which DoSetData relies on when it uses the pointers without a null
    // check.
    for (std::size_t a = 0; a < mValueLabels.size(); ++a)
        mValueLabels[a].resize(a == kROM ? 16 : a == kRAM30 ? 4 : 6);
    for (const Row &row : rows) {
        AddCaption(QLatin1String(row.caption), QLatin1String(row.captionText), row.captionRect);
        AddValue(row.array, row.index, QLatin1String(row.initial), row.valueRect);
    }
    // The last three rows were made value first, the warm-up row caption first.
    AddValue(kRAM42, 5, QStringLiteral("? mV"), {360, 274, 80, 20});
    AddCaption(QStringLiteral("Label48"), QStringLiteral("Present Volts: "), {248, 274, 100, 20});
    AddValue(kROM, 9, QStringLiteral("?"), {159, 274, 80, 20});
    AddCaption(QStringLiteral("Label18"), QStringLiteral("Torque in Silence: "), {27, 274, 120, 20});
    AddCaption(QStringLiteral("Label49"), QStringLiteral("Warm up Time: "), {27, 297, 120, 20});
    AddValue(kROM, 10, QStringLiteral("?ms"), {159, 297, 80, 20});
    // The ranges in the headings are memory addresses, not label indexes: "ROM 22 - 29" stands
    // over ROMLv 9 to 15.
    AddHeading(QStringLiteral("Label2"), QStringLiteral("ROM 0 - 15 "), {0, 9, 100, 20});
    AddHeading(QStringLiteral("Label50"), QStringLiteral("ROM 22 - 29 "), {0, 257, 100, 20});
    AddHeading(QStringLiteral("Label51"), QStringLiteral("RAM 30 - 36 "), {239, 9, 100, 20});
    AddHeading(QStringLiteral("Label52"), QStringLiteral("RAM 42 - 53 "), {239, 138, 100, 20});
}

QLabel *ServoReturnWin::AddLabel(QLabel *label, const QString &text, QRect rect,
                                 Qt::Alignment alignment)
{
    SetTextPixels(label, kTextPixels);
    label->setText(text);
    // Keeps Qt from guessing the format, so a text that looks like markup is shown as it is.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // The height in `rect` is ignored; kLabelHeight sets it for captions, values and headings
    // alike.
    label->setGeometry(rect.left(), rect.top(), rect.width(), kLabelHeight);
    QPalette palette = label->palette();
    // Fixes the text colour, which would otherwise follow the system's palette.
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

void ServoReturnWin::AddCaption(const QString &name, const QString &text, QRect rect)
{
    // The central widget becomes the parent and deletes the label with itself.
    auto *label = new QLabel(centralWidget());
    label->setObjectName(name);
    AddLabel(label, text, rect, Qt::AlignRight);
}

void ServoReturnWin::AddValue(std::size_t arrayNumber, int index, const QString &text, QRect rect)
{
    auto *label = new IndexedLabel(QLatin1String(kArrayNames[arrayNumber]), index, centralWidget());
    AddLabel(label, text, rect, Qt::AlignLeft);
    // The label is filed under the same array and index that its object name shows.
    mValueLabels[arrayNumber][index] = label;
}

void ServoReturnWin::AddHeading(const QString &name, const QString &text, QRect rect)
{
    auto *label = new QLabel(centralWidget());
    label->setObjectName(name);
    AddLabel(label, text, rect, Qt::AlignRight);
    // Read back after AddLabel, so the text size chosen there stays and just the three styles are
    // added.
    QFont font = label->font();
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    label->setFont(font);
}

// value() returns null for an index outside the array, where the plain subscript used in DoSetData
// would be out of bounds. Callers of these three have to expect null.
QLabel *ServoReturnWin::ROMLv(int index) const { return mValueLabels[kROM].value(index); }
QLabel *ServoReturnWin::RAM30Lv(int index) const { return mValueLabels[kRAM30].value(index); }
QLabel *ServoReturnWin::RAM42Lv(int index) const { return mValueLabels[kRAM42].value(index); }

void ServoReturnWin::DoSetData(int flag, const QByteArray &packet)
{
    const std::optional<DecodedReply> reply = DecodeReply(flag, packet);
    // An unknown flag or a reply that is still too short changes neither the labels nor
    // mRequestAngle, so the same reply can be passed in again once more bytes are there.
    if (!reply)
        return;
    // The enum value itself serves as the array number, so the order of ReturnLabelArray must stay
    // that of kROM, kRAM30 and kRAM42.
    for (const ReturnLabelText &label : reply->texts)
        mValueLabels[std::size_t(label.array)][label.index]->setText(label.text);
    // A position that comes while no angle read is waiting updates the labels and goes no further.
    if (!reply->angle || mRequestAngle.isEmpty())
        return;
    // The answer is taken for the head whatever ID it carries: a servo that
    // answers for another is still an answer, and the read goes on.
    mRequestAngle.removeFirst();
    // Passes on the ID byte found in the reply, not the entry just removed, and the position in
    // tenths of a degree, so 125 means 12.5. The entry is gone before this call, so mRequestAngle
    // already holds just the reads still waiting.
    PoseWin::Instance()->DoReadAngle(reply->angle->id, reply->angle->position);
    BringToFront(PoseWin::Instance());
}
