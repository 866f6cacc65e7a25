// The mind-map picture: its size and connector curves, the collapsed badge, the export and copy
// of the view model (rendered on a worker, applied only while current), the pixel cap, and the
// two samples' pictures saved under build/screenshots/ for a person to look at; the outline and
// JSON files the view model writes.
#include "core/Theme.h"
#include "features/mindmap/MindMapPainter.h"
#include "features/mindmap/MindMapRepository.h"
#include "features/mindmap/MindMapViewModel.h"

#include "MindMapTestHelpers.h"
#include "support/Paths.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace MindMapTest;

namespace {

// Google Test builds a new fixture object for each test, so kinds and finished start empty
// although SetUp does not reset them. What does survive between tests is the shared repository's
// table, and reset() empties it.
class MindMapPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        toasts.clear();
    }

    // Loading comes last, so the toast callback and the signal counter are in place before the
    // first document opens. The callback and the slot hold a pointer to the fixture, so the
    // returned view model must not outlive it. Each test keeps it in a local variable, which is
    // destroyed first.
    std::unique_ptr<MindMapViewModel> open()
    {
        auto viewModel = std::make_unique<MindMapViewModel>(
            MindMapRepository::shared(), [this](const QString &text, ToastKind kind) {
                toasts << text;
                kinds << kind;
            });
        // The view model is both sender and context object, so the connection ends with it. The
        // tests wait on this counter, because an export ends some time after the call that asked
        // for it.
        QObject::connect(viewModel.get(), &MindMapViewModel::exportFinished, viewModel.get(),
            [this] { ++finished; });
        viewModel->loadDocuments();
        return viewModel;
    }

    QStringList toasts;
    QList<ToastKind> kinds;
    int finished = 0;
};

} // namespace

// Both control points lie level with their own end, so the curve leaves and arrives horizontally.
// Over a gap of 200 they sit 96 in from each end, at 96 and 104, which is 0.48 of the gap. The
// same share of a gap of 20 would be 9.6, but 22 is expected, so the points pass each other at 22
// and -2 and the short curve still bends.
TEST(MindMapPicture, ConnectorsBendOutOfBothEnds)
{
    const QPainterPath path = MindMapPainter::connectorPath(QPointF(0, 0), QPointF(20, 40));
    // One move plus one cubic makes four path elements: the start, two control points and the end.
    // The count is asserted first because elementAt needs an index that exists.
    ASSERT_EQ(path.elementCount(), 4);
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(22, 0));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(-2, 40));
    const QPainterPath wide = MindMapPainter::connectorPath(QPointF(0, 0), QPointF(200, 10));
    EXPECT_EQ(QPointF(wide.elementAt(1)), QPointF(96, 0));
    EXPECT_EQ(QPointF(wide.elementAt(2)), QPointF(104, 10));
}

TEST(MindMapPicture, TheCollapsedBadgeSticksOutOnTheRight)
{
    MindMapLayoutNode node;
    node.childrenCount = 3;
    node.isCollapsed = true;
    const QRectF frame(0, 0, 100, 40);
    // The frame ends at x = 100, so a right edge at 130 puts the badge 30 past it, and a centre at
    // 20 is half of the 40 high frame. The badge needs both a collapsed node and at least one
    // child; the checks below take away one condition at a time and expect an empty rectangle.
    const QRectF badge = MindMapPainter::collapsedBadgeRect(node, frame);
    ASSERT_FALSE(badge.isEmpty());
    EXPECT_DOUBLE_EQ(badge.right(), 130);
    EXPECT_DOUBLE_EQ(badge.center().y(), 20);
    node.isCollapsed = false;
    EXPECT_TRUE(MindMapPainter::collapsedBadgeRect(node, frame).isEmpty());
    node.isCollapsed = true;
    node.childrenCount = 0;
    EXPECT_TRUE(MindMapPainter::collapsedBadgeRect(node, frame).isEmpty());
}

TEST(MindMapPicture, BothSamplesArePicturedAtTwiceTheirBounds)
{
    const QString folder = TestSupport::buildPath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    int index = 0;
    for (MindMapDocument sample : { MindMapRepository::efficiencySample(Date::now()),
             MindMapRepository::growthSample(Date::now()) }) {
        // index is raised only when a picture is saved, so it is 1 during the second pass. That
        // sample gets a folded branch and a node with its own colour, so the two saved pictures
        // show these cases as well as the plain one.
        if (index == 1) {
            sample.rootNode.children[1].isCollapsed = true;
            sample.rootNode.children[2].children[0].colorHex = QStringLiteral("E53935");
        }
        // The layout is computed here with the painter's own export origin, so its bounds and
        // frames can be compared with the picture and used to find pixels in it.
        const MindMapLayoutResult layout = MindMapLayoutEngine::layout(sample.rootNode,
            sample.theme(), MindMapPainter::exportOriginX, MindMapPainter::exportCenterY);
        const std::optional<DiagramPicture> picture
            = MindMapPainter::exportPicture(sample, sample.theme());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size, layout.bounds.size());
        const DiagramRender render = DiagramExportService::renderPNG(*picture, 2);
        ASSERT_TRUE(render.ok());
        const QImage image = QImage::fromData(render.png, "png");
        // A fractional width is rounded up to whole pixels: bounds 300.3 wide give 600.6 at scale
        // 2, so an image 601 wide.
        EXPECT_EQ(image.width(), int(std::ceil(layout.bounds.width() * 2)));
        // The root bubble is filled with the theme's root colour.
        const QPointF root = layout.nodes[0].frame.translated(-layout.bounds.topLeft()).topLeft()
            + QPointF(6, layout.nodes[0].frame.height() / 2);
        // The sampled point lies 6 points inside the root frame's left edge at half its height.
        // Subtracting the bounds' top left moves it into picture coordinates, and doubling it
        // gives the pixel at scale 2. rgb() leaves the alpha out of the comparison.
        EXPECT_EQ(image.pixelColor((root * 2).toPoint()).rgb(),
            colorFromHex(MindMapTheme::rootColorHex(sample.theme())).rgb());
        // The top-left corner shows the light background.
        EXPECT_EQ(image.pixelColor(2, 2).rgb(),
            MindMapTheme::canvasBackgroundColor(sample.theme()).rgb());
        image.save(folder + QStringLiteral("/mindmap-export-%1.png").arg(++index));
    }
}

TEST_F(MindMapPictureTest, ExportingWritesTheChosenFile)
{
    const MindMapDocument doc = document(QStringLiteral("导图"), 100,
        tree(QStringLiteral("R"), { tree(QStringLiteral("a")), tree(QStringLiteral("b")) }));
    ASSERT_TRUE(MindMapRepository::shared().upsert(doc));
    auto viewModel = open();
    QTemporaryDir folder;
    QString suggested;
    // The view model passes a suggested name and a continuation instead of opening a dialog
    // itself. The test answers at once with a path in the temporary folder, which stands for a
    // user who accepts the name.
    viewModel->onChooseSavePath
        = [&](const QString &name, std::function<void(const QString &)> chosen) {
              suggested = name;
              chosen(folder.filePath(name));
          };
    viewModel->exportPNG();
    // qWaitFor runs the event loop while it waits, which lets the worker's result reach the view
    // model. A plain sleep would block that delivery.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 10000));
    EXPECT_EQ(suggested, QStringLiteral("导图.png"));
    EXPECT_EQ(toasts.last(), QStringLiteral("已成功导出图片至: 导图.png"));
    const QImage image(folder.filePath(suggested));
    // document() sets no theme, so the expected size is worked out with warmOrange, the theme the
    // export is expected to fall back on.
    const MindMapLayoutResult layout
        = MindMapLayoutEngine::layout(doc.rootNode, MindMapThemeType::warmOrange, 100, 100);
    EXPECT_EQ(image.size(), (layout.bounds.size() * 2).toSize());

    // A cancelled dialog answers nothing; a folder that refuses the file says why.
    viewModel->onChooseSavePath
        = [&](const QString &, std::function<void(const QString &)> chosen) {
              // The temporary folder has no such subfolder, so the file cannot be created and the
              // export fails after the path was chosen.
              chosen(folder.filePath(QStringLiteral("missing/folder/x.png")));
          };
    viewModel->exportPNG();
    // A failed export raises exportFinished too, which is why the counter reaches 2 here and the
    // wait does not run out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 2; }, 10000));
    EXPECT_TRUE(toasts.last().startsWith(QStringLiteral("导出图片失败: ")));
    EXPECT_EQ(kinds.last(), ToastKind::warning);

    viewModel->copyImageToClipboard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 3; }, 10000));
    EXPECT_EQ(toasts.last(), QStringLiteral("已复制思维导图高清图片至剪贴板"));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // The clipboard holds PNG bytes under image/png. Once decoded they have the same size as the
    // file written earlier, so copying and exporting use the same scale.
    EXPECT_EQ(
        QImage::fromData(data->data(QStringLiteral("image/png")), "png").size(), image.size());
}

TEST_F(MindMapPictureTest, OnlyTheLatestRequestForTheOpenDocumentIsApplied)
{
    const MindMapDocument first = document(QStringLiteral("一"), 100);
    const MindMapDocument second = document(QStringLiteral("二"), 200);
    ASSERT_TRUE(MindMapRepository::shared().upsert(first));
    ASSERT_TRUE(MindMapRepository::shared().upsert(second));
    auto viewModel = open();
    QStringList asked;
    // The continuation is left uncalled and only the name is recorded, so a single entry in asked
    // would show that an outdated export got as far as the dialog.
    viewModel->onChooseSavePath
        = [&](const QString &name, std::function<void(const QString &)>) { asked << name; };
    // Three requests follow one another without the test waiting in between. The first becomes
    // outdated when the other document opens, the second when the copy is requested, and only the
    // copy may finish.
    viewModel->exportPNG(); // for 二, the open one
    viewModel->selectDocument(first);
    viewModel->exportPNG();
    viewModel->copyImageToClipboard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 10000));
    // Give the two stale results the time to arrive: they must change nothing.
    EXPECT_FALSE(QTest::qWaitFor([&] { return finished > 1; }, 300));
    EXPECT_TRUE(asked.isEmpty());
    // The whole list is compared, not just its last entry, so an extra toast from either outdated
    // export would fail here.
    EXPECT_EQ(toasts, QStringList { QStringLiteral("已复制思维导图高清图片至剪贴板") });
}

TEST_F(MindMapPictureTest, APictureTooLargeToExportSaysSo)
{
    // One bubble 13 points wide per character: past 65,536 points no scale of 0.25 fits.
    const MindMapDocument doc = document(QStringLiteral("大"), 100,
        tree(QStringLiteral("R"),
            { tree(QStringLiteral("a"), { tree(QString(6000, QChar(0x5927))) }) }));
    ASSERT_TRUE(MindMapRepository::shared().upsert(doc));
    auto viewModel = open();
    bool asked = false;
    viewModel->onChooseSavePath
        = [&](const QString &, std::function<void(const QString &)>) { asked = true; };
    // The long title alone is about 6000 × 13 = 78,000 points wide. At a scale of 0.25 that is
    // still 19,500 pixels, more than the 16,384 that 65,536 points would give.
    viewModel->exportPNG();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 10000));
    EXPECT_EQ(toasts.last(), QStringLiteral("导出图片失败: 图片过大"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    // The size is refused before a path is asked for, so the user does not pick a file that cannot
    // be written.
    EXPECT_FALSE(asked);
}

TEST_F(MindMapPictureTest, TextFilesHoldTheMapAsItWasWhenAskedFor)
{
    const MindMapDocument first = document(
        QStringLiteral("一/二"), 100, tree(QStringLiteral("R"), { tree(QStringLiteral("a")) }));
    ASSERT_TRUE(MindMapRepository::shared().upsert(first));
    auto viewModel = open();
    ASSERT_TRUE(viewModel->selectDocument(first));
    // Both texts are taken while the first map is open and serve as the expected file contents
    // after the view model has moved on to another map.
    const QString outline = viewModel->markdownOutline();
    const QString json = viewModel->documentJSON();
    const auto markdown
        = viewModel->prepareTextFileExport(MindMapViewModel::TextExportKind::markdown);
    const auto jsonFile = viewModel->prepareTextFileExport(MindMapViewModel::TextExportKind::json);
    ASSERT_TRUE(markdown && jsonFile);
    // The slash in the title would split the path into a folder and a file, so the suggested name
    // carries an underscore in its place.
    EXPECT_EQ(markdown->suggestedFileName, QStringLiteral("一_二.md"));
    EXPECT_EQ(jsonFile->suggestedFileName, QStringLiteral("一_二.json"));

    // Another map opened while the dialog is up: the files still hold the first.
    viewModel->createDocument(QStringLiteral("另一个"));
    QTemporaryDir folder;
    struct Case
    {
        // This is a reference into the optionals above, so they have to stay alive and unchanged
        // until the loop ends.
        const MindMapViewModel::TextExport &exported;
        QString name;
        QString text;
        QString toast;
    };
    for (const Case &c : { Case { *markdown, QStringLiteral("a.md"), outline,
                               QStringLiteral("已导出 Markdown 大纲至: a.md") },
             Case { *jsonFile, QStringLiteral("a.json"), json,
                 QStringLiteral("已导出 JSON 文件至: a.json") } }) {
        // Unlike the picture export, this call writes before it returns and reports through its
        // result, so no wait is needed. The toast names the file that was chosen, not the one
        // suggested.
        EXPECT_TRUE(viewModel->exportTextFile(c.exported, folder.filePath(c.name)));
        QFile file(folder.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()), c.text);
        EXPECT_EQ(toasts.last(), c.toast);
        EXPECT_EQ(kinds.last(), ToastKind::success);
    }

    // A folder that refuses the file says why.
    EXPECT_FALSE(
        viewModel->exportTextFile(*markdown, folder.filePath(QStringLiteral("missing/a.md"))));
    EXPECT_TRUE(toasts.last().startsWith(QStringLiteral("导出文件失败: ")))
        << toasts.last().toStdString();
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    // A missing folder is not created on the way; the write just fails and leaves nothing behind.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing/a.md"))));
}
