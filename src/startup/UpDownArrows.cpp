/*
 * Stacks two auto-repeating tool buttons, passes their clicks on as Up and Down, and refits them
 * whenever the widget is resized.
 */
#include "startup/UpDownArrows.h"

#include <QToolButton>

namespace {

QToolButton *ArrowButton(QWidget *parent, Qt::ArrowType arrow)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    return button;
}

} // namespace

UpDownArrows::UpDownArrows(QWidget *parent)
    : QWidget(parent), mUp(ArrowButton(this, Qt::UpArrow)), mDown(ArrowButton(this, Qt::DownArrow))
{
    setFocusPolicy(Qt::NoFocus);
    connect(mUp, &QToolButton::clicked, this, &UpDownArrows::Up);
    connect(mDown, &QToolButton::clicked, this, &UpDownArrows::Down);
}

void UpDownArrows::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    mUp->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: at a height of 21 the upper gets 10 and the lower 11.
    mDown->setGeometry(0, half, width(), height() - half);
}
