#include "rm4/editor/AnchoredPlacement.h"

#include <QWidget>

namespace {

// One axis: where the control starts and how long it is.
std::pair<int, int> Follow(int start, int length, int grown, bool nearEdge, bool farEdge)
{
    if (nearEdge && farEdge)
        return {start, length + grown};
    if (farEdge)
        return {start + grown, length};
    return {start, length};
}

} // namespace

void AnchoredPlacement::Place(QWidget *widget, QRect rect, int edges)
{
    int parent = -1;
    for (int i = int(mItems.size()) - 1; i >= 0; --i) {
        if (mItems[i].Widget == widget->parentWidget()) {
            parent = i;
            break;
        }
    }
    mItems.append({widget, rect, edges, parent, rect});
    widget->setGeometry(rect);
}

void AnchoredPlacement::Apply(QSize size)
{
    for (Item &item : mItems) {
        const QSize design = item.Parent < 0 ? mDesignSize : mItems[item.Parent].Design.size();
        const QSize now = item.Parent < 0 ? size : mItems[item.Parent].Now.size();
        const auto [x, w] = Follow(item.Design.x(), item.Design.width(),
                                   now.width() - design.width(), item.Edges & Left,
                                   item.Edges & Right);
        const auto [y, h] = Follow(item.Design.y(), item.Design.height(),
                                   now.height() - design.height(), item.Edges & Top,
                                   item.Edges & Bottom);
        item.Now = QRect(x, y, w, h);
        item.Widget->setGeometry(item.Now);
    }
}
