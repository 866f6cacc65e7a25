// kelo-probe driving the annotation canvas from a shell: a script of presses, drags and typing
// with the canvas state it prints, the toolbar and popover models of an element, and the canvas
// painted over an image.
#include "support/ProbeProcess.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Runs the probe's imagetools verbs as separate processes in a temporary home and checks the JSON
// they print. One helper puts the verb group in front of the arguments and passes on the expected
// exit code, zero unless a caller says otherwise. The other stores JSON in a file of that home and
// returns its path, since scripts and annotation lists reach the probe by file name. Each test
// owns its home, which is deleted with it, so files must be read before the test ends.
nlohmann::json canvasProbe(const QTemporaryDir &home, const QStringList &args, int exitCode = 0)
{
    return TestSupport::probeJson(
        home.path(), QStringList { QStringLiteral("imagetools") } + args, exitCode);
}

QString write(const QTemporaryDir &home, const QString &name, const nlohmann::json &value)
{
    const QString path = home.filePath(name);
    QFile file(path);
    // EXPECT, because a fatal ASSERT returns without a value and cannot stand in a function that
    // returns a path. The QFile closes when the function returns, so the bytes are on disk before
    // a caller starts the probe.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(value.dump()));
    return path;
}

TEST(AnnotationCanvasProbe, AScriptDrawsWritesAndReeditsOnTheCanvas)
{
    QTemporaryDir home;
    // Order matters: the press and release on one point place the text, typing fills it, and
    // beginTextEditing names no element yet reopens the text just committed.
    const nlohmann::json script = nlohmann::json::array({
        { { "op", "canvas" }, { "image", { 800, 600 } }, { "displayed", { 400, 300 } } },
        { { "op", "setActiveTool" }, { "value", "rectangle" } },
        { { "op", "drag" }, { "path", { { 10, 10 }, { 60, 40 } } } },
        { { "op", "setActiveTool" }, { "value", "text" } },
        { { "op", "press" }, { "at", { 100, 100 } } },
        { { "op", "release" }, { "at", { 100, 100 } } },
        { { "op", "type" }, { "text", "  你好 " } },
        { { "op", "commitText" } },
        { { "op", "beginTextEditing" } },
        { { "op", "type" }, { "text", "!" } },
    });
    const nlohmann::json out = canvasProbe(
        home, { QStringLiteral("run"), write(home, QStringLiteral("script.json"), script) });
    const nlohmann::json &editor = out["state"]["editor"];
    ASSERT_EQ(editor["annotations"].size(), 2u);
    EXPECT_EQ(editor["annotations"][0]["tool"], "rectangle");
    // The spaces typed around the word are dropped at commit. The later "!" is missing here
    // because the second edit is still open.
    EXPECT_EQ(editor["annotations"][1]["text"], "你好");
    const nlohmann::json &canvas = out["state"]["canvas"];
    EXPECT_EQ(canvas["interactionMode"], "idle");
    EXPECT_EQ(canvas["isEditingText"], true);
    EXPECT_EQ(canvas["editingAnnotationIndex"], 1);
    // Reopening loads the committed text first, so typing "!" adds to it instead of replacing it.
    EXPECT_EQ(canvas["tempText"], "你好!");
    EXPECT_EQ(canvas["editorPanel"]["title"], "编辑文本");
    EXPECT_EQ(canvas["toolbar"]["visible"], false);
}

TEST(AnnotationCanvasProbe, ControlsAndThePicture)
{
    QTemporaryDir home;
    const nlohmann::json out = canvasProbe(home,
        { QStringLiteral("controls"), QStringLiteral("--element"),
            QStringLiteral(R"({"tool":"censorBar","startPoint":[100,100],"endPoint":[300,200],)"
                           R"("strokeColor":"D97B29","borderCornerRadius":1})"),
            QStringLiteral("--image"), QStringLiteral("800,600"), QStringLiteral("--displayed"),
            QStringLiteral("400,300") });
    const nlohmann::json &items = out["toolbar"]["items"];
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[2]["text"], "橙色");
    EXPECT_EQ(items[4]["click"], "setBorderCornerRadius(4)");
    // A corner radius of 1 still reads as a square corner.
    EXPECT_EQ(out["censor"]["edge"], "直角");

    QImage photo(80, 60, QImage::Format_RGB32);
    photo.fill(Qt::white);
    ASSERT_TRUE(photo.save(home.filePath(QStringLiteral("photo.png"))));
    // The 80 × 60 photo is shown at 160 × 120, so this bar from (10, 10) to (40, 30) covers (20,
    // 20) to (80, 60) in the output.
    const nlohmann::json annotations = nlohmann::json::array({ { { "tool", "censorBar" },
        { "startPoint", { 10, 10 } }, { "endPoint", { 40, 30 } }, { "strokeColor", "000000" } } });
    const QString picture = home.filePath(QStringLiteral("canvas.png"));
    const nlohmann::json size = canvasProbe(home,
        { QStringLiteral("canvas-picture"), home.filePath(QStringLiteral("photo.png")),
            QStringLiteral("--displayed"), QStringLiteral("160,120"), QStringLiteral("--out"),
            picture, QStringLiteral("--annotations"),
            write(home, QStringLiteral("annotations.json"), annotations),
            QStringLiteral("--no-filter-copies") });
    EXPECT_EQ(size["width"], 160);
    const QImage drawn(picture);
    EXPECT_EQ(drawn.pixelColor(50, 40), QColor(Qt::black)); // the bar, scaled by 2
    // Outside the bar's scaled area, so the white photo must show through unchanged.
    EXPECT_EQ(drawn.pixelColor(120, 100), QColor(Qt::white));
}

} // namespace
