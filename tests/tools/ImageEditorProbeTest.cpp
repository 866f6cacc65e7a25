// kelo-probe driving the editor studio as a person would from a shell: crop drags on the frame,
// and a script of opens, drags and presses with what the bars and popovers show, whose saved
// picture the real tools read.
#include "support/ProbeProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Drives the image editor through two imagetools verbs: one works out crop rectangles for separate
// drags, the other plays a list of steps and prints a state at each "show". Input goes through a
// JSON file in the temporary home, and the answer is compared by field. Rectangles are compared
// with a small tolerance because they come from floating-point work. The script test ends by
// reading the saved picture with ImageMagick's identify, so that program must be installed.
nlohmann::json editorProbe(const QTemporaryDir &home, const QStringList &args, int exitCode = 0)
{
    return TestSupport::probeJson(
        home.path(), QStringList { QStringLiteral("imagetools") } + args, exitCode);
}

QString imageEditorProbeWrite(
    const QTemporaryDir &home, const QString &name, const nlohmann::json &value)
{
    const QString path = home.filePath(name);
    QFile file(path);
    // EXPECT, since this function returns a value. The file is closed on return, before the probe
    // reads it.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(value.dump()));
    return path;
}

// The length is checked before the loop, so no index runs past the array. It takes any list of
// numbers, sizes as well as rectangles, and a failed ASSERT ends only this helper.
void expectRect(const nlohmann::json &actual, std::initializer_list<double> expected)
{
    ASSERT_TRUE(actual.is_array());
    ASSERT_EQ(actual.size(), expected.size());
    int i = 0;
    for (double value : expected)
        EXPECT_NEAR(actual[i++].get<double>(), value, 1e-4);
}

TEST(ImageEditorProbe, CropDragsGiveOneRectanglePerCase)
{
    QTemporaryDir home;
    const nlohmann::json cases = nlohmann::json::array({
        { { "handle", "inside" }, { "ratio", "free" }, { "start", { 0.2, 0.2, 0.4, 0.4 } },
            { "translation", { 4000, 0 } }, { "display", { 400, 200 } },
            { "image", { 400, 200 } } },
        { { "handle", "topLeading" }, { "ratio", "1:1" }, { "start", { 0.5, 0.3, 0.2, 0.4 } },
            { "translation", { -160, 0 } }, { "display", { 400, 200 } },
            { "image", { 2000, 1000 } } },
        { { "handle", "none" }, { "ratio", "16:9" }, { "start", { 0.1, 0.1, 0.3, 0.3 } },
            { "translation", { 50, 50 } }, { "display", { 400, 200 } }, { "image", { 400, 200 } } },
    });
    const nlohmann::json out = editorProbe(home,
        { QStringLiteral("crop-drag"), QStringLiteral("--cases"),
            imageEditorProbeWrite(home, QStringLiteral("cases.json"), cases) });
    ASSERT_EQ(out.size(), 3u);
    // 4000 over a 400 wide display is a shift of 10 whole widths; the frame keeps its size and
    // stops at the right edge, 1 - 0.4 = 0.6.
    expectRect(out[0], { 0.6, 0.2, 0.4, 0.4 });
    // The opposite corner stays at (0.7, 0.7). The drag asks for a width of 0.6, but a square on a
    // 2000 × 1000 image is twice as tall in fractions, and only 0.7 is free above. So the height
    // is 0.7 and the width 0.35, which is 700 × 700 pixels.
    expectRect(out[1], { 0.35, 0, 0.35, 0.7 });
    expectRect(out[2], { 0.1, 0.1, 0.3, 0.3 });
    // Without --cases the verb must fail with exit code 1.
    editorProbe(home, { QStringLiteral("crop-drag") }, 1);
}

TEST(ImageEditorProbe, AScriptShowsTheStudioAndSavesWhatTheStageShows)
{
    QTemporaryDir home;
    // Steps run in order and share one studio: the turn must come before the frame, and "apply"
    // before "save", for the sizes below to hold.
    const nlohmann::json steps = nlohmann::json::array({
        { { "open", { 1000, 500 } } },
        { { "stage", { 964, 564 } } },
        { { "press", "zoomIn" } },
        { { "add",
            { { "tool", "text" }, { "startPoint", { 10, 10 } }, { "endPoint", { 200, 60 } },
                { "text", "注" }, { "fontSize", 9 } } } },
        { { "scale", 0.5 } },
        { { "show", true } },
        { { "press", "tool:rectangle" } },
        { { "press", "fill.opacity" }, { "value", 35 } },
        { { "press", "border.switch" }, { "value", false } },
        { { "press", "crop" } },
        { { "press", "turnRight" } },
        { { "frame", { 0, 0, 0.5, 1 } } },
        { { "press", "apply" } },
        { { "press", "save" } },
        { { "show", true } },
    });
    const nlohmann::json shows = editorProbe(home,
        { QStringLiteral("editor-script"),
            imageEditorProbeWrite(home, QStringLiteral("s.json"), steps) });
    ASSERT_TRUE(shows.is_array());
    ASSERT_EQ(shows.size(), 2u);
    const nlohmann::json &first = shows[0];
    // One zoom step is 1.15, which floating point holds slightly low, so the whole percentage is
    // 114. The stage agrees: 900 × 1.15 = 1035.
    EXPECT_EQ(first["zoom"], "114%");
    expectRect(first["stage"]["displayed"], { 1035, 518 });
    EXPECT_EQ(first["count"], "1 项标注");
    // Half of size 9 would be 4.5, but the launcher shows 8.
    EXPECT_EQ(first["fontLauncher"], "系统 8pt");
    EXPECT_EQ(first["textBackground"]["text"], "底衬 65%");
    EXPECT_TRUE(first["deleteShown"].get<bool>());

    const nlohmann::json &last = shows[1];
    // The frame over the left half of the picture standing: its lower half, turned.
    expectRect(last["appliedCrop"], { 0, 250, 1000, 250 });
    // Turned, the 1000 × 500 picture stands 500 × 1000, and its left half is 250 × 1000. The
    // applied crop above is given in the unturned picture's pixels.
    EXPECT_EQ(last["size"], "250 × 1000 px");
    // After applying, the turn is part of the picture, so the rotation starts again from 0.
    EXPECT_EQ(last["rotation"], 0);
    EXPECT_EQ(last["cropMode"], false);
    EXPECT_EQ(last["annotations"].size(), 0u);
    EXPECT_EQ(last["activeTool"], "rectangle");
    // The border was switched off before the crop, and the tool settings outlive it.
    EXPECT_EQ(last["borderLauncher"]["symbol"], "swatch");
    EXPECT_EQ(last["borderLauncher"]["text"], "无边框色块");
    EXPECT_EQ(last["fill"]["value"], "35%");
    EXPECT_EQ(last["fill"]["chip"], "半透 (35%)");
    ASSERT_TRUE(last["file"].is_string());
    const QString saved = QString::fromStdString(last["file"].get<std::string>());
    EXPECT_TRUE(QFile::exists(saved));
    QProcess identify;
    identify.start(QStringLiteral("identify"),
        { QStringLiteral("-format"), QStringLiteral("%m %wx%h"), saved });
    identify.waitForFinished(60000);
    // If identify cannot run, its output is empty and this comparison fails.
    EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()), QStringLiteral("PNG 250x1000"));
    // Other toasts may come before or after, so the whole list is searched.
    bool toasted = false;
    for (const auto &toast : last["toasts"])
        toasted = toasted || toast["text"] == "裁切已成功应用";
    EXPECT_TRUE(toasted);
}

} // namespace
