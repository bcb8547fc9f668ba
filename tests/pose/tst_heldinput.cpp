#include "MotionTestLines.h"
#include "PlatformInput.h"
#include "PoseEditorOnBus.h"
#include "SeamDoubles.h"
#include "WavFixture.h"

#include "common/GlobalState.h"
#include "common/LinkState.h"
#include "common/Localize.h"
#include "motion/MotionWin.h"
#include "pose/PoseWin.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoWin.h"
#include "startup/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace PlatformInput;

// Messages that the user's own click does not raise, against real mouse and
// key input: a drag, a click held on a slider's groove, a held arrow or key.
// Every message is put up as a modal box that stays open a while, as a user
// reads it before pressing OK; the box takes any mouse input meanwhile, a
// release too. No message may come while a button or key is held, none may
// open over another, a gesture is told once, the slider stops where the
// gesture left it, and a change after a told gesture is told again.
class TestHeldInput : public QObject, protected PoseEditorOnBusFixture
{
    Q_OBJECT
private slots:
    void init() { StartWatched({{2, 300}, {3, -450}, {5, 125}}); }
    void cleanup()
    {
        ForgetLostRelease();
        FinishOnBus();
    }

    // With Auto on and a move it cannot send, one gesture on ID 3's row.
    void aGestureIsToldOnceWhenItEnds_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("gesture");
        for (const char *why : {"time refused", "link down"}) {
            for (const char *gesture : {"groove click", "handle drag", "held arrow", "held key",
                                        "held key, through the window"})
                QTest::addRow("%s, %s", why, gesture) << QString::fromLatin1(why) << QString::fromLatin1(gesture);
        }
    }
    void aGestureIsToldOnceWhenItEnds()
    {
        QFETCH(QString, why);
        QFETCH(QString, gesture);
        PoseWin *win = AutoOnForId3(why);
        QSlider *slider = win->ServoSL(2);
        const int start = slider->value();
        int left = -1; // where the gesture left the slider
        if (gesture == QLatin1String("groove click")) {
            // An ordinary click held a tenth of a second: one page step.
            const QPoint beside = BesideHandle(slider);
            Press(slider, beside);
            QTimer::singleShot(100, this, [slider, beside] { Release(slider, beside); });
            left = start + slider->pageStep();
        } else if (gesture == QLatin1String("handle drag")) {
            const QPoint at = DragHandle(slider, 5);
            left = slider->value();
            Release(slider, at);
        } else if (gesture == QLatin1String("held arrow")) {
            QToolButton *up = win->ServoUD(2)->UpButton();
            Press(up, up->rect().center());
            QTimer::singleShot(650, this, [up, slider, &left] {
                Release(up, up->rect().center());
                left = slider->value();
            });
        } else {
            // Straight to the slider, or as the platform delivers it: to the
            // window, which passes it on to the slider that has the focus.
            // Either way the slider has the focus, in the active window: a
            // key reaches no other widget.
            const bool throughWindow = gesture.endsWith(QLatin1String("window"));
            QVERIFY(GiveFocus(slider));
            auto send = [slider, throughWindow](QEvent::Type type, bool repeated) {
                if (throughWindow)
                    KeyToWindow(slider, type, Qt::Key_Right, repeated);
                else
                    SendKey(slider, type, repeated);
            };
            send(QEvent::KeyPress, false);
            for (int step = 0; step < 5; ++step) {
                QTest::qWait(40);
                send(QEvent::KeyPress, true);
            }
            QTest::qWait(kQuietWatchMs);
            QVERIFY2(mMessages->mMessages.isEmpty(), "told while the key is held");
            left = slider->value();
            send(QEvent::KeyRelease, false);
        }
        QTest::qWait(1500);
        QCOMPARE(mMessages->mMessages, QStringList{Why(why)});
        CheckToldWithNothingHeld();
        QVERIFY(left != start);
        QCOMPARE(slider->value(), left);
        QVERIFY(!slider->isSliderDown());
        QVERIFY(mBus->packets().isEmpty());
    }

    // A change after a told gesture is told again: the gesture ended with
    // its release, whatever took that release.
    void aChangeAfterAToldGestureIsToldAgain_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("time refused") << QStringLiteral("time refused");
        QTest::newRow("link down") << QStringLiteral("link down");
    }
    void aChangeAfterAToldGestureIsToldAgain()
    {
        QFETCH(QString, why);
        PoseWin *win = AutoOnForId3(why);
        QSlider *slider = win->ServoSL(2);
        const QPoint at = DragHandle(slider, 1);
        // Let go a moment later, when a box opened at once would still be up.
        QTimer::singleShot(70, this, [slider, at] { Release(slider, at); });
        QTest::qWait(800);
        QCOMPARE(mMessages->mMessages.size(), 1);
        const int afterDrag = win->ServoLV(2)->text().toInt();
        for (int click = 1; click <= 3; ++click) {
            Click(win->ServoUD(2)->UpButton());
            QTest::qWait(600);
            QCOMPARE(mMessages->mMessages.size(), 1 + click);
        }
        QCOMPARE(win->ServoLV(2)->text().toInt(), afterDrag + 30);
        QCOMPARE(mMessages->mMessages, QStringList(4, Why(why)));
        CheckToldWithNothingHeld();
        QVERIFY(!slider->isSliderDown());
        QVERIFY(mBus->packets().isEmpty());
    }

    // What a timer or the link raises waits while the user holds a slider's
    // handle, and is told once when it is let go: Read Pose's servo that
    // does not answer, the tester's ID check that gets no answer, the
    // adapter pulled during a playback, a playback's sound that cannot be
    // heard.
    void aTimersMessageWaitsUntilNothingIsHeld_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("read pose") << "read pose" << "Servo ID 4 did not answer; Read Pose stopped there.";
        QTest::newRow("check ID") << "check ID" << QString(QStringLiteral("Not get…\n") + Localize::kMsgNotUse());
        QTest::newRow("playback, adapter pulled") << "playback" << "The serial port %1 is gone; the link is down.";
        QTest::newRow("playback, sound not heard")
            << "sound" << QString(kUnheard + QStringLiteral(" The script runs without this sound."));
    }
    void aTimersMessageWaitsUntilNothingIsHeld()
    {
        QFETCH(QString, source);
        QFETCH(QString, message);
        if (source == QLatin1String("check ID")) {
            FinishOnBus();
            StartWatched({}); // no servo answers
        }
        PoseWin *win = ConnectedPoseEditor({2, 4, 5}); // servo 4 does not answer
        QSlider *slider = win->ServoSL(2);
        const int position = slider->value();
        const QPoint handle = HandleOf(slider).center();
        if (source == QLatin1String("read pose")) {
            win->ReadAnglePB->click();
            QVERIFY(Arrived(2));
            Press(slider, handle);
            QTest::qWait(1300); // past the wait for servo 4's answer
        } else if (source == QLatin1String("check ID")) {
            ServoWin::Instance()->PushButton12->click();
            Press(slider, handle);
            QTest::qWait(1300); // past the check's second
        } else if (source == QLatin1String("playback")) {
            MotionWin *motion = MotionWin::Instance();
            motion->mEF->setPlainText(MoveLine({{2, "100"}}, "5000"));
            motion->StartPB->click();
            Press(slider, handle);
            mBus->unplug();
            QTRY_VERIFY_WITH_TIMEOUT(!Globals().Link->IsConnected(), kPatienceMs);
            QTest::qWait(kQuietWatchMs);
            QVERIFY(!motion->Timer1().isActive() && !motion->Timer2().isActive());
            message = message.arg(mBus->slavePath());
        } else {
            // A script of one sound, played without the robot, on an output
            // that cannot be heard.
            RecordingSoundOutput sounds;
            QTemporaryDir folder;
            const QString wav = folder.filePath(QStringLiteral("step.wav"));
            QVERIFY(WritePcmWav(wav));
            sounds.mPlayFailure = kUnheard;
            MotionWin *motion = MotionWin::Instance();
            motion->mEF->setPlainText(QStringLiteral("PLAY(%1,500)").arg(wav));
            motion->StartPB->click();
            Press(slider, handle);
            QTRY_VERIFY_WITH_TIMEOUT(!sounds.mOpened.isEmpty() && sounds.mOpened.first()->plays == 1, kPatienceMs);
            QTest::qWait(kQuietWatchMs);
        }
        QVERIFY2(mMessages->mMessages.isEmpty(), "told while the mouse button is held");
        QVERIFY(slider->isSliderDown());
        Release(slider, handle);
        QTest::qWait(600);
        QCOMPARE(mMessages->mMessages, QStringList{message});
        CheckToldWithNothingHeld();
        QVERIFY(!slider->isSliderDown());
        QCOMPARE(slider->value(), position);
    }

    // A handle dragged and then held still: however long the hold, no box
    // opens until the button is let go, and then one.
    void aDragHeldStillWaitsUntilItsRelease()
    {
        PoseWin *win = AutoOnForId3(QStringLiteral("time refused"));
        QSlider *slider = win->ServoSL(2);
        const QPoint at = DragHandle(slider, 3);
        QTest::qWait(3000);
        QVERIFY2(mMessages->mMessages.isEmpty(), "told while the handle is held still");
        QVERIFY(slider->isSliderDown());
        Release(slider, at);
        QTRY_COMPARE_WITH_TIMEOUT(mMessages->mMessages.size(), 1, kToldWithinMs);
        QTest::qWait(kQuietWatchMs);
        QCOMPARE(mMessages->mMessages, QStringList{Why(QStringLiteral("time refused"))});
        CheckToldWithNothingHeld();
    }

    // A press whose release never reaches Kestrova: a click outside it that
    // closes one of its pop-ups, or a release the platform lost, followed by
    // what the platform sends next. Then the adapter is pulled: that is told
    // at once, and once.
    void aPressWhoseReleaseGoesElsewhereHoldsNothing_data()
    {
        QTest::addColumn<QString>("gesture");
        for (const char *gesture : {"menu closed by a click outside", "drop-down closed by a click outside",
                                    "release lost, then a move with no button",
                                    "release lost, then the pointer enters a window",
                                    "release lost, then Kestrova loses and regains activation"})
            QTest::newRow(gesture) << QString::fromLatin1(gesture);
    }
    void aPressWhoseReleaseGoesElsewhereHoldsNothing()
    {
        QFETCH(QString, gesture);
        PoseWin *win = ConnectedPoseEditor({2});
        if (gesture.startsWith(QLatin1String("menu"))) {
            // The menu bar's first menu, opened by a click on its title.
            QMenuBar *bar = win->menuBar();
            const QPoint title = bar->actionGeometry(bar->actions().constFirst()).center();
            Press(bar, title);
            Release(bar, title);
            CloseByClickOutside();
        } else if (gesture.startsWith(QLatin1String("drop-down"))) {
            OpenMoveTimeList(win);
            CloseByClickOutside();
        } else {
            QWidget *content = win->centralWidget();
            const QPoint blank = BlankPointOf(content);
            QWindow *window = WindowOf(win);
            const QPoint inWindow = InWindow(content, blank);
            MouseToWindow(window, inWindow, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
            if (gesture.endsWith(QLatin1String("no button"))) {
                MouseToWindow(window, inWindow + QPoint(6, 4), QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
            } else if (gesture.endsWith(QLatin1String("window"))) {
                PointerEnters(window->mapToGlobal(inWindow));
            } else {
                // The platform here never changes the application's state;
                // the application is told as it would be.
                for (Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationActive}) {
                    QApplicationStateChangeEvent change(state);
                    QCoreApplication::sendEvent(qApp, &change);
                }
            }
        }
        TellsThePulledAdapterOnce();
    }

    // A key whose release never reaches Kestrova, then a message: told at
    // once, and once. Escape closes the move-time list, its release lost; a
    // key held on a slider, Ctrl+W closes the window.
    void aKeyWhoseReleaseGoesElsewhereHoldsNothing_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("Escape in a drop-down, then a servo that does not answer")
            << QStringLiteral("escape");
        QTest::newRow("Ctrl+W with a key down, then the adapter pulled") << QStringLiteral("ctrl+w");
    }
    void aKeyWhoseReleaseGoesElsewhereHoldsNothing()
    {
        QFETCH(QString, gesture);
        PoseWin *win = ConnectedPoseEditor({2, 4}); // servo 4 does not answer
        if (gesture == QLatin1String("escape")) {
            QWidget *list = OpenMoveTimeList(win);
            QVERIFY(list);
            KeyToWindow(list, QEvent::KeyPress, Qt::Key_Escape);
            QVERIFY(!QApplication::activePopupWidget());
            win->ReadAnglePB->click();
            ServoReturnWin *readBack = ServoReturnWin::OpenInstance();
            QVERIFY(readBack);
            QTRY_VERIFY_WITH_TIMEOUT(readBack->mRequestAngle.isEmpty(), kPatienceMs);
            QTRY_COMPARE_WITH_TIMEOUT(mMessages->mMessages.size(), 1, kToldWithinMs);
            QTest::qWait(kQuietWatchMs);
            QCOMPARE(mMessages->mMessages, QStringList{QStringLiteral("Servo ID 4 did not answer; Read Pose stopped there.")});
        } else {
            QSlider *slider = win->ServoSL(1);
            QVERIFY(GiveFocus(slider));
            KeyToWindow(slider, QEvent::KeyPress, Qt::Key_Right);
            KeyToWindow(slider, QEvent::KeyPress, Qt::Key_Control, false, Qt::ControlModifier);
            KeyToWindow(slider, QEvent::KeyPress, Qt::Key_W, false, Qt::ControlModifier);
            QTRY_VERIFY(!PoseWin::IsOpen());
            TellsThePulledAdapterOnce();
        }
    }

    // A key held on a slider whose repeats stop with no release (the release
    // went elsewhere): the pulled adapter, noticed while it repeats, waits,
    // and is told soon after the repeats stop, once.
    void aKeyThatNoLongerRepeatsHoldsNothing()
    {
        QSlider *slider = ConnectedPoseEditor({2})->ServoSL(1);
        QVERIFY(GiveFocus(slider));
        KeyToWindow(slider, QEvent::KeyPress, Qt::Key_Right);
        mBus->unplug();
        // Repeats as the platform makes them, on past the link's end.
        QElapsedTimer repeating;
        repeating.start();
        bool down = false;
        while (!down || repeating.elapsed() < kRepeatProofMs + kQuietWatchMs) {
            QVERIFY2(down || repeating.elapsed() < kPatienceMs, "the link stayed up");
            QTest::qWait(50);
            KeyToWindow(slider, QEvent::KeyPress, Qt::Key_Right, true);
            if (!down && !Globals().Link->IsConnected()) {
                down = true;
                repeating.restart();
            }
        }
        QVERIFY2(mMessages->mMessages.isEmpty(), "told while the key repeats");
        QElapsedTimer letGo;
        letGo.start();
        QTRY_COMPARE_WITH_TIMEOUT(mMessages->mMessages.size(), 1, kRepeatProofMs + kToldWithinMs);
        QVERIFY(letGo.elapsed() >= kRepeatProofMs - kPollSlackMs);
        QTest::qWait(kQuietWatchMs);
        QCOMPARE(mMessages->mMessages,
                 QStringList{QStringLiteral("The serial port %1 is gone; the link is down.").arg(mBus->slavePath())});
    }

private:
    // How long a message's box stays up.
    static constexpr int kReadingMs = 300;
    // Why the sound of a playback's step is not heard.
    static inline const QString kUnheard =
        QStringLiteral("step.wav cannot be played: no audio output device was found.");

    void StartWatched(const QMap<quint8, qint16> &servos)
    {
        StartOnBus(servos);
        mMessages->mBoxOpenMs = kReadingMs;
    }

    static QString Why(const QString &why)
    {
        return why == QLatin1String("link down") ? Localize::kRobotNotConnected() : kMoveTimeRefusal;
    }

    // ID 3's row alone checked, Auto on, and a move it cannot send: the link
    // down (Auto left on from a link that was up), or the time field "abc".
    PoseWin *AutoOnForId3(const QString &why)
    {
        PoseWin *win = nullptr;
        if (why == QLatin1String("link down")) {
            win = PoseWin::Instance();
            for (int slot = 0; slot < 24; ++slot)
                win->ServoCB(slot)->setChecked(slot == 2);
            win->AutoApply->setChecked(true);
        } else {
            win = ConnectedPoseEditor({3});
            win->AutoApply->click();
            if (!Arrived(1))
                qWarning("Auto sent no torque");
            mBus->clearPackets();
            win->mvtEF->setCurrentText(QStringLiteral("abc"));
        }
        win->Timer1.stop();
        return win;
    }

    // How long a held key counts after its last repeat.
    static constexpr int kRepeatProofMs = 1000;
    // A message raised once nothing is held is told within this.
    static constexpr int kToldWithinMs = 1000;
    // How early a held key may be let go of than its proof says: the
    // platform's clock and the test's differ by a poll or so.
    static constexpr int kPollSlackMs = 50;

    // The move-time list, opened by a click on the field's arrow.
    static QWidget *OpenMoveTimeList(PoseWin *win)
    {
        QComboBox *times = win->mvtEF;
        const QPoint arrow(times->width() - 6, times->height() / 2);
        Press(times, arrow);
        Release(times, arrow);
        return QApplication::activePopupWidget();
    }

    // The pop-up open now, closed by a press outside Kestrova whose release
    // goes to the other application.
    void CloseByClickOutside()
    {
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        PressOutside(popup);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    // The adapter pulled: told within a second of the link going down, and
    // once.
    void TellsThePulledAdapterOnce()
    {
        const QString gone = QStringLiteral("The serial port %1 is gone; the link is down.").arg(mBus->slavePath());
        mBus->unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!Globals().Link->IsConnected(), kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(mMessages->mMessages.size(), 1, kToldWithinMs);
        QTest::qWait(kQuietWatchMs);
        QCOMPARE(mMessages->mMessages, QStringList{gone});
    }

    // A point of `area` where no control lies.
    static QPoint BlankPointOf(const QWidget *area)
    {
        for (int y = 4; y < area->height(); y += 4) {
            for (int x = 4; x < area->width(); x += 4) {
                if (!area->childAt(x, y))
                    return {x, y};
            }
        }
        return {};
    }

    // A row whose release never came leaves the platform's record of the
    // buttons held; the user's next release, anywhere in Kestrova, ends it
    // for the rows after it.
    static void ForgetLostRelease()
    {
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            return;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible()) {
                MouseToWindow(window, QPoint(1, 1), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
                return;
            }
        }
    }

    // The right arrow key on the slider, pressed (or repeated) or released.
    static void SendKey(QSlider *slider, QEvent::Type type, bool repeated)
    {
        QKeyEvent key(type, Qt::Key_Right, Qt::NoModifier, QString(), repeated);
        QApplication::sendEvent(slider, &key);
    }

    void CheckToldWithNothingHeld()
    {
        for (Qt::MouseButtons held : std::as_const(mMessages->mButtonsHeld))
            QVERIFY2(held == Qt::NoButton, "told while a mouse button is held");
        for (int open : std::as_const(mMessages->mBoxesOpen))
            QVERIFY2(open == 0, "told over another box");
    }
};

QTEST_MAIN(TestHeldInput)
#include "tst_heldinput.moc"
