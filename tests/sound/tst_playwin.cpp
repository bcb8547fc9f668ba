#include "../rm4/file/Rm4TestFiles.h"
#include "OpenWindows.h"
#include "PlatformInput.h"
#include "SeamDoubles.h"
#include "WavFixture.h"

#include "app/WindowMenu.h"
#include "common/GlobalState.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/Rm4Documents.h"
#include "rm4/model/MEditClass.h"
#include "sound/PlayWin.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The small player of one sound, and the RM4 editor's Play rows opening it.
class TestPlayWin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOneWindowPerSound();
    void refusesWhatIsNoSound();
    void buttonActsOnTheCaptionTheTimerShows();
    void closingStopsTheSound();
    void playRowOfTheEditorOpensAPlayer();
    void aSoundThatCannotBeHeardEndsAndSaysWhy_data();
    void aSoundThatCannotBeHeardEndsAndSaysWhy();
    void withoutAnAudioDeviceTheRealOutputEnds();
    void aSoundThatCannotBeHeardIsToldOnceNothingIsHeld_data();
    void aSoundThatCannotBeHeardIsToldOnceNothingIsHeld();

private:
    QString Wav(const QString &name);
    // An RM4 editor on a new program at the card root, of one Play block per
    // file named (card-relative RM4 paths).
    RM4Editor *OpenPlayBlocks(const QString &card, const QStringList &files);
    // Double-clicks the Play rows on their Data cell, in order, at most
    // most of them; the number double-clicked.
    int DoubleClickPlayRows(RM4Editor *editor, int most = 1000);
    // Where the Data cells are across the list.
    static int DataCellX(RM4Editor *editor);
    QList<PlayWin *> PlayWindows() const;

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<RecordingSoundOutput> mOutput;
};

void TestPlayWin::init()
{
    ResetGlobals();
    mDir = std::make_unique<QTemporaryDir>();
    mOutput = std::make_unique<RecordingSoundOutput>();
}

void TestPlayWin::cleanup()
{
    CloseAllWindows();
    mOutput.reset();
    mDir.reset();
}

QString TestPlayWin::Wav(const QString &name)
{
    const QString path = mDir->filePath(name);
    if (!WriteFile(path, PcmWavBytes()))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QList<PlayWin *> TestPlayWin::PlayWindows() const
{
    QList<PlayWin *> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *player = qobject_cast<PlayWin *>(window); player && player->isVisible())
            windows << player;
    return windows;
}

void TestPlayWin::opensOneWindowPerSound()
{
    PlayWin *first = PlayWin::PlaySoundFile(Wav(QStringLiteral("001a.wav")));
    PlayWin *second = PlayWin::PlaySoundFile(Wav(QStringLiteral("002.wav")));
    QVERIFY(first && second && first != second);
    QCOMPARE(PlayWindows().size(), 2);
    QCOMPARE(first->windowTitle(), QStringLiteral("001a.wav"));
    QCOMPARE(second->windowTitle(), QStringLiteral("002.wav"));
    QCOMPARE(first->PushButton1()->text(), QStringLiteral("Stop"));
    QVERIFY(first->Timer1()->isActive());
    QCOMPARE(first->Timer1()->interval(), 200);
    // Each started its own sound once, at the platform's own volume.
    QCOMPARE(mOutput->mOpened.size(), 2);
    for (const auto &record : mOutput->mOpened) {
        QCOMPARE(record->plays, 1);
        QVERIFY(record->volumes.isEmpty());
    }
    // Each button controls only its window's sound.
    first->PushButton1_Action();
    QCOMPARE(mOutput->mOpened[0]->stops, 1);
    QCOMPARE(mOutput->mOpened[1]->stops, 0);
}

void TestPlayWin::refusesWhatIsNoSound()
{
    const QString text = mDir->filePath(QStringLiteral("text.wav"));
    QVERIFY(WriteFile(text, "PLAY(x,1000)"));
    QVERIFY(!PlayWin::PlaySoundFile(text));
    QVERIFY(!PlayWin::PlaySoundFile(mDir->filePath(QStringLiteral("none.wav"))));
    QVERIFY(!PlayWin::PlaySoundFile(mDir->path()));
    QVERIFY(PlayWindows().isEmpty());

    // A window without a sound ignores its button and keeps its caption.
    PlayWin empty;
    empty.PushButton1_Action();
    empty.Timer1_Action();
    QCOMPARE(empty.PushButton1()->text(), QStringLiteral("Stop"));
    QCOMPARE(empty.windowTitle(), QStringLiteral("Sound"));
}

void TestPlayWin::buttonActsOnTheCaptionTheTimerShows()
{
    PlayWin *window = PlayWin::PlaySoundFile(Wav(QStringLiteral("a.wav")));
    const auto record = mOutput->mOpened.first();
    QPushButton *button = window->PushButton1();
    // The test ticks the timer itself, so no real tick falls between presses.
    window->Timer1()->stop();

    // Two presses before a tick both act on "Stop".
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(record->stops, 2);
    QCOMPARE(record->plays, 1);
    window->Timer1_Action();
    QCOMPARE(button->text(), QStringLiteral("Play"));

    // Two presses on "Play" both start it; the next tick shows "Stop".
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(record->plays, 3);
    window->Timer1_Action();
    QCOMPARE(button->text(), QStringLiteral("Stop"));

    // A sound that ends by itself leaves "Play", and a press plays it again.
    record->playing = false;
    window->Timer1_Action();
    QCOMPARE(button->text(), QStringLiteral("Play"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(record->plays, 4);
    QVERIFY(record->playing);
}

void TestPlayWin::closingStopsTheSound()
{
    QPointer<PlayWin> window = PlayWin::PlaySoundFile(Wav(QStringLiteral("a.wav")));
    const auto record = mOutput->mOpened.first();
    QVERIFY(record->playing);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QVERIFY(record->destroyed);
    QVERIFY(!record->playing);
}

void TestPlayWin::playRowOfTheEditorOpensAPlayer()
{
    const QString card = mDir->filePath(QStringLiteral("card"));
    QVERIFY(WriteFile(card + QStringLiteral("/voice/001a.wav"), PcmWavBytes()));
    QVERIFY(WriteFile(card + QStringLiteral("/voice/text.wav"), "not a sound"));
    const QString yen(QChar(0x00A5));
    RM4Editor *editor = OpenPlayBlocks(card, {"voice" + yen + "001a.wav", "voice" + yen + "text.wav",
                                              ".." + yen + "card" + yen + "voice" + yen + "001a.wav"});
    QVERIFY(editor);
    QCOMPARE(DoubleClickPlayRows(editor), 3);
    // Only the real sound opened, in a window of its own; the other two
    // (not a WAV, a path out of the card and back) opened nothing.
    QList<PlayWin *> windows = PlayWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->windowTitle(), QStringLiteral("001a.wav"));
    QCOMPARE(mOutput->mOpened.size(), 1);
    QCOMPARE(mOutput->mOpened.first()->plays, 1);

    // Every double-click gives another player.
    DoubleClickPlayRows(editor, 1);
    QCOMPARE(PlayWindows().size(), 2);
}

RM4Editor *TestPlayWin::OpenPlayBlocks(const QString &card, const QStringList &files)
{
    if (!WriteFile(card + QStringLiteral("/STARTUP.XML"), "<xml/>"))
        return nullptr;
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    for (const QString &file : files) {
        const auto block = doc.AddNewBlock(kBlockPlay, QStringLiteral("sound"), nullptr);
        block->mExecFile = file;
    }
    doc.ApplyBlockPos();
    const QString path = card + QStringLiteral("/A.RM4");
    return WriteFile(path, doc.NowSJIS()) ? OpenRM4File(path) : nullptr;
}

int TestPlayWin::DataCellX(RM4Editor *editor)
{
    const QList<int> widths = editor->lb->ColumnWidths();
    return widths[0] + widths[1] + widths[2] + widths[3] + widths[4] + 10;
}

int TestPlayWin::DoubleClickPlayRows(RM4Editor *editor, int most)
{
    const int dataX = DataCellX(editor);
    int clicked = 0;
    for (int row = 0; row < editor->lb->RowCount() && clicked < most; ++row) {
        if (editor->lb->Row(row)->data(kColType, Qt::UserRole).toInt() == kBlockPlay) {
            editor->lb->SelectOnly(row);
            editor->lb_DoubleClick(dataX);
            ++clicked;
        }
    }
    return clicked;
}

void TestPlayWin::aSoundThatCannotBeHeardEndsAndSaysWhy_data()
{
    QTest::addColumn<bool>("fromEditor");
    QTest::newRow("opened by itself") << false;
    QTest::newRow("double-click on a Play block") << true;
}

// The output fails as Qt's does without an audio device: the sound ends at
// once, the button offers Play again, and the user is told why once per
// press, not at every refresh.
void TestPlayWin::aSoundThatCannotBeHeardEndsAndSaysWhy()
{
    QFETCH(bool, fromEditor);
    RecordingUserMessages messages;
    const QString why = QStringLiteral("001a.wav cannot be played: no audio output device was found.");
    mOutput->mPlayFailure = why;
    const QString card = mDir->filePath(QStringLiteral("card"));
    QVERIFY(WriteFile(card + QStringLiteral("/voice/001a.wav"), PcmWavBytes(1500)));
    if (fromEditor)
        QCOMPARE(DoubleClickPlayRows(OpenPlayBlocks(card, {"voice" + QString(QChar(0x00A5)) + "001a.wav"})), 1);
    else
        PlayWin::PlaySoundFile(card + QStringLiteral("/voice/001a.wav"));
    const QList<PlayWin *> windows = PlayWindows();
    QCOMPARE(windows.size(), 1);
    PlayWin *window = windows.first();
    QCOMPARE(mOutput->mOpened.size(), 1);
    QCOMPARE(mOutput->mOpened.first()->plays, 1);
    QCOMPARE(window->PushButton1()->text(), QStringLiteral("Play"));
    QCOMPARE(messages.mMessages, QStringList{why});

    for (int tick = 0; tick < 5; ++tick)
        window->Timer1_Action();
    QCOMPARE(window->PushButton1()->text(), QStringLiteral("Play"));
    QCOMPARE(messages.mMessages.size(), 1);

    // Play again: another try, told again.
    QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
    QCOMPARE(mOutput->mOpened.first()->plays, 2);
    QCOMPARE(window->PushButton1()->text(), QStringLiteral("Play"));
    QCOMPARE(messages.mMessages, QStringList(2, why));
}

// The real output on a machine without an audio device (no sound server):
// a 1.5 s sound no longer shows "Stop" for ever.
void TestPlayWin::withoutAnAudioDeviceTheRealOutputEnds()
{
    if (!QMediaDevices::defaultAudioOutput().isNull())
        QSKIP("this machine has an audio output device");
    mOutput.reset();
    RecordingUserMessages messages;
    const QString wav = mDir->filePath(QStringLiteral("a.wav"));
    QVERIFY(WriteFile(wav, PcmWavBytes(1500)));
    PlayWin *window = PlayWin::PlaySoundFile(wav);
    QVERIFY(window);
    QTest::qWait(600);
    QCOMPARE(window->PushButton1()->text(), QStringLiteral("Play"));
    QCOMPARE(messages.mMessages.size(), 1);
    QVERIFY2(messages.mMessages.first().contains(QStringLiteral("no audio output device")),
             qPrintable(messages.mMessages.first()));
}

void TestPlayWin::aSoundThatCannotBeHeardIsToldOnceNothingIsHeld_data()
{
    QTest::addColumn<bool>("fromEditor");
    QTest::newRow("double-click on a Play block, held") << true;
    QTest::newRow("refresh of the button, the mouse held on the window") << false;
}

// The message is put up as a modal box that stays open a while. A double-click
// on a Play block plays while its second press is still held, and a refresh
// of the button may find the failure while the user holds the mouse: the box
// comes once the button is let go, so it never takes that release.
void TestPlayWin::aSoundThatCannotBeHeardIsToldOnceNothingIsHeld()
{
    QFETCH(bool, fromEditor);
    RecordingUserMessages messages;
    messages.mBoxOpenMs = 300;
    const QString why = QStringLiteral("001a.wav cannot be played: no audio output device was found.");
    const QString card = mDir->filePath(QStringLiteral("card"));
    QVERIFY(WriteFile(card + QStringLiteral("/voice/001a.wav"), PcmWavBytes(1500)));
    QWidget *held = nullptr;
    QPoint at;
    if (fromEditor) {
        mOutput->mPlayFailure = why;
        RM4Editor *editor = OpenPlayBlocks(card, {"voice" + QString(QChar(0x00A5)) + "001a.wav"});
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        int playRow = -1;
        for (int row = 0; row < editor->lb->RowCount() && playRow < 0; ++row) {
            if (editor->lb->Row(row)->data(kColType, Qt::UserRole).toInt() == kBlockPlay)
                playRow = row;
        }
        QVERIFY(playRow >= 0);
        editor->lb->scrollToItem(editor->lb->Row(playRow));
        held = editor->lb->viewport();
        at = {DataCellX(editor), editor->lb->visualItemRect(editor->lb->Row(playRow)).center().y()};
        // Press, release and press again: the second press is the double-click.
        QTimer::singleShot(100, this, [held, at] { PlatformInput::Release(held, at); });
        QTest::mouseDClick(PlatformInput::WindowOf(held), Qt::LeftButton, {}, PlatformInput::InWindow(held, at));
    } else {
        PlayWin *window = PlayWin::PlaySoundFile(card + QStringLiteral("/voice/001a.wav"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->Timer1()->stop();
        held = window->centralWidget();
        at = {4, 4};
        PlatformInput::Press(held, at);
        // The sound ends unheard, its cause untold, while the mouse is held.
        const auto record = mOutput->mOpened.first();
        record->playing = false;
        record->untold = why;
        window->Timer1_Action();
        QVERIFY2(messages.mMessages.isEmpty(), "told while the mouse button is held");
        PlatformInput::Release(held, at);
    }
    QTest::qWait(600);
    QCOMPARE(messages.mMessages, QStringList{why});
    QCOMPARE(messages.mButtonsHeld, QList<Qt::MouseButtons>{Qt::NoButton});
    const QList<PlayWin *> windows = PlayWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->PushButton1()->text(), QStringLiteral("Play"));
    QCOMPARE(mOutput->mOpened.first()->plays, 1);
}

QTEST_MAIN(TestPlayWin)
#include "tst_playwin.moc"
