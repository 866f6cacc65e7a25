/*
 * Tests how a DrawerHost slides a drawer over its content and away again. One progress value from
 * 0 to 1 drives both the position and the opacity of the drawer. Tests either wait for the
 * animation, jump to its end with finishAnimations(), or hold it halfway.
 */
#include "core/ui/DrawerHost.h"

#include "support/Waiting.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QTest>
#include <QVariantAnimation>
#include <QWidget>

#include <gtest/gtest.h>

using TestSupport::waitFor;

namespace {

struct Page
{
    std::unique_ptr<QWidget> area = std::make_unique<QWidget>();
    QWidget *content = new QWidget(area.get());
    // The drawer takes the area's width less 240, kept between 420 and 580: 900 gives 660 and so
    // 580, while 700 gives 460.
    DrawerHost *host = new DrawerHost(
        area.get(), content, [](int width) { return std::clamp(width - 240, 420, 580); });
    Page()
    {
        area->resize(900, 600);
        area->show();
    }
};

TEST(DrawerHost, SlidesTheDrawerInAtTheRightEdgeAndOutAgain)
{
    Page page;
    int dimClicks = 0;
    QList<int> widths;
    page.host->onDimClicked = [&] { ++dimClicks; };
    page.host->onDrawerWidthChanged = [&](QWidget *, int width) { widths.append(width); };
    EXPECT_EQ(page.content->geometry(), page.area->rect());
    EXPECT_FALSE(page.host->dimLayer()->isVisible());

    // The host takes the drawer over and deletes it later; the QPointer lets the test see that
    // happen.
    QPointer<QWidget> drawer = new QWidget;
    page.host->present(drawer);
    EXPECT_TRUE(page.host->isShown());
    EXPECT_EQ(drawer->parentWidget(), page.area.get());
    EXPECT_TRUE(page.host->dimLayer()->isVisible());
    EXPECT_TRUE(waitFor([&] { return page.host->progress() == 1.0; })); // 0.22 s
    EXPECT_EQ(drawer->geometry(), QRect(900 - 580, 0, 580, 600));
    // The width is reported once, not at each step of the slide.
    EXPECT_EQ(widths, QList<int> { 580 });

    page.area->resize(700, 500); // the width follows the area
    EXPECT_EQ(drawer->geometry(), QRect(700 - 460, 0, 460, 500));
    EXPECT_EQ(widths.last(), 460);
    EXPECT_EQ(page.content->geometry(), page.area->rect());

    QTest::mouseClick(page.host->dimLayer(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(dimClicks, 1);
    page.host->dismiss();
    EXPECT_FALSE(page.host->isShown());
    page.host->finishAnimations();
    EXPECT_FALSE(page.host->drawer());
    EXPECT_FALSE(page.host->dimLayer()->isVisible());
    EXPECT_TRUE(waitFor([&] { return drawer.isNull(); })); // deleted once out
}

TEST(DrawerHost, ANewDrawerReplacesOneStillSlidingOut)
{
    Page page;
    QPointer<QWidget> first = new QWidget;
    page.host->present(first);
    page.host->finishAnimations();
    // The slide out is left unfinished, so the first drawer is still on its way when the second
    // arrives.
    page.host->dismiss();
    QPointer<QWidget> second = new QWidget;
    page.host->present(second);
    EXPECT_EQ(page.host->drawer(), second.data());
    EXPECT_TRUE(waitFor([&] { return first.isNull(); }));
    page.host->finishAnimations();
    EXPECT_EQ(second->x(), 900 - 580);
}

TEST(DrawerHost, TheDrawerFadesWithItsSlide)
{
    Page page;
    QPointer<QWidget> drawer = new QWidget;
    page.host->present(drawer);
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(drawer->graphicsEffect());
    ASSERT_TRUE(fade);
    EXPECT_TRUE(fade->isEnabled());
    EXPECT_EQ(fade->opacity(), 0.0);
    // Halfway through the slide (held there), half faded in.
    auto *slide = page.host->findChild<QVariantAnimation *>();
    ASSERT_TRUE(slide);
    // Paused so that the clock cannot move the slide on between setting the time and the checks.
    slide->pause();
    slide->setCurrentTime(slide->duration() / 2);
    EXPECT_NEAR(page.host->progress(), 0.5, 0.01);
    // Half of the 580 wide drawer is in view, so its left edge is 290 from the right.
    EXPECT_EQ(drawer->x(), 900 - 290);
    EXPECT_DOUBLE_EQ(fade->opacity(), page.host->progress());
    slide->resume();
    page.host->finishAnimations();
    EXPECT_EQ(page.host->progress(), 1.0);
    EXPECT_FALSE(fade->isEnabled()); // fully in: drawn directly

    page.host->dismiss();
    // The same animation object also drives the way out, so it can be held halfway again.
    slide->pause();
    slide->setCurrentTime(slide->duration() / 2);
    EXPECT_TRUE(fade->isEnabled());
    EXPECT_NEAR(fade->opacity(), 0.5, 0.01);
}

} // namespace
