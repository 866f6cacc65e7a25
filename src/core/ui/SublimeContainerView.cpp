/*
 * Places the gutter and the scroll view by hand, without a QLayout, on each resize;
 * setShowLineNumbers only stores its flag, so layoutPanes must follow for it to show.
 */
#include "core/ui/SublimeContainerView.h"

#include "core/ui/SublimeLineNumberGutterView.h"
#include "core/ui/SublimeScrollView.h"

#include <algorithm>
#include <cmath>

SublimeContainerView::SublimeContainerView(
    SublimeLineNumberGutterView *gutter, SublimeScrollView *scrollView, QWidget *parent)
    : QWidget(parent)
    , m_gutterView(gutter)
    , m_scrollView(scrollView)
{
    gutter->setParent(this);
    scrollView->setParent(this);
    scrollView->raise();
}

void SublimeContainerView::layoutPanes()
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    // Rounded up to whole pixels, so a gutter of 41.2 gets 42 and loses nothing to the scroll
    // view.
    const int gutter = m_showLineNumbers ? int(std::ceil(m_gutterView->gutterWidth())) : 0;
    m_gutterView->setGeometry(0, 0, gutter, h);
    m_scrollView->setGeometry(gutter, 0, std::max(w - gutter, 0), h);
}

void SublimeContainerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanes();
}
