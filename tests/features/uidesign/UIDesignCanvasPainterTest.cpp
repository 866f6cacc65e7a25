// The canvas picture: guides, and painting only part of the canvas giving the same pixels there
// as painting all of it.
#include "features/uidesign/UIDesignCanvasPainter.h"

#include "UIDesignTestHelpers.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace UIDesignTest;

namespace {

using Scene = UIDesignCanvasPainter::Scene;

Scene plainScene()
{
    Scene scene;
    scene.showGrid = false;
    scene.showRulers = false;
    scene.document = document("D", "Design");
    return scene;
}

} // namespace

TEST(UIDesignCanvasPainter, AGuideSeveralElementsMatchLooksLikeOneMatch)
{
    Scene once = plainScene();
    once.verticalGuides = { 100.5 };
    once.horizontalGuides = { 50.5 };
    Scene thrice = once;
    thrice.verticalGuides = { 100.5, 100.5, 100.5 };
    thrice.horizontalGuides = { 50.5, 50.5 };
    const QImage expected = UIDesignCanvasPainter::render(once, QSize(200, 120));
    EXPECT_EQ(UIDesignCanvasPainter::render(thrice, QSize(200, 120)), expected);
    // The guide keeps its colour's alpha: the background shows through a little.
    const QColor guide = expected.pixelColor(100, 10);
    EXPECT_GT(guide.green(), 60);
    EXPECT_LT(guide.green(), 90);
}
