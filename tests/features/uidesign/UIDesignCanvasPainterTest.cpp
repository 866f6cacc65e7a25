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

namespace {

UIDesignDocument gestureDesign()
{
    UIDesignElement frame = element(UIElementType::frame, 40, 60, 300, 260, "frame");
    frame.name = QStringLiteral("画板 Frame");
    frame.fillColor = QStringLiteral("#FFFFFF");
    frame.hasShadow = false;
    UIDesignElement card = element(UIElementType::rectangle, 70, 100, 120, 60, "card");
    card.parentId = QStringLiteral("frame");
    card.hasShadow = true;
    card.shadowBlur = 14;
    card.shadowY = 6;
    UIDesignElement star = element(UIElementType::star, 220, 120, 70, 70, "star");
    star.rotation = 25;
    star.hasStroke = true;
    star.strokeWidth = 3;
    UIDesignElement text = element(UIElementType::text, 60, 200, 180, 40, "text");
    text.text = QStringLiteral("设计稿 Kelo text");
    UIDesignElement member = element(UIElementType::ellipse, 400, 80, 60, 40, "member");
    member.parentId = QStringLiteral("group");
    UIDesignElement group = element(UIElementType::group, 400, 80, 60, 40, "group");
    group.name = QStringLiteral("组 1");
    return document("D", "Design", { frame, card, star, text, member, group });
}

UIDesignElement &edit(Scene &scene, const QString &id)
{
    for (UIDesignElement &e : scene.document->elements) {
        if (e.id == id)
            return e;
    }
    ADD_FAILURE() << id.toStdString();
    return scene.document->elements.first();
}

// Painting the changing regions of both scenes over the picture of the first gives the second.
void expectPartialRepaintGivesTheSecond(
    const Scene &before, const Scene &after, double ratio, const char *what)
{
    const QSize size(560, 380);
    QImage picture = UIDesignCanvasPainter::render(before, size, ratio);
    const QRegion dirty = UIDesignCanvasPainter::changingRegion(before, QSizeF(size))
        | UIDesignCanvasPainter::changingRegion(after, QSizeF(size));
    qint64 covered = 0;
    for (const QRect &piece : dirty)
        covered += qint64(piece.width()) * piece.height();
    EXPECT_GT(covered, 0) << what;
    EXPECT_LT(covered, size.width() * size.height()) << what;
    {
        QPainter painter(&picture);
        painter.setClipRegion(dirty);
        UIDesignCanvasPainter::paint(painter, QSizeF(size), after, dirty);
    }
    // Qt blends a few pixels of a clipped fill with other rounding than an unclipped one, by one
    // level at most (so it does with the screen's own repaint regions); anything left out or
    // left behind shows as far more.
    const QImage expected = UIDesignCanvasPainter::render(after, size, ratio);
    int worst = 0;
    QPoint where;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int difference
                = std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
            if (difference > worst) {
                worst = difference;
                where = QPoint(x, y);
            }
        }
    }
    EXPECT_LE(worst, 1) << what << " at pixel ratio " << ratio << ", zoom " << after.zoom
                        << ": off by " << worst << " at " << where.x() << ", " << where.y();
}

} // namespace

TEST(UIDesignCanvasPainter, ADragStepRepaintsOnlyWhatChangedWithTheSamePixels)
{
    for (const double ratio : { 1.0, 2.0 }) {
        for (const auto &[zoom, pan] :
            { std::pair { 1.0, QPointF(0, 0) }, std::pair { 1.37, QPointF(-20.5, 13.25) } }) {
            Scene idle;
            idle.document = gestureDesign();
            idle.zoom = zoom;
            idle.pan = pan;

            // Moving a card with a shadow onto a guide.
            Scene before = idle;
            before.selection = { "card" };
            before.dragMode = CanvasDragMode::Moving { QPointF(80, 110), { { "card", QRectF() } } };
            Scene after = before;
            edit(after, "card").x += 37.5;
            edit(after, "card").y += 12;
            after.verticalGuides = { 220, 220 };
            after.horizontalGuides = { 120 };
            expectPartialRepaintGivesTheSecond(before, after, ratio, "move");

            // Moving the frame carries its member along; the selected frame's label turns blue.
            before = idle;
            before.dragMode = CanvasDragMode::Moving { QPointF(50, 70),
                { { "frame", QRectF() }, { "card", QRectF() } } };
            after = before;
            after.selection = { "frame" };
            edit(after, "frame").x -= 35;
            edit(after, "card").x -= 35;
            expectPartialRepaintGivesTheSecond(before, after, ratio, "frame");

            // Rotating the star with the read-out, resizing the text.
            before = idle;
            before.selection = { "star" };
            after = before;
            edit(after, "star").rotation = 70;
            after.rotationIndicatorAngle = 70;
            expectPartialRepaintGivesTheSecond(before, after, ratio, "rotate");
            before.selection = { "text" };
            after = before;
            edit(after, "text").width = 90;
            edit(after, "text").height = 70;
            expectPartialRepaintGivesTheSecond(before, after, ratio, "resize");

            // A marquee taking in the group; Option held over another element; a star drawn.
            before = idle;
            before.dragMode = CanvasDragMode::Marquee { QPointF(380, 60), QPointF(390, 70) };
            after = idle;
            after.dragMode = CanvasDragMode::Marquee { QPointF(380, 60), QPointF(470, 130) };
            after.selection = { "group", "member" };
            expectPartialRepaintGivesTheSecond(before, after, ratio, "marquee");
            before = idle;
            before.selection = { "card" };
            after = before;
            after.altHoverTarget = after.document->elements.at(2);
            expectPartialRepaintGivesTheSecond(before, after, ratio, "measure");
            before = idle;
            before.dragMode = CanvasDragMode::Creating { UIElementType::star, QPointF(300, 250),
                QPointF(320, 260) };
            after = idle;
            after.dragMode = CanvasDragMode::Creating { UIElementType::star, QPointF(300, 250),
                QPointF(360, 300) };
            expectPartialRepaintGivesTheSecond(before, after, ratio, "create");
        }
    }
}
