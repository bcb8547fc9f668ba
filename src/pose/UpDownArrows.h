#pragma once

#include <QWidget>

class QToolButton;

// A pair of small arrow buttons stacked in one narrow control: the upper one
// reports Up, the lower one Down. It never takes the keyboard focus.
class UpDownArrows : public QWidget
{
    Q_OBJECT
public:
    UpDownArrows(int index, QWidget *parent);

    int Index() const { return mIndex; }
    QToolButton *UpButton() const { return mUp; }
    QToolButton *DownButton() const { return mDown; }

signals:
    void Up(int index);
    void Down(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int mIndex;
    QToolButton *mUp;
    QToolButton *mDown;
};
