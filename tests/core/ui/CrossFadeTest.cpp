/*
 * Checks that a change made through CrossFade::animate takes effect immediately while a picture of
 * the old state fades out above it. Each test builds an Area, a shown page filled by one red
 * Swatch, and recolours the swatch inside the callback. Marking the page with markArea comes
 * before animate, since an unmarked page gets no fade. Progress is then read from isFading, from
 * the pixels of the page and from the number of visible overlays.
 */
#include "core/ui/CrossFade.h"

#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using TestSupport::pixel;
using TestSupport::waitFor;

namespace {

// A control that fills itself with its colour and counts its clicks.
class Swatch final : public QWidget
{
public:
    using QWidget::QWidget;
    QColor colour = Qt::red;
    int clicks = 0;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colour); }
    void mousePressEvent(QMouseEvent *) override { ++clicks; }
};

// The page owns the swatch as its child, so only the page is held by a smart pointer. It must stay
// declared before the swatch, whose initialiser uses it as parent.
struct Area
{
    std::unique_ptr<QWidget> page = std::make_unique<QWidget>();
    Swatch *swatch = new Swatch(page.get());
    Area()
    {
        page->resize(200, 100);
        swatch->setGeometry(page->rect());
        page->show();
    }
};

// Counts only visible overlays, so one that is already hidden but not yet deleted doesn't matter.
int visibleOverlays(QWidget *page)
{
    int count = 0;
    for (auto *overlay : page->findChildren<QWidget *>(QStringLiteral("crossFadeOverlay")))
        count += overlay->isVisible() ? 1 : 0;
    return count;
}

} // namespace

TEST(CrossFade, TheOldPictureFadesOutOverTheNewOne)
{
    Area area;
    CrossFade::markArea(area.page.get());
    // Started before the fade, so the measured time is never shorter than the fade has run. On a
    // slow machine the early pixel check is skipped rather than failing.
    QElapsedTimer clock;
    clock.start();
    CrossFade::animate(area.swatch, [&] {
        area.swatch->colour = Qt::blue;
        area.swatch->update();
    });
    EXPECT_EQ(area.swatch->colour, QColor(Qt::blue)); // the change ran at once
    ASSERT_TRUE(CrossFade::isFading(area.swatch));
    if (clock.elapsed() < CrossFade::durationMs / 3) { // the opening frame still shows what was
        // Red has a red component of 255 and blue has 0, so a value above 128 means the old
        // picture still makes up more than half of the pixel.
        EXPECT_GT(pixel(area.page.get(), QPoint(50, 50)).red(), 128);
    }

    // Clicks reach the controls under the fading picture.
    QTest::mouseClick(area.swatch, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(area.swatch->clicks, 1);

    EXPECT_TRUE(waitFor([&] { return !CrossFade::isFading(area.swatch); }));
    EXPECT_EQ(pixel(area.page.get(), QPoint(50, 50)), QColor(Qt::blue));
    EXPECT_EQ(visibleOverlays(area.page.get()), 0);
}

TEST(CrossFade, ChangesOutsideAnAreaOrOffScreenHappenAtOnce)
{
    Area unmarked;
    CrossFade::animate(unmarked.swatch, [&] { unmarked.swatch->colour = Qt::blue; });
    EXPECT_EQ(unmarked.swatch->colour, QColor(Qt::blue));
    EXPECT_FALSE(CrossFade::isFading(unmarked.swatch));

    Area hidden;
    CrossFade::markArea(hidden.page.get());
    // The page is marked, so being hidden is the only reason left for the change not to fade.
    hidden.page->hide();
    CrossFade::animate(hidden.swatch, [&] { hidden.swatch->colour = Qt::blue; });
    EXPECT_FALSE(CrossFade::isFading(hidden.swatch));
}

TEST(CrossFade, ANewChangeReplacesARunningFadeAndAResizeEndsIt)
{
    Area area;
    CrossFade::markArea(area.page.get());
    CrossFade::animate(area.swatch, [&] { area.swatch->colour = Qt::blue; });
    CrossFade::animate(area.swatch, [&] { area.swatch->colour = Qt::green; });
    EXPECT_EQ(visibleOverlays(area.page.get()), 1);

    area.page->resize(300, 120); // the picture no longer fits
    // Checked without waiting, so the fade has to end during the resize itself and not when its
    // time runs out.
    EXPECT_FALSE(CrossFade::isFading(area.swatch));
}
