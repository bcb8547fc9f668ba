#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QPainter;

// A transparent canvas that draws a picture at its top-left corner, under
// whatever its owner paints or places on it.
class PictureCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit PictureCanvas(QWidget *parent = nullptr);

    const QImage &Backdrop() const { return mBackdrop; }
    void SetBackdrop(const QImage &picture);

    // Painted before the picture, so the picture lies over it.
    std::function<void(QPainter &)> PaintUnder;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage mBackdrop;
};
