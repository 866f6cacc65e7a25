// The flowchart's exports: the picture's content bounds and drawing numbers, the Markdown
// description and JSON text, and the export and copy of the view model.
#include "core/Theme.h"
#include "features/flowchart/FlowchartGeometry.h"
#include "features/flowchart/FlowchartPainter.h"
#include "features/flowchart/FlowchartRepository.h"
#include "features/flowchart/FlowchartViewModel.h"

#include "FlowchartTestHelpers.h"
#include "support/Paths.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace FlowchartTest;

namespace {

// Edges may name nodes that are not in the list. Several tests use this to check how a connection
// with a missing end is treated.
FlowchartDocument chart(const QList<FlowchartNode> &nodes, const QList<FlowchartEdge> &edges = {})
{
    FlowchartDocument doc = document(QStringLiteral("流程"), 100);
    doc.nodes = nodes;
    doc.edges = edges;
    return doc;
}

} // namespace

TEST(FlowchartExport, ContentBoundsKeepAMarginAndAMinimumSize)
{
    // A margin of 40 goes on each side: 100 + 80 = 180 wide and 60 + 80 = 140 high, starting at
    // -40.
    EXPECT_EQ(FlowchartPainter::contentBounds(chart({ node(QStringLiteral("a"), 0, 0, 100, 60) })),
        QRectF(-40, -40, 180, 140));
    // The width would be 20 + 80 = 100 but is raised to 120. The origin stays at -40, so the extra
    // space falls on the right. The height is 10 + 80 = 90.
    EXPECT_EQ(FlowchartPainter::contentBounds(chart({ node(QStringLiteral("a"), 0, 0, 20, 10) })),
        QRectF(-40, -40, 120, 90));
    // Without nodes there are no bounds, even when an edge exists, and the optional comes back
    // empty.
    EXPECT_FALSE(FlowchartPainter::contentBounds(
        chart({}, { edge(QStringLiteral("e"), QStringLiteral("a"), QStringLiteral("b")) })));

    // Two flat nodes side by side joined by a straight line; its label sits at (150, 5), and its
    // 80 × 32 box reaches 16 above and below.
    const QList<FlowchartNode> nodes
        = { node(QStringLiteral("a"), 0, 0, 100, 10), node(QStringLiteral("b"), 200, 0, 100, 10) };
    FlowchartEdge line = edge(QStringLiteral("e"), QStringLiteral("a"), QStringLiteral("b"));
    line.fromAnchor = FlowchartAnchor::right;
    line.toAnchor = FlowchartAnchor::left;
    line.lineStyle = FlowchartLineStyle::straight;
    // The nodes span 0 to 300 across and 0 to 10 down, so the margins give 380 × 90. The line runs
    // at y = 5 between them and adds nothing.
    const QRectF plain = *FlowchartPainter::contentBounds(chart(nodes, { line }));
    EXPECT_EQ(plain, QRectF(-40, -40, 380, 90));
    // An empty label takes no room, while one of blanks counts like any other text. The label box
    // spans y from 5 - 16 = -11 to 21, and with the margin from -51 to 61, which is 112 high. The
    // width does not change because the box lies between the nodes.
    const std::pair<std::optional<QString>, QRectF> labels[] = {
        { QString(""), plain },
        { QStringLiteral("是"), QRectF(-40, -51, 380, 112) },
        { QStringLiteral("   "), QRectF(-40, -51, 380, 112) },
    };
    for (const auto &[label, bounds] : labels) {
        line.label = label;
        EXPECT_EQ(*FlowchartPainter::contentBounds(chart(nodes, { line })), bounds)
            << label->toStdString();
    }

    // An edge to a node that is not there changes nothing.
    FlowchartEdge dangling = edge(QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("gone"));
    // The label is set so that a box wrongly reserved for this edge could show up in the bounds.
    dangling.label = QStringLiteral("x");
    EXPECT_EQ(FlowchartPainter::contentBounds(chart(nodes, { dangling })), plain);
}

TEST(FlowchartExport, DrawingNumbers)
{
    // The arrowhead of a straight line from (0, 0) to (100, 0).
    const QPainterPath arrow = FlowchartGeometry::edgeArrowhead(
        { QPointF(0, 0), QPointF(100, 0) }, QPointF(0, 0), QPointF(100, 0));
    // The tip is the line's end. The two back corners lie 9 behind it, at 100 - 9 = 91, and 5.5 to
    // either side.
    EXPECT_EQ(QPointF(arrow.elementAt(0)), QPointF(100, 0));
    EXPECT_NEAR(arrow.elementAt(1).x, 91, 1e-9);
    EXPECT_NEAR(std::abs(arrow.elementAt(1).y), 5.5, 1e-9);
    EXPECT_NEAR(arrow.elementAt(2).x, 91, 1e-9);
    // The sum of zero puts the corners on opposite sides of the line without fixing which of them
    // comes first.
    EXPECT_NEAR(arrow.elementAt(1).y + arrow.elementAt(2).y, 0, 1e-9);

    // A curved line between nodes 10 points apart bends out 24 points, not 3.8.
    FlowchartEdge curved = edge(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b"));
    curved.lineStyle = FlowchartLineStyle::curved;
    curved.fromAnchor = FlowchartAnchor::right;
    curved.toAnchor = FlowchartAnchor::left;
    // The route is passed empty on purpose: a curve is built from its two ends and the anchors
    // alone. The second control point is 10 - 24 = -14, to the left of the start.
    const QPainterPath path
        = FlowchartGeometry::edgePath(curved, {}, QPointF(0, 0), QPointF(10, 0));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(24, 0));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(-14, 0));

    // Text insets, placeholder, label box.
    FlowchartNode decision = node(QStringLiteral("d"), 0, 0, 120, 60, QString(""));
    decision.shapeType = FlowchartShapeType::decision;
    // The decision shape keeps 18 free at the left and right, 120 - 36 = 84, where the process box
    // below keeps only 10. Both keep 6 above and below, 60 - 12 = 48.
    EXPECT_EQ(FlowchartPainter::nodeTextRect(decision, decision.frame()), QRectF(18, 6, 84, 48));
    const FlowchartNode process = node(QStringLiteral("p"), 0, 0, 120, 60);
    EXPECT_EQ(FlowchartPainter::nodeTextRect(process, process.frame()), QRectF(10, 6, 100, 48));
    // The decision was made with an empty text, so the picture falls back to a placeholder. The
    // Markdown description uses a different one for the same case.
    EXPECT_EQ(FlowchartPainter::nodeText(decision), QStringLiteral("步骤"));
    const QRectF box = FlowchartPainter::labelRect(QStringLiteral("是"), QPointF(50, 50));
    EXPECT_EQ(box.center(), QPointF(50, 50));
    // The exact width depends on the font of the machine, so only the centre and a lower limit are
    // checked.
    EXPECT_GT(box.width(), 12);
}

TEST(FlowchartExport, PicturesUseTheThemesLightColours)
{
    const QList<FlowchartNode> nodes
        = { node(QStringLiteral("a"), 0, 0, 100, 50), node(QStringLiteral("b"), 300, 0, 100, 50) };
    FlowchartEdge line = edge(QStringLiteral("e"), QStringLiteral("a"), QStringLiteral("b"));
    line.fromAnchor = FlowchartAnchor::right;
    line.toAnchor = FlowchartAnchor::left;
    line.lineStyle = FlowchartLineStyle::straight;
    line.lineWidth = 4;
    FlowchartDocument doc = chart(nodes, { line });
    // The second node has a fill of its own, which must win over the theme's fill in both pictures
    // below.
    doc.nodes[1].fillColorHex = QStringLiteral("FF0000");
    doc.themeId = QStringLiteral("oceanBlue");
    const std::optional<DiagramPicture> picture
        = FlowchartPainter::exportPicture(doc, FlowchartThemeType::oceanBlue);
    ASSERT_TRUE(picture);
    const DiagramRender render = DiagramExportService::renderPNG(*picture, 2);
    ASSERT_TRUE(render.ok());
    const QImage image = QImage::fromData(render.png, "png");
    // The nodes span 400 × 50. With the margins that is 480 × 130, and at scale 2 it is 960 × 260.
    EXPECT_EQ(image.size(), QSize(960, 260));
    // Picture point (x + 40, y + 40) at twice the size.
    const auto at = [&](double x, double y) {
        return image.pixelColor(int((x + 40) * 2), int((y + 40) * 2)).rgb();
    };
    // The samples are, in order, the middle of the line, the node with its own fill, the node with
    // the theme's fill, and the margin, which shows the background.
    EXPECT_EQ(at(200, 25), colorFromHex(QStringLiteral("1976D2")).rgb());
    EXPECT_EQ(at(350, 8), QColor(255, 0, 0).rgb());
    EXPECT_EQ(at(50, 8), QColor(255, 255, 255).rgb());
    EXPECT_EQ(at(-30, -30), colorFromHex(QStringLiteral("F4F7FC")).rgb());

    doc.themeId = QStringLiteral("darkSlate");
    const DiagramRender slate = DiagramExportService::renderPNG(
        *FlowchartPainter::exportPicture(doc, FlowchartThemeType::darkSlate), 2);
    const QImage dark = QImage::fromData(slate.png, "png");
    // Here the margin is already added by hand: (90, 48) is the point (50, 8) in the first node
    // and (390, 48) is (350, 8) in the second.
    EXPECT_EQ(dark.pixelColor(int(90 * 2), int(48 * 2)).rgb(),
        colorFromHex(QStringLiteral("282A31")).rgb());
    EXPECT_EQ(dark.pixelColor(int(390 * 2), int(48 * 2)).rgb(), QColor(255, 0, 0).rgb());
}

TEST(FlowchartExport, BothSamplesArePictured)
{
    const QString folder = TestSupport::buildPath(QStringLiteral("screenshots"));
    // QImage::save does not create folders, so the folder has to exist before the first picture is
    // written.
    QDir().mkpath(folder);
    int index = 0;
    for (const FlowchartDocument &sample : { FlowchartRepository::personalSample(Date::now()),
             FlowchartRepository::teamSample(Date::now()) }) {
        const std::optional<DiagramPicture> picture
            = FlowchartPainter::exportPicture(sample, sample.theme());
        ASSERT_TRUE(picture);
        const DiagramRender render = DiagramExportService::renderPNG(*picture, 2);
        ASSERT_TRUE(render.ok());
        // The index is raised before use, so the pictures are numbered 1 and 2. They are there to
        // be looked at; the test itself only asserts that rendering succeeds.
        QImage::fromData(render.png, "png")
            .save(folder + QStringLiteral("/flowchart-export-%1.png").arg(++index));
    }
}

// The view models work on the shared repository, so what one test saves could reach the next. Each
// test therefore starts with reset(), and a test that opens a second document calls it again
// first.
class FlowchartExportViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }

    // The document is saved before the view model loads, so that loadDocuments() finds it. The
    // callbacks write into the fixture's members, so the returned view model must not outlive the
    // fixture; the tests hold it in a local variable.
    std::unique_ptr<FlowchartViewModel> open(const FlowchartDocument &doc)
    {
        EXPECT_TRUE(FlowchartRepository::shared().save(doc));
        auto viewModel = std::make_unique<FlowchartViewModel>(
            FlowchartRepository::shared(), [this](const QString &text) { toasts << text; });
        QObject::connect(viewModel.get(), &FlowchartViewModel::exportFinished, viewModel.get(),
            [this] { ++finished; });
        viewModel->loadDocuments();
        return viewModel;
    }

    QStringList toasts;
    // Exports finish later than the call that starts them, so the tests wait on this counter
    // before they look at a toast or a file.
    int finished = 0;
};

TEST_F(FlowchartExportViewModelTest, DescribesNodesAndConnections)
{
    FlowchartNode start = node(QStringLiteral("s"), 0, 0, 100, 50, QStringLiteral("开始"));
    start.shapeType = FlowchartShapeType::startEnd;
    const FlowchartNode blank = node(QStringLiteral("b"), 0, 100, 100, 50, QString(""));
    FlowchartEdge labelled = edge(QStringLiteral("e1"), QStringLiteral("s"), QStringLiteral("b"));
    // A label that is set but empty differs from one that is not set: the first prints as
    // "--[]-->", the second as "---->".
    labelled.label = QString("");
    const FlowchartEdge dangling
        = edge(QStringLiteral("e2"), QStringLiteral("b"), QStringLiteral("gone"));
    FlowchartDocument doc = chart({ start, blank }, { labelled, dangling });
    doc.title = QStringLiteral("审批");
    auto viewModel = open(doc);
    // The blank node gets a placeholder in the node list but stays empty in the connections, hence
    // the bare gaps there. An end whose node does not exist prints as 未知, and its edge still
    // counts among the two.
    EXPECT_EQ(viewModel->markdownDescription(),
        QStringLiteral(
            "# 流程图架构说明: 审批\n\n## 图元节点清单 (2 个)\n- [%1] 开始\n- [%2] 未命名步骤\n\n"
            "## 业务流转拓扑 (2 条连线)\n- 开始 --[]--> \n-  ----> 未知\n")
            .arg(EnumText::label(FlowchartShapeType::startEnd),
                EnumText::label(FlowchartShapeType::process)));
    const nlohmann::json json = nlohmann::json::parse(viewModel->exportJSONString().toStdString());
    EXPECT_EQ(json["title"], "审批");
    EXPECT_EQ(json["nodes"].size(), 2u);

    reset();
    auto none = open(chart({ start }));
    // With no edges the text stops right after the heading, without a placeholder line.
    EXPECT_TRUE(
        none->markdownDescription().endsWith(QStringLiteral("## 业务流转拓扑 (0 条连线)\n")));
}

TEST_F(FlowchartExportViewModelTest, ExportsAndCopiesThePicture)
{
    auto empty = open(chart({}));
    // Both refusals are expected as soon as the call returns, so nothing is waited for here.
    empty->exportPNG();
    EXPECT_EQ(toasts.last(), QStringLiteral("当前流程图为空，无法导出图片"));
    empty->copyImageToPasteboard();
    EXPECT_EQ(toasts.last(), QStringLiteral("当前流程图为空，无法复制图片"));
    empty.reset();

    reset();
    FlowchartDocument doc = chart({ node(QStringLiteral("a"), 0, 0, 100, 60) });
    doc.title = QStringLiteral("报销");
    auto viewModel = open(doc);
    QTemporaryDir folder;
    QString suggested;
    // This takes the place of the save dialog: it notes the suggested name and answers at once
    // with a path in the temporary folder. It captures locals by reference, so it may be called
    // only while this test runs.
    viewModel->onChooseSavePath
        = [&](const QString &name, std::function<void(const QString &)> chosen) {
              suggested = name;
              chosen(folder.filePath(name));
          };
    // Counting starts again from zero, so that 1 stands for the export and 2 for the copy, which
    // reports its end through the same signal.
    finished = 0;
    viewModel->exportPNG();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 10000));
    EXPECT_EQ(suggested, QStringLiteral("报销.png"));
    EXPECT_EQ(toasts.last(), QStringLiteral("已成功导出图片至: 报销.png"));
    // The node of 100 × 60 with its margins is 180 × 140, doubled to 360 × 280.
    EXPECT_EQ(QImage(folder.filePath(suggested)).size(), QSize(360, 280));

    viewModel->copyImageToPasteboard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 2; }, 10000));
    EXPECT_EQ(toasts.last(), QStringLiteral("已复制流程图高清图片至剪贴板"));
}
