// kelo_host storing the image of a clip: inline data URLs, and pictures fetched from a local web
// server, with the addresses, answers and sizes it refuses.
#include "host/HostHarness.h"
#include "host/ImageServer.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace HostHarness;
using nlohmann::json;

namespace {

QByteArray encodedImage(const char *format)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

const QByteArray kPng = encodedImage("PNG");
const QByteArray kJpeg = encodedImage("JPG");
const QByteArray kGif
    = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
const QByteArray kSvg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                        "width=\"4\" height=\"4\"/>";

QString attachments(const QString &home)
{
    return home + QStringLiteral("/Kelo/attachments");
}

// The one stored image of a reply, checked against the reply and the name pattern.
QByteArray storedImage(const QString &home, const json &reply, const QString &extension)
{
    const auto rows = readMemos(databasePath(home));
    const auto row = std::find_if(
        rows.begin(), rows.end(), [&](const MemoRow &r) { return r.id == reply["memoId"]; });
    if (row == rows.end())
        return {};
    const json images = json::parse(row->imagesJson);
    if (images.size() != 1)
        return {};
    const QString name = QString::fromStdString(images[0]);
    const QRegularExpression pattern(QStringLiteral("^memo_\\d{8}_\\d{6}_[0-9a-f]{6}\\.")
        + QRegularExpression::escape(extension) + QLatin1Char('$'));
    EXPECT_TRUE(pattern.match(name).hasMatch()) << name.toStdString();
    QFile file(attachments(home) + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

json imageClip(const QByteArray &imageUrl, const std::string &page = "https://page.test/a")
{
    return saveMemo(
        { { "type", "selection" }, { "imageUrl", imageUrl.toStdString() }, { "url", page } });
}

} // namespace

TEST(KeloHostImages, DataUrlImagesAreStored)
{
    struct Case
    {
        const char *name;
        QByteArray imageData;
        const char *extension;
        QByteArray bytes;
    };
    QByteArray wrapped = kPng.toBase64();
    for (qsizetype at = 40; at < wrapped.size(); at += 41)
        wrapped.insert(at, "\r\n");
    const Case cases[] = {
        { "png data URL", "data:image/png;base64," + kPng.toBase64(), "png", kPng },
        { "JPEG subtype in capitals", "data:image/JPEG;base64," + kJpeg.toBase64(), "jpg", kJpeg },
        { "bare base64", kPng.toBase64(), "png", kPng },
        { "line breaks inside", "data:image/png;base64," + wrapped, "png", kPng },
        { "subtype outside the image types", "data:image/exe;base64," + kGif.toBase64(), "png",
            kGif },
    };
    const QString home = freshHome(QStringLiteral("data-url"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun run = runHost(home,
            frame(saveMemo({ { "type", "image" }, { "imageData", c.imageData.toStdString() },
                { "imageUrl", "http://127.0.0.1:9/unused" } })));
        ASSERT_EQ(run.replies.size(), 1u);
        const json &reply = run.replies[0];
        EXPECT_EQ(reply["imagesCount"], 1);
        EXPECT_EQ(reply["contentSnippet"], "[图片 x 1]");
        EXPECT_EQ(storedImage(home, reply, QString::fromLatin1(c.extension)), c.bytes);
    }

    // Text that decodes to nothing stores nothing; the memo is still saved.
    const HostRun broken = runHost(home,
        frame(saveMemo({ { "type", "image" }, { "imageData", "data:image/png;base64,@@@" } })));
    ASSERT_EQ(broken.replies.size(), 1u);
    EXPECT_EQ(broken.replies[0]["success"], true);
    EXPECT_EQ(broken.replies[0]["imagesCount"], 0);
    EXPECT_EQ(broken.replies[0]["contentSnippet"], "空笔记");
    EXPECT_EQ(QDir(attachments(home)).entryList(QDir::Files).size(), qsizetype(std::size(cases)));
}

TEST(KeloHostImages, WebImagesAreFetchedAndNamedByTheirType)
{
    ImageServer server;
    server.route("/pic.JPG", ImageServer::reply(200, "image/png", kPng));
    server.route("/photo", ImageServer::reply(200, "image/jpeg", kJpeg));
    server.route("/drawing", ImageServer::reply(200, "image/svg+xml", kSvg));
    server.route("/blob", ImageServer::reply(200, "application/octet-stream", kGif));
    server.route("/moved", ImageServer::redirect("/photo"));

    struct Case
    {
        QByteArray address;
        const char *extension;
        QByteArray bytes;
    };
    const Case cases[] = {
        { server.url("/pic.JPG?v=2"), "jpg", kPng }, // the address's own extension wins
        { server.url("/photo"), "jpg", kJpeg },
        { server.url("/drawing"), "svg", kSvg },
        { server.url("/blob"), "gif", kGif },
        { server.url("/moved"), "jpg", kJpeg },
    };
    const QString home = freshHome(QStringLiteral("web"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const HostRun run = runHost(home, frame(imageClip(c.address)));
        ASSERT_EQ(run.replies.size(), 1u);
        EXPECT_EQ(run.replies[0]["imagesCount"], 1);
        EXPECT_EQ(storedImage(home, run.replies[0], QString::fromLatin1(c.extension)), c.bytes);
    }

    const auto headers = server.lastHeaders("/photo");
    EXPECT_EQ(headers.value("referer"), "https://page.test/a");
    EXPECT_EQ(headers.value("user-agent"),
        "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like "
        "Gecko) Chrome/120.0.0.0 Safari/537.36");
    EXPECT_EQ(headers.value("accept"),
        "image/avif,image/webp,image/apng,image/svg+xml,image/*,*/*;q=0.8");

    // Without a page address no Referer goes out.
    ASSERT_EQ(runHost(home, frame(imageClip(server.url("/drawing"), ""))).replies.size(), 1u);
    EXPECT_FALSE(server.lastHeaders("/drawing").contains("referer"));
}

TEST(KeloHostImages, RefusesWhatIsNotAWebImage)
{
    ImageServer server;
    server.route(
        "/page", ImageServer::reply(200, "text/html", "<html><body>not a picture</body></html>"));
    server.route("/gone", ImageServer::reply(404, "image/png", kPng));
    server.route("/to-file", ImageServer::redirect("file:///etc/passwd"));
    const QByteArray huge = kPng + QByteArray(51 * 1024 * 1024, '\0');
    auto undeclared = ImageServer::reply(200, "image/png", huge);
    undeclared.lengthHeader = false;
    server.route("/huge", undeclared);
    server.route("/huge-declared", ImageServer::reply(200, "image/png", huge));

    const QByteArray addresses[] = {
        server.url("/page"),
        server.url("/gone"),
        server.url("/to-file"),
        server.url("/huge"),
        server.url("/huge-declared"),
        "file:///etc/hostname",
        "ftp://127.0.0.1/picture.png",
        "not an address",
    };
    const QString home = freshHome(QStringLiteral("refused"));
    for (const QByteArray &address : addresses) {
        SCOPED_TRACE(address.toStdString());
        const HostRun run = runHost(home, frame(imageClip(address)));
        ASSERT_EQ(run.replies.size(), 1u);
        const json &reply = run.replies[0];
        EXPECT_EQ(reply["success"], true);
        EXPECT_EQ(reply["imagesCount"], 0);
        // Without text of its own, the memo keeps the address.
        EXPECT_EQ(reply["contentSnippet"],
            QString::fromUtf8("图片链接: " + address).left(60).toStdString());
        EXPECT_TRUE(run.framesComplete); // diagnostics never reach standard output
    }
    EXPECT_TRUE(QDir(attachments(home)).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(server.requestCount("/to-file"), 1);

    const HostRun page = runHost(home, frame(imageClip(server.url("/page"))));
    EXPECT_TRUE(page.err.contains("下载网络图片失败: ")) << page.err.toStdString();
}

TEST(KeloHostImages, SilentServerHoldsTheClipAtMostFifteenSeconds)
{
    ImageServer server;
    auto silent = ImageServer::reply(200, "image/png", kPng);
    silent.silent = true;
    server.route("/slow.png", silent);
    const QString home = freshHome(QStringLiteral("silent"));
    QElapsedTimer elapsed;
    elapsed.start();
    const HostRun run = runHost(home,
        frame(saveMemo(
            { { "text", "kept" }, { "imageUrl", server.url("/slow.png").toStdString() } })));
    ASSERT_EQ(run.replies.size(), 1u);
    // The host waited for the image (a silent server never answers: without its time limit the
    // host would wait for ever and the test end on its own limit).
    EXPECT_GE(elapsed.elapsed(), 14000);
    EXPECT_EQ(run.replies[0]["success"], true);
    EXPECT_EQ(run.replies[0]["imagesCount"], 0);
    EXPECT_EQ(run.replies[0]["contentSnippet"], "kept");
}
