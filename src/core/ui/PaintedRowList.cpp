/*
 * Applies fixed settings to a list view; uniform item sizes let the view take one row's size for
 * the rest, so the delegate must give each row the same height.
 */
#include "core/ui/PaintedRowList.h"

#include <QListView>

void PaintedRowList::setUp(QListView &list)
{
    list.setUniformItemSizes(true);
    list.setFrameShape(QFrame::NoFrame);
    list.setSelectionMode(QAbstractItemView::NoSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setFocusPolicy(Qt::NoFocus);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setAutoFillBackground(false);
    // The viewport is a widget of its own with its own fill, so clearing the list's is not enough.
    list.viewport()->setAutoFillBackground(false);
}
