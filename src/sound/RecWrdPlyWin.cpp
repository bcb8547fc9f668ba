/*
 * Lists the phrases of one table and category and plays or copies the sound of the selected row. A
 * click on a category or table changes mType or mVType and refills the list; selecting a row runs
 * SetSoundFile, which resolves the file below the card folder and opens it as mSnd.
 * PlayTimer_Action polls mSnd and sets the Play button's state and caption, on which PlayBB_Action
 * then acts. A sound still playing when its row is left moves to mFadingSounds, where the same
 * timer removes it once it has ended.
 */
#include "sound/RecWrdPlyWin.h"

#include "app/MenuBar1.h"
#include "common/GlobalState.h"
#include "common/Localize.h"
#include "common/Preferences.h"
#include "common/seams/FileDialogs.h"
#include "common/seams/SoundOutput.h"
#include "common/seams/UserMessages.h"
#include "common/ui/UiFonts.h"
#include "sound/UnheardSound.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

namespace {

const QString kStopCaption = QStringLiteral("Stop");
const QString kPlayCaption = QStringLiteral("Play");
// The list item's data role that holds the row's sound file name, written by SelectTypeRB and read
// by SetSoundFile.
constexpr int kTagRole = Qt::UserRole;

// A bevel button: a push button that never takes the focus from the list.
QPushButton *bevelButton(const QString &caption, QWidget *parent, QRect rect)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(rect);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

bool sameCaption(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

RecWrdPlyWin::RecWrdPlyWin()
    : ToolWindow(Localize::kVoicePlayer(), QSize(450, 620), Sizing::Fixed, MenuClose::NotServed)
{
    // The controls come first: Event_Open writes to the card field, the category buttons and the
    // list.
    CreateControls();
    Event_Open();
}

// Every sound of the window, playing or not, ends with it.
RecWrdPlyWin::~RecWrdPlyWin() = default;

bool &RecWrdPlyWin::OpenFlag()
{
    return Globals().RecWrdWinOpen;
}

void RecWrdPlyWin::CreateControls()
{
    QWidget *content = centralWidget();
    SetTextPixels(content, 11);

    mCardField = new QLineEdit(content);
    mCardField->setGeometry(10, 8, 346, 22);
    mCardField->setReadOnly(true);
    mCardField->setPlaceholderText(Localize::kSelectRobothartfolder());
    mFolderButton = bevelButton(Localize::kSelectHart(), content, {368, 7, 70, 26});
    FitText(mFolderButton);

    mList = new QListWidget(content);
    mList->setGeometry(10, 44, 160, 557);
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *standard = new QGroupBox(QStringLiteral("Standard Mode"), content);
    standard->setGeometry(183, 40, 160, 230);
    auto *modeBox = new QGroupBox(QStringLiteral("Special Mode"), content);
    modeBox->setGeometry(183, 280, 160, 249);
    auto *rest = new QGroupBox(content);
    rest->setGeometry(183, 541, 160, 60);
    // One group over the three boxes, so exactly one category is ever on.
    mCategoryGroup = new QButtonGroup(this);
    for (int i = 0; i < kPhraseCategoryCount; ++i) {
        // Positions are given in window coordinates and made relative to the box below. Button 12
        // is at (193, 340); with its box at (183, 280) it lands at (10, 60) inside it.
        QGroupBox *box = i < 10 ? standard : i < 21 ? modeBox : rest;
        const QPoint at = i < 10 ? QPoint(192, 60 + 20 * i)
                        : i < 21 ? QPoint(193, 300 + 20 * (i - 10))
                                 : QPoint(193, 551 + 20 * (i - 21));
        // Kind -1 gives the design captions, which VoiceKindName replaces when Event_Open runs.
        // The button's id is its category number, so WrdTypRB_Action can store it in mType as it
        // is.
        auto *button = new QRadioButton(PhraseCategoryCaption(i, -1), box);
        button->setGeometry(QRect(at - box->pos(), QSize(150, 20)));
        mCategoryGroup->addButton(button, i);
        mCategoryButtons[size_t(i)] = button;
    }
    // Checking a button from code does not emit idClicked, so this starts no refill; Event_Open
    // fills the list itself.
    mCategoryButtons[0]->setChecked(true);

    mTableGroup = new QButtonGroup(this);
    const QString tableCaptions[3] = {QStringLiteral("認識語"), Localize::kRobot(),
                                      QStringLiteral("ロボ本体")};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(tableCaptions[i], content);
        button->setGeometry(366, 55 + 24 * i, 70, 20);
        // Ids 0 and 1 equal the PhraseTableKind values, which lets VoiceTypeRB_Action store the id
        // in mVType directly.
        mTableGroup->addButton(button, i);
        mTableButtons[size_t(i)] = button;
    }
    mTableButtons[0]->setChecked(true);
    // There is no third table.
    mTableButtons[2]->hide();

    mPlayButton = bevelButton(kPlayCaption, content, {366, 133, 70, 50});
    auto *volumeCaption = new QLabel(QStringLiteral("Volume"), content);
    volumeCaption->setGeometry(366, 188, 70, 20);
    mVolumeLabel = new QLabel(QString::number(mVol), content);
    mVolumeLabel->setGeometry(366, 209, 70, 20);
    mVolumeSlider = new QSlider(Qt::Vertical, content);
    mVolumeSlider->setGeometry(390, 233, 24, 160);
    // The range goes before the value, because a slider clamps a value to the range it has at that
    // moment.
    mVolumeSlider->setRange(0, 100);
    mVolumeSlider->setValue(mVol);
    mVolumeSlider->setSingleStep(1);
    mVolumeSlider->setPageStep(20);
    mVolumeSlider->setTracking(true);
    mVolumeSlider->setTickPosition(QSlider::NoTicks);

    // Continuous and random play were never finished: their controls exist
    // but stay hidden and unwired.
    QPushButton *continuous = bevelButton(QStringLiteral("連続再生"), content, {366, 408, 70, 26});
    QPushButton *random = bevelButton(QStringLiteral("ランダム再生"), content, {366, 446, 70, 26});
    SetTextPixels(random, 10);
    auto *interval = new QLabel(QStringLiteral("再生間隔"), content);
    interval->setGeometry(366, 484, 70, 20);
    auto *intervals = new QComboBox(content);
    intervals->setGeometry(366, 507, 70, 20);
    intervals->addItems({QStringLiteral("0.5秒"), QStringLiteral("1秒"), QStringLiteral("3秒"),
                         QStringLiteral("5秒"), QStringLiteral("10秒"), QStringLiteral("15秒"),
                         QStringLiteral("30秒"), QStringLiteral("60秒")});
    intervals->setCurrentIndex(2);
    for (QWidget *hidden : std::initializer_list<QWidget *>{continuous, random, interval, intervals})
        hidden->hide();

    mCopyButton = bevelButton(Localize::kCopy(), content, {366, 578, 70, 22});
    // Stays disabled until SetSoundFile has resolved a file.
    mCopyButton->setEnabled(false);

    mPlayTimer = new QTimer(this);
    mPlayTimer->setInterval(200);

    connect(mList, &QListWidget::itemSelectionChanged, this, &RecWrdPlyWin::SetSoundFile);
    connect(mCategoryGroup, &QButtonGroup::idClicked, this, &RecWrdPlyWin::WrdTypRB_Action);
    connect(mTableGroup, &QButtonGroup::idClicked, this, &RecWrdPlyWin::VoiceTypeRB_Action);
    connect(mPlayButton, &QPushButton::clicked, this, &RecWrdPlyWin::PlayBB_Action);
    connect(mVolumeSlider, &QSlider::valueChanged, this, &RecWrdPlyWin::VolSld_ValueChanged);
    connect(mFolderButton, &QPushButton::clicked, this, &RecWrdPlyWin::FolderBB_Action);
    connect(mPlayTimer, &QTimer::timeout, this, &RecWrdPlyWin::PlayTimer_Action);
    connect(mCopyButton, &QPushButton::clicked, this, &RecWrdPlyWin::CopySound);
    // The first tick needs the event loop, so it can't arrive before the constructor has finished.
    mPlayTimer->start();
}

void RecWrdPlyWin::Event_Open()
{
    mHFolder = Globals().HartFolder;
    if (!mHFolder.isEmpty()) {
        // The robot's folder is looked up first because the folder of the recognised words lies
        // inside it: without "voice" there can be no "voice/Ninshiki". The card field is filled
        // only when both are there.
        mNFolder[1] = PhraseSoundFolder(mHFolder, kRobotPhrases);
        if (!mNFolder[1].isEmpty()) {
            mNFolder[0] = PhraseSoundFolder(mHFolder, kRecognisedWords);
            if (!mNFolder[0].isEmpty())
                mCardField->setText(QDir::toNativeSeparators(mHFolder));
        }
    }
    // Both tables are parsed once and kept, so a change of table or category only filters them
    // again.
    mNData = ParsePhraseTable(kRecogWordTable());
    mVData = ParsePhraseTable(kVoiceTable());
    mType = 0;
    mVType = 0;
    VoiceKindName();
    SelectTypeRB();
    // The open flag follows the window (SingleInstance) once it shows.
}

void RecWrdPlyWin::SelectTypeRB()
{
    // The refilled list has no row selected, so Play has nothing shown to
    // play until one is chosen; a sound playing plays on to its end, as
    // when another row is chosen.
    DropSound();
    // Clearing a list that has a selection could otherwise call SetSoundFile in the middle of the
    // refill.
    const QSignalBlocker quiet(mList);
    mList->clear();
    const PhraseTable &table = mVType == kRecognisedWords ? mNData : mVData;
    for (const PhraseRow &row : FilterPhrases(table, mVType, mType)) {
        // An item built with the list as its parent is appended to it and owned by it.
        auto *item = new QListWidgetItem(row.text, mList);
        item->setData(kTagRole, row.soundName);
    }
}

void RecWrdPlyWin::VoiceKindName()
{
    for (int i = 0; i < kPhraseCategoryCount; ++i)
        mCategoryButtons[size_t(i)]->setText(PhraseCategoryCaption(i, mVType));
}

void RecWrdPlyWin::WrdTypRB_Action(int index)
{
    // The one button group already turned the previous choice off; a click
    // on the category shown changes nothing.
    if (index == mType)
        return;
    mType = index;
    SelectTypeRB();
}

void RecWrdPlyWin::VoiceTypeRB_Action(int index)
{
    // There is no test for the table already shown: clicking it again refills the list and drops
    // the selection.
    mVType = index;
    VoiceKindName();
    SelectTypeRB();
}

// Lets go of the current sound without cutting it off. A playing one moves to mFadingSounds, a
// silent one is destroyed; either way mSnd is null afterwards.
void RecWrdPlyWin::DropSound()
{
    if (mSnd && mSnd->IsPlaying())
        mFadingSounds.push_back(std::move(mSnd));
    mSnd.reset();
}

// Makes the selected row's file the current sound. It runs on a change of selection and again
// after a new card folder is chosen, so it must cope with having no row selected.
void RecWrdPlyWin::SetSoundFile()
{
    const QList<QListWidgetItem *> selected = mList->selectedItems();
    if (selected.isEmpty()) {
        // With nothing selected the sound stops at once, whereas a change to another row goes
        // through DropSound and lets it play on.
        if (mSnd && mSnd->IsPlaying())
            mSnd->Stop();
        mSnd.reset();
        return;
    }
    const QString folder = SoundFolder(mVType);
    // The folder may have gone since it was looked up. Returning before DropSound leaves the
    // current sound and path untouched.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    DropSound();
    const QString candidate = ResolvePhraseSound(folder, selected.first()->data(kTagRole).toString());
    if (candidate.isEmpty()) {
        mSFile.clear();
        SetCopyEnabled(false);
        return;
    }
    mSFile = candidate;
    mSnd = SoundOutput::Current().Open(candidate);
    // Copying needs the path alone, so it is enabled even when the file does not open as a sound.
    SetCopyEnabled(true);
}

void RecWrdPlyWin::SetCopyEnabled(bool enabled)
{
    // The button changes before the menu is refreshed, since EnableMenuItems takes the menu item's
    // state from it.
    mCopyButton->setEnabled(enabled);
    if (isActiveWindow())
        MenuBar1::Get().RefreshEnabling();
}

void RecWrdPlyWin::PlayBB_Action()
{
    if (!mSnd)
        return;
    // The caption is the one PlayTimer_Action last set, so the button does what it says even if
    // the sound has ended since.
    if (sameCaption(mPlayButton->text(), kStopCaption)) {
        mSnd->Stop();
        return;
    }
    // SetSoundFile opens a sound without giving it a volume, so the slider's value has to be
    // applied here, before the start.
    mSnd->SetVolume(mVol);
    mSnd->Play();
    TellWhyNotHeard(mSnd.get(), mPlayButton, this);
}

void RecWrdPlyWin::VolSld_ValueChanged(int value)
{
    mVol = value;
    // This reaches the current sound alone; those in mFadingSounds keep the volume they had.
    if (mSnd)
        mSnd->SetVolume(mVol);
    mVolumeLabel->setText(QString::number(mVol));
}

void RecWrdPlyWin::FolderBB_Action()
{
    const QString chosen = FileDialogs::Current().SelectFolder(this, QString(), mHFolder);
    // An empty answer means no folder was chosen, and everything stays as it was.
    if (chosen.isEmpty())
        return;
    mHFolder = chosen;
    mNFolder[1] = PhraseSoundFolder(chosen, kRobotPhrases);
    if (mNFolder[1].isEmpty())
        return;
    mNFolder[0] = PhraseSoundFolder(chosen, kRecognisedWords);
    // Only a real card (one with voice/Ninshiki) becomes the remembered root.
    if (!mNFolder[0].isEmpty()) {
        mCardField->setText(QDir::toNativeSeparators(chosen));
        // The shared folder is set before saving, so the choice holds for this run even if the
        // save fails.
        Globals().HartFolder = chosen;
        if (!SaveHartFolder())
            UserMessages::Current().ShowMessage(
                this, QStringLiteral("The card folder could not be remembered for the next start."));
    }
    // Resolves the selected row again below the new folder. With no row selected this stops and
    // drops the current sound.
    SetSoundFile();
}

void RecWrdPlyWin::PlayTimer_Action()
{
    // Sounds let go of earlier are kept only while they still play.
    std::erase_if(mFadingSounds, [](const std::unique_ptr<Sound> &s) { return !s->IsPlaying(); });

    // A sound that waited for its copy, or for Qt to read it, may fail only now.
    TellWhyNotHeard(mSnd.get(), mPlayButton, this);

    // A file that would not load is no sound to play.
    const bool loaded = mSnd && !mSnd->Failed();
    // Play is enabled here and not in SetSoundFile, so after a row is selected the button can take
    // up to one timer period to follow. A null mSnd disables it as well.
    if (!loaded) {
        if (mPlayButton->isEnabled())
            mPlayButton->setEnabled(false);
        return;
    }
    if (!mPlayButton->isEnabled())
        mPlayButton->setEnabled(true);
    const QString caption = mSnd->IsPlaying() ? kStopCaption : kPlayCaption;
    if (!sameCaption(mPlayButton->text(), caption))
        mPlayButton->setText(caption);
}

// Puts a PLAY command with the file's absolute native path on the clipboard: for
// C:\card\voice\a.wav the text is PLAY(C:\card\voice\a.wav,1000).
void RecWrdPlyWin::CopySound()
{
    // The menu command gets here without a look at the button's state, and the file may have gone
    // since it was selected; in both cases the clipboard keeps what it has.
    if (mSFile.isEmpty() || !QFileInfo::exists(mSFile))
        return;
    const QString path = QDir::toNativeSeparators(QFileInfo(mSFile).absoluteFilePath());
    QApplication::clipboard()->setText(QStringLiteral("PLAY(") + path + QStringLiteral(",1000)"));
}

bool RecWrdPlyWin::HandleMenuItem(const QString &itemName)
{
    if (itemName == QLatin1String("EditCopy")) {
        CopySound();
        // The command counts as handled even when there was nothing to copy.
        return true;
    }
    return ToolWindow::HandleMenuItem(itemName);
}

void RecWrdPlyWin::EnableMenuItems()
{
    // The base class goes first so that this window's own setting for EditCopy is the one that
    // stands.
    ToolWindow::EnableMenuItems();
    MenuBar1::Item(QStringLiteral("EditCopy"))->setEnabled(mCopyButton->isEnabled());
}
