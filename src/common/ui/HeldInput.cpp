#include "common/ui/HeldInput.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

bool IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

// The same physical key in its press and its release, whatever the
// modifiers made of it in between.
int KeyIdentity(const QKeyEvent *event)
{
    return event->nativeScanCode() != 0 ? -int(event->nativeScanCode()) : event->key();
}

bool IsPopupWindow(const QObject *object)
{
    return object->isWindowType() && static_cast<const QWindow *>(object)->type() == Qt::Popup;
}

} // namespace

HeldInput::HeldInput(QObject *application)
{
    if (application)
        application->installEventFilter(this);
    mClock.start();
}

bool HeldInput::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Only what the platform delivers to a window tells what it holds:
        // what Qt passes on to widgets, or makes up for them (a hover during
        // a drag), carries no buttons of its own.
        if (event->spontaneous() && watched->isWindowType() && event->isSinglePointEvent())
            FollowPointer(static_cast<QWindow *>(watched), event);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        FollowKey(watched, static_cast<const QKeyEvent *>(event));
        break;
    case QEvent::Hide:
        if (watched == mButtonsTaker)
            ForgetButtons();
        // A pop-up held the keyboard while it was open: the release of a
        // key pressed before it went to the pop-up.
        if (IsPopupWindow(watched))
            mKeys.clear();
        [[fallthrough]];
    case QEvent::FocusOut:
        mKeys.removeIf([watched](QHash<int, HeldKey>::iterator held) { return held->taker == watched; });
        break;
    case QEvent::ApplicationStateChange:
        // Another application may take the release.
        ForgetButtons();
        mKeys.clear();
        break;
    default:
        break;
    }
    return false;
}

void HeldInput::FollowPointer(QWindow *window, const QEvent *event)
{
    const Qt::MouseButtons buttons = static_cast<const QSinglePointEvent *>(event)->buttons();
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        mButtons = buttons;
        mButtonsTaker = window;
        return;
    }
    // A release, move, enter or hover shows which buttons are still down;
    // none of them makes a button held that no press here made held.
    mButtons &= buttons;
}

void HeldInput::FollowKey(QObject *watched, const QKeyEvent *event)
{
    if (IsModifierKey(event->key()))
        return;
    const int identity = KeyIdentity(event);
    if (event->isAutoRepeat()) {
        // A repeat (a release paired with it too) shows the key still down.
        if (const auto held = mKeys.find(identity); held != mKeys.end())
            held->lastSeenMs = mClock.elapsed();
        return;
    }
    if (event->type() == QEvent::KeyRelease) {
        mKeys.remove(identity);
        return;
    }
    // The platform delivers a press to a window, which passes it on to its
    // focus widget: that widget takes it. A press a widget ignores goes on
    // to its parent, which does not.
    if (watched->isWindowType())
        mKeys.remove(identity);
    else if (watched->isWidgetType() && !mKeys.contains(identity))
        mKeys.insert(identity, {static_cast<QWidget *>(watched), mClock.elapsed()});
}

void HeldInput::ForgetButtons()
{
    mButtons = Qt::NoButton;
    mButtonsTaker.clear();
}

void HeldInput::ForgetUnprovenKeys()
{
    const qint64 now = mClock.elapsed();
    mKeys.removeIf([now](QHash<int, HeldKey>::iterator held) {
        const QWidget *taker = held->taker;
        return !taker || !taker->isVisible() || !taker->hasFocus() || now - held->lastSeenMs > kRepeatProofMs;
    });
}

bool HeldInput::AnyHeld()
{
    // A release that a modal box kept from its window still reached the
    // application's own record of the buttons.
    mButtons &= QGuiApplication::mouseButtons();
    if (!mButtonsTaker || !mButtonsTaker->isVisible())
        ForgetButtons();
    ForgetUnprovenKeys();
    return mButtons != Qt::NoButton || !mKeys.isEmpty();
}
