// The dot matrix painted from its column pictures looks as the dots drawn one by one, wherever
// it starts within a pixel and at any scale.
#include "features/systeminfo/views/DotMatrixSparklineView.h"

#include "support/ImageDifference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// Compares two ways of painting the same dot matrix, by column pictures and dot by dot, and
// accepts a small difference between the results. The helper paints either way onto an equal
// background, so the first test can vary scale, origin and colour and compare the pair. The second
// test grabs a real view inside a window and holds it against dots painted straight into an image.
QImage paintedSparkline(bool pictures, const QPointF &origin, qreal scale, const QColor &color)
{
    // The painter works in logical units while the image holds scale times as many pixels: at 1.5
    // the 200 x 40 area becomes 300 x 60. The ratio has to be set before the painter begins on the
    // image.
    QImage image(QSize(200, 40) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(250, 250, 248));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<double> history { 0, 5, 30, 55, 80, 100, 12, 0, 64, 99, 3, 47 };
    const DotMatrixSparkline::Geometry geometry;
    const QRectF area(origin, QSizeF(180, DotMatrixSparkline::height(geometry)));
    if (pictures)
        DotMatrixSparklineView::paint(painter, area, history, color, geometry);
    else
        DotMatrixSparklineView::paintDots(painter, area, history, color, geometry);
    return image;
}

} // namespace

TEST(DotMatrixSparklineView, ColumnPicturesPaintWhatTheDotsPaint)
{
    // The fractions fall differently at each scale: 4.5 is half a pixel in at scale 1 but lands on
    // pixel 9 at scale 2, while 7.3 becomes 14.6 there.
    const QPointF origins[] = { { 4, 6 }, { 4.5, 6.25 }, { 7.3, 5.8 } };
    // The second colour is translucent (alpha 200), so blending with the background is compared
    // too.
    const QColor colors[] = { QColor(10, 132, 255), QColor(255, 159, 10, 200) };
    for (const qreal scale : { 1.0, 2.0, 1.5 }) {
        for (const QPointF &origin : origins) {
            for (const QColor &color : colors) {
                const QImage dots = paintedSparkline(false, origin, scale, color);
                const QImage pictures = paintedSparkline(true, origin, scale, color);
                EXPECT_NE(dots, QImage(dots.size(), dots.format())) << "something is painted";
                EXPECT_LE(ImageDifference::largest(dots, pictures), 3)
                    << scale << " " << origin.x() << "," << origin.y();
            }
        }
    }
}

TEST(DotMatrixSparklineView, AViewInsideAWindowPaintsItsDotsInPlace)
{
    QWidget window;
    window.resize(220, 60);
    // Without this the window would not be filled with the palette colour that the expected image
    // uses as its background.
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(250, 250, 248));
    window.setPalette(palette);
    auto *view = new DotMatrixSparklineView(&window);
    const QList<double> history { 10, 90, 45, 0, 100, 70 };
    const QColor color(52, 199, 89);
    view->setHistory(history);
    view->setActiveColor(color);
    // An offset other than zero makes a view that paints in the wrong coordinates miss the
    // expected dots.
    view->setGeometry(13, 7, 180, view->sizeHint().height());
    const QImage shown
        = window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);

    QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(QColor(250, 250, 248));
    QPainter painter(&expected);
    // The expected image stands for the whole window, so the dots go to the view's rectangle in
    // its parent's coordinates, not to one starting at 0,0.
    DotMatrixSparklineView::paintDots(painter, QRectF(view->geometry()), history, color, {});
    painter.end();
    EXPECT_LE(ImageDifference::largest(shown, expected), 3);
}
