/*
 * Shows the motion editor window and ties its parts together: the script list, the text editor,
 * the compiler and playback. A compile turns the editor's text into steps in mQueue and opened
 * sounds in mSound; playback then takes the steps and calls back here to mark the line, send the
 * packet or start the sound. The file list likewise calls back for the editor's text, the rows and
 * the dialogs. Compiling always comes before playing or exporting, and stops any run in progress,
 * since both use the same queue.
 */
#include "motion/MotionWin.h"

#include "app/MenuBar1.h"
#include "common/FileTypes.h"
#include "common/GlobalState.h"
#include "common/LinkState.h"
#include "common/Localize.h"
#include "common/seams/FileDialogs.h"
#include "common/seams/UserMessages.h"
#include "common/ui/TellWhenFree.h"
#include "common/ui/UiFonts.h"
#include "motion/ExportFiles.h"
#include "motion/MotionExport.h"
#include "motion/MotionLines.h"
#include "motion/MotionPoseLink.h"
#include "motion/MotionScript.h"
#include "pose/PoseMath.h"
#include "pose/PoseWin.h"
#include "servo/ServoWin.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

using A = AnchoredPlacement;

const QColor kEvenRow(0xD2, 0xED, 0xF5);

// How often a sound that may yet fail is looked at: as often as the sound
// players refresh their button.
constexpr int kSoundWatchMs = 200;

QPushButton *MakeButton(QWidget *parent, const QString &caption, bool bevel)
{
    auto *button = new QPushButton(caption, parent);
    SetTextPixels(button, 11);
    button->setAutoDefault(false);
    // A bevel button takes no focus when clicked, so the caret stays active in the editor.
    if (bevel)
        button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel *MakeLabel(QWidget *parent, const QString &text, int pixels, bool bold)
{
    auto *label = new QLabel(text, parent);
    SetTextPixels(label, pixels, bold);
    return label;
}

// The local script files among dropped items, folders left out.
QStringList DroppedScripts(const QMimeData *mime)
{
    QStringList paths;
    if (!mime)
        return paths;
    for (const QUrl &url : mime->urls()) {
        // Empty for a URL that is not a local file, which drops web links from the list.
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && !QFileInfo(path).isDir() && IsFileOfType(path, QStringLiteral("TEXTFILE")))
            paths << path;
    }
    return paths;
}

} // namespace

MotionWin::MotionWin()
    : ToolWindow(Localize::kLongpacketMOTION(), QSize(750, 420), Sizing::Resizable, MenuClose::Served),
      mCompiler([this](const QString &path) { return mSound.Open(path); }),
      mPlayback(mQueue, *this),
      mFileList(*this)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    setMaximumSize(32000, 32000);
    _CreateControls0();
    // The wiring must precede MakeNewData: the new row's selection has to reach ChangeData through
    // flb_Change, and the file list calls back into controls that must exist by then.
    WireControls();
    // Opening: the window starts with one new, empty entry.
    MakeNewData();
}

MotionWin::~MotionWin() = default;

bool &MotionWin::OpenFlag()
{
    return Globals().PoseMotionWinOpen;
}

void MotionWin::_CreateControls0()
{
    QWidget *content = centralWidget();

    mTorquePB[1] = MakeButton(content, QStringLiteral("ON"), false);
    mPlacement.Place(mTorquePB[1], QRect(222, 5, 40, 20), A::Top | A::Left);
    mTorquePB[0] = MakeButton(content, QStringLiteral("OFF"), false);
    mPlacement.Place(mTorquePB[0], QRect(222, 32, 40, 20), A::Top | A::Left);

    PosePB = MakeButton(content, Localize::kPoseRead(), false);
    PosePB->setToolTip(Localize::kPoseReadHelpTag());
    mPlacement.Place(PosePB, QRect(278, 17, 100, 20), A::Top | A::Left);

    mEF = new QPlainTextEdit(content);
    mEF->setTabChangesFocus(true);
    mEF->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A selection stays highlighted while the focus is on a button.
    QPalette palette = mEF->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    mEF->setPalette(palette);
    mPlacement.Place(mEF, QRect(155, 60, 595, 340), A::Top | A::Left | A::Right | A::Bottom);

    StartPB = MakeButton(content, Localize::kExecute(), false);
    mPlacement.Place(StartPB, QRect(650, 5, 80, 20), A::Top | A::Right);

    PosePB1 = MakeButton(content, Localize::kPoseApply(), false);
    PosePB1->setToolTip(Localize::kPoseApplyHelpTag());
    mPlacement.Place(PosePB1, QRect(541, 17, 90, 20), A::Top | A::Right);

    TrqLv = MakeLabel(content, Localize::kTorqueC(), 11, true);
    TrqLv->setAlignment(Qt::AlignCenter);
    mPlacement.Place(TrqLv, QRect(155, 17, 59, 20), A::Top | A::Left);

    flb = new QListWidget(content);
    flb->setSelectionMode(QAbstractItemView::SingleSelection);
    flb->setDragDropMode(QAbstractItemView::NoDragDrop);
    flb->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    flb->setAcceptDrops(true);
    flb->viewport()->setAcceptDrops(true);
    // In a scroll area the drag events arrive at the viewport, not at the list widget itself, so
    // the filter sits there.
    flb->viewport()->installEventFilter(this);
    mPlacement.Place(flb, QRect(0, 60, 145, 340), A::Top | A::Left | A::Bottom);

    TrqLv1 = MakeLabel(content, Localize::kFileC(), 10, true);
    mPlacement.Place(TrqLv1, QRect(5, 3, 43, 20), A::Top | A::Left);

    BevelButton2 = MakeButton(content, Localize::kOpen(), true);
    mPlacement.Place(BevelButton2, QRect(50, 24, 40, 22), A::Top | A::Left);
    BevelButton1 = MakeButton(content, Localize::kNew(), true);
    mPlacement.Place(BevelButton1, QRect(5, 24, 40, 22), A::Top | A::Left);
    SaveBB = MakeButton(content, Localize::kSave(), true);
    // Stays off until flb_Change sees a selected row.
    SaveBB->setEnabled(false);
    mPlacement.Place(SaveBB, QRect(95, 24, 40, 22), A::Top | A::Left);
    FitText(SaveBB);

    filenamelv = MakeLabel(content, Localize::kUntitled(), 10, false);
    mPlacement.Place(filenamelv, QRect(53, 2, 100, 20), A::Top | A::Left);

    StopPB = MakeButton(content, Localize::kStop(), false);
    StopPB->setEnabled(false);
    mPlacement.Place(StopPB, QRect(650, 32, 80, 20), A::Top | A::Right);

    SoundPB = MakeButton(content, Localize::kSound(), false);
    // No text of its own: it shares Pose (Read)'s help tag.
    SoundPB->setToolTip(Localize::kPoseReadHelpTag());
    mPlacement.Place(SoundPB, QRect(390, 17, 70, 20), A::Top | A::Left);

    // The file buttons are absent because they take no focus.
    QWidget *order[] = {mTorquePB[1], mTorquePB[0], PosePB, mEF, StartPB, PosePB1, flb, StopPB, SoundPB};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The first placement is made by hand; later ones come from the resize events that the filter,
    // installed next, passes on.
    mPlacement.Apply(content->size());
    content->installEventFilter(this);
}

void MotionWin::WireControls()
{
    connect(mTorquePB[1], &QPushButton::clicked, this, [this] { TorquePB_Action(1); });
    connect(mTorquePB[0], &QPushButton::clicked, this, [this] { TorquePB_Action(0); });
    connect(PosePB, &QPushButton::clicked, this, &MotionWin::PosePB_Action);
    connect(StartPB, &QPushButton::clicked, this, &MotionWin::StartPB_Action);
    connect(Globals().Link.get(), &LinkState::LinkChanged, this, &MotionWin::StopWhenTheLinkGoesDown);
    connect(PosePB1, &QPushButton::clicked, this, &MotionWin::PosePB1_Action);
    // This signal comes for a click and for SelectRow alike, which gives MotionFileList the
    // ChangeData call it relies on after selecting a row.
    connect(flb, &QListWidget::itemSelectionChanged, this, &MotionWin::flb_Change);
    connect(BevelButton2, &QPushButton::clicked, this, &MotionWin::BevelButton2_Action);
    connect(BevelButton1, &QPushButton::clicked, this, &MotionWin::BevelButton1_Action);
    connect(SaveBB, &QPushButton::clicked, this, &MotionWin::SaveBB_Action);
    connect(StopPB, &QPushButton::clicked, this, &MotionWin::StopPB_Action);
    // Only the interval is set here. TellUnheardSound starts the timer while a started sound is
    // loading and stops it afterwards.
    mSoundWatch.setInterval(kSoundWatchMs);
    connect(&mSoundWatch, &QTimer::timeout, this, &MotionWin::TellUnheardSound);
    connect(SoundPB, &QPushButton::clicked, this, &MotionWin::SoundPB_Action);
    // Shortcuts act on what the menu would show.
    connect(mEF, &QPlainTextEdit::textChanged, this, [] { MenuBar1::Get().RefreshEnabling(); });
    // After a run, a line the user goes to is the line Pose (Apply) takes.
    connect(mEF, &QPlainTextEdit::cursorPositionChanged, this, &MotionWin::ClearStepLineUnlessPlaying);
}

bool MotionWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        mPlacement.Apply(centralWidget()->size());
    } else if (flb && watched == flb->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (DroppedScripts(drag->mimeData()).isEmpty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            // Returning true keeps the event from the list widget, whose own handling is set to
            // NoDragDrop.
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QStringList paths = DroppedScripts(drop->mimeData());
            drop->acceptProposedAction();
            // Opening may ask for a save file; not inside the drag's own loop.
            QTimer::singleShot(0, this, [this, paths] { flb_DropObject(paths); });
            return true;
        }
        default:
            break;
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

void MotionWin::closeEvent(QCloseEvent *event)
{
    // The timers stop first, so no step is taken while the windows close.
    mPlayback.StopTimers();
    // OpenInstance is used because Instance would open the pose editor just to close it again.
    if (PoseWin *other = PoseWin::OpenInstance())
        other->close();
    event->accept();
}

// --- Script lines -------------------------------------------------------------

void MotionWin::DoReadPose(const QString &text)
{
    // The text replaces a selection if there is one. The caret ends up at the start of the
    // following line, so repeated clicks add lines one below the other.
    QTextCursor cursor = mEF->textCursor();
    cursor.insertText(text + QLatin1Char('\n'));
    mEF->setTextCursor(cursor);
}

void MotionWin::TorquePB_Action(int index)
{
    // Index 1 is ON and 0 is OFF, as in mTorquePB. Asking for the checked slots opens the pose
    // editor when it is closed.
    DoReadPose(MotionLines::TorqueLine(index == 1, MotionPoseLink::CheckedSlots()));
}

void MotionWin::PosePB_Action()
{
    // No text means that the pose editor refuses its move time; then the script stays unchanged
    // and the user is told the rule for that field.
    if (const std::optional<QString> pose = MotionPoseLink::PoseText()) {
        DoReadPose(*pose);
        return;
    }
    UserMessages::Current().Beep();
    UserMessages::Current().ShowMessage(this, TypedNumberRefusal(PoseMath::MoveTimeField()));
}

void MotionWin::SoundPB_Action()
{
    const QString path = FileDialogs::Current().GetOpenFile(this, Localize::kSound(),
                                                            FileDialogFilter(QStringLiteral("WAVEFILE")));
    if (path.isEmpty())
        return;
    // An absolute path keeps the line valid whatever the working directory is when the script is
    // compiled.
    DoReadPose(MotionLines::PlayLine(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

QString MotionWin::PoseApplyText() const
{
    // The user's selection wins, then the line marked by playback, then the line the caret is in.
    // After a run without a selection this is the last step shown, until the caret moves and
    // ClearStepLineUnlessPlaying drops the mark.
    const QTextCursor cursor = mEF->textCursor();
    QString text;
    if (cursor.hasSelection())
        text = cursor.selectedText();
    else if (mStepLine.hasSelection())
        text = mStepLine.selectedText();
    else
        text = cursor.block().text();
    // A cursor's selection ends its lines with U+2029.
    return text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void MotionWin::PosePB1_Action()
{
    // Text that is not a usable Move changes nothing and does not open the pose editor.
    if (const auto settings = MotionLines::ReadPoseApply(PoseApplyText(), Globals().ServoDirection))
        MotionPoseLink::Apply(*settings);
}

// --- Compiling and playback ---------------------------------------------------

bool MotionWin::MakePacketInit()
{
    // Playback must stop before the queue is refilled, or a pending Timer2 would take a step of
    // the new script. The unstarted sounds go too: PlayNext takes them from the front, so
    // leftovers would be played in place of the new script's sounds.
    mPlayback.StopTimers();
    mSound.DropUnstarted();
    ClearStepLine();
    const QString held = EditorText();
    const QString script = MotionScript::NormalizeLineEnds(held);
    // The editor must hold exactly the text that is compiled, because ShowStep later finds lines
    // by number and length. It is set only when different, since setPlainText resets the caret and
    // the undo history.
    if (script != held)
        mEF->setPlainText(script);
    QTextCursor cursor = mEF->textCursor();
    // The caret keeps its place. A selection left over would take precedence over the step line in
    // PoseApplyText.
    cursor.clearSelection();
    mEF->setTextCursor(cursor);

    // The compiler fills mQueue and, through the callback given in the constructor, opens the
    // sounds in mSound as it goes.
    const MotionCompiler::Result result = mCompiler.MakePacketInit(script, mQueue);
    if (!result.mOK) {
        // A failed compile may have added steps and sounds before the error, so both are emptied
        // together.
        mQueue.Clear();
        mSound.DropUnstarted();
        UserMessages::Current().ShowMessage(this, result.mMessage);
        return false;
    }
    return true;
}

void MotionWin::StartPB_Action()
{
    // A script can compile without giving any step; then there is nothing to start.
    if (!MakePacketInit() || mQueue.IsEmpty())
        return;
    // A script of sounds alone plays without the robot.
    if (mQueue.HasPackets() && !ServoWin::LinkIsUp(this)) {
        mSound.DropUnstarted();
        return;
    }
    // Recorded now for the whole script, because playback removes steps from the queue and a later
    // look would see only the rest.
    mPlaybackUsesLink = mQueue.HasPackets();
    // Allows one message about an unheard sound in this run.
    mSoundFailureTold = false;
    StopPB->setEnabled(true);
    mPlayback.StartDelay();
}

void MotionWin::StopPB_Action()
{
    StopPB->setEnabled(false);
    // Only the timers stop; a sound already started plays to its end.
    mPlayback.StopTimers();
}

void MotionWin::ShowStep(int line, int length)
{
    QTextDocument *doc = mEF->document();
    // characterCount includes the closing paragraph separator, so the last cursor position is one
    // less: "ab" and "cd" on two lines count 6 and end at 5.
    const int end = doc->characterCount() - 1;
    const QTextBlock block = doc->findBlockByNumber(line - 1);
    // The text can be edited during a run. A line that no longer exists puts an empty mark at the
    // end of the text.
    const int from = block.isValid() ? block.position() : end;
    mStepLine = QTextCursor(doc);
    mStepLine.setPosition(from);
    mStepLine.setPosition(std::clamp(from + length, from, end), QTextCursor::KeepAnchor);

    // The mark is an extra selection, so the user's own caret and selection are left alone while
    // the script plays.
    QTextEdit::ExtraSelection mark;
    mark.cursor = mStepLine;
    mark.format.setBackground(mEF->palette().color(QPalette::Active, QPalette::Highlight));
    mark.format.setForeground(mEF->palette().color(QPalette::Active, QPalette::HighlightedText));
    mEF->setExtraSelections({mark});

    QTextBlock top = doc->findBlockByNumber(std::max(0, line - 5));
    if (!top.isValid())
        top = doc->lastBlock();
    // The scroll bar counts laid-out lines, and a wrapped block takes several of them, so the
    // block number would fall short in a long script.
    mEF->verticalScrollBar()->setValue(top.firstLineNumber());
    emit StepLineShown(line);
}

void MotionWin::ClearStepLine()
{
    mStepLine = QTextCursor();
    mEF->setExtraSelections({});
}

void MotionWin::ClearStepLineUnlessPlaying()
{
    // While a run is on, typing or clicking in the editor must not wipe the mark of the current
    // step.
    if (!mPlayback.IsRunning())
        ClearStepLine();
}

void MotionWin::SendPacket(const QByteArray &packet)
{
    ServoWin::SendOnLink(packet);
}

void MotionWin::StopWhenTheLinkGoesDown()
{
    // The steps left would go out into nothing. A run of sounds alone does
    // not use the link, so no change of it (a port opened, a link lost)
    // stops that run.
    if (mPlaybackUsesLink && mPlayback.IsRunning() && !Globals().Link->IsConnected())
        StopPB_Action();
}

void MotionWin::PlayNextSound()
{
    mSound.PlayNext();
    // A failure may be known right away. If the sound is still loading, this call starts the watch
    // that asks again.
    TellUnheardSound();
}

void MotionWin::TellUnheardSound()
{
    // A sound that cannot be heard leaves its step silent and the run goes
    // on; the run tells the first such cause only. Told after the step, so
    // the message does not hold up the steps that follow, and once nothing
    // is held: the step's timer may run out in the middle of a gesture.
    const QString why = mSound.TakePlayFailure();
    // Each tick of the watch comes back to this method, so it ends by itself once no started sound
    // is loading.
    if (mSound.StartedLoading())
        mSoundWatch.start();
    else
        mSoundWatch.stop();
    // The flag is set only when there is a reason to tell: with an empty one the exchange is not
    // reached, and the run's single message is not used up.
    if (why.isEmpty() || std::exchange(mSoundFailureTold, true))
        return;
    QTimer::singleShot(0, this, [this, why] {
        TellWhenFree(this, why + QStringLiteral(" The script runs without this sound."));
    });
}

// --- The file list ----------------------------------------------------------------

void MotionWin::flb_Change()
{
    // The list allows a single selection, so the first item is the only one; -1 tells the file
    // list that no row is current.
    const QList<QListWidgetItem *> selected = flb->selectedItems();
    const int row = selected.isEmpty() ? -1 : flb->row(selected.first());
    SaveBB->setEnabled(row >= 0);
    ChangeData(row);
    // Comes last, because EnableMenuItems takes the state of Save from the button set above.
    MenuBar1::Get().RefreshEnabling();
}

void MotionWin::flb_DropObject(const QStringList &paths)
{
    for (const QString &path : paths) {
        // Tested again because this runs after the drop, once control is back in the event loop.
        if (!QFileInfo(path).isDir())
            OpenData(path);
    }
}

QString MotionWin::EditorText() const
{
    // The raw text: the plain one would turn no-break spaces into spaces.
    return mEF->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void MotionWin::SetEditorText(const QString &text)
{
    // The mark belongs to the text about to be replaced, so it goes first, even during a run.
    ClearStepLine();
    mEF->setPlainText(text);
}

void MotionWin::SetFileNameLabel(const QString &name)
{
    filenamelv->setText(name);
}

void MotionWin::AppendRow(const QString &name)
{
    auto *item = new QListWidgetItem(name);
    // The count is taken before the row is added: the first row sees 0 and is tinted, the second
    // sees 1 and is white.
    item->setBackground(flb->count() % 2 == 0 ? kEvenRow : QColor(Qt::white));
    flb->addItem(item);
}

void MotionWin::SetRowName(int row, const QString &name)
{
    // For a row outside the list item() gives null, and the call does nothing.
    if (QListWidgetItem *item = flb->item(row))
        item->setText(name);
}

void MotionWin::SelectRow(int row)
{
    // Either way the list raises itemSelectionChanged, which leads to flb_Change and ChangeData,
    // but only when the selection really changes. Selecting the row that is already selected
    // brings no call back.
    if (row < 0)
        flb->clearSelection();
    else
        flb->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

QString MotionWin::AskOpenFile()
{
    return FileDialogs::Current().GetOpenFile(this, Localize::kOpen(), FileDialogFilter(QStringLiteral("TEXTFILE")));
}

QString MotionWin::AskSaveFile(const QString &proposedName)
{
    return FileDialogs::Current().GetSaveFile(this, Localize::kSave(), proposedName,
                                              FileDialogFilter(QStringLiteral("TEXTFILE")));
}

void MotionWin::ReportNotWritten(const QString &path)
{
    UserMessages::Current().ShowMessage(this, QFileInfo(path).fileName() + QStringLiteral("is not Writeable..."));
}

void MotionWin::ReportNotRead(const QString &path)
{
    UserMessages::Current().ShowMessage(this, QFileInfo(path).fileName() + QStringLiteral(" cannot be read..."));
}

void MotionWin::ReportNotUtf8(const QString &path)
{
    UserMessages::Current().ShowMessage(
        this, QFileInfo(path).fileName()
                  + QStringLiteral(" is not UTF-8 text: it was not opened, so nothing is written to it..."));
}

// --- The test export --------------------------------------------------------------

void MotionWin::MakeTempSdMotion()
{
    // The same compile as for Start, so a script with errors is reported and not exported, and a
    // running playback stops.
    if (!MakePacketInit() || mQueue.IsEmpty())
        return;
    const QString folder =
        FileDialogs::Current().SelectFolder(this, Localize::kTestSDMotionP(), Globals().HartFolder);
    if (folder.isEmpty())
        return;
    UserMessages &messages = UserMessages::Current();
    const QString notWritable = QStringLiteral("tempsdmotion.RM4 file is not writable...");
    // Asked before Write is called, so when the program file cannot be replaced no sound is copied
    // either.
    if (!ExportFiles::ProgramReplaceable(folder)) {
        messages.ShowMessage(this, notWritable);
        return;
    }
    const MotionExport::Plan plan = MotionExport::MakePlan(mQueue, Globals().HomeData);
    // The export consumes the queue; its last step's line stays marked.
    ShowStep(mQueue.mLine.last(), mQueue.mLLen.last());
    // Must follow the plan and the mark, which both read the queue. The sounds were opened by the
    // compile but are not played in an export, so they are released.
    mQueue.Clear();
    mSound.DropUnstarted();
    // One unusable sound name ends the export before anything is written.
    if (!plan.mRefusedName.isEmpty()) {
        messages.ShowMessage(this, QStringLiteral("Sound file name cannot be used on the robot: ") + plan.mRefusedName);
        return;
    }
    const ExportFiles::Outcome outcome = ExportFiles::Write(folder, plan);
    // Failed copies do not end the method: the program's own result is still checked, and both
    // messages can appear.
    if (!outcome.mFailedCopies.isEmpty())
        messages.ShowMessage(this, QStringLiteral("Sound file could not be copied to voice: ")
                                       + outcome.mFailedCopies.join(QStringLiteral(", ")));
    if (!outcome.mProgramWritten)
        messages.ShowMessage(this, notWritable);
}

// --- Menus --------------------------------------------------------------------------

bool MotionWin::HandleMenuItem(const QString &itemName)
{
    if (itemName == QLatin1String("FileClose"))
        return _FileClose_Action();
    if (itemName == QLatin1String("FileNew"))
        return _FileNew_Action();
    if (itemName == QLatin1String("FileOpen"))
        return _FileOpen_Action();
    if (itemName == QLatin1String("FileExportAsTest"))
        return _FileExportAsTest_Action();
    if (itemName == QLatin1String("FileSave"))
        return _FileSave_Action();
    // False for a name not listed above tells the caller that this window did not serve the item.
    return false;
}

void MotionWin::EnableMenuItems()
{
    MenuBar1::Item(QStringLiteral("FileClose"))->setEnabled(true);
    MenuBar1::Item(QStringLiteral("FileNew"))->setEnabled(true);
    MenuBar1::Item(QStringLiteral("FileOpen"))->setEnabled(true);
    // Save follows the button, and the export needs some text in the editor. Both can change while
    // the window is in front, so flb_Change and the textChanged connection ask for a refresh.
    MenuBar1::Item(QStringLiteral("FileSave"))->setEnabled(SaveBB->isEnabled());
    MenuBar1::Item(QStringLiteral("FileExportAsTest"))->setEnabled(!mEF->document()->isEmpty());
}

bool MotionWin::_FileNew_Action()
{
    MakeNewData();
    return true;
}

bool MotionWin::_FileOpen_Action()
{
    // Called without a path, which makes the file list ask for a file.
    OpenData();
    return true;
}

bool MotionWin::_FileSave_Action()
{
    SaveData();
    return true;
}

bool MotionWin::_FileExportAsTest_Action()
{
    // The item counts as served even when the export is cancelled or fails, as MakeTempSdMotion
    // has then told the user what there is to tell.
    MakeTempSdMotion();
    return true;
}
