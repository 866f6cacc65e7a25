// kelo-probe driving the image tools page's view model as a person would from a shell: a script
// of operations whose files the real tools read, and the batch studio as it shows.
#include "support/ProbeProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

nlohmann::json studioProbe(const QTemporaryDir &home, const QStringList &args, int exitCode = 0)
{
    return TestSupport::probeJson(
        home.path(), QStringList { QStringLiteral("imagetools") } + args, exitCode);
}

QString imageToolsStudioProbeIdentify(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("identify"),
        { QStringLiteral("-format"), QStringLiteral("%m %wx%h"), path });
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString picture(const QTemporaryDir &home, const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xFF));
    const QString path = home.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

QString script(const QTemporaryDir &home, const nlohmann::json &steps)
{
    const QString path = home.filePath(QStringLiteral("script.json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(steps.dump()));
    return path;
}

QString text(const nlohmann::json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

TEST(ImageToolsStudioProbe, AScriptConvertsStitchesAndSavesReadableFiles)
{
    QTemporaryDir home;
    const QString a = picture(home, QStringLiteral("a.png"), 300, 200);
    const QString b = picture(home, QStringLiteral("b.png"), 200, 300);
    QFile notes(home.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("words");
    notes.close();
    const nlohmann::json steps = nlohmann::json::array({
        { { "op", "setBatchOptions" },
            { "value",
                { { "targetFormat", "jpg" }, { "resizeMode", "fitBounds" },
                    { "maxBoundLength", 150 } } } },
        { { "op", "addBatchFiles" },
            { "paths",
                { a.toStdString(), b.toStdString(), a.toStdString(),
                    notes.fileName().toStdString() } } },
        { { "op", "startBatchProcessing" } },
        { { "op", "addStitchImages" }, { "paths", { a.toStdString(), b.toStdString() } } },
        { { "op", "swapStitchItems" }, { "index", 0 }, { "target", 1 } },
        { { "op", "saveStitchImage" } },
        { { "op", "loadImage" }, { "path", a.toStdString() } },
        { { "op", "addAnnotation" },
            { "element",
                { { "tool", "rectangle" }, { "startPoint", { 10, 10 } },
                    { "endPoint", { 120, 90 } }, { "strokeColor", "D32F2F" } } } },
        { { "op", "saveEditedImage" } },
        { { "op", "setClipboardImage" }, { "path", b.toStdString() } },
        { { "op", "pasteEditorImageFromClipboard" } },
        { { "op", "clearClipboard" } },
        { { "op", "pasteEditorImageFromClipboard" } },
    });
    const auto out = studioProbe(home, { QStringLiteral("run"), script(home, steps) });
    ASSERT_TRUE(out.is_object());
    const auto &shown = out["steps"];
    ASSERT_EQ(shown.size(), steps.size());
    EXPECT_EQ(shown[1]["toasts"][0]["text"], "已成功添加 2 张待处理图片");

    // Two images: a stamped folder of their own in Downloads, both readable JPEGs.
    const auto &batch = out["state"]["batch"];
    ASSERT_EQ(batch["items"].size(), 2);
    const QString folder = text(batch["lastExportFolder"]);
    EXPECT_TRUE(QDir(folder).dirName().startsWith(QStringLiteral("批量图片_")));
    EXPECT_EQ(QDir(folder).absolutePath(),
        QDir(home.filePath(QStringLiteral("Downloads"))).absoluteFilePath(QDir(folder).dirName()));
    EXPECT_EQ(imageToolsStudioProbeIdentify(text(batch["items"][0]["output"])),
        QStringLiteral("JPEG 150x100"));
    EXPECT_EQ(imageToolsStudioProbeIdentify(text(batch["items"][1]["output"])),
        QStringLiteral("JPEG 100x150"));
    EXPECT_EQ(shown[2]["toasts"][0]["kind"], "success");

    // The stitch in its new order and the annotated image, saved, readable and shown.
    EXPECT_EQ(out["state"]["stitch"]["items"][0]["name"], "b.png");
    ASSERT_EQ(shown[5]["revealed"].size(), 1);
    const QString stitched = text(shown[5]["revealed"][0]);
    EXPECT_TRUE(QFileInfo(stitched).fileName().startsWith(QStringLiteral("Kelo_拼图_")));
    EXPECT_TRUE(imageToolsStudioProbeIdentify(stitched).startsWith(QStringLiteral("PNG ")));
    ASSERT_EQ(shown[8]["revealed"].size(), 1);
    const QString edited = text(shown[8]["revealed"][0]);
    EXPECT_TRUE(QFileInfo(edited).fileName().startsWith(QStringLiteral("a_已编辑_")));
    EXPECT_EQ(imageToolsStudioProbeIdentify(edited), QStringLiteral("PNG 300x200"));

    // The clipboard of the probe's process.
    EXPECT_EQ(shown[10]["toasts"][0]["text"], "已从剪贴板粘贴导入图片");
    EXPECT_EQ(shown[12]["toasts"][0]["text"], "剪贴板中未发现有效图片");
    EXPECT_EQ(shown[12]["toasts"][0]["kind"], "warning");
    EXPECT_EQ(out["state"]["editor"]["image"]["width"], 200);
    EXPECT_TRUE(out["state"]["editor"]["url"].is_null());
}

TEST(ImageToolsStudioProbe, EachStepsStateAndRefusedScripts)
{
    QTemporaryDir home;
    const QString a = picture(home, QStringLiteral("a.png"), 40, 30);
    const nlohmann::json steps = nlohmann::json::array({
        { { "op", "setSelectedTab" }, { "value", "stitch" } },
        { { "op", "setSelectedColor" }, { "value", "1976D2" } },
        { { "op", "setStrokeWidth" }, { "value", 80 } },
        { { "op", "addStitchImages" }, { "path", a.toStdString() }, { "nowait", true } },
    });
    const auto out = studioProbe(
        home, { QStringLiteral("run"), script(home, steps), QStringLiteral("--each") });
    ASSERT_TRUE(out.is_object());
    EXPECT_EQ(out["steps"][0]["state"]["selectedTab"], "stitch");
    EXPECT_EQ(out["steps"][1]["state"]["editor"]["style"]["selectedColor"], "1976D2");
    EXPECT_EQ(out["steps"][2]["state"]["editor"]["style"]["strokeWidth"], 50);
    EXPECT_EQ(out["state"]["stitch"]["items"].size(), 1);

    // An unknown step refuses the whole script before any step runs.
    const auto refused = studioProbe(home,
        { QStringLiteral("run"),
            script(home,
                nlohmann::json::array({ { { "op", "saveEditedImage" } },
                    { { "op", "addBatchFiles" }, { "path", a.toStdString() } },
                    { { "op", "fly" } } })) },
        1);
    EXPECT_TRUE(text(refused["error"]).contains(QStringLiteral("fly")));
    const auto badIndex = studioProbe(home,
        { QStringLiteral("run"),
            script(
                home, nlohmann::json::array({ { { "op", "removeBatchItem" }, { "index", 3 } } })) },
        1);
    EXPECT_TRUE(text(badIndex["error"]).contains(QStringLiteral("index")));
}

TEST(ImageToolsStudioProbe, TheBatchStudioShowsItsRowsOptionsAndRun)
{
    QTemporaryDir home;
    const QStringList files { picture(home, QStringLiteral("a.png"), 300, 200),
        picture(home, QStringLiteral("b.png"), 300, 200),
        picture(home, QStringLiteral("c.png"), 300, 200) };
    const auto empty = studioProbe(home, { QStringLiteral("batch-studio") });
    EXPECT_TRUE(empty["header"]["badge"].is_null());
    EXPECT_EQ(empty["header"]["buttons"], nlohmann::json::array({ "添加图片..." }));
    EXPECT_EQ(empty["options"]["exportLine"], "~/Downloads/ (系统下载文件夹)");
    EXPECT_EQ(empty["run"]["text"], "开始批量处理 (0 张)");
    EXPECT_EQ(empty["run"]["enabled"], false);
    EXPECT_TRUE(empty["options"]["quality"].is_null());

    QStringList args { QStringLiteral("batch-studio") };
    args += files;
    args += { QStringLiteral("--drop"), QStringLiteral("--format"), QStringLiteral("jpg"),
        QStringLiteral("--resize"), QStringLiteral("fitBounds"), QStringLiteral("--max"),
        QStringLiteral("120"), QStringLiteral("--rename"), QStringLiteral("addSuffix"),
        QStringLiteral("--rename-text"), QStringLiteral("_web"), QStringLiteral("--quality"),
        QStringLiteral("0.62"), QStringLiteral("--run") };
    const auto out = studioProbe(home, args);
    EXPECT_EQ(out["header"]["badge"], "3 张");
    EXPECT_EQ(out["header"]["clearEnabled"], true);
    ASSERT_EQ(out["rows"].size(), 3);
    for (const auto &row : out["rows"]) {
        EXPECT_EQ(row["status"], "完成");
        EXPECT_EQ(row["dimensions"], "300 × 200");
        EXPECT_TRUE(row["sizeChange"].is_object());
        EXPECT_EQ(
            imageToolsStudioProbeIdentify(text(row["output"])), QStringLiteral("JPEG 120x80"));
        EXPECT_TRUE(text(row["output"]).endsWith(QStringLiteral("_web.jpg")));
    }
    EXPECT_EQ(out["options"]["quality"], "60%");
    EXPECT_EQ(out["options"]["fields"]["maxBoundLength"], "120");
    EXPECT_EQ(out["options"]["renameField"], "_web");
    EXPECT_EQ(out["options"]["exportLine"], "~/Downloads/ (独立批次文件夹)");
    EXPECT_EQ(out["options"]["sections"].size(), 6);
    EXPECT_EQ(out["run"]["progressTexts"], nlohmann::json::array({ "0%", "33%", "66%" }));
    EXPECT_EQ(out["run"]["openFolder"], true);
    // One toast per dropped file, then the run's.
    ASSERT_EQ(out["toasts"].size(), 4);
    EXPECT_EQ(out["toasts"][0]["text"], "已成功添加 1 张待处理图片");
    EXPECT_EQ(out["toasts"][2]["text"], "已成功添加 1 张待处理图片");
}

TEST(ImageToolsStudioProbe, NumberFieldsTakeOnlyNumbers)
{
    QTemporaryDir home;
    const auto out = studioProbe(home,
        { QStringLiteral("batch-field"), QStringLiteral("fixedWidth"), QStringLiteral("abc"),
            QStringLiteral("1e3"), QStringLiteral(""), QStringLiteral("-5"), QStringLiteral("inf"),
            QStringLiteral("1e19"), QStringLiteral(" 7") });
    ASSERT_TRUE(out.is_array());
    // A width below one pixel ("-5") is refused like the texts that are no numbers.
    const std::vector<double> values { 1200, 1000, 1000, 1000, 1000, 1000, 1000 };
    ASSERT_EQ(out.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(out[i]["value"].get<double>(), values[i]) << i;
    EXPECT_EQ(out[3]["shown"], "1000");
    studioProbe(
        home, { QStringLiteral("batch-field"), QStringLiteral("depth"), QStringLiteral("1") }, 1);
}

} // namespace
