#include "pose/RobotPicture.h"

#include "common/ProjectImages.h"
#include "pose/RobotLeaderLines.h"

#include <QPainter>
#include <QPen>

namespace {

// The picture is drawn at half its size into the canvas.
const QRect kPictureSource(0, 0, 600, 800);
constexpr int kLineWidth = 3;

} // namespace

RobotPicture::RobotPicture(std::function<int(int slot)> labelTop, QWidget *parent)
    : QWidget(parent), mLabelTop(std::move(labelTop))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

std::array<int, kServoSlotCount> RobotPicture::StartHeights() const
{
    std::array<int, kServoSlotCount> heights{};
    for (int slot = 0; slot < kServoSlotCount; ++slot)
        heights[std::size_t(slot)] = LeaderLineStartY(mLabelTop(slot), y());
    return heights;
}

void RobotPicture::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    rbcv_Paint(g);
}

void RobotPicture::rbcv_Paint(QPainter &g)
{
    // A missing picture leaves the canvas empty but the lines still show
    // which row drives which joint.
    const QImage robot = ProjectImages::robot();
    if (!robot.isNull())
        g.drawImage(rect(), robot, kPictureSource);
    QPen pen(QColor(255, 0, 0));
    pen.setWidth(kLineWidth);
    pen.setCapStyle(Qt::SquareCap);
    g.setPen(pen);
    g.drawLines(RobotLeaderLines(StartHeights(), width()));
}
