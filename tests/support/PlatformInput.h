#pragma once

#include <QAbstractSlider>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>
#include <QWindow>
#include <QtTest>

// Mouse and key input as the platform delivers it, through the widget's
// window rather than straight to the widget: the application knows which
// buttons are held, the widget pressed takes the release wherever it comes,
// and a modal box open meanwhile takes it instead.
namespace PlatformInput {

inline QWindow *WindowOf(const QWidget *widget) { return widget->window()->windowHandle(); }

inline QPoint InWindow(const QWidget *widget, QPoint position)
{
    return widget->mapTo(widget->window(), position);
}

inline void Press(const QWidget *widget, QPoint position)
{
    QTest::mousePress(WindowOf(widget), Qt::LeftButton, {}, InWindow(widget, position));
}

inline void Release(const QWidget *widget, QPoint position)
{
    QTest::mouseRelease(WindowOf(widget), Qt::LeftButton, {}, InWindow(widget, position));
}

inline void Move(const QWidget *widget, QPoint position)
{
    QTest::mouseMove(WindowOf(widget), InWindow(widget, position));
}

// A key pressed (or repeated) or released as the platform delivers it: to
// the widget's window, which passes it on to its focus widget.
inline void KeyToWindow(const QWidget *widget, QEvent::Type type, Qt::Key key, bool repeated = false)
{
    qt_handleKeyEvent(WindowOf(widget), type, key, Qt::NoModifier, QString(), repeated);
    QCoreApplication::processEvents();
}

inline void Click(const QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    Press(widget, centre);
    Release(widget, centre);
}

// Where the style draws a slider's handle.
inline QRect HandleOf(const QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_All;
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.tickPosition = slider->tickPosition();
    option.upsideDown = slider->invertedAppearance() != (slider->layoutDirection() == Qt::RightToLeft);
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
}

// Presses a horizontal slider's handle and drags it `steps` times a few
// pixels to the right, each move followed by a wait longer than auto-apply's
// 10 ms; the button stays held. Returns where the mouse is.
inline QPoint DragHandle(const QSlider *slider, int steps)
{
    QPoint at = HandleOf(slider).center();
    Press(slider, at);
    for (int step = 0; step < steps; ++step) {
        at.rx() += 4;
        Move(slider, at);
        QTest::qWait(30);
    }
    return at;
}

// A point on a horizontal slider's groove, just right of its handle.
inline QPoint BesideHandle(const QSlider *slider)
{
    const QRect handle = HandleOf(slider);
    return {qMin(handle.right() + 8, slider->width() - 2), handle.center().y()};
}

} // namespace PlatformInput
