// kelo-probe driving the stitching studio's rules from a shell: list drags and arrows, the canvas
// at an area size, and the export bar pressed before the rebuild.
#include "support/ProbeProcess.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Tests the stitching studio through three imagetools verbs: reordering the list, laying out the
// canvas for a given area, and exporting. The list test feeds cases from a JSON file and compares
// whole answers; the other two make single-coloured pictures in the temporary home and pass their
// paths. Expected sizes are worked out from the pictures' dimensions, so changing one means
// recomputing the numbers that follow from it.
nlohmann::json stitchProbe(const QTemporaryDir &home, const QStringList &args)
{
    return TestSupport::probeJson(home.path(), QStringList { QStringLiteral("imagetools") } + args);
}

// One flat colour per picture lets a single pixel tell which picture lies at a point of the
// result.
QString picture(const QTemporaryDir &home, const QString &name, int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    const QString path = home.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

TEST(ImageStitchProbe, ListDragsArrowsAndSwaps)
{
    QTemporaryDir home;
    // The first two cases differ by one unit: at y 18 the dragged row lands before C, at 19 after
    // it. The third drops D after C, where it already is: accepted, but with no rebuild. Dropping
    // a row on itself is refused, and a drag without a drop changes nothing.
    const nlohmann::json cases = nlohmann::json::parse(R"([
        {"items":["A","B","C","D"],"actions":[{"drag":"A","over":"C","y":18,"drop":true}]},
        {"items":["A","B","C","D"],"actions":[{"drag":"A","over":"C","y":19,"drop":true}]},
        {"items":["A","B","C","D"],"actions":[{"drag":"D","over":"C","y":30,"drop":true}]},
        {"items":["A","B","C","D"],"actions":[{"drag":"B","over":"B","y":5,"drop":true}]},
        {"items":["A","B","C"],"actions":[{"drag":"C","over":"A","y":5,"drop":false}]},
        {"items":["A","B","C"],"actions":[{"up":0},{"down":2},{"down":0},{"remove":"C"}]},
        {"items":["A","B","C"],"actions":[{"swap":["A","C"]}]}
    ])");
    QFile file(home.filePath(QStringLiteral("cases.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(cases.dump()));
    // The file object is still alive when the probe starts, so without closing it the buffered
    // text might not be on disk yet.
    file.close();
    const nlohmann::json out = stitchProbe(
        home, { QStringLiteral("stitch-list"), QStringLiteral("--cases"), file.fileName() });
    ASSERT_TRUE(out.is_array()) << out.dump();
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"order":["B","A","C","D"],"accepted":[true],"rebuilds":1,"dragCleared":true},
        {"order":["B","C","A","D"],"accepted":[true],"rebuilds":1,"dragCleared":true},
        {"order":["A","B","C","D"],"accepted":[true],"rebuilds":0,"dragCleared":true},
        {"order":["A","B","C","D"],"accepted":[false],"rebuilds":0,"dragCleared":true},
        {"order":["A","B","C"],"accepted":[],"rebuilds":0,"dragCleared":true},
        {"order":["B","A"],"accepted":[],"rebuilds":2,"dragCleared":true},
        {"order":["C","B","A"],"accepted":[],"rebuilds":1,"dragCleared":true}
    ])");
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], expected[i]) << "case " << i;
}

TEST(ImageStitchProbe, CanvasFitsZoomsAndFindsTheDropTarget)
{
    QTemporaryDir home;
    const QString wide = picture(home, QStringLiteral("wide.png"), 4000, 1000, Qt::red);
    // One image at 4000 × 1000 with no margin: fit 0.25 in 1048 × 648, doubled at zoom 2.
    nlohmann::json out = stitchProbe(home,
        { QStringLiteral("stitch-canvas"), wide, QStringLiteral("--area"),
            QStringLiteral("1048,648"), QStringLiteral("--set"), QStringLiteral("padding=0"),
            QStringLiteral("--zoom-presses"), QStringLiteral("out,out,out,out,out,out,reset,in") });
    // Each press changes the zoom by 0.15 and the text keeps the whole percentage, which is why
    // 0.55 reads 54%. The sixth press would reach 10% but stops at 20%.
    EXPECT_EQ(out["zoomTexts"],
        nlohmann::json({ "85%", "70%", "54%", "39%", "24%", "20%", "100%", "114%" }));
    EXPECT_EQ(out["preview"], nlohmann::json({ 4000, 1000 }));
    // 1000 of the 1048 points of width are used: 1000 / 4000 = 0.25. Width decides, because the
    // height would allow more.
    EXPECT_DOUBLE_EQ(out["fit"].get<double>(), 0.25);
    // The picture is 1000 wide at fit, times the 1.15 left after "reset" and one press in.
    EXPECT_NEAR(out["displayed"][0].get<double>(), 1000 * 1.15, 1e-6);
    EXPECT_EQ(out["header"]["count"], "1 张素材");
    EXPECT_EQ(out["header"]["size"], "4000 × 1000 px");
    EXPECT_EQ(out["header"]["smartTag"], false);

    // The smart collage with a custom width of 150 shown as 200, and a drop target under a point.
    const QString a = picture(home, QStringLiteral("a.png"), 300, 200, Qt::blue);
    const QString b = picture(home, QStringLiteral("b.png"), 300, 200, Qt::green);
    out = stitchProbe(home,
        { QStringLiteral("stitch-canvas"), a, b, QStringLiteral("--area"),
            QStringLiteral("1048,648"), QStringLiteral("--set"),
            QStringLiteral("direction=smartCollage"), QStringLiteral("--set"),
            QStringLiteral("smartPreset=custom"), QStringLiteral("--set"),
            QStringLiteral("customWidth=150"), QStringLiteral("--hit"), QStringLiteral("1,1"),
            QStringLiteral("--dragging"), QStringLiteral("2") });
    EXPECT_EQ(out["collageSize"], "200 × 2048");
    // The field keeps the 150 that was set, while the collage itself is laid out at 200.
    EXPECT_EQ(out["customFields"], nlohmann::json({ "150", "2048" }));
    EXPECT_EQ(out["header"]["smartTag"], true);
    ASSERT_EQ(out["items"].size(), 2u);
    // The first image's top-left screen corner (plus one point) is inside it.
    out = stitchProbe(home,
        { QStringLiteral("stitch-canvas"), a, b, QStringLiteral("--area"),
            QStringLiteral("1048,648") });
    const nlohmann::json first = out["items"][0]["screen"];
    const std::string inside = std::to_string(first[0].get<double>() + 1) + ","
        + std::to_string(first[1].get<double>() + 1);
    out = stitchProbe(home,
        { QStringLiteral("stitch-canvas"), a, b, QStringLiteral("--area"),
            QStringLiteral("1048,648"), QStringLiteral("--hit"), QString::fromStdString(inside),
            QStringLiteral("--dragging"), QStringLiteral("2") });
    // The second picture is being dragged, so the first one under the point can take the drop.
    EXPECT_EQ(out["dropTarget"], "a.png");
    out = stitchProbe(home,
        { QStringLiteral("stitch-canvas"), a, b, QStringLiteral("--area"),
            QStringLiteral("1048,648"), QStringLiteral("--hit"), QString::fromStdString(inside),
            QStringLiteral("--dragging"), QStringLiteral("1") });
    // Same point, but now the first picture is the one dragged, and a picture is no target for
    // itself.
    EXPECT_TRUE(out["dropTarget"].is_null());
}

TEST(ImageStitchProbe, ExportsRightAfterASwapShowTheNewOrderAndTwoSavesKeepTwoFiles)
{
    QTemporaryDir home;
    const QString a = picture(home, QStringLiteral("a.png"), 300, 200, Qt::blue);
    const QString b = picture(home, QStringLiteral("b.png"), 300, 100, Qt::green);
    // The swap counts pictures from 1. Both saves and the send follow it in the same run, so they
    // must use the new order and not a preview made earlier.
    const nlohmann::json out = stitchProbe(home,
        { QStringLiteral("stitch-export"), a, b, QStringLiteral("--swap"), QStringLiteral("1,2"),
            QStringLiteral("--set"), QStringLiteral("padding=0"), QStringLiteral("--save"),
            QStringLiteral("--save"), QStringLiteral("--send") });
    ASSERT_EQ(out["files"].size(), 2u) << out.dump();
    const std::string first = out["files"][0].get<std::string>();
    const std::string second = out["files"][1].get<std::string>();
    // The second save must choose another name, or it would overwrite the first file.
    EXPECT_NE(first, second);
    EXPECT_EQ(out["selectedTab"], "editor");
    // Swapped (b first) and without the margin: 600 wide, b 200 and a 400 high with 16 between.
    EXPECT_EQ(out["editorImage"], nlohmann::json({ 600, 616 }));
    const nlohmann::json &toasts = out["toasts"];
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "✨ 拼图已成功保存至「下载」文件夹"), 2);
    EXPECT_EQ(
        std::count(toasts.begin(), toasts.end(), "✨ 已将长图拼图载入标注画布，开始涂鸦精修！"), 1);
    // The probe reports bare file names, which are looked up in the home's Downloads folder.
    QImage saved(home.filePath(QStringLiteral("Downloads/")) + QString::fromStdString(first));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(600, 616));
    // b fills the top 200 rows, so row 50 is green; without the swap it would be a's blue.
    EXPECT_EQ(saved.pixelColor(300, 50), QColor(Qt::green));
}

} // namespace
