// Pictures of a design: the exported area, the bitmap, the four file formats, the clipboard, and
// exports that cannot be made.
#include "features/uidesign/UIDesignExportService.h"

#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

#include "support/Paths.h"
#include "support/Waiting.h"
#include "UIDesignTestHelpers.h"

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
    for (UIDesignExportFormat format : allUIDesignExportFormats()) {
        const QString path = folder.filePath(design.title + "." + fileExtension(format));
        const auto outcome
            = UIDesignExportService::exportToFile(design, {}, format, 2, path);
        SCOPED_TRACE(rawValue(format).toStdString());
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
            const QByteArray base64 = bytes.mid(head.size(), bytes.size() - head.size() - tail.size());
            EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(base64), "PNG").size(), QSize(280, 180));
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

TEST(UIDesignExport, RefusesHugeBitmapsAndReportsWriteFailures)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("huge.png");
    const auto huge = UIDesignExportService::exportToFile(
        example(), {}, UIDesignExportFormat::png, 200, path);
    EXPECT_FALSE(huge.written);
    EXPECT_EQ(huge.error, QStringLiteral("导出尺寸过大 (28000 × 18000 像素)，请降低导出倍率"));
    EXPECT_FALSE(QFile::exists(path));

    const auto unwritable = UIDesignExportService::exportToFile(example(), {},
        UIDesignExportFormat::png, 1, folder.filePath("missing/folder/x.png"));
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
    UIDesignViewModel viewModel(UIDesignRepository::shared(), [&](const QString &t) { toasts << t; });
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
