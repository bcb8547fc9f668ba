#pragma once

#include <QAbstractSlider>
#include <QCursor>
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

// What the platform queued before an event it delivers now (a window shown
// and activated, the pointer entering it) reaches the application first,
// as it would in order; the test's own input does not overtake it.
inline void DeliverQueued() { QCoreApplication::processEvents(); }

inline void Press(const QWidget *widget, QPoint position)
{
    DeliverQueued();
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
inline void KeyToWindow(const QWidget *widget, QEvent::Type type, Qt::Key key, bool repeated = false,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    qt_handleKeyEvent(WindowOf(widget), type, key, modifiers, QString(), repeated);
    QCoreApplication::processEvents();
}

// The widget given the focus, in its window made the active one: a key
// reaches no other widget. True once it has the focus.
inline bool GiveFocus(QWidget *widget)
{
    widget->activateWindow();
    widget->setFocus();
    return QTest::qWaitForWindowActive(widget->window()) && widget->hasFocus();
}

// A mouse event as the platform reports it to a window, with the buttons it
// says are down. QTest's own helpers keep a record of the buttons they
// pressed; this keeps none, so a press may go without its release, as when
// the release goes to another application.
inline void MouseToWindow(QWindow *window, QPoint local, QEvent::Type type, Qt::MouseButton button,
                          Qt::MouseButtons down)
{
    // Far apart in time: no two presses make a double click.
    static int timestamp = 1 << 30;
    timestamp += 10000;
    DeliverQueued();
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), down, button, type, Qt::NoModifier, timestamp);
    QCoreApplication::processEvents();
}

// A press on the desktop or another application's window while a pop-up of
// Kestrova's is open: the pop-up's grab brings the press to it, outside its
// own area; its release goes to the other application.
inline void PressOutside(const QWidget *popup)
{
    MouseToWindow(WindowOf(popup), QPoint(-40, -40), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
}

// The pointer moved by the platform's cursor, off every window and then to
// `global`: the window it comes to gets the platform's enter event.
inline void PointerEnters(QPoint global)
{
    QCursor::setPos(-10000, -10000);
    QCoreApplication::processEvents();
    QCursor::setPos(global);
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
