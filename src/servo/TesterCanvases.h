#pragma once

#include "rm4/editor/PictureCanvas.h"

#include <QTimer>

#include <functional>

// One LED of the photographed tester: lit, it shows the LED picture; dark,
// nothing, so the photograph shows through.
class ledcv final : public PictureCanvas
{
    Q_OBJECT
public:
    ledcv(QWidget *parent, int index);

    // Lights or darkens the LED and remembers it in mON.
    void SetOn(bool on);
    // Shows or hides the picture without touching mON (the blink).
    void ShowLit(bool lit);
    bool IsShowingLit() const;

    const int mIndex;
    bool mON = false;
};

// A button of the photograph: its released picture while up, nothing while
// pressed. The press handler answers whether it takes the press; a taken
// press gets the drag handler about every tick while held, whether or not
// the pointer moves, and the release handler once.
class PictureButton final : public PictureCanvas
{
    Q_OBJECT
public:
    PictureButton(QWidget *parent, const QImage &released);

    void ShowReleased(bool released);
    bool IsShowingReleased() const;

    std::function<bool()> mMouseDown;
    std::function<void()> mMouseDrag;
    std::function<void()> mMouseUp;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage mReleased;
    QTimer mHeld;
    bool mTaken = false;
};
