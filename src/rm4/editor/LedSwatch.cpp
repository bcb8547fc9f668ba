/*
 * Fills the widget with one colour, lays a dark and light border over it and turns a press into a
 * signal; a new colour only schedules the repaint.
 */
#include "rm4/editor/LedSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kBorder = 3;
const QColor kShadow(0x66, 0x66, 0x66);  // top and left
const QColor kLight(0x99, 0x99, 0x99);   // bottom and right
} // namespace

LedSwatch::LedSwatch(QWidget *parent) : QWidget(parent) {}

void LedSwatch::SetFillColor(const QColor &fill)
{
    mFill = fill;
    update();
}

void LedSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, mFill);
    painter.fillRect(QRect(0, 0, all.width(), kBorder), kShadow);
    painter.fillRect(QRect(0, 0, kBorder, all.height()), kShadow);
    painter.fillRect(QRect(0, all.height() - kBorder, all.width(), kBorder), kLight);
    // Starting below the top strip leaves the upper right corner dark, while the bottom strip has
    // already covered the lower left one.
    painter.fillRect(QRect(all.width() - kBorder, kBorder, kBorder, all.height() - kBorder), kLight);
}

void LedSwatch::mousePressEvent(QMouseEvent *event)
{
    if (isEnabled())
        emit Pressed();
    event->accept();
}
