// The annotation canvas as the editor studio embeds it: its size, the display scale it keeps and
// the annotations it paints, driven with real mouse events.
#include "features/imagetools/views/AnnotationCanvasView.h"
#include "features/imagetools/AnnotationCanvasController.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class CanvasView : public ::testing::Test
{
protected:
    ImageToolsViewModel vm;
};

TEST_F(CanvasView, TakesExactlyTheDisplayedSizeAndKeepsTheDisplayScale)
{
    AnnotationCanvasView canvas(vm);
    canvas.setImageSize(QSizeF(800, 600));
    canvas.setDisplayedSize(QSizeF(400, 300));
    canvas.show();
    EXPECT_EQ(canvas.size(), QSize(400, 300));
    EXPECT_DOUBLE_EQ(vm.currentDisplayScale(), 0.5);
    canvas.setDisplayedSize(QSizeF(200, 150));
    EXPECT_EQ(canvas.size(), QSize(200, 150));
    EXPECT_DOUBLE_EQ(vm.currentDisplayScale(), 0.25);
}

TEST_F(CanvasView, AMouseDragDrawsARectangleThatIsPainted)
{
    AnnotationCanvasView canvas(vm);
    canvas.setImageSize(QSizeF(800, 600));
    canvas.setDisplayedSize(QSizeF(400, 300));
    canvas.show();
    vm.setActiveTool(EditorToolType::censorBar);
    vm.assignSelectedColor(QColor(20, 160, 40));
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(&canvas, QPoint(120, 110));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(120, 110));
    ASSERT_EQ(vm.annotations().size(), 1);
    EXPECT_EQ(vm.annotations().first().endPoint, QPointF(240, 220));
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_EQ(TestSupport::pixel(&canvas, QPoint(85, 80)), QColor(20, 160, 40));
    EXPECT_EQ(TestSupport::pixel(&canvas, QPoint(200, 200)).alpha(), 0);
}

} // namespace
