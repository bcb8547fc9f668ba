#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

// Which mouse buttons and keys the user holds in Kestrova, as far as the
// events since their press still prove it. A press whose release goes to
// another application, or to a window already gone, is never followed by a
// release here; counted as held, it would keep every message waiting for
// the rest of the session. So a press counts only while nothing since has
// shown that its release may no longer come.
//
// A mouse button counts while its release can still reach Kestrova: a
// release, or a move, enter or hover without it, ends it at once; so does
// the window or pop-up that took the press closing, and the application
// losing or regaining activation (the press was made before, its release may
// go elsewhere).
//
// A key counts while the widget that took its press is shown and keeps the
// focus (its release goes to the focus), no pop-up has closed since (one that
// opened took the keyboard, and its release), and the key was pressed or
// repeated within the last second: a held key that repeats nothing steps
// nothing, so no message needs to wait for it. A modifier held alone never
// counts: it steps or repeats nothing, and a box that takes its release
// leaves no control held.
class HeldInput final : public QObject
{
public:
    // Watches the whole application's events from now on: a key or button
    // already held then is not seen.
    explicit HeldInput(QObject *application);

    bool AnyHeld();

    // How long a held key goes on counting after its press or last repeat.
    static constexpr qint64 kRepeatProofMs = 1000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HeldKey
    {
        QPointer<QWidget> taker;
        qint64 lastSeenMs = 0;
    };

    void FollowPointer(QWindow *window, const QEvent *event);
    void FollowKey(QObject *watched, const QKeyEvent *event);
    void ForgetButtons();
    // The keys that no longer reach their taker, or are no longer repeated.
    void ForgetUnprovenKeys();

    Qt::MouseButtons mButtons;
    QPointer<QWindow> mButtonsTaker;
    // Each held key by its physical identity.
    QHash<int, HeldKey> mKeys;
    QElapsedTimer mClock;
};
