#include "pose/UpDownArrows.h"

#include <QToolButton>

namespace {

QToolButton *MakeArrow(Qt::ArrowType type, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(type);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    return button;
}

} // namespace

UpDownArrows::UpDownArrows(int index, QWidget *parent)
    : QWidget(parent), mIndex(index), mUp(MakeArrow(Qt::UpArrow, this)),
      mDown(MakeArrow(Qt::DownArrow, this))
{
    setFocusPolicy(Qt::NoFocus);
    connect(mUp, &QToolButton::clicked, this, [this] { emit Up(mIndex); });
    connect(mDown, &QToolButton::clicked, this, [this] { emit Down(mIndex); });
}

void UpDownArrows::resizeEvent(QResizeEvent *)
{
    const int half = height() / 2;
    mUp->setGeometry(0, 0, width(), half);
    mDown->setGeometry(0, half, width(), height() - half);
}
