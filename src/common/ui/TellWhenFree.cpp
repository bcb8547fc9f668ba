#include "common/ui/TellWhenFree.h"

#include "common/seams/UserMessages.h"
#include "common/ui/HeldInput.h"

#include <QApplication>
#include <QElapsedTimer>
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

class FreeMomentTeller final : public QObject
{
public:
    static FreeMomentTeller &Get();

    void Tell(QWidget *parent, const QString &text, bool beep);
    bool Busy();

private:
    explicit FreeMomentTeller(QObject *parent);

    struct Waiting
    {
        QPointer<QWidget> parent;
        bool hasParent = false;
        QString text;
        bool beep = false;
    };

    void Poll();
    void Show(QWidget *parent, const QString &text, bool beep);

    QList<Waiting> mWaiting;
    HeldInput mHeld;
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

FreeMomentTeller::FreeMomentTeller(QObject *parent) : QObject(parent), mHeld(parent)
{
    mPoll.setInterval(kPollMs);
    connect(&mPoll, &QTimer::timeout, this, &FreeMomentTeller::Poll);
}

bool FreeMomentTeller::Busy()
{
    return mHeld.AnyHeld() || QApplication::activeModalWidget() || QApplication::activePopupWidget();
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
