/*
 * Drives the voice player window through its widgets and handlers, against fixture phrase tables,
 * a card built in a temporary folder, and doubles for sound output, file dialogs and user
 * messages. A typical test opens the window with OpenWith, picks a row with Select, calls
 * PlayTimer_Action where a refresh is due, then reads the buttons, SoundFile and the records kept
 * by the output. Selecting a row resolves its sound at once, but the Play button catches up at a
 * tick, so where the ticks stand matters. The window is one shared instance, which cleanup closes
 * before the doubles go.
 */
#include "SeamDoubles.h"
#include "PhraseFixtures.h"
#include "WavFixture.h"

#include "app/MenuBar1.h"
#include "common/GlobalState.h"
#include "common/Preferences.h"
#include "sound/RecWrdPlyWin.h"

#include <QAction>
#include <QApplication>
#include <QAudioDevice>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaDevices>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// init deletes this file before each test, so finding it later means that the window saved a card
// during that test.
QString prefFile()
{
    return QDir(GetPrefFolder()).filePath(QStringLiteral("HartFolder01.txt"));
}

// isChecked adds 0 or 1 per button, so the sum shows whether the category buttons exclude one
// another. The tests expect exactly 1 after a click: 0 would mean a lost choice, 2 an old choice
// left on.
int checkedCategories(RecWrdPlyWin *window)
{
    int on = 0;
    for (int i = 0; i < kPhraseCategoryCount; ++i)
        on += window->WrdTypRB(i)->isChecked();
    return on;
}

} // namespace

// The voice player over the stand-in tables and a card in a temporary folder.
class TestRecWrdPlyWin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensWithoutACard();
    void opensWithTheSavedCard_data();
    void opensWithTheSavedCard();
    void categoriesAndTables();
    void choosingACardResolvesTheSelectedRow();
    void aFolderWithoutNinshikiIsNotRemembered();
    void playStopAndVolume();
    void aSoundThatCannotBeHeardEndsAndSaysWhy_data();
    void aSoundThatCannotBeHeardEndsAndSaysWhy();
    void sounds_data();
    void sounds();
    void clearingTheSelectionStopsButRebuildingDoesNot();
    void playFollowsTheListShown_data();
    void playFollowsTheListShown();
    void copyWritesThePlayCommand();

private:
    RecWrdPlyWin *OpenWith(const QString &cardRoot);
    void Select(RecWrdPlyWin *window, int tableKind, int category, const QString &text);
    // Takes a path relative to the full card, such as voice/670.wav. It needs mDir, so it is valid
    // between init and cleanup.
    QString Card(const QString &path) const { return QDir(mDir->filePath("card")).filePath(path); }

    std::unique_ptr<QTemporaryDir> mDir;
    // Stands in for the real sound output while it exists. Resetting it before the window opens is
    // how one test reaches the real output.
    std::unique_ptr<RecordingSoundOutput> mOutput;
    // Answers the folder chooser from a queue. With nothing queued the chooser counts as
    // cancelled.
    std::unique_ptr<ScriptedFileDialogs> mDialogs;
    std::unique_ptr<RecordingUserMessages> mMessages;
};

// Runs once before the first test. The row counts, captions and file names expected below come
// from these two fixture tables, so a change to either CSV file can change the numbers in the
// tests.
void TestRecWrdPlyWin::initTestCase()
{
    ReplacePhraseTablesForTests(PhraseFixtureTable("RecogWordTable.csv"), PhraseFixtureTable("VoiceTable.csv"));
}

// Builds three roots for the folder tests: card has voice and voice/Ninshiki, voiceonly has voice
// alone, and empty has neither. The globals and the preference file are cleared first, so that no
// card saved by an earlier test is picked up when the next window opens.
void TestRecWrdPlyWin::init()
{
    ResetGlobals();
    QFile::remove(prefFile());
    mDir = std::make_unique<QTemporaryDir>();
    QDir top(mDir->path());
    QVERIFY(top.mkpath("card/voice/Ninshiki") && top.mkpath("card/voice/english"));
    QVERIFY(top.mkpath("voiceonly/voice") && top.mkpath("empty"));
    QVERIFY(WritePcmWav(Card("voice/Ninshiki/NF23.wav")));
    QVERIFY(WritePcmWav(Card("voice/Ninshiki/NF222.wav")));
    QVERIFY(WritePcmWav(Card("voice/english/robot_selif_17.wav")));
    QVERIFY(WritePcmWav(Card("voice/670.wav")));
    // This file exists but holds no WAV data. It separates a file that is found, which is enough
    // for Copy, from one that can be played.
    QVERIFY(WriteFixtureFile(Card("voice/514.wav"), "not a sound"));
    // Has the same name as a file on the full card, so the folder in the resolved path tells which
    // of the two cards a phrase was taken from.
    QVERIFY(WritePcmWav(top.filePath("voiceonly/voice/670.wav")));
    mOutput = std::make_unique<RecordingSoundOutput>();
    mDialogs = std::make_unique<ScriptedFileDialogs>();
    mMessages = std::make_unique<RecordingUserMessages>();
}

void TestRecWrdPlyWin::cleanup()
{
    // A test may have closed the window itself, in which case there is no open instance to close.
    if (RecWrdPlyWin *window = RecWrdPlyWin::OpenInstance())
        window->close();
    // No event loop runs between tests, so deferred deletions are delivered here by hand. They
    // must run while the output double still exists, and before the next test asks for the window,
    // or state of this one could reach into it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mMessages.reset();
    mDialogs.reset();
    mOutput.reset();
    mDir.reset();
}

// The card root has to be in the globals before Instance is called, because the window takes its
// saved card from there as it opens. An empty root opens it without a card.
RecWrdPlyWin *TestRecWrdPlyWin::OpenWith(const QString &cardRoot)
{
    Globals().HartFolder = cardRoot;
    RecWrdPlyWin *window = RecWrdPlyWin::Instance();
    // The tests tick the timer themselves, where the steps call for a tick.
    window->PlayTimer()->stop();
    return window;
}

// Brings the window to the wanted table and category, then selects the row whose text matches
// exactly. Buttons already in the right state are not clicked, so a call with the current table
// and category leaves the list as it is and does not rebuild it.
void TestRecWrdPlyWin::Select(RecWrdPlyWin *window, int tableKind, int category, const QString &text)
{
    // The click is aimed near the left edge, where the radio indicator is. A radio button reacts
    // to clicks on its indicator and label, and the default aim at the centre of a wide button can
    // miss both.
    if (window->TableKind() != tableKind)
        QTest::mouseClick(window->VoiceTypeRB(tableKind), Qt::LeftButton, {}, QPoint(5, 10));
    if (window->Category() != category)
        QTest::mouseClick(window->WrdTypRB(category), Qt::LeftButton, {}, QPoint(5, 10));
    // The search comes after both clicks because each of them refills the list, and items found
    // earlier would be gone.
    const QList<QListWidgetItem *> found = window->wlb()->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // Changes the selection without a mouse click. The window reacts within this call, so callers
    // can read SoundFile straight after Select.
    found.first()->setSelected(true);
}

void TestRecWrdPlyWin::opensWithoutACard()
{
    RecWrdPlyWin *window = OpenWith(QString());
    QVERIFY(Globals().RecWrdWinOpen);
    QVERIFY(window->SoundFolder(0).isEmpty() && window->SoundFolder(1).isEmpty());
    QVERIFY(window->RecEF()->text().isEmpty());
    QCOMPARE(window->RecEF()->placeholderText(), QStringLiteral("Select Robot hart folder…"));
    QCOMPARE(window->wlb()->count(), 35);
    QCOMPARE(window->wlb()->item(0)->text(), QStringLiteral("あいさつして"));
    QCOMPARE(window->wlb()->item(0)->data(Qt::UserRole).toString(), QStringLiteral("NF23.wav"));
    QVERIFY(window->wlb()->selectedItems().isEmpty());
    QCOMPARE(window->WrdTypRB(20)->text(), QStringLiteral("直接命令"));
    QVERIFY(!window->VoiceTypeRB(2)->isVisible());
    QCOMPARE(window->VolLB()->text(), QStringLiteral("50"));
    QVERIFY(!window->CopyBB()->isEnabled());
    QCOMPARE(window->PlayTimer()->interval(), 200);
    // Asking again while the window is open gives the same window, not a second one.
    QVERIFY(RecWrdPlyWin::Instance() == window);

    // Without a card a selected row finds no sound and Play turns off.
    window->wlb()->item(0)->setSelected(true);
    // The Play button is refreshed by the timer's handler, so its state is read after this tick.
    window->PlayTimer_Action();
    QVERIFY(!window->HasSound());
    QVERIFY(!window->PlayBB()->isEnabled());
    QVERIFY(!window->CopyBB()->isEnabled());
    // With no folder to look in, the output is not even asked to open a file.
    QVERIFY(mOutput->mOpenAttempts.isEmpty());

    window->close();
    QVERIFY(!Globals().RecWrdWinOpen);
}

// The voice and ninshiki columns say which of the two sound folders should be found: voice for the
// robot's phrases, voice/Ninshiki for the recognised words.
void TestRecWrdPlyWin::opensWithTheSavedCard_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("voice");
    QTest::addColumn<bool>("ninshiki");
    QTest::newRow("full card") << "card" << true << true;
    QTest::newRow("voice without Ninshiki") << "voiceonly" << true << false;
    QTest::newRow("no voice") << "empty" << false << false;
}

void TestRecWrdPlyWin::opensWithTheSavedCard()
{
    QFETCH(QString, root);
    QFETCH(bool, voice);
    QFETCH(bool, ninshiki);
    const QString path = mDir->filePath(root);
    RecWrdPlyWin *window = OpenWith(path);
    // The root is kept as given even when it holds no voice folder. The field below shows it just
    // when Ninshiki was found, so the two can differ: for voiceonly the root is set and the field
    // is empty.
    QCOMPARE(window->CardRoot(), path);
    QCOMPARE(!window->SoundFolder(kRobotPhrases).isEmpty(), voice);
    QCOMPARE(!window->SoundFolder(kRecognisedWords).isEmpty(), ninshiki);
    QCOMPARE(window->RecEF()->text(), ninshiki ? QDir::toNativeSeparators(path) : QString());
    // The list is filled from the tables, not from the card, so its length is the same for all
    // three roots.
    QCOMPARE(window->wlb()->count(), 35);
}

// Checks that the table and the category are chosen independently: category 16 lists 14 rows in
// the first table and 38 in the second, and the switch leaves 16 chosen.
void TestRecWrdPlyWin::categoriesAndTables()
{
    RecWrdPlyWin *window = OpenWith(QString());
    // A choice in another box turns the previous one off.
    QTest::mouseClick(window->WrdTypRB(16), Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(window->Category(), 16);
    QCOMPARE(checkedCategories(window), 1);
    QCOMPARE(window->wlb()->count(), 14);
    QCOMPARE(window->WrdTypRB(16)->text(), QStringLiteral("ふりかけ/お掃除"));

    // The other table keeps the category and relabels the seven buttons.
    QTest::mouseClick(window->VoiceTypeRB(1), Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(window->Category(), 16);
    QCOMPARE(window->wlb()->count(), 38);
    QCOMPARE(window->WrdTypRB(16)->text(), QStringLiteral("誕生"));
    QCOMPARE(window->WrdTypRB(20)->text(), QStringLiteral("おそうじ"));
    QCOMPARE(window->WrdTypRB(21)->text(), QStringLiteral("プレイリスト"));
    QCOMPARE(window->WrdTypRB(0)->text(), QStringLiteral("呼びかけ"));

    // Category 22 lists the rows of the whole table, 563 here and 272 after the switch back, which
    // is why other tests use it to find a row by its text.
    QTest::mouseClick(window->WrdTypRB(22), Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(checkedCategories(window), 1);
    QCOMPARE(window->wlb()->count(), 563);
    QCOMPARE(window->wlb()->item(0)->text(), QStringLiteral("ああ良かった"));
    QTest::mouseClick(window->VoiceTypeRB(0), Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(window->wlb()->count(), 272);
    QCOMPARE(window->wlb()->item(0)->data(Qt::UserRole).toString(), QStringLiteral("NF222.wav"));
    QTest::mouseClick(window->WrdTypRB(3), Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(checkedCategories(window), 1);
    QVERIFY(window->WrdTypRB(3)->isChecked());
    QCOMPARE(window->wlb()->count(), 8);
}

// The row is selected before there is a card, so it has no file at first. Choosing a card must
// then look up the selected row again, without the user having to select it a second time.
void TestRecWrdPlyWin::choosingACardResolvesTheSelectedRow()
{
    RecWrdPlyWin *window = OpenWith(QString());
    window->wlb()->item(0)->setSelected(true); // あいさつして, NF23.wav
    QVERIFY(!window->CopyBB()->isEnabled());

    // A cancelled chooser changes nothing.
    window->FolderBB_Action();
    QVERIFY(window->CardRoot().isEmpty());

    // The answer has to be queued before the click, since the chooser is asked during it.
    mDialogs->mAnswers << mDir->filePath("card");
    QTest::mouseClick(window->FolderBB(), Qt::LeftButton);
    QCOMPARE(window->RecEF()->text(), QDir::toNativeSeparators(mDir->filePath("card")));
    QCOMPARE(Globals().HartFolder, mDir->filePath("card"));
    QFile pref(prefFile());
    QVERIFY(pref.open(QIODevice::ReadOnly));
    // Compares just the beginning, so the file may hold more after the path.
    QVERIFY(QString::fromUtf8(pref.readAll()).startsWith(mDir->filePath("card")));
    // The still-selected row resolved at once, without playing.
    QCOMPARE(window->SoundFile(), Card("voice/Ninshiki/NF23.wav"));
    QVERIFY(window->HasSound());
    QVERIFY(window->CopyBB()->isEnabled());
    // Loading and playing are separate steps: the sound is open at this point, but has not been
    // started.
    QCOMPARE(mOutput->mOpened.last()->plays, 0);
    window->PlayTimer_Action();
    QVERIFY(window->PlayBB()->isEnabled());
    QCOMPARE(window->PlayBB()->text(), QStringLiteral("Play"));
}

// Takes the window through two poorer folders in turn. The first has no voice folder and leaves
// the Ninshiki folder of the old card in use; the second has voice without Ninshiki, which moves
// the robot's phrases to it and leaves the recognised words without a folder. In neither case do
// the field, the saved root or the preference file change.
void TestRecWrdPlyWin::aFolderWithoutNinshikiIsNotRemembered()
{
    RecWrdPlyWin *window = OpenWith(mDir->filePath("card"));
    // No voice folder at all: only the card root of the window changes.
    mDialogs->mAnswers << mDir->filePath("empty");
    window->FolderBB_Action();
    QCOMPARE(window->CardRoot(), mDir->filePath("empty"));
    QVERIFY(window->SoundFolder(kRobotPhrases).isEmpty());
    QCOMPARE(window->SoundFolder(kRecognisedWords), Card("voice/Ninshiki"));

    // voice without Ninshiki: the robot's phrases resolve there, nothing is saved.
    mDialogs->mAnswers << mDir->filePath("voiceonly");
    window->FolderBB_Action();
    QCOMPARE(window->RecEF()->text(), QDir::toNativeSeparators(mDir->filePath("card")));
    QCOMPARE(Globals().HartFolder, mDir->filePath("card"));
    // OpenWith sets the global directly and writes no file, so a file here could come only from
    // the two choices above.
    QVERIFY(!QFile::exists(prefFile()));
    Select(window, kRobotPhrases, 22, QStringLiteral("ああ良かった"));
    QCOMPARE(window->SoundFile(), mDir->filePath("voiceonly/voice/670.wav"));
    // The recognised words find no folder now, so a selection there changes nothing.
    Select(window, kRecognisedWords, 0, QStringLiteral("あいさつして"));
    QCOMPARE(window->SoundFile(), mDir->filePath("voiceonly/voice/670.wav"));
    // Copy goes by the last file found, which the selection without a folder did not replace.
    QVERIFY(window->CopyBB()->isEnabled());
}

void TestRecWrdPlyWin::playStopAndVolume()
{
    RecWrdPlyWin *window = OpenWith(mDir->filePath("card"));
    Select(window, kRecognisedWords, 0, QStringLiteral("あいさつして"));
    // The record outlives the sound it describes, so the tests can still read its counts and its
    // destroyed flag after the window has dropped the sound.
    const auto record = mOutput->mOpened.last();
    // This tick enables Play. Without it the mouse click below could land on a disabled button and
    // do nothing.
    window->PlayTimer_Action();
    window->VolSld()->setValue(30);
    QCOMPARE(window->VolLB()->text(), QStringLiteral("30"));
    QTest::mouseClick(window->PlayBB(), Qt::LeftButton);
    QCOMPARE(record->plays, 1);
    // The slider was moved before the sound started, so this shows that starting applies the
    // current slider value.
    QCOMPARE(record->volumes.last(), 30);
    window->PlayTimer_Action();
    QCOMPARE(window->PlayBB()->text(), QStringLiteral("Stop"));

    // The volume follows the slider while the sound plays.
    window->VolSld()->setValue(0);
    QCOMPARE(record->volumes.last(), 0);
    QCOMPARE(window->VolLB()->text(), QStringLiteral("0"));
    window->VolSld()->setValue(100);
    QCOMPARE(window->VolLB()->text(), QStringLiteral("100"));

    // The button acts on its caption: a press on "Stop" stops.
    QTest::mouseClick(window->PlayBB(), Qt::LeftButton);
    QCOMPARE(record->stops, 1);
    window->PlayTimer_Action();
    QCOMPARE(window->PlayBB()->text(), QStringLiteral("Play"));

    // A sound that ends by itself turns the caption back to "Play".
    QTest::mouseClick(window->PlayBB(), Qt::LeftButton);
    window->PlayTimer_Action();
    // Plays the part of a sound reaching its end. The window learns of it at the next tick, not
    // through a call from the double.
    record->playing = false;
    window->PlayTimer_Action();
    QCOMPARE(window->PlayBB()->text(), QStringLiteral("Play"));
}

void TestRecWrdPlyWin::aSoundThatCannotBeHeardEndsAndSaysWhy_data()
{
    QTest::addColumn<bool>("realOutput");
    QTest::newRow("an output that fails as Qt's does without a device") << false;
    QTest::newRow("the real output, on a machine without a device") << true;
}

// Play of a sound that cannot be heard ends at once: the button offers Play
// again, and the user is told why once per press, not at every refresh.
void TestRecWrdPlyWin::aSoundThatCannotBeHeardEndsAndSaysWhy()
{
    QFETCH(bool, realOutput);
    const QString why = QStringLiteral("NF23.wav cannot be played: no audio output device was found.");
    if (realOutput) {
        // The second row needs a machine without an output device; elsewhere the sound would
        // simply play, so the row is skipped.
        if (!QMediaDevices::defaultAudioOutput().isNull())
            QSKIP("this machine has an audio output device");
        // Removes the double, so that the window opened below loads its sound through the real
        // output.
        mOutput.reset();
    } else {
        mOutput->mPlayFailure = why;
    }
    RecWrdPlyWin *window = OpenWith(mDir->filePath("card"));
    Select(window, kRecognisedWords, 0, QStringLiteral("あいさつして"));
    window->PlayTimer_Action();
    QVERIFY(window->PlayBB()->isEnabled());
    // One message is expected per press: 1 after the first, 2 after the second. Three ticks follow
    // each press, so a message repeated at every refresh would already give 3 after the first.
    for (int press = 1; press <= 2; ++press) {
        QTest::mouseClick(window->PlayBB(), Qt::LeftButton);
        // Read before a tick, to show that the caption does not even briefly offer Stop.
        QCOMPARE(window->PlayBB()->text(), QStringLiteral("Play"));
        for (int tick = 0; tick < 3; ++tick) {
            // Gives the real output time to report a failure through the event loop. The double
            // fails at once, so handling pending events is enough for it.
            QTest::qWait(realOutput ? 200 : 0);
            window->PlayTimer_Action();
        }
        QCOMPARE(window->PlayBB()->text(), QStringLiteral("Play"));
        QCOMPARE(mMessages->mMessages.size(), press);
        if (realOutput)
            QVERIFY2(mMessages->mMessages.last().startsWith(QStringLiteral("NF23.wav cannot be played: no audio output device")),
                     qPrintable(mMessages->mMessages.last()));
        else
            QCOMPARE(mMessages->mMessages.last(), why);
    }
}

// The rows keep apart three outcomes: a file that plays, a file that is found but cannot be
// played, and no file at all. An empty file column means that SoundFile must be empty too.
void TestRecWrdPlyWin::sounds_data()
{
    QTest::addColumn<int>("tableKind");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("file"); // below the card, "" = none
    QTest::addColumn<bool>("playable");
    QTest::newRow("recognised word") << 0 << 22 << "あいこ" << "voice/Ninshiki/NF222.wav" << true;
    QTest::newRow("nested English phrase")
        << 1 << 9 << "You are welcome" << "voice/english/robot_selif_17.wav" << true;
    QTest::newRow("not a WAV: copy, but no play") << 1 << 14 << "あいこでグー" << "voice/514.wav" << false;
    QTest::newRow("command number") << 0 << 20 << "リモート接続" << "" << false;
    QTest::newRow("missing folder on the way") << 1 << 22 << "音声106" << "" << false;
}

void TestRecWrdPlyWin::sounds()
{
    QFETCH(int, tableKind);
    QFETCH(int, category);
    QFETCH(QString, text);
    QFETCH(QString, file);
    QFETCH(bool, playable);
    RecWrdPlyWin *window = OpenWith(mDir->filePath("card"));
    Select(window, tableKind, category, text);
    QCOMPARE(window->SoundFile(), file.isEmpty() ? QString() : Card(file));
    // Copy needs just a file that was found, while Play below also needs one that opened as a
    // sound. For voice/514.wav the first is on and the second off.
    QCOMPARE(window->CopyBB()->isEnabled(), !file.isEmpty());
    window->PlayTimer_Action();
    QCOMPARE(window->PlayBB()->isEnabled(), playable);
    // Edit > Copy follows the Copy button.
    window->EnableMenuItems();
    QCOMPARE(MenuBar1::Item(QStringLiteral("EditCopy"))->isEnabled(), !file.isEmpty());
}

// Follows three sounds through the ways a window can let go of them. Selecting another row or
// refilling the list leaves a playing sound running until it ends, while clearing the selection
// stops it at once. The handlers are called directly in places, so the ticks stand exactly where a
// refresh is meant to happen.
void TestRecWrdPlyWin::clearingTheSelectionStopsButRebuildingDoesNot()
{
    RecWrdPlyWin *window = OpenWith(mDir->filePath("card"));
    Select(window, kRecognisedWords, 22, QStringLiteral("あいこ"));
    const auto first = mOutput->mOpened.last();
    window->PlayBB_Action();
    QVERIFY(first->playing);

    // Another row: its sound loads without playing; the first plays on.
    window->wlb()->findItems(QStringLiteral("あいさつして"), Qt::MatchExactly).first()->setSelected(true);
    const auto second = mOutput->mOpened.last();
    QVERIFY(second != first);
    QVERIFY(first->playing && !first->destroyed);
    QCOMPARE(second->plays, 0);
    // The caption describes the sound of the selected row, which is idle, although the first sound
    // is still being heard.
    window->PlayTimer_Action();
    QCOMPARE(window->PlayBB()->text(), QStringLiteral("Play"));
    // Once it ends it is let go of.
    first->playing = false;
    // A sound that was left playing is checked for its end at a tick, and is destroyed then.
    window->PlayTimer_Action();
    QVERIFY(first->destroyed);

    // Rebuilding the list leaves the playing sound playing, but lets go of
    // it: no row of the new list is selected.
    window->PlayBB_Action();
    QVERIFY(second->playing);
    QTest::mouseClick(window->WrdTypRB(5), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(second->playing);
    QVERIFY(!window->HasSound());

    // Clearing the selection stops and drops it; Copy keeps the last file.
    QTest::mouseClick(window->WrdTypRB(0), Qt::LeftButton, {}, QPoint(5, 10));
    window->wlb()->item(0)->setSelected(true); // あいさつして again
    const auto third = mOutput->mOpened.last();
    // The same file as the second sound, yet a new one is opened: the sound still playing from
    // before the list changed is not taken up again.
    QVERIFY(third != second);
    window->PlayBB_Action();
    window->PlayTimer_Action();
    window->wlb()->clearSelection();
    QCOMPARE(third->stops, 1);
    QVERIFY(third->destroyed);
    QVERIFY(!window->HasSound());
    window->PlayTimer_Action();
    QVERIFY(!window->PlayBB()->isEnabled());
    // The refresh turns the button off but leaves its caption alone, so it still reads Stop with
    // nothing loaded.
    QCOMPARE(window->PlayBB()->text(), QStringLiteral("Stop"));

    // Closing the window ends every sound it still holds.
    window->close();
    // What closing leaves to deferred deletion happens once these events are delivered. The second
    // sound is the one to watch, as its record was never set to ended and the window has held it
    // since the list was refilled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(second->destroyed);
}

// Each row changes either the table or the category, not both, so a single click leads from the
// first list to the second.
void TestRecWrdPlyWin::playFollowsTheListShown_data()
{
    QTest::addColumn<int>("fromTable");
    QTest::addColumn<QString>("fromText"); // selected among all rows of fromTable
    QTest::addColumn<bool>("playing");     // its sound plays as the list changes
    QTest::addColumn<int>("toTable");
    QTest::addColumn<int>("toCategory");
    QTest::addColumn<QString>("toText");
    QTest::addColumn<QString>("toFile"); // below the card
    QTest::newRow("to the robot's phrases")
        << 0 << "あいこ" << false << 1 << 22 << "ああ良かった" << "voice/670.wav";
    QTest::newRow("to the robot's phrases, the first playing")
        << 0 << "あいこ" << true << 1 << 22 << "ああ良かった" << "voice/670.wav";
    QTest::newRow("to the recognised words")
        << 1 << "ああ良かった" << false << 0 << 22 << "あいこ" << "voice/Ninshiki/NF222.wav";
    QTest::newRow("to another category, the first playing")
        << 0 << "あいこ" << true << 0 << 0 << "あいさつして" << "voice/Ninshiki/NF23.wav";
}

// Once the list shows other rows, none of them selected, Play has nothing
// to play: a press plays and stops nothing, the button turns off at the
// next refresh, and a sound playing plays on to its end. A row of the list
// shown then plays its own sound.
void TestRecWrdPlyWin::playFollowsTheListShown()
{
    QFETCH(int, fromTable);
    QFETCH(QString, fromText);
    QFETCH(bool, playing);
    QFETCH(int, toTable);
    QFETCH(int, toCategory);
    QFETCH(QString, toText);
    QFETCH(QString, toFile);
    RecWrdPlyWin *window = OpenWith(mDir->filePath("card"));
    Select(window, fromTable, 22, fromText);
    const auto first = mOutput->mOpened.last();
    // Enables Play for the first sound. No further tick runs between the list change and the press
    // below, so that press meets the button as this list left it.
    window->PlayTimer_Action();
    if (playing) {
        QTest::mouseClick(window->PlayBB(), Qt::LeftButton);
        window->PlayTimer_Action();
        QCOMPARE(window->PlayBB()->text(), QStringLiteral("Stop"));
    }

    if (toTable != fromTable)
        QTest::mouseClick(window->VoiceTypeRB(toTable), Qt::LeftButton, {}, QPoint(5, 10));
    else
        QTest::mouseClick(window->WrdTypRB(toCategory), Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(window->Category(), toCategory);
    QVERIFY(window->wlb()->selectedItems().isEmpty());
    QTest::mouseClick(window->PlayBB(), Qt::LeftButton);
    QCOMPARE(first->plays, playing ? 1 : 0);
    // In the playing rows the caption read Stop before the list changed, so a press that still
    // reached the old sound would show up here as a stop.
    QCOMPARE(first->stops, 0);
    QCOMPARE(first->playing, playing);
    window->PlayTimer_Action();
    QVERIFY(!window->PlayBB()->isEnabled());

    // The table and category are already the wanted ones, so this selects a row without refilling
    // the list again.
    Select(window, toTable, toCategory, toText);
    window->PlayTimer_Action();
    QVERIFY(window->PlayBB()->isEnabled());
    // The caption is Play even when the first sound is still running, because it now speaks for
    // the newly selected row.
    QCOMPARE(window->PlayBB()->text(), QStringLiteral("Play"));
    QTest::mouseClick(window->PlayBB(), Qt::LeftButton);
    const auto next = mOutput->mOpened.last();
    QCOMPARE(next->path, Card(toFile));
    QCOMPARE(next->plays, 1);
    // The press on the new row must not have started the first sound again as well.
    QCOMPARE(first->plays, playing ? 1 : 0);
}

void TestRecWrdPlyWin::copyWritesThePlayCommand()
{
    RecWrdPlyWin *window = OpenWith(mDir->filePath("card"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Nothing is selected yet, so there is no file to copy and the clipboard keeps its text.
    window->CopySound();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

    Select(window, kRobotPhrases, 9, QStringLiteral("You are welcome"));
    const QString expected = QStringLiteral("PLAY(")
                             + QDir::toNativeSeparators(Card("voice/english/robot_selif_17.wav"))
                             + QStringLiteral(",1000)");
    QTest::mouseClick(window->CopyBB(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), expected);
    // Overwrites the copied text first, so that the next comparison can succeed only if the menu
    // item copied by itself.
    QApplication::clipboard()->setText(QStringLiteral("other"));
    QVERIFY(window->HandleMenuItem(QStringLiteral("EditCopy")));
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // A file gone since it was found is not copied.
    QVERIFY(QFile::remove(Card("voice/english/robot_selif_17.wav")));
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    // The file is looked for again at the moment of copying. The menu item still counts as
    // handled, although the clipboard is left alone.
    QVERIFY(window->HandleMenuItem(QStringLiteral("EditCopy")));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

// Runs the private slots in the order they are declared, with init and cleanup around each data
// row as well as each plain test.
QTEST_MAIN(TestRecWrdPlyWin)
#include "tst_recwrdplywin.moc"
