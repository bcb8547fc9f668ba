/*
 * Shows the tester's LEDs and buttons by swapping a backdrop between a picture and a null image,
 * and turns a left press into a gesture of press handler, timed drag calls and one release call.
 */
#include "servo/TesterCanvases.h"

#include "common/ProjectImages.h"

#include <QMouseEvent>

ledcv::ledcv(QWidget *parent, int index) : PictureCanvas(parent), mIndex(index)
{
    SetBackdrop(ProjectImages::LED());
}

void ledcv::SetOn(bool on)
{
    mON = on;
    ShowLit(on);
}

void ledcv::ShowLit(bool lit)
{
    SetBackdrop(lit ? ProjectImages::LED() : QImage());
    update();
}

bool ledcv::IsShowingLit() const { return !Backdrop().isNull(); }

PictureButton::PictureButton(QWidget *parent, const QImage &released)
    : PictureCanvas(parent), mReleased(released)
{
    SetBackdrop(released);
    // Integer division makes this 16 ms.
    mHeld.setInterval(1000 / 60);
    connect(&mHeld, &QTimer::timeout, this, [this] {
        if (mMouseDrag)
            mMouseDrag();
    });
}

void PictureButton::ShowReleased(bool released)
{
    SetBackdrop(released ? mReleased : QImage());
    update();
}

bool PictureButton::IsShowingReleased() const { return !Backdrop().isNull(); }

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // With no press handler, or one that refuses, mTaken stays false: the timer never starts and
    // the matching release does not reach mMouseUp.
    mTaken = mMouseDown && mMouseDown();
    if (mTaken)
        mHeld.start();
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !mTaken)
        return;
    mTaken = false;
    mHeld.stop();
    if (mMouseUp)
        mMouseUp();
}
