// The transparent scroll area: what lies under it shows through, and its content scrolls
// vertically at the area's width, with a scroll bar or, for a strip, without one.
#include "core/ui/TransparentScrollArea.h"

#include "support/Screenshots.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A panel painting one colour behind whatever it holds.
class Panel final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(200, 40, 40));
    }
};

TEST(TransparentScrollArea, ThePanelShowsThroughAndTheContentScrollsAtItsWidth)
{
    Panel panel;
    panel.resize(200, 120);
    auto *layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setMinimumSize(50, 400);
    QScrollArea *scroll = transparentScrollArea(content, &panel);
    layout->addWidget(scroll);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    EXPECT_EQ(scroll->widget(), content);
    EXPECT_EQ(scroll->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(content->width(), scroll->viewport()->width());
    EXPECT_FALSE(content->autoFillBackground());
    EXPECT_EQ(TestSupport::pixel(&panel, QPoint(20, 60)), QColor(200, 40, 40));
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    // A strip shows no bar at all and still scrolls.
    auto *row = new QWidget;
    row->setMinimumSize(50, 400);
    QScrollArea *strip = transparentScrollArea(row, &panel, ScrollBars::hidden);
    EXPECT_EQ(strip->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(strip->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(row->autoFillBackground());
}

} // namespace
