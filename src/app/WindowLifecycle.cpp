#include "app/WindowLifecycle.h"

#include "app/MenuBar1.h"

#include <QCloseEvent>
#include <QWidget>

void WindowLifecycle::Attach(QWidget *window, FlagSetter setOpenFlag,
                             std::function<void()> onClosed)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(
        new WindowLifecycle(window, std::move(setOpenFlag), std::move(onClosed)));
}

WindowLifecycle::WindowLifecycle(QWidget *window, FlagSetter setOpenFlag,
                                 std::function<void()> onClosed)
    : QObject(window), mSetOpenFlag(std::move(setOpenFlag)), mOnClosed(std::move(onClosed))
{
}

WindowLifecycle::~WindowLifecycle()
{
    // A window deleted without being closed still stops counting as open.
    if (!mClosed)
        Closed();
}

bool WindowLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != parent() || mClosed)
        return false;
    if (event->type() == QEvent::Show) {
        if (mSetOpenFlag)
            mSetOpenFlag(true);
        MenuBar1::Get().RefreshEnabling();
    } else if (event->type() == QEvent::Close) {
        // Let the window decide first (its own close handler runs here, once);
        // only an accepted close ends it.
        watched->event(event);
        if (event->isAccepted()) {
            Closed();
            MenuBar1::Get().RefreshEnabling();
        }
        return true;
    }
    return false;
}

void WindowLifecycle::Closed()
{
    mClosed = true;
    if (mSetOpenFlag)
        mSetOpenFlag(false);
    if (mOnClosed)
        mOnClosed();
}
