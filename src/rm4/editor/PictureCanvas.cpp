/*
 * Keeps one picture and repaints it at the widget's origin, unscaled, over whatever the PaintUnder
 * callback has drawn.
 */
#include "rm4/editor/PictureCanvas.h"

#include <QPainter>

PictureCanvas::PictureCanvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureCanvas::SetBackdrop(const QImage &picture)
{
    mBackdrop = picture;
    update();
}

void PictureCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Calling an unset std::function would throw.
    if (PaintUnder)
        PaintUnder(painter);
    if (!mBackdrop.isNull())
        painter.drawImage(0, 0, mBackdrop);
}
