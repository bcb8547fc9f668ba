#pragma once

#include <QWidget>

class QToolButton;

// A pair of small arrow buttons, up above down, that never take the
// keyboard focus; holding an arrow repeats it.
class UpDownArrows : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget *parent = nullptr);

    QToolButton *UpButton() const { return mUp; }
    QToolButton *DownButton() const { return mDown; }

signals:
    void Up();
    void Down();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *mUp;
    QToolButton *mDown;
};
