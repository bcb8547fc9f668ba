#pragma once

#include "common/GlobalState.h"

#include <QWidget>

#include <array>
#include <functional>

// The pose editor's picture of the robot with red leader lines from the
// servo rows beside it. The picture is fixed: it follows neither the sliders
// nor the check boxes, only where the rows' labels stand.
class RobotPicture : public QWidget
{
    Q_OBJECT
public:
    // `labelTop` gives a slot's angle label top in the coordinates of this
    // canvas's parent.
    RobotPicture(std::function<int(int slot)> labelTop, QWidget *parent);

    // The start heights of the leader lines as they are now.
    std::array<int, kServoSlotCount> StartHeights() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rbcv_Paint(QPainter &g);

    std::function<int(int slot)> mLabelTop;
};
