#include "core/images/ImageLoader.h"

#include "core/images/ImageDecoder.h"
#include "support/Paths.h"
#include "support/Pictures.h"
#include "support/Waiting.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QtEndian>

#include <optional>

#include <sys/stat.h>

#include <libheif/heif.h>

#include <gtest/gtest.h>

namespace {

QString writePicture(
    const QString &path, QSize size, QColor color = Qt::darkCyan, const char *format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(path, format);
    return path;
}

// A real HEIC file, encoded with libheif's HEVC encoder.
bool writeHeic(const QString &path, QSize size, QColor color)
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    bool written = false;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code
        == heif_error_Ok) {
        heif_image *image = nullptr;
        heif_image_create(
            size.width(), size.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
        heif_image_add_plane(image, heif_channel_interleaved, size.width(), size.height(), 8);
        int stride = 0;
        uint8_t *data = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                uint8_t *pixel = data + y * stride + x * 3;
                pixel[0] = uint8_t(color.red());
                pixel[1] = uint8_t(color.green());
                pixel[2] = uint8_t(color.blue());
            }
        }
        heif_encoder_set_lossy_quality(encoder, 90);
        written = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code
                == heif_error_Ok
            && heif_context_write_to_file(context, QFile::encodeName(path).constData()).code
                == heif_error_Ok;
        heif_image_release(image);
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    return written;
}

} // namespace

TEST(ImageLoaderTest, DecodesScaledDownToFitAndReadsSizesFromHeaders)
{
    QTemporaryDir folder;
    const QString png = writePicture(folder.filePath(QStringLiteral("wide.png")), QSize(400, 200));
    const QString jpg = writePicture(
        folder.filePath(QStringLiteral("tall.jpg")), QSize(300, 900), Qt::red, "JPG");
    EXPECT_EQ(ImageDecoder::readSize(png), QSize(400, 200));
    EXPECT_EQ(ImageDecoder::decode(png, QSize(100, 100)).size(), QSize(100, 50));
    EXPECT_EQ(ImageDecoder::decode(png).size(), QSize(400, 200));
    EXPECT_EQ(ImageDecoder::decode(png, QSize(1000, 1000)).size(), QSize(400, 200))
        << "never enlarged";
    EXPECT_EQ(ImageDecoder::decode(jpg, QSize(120, 120)).size(), QSize(40, 120));

    QFile garbage(folder.filePath(QStringLiteral("garbage.png")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not an image at all");
    garbage.close();
    EXPECT_FALSE(ImageDecoder::readSize(garbage.fileName()).isValid());
    EXPECT_TRUE(ImageDecoder::decode(garbage.fileName()).isNull());
    EXPECT_TRUE(ImageDecoder::decode(folder.filePath(QStringLiteral("missing.png"))).isNull());
}

TEST(ImageLoaderTest, DecodesHeicThroughLibheif)
{
    QTemporaryDir folder;
    const QString heic = folder.filePath(QStringLiteral("photo.heic"));
    ASSERT_TRUE(writeHeic(heic, QSize(64, 32), QColor(200, 40, 40)));
    EXPECT_TRUE(ImageDecoder::isHeif(heic));
    EXPECT_EQ(ImageDecoder::readSize(heic), QSize(64, 32));
    const QImage image = ImageDecoder::decode(heic, QSize(32, 32));
    ASSERT_EQ(image.size(), QSize(32, 16));
    const QColor centre = image.pixelColor(16, 8);
    EXPECT_NEAR(centre.red(), 200, 16);
    EXPECT_NEAR(centre.green(), 40, 16);
}

TEST(ImageLoaderTest, BigPhotosDecodeAtTheSizeAskedAndWholeForOutput)
{
    QTemporaryDir folder;
    // A 48-megapixel phone photo: more pixels than QImageReader's 128 MB allow.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(128);
    const QString photo = writePicture(
        folder.filePath(QStringLiteral("photo.jpg")), QSize(8064, 6048), Qt::darkCyan, "JPG");
    EXPECT_EQ(ImageDecoder::readSize(photo), QSize(8064, 6048));
    EXPECT_EQ(ImageDecoder::decode(photo, QSize(200, 200)).size(), QSize(200, 150));
    const QImage whole = ImageDecoder::decode(photo);
    EXPECT_EQ(whole.size(), QSize(8064, 6048));
    EXPECT_EQ(QImageReader::allocationLimit(), 128) << "the limit is put back";
    // What Kelo writes itself: a long strip.
    const QString strip
        = writePicture(folder.filePath(QStringLiteral("strip.png")), QSize(1190, 40000), Qt::white);
    EXPECT_EQ(ImageDecoder::decode(strip).size(), QSize(1190, 40000));

    ImageLoader loader;
    QObject context;
    QImage thumbnail;
    loader.request(
        photo, QSize(300, 300), &context, [&](const QImage &image) { thumbnail = image; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return !thumbnail.isNull(); }));
    EXPECT_EQ(thumbnail.size(), QSize(300, 225));
    QImageReader::setAllocationLimit(limit);
}

TEST(ImageLoaderTest, DrawingsAreDrawnAtTheSizeAsked)
{
    QTemporaryDir folder;
    const QString svg = folder.filePath(QStringLiteral("icon.svg"));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="8" viewBox="0 0 16 8">)"
        R"(<rect x="0" y="0" width="8" height="8" fill="#ff0000"/></svg>)");
    file.close();
    EXPECT_TRUE(ImageDecoder::isDrawing(svg));
    EXPECT_EQ(ImageDecoder::decode(svg).size(), QSize(16, 8));
    const QImage drawn = ImageDecoder::decode(svg, QSize(400, 400));
    ASSERT_EQ(drawn.size(), QSize(400, 200));
    // Drawn, not scaled up: the square's edge is sharp.
    EXPECT_EQ(drawn.pixelColor(198, 100), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(201, 100).alpha(), 0);
    EXPECT_EQ(ImageDecoder::decodeWhole(svg, QSize(64, 64)).size(), QSize(64, 32));
}

TEST(ImageLoaderTest, PicturesDeclaringMoreThanTheBoundAreRefused)
{
    QTemporaryDir folder;
    // A PNG whose header declares 60000 × 60000 pixels (14 GB decoded) over a few bytes of data.
    const QString bomb = folder.filePath(QStringLiteral("bomb.png"));
    QFile png(bomb);
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(TestSupport::pngDeclaring(QSize(60000, 60000)));
    png.close();
    EXPECT_EQ(ImageDecoder::readSize(bomb), QSize(60000, 60000));
    EXPECT_TRUE(ImageDecoder::decode(bomb).isNull());
    EXPECT_TRUE(ImageDecoder::decode(bomb, QSize(100, 100)).isNull());

    // A HEIF whose image declares 20000 × 20000 (400 megapixels).
    const QString heic = folder.filePath(QStringLiteral("bomb.heic"));
    ASSERT_TRUE(writeHeic(heic, QSize(64, 32), Qt::blue));
    QFile file(heic);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray heif = file.readAll();
    // Every image spatial extent: the coded one and the one shown.
    qsizetype ispe = heif.indexOf("ispe");
    ASSERT_GT(ispe, 0);
    for (; ispe > 0; ispe = heif.indexOf("ispe", ispe + 1)) {
        qToBigEndian<quint32>(20000, heif.data() + ispe + 8);
        qToBigEndian<quint32>(20000, heif.data() + ispe + 12);
    }
    file.seek(0);
    file.write(heif);
    file.close();
    EXPECT_EQ(ImageDecoder::readSize(heic), QSize(20000, 20000));
    EXPECT_TRUE(ImageDecoder::decode(heic).isNull());
    EXPECT_TRUE(ImageDecoder::decode(heic, QSize(100, 100)).isNull());
}

// Cut short, a JPEG or BMP still decodes (grey or black where the file ends) and PNG does not: the
// picture is told as incomplete, with what was read, and the whole file as whole.
TEST(ImageLoaderTest, APictureCutShortIsToldAsIncomplete)
{
    QTemporaryDir folder;
    QImage photo(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    }
    struct Case
    {
        const char *name;
        const char *format;
        bool progressive;
        bool decodesCut; // the reader gives a picture for the cut file
    };
    const Case cases[] = {
        { "photo.jpg", "JPEG", false, true },
        { "progressive.jpg", "JPEG", true, true },
        { "photo.bmp", "BMP", false, true },
        { "photo.png", "PNG", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        QImageWriter writer(path, c.format);
        writer.setProgressiveScanWrite(c.progressive);
        ASSERT_TRUE(writer.write(photo));
        EXPECT_TRUE(ImageDecoder::holdsWholePicture(path));
        const ImageDecoder::Decoded whole = ImageDecoder::decodeChecked(path);
        EXPECT_EQ(whole.problem, ImageDecoder::Decoded::Problem::none);
        EXPECT_EQ(whole.image.size(), photo.size());

        // Bytes after the end of the picture change nothing.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        file.seek(size);
        file.write(QByteArray(64, 'x'));
        file.close();
        EXPECT_TRUE(ImageDecoder::decodeChecked(path).whole());

        ASSERT_TRUE(QFile::resize(path, size / 3));
        if (c.decodesCut) {
            EXPECT_FALSE(ImageDecoder::holdsWholePicture(path));
        }
        const ImageDecoder::Decoded cut = ImageDecoder::decodeChecked(path);
        EXPECT_FALSE(cut.whole());
        if (c.decodesCut) {
            EXPECT_EQ(cut.problem, ImageDecoder::Decoded::Problem::incomplete);
            EXPECT_EQ(cut.image.size(), photo.size());
            EXPECT_FALSE(cut.message.isEmpty());
        } else {
            EXPECT_TRUE(cut.image.isNull());
        }
    }
}

// Runs a tool to its end: its standard output, or nothing when it fails.
std::optional<QByteArray> run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The first bytes of a file, cut by head -c, written to a file of their own.
bool headOf(const QString &from, qint64 bytes, const QString &to)
{
    const std::optional<QByteArray> head
        = run(QStringLiteral("head"), { QStringLiteral("-c"), QString::number(bytes), from });
    QFile file(to);
    return head && file.open(QIODevice::WriteOnly) && file.write(*head) == head->size();
}

// The pixels of an image as 8-bit RGB bytes, a row after another (its colour space aside).
QByteArray pixelsOf(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    return bytes;
}

// ImageMagick's pixels of a picture, through a PNG it writes.
QByteArray magickPixels(const QString &path)
{
    const QString png = path + QStringLiteral(".magick.png");
    if (!run(QStringLiteral("convert"), { path, png }))
        return {};
    return pixelsOf(QImage(png));
}

// A JPEG whose end marker alone is missing, or a 24-bit BMP whose last row lacks only its
// padding, holds every pixel: it is whole, with ImageMagick's pixels. One whose rows are cut off
// is still cut short.
TEST(ImageLoaderTest, APictureMissingOnlyItsEndMarkerOrLastPaddingIsWhole)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.png"));
    // 97 pixels wide: a BMP row of 291 bytes takes one byte of padding.
    ASSERT_TRUE(run(QStringLiteral("convert"),
        { QStringLiteral("-size"), QStringLiteral("97x61"), QStringLiteral("-seed"),
            QStringLiteral("7"), QStringLiteral("plasma:fractal"), source }));
    const qint64 bmpStride = 292;
    const struct
    {
        const char *name;
        QStringList options;
        qint64 missing; // the bytes cut off at the end of a picture whole but for them
    } cases[] = {
        { "photo.jpg", { QStringLiteral("-quality"), QStringLiteral("90") }, 2 },
        { "end-marker-half.jpg", { QStringLiteral("-quality"), QStringLiteral("90") }, 1 },
        { "progressive.jpg", { QStringLiteral("-interlace"), QStringLiteral("JPEG") }, 2 },
        { "photo.bmp", { QStringLiteral("-type"), QStringLiteral("truecolor") }, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const QString full = folder.filePath(name);
        const bool bmp = name.endsWith(QStringLiteral(".bmp"));
        ASSERT_TRUE(run(QStringLiteral("convert"),
            QStringList { source } + c.options
                + QStringList { bmp ? QStringLiteral("BMP3:") + full : full }));
        const qint64 size = QFileInfo(full).size();
        const QString almost = folder.filePath(QStringLiteral("almost-") + name);
        ASSERT_TRUE(headOf(full, size - c.missing, almost));

        const ImageDecoder::Decoded decoded = ImageDecoder::decodeChecked(almost);
        EXPECT_TRUE(decoded.whole()) << decoded.message.toStdString();
        EXPECT_TRUE(ImageDecoder::holdsWholePicture(almost));
        // Its bytes are not whole: handed on as they are, another decoder may misread them.
        QFile bytes(almost);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        EXPECT_FALSE(ImageDecoder::holdsWholePicture(bytes));
        // A JPEG's end marker is added back: its bytes are then the whole file's.
        const QByteArray almostBytes = bytes.readAll();
        QFile fullFile(full);
        ASSERT_TRUE(fullFile.open(QIODevice::ReadOnly));
        EXPECT_TRUE(
            ImageDecoder::withEndMarker(almostBytes) == (bmp ? almostBytes : fullFile.readAll()));
        ASSERT_EQ(decoded.image.size(), QSize(97, 61));
        const QByteArray pixels = pixelsOf(decoded.image);
        EXPECT_TRUE(pixels == pixelsOf(ImageDecoder::decode(full)));
        // ImageMagick reads the same pixels from the JPEG (and refuses the BMP a byte short,
        // whose rows it reads from the whole file).
        EXPECT_TRUE(pixels == magickPixels(bmp ? full : almost));

        // Rows missing: a row of the BMP and a byte of the next; half of a JPEG.
        const QString cut = folder.filePath(QStringLiteral("cut-") + name);
        ASSERT_TRUE(headOf(full, bmp ? size - bmpStride - 1 : size / 2, cut));
        EXPECT_EQ(
            ImageDecoder::decodeChecked(cut).problem, ImageDecoder::Decoded::Problem::incomplete);
        EXPECT_FALSE(ImageDecoder::holdsWholePicture(cut));
        QFile cutFile(cut);
        ASSERT_TRUE(cutFile.open(QIODevice::ReadOnly));
        const QByteArray cutBytes = cutFile.readAll();
        EXPECT_TRUE(ImageDecoder::withEndMarker(cutBytes) == cutBytes) << "rows missing";
    }
}

// What is no regular file is refused at once, never read: a FIFO would hold the read for ever.
TEST(ImageLoaderTest, AFifoOrDeviceNamedLikeAPictureIsRefusedAtOnce)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("photo.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : { fifo, QStringLiteral("/dev/zero") }) {
        SCOPED_TRACE(path.toStdString());
        const ImageDecoder::Decoded decoded = ImageDecoder::decodeChecked(path);
        EXPECT_EQ(decoded.problem, ImageDecoder::Decoded::Problem::notRegularFile);
        EXPECT_TRUE(ImageDecoder::decodeWhole(path, QSize(64, 64)).isNull());
        EXPECT_FALSE(ImageDecoder::readSize(path).isValid());
        EXPECT_FALSE(ImageDecoder::holdsWholePicture(path));
    }
}

// A drawing costs what it is drawn at: a few bytes declaring 299 megapixels are drawn within
// kDrawingSide unless a size is asked for, and its size is told so.
TEST(ImageLoaderTest, ADrawingIsBoundedByWhatItIsDrawnAt)
{
    QTemporaryDir folder;
    const QString svg = folder.filePath(QStringLiteral("huge.svg"));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="17000" height="17600"/>)");
    file.close();
    const QSize drawn(7912, ImageDecoder::kDrawingSide);
    EXPECT_EQ(ImageDecoder::readSize(svg), drawn);
    EXPECT_EQ(ImageDecoder::decode(svg).size(), drawn);
    EXPECT_EQ(ImageDecoder::decodeWhole(svg, QSize(100, 100)).size(), QSize(96, 100));
}

TEST(ImageLoaderTest, TheToolsBoundNamesTheLimitPassed)
{
    EXPECT_TRUE(ImageDecoder::boundProblem(QSize(15811, 15811)).isEmpty()); // 250 MP
    EXPECT_TRUE(ImageDecoder::boundProblem(QSize(32767, 9000)).isEmpty());
    EXPECT_TRUE(ImageDecoder::boundProblem(QSize(40000, 100)).contains(QStringLiteral("单边")));
    EXPECT_TRUE(ImageDecoder::boundProblem(QSize(20000, 16000)).contains(QStringLiteral("亿像素")));
}

TEST(ImageLoaderTest, DeliversOnTheMainThreadAndCachesBySizeAndModification)
{
    QTemporaryDir folder;
    const QString path = writePicture(folder.filePath(QStringLiteral("a.png")), QSize(200, 100));
    ImageLoader loader;
    QObject context;
    EXPECT_FALSE(loader.cached(path, QSize(50, 50)));

    QImage delivered;
    QThread *thread = nullptr;
    loader.request(path, QSize(50, 50), &context, [&](const QImage &image) {
        delivered = image;
        thread = QThread::currentThread();
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return !delivered.isNull(); }));
    EXPECT_EQ(thread, QThread::currentThread());
    EXPECT_EQ(delivered.size(), QSize(50, 25));
    ASSERT_TRUE(loader.cached(path, QSize(50, 50)));
    EXPECT_EQ(loader.cached(path, QSize(50, 50))->size(), QSize(50, 25));
    EXPECT_FALSE(loader.cached(path, QSize(80, 80))) << "another size is another picture";
    EXPECT_EQ(loader.imageSize(path), QSize(200, 100));

    // A rewritten file is decoded again.
    writePicture(path, QSize(100, 100));
    QFile(path).setFileTime(
        QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    EXPECT_FALSE(loader.cached(path, QSize(50, 50)));
    EXPECT_EQ(loader.imageSize(path), QSize(100, 100));

    bool missingAnswered = false;
    loader.request(folder.filePath(QStringLiteral("none.png")), QSize(50, 50), &context,
        [&](const QImage &image) { missingAnswered = image.isNull(); });
    ASSERT_TRUE(TestSupport::waitFor([&] { return missingAnswered; }));
    ASSERT_TRUE(loader.cached(folder.filePath(QStringLiteral("none.png")), QSize(50, 50)));
    EXPECT_TRUE(
        loader.cached(folder.filePath(QStringLiteral("none.png")), QSize(50, 50))->isNull());
}

// 1-bit paletted PNGs of fine checks, asked for at a thumbnail's size, small or large: what the
// loader gives is in full colour, so a view that scales it again into its square draws the even
// mix of the two colours, not a dither of one or the other.
TEST(ImageLoaderTest, APalettedPictureAskedForAtASizeScalesToTheMixOfItsColours)
{
    const struct
    {
        const char *file;
        QSize size;
        QColor mix;
    } cases[] = {
        { "checks-bilevel-small.png", QSize(120, 90), QColor(128, 128, 128) },
        { "checks-bilevel-large.png", QSize(200, 150), QColor(128, 128, 128) },
        { "checks-red-blue-small.png", QSize(120, 90), QColor(0x78, 0x30, 0x78) },
    };
    ImageLoader loader;
    QObject context;
    for (const auto &c : cases) {
        const QString path
            = TestSupport::fixturePath(QStringLiteral("images/") + QString::fromUtf8(c.file));
        std::optional<QImage> delivered;
        loader.request(path, QSize(200, 200), &context,
            [&delivered](const QImage &image) { delivered = image; });
        ASSERT_TRUE(TestSupport::waitFor([&] { return delivered.has_value(); })) << c.file;
        EXPECT_EQ(delivered->size(), c.size) << c.file;
        const QImage scaled
            = delivered->scaled(48, 36, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_RGB32);
        int off = 0;
        for (int y = 1; y < scaled.height() - 1; ++y) {
            for (int x = 1; x < scaled.width() - 1; ++x) {
                const QColor pixel = scaled.pixelColor(x, y);
                if (std::abs(pixel.red() - c.mix.red()) > 40
                    || std::abs(pixel.green() - c.mix.green()) > 40
                    || std::abs(pixel.blue() - c.mix.blue()) > 40)
                    ++off;
            }
        }
        EXPECT_EQ(off, 0) << c.file << ": pixels far from the mix";
    }
}

TEST(ImageLoaderTest, NoAnswerReachesAContextThatIsGone)
{
    QTemporaryDir folder;
    ImageLoader loader;
    int answers = 0;
    int liveAnswers = 0;
    QObject survivor;
    for (int i = 0; i < 20; ++i) {
        const QString path
            = writePicture(folder.filePath(QStringLiteral("%1.png").arg(i)), QSize(300, 300));
        auto *context = new QObject;
        loader.request(path, QSize(64, 64), context, [&](const QImage &) { ++answers; });
        delete context;
        loader.request(path, QSize(32, 32), &survivor, [&](const QImage &) { ++liveAnswers; });
    }
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return liveAnswers == 20 && loader.pendingCount() == 0; }));
    EXPECT_EQ(answers, 0);
}

TEST(ImageLoaderTest, ReadsHeaderSizesOffTheMainThreadOnceForManyAsks)
{
    QTemporaryDir folder;
    const QString path = writePicture(folder.filePath(QStringLiteral("wide.png")), QSize(320, 180));
    const QString broken = folder.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    ImageLoader loader;
    QObject context;
    EXPECT_FALSE(loader.cachedImageSize(path));

    QList<QSize> sizes;
    QThread *thread = nullptr;
    for (int i = 0; i < 3; ++i) {
        loader.requestImageSize(path, &context, [&](const QSize &size) {
            sizes << size;
            thread = QThread::currentThread();
        });
    }
    QSize brokenSize(1, 1);
    auto *gone = new QObject;
    bool goneAnswered = false;
    loader.requestImageSize(broken, gone, [&](const QSize &) { goneAnswered = true; });
    loader.requestImageSize(broken, &context, [&](const QSize &size) { brokenSize = size; });
    delete gone;
    EXPECT_GT(loader.pendingCount(), 0);
    ASSERT_TRUE(TestSupport::waitFor([&] { return sizes.size() == 3 && !brokenSize.isValid(); }));
    EXPECT_EQ(sizes, QList<QSize>(3, QSize(320, 180)));
    EXPECT_EQ(thread, QThread::currentThread());
    EXPECT_FALSE(goneAnswered);
    EXPECT_EQ(loader.pendingCount(), 0);
    EXPECT_EQ(loader.cachedImageSize(path), QSize(320, 180));
    ASSERT_TRUE(loader.cachedImageSize(broken));
    EXPECT_FALSE(loader.cachedImageSize(broken)->isValid());
}

TEST(ImageLoaderTest, JobsOfContextsThatWentAwayAllEnd)
{
    // Widgets as contexts (their pointers clear before destroyed() is sent), requests for
    // the same picture from a context that goes and one that stays, a request made again after
    // its first asker went, and jobs queued behind busy threads: the loader ends with nothing
    // waiting and answers only living contexts.
    QTemporaryDir folder;
    ImageLoader loader;
    int answers = 0;
    int liveAnswers = 0;
    QObject survivor;
    QList<QString> paths;
    for (int i = 0; i < 24; ++i)
        paths << writePicture(folder.filePath(QStringLiteral("%1.jpg").arg(i)), QSize(900, 700),
            QColor::fromHsv(i * 15, 200, 200), "JPG");
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < paths.size(); ++i) {
            auto *widget = new QWidget;
            loader.request(
                paths[i], QSize(64 + round, 64), widget, [&](const QImage &) { ++answers; });
            if (i % 3 == 0)
                loader.request(paths[i], QSize(64 + round, 64), &survivor,
                    [&](const QImage &) { ++liveAnswers; });
            delete widget;
        }
        // Asked again by a living context after the first asker went.
        loader.request(paths.first(), QSize(64 + round, 64), &survivor,
            [&](const QImage &) { ++liveAnswers; });
    }
    EXPECT_GT(loader.pendingCount(), 0);
    ASSERT_TRUE(TestSupport::waitFor([&] { return loader.pendingCount() == 0; }));
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(liveAnswers, 3 * (8 + 1));
}

TEST(ImageLoaderTest, CachedOrRequestAnswersAtOnceFromTheCacheElseLater)
{
    QTemporaryDir folder;
    const QString path = writePicture(folder.filePath(QStringLiteral("a.png")), QSize(200, 100));
    ImageLoader loader;
    QObject context;
    int calls = 0;
    QImage delivered;
    EXPECT_FALSE(loader.cachedOrRequest(path, QSize(40, 40), &context, [&](const QImage &image) {
        ++calls;
        delivered = image;
    }));
    ASSERT_TRUE(TestSupport::waitFor([&] { return calls == 1; }));
    EXPECT_EQ(delivered.size(), QSize(40, 20));
    const std::optional<QImage> cached
        = loader.cachedOrRequest(path, QSize(40, 40), &context, [&](const QImage &) { ++calls; });
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size(), QSize(40, 20));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1) << "a picture answered at once is not delivered again";
    EXPECT_EQ(loader.pendingCount(), 0);
}
