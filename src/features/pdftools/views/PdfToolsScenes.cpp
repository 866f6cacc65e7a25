/*
 * Prepares screenshot scenes of the PDF tools with generated sample documents. scenes() makes one
 * entry per name: setUp() writes missing samples, loads them into the shared view model and picks
 * the tab, subject() chooses the widget to picture, and leave() puts the view model back for the
 * next scene. Loading runs in the background, so waitUntilIdle() has to separate steps that depend
 * on its results.
 */
#include "features/pdftools/views/PdfToolsScenes.h"

#include "features/pdftools/PdfToolsViewModel.h"
#include "features/pdftools/views/PdfPagePreviewDialog.h"

#include "state/KeloState.h"

#include "platform/EventWait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>

namespace PdfToolsScenes {

namespace {

void waitUntilIdle(PdfToolsViewModel &vm)
{
    // One budget of 20 seconds for all rounds: each wait gets what is left of it. When it runs out
    // the function returns with work possibly still in flight, so callers check what they got.
    const QDeadlineTimer deadline(20000);
    // Once more after the page has shown what arrived: its rows in view then ask for thumbnails.
    do {
        EventWait::until([&] { return vm.workInFlight() == 0 && !vm.isLoadingPages(); },
            int(deadline.remainingTime()));
        EventWait::during(0);
    } while (vm.workInFlight() > 0 && !deadline.hasExpired());
}

// A page of a report: a coloured title band, the title, the page number and lines of text.
void drawPage(QPainter &painter, const QRectF &page, const QString &title, int number)
{
    const QColor bands[]
        = { QColor(0x2f, 0x6f, 0xb3), QColor(0xd9, 0x7b, 0x29), QColor(0x3a, 0x9d, 0x6b) };
    painter.fillRect(page, Qt::white);
    const QRectF band(page.left(), page.top(), page.width(), page.height() * 0.14);
    // The band colour follows the page number: page 1 takes the second colour, page 2 the third,
    // page 3 the first.
    painter.fillRect(band, bands[number % 3]);
    QFont font = painter.font();
    font.setPixelSize(int(page.height() * 0.045));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(
        band.adjusted(page.width() * 0.08, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    // Without a pen the bars are plain fills. Text is drawn with the pen, so one has to be set
    // again before the number below.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd8, 0xdc, 0xe2));
    const qreal left = page.left() + page.width() * 0.08;
    const qreal lineHeight = page.height() * 0.022;
    // Bars are 2.1 line heights apart, and every fourth is shorter, like the end of a paragraph.
    // The first starts at 20 % of the page height and the last ends at about 82 %.
    for (int line = 0; line < 14; ++line) {
        const qreal width = page.width() * (line % 4 == 3 ? 0.5 : 0.84);
        painter.drawRect(QRectF(left,
            band.bottom() + page.height() * 0.06 + line * lineHeight * 2.1, width, lineHeight));
    }
    font.setPixelSize(int(page.height() * 0.12));
    painter.setFont(font);
    painter.setPen(QColor(0xc4, 0xcb, 0xd6));
    // Centred in the lower half and drawn last, so the large number lies over the bars.
    painter.drawText(
        page.adjusted(0, page.height() * 0.5, 0, 0), Qt::AlignCenter, QString::number(number));
}

// What to picture: the page preview when one is open, else the window.
QWidget *subject(QWidget *window)
{
    if (auto *preview = window->findChild<PdfPagePreviewDialog *>())
        return preview;
    return window;
}

// The sample files (written when missing): the folder they live in, and a PDF of the given name
// with pageCount numbered pages.
QString sampleFolder()
{
    const QString folder = QDir::homePath() + QStringLiteral("/PDF 示例");
    QDir().mkpath(folder);
    return folder;
}

// An existing file is returned unread, so pageCount counts just for the first write. Scenes
// sharing a name must ask for the same count, and a changed count or drawing shows up after the
// old file is removed.
QString samplePdf(const QString &name, int pageCount)
{
    const QString path = sampleFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(path))
        return path;
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one unit is one point, so an A4 page is about 595 by 842. With the
    // margins at 0, width() and height() cover the whole sheet.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const QString title = QFileInfo(name).completeBaseName();
    for (int page = 1; page <= pageCount; ++page) {
        // Starting the painter already opened the first page; calling newPage() for it too would
        // leave a blank sheet in front.
        if (page > 1)
            writer.newPage();
        drawPage(
            painter, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())), title, page);
    }
    // Finishes the document, so the file is complete before a caller loads it.
    painter.end();
    return path;
}

// Reuses an existing file as samplePdf() does, whatever its size or tint. The name's suffix picks
// the format that save() writes.
QString sampleImage(const QString &name, int width, int height, const QString &tint)
{
    const QString path = sampleFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(path))
        return path;
    // A new QImage has undefined pixels; the gradient fill covers them all. For 1200 by 800 the
    // disc is then centred at (840, 280) with radius 128.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(tint));
    gradient.setColorAt(1, QColor(tint).darker(170));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(width * 0.7, height * 0.35), height * 0.16, height * 0.16);
    // The painter has to let go of the image before it is saved.
    painter.end();
    image.save(path);
    return path;
}

QStringList names()
{
    // setUp() compares against these exact names, so a new scene needs an entry here and a branch
    // there. The "split" and "watermark" branches match by prefix and serve their variants as
    // well.
    return { QStringLiteral("merge"), QStringLiteral("imageToPdf"), QStringLiteral("pdfToImage"),
        QStringLiteral("watermark"), QStringLiteral("watermark-off"), QStringLiteral("split"),
        QStringLiteral("split-preview") };
}

// Loads the scene's samples into its tool, selects its tab and waits until they are read.
void setUp(KeloState &state, const QString &name)
{
    PdfToolsViewModel &vm = state.viewModel<PdfToolsViewModel>();
    if (name == QLatin1String("merge")) {
        vm.addMergeFiles({ QUrl::fromLocalFile(samplePdf(QStringLiteral("季度报告.pdf"), 12)),
            QUrl::fromLocalFile(samplePdf(QStringLiteral("合同附件.pdf"), 3)),
            QUrl::fromLocalFile(samplePdf(QStringLiteral("产品手册.pdf"), 8)) });
        vm.setMergeOutputName(PdfToolsViewModel::defaultMergeOutputName);
        vm.setSelectedTab(PdfToolTab::merge);
    } else if (name == QLatin1String("imageToPdf")) {
        vm.addImageToPdfItems({ QUrl::fromLocalFile(sampleImage(QStringLiteral("海边日落.jpg"),
                                    1200, 800, QStringLiteral("#f7971e"))),
            QUrl::fromLocalFile(
                sampleImage(QStringLiteral("山间晨雾.png"), 900, 1200, QStringLiteral("#6ab0d8"))),
            QUrl::fromLocalFile(sampleImage(
                QStringLiteral("城市夜景.png"), 1600, 900, QStringLiteral("#1d2b53"))) });
        vm.setImageToPdfPageSize(PdfPageSizeOption::a4Portrait);
        vm.setSelectedTab(PdfToolTab::imageToPdf);
    } else if (name == QLatin1String("pdfToImage")) {
        vm.loadPdfToImageSource(QUrl::fromLocalFile(samplePdf(QStringLiteral("季度报告.pdf"), 12)));
        vm.setPdfImageMode(PdfImageMode::stitchedLongImage);
        vm.setSelectedTab(PdfToolTab::pdfToImage);
    } else if (name.startsWith(QLatin1String("split"))) {
        vm.loadSplitSource(
            QUrl::fromLocalFile(samplePdf(QStringLiteral("产品手册 (12 页).pdf"), 12)));
        // The range and the rotation work on the page list, which is filled by the load, so this
        // wait cannot be left to the one at the end.
        waitUntilIdle(vm);
        vm.setSplitRangeText(QStringLiteral("1-4"));
        vm.applyRangeText(vm.splitRangeText());
        // The size check covers a load that failed or ran out of time; at(1) is the second page.
        if (vm.splitPages().size() > 1)
            vm.rotatePage(vm.splitPages().at(1).id, true);
        vm.setSelectedTab(PdfToolTab::split);
        // The page is read from the list again after the rotation, instead of reusing an item
        // taken before it.
        if (name == QLatin1String("split-preview") && vm.splitPages().size() > 1)
            vm.setPreviewPageItem(vm.splitPages().at(1));
    } else if (name.startsWith(QLatin1String("watermark"))) {
        vm.loadWatermarkSource(QUrl::fromLocalFile(samplePdf(QStringLiteral("合同附件.pdf"), 3)));
        // This variant differs from "watermark" by switching the mark off and filling in the
        // password field.
        if (name == QLatin1String("watermark-off")) {
            vm.setWatermarkEnabled(false);
            vm.setPdfPassword(QStringLiteral("kelo2026"));
        }
        vm.setSelectedTab(PdfToolTab::watermark);
    }
    // Covers the branches that have not waited yet, and work started by the calls after the split
    // branch's own wait.
    waitUntilIdle(vm);
}

// Empties the lists, puts the options back and goes back to the merge tab (a loaded document
// stays: nothing clears it).
void leave(KeloState &state)
{
    PdfToolsViewModel &vm = state.viewModel<PdfToolsViewModel>();
    // Loads still running could otherwise add to the lists after they were emptied.
    waitUntilIdle(vm);
    vm.setMergeItems({});
    vm.setImageToPdfItems({});
    vm.setImageToPdfPageSize(PdfPageSizeOption::fitImage);
    vm.setPdfImageMode(PdfImageMode::separateImages);
    vm.setWatermarkEnabled(true);
    vm.setPdfPassword(QString());
    vm.setPreviewPageItem(std::nullopt);
    vm.setSelectedTab(PdfToolTab::merge);
}

} // namespace

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // The tools with their sample documents and images listed.
    QList<ScreenshotScene> scenes;
    for (const QString &name : names()) {
        // showSection() is called while the list is built, and its result becomes the first step,
        // ahead of setUp(). The subject is looked up by a function because a preview can exist
        // only after the set-up. The functions hold the stage by reference, so it must outlive the
        // scenes, while name is copied since the loop variable does not last. The last function
        // calls leave().
        scenes.append({ QStringLiteral("pdfTools-") + name,
            { stage.showSection(NavSection::pdfTools),
                [&stage, name] { setUp(stage.state(), name); } },
            [&stage] { return subject(stage.window()); }, [&stage] { leave(stage.state()); } });
    }
    return scenes;
}

} // namespace PdfToolsScenes
