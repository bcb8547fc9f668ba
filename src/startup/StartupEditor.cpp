/*
 * Edits the robot's startup settings as a form laid over the text of a loaded file. Load decodes
 * the file, refuses one without settings, keeps its text and fills the form, then takes a snapshot
 * of what the form shows. Save compares the form with that snapshot, adds the fields marked by an
 * action, applies those changes to the kept text and writes it. Default only fills the form and
 * marks the fields, so the file changes at the next Save. Offset fields pass each text change
 * through the offset rule, except while a text is being loaded into them.
 */
#include "startup/StartupEditor.h"

#include "common/FileTypes.h"
#include "common/GlobalState.h"
#include "common/Localize.h"
#include "common/ShiftJis.h"
#include "common/seams/FileDialogs.h"
#include "common/seams/UserMessages.h"
#include "common/DocumentFiles.h"
#include "startup/InitialMotionPath.h"
#include "startup/OffsetRule.h"
#include "startup/StartupTemplate.h"
#include "startup/UpDownArrows.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Matches the opening layout: 777 wide, less the button's left 668 and width 89, leaves 20.
constexpr int kDefaultRightMargin = 20;

// Where each servo row's offset field stands, and what its arrows tell.
struct ServoRow
{
    // The field's left edge; CreateServoRows places the caption and the arrows relative to it.
    int Left;
    int Top;
    const char *HelpTag; // UTF-8; null for none
};

// Indexed like mSvLv, mSvEf and mSvUd, so the order matters: entry 1 is servo ID2, entry 20 is
// ID21. Each Top must match the height of its body area's label in CreateControls.
const ServoRow kServoRows[kOffsetRowCount + 1] = {
    {65, -86, nullptr},
    {116, 370, "＋:内転、ー：外転"},
    {256, 370, "＋:股屈曲、ー：股伸展"},
    {396, 370, "＋:膝伸展、ー：膝屈曲"},
    {536, 370, "＋:底屈、ー：背屈"},
    {676, 370, "＋:外反、ー：内反"},
    {116, 405, "＋:股外転、ー：股内転"},
    {256, 405, "＋:股伸展、ー：股屈曲"},
    {396, 405, nullptr},
    {536, 405, "＋:足背屈、ー：底屈"},
    {676, 405, "＋:外反、ー：内反"},
    {116, 335, "＋:右回旋、ー：左回旋"},
    {116, 230, "＋:右回旋、ー：左回旋"},
    {256, 230, "＋:右屈、ー：左屈"},
    {396, 230, "＋:後屈、ー：前屈"},
    {116, 265, "＋:肩屈曲、ー：肩伸展"},
    {256, 265, "＋:内転、ー：外転"},
    {396, 265, "＋:肘屈曲、ー：伸展"},
    {116, 300, "＋:伸展、ー：屈曲"},
    {256, 300, "＋:外転、ー：内転"},
    {396, 300, "＋:伸展、ー：屈曲"},
};

QLabel *Label(QWidget *parent, const QRect &area, const QString &text, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(area);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // Keeps a caption that looks like markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *RightLabel(QWidget *parent, const QRect &area, const QString &text)
{
    return Label(parent, area, text, Qt::AlignRight);
}

QPushButton *Button(QWidget *parent, const QRect &area, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(area);
    button->setAutoDefault(false);
    return button;
}

QLineEdit *Field(QWidget *parent, const QRect &area, const QString &text)
{
    auto *field = new QLineEdit(text, parent);
    field->setGeometry(area);
    return field;
}

} // namespace

StartupEditor::StartupEditor()
    : ToolWindow(Localize::kSTARTUPEDITOR(), QSize(777, 448), Sizing::Resizable, MenuClose::NotServed)
{
    CreateControls();
    CreateServoRows();
    // Links widgets that the two calls above create, so it must come after them.
    SetTabOrder();
    // Installed last because the filter moves mDefaultPB, which has to exist by then.
    centralWidget()->installEventFilter(this);
}

bool &StartupEditor::OpenFlag()
{
    return Globals().StartupWinOpen;
}

void StartupEditor::CreateControls()
{
    QWidget *content = centralWidget();
    mRbNameLv1 = RightLabel(content, {20, 14, 100, 20}, QStringLiteral("STARTUP.XML"));
    mOpenPB = Button(content, {134, 14, 80, 20}, Localize::kLoad());
    mSavePB = Button(content, {235, 14, 80, 20}, Localize::kSaveB());
    // Stays off until a file is loaded, since Save needs both a target and a text to change.
    mSavePB->setEnabled(false);
    mDefaultPB = Button(content, {668, 14, 89, 20}, Localize::kDefault());
    mRbNameLv = RightLabel(content, {20, 55, 100, 20}, Localize::kRoboNameC());
    mRbNameEf = Field(content, {154, 54, 121, 22}, QStringLiteral("robot4"));
    mFqLv = RightLabel(content, {20, 87, 100, 20}, Localize::kBasiccontrolcycleC());
    mFqEf = Field(content, {154, 86, 121, 22}, QStringLiteral("16667"));
    mVolLv = RightLabel(content, {20, 120, 100, 20}, Localize::kVoiceAttenuatorC());
    mVolPm = new QComboBox(content);
    mVolPm->setGeometry(154, 119, 80, 20);
    // Items run from 0 in steps of 1, so an item's index is the attenuator value itself;
    // FormValues and SetStartupData rely on that.
    for (int item = 0; item <= 7; ++item)
        mVolPm->addItem(QString::number(item));
    mFqLv1 = RightLabel(content, {20, 153, 100, 20}, Localize::kInitialMotionC());
    mInitFileEf = Field(content, {154, 152, 380, 22},
                        QStringLiteral("main5_InitFlag確認補完無し_シーン1固定0415_test2.RM4"));
    mInitFilePB = Button(content, {540, 153, 70, 20}, Localize::kRefer());
    // Off until a file is loaded, because the chosen motion's path is made relative to that file's
    // folder.
    mInitFilePB->setEnabled(false);
    mVolLv1 = Label(content, {12, 200, 100, 20}, Localize::kOffset(), Qt::AlignLeft);
    QFont underlined = mVolLv1->font();
    underlined.setUnderline(true);
    mVolLv1->setFont(underlined);

    const QString areas[] = {Localize::kHead(), Localize::kArmR(), Localize::kArmL(),
                             Localize::kWaist(), Localize::kLegR(), Localize::kLegL()};
    // Area 4 lands at 230 + 140 = 370, the Top of servo rows ID2 to ID6.
    for (int area = 0; area < 6; ++area)
        mAreaLv[area] = RightLabel(content, {5, 230 + 35 * area, 54, 20}, areas[area]);

    connect(mOpenPB, &QPushButton::clicked, this, &StartupEditor::OpenPB_Action);
    connect(mSavePB, &QPushButton::clicked, this, &StartupEditor::SavePB_Action);
    connect(mDefaultPB, &QPushButton::clicked, this, &StartupEditor::DefaultPB_Action);
    connect(mInitFilePB, &QPushButton::clicked, this, &StartupEditor::InitFilePB_Action);
    // A file's attenuator beyond the items shows the nearest one; picking
    // that item must still write it.
    connect(mVolPm, &QComboBox::activated, this, [this] { mSetByAction.Attenuator = true; });
}

void StartupEditor::CreateServoRows()
{
    QWidget *content = centralWidget();
    // Runs up to and including kOffsetRowCount, as the pattern takes element 0.
    for (int index = 0; index <= kOffsetRowCount; ++index) {
        const ServoRow &row = kServoRows[index];
        // Element 0 is the pattern of each array: it stands for no servo and
        // lies above the visible area.
        const bool pattern = index == 0;
        const QString caption = pattern ? QStringLiteral("ID13:") : QStringLiteral("ID%1:").arg(index + 1);
        mSvLv[index] = RightLabel(content, pattern ? QRect(20, -85, 40, 20)
                                                   : QRect(row.Left - 45, row.Top + 1, 40, 20),
                                  caption);
        // The starting "0" is set before textChanged is connected, so it does not run the offset
        // rule.
        mSvEf[index] = Field(content, {row.Left, row.Top, 40, 22}, pattern ? QString() : QStringLiteral("0"));
        if (!pattern)
            mSvEf[index]->setAlignment(Qt::AlignRight);
        mSvUd[index] = new UpDownArrows(content);
        // The field is 40 wide, so Left + 44 leaves a gap of 4: a field at 116 has its arrows at
        // 160.
        mSvUd[index]->setGeometry(pattern ? 110 : row.Left + 44, row.Top, 13, 23);
        if (row.HelpTag)
            mSvUd[index]->setToolTip(QString::fromUtf8(row.HelpTag));

        // The index is captured by value, since the loop variable is gone when the signal arrives.
        connect(mSvEf[index], &QLineEdit::textChanged, this, [this, index] { SvEf_TextChange(index); });
        connect(mSvUd[index], &UpDownArrows::Down, this, [this, index] { SvUd_Down(index); });
        connect(mSvUd[index], &UpDownArrows::Up, this, [this, index] { SvUd_Up(index); });
    }
    mSvPb = Button(content, {126, -86, 20, 20}, QString());
}

void StartupEditor::SetTabOrder()
{
    // The offset fields follow in servo ID order, not in their order on screen; the pattern field
    // is left out.
    QList<QWidget *> chain{mOpenPB, mSavePB, mDefaultPB, mRbNameEf, mVolPm, mFqEf};
    for (int index = 1; index <= kOffsetRowCount; ++index)
        chain << mSvEf[index];
    chain << mInitFilePB << mInitFileEf;
    for (qsizetype at = 1; at < chain.size(); ++at)
        setTabOrder(chain[at - 1], chain[at]);
}

// The content widget receives the resize, hence a filter on it. At a width of 877, Default moves
// to 877 - 20 - 89 = 768. The event is still passed on.
bool StartupEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Default keeps its margin from the right edge; nothing else moves.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        mDefaultPB->move(centralWidget()->width() - kDefaultRightMargin - mDefaultPB->width(), mDefaultPB->y());
    return ToolWindow::eventFilter(watched, event);
}

void StartupEditor::OpenPB_Action()
{
    const QString file = FileDialogs::Current().GetOpenFile(this, QString(), FileDialogFilter(QStringLiteral("XMLFILE")));
    if (file.isEmpty())
        return;
    // The file becomes current only once read, so a later Save can never
    // write another file's text into it.
    QByteArray bytes;
    if (!DocumentFiles::Current().ReadWhole(file, bytes)) {
        ReportFileProblem(file, QStringLiteral("The file \"%1\" could not be read."));
        return;
    }
    const QString text = FromSJIS(bytes);
    // Not a settings file: taking it would blank every field without a word.
    if (StartupXml::Read(text).Missing.All()) {
        ReportFileProblem(file, QStringLiteral("The file \"%1\" holds no startup settings."));
        return;
    }
    // File and text change together: Save applies the edits to this text and writes the result to
    // this file.
    mStartUpFile = file;
    mStartUpData = text;
    // Must come before SetStartupData, which turns Save off again when the text lacks a setting.
    mSavePB->setEnabled(true);
    mInitFilePB->setEnabled(true);
    SetStartupData(mStartUpData);
    // Taken after the fields are filled; any earlier, Save would count the loaded values as the
    // user's edits.
    TakeFormAsShown();
}

void StartupEditor::TakeFormAsShown()
{
    // Read back from the form rather than from the file, so a value the form can only approximate
    // does not count as edited.
    mShownValues = FormValues();
    mSetByAction = {};
}

void StartupEditor::ReportFileProblem(const QString &file, const QString &message)
{
    UserMessages::Current().Beep();
    UserMessages::Current().ShowMessage(this, message.arg(QDir::toNativeSeparators(file)));
}

StartupValues StartupEditor::FormValues() const
{
    StartupValues values;
    values.RobotName = mRbNameEf->text();
    values.ControlCycle = mFqEf->text();
    // currentIndex() is -1 when no item is selected; that becomes 0.
    values.Attenuator = std::max(0, mVolPm->currentIndex());
    values.InitialMotion = mInitFileEf->text();
    for (int row = 1; row <= kOffsetRowCount; ++row)
        values.Offsets[row - 1] = mSvEf[row]->text();
    return values;
}

// Returns true when the text was refused and the user has been told. Save calls it for changed
// fields only, so an untouched value cannot block it.
bool StartupEditor::RefuseUnwritable(const QString &text, const QString &what)
{
    if (IsSJISWritable(text))
        return false;
    UserMessages::Current().Beep();
    UserMessages::Current().ShowMessage(
        this, QStringLiteral("The %1 holds characters that the robot's files cannot store. "
                             "Nothing was saved.").arg(what));
    return true;
}

void StartupEditor::SavePB_Action()
{
    if (mStartUpFile.isEmpty())
        return;
    const StartupValues values = FormValues();
    StartupChanges changed = StartupXml::Changes(mShownValues, values);
    // The comparison misses an action that leaves the display as it was. An attenuator of 9 shows
    // as 7, and picking 7 changes nothing on screen; only the mark gets it written.
    changed |= mSetByAction;
    if ((changed.RobotName && RefuseUnwritable(values.RobotName, QStringLiteral("robot name")))
        || (changed.InitialMotion && RefuseUnwritable(values.InitialMotion, QStringLiteral("initial motion"))))
        return;
    // A value its field cannot hold writes nothing; the form keeps what was typed.
    if (const std::optional<QString> refusal = StartupXml::Refusal(values, changed)) {
        UserMessages::Current().Beep();
        UserMessages::Current().ShowMessage(this, *refusal);
        return;
    }
    const QString text = StartupXml::Apply(mStartUpData, values, changed);
    if (!DocumentFiles::Current().WriteWhole(mStartUpFile, ToSJIS(text))) {
        ReportFileProblem(mStartUpFile,
                          QStringLiteral("The file \"%1\" could not be written; it keeps its previous content."));
        return;
    }
    // Reached only after a successful write. After a failure the old text, snapshot and marks
    // remain, so the next Save tries the same changes again.
    mStartUpData = text;
    TakeFormAsShown();
}

void StartupEditor::DefaultPB_Action()
{
    // The kept text and file are left alone; the template's values reach them only through Save.
    SetStartupData(kStartupTemplate());
    // Marked even where the template's value equals the one shown. The marks last until the next
    // successful Load or Save.
    mSetByAction = StartupChanges::Every();
}

void StartupEditor::SetStartupData(const QString &text)
{
    const StartupReading reading = StartupXml::Read(text);
    // Only ever turns Save off; turning it on is left to Load.
    if (reading.Missing.Any())
        mSavePB->setEnabled(false);
    mRbNameEf->setText(reading.Values.RobotName);
    mFqEf->setText(reading.Values.ControlCycle);
    mVolPm->setCurrentIndex(reading.Values.Attenuator);
    mInitFileEf->setText(reading.Values.InitialMotion);
    // An offset is shown as the text holds it, even beyond the limits: the
    // limits are for what the user types, and a value nobody touched is
    // saved as it was read.
    for (int row = 1; row <= kOffsetRowCount; ++row) {
        // Holds back textChanged until the end of this pass; otherwise SvEf_TextChange would turn
        // a stored 1200 into 999.
        const QSignalBlocker asRead(mSvEf[row]);
        mSvEf[row]->setText(reading.Values.Offsets[row - 1]);
    }
}

void StartupEditor::SvEf_TextChange(int index)
{
    QLineEdit *field = mSvEf.at(index);
    // setText() brings the field back here once more. The replacement is whole and within the
    // limits, so the second pass changes nothing and the recursion ends.
    if (const auto replacement = OffsetReplacement(field->text()))
        field->setText(*replacement);
}

void StartupEditor::SvUd_Down(int index)
{
    // The new text runs SvEf_TextChange, which applies the limit: -999 steps to -1000 and is put
    // back to -999.
    mSvEf.at(index)->setText(SteppedOffset(mSvEf.at(index)->text(), -1));
}

void StartupEditor::SvUd_Up(int index)
{
    mSvEf.at(index)->setText(SteppedOffset(mSvEf.at(index)->text(), +1));
}

void StartupEditor::InitFilePB_Action()
{
    const QString file = FileDialogs::Current().GetOpenFile(this, QString(), FileDialogFilter(QStringLiteral("RM4FILE")));
    if (file.isEmpty())
        return;
    // The settings file's folder serves as the card folder: with /card/STARTUP.XML loaded,
    // /card/motion/walk.RM4 becomes motion/walk.RM4. A program outside that folder keeps its whole
    // path. No mark is needed, as Save sees the new text by comparison.
    mInitFileEf->setText(InitialMotionPath(QFileInfo(mStartUpFile).absolutePath(), file));
}
