#include "common/ui/TellWhenFree.h"

#include "common/seams/UserMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// How often a waiting message looks whether the user has let go.
constexpr int kPollMs = 10;
// How long nothing must be held before it is told: the last step of a
// gesture may still be on its way (auto-apply acts 10 ms after a change),
// and what it raises belongs to the message already waiting.
constexpr int kSettleMs = 30;

// A modifier held alone holds no message back: it steps or repeats nothing,
// and a box that takes its release leaves no control held (a modifier is
// read at the moment it matters).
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

class FreeMomentTeller final : public QObject
{
public:
    static FreeMomentTeller &Get();

    void Tell(QWidget *parent, const QString &text, bool beep);
    bool Busy();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FreeMomentTeller(QObject *parent);

    struct Waiting
    {
        QPointer<QWidget> parent;
        bool hasParent = false;
        QString text;
        bool beep = false;
    };

    void FollowKeys(QObject *watched, const QEvent *event);
    void Poll();
    void Show(QWidget *parent, const QString &text, bool beep);

    QList<Waiting> mWaiting;
    // Each held key and the object that took its press: a key whose taker
    // lost the focus (or went away) no longer goes to it.
    using HeldKeys = QHash<int, QPointer<QObject>>;
    HeldKeys mHeldKeys;
    bool mShowing = false;
    QString mShownText;
    QTimer mPoll;
    QElapsedTimer mFree;
};

FreeMomentTeller &FreeMomentTeller::Get()
{
    static QPointer<FreeMomentTeller> teller;
    if (!teller)
        teller = new FreeMomentTeller(QCoreApplication::instance());
    return *teller;
}

FreeMomentTeller::FreeMomentTeller(QObject *parent) : QObject(parent)
{
    if (parent)
        parent->installEventFilter(this);
    mPoll.setInterval(kPollMs);
    connect(&mPoll, &QTimer::timeout, this, &FreeMomentTeller::Poll);
}

bool FreeMomentTeller::eventFilter(QObject *watched, QEvent *event)
{
    FollowKeys(watched, event);
    return false;
}

void FreeMomentTeller::FollowKeys(QObject *watched, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->isAutoRepeat() || IsModifierKey(key->key()))
            return;
        const int identity = KeyIdentity(key);
        if (event->type() == QEvent::KeyRelease)
            mHeldKeys.remove(identity);
        else if (!mHeldKeys.contains(identity)) // a press passed on to a parent
            mHeldKeys.insert(identity, watched);
        return;
    }
    case QEvent::FocusOut:
        mHeldKeys.removeIf([watched](HeldKeys::iterator held) { return held.value() == watched; });
        return;
    case QEvent::ApplicationStateChange:
        // The release of a key held as the application loses the keyboard
        // goes to another application.
        if (QGuiApplication::applicationState() != Qt::ApplicationActive)
            mHeldKeys.clear();
        return;
    default:
        return;
    }
}

bool FreeMomentTeller::Busy()
{
    mHeldKeys.removeIf([](HeldKeys::iterator held) { return held.value().isNull(); });
    return QGuiApplication::mouseButtons() != Qt::NoButton || !mHeldKeys.isEmpty()
           || QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

void FreeMomentTeller::Tell(QWidget *parent, const QString &text, bool beep)
{
    if (mShowing && text == mShownText)
        return;
    for (const Waiting &waiting : std::as_const(mWaiting)) {
        if (waiting.text == text)
            return;
    }
    if (!mShowing && mWaiting.isEmpty() && !Busy()) {
        Show(parent, text, beep);
        return;
    }
    mWaiting.append({parent, parent != nullptr, text, beep});
    mFree.invalidate();
    mPoll.start();
}

void FreeMomentTeller::Poll()
{
    mWaiting.removeIf([](const Waiting &waiting) { return waiting.hasParent && !waiting.parent; });
    if (mWaiting.isEmpty()) {
        mPoll.stop();
        return;
    }
    if (mShowing || Busy()) {
        mFree.invalidate();
        return;
    }
    if (!mFree.isValid()) {
        mFree.start();
        return;
    }
    if (mFree.elapsed() < kSettleMs)
        return;
    // One box after another, each once the one before has closed.
    while (!mWaiting.isEmpty() && !mShowing && !Busy()) {
        const Waiting waiting = mWaiting.takeFirst();
        if (!waiting.hasParent || waiting.parent)
            Show(waiting.parent, waiting.text, waiting.beep);
    }
    mFree.invalidate();
}

void FreeMomentTeller::Show(QWidget *parent, const QString &text, bool beep)
{
    mShowing = true;
    mShownText = text;
    UserMessages &messages = UserMessages::Current();
    if (beep)
        messages.Beep();
    messages.ShowMessage(parent, text);
    mShowing = false;
    mShownText.clear();
}

} // namespace

void TellWhenFree(QWidget *parent, const QString &text, bool beep)
{
    FreeMomentTeller::Get().Tell(parent, text, beep);
}

void WatchHeldInput()
{
    FreeMomentTeller::Get();
}
