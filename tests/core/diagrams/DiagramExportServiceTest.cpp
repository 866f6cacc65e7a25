// The picture route of the diagrams: the pixel cap, drawing light while the window is dark,
// rendering on a worker, suggested file names, atomic writes and the clipboard.
#include "core/diagrams/DiagramExportService.h"

#include "core/Theme.h"
#include "support/Waiting.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The colour is a function called while painting, so a theme colour is looked up during the
// render, under whatever appearance holds there. Size and function are captured by copy, since the
// picture outlives this call.
DiagramPicture filled(QSizeF size, std::function<QColor()> colour)
{
    return { size, [size, colour](QPainter &painter) {
                painter.fillRect(QRectF(QPointF(0, 0), size), colour());
            } };
}

} // namespace

// Scale 2 is asked for and reduced until the longer side fits 16384 pixels and the area 64
// million. A width of 10000 gives 16384 / 10000 = 1.6384, and 65536 gives 0.25. A width of 100000
// would need about 0.16 and is refused with 0.
TEST(DiagramExportService, LargePicturesGetASmallerScaleOrAreRefused)
{
    struct Case
    {
        QSizeF size;
        double scale; // the scale used; 0: refused
    };
    const Case cases[] = {
        { { 180, 140 }, 2 },
        { { 8192, 100 }, 2 },
        { { 10000, 100 }, 1.6384 },
        { { 9000, 9000 }, std::sqrt(64e6 / 81e6) },
        { { 65536, 10 }, 0.25 },
        { { 100000, 10 }, 0 },
        { { 0, 10 }, 0 },
    };
    for (const Case &c : cases) {
        const double used = DiagramExportService::cappedScale(c.size, 2);
        // Only the 9000 by 9000 case comes here: sqrt(64 / 81) is 8/9, which makes 8000 by 8000
        // pixels.
        if (c.size.width() * c.size.height() > 1e7) {
            // The area cap: checked on the scale alone, a 64 MP picture is slow to encode.
            EXPECT_NEAR(used, c.scale, 1e-9);
            EXPECT_LE(
                std::ceil(c.size.width() * used) * std::ceil(c.size.height() * used), 64e6 + 1);
            continue;
        }
        const DiagramRender render
            = DiagramExportService::renderPNG(filled(c.size, [] { return QColor(Qt::red); }), 2);
        if (c.scale == 0) {
            EXPECT_FALSE(render.ok());
            // For an empty picture only the failure is checked; the message about size belongs to
            // the one that is too wide.
            if (c.size.width() > 0) {
                EXPECT_EQ(render.error, QStringLiteral("图片过大"));
            }
            continue;
        }
        EXPECT_NEAR(used, c.scale, 1e-9) << c.size.width();
        ASSERT_TRUE(render.ok()) << c.size.width();
        EXPECT_EQ(render.scale, used);
        EXPECT_LE(render.pixelSize.width(), DiagramExportService::maxSide);
        // The margin allows for sides rounded up to whole pixels.
        EXPECT_LE(double(render.pixelSize.width()) * render.pixelSize.height(), 64e6 * 1.001);
        const QImage image = QImage::fromData(render.png, "png");
        EXPECT_EQ(image.size(), render.pixelSize);
        // The small amount taken off before rounding up keeps a product a hair above 16384 from
        // becoming 16385.
        EXPECT_EQ(render.pixelSize.width(), int(std::ceil(c.size.width() * c.scale - 1e-6)));
    }
}

TEST(DiagramExportService, PicturesAreLightWhileTheWindowIsDark)
{
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    // The mode takes effect later in the event loop, so the test waits for it before reading the
    // dark colour.
    ASSERT_TRUE(TestSupport::waitFor([] { return ThemeManager::shared().isDark(); }));
    const QColor dark = Theme::cardBackground();
    // The scope ends with the lambda, so the render below starts with no override in this thread.
    const QColor light = [] {
        const Theme::AppearanceScope scope(false);
        return Theme::cardBackground();
    }();
    // Were the two colours equal, the pixel check below could not tell which one was drawn.
    ASSERT_NE(dark, light);

    std::optional<DiagramRender> result;
    QObject context;
    DiagramExportService::renderPNGAsync(filled({ 40, 30 }, [] { return Theme::cardBackground(); }),
        2, &context, [&](const DiagramRender &render) { result = render; });
    // The result arrives by callback, so the wait must keep the event loop running until it is
    // set.
    ASSERT_TRUE(TestSupport::waitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(result->ok());
    const QImage image = QImage::fromData(result->png, "png");
    // 40 by 30 at scale 2 gives 80 by 60, and the pixel read next lies in the middle.
    EXPECT_EQ(image.size(), QSize(80, 60));
    EXPECT_EQ(image.pixelColor(40, 30).rgb(), light.rgb());
    // Drawing light must leave the window's own appearance dark.
    EXPECT_TRUE(Theme::isDark());
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
}

TEST(DiagramExportService, SuggestedNamesStayOneFileName)
{
    // Slashes and NUL become underscores and leading dots are dropped, so ../x turns into _x. A
    // title with nothing left gets the fallback name. The extension is added even when the title
    // seems to have one.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("导图"), QStringLiteral("导图.png") },
        { QStringLiteral("a/b"), QStringLiteral("a_b.png") },
        { QStringLiteral("../x"), QStringLiteral("_x.png") },
        { QStringLiteral(".hidden"), QStringLiteral("hidden.png") },
        { QStringLiteral("..."), QStringLiteral("未命名.png") },
        { QString(), QStringLiteral("未命名.png") },
        { QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), QStringLiteral("a_b.png") },
        { QStringLiteral("图.PNG"), QStringLiteral("图.PNG.png") },
    };
    for (const auto &[title, name] : cases)
        EXPECT_EQ(DiagramExportService::suggestedFileName(title), name) << title.toStdString();
}

TEST(DiagramExportService, WritesWholeFilesOrNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("图.png"));
    EXPECT_TRUE(DiagramExportService::writeFile("first", path));
    // The second write goes to an existing file and must replace its content entirely.
    EXPECT_TRUE(DiagramExportService::writeFile("second", path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second"));

    // A path whose folder does not exist, and a folder where the file should go, fail with a
    // reason (permissions would not stop a test run as root).
    for (const QString &bad : { folder.filePath(QStringLiteral("missing/a.png")), folder.path() }) {
        // A new string for each path, so a reason left by the first failure cannot pass for the
        // second.
        QString error;
        EXPECT_FALSE(DiagramExportService::writeFile("x", bad, &error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // Hidden files are listed too, so a temporary file left by a write would show up.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("图.png") });
}

TEST(DiagramExportService, CopiesPicturesAsPng)
{
    const DiagramRender render
        = DiagramExportService::renderPNG(filled({ 10, 10 }, [] { return QColor(Qt::blue); }), 2);
    ASSERT_TRUE(DiagramExportService::copyPNGToClipboard(render.png));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // Compares the bytes: the clipboard must offer the very PNG it was given, not a picture
    // encoded anew.
    EXPECT_EQ(data->data(QStringLiteral("image/png")), render.png);
}
