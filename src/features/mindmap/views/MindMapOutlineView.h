#pragma once

#include "features/mindmap/MindMapOutline.h"
#include "platform/CoalescedWork.h"

#include <QWidget>

class MindMapViewModel;
class QScrollArea;

// The outline tab of the mind-map panel: one row per visible node (flattenOutline of the open
// map), indented 16 a level, with a chevron that folds a branch (a dot for a leaf), the title, a
// notes mark and a plus that adds a child. A click on a row selects its node. One painted list,
// so a large map costs one paint of the rows in view.
class MindMapOutlineView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal rowHeight = 26;

    explicit MindMapOutlineView(MindMapViewModel &viewModel, QWidget *parent = nullptr);

    const QList<MindMapOutlineItem> &items() const { return m_items; }
    QRectF rowRect(int index) const; // in the list's coordinates
    QRectF chevronRect(int index) const;
    QRectF addRect(int index) const;
    QWidget *list() const { return m_list; }

    void refresh();

private:
    friend class MindMapOutlineList;
    void paintList(QPainter &painter, const QRect &exposed) const;
    void clickList(QPointF position);

    MindMapViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    QList<MindMapOutlineItem> m_items;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
};
