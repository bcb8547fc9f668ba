#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Watches one window for SingleInstance: keeps its open flag in step with the
// window and reports its closing, at the close itself rather than at the
// deferred delete that follows, so a closed window is gone at once.
class WindowLifecycle final : public QObject
{
public:
    using FlagSetter = std::function<void(bool)>;

    // Makes `window` delete itself on close and starts watching it.
    static void Attach(QWidget *window, FlagSetter setOpenFlag, std::function<void()> onClosed);

    ~WindowLifecycle() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowLifecycle(QWidget *window, FlagSetter setOpenFlag, std::function<void()> onClosed);
    void Closed();

    FlagSetter mSetOpenFlag;
    std::function<void()> mOnClosed;
    bool mClosed = false;
};
