#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

// Places controls at fixed design rectangles and keeps them anchored to the
// edges of their parent as it changes size: anchored to one edge a control
// keeps its distance to it, anchored to two opposite edges it stretches.
class AnchoredPlacement
{
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    // The design size of the top-level parent (every page of a panel).
    explicit AnchoredPlacement(QSize designSize) : mDesignSize(designSize) {}

    // rect is in the coordinates of the widget's parent, as designed. A
    // parent placed here before follows its own anchors first.
    void Place(QWidget *widget, QRect rect, int edges);

    // Lays everything out for the top-level parent's present size.
    void Apply(QSize size);

private:
    struct Item
    {
        QWidget *Widget;
        QRect Design;
        int Edges;
        int Parent;  // index of the placed parent, -1 for the top level
        QRect Now;
    };

    QSize mDesignSize;
    QList<Item> mItems;
};
