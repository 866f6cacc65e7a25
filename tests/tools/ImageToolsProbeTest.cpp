// kelo-probe's image tools run as a person would from a shell, checked against the real tools.
#include "support/ProbeProcess.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

nlohmann::json runImageTools(const QTemporaryDir &home, const QStringList &args, int exitCode = 0)
{
    return TestSupport::probeJson(
        home.path(), QStringList { QStringLiteral("imagetools") } + args, exitCode);
}

QString identify(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("identify"),
        { QStringLiteral("-format"), QStringLiteral("%m %wx%h"), path });
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(ImageToolsProbe, ConvertsLoadsAndReportsErrors)
{
    QTemporaryDir home;
    const QString source = home.filePath(QStringLiteral("shot.png"));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(source));

    const auto loaded = runImageTools(home, { QStringLiteral("load"), source });
    EXPECT_EQ(loaded["format"], "PNG");
    EXPECT_EQ(loaded["width"], 400);
    EXPECT_EQ(loaded["thumbnail"]["width"], 200);
    EXPECT_TRUE(
        runImageTools(home, { QStringLiteral("load"), home.filePath(QStringLiteral("none.png")) })
            .is_null());
    // A FIFO named like a picture is named as what it is, at once.
    const QString pipe = home.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(runImageTools(home, { QStringLiteral("load"), pipe }, 1)["error"], "不是普通文件");

    const auto converted = runImageTools(home,
        { QStringLiteral("convert"), source, QStringLiteral("--out-dir"), home.path(),
            QStringLiteral("--format"), QStringLiteral("jpg"), QStringLiteral("--resize"),
            QStringLiteral("fitBounds"), QStringLiteral("--bound"), QStringLiteral("100") });
    const QString output = QString::fromStdString(converted["output"].get<std::string>());
    EXPECT_TRUE(output.endsWith(QStringLiteral("/shot.jpg")));
    EXPECT_EQ(identify(output), QStringLiteral("JPEG 100x75"));
    EXPECT_EQ(converted["bytes"], QFile(output).size());

    const auto failed = runImageTools(home,
        { QStringLiteral("convert"), source, QStringLiteral("--out-dir"), home.path(),
            QStringLiteral("--resize"), QStringLiteral("fixed"), QStringLiteral("--size"),
            QStringLiteral("40000,10") },
        1);
    EXPECT_EQ(failed["error"]["domain"], "ImageProcessingService");
    EXPECT_EQ(failed["error"]["code"], 500);

    const auto size = runImageTools(home,
        { QStringLiteral("target-size"), QStringLiteral("1000"), QStringLiteral("500"),
            QStringLiteral("--resize"), QStringLiteral("scale"), QStringLiteral("--scale"),
            QStringLiteral("3") });
    EXPECT_EQ(size["width"], 50);
    EXPECT_EQ(size["height"], 25);
}

TEST(ImageToolsProbe, RendersStitchesAndMeasures)
{
    QTemporaryDir home;
    const QString wide = home.filePath(QStringLiteral("wide.png"));
    const QString square = home.filePath(QStringLiteral("square.png"));
    QImage a(1000, 500, QImage::Format_RGB32);
    a.fill(Qt::red);
    QImage b(300, 300, QImage::Format_RGB32);
    b.fill(Qt::blue);
    ASSERT_TRUE(a.save(wide) && b.save(square));

    const QString out = home.filePath(QStringLiteral("strip.png"));
    const auto strip = runImageTools(
        home, { QStringLiteral("stitch"), wide, square, QStringLiteral("--out"), out });
    EXPECT_EQ(strip["width"], 1040);
    EXPECT_EQ(strip["height"], 1556);
    EXPECT_EQ(strip["rects"][1]["index"], 1);
    EXPECT_EQ(strip["rects"][1]["y"], 536);
    EXPECT_EQ(identify(out), QStringLiteral("PNG 1040x1556"));

    QFile annotations(home.filePath(QStringLiteral("notes.json")));
    ASSERT_TRUE(annotations.open(QIODevice::WriteOnly));
    annotations.write(
        R"([{"tool":"censorBar","startPoint":[0,0],"endPoint":[100,100],"strokeColor":"000000"}])");
    annotations.close();
    const QString rendered = home.filePath(QStringLiteral("rendered.png"));
    const auto render = runImageTools(home,
        { QStringLiteral("render"), wide, QStringLiteral("--out"), rendered,
            QStringLiteral("--annotations"), annotations.fileName(), QStringLiteral("--rotate"),
            QStringLiteral("90"), QStringLiteral("--flip-h") });
    EXPECT_EQ(render["width"], 500);
    EXPECT_EQ(render["height"], 1000);
    EXPECT_EQ(QImage(rendered).pixel(10, 10), qRgb(0, 0, 0));

    const auto collage = runImageTools(home,
        { QStringLiteral("collage"), QStringLiteral("--ratios"), QStringLiteral("1,1,1"),
            QStringLiteral("--rect"), QStringLiteral("0,0,1000,1000"), QStringLiteral("--spacing"),
            QStringLiteral("10") });
    EXPECT_EQ(collage["cells"][2], nlohmann::json::parse("[505, 670, 495, 330]"));

    const auto geometry = runImageTools(home,
        { QStringLiteral("geometry"), QStringLiteral("--element"),
            QStringLiteral(R"({"tool":"rectangle","startPoint":[100,80],"endPoint":[40,20]})"),
            QStringLiteral("--image"), QStringLiteral("200,200"), QStringLiteral("--displayed"),
            QStringLiteral("100,100"), QStringLiteral("--point"), QStringLiteral("20,10"),
            QStringLiteral("--resize"), QStringLiteral("topLeft"), QStringLiteral("--to"),
            QStringLiteral("500,500"), QStringLiteral("--offset"), QStringLiteral("5,5") });
    EXPECT_EQ(geometry["boundingRect"], nlohmann::json::parse("[40, 20, 60, 60]"));
    EXPECT_EQ(geometry["displayRect"], nlohmann::json::parse("[20, 10, 30, 30]"));
    EXPECT_EQ(geometry["hit"], true);
    EXPECT_EQ(geometry["handle"], "topLeft");
    EXPECT_EQ(geometry["resized"]["startPoint"], nlohmann::json::parse("[96, 76]"));
    EXPECT_EQ(geometry["moved"]["endPoint"], nlohmann::json::parse("[45, 25]"));
}

} // namespace
