// Pictures of a design: the exported area, the bitmap, the four file formats, the clipboard, and
// exports that cannot be made.
#include "features/uidesign/UIDesignExportService.h"

#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

#include "UIDesignTestHelpers.h"
#include "support/Paths.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QTemporaryDir>

using namespace UIDesignTest;

namespace {

// The worked example: one visible 100 × 50 rectangle at (10, 20), beside hidden elements.
UIDesignDocument example()
{
    UIDesignElement rect = element(UIElementType::rectangle, 10, 20, 100, 50, "R");
    rect.cornerRadius = 0;
    rect.fillColor = QStringLiteral("#FF0000");
    UIDesignElement hidden = element(UIElementType::ellipse, 500, 500, 10, 10, "H");
    hidden.isVisible = false;
    return document("X", "示例", { rect, hidden });
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(UIDesignExport, TheWorkedExampleInEveryFormat)
{
    const UIDesignDocument design = example();
    EXPECT_EQ(UIDesignExportService::exportArea(design, {}), QRectF(-10, 0, 140, 90));
    const auto rendered = UIDesignExportService::renderImage(design, {}, 2);
    ASSERT_TRUE(rendered.picture);
    const QImage &bitmap = rendered.picture->bitmap;
    EXPECT_EQ(bitmap.size(), QSize(280, 180));
    EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(bitmap.pixel(40, 40), qRgba(255, 0, 0, 255));
    EXPECT_EQ(bitmap.pixel(239, 139), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(bitmap.pixel(39, 100)), 0);
    EXPECT_EQ(qAlpha(bitmap.pixel(240, 100)), 0);
    EXPECT_EQ(qAlpha(bitmap.pixel(100, 140)), 0);

    QTemporaryDir folder;
    for (UIDesignExportFormat format : EnumText::values<UIDesignExportFormat>()) {
        const QString path = folder.filePath(design.title + "." + fileExtension(format));
        const auto outcome = UIDesignExportService::exportToFile(design, {}, format, 2, path);
        SCOPED_TRACE(EnumText::text(format).toStdString());
        ASSERT_TRUE(outcome.written) << outcome.error.toStdString();
        EXPECT_EQ(outcome.pixelSize, QSize(280, 180));
        EXPECT_EQ(outcome.pointSize, QSizeF(140, 90));
        const QByteArray bytes = readAll(path);
        EXPECT_EQ(outcome.bytes, bytes.size());
        switch (format) {
        case UIDesignExportFormat::png: {
            const QImage png = QImage::fromData(bytes, "PNG");
            EXPECT_EQ(png.size(), QSize(280, 180));
            EXPECT_EQ(qAlpha(png.pixel(5, 5)), 0);
            break;
        }
        case UIDesignExportFormat::jpg: {
            const QImage jpeg = QImage::fromData(bytes, "JPEG");
            EXPECT_EQ(jpeg.size(), QSize(280, 180));
            const QRgb gap = jpeg.pixel(5, 5); // black where nothing is drawn
            EXPECT_LT(qRed(gap) + qGreen(gap) + qBlue(gap), 30);
            const QRgb red = jpeg.pixel(140, 90);
            EXPECT_GT(qRed(red), 230);
            EXPECT_LT(qGreen(red), 30);
            break;
        }
        case UIDesignExportFormat::pdf: {
            QPdfDocument pdf;
            ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
            ASSERT_EQ(pdf.pageCount(), 1);
            EXPECT_EQ(pdf.pagePointSize(0), QSizeF(140, 90));
            break;
        }
        case UIDesignExportFormat::svg: {
            const QByteArray head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"140.0\" "
                                    "height=\"90.0\" viewBox=\"0 0 140.0 90.0\">\n"
                                    "  <image href=\"data:image/png;base64,";
            const QByteArray tail = "\" width=\"140.0\" height=\"90.0\" />\n</svg>";
            ASSERT_TRUE(bytes.startsWith(head));
            ASSERT_TRUE(bytes.endsWith(tail));
            const QByteArray base64
                = bytes.mid(head.size(), bytes.size() - head.size() - tail.size());
            EXPECT_EQ(
                QImage::fromData(QByteArray::fromBase64(base64), "PNG").size(), QSize(280, 180));
            break;
        }
        }
    }
}

TEST(UIDesignExport, PdfPagesKeepTheirExactSize)
{
    // 596 × 841 points lies next to A4 (595 × 842): the page must not snap to it.
    const UIDesignDocument design
        = document("P", "P", { element(UIElementType::rectangle, 0, 0, 556, 801) });
    const auto rendered = UIDesignExportService::renderImage(design, {}, 1);
    ASSERT_TRUE(rendered.picture);
    QByteArray bytes = UIDesignExportService::pdfData(*rendered.picture);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    ASSERT_TRUE(TestSupport::waitFor([&] { return pdf.status() == QPdfDocument::Status::Ready; }));
    EXPECT_EQ(pdf.pagePointSize(0), QSizeF(596, 841));
}

TEST(UIDesignExport, ChoosesVisibleSelectedElementsOnly)
{
    UIDesignDocument design = example();
    UIDesignElement child = element(UIElementType::rectangle, 300, 300, 10, 10, "C");
    child.parentId = QStringLiteral("F");
    design.elements << element(UIElementType::frame, 200, 200, 100, 100, "F") << child;
    // A frame alone: its own box, not its children.
    EXPECT_EQ(UIDesignExportService::exportArea(design, { "F" }), QRectF(180, 180, 140, 140));
    EXPECT_EQ(UIDesignExportService::exportArea(design, { "R", "C" }), QRectF(-10, 0, 340, 330));
    // Nothing visible: nothing at all, and no complaint.
    const auto hidden = UIDesignExportService::renderImage(design, { "H" }, 2);
    EXPECT_FALSE(hidden.picture);
    EXPECT_TRUE(hidden.error.isEmpty());
    EXPECT_FALSE(UIDesignExportService::renderImage(design, {}, 0.001).picture);
}

namespace {

// The largest alpha of the picture: 0 when it is fully transparent.
int maxAlpha(const QImage &image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, qAlpha(image.pixel(x, y)));
    }
    return most;
}

// The export of the selection against the whole design's picture cut to the selection's area:
// both must be the same pixels (the selection lies apart from everything else).
void expectSameAsWholeDesignCut(
    const UIDesignDocument &design, const QSet<QString> &ids, double scale)
{
    const auto area = UIDesignExportService::exportArea(design, ids);
    const auto whole = UIDesignExportService::exportArea(design, {});
    ASSERT_TRUE(area && whole);
    const auto part = UIDesignExportService::renderImage(design, ids, scale);
    const auto all = UIDesignExportService::renderImage(design, {}, scale);
    ASSERT_TRUE(part.picture && all.picture);
    const QImage &bitmap = part.picture->bitmap;
    EXPECT_GT(maxAlpha(bitmap), 0) << "the picture is fully transparent";
    const QPoint offset = ((area->topLeft() - whole->topLeft()) * scale).toPoint();
    const QImage cut = all.picture->bitmap.copy(QRect(offset, bitmap.size()));
    int differing = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.pixel(x, y) != cut.pixel(x, y))
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "of " << bitmap.width() * bitmap.height() << " pixels";
}

} // namespace

TEST(UIDesignExport, ASelectedGroupIsWhatItHolds)
{
    // A rectangle and an ellipse grouped in G; G and a star grouped in the outer group O; a
    // turned group T holding a turned rectangle and a hidden one; far off, a frame with a child.
    UIDesignElement rect = child(element(UIElementType::rectangle, 40, 40, 120, 80, "R"), "G");
    rect.fillColor = QStringLiteral("#FF0000");
    UIDesignElement ellipse = child(element(UIElementType::ellipse, 140, 60, 100, 100, "E"), "G");
    ellipse.hasStroke = true;
    ellipse.strokeWidth = 3;
    const UIDesignElement group = child(element(UIElementType::group, 40, 40, 200, 120, "G"), "O");
    const UIDesignElement star = child(element(UIElementType::star, 260, 40, 60, 60, "S"), "O");
    const UIDesignElement outer = element(UIElementType::group, 40, 40, 280, 120, "O");
    UIDesignElement turned = child(element(UIElementType::rectangle, 40, 300, 100, 60, "TR"), "T");
    turned.rotation = 30;
    UIDesignElement hidden = child(element(UIElementType::rectangle, 160, 300, 60, 60, "TH"), "T");
    hidden.isVisible = false;
    hidden.fillColor = QStringLiteral("#00FF00");
    UIDesignElement turnedGroup = element(UIElementType::group, 40, 300, 180, 60, "T");
    turnedGroup.rotation = 45;
    const UIDesignElement frame = element(UIElementType::frame, 600, 40, 200, 300, "F");
    const UIDesignElement framed
        = child(element(UIElementType::ellipse, 620, 60, 40, 40, "FC"), "F");
    const UIDesignDocument design = document("X", "编组",
        { rect, ellipse, group, star, outer, turned, hidden, turnedGroup, frame, framed });

    struct Case
    {
        const char *name;
        QSet<QString> ids;
        QRectF area;
    };
    for (const Case &c : {
             Case { "a group", { "G" }, QRectF(20, 20, 240, 160) },
             Case { "a nested group", { "O" }, QRectF(20, 20, 320, 160) },
             Case { "a turned group with a hidden member", { "T" }, QRectF(20, 280, 220, 100) },
             Case { "a group with a member also selected", { "G", "R" }, QRectF(20, 20, 240, 160) },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UIDesignExportService::exportArea(design, c.ids), c.area);
        for (double scale : { 1.0, 2.0 })
            expectSameAsWholeDesignCut(design, c.ids, scale);
    }
    // The hidden member is left out, as in the whole design.
    const auto turnedPicture = UIDesignExportService::renderImage(design, { "T" }, 1);
    ASSERT_TRUE(turnedPicture.picture);
    EXPECT_EQ(qAlpha(turnedPicture.picture->bitmap.pixel(180, 50)), 0);
    // A frame alone is still only its own box.
    EXPECT_EQ(UIDesignExportService::exportArea(design, { "F" }), QRectF(580, 20, 240, 340));
}

TEST(UIDesignExport, TheViewModelExportsAGroupJustMadeInEveryFormat)
{
    reset();
    ASSERT_TRUE(UIDesignRepository::shared().save(document("D", "Design")));
    UIDesignViewModel viewModel(UIDesignRepository::shared());
    viewModel.loadDocuments();
    ASSERT_TRUE(viewModel.selectedDocument());
    viewModel.addElementInRect(element(UIElementType::rectangle, 100, 100, 200, 120));
    viewModel.addElementInRect(element(UIElementType::ellipse, 200, 140, 100, 100));
    QSet<QString> both;
    for (const UIDesignElement &e : viewModel.selectedDocument()->elements)
        both.insert(e.id);
    viewModel.setSelectedElementIds(both);
    viewModel.groupSelection();
    ASSERT_TRUE(viewModel.selectionContainsGroup());

    QTemporaryDir folder;
    for (UIDesignExportFormat format : { UIDesignExportFormat::png, UIDesignExportFormat::svg }) {
        SCOPED_TRACE(EnumText::text(format).toStdString());
        const QString path = folder.filePath("group." + fileExtension(format));
        viewModel.exportDesign(format, path);
        ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.exportsInFlight() == 0; }));
        QByteArray png = readAll(path);
        if (format == UIDesignExportFormat::svg) {
            const qsizetype start = png.indexOf("base64,") + 7;
            png = QByteArray::fromBase64(png.mid(start, png.indexOf('"', start) - start));
        }
        const QImage picture = QImage::fromData(png, "PNG");
        EXPECT_EQ(picture.size(), QSize(480, 360));
        EXPECT_EQ(maxAlpha(picture), 255);
    }
}

TEST(UIDesignExport, RefusesHugeBitmapsAndReportsWriteFailures)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("huge.png");
    const auto huge
        = UIDesignExportService::exportToFile(example(), {}, UIDesignExportFormat::png, 200, path);
    EXPECT_FALSE(huge.written);
    EXPECT_EQ(huge.error, QStringLiteral("导出尺寸过大 (28000 × 18000 像素)，请降低导出倍率"));
    EXPECT_FALSE(QFile::exists(path));

    const auto unwritable = UIDesignExportService::exportToFile(
        example(), {}, UIDesignExportFormat::png, 1, folder.filePath("missing/folder/x.png"));
    EXPECT_FALSE(unwritable.written);
    EXPECT_TRUE(unwritable.error.startsWith(QStringLiteral("导出失败: ")));
}

TEST(UIDesignExport, SvgNumbersAreShortestWithAFraction)
{
    EXPECT_EQ(UIDesignExportService::svgNumber(140), QStringLiteral("140.0"));
    EXPECT_EQ(UIDesignExportService::svgNumber(415), QStringLiteral("415.0"));
    EXPECT_EQ(UIDesignExportService::svgNumber(140.25), QStringLiteral("140.25"));
    EXPECT_EQ(UIDesignExportService::svgNumber(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
}

TEST(UIDesignExport, TheViewModelExportsOnAWorkerAndAnswersWithAToast)
{
    reset();
    ASSERT_TRUE(UIDesignRepository::shared().save(example()));
    QStringList toasts;
    UIDesignViewModel viewModel(
        UIDesignRepository::shared(), [&](const QString &t) { toasts << t; });
    viewModel.loadDocuments();
    QTemporaryDir folder;
    const QString path = folder.filePath("示例.png");
    viewModel.exportDesign(UIDesignExportFormat::png, path);
    viewModel.copyDesignImage();
    ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.exportsInFlight() == 0; }));
    EXPECT_EQ(QImage(path).size(), QSize(280, 180));
    EXPECT_TRUE(toasts.contains(QStringLiteral("已成功复制图像至剪贴板")));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(280, 180));

    toasts.clear();
    viewModel.setExportScale(500);
    viewModel.exportDesign(UIDesignExportFormat::jpg, folder.filePath("big.jpg"));
    viewModel.copyDesignImage();
    ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.exportsInFlight() == 0; }));
    const QString tooLarge = QStringLiteral("导出尺寸过大 (70000 × 45000 像素)，请降低导出倍率");
    EXPECT_EQ(toasts, QStringList({ tooLarge, tooLarge }));
    EXPECT_FALSE(QFile::exists(folder.filePath("big.jpg")));
}

TEST(UIDesignExport, SavesTheDemoDesignForAPersonToLookAt)
{
    const UIDesignDocument demo = makeDemoUIDesignDocument();
    const auto rendered = UIDesignExportService::renderImage(demo, {}, 2);
    ASSERT_TRUE(rendered.picture);
    const QString folder = TestSupport::buildPath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/uidesign-demo-export.png");
    ASSERT_TRUE(rendered.picture->bitmap.save(path));
    EXPECT_EQ(rendered.picture->pointSize, QSizeF(860, 760));
}
