#pragma once

#include <QColor>
#include <QWidget>

// A colour swatch: a filled rectangle with a sunken three-pixel border that
// reports a press.
class LedSwatch : public QWidget
{
    Q_OBJECT

public:
    explicit LedSwatch(QWidget *parent = nullptr);

    QColor FillColor() const { return mFill; }
    void SetFillColor(const QColor &fill);

signals:
    void Pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor mFill = Qt::white;
};
