/*
 * Runs pictures through ImageProcessingService and checks the files it writes. In the fixture
 * tests, source() saves an input into one temporary folder, item() describes it, and convert() has
 * the service write into a second one. The outputs are read back through Qt, libexif, libtiff and
 * command-line tools, so the result does not rest on the application's own readers alone. The size
 * rules are tested without files, since they are static functions of numbers.
 */
#include "features/imagetools/ImageProcessingService.h"

#include "ImageToolsFixtures.h"
#include "core/images/ImageDecoder.h"
#include "features/imagetools/ImageMetadata.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>
#include <tiffio.h>

#include <gtest/gtest.h>

using namespace ImageToolsFixtures;

namespace {

const ImageProcessingService &service()
{
    return ImageProcessingService::shared();
}

// GoogleTest builds a new fixture object for each test, so both folders start empty and are
// removed with it. Names such as photo.png can therefore be used again in several tests.
class ImageConversion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works with a
        // folder that could not be made.
        ASSERT_TRUE(sources.isValid());
        ASSERT_TRUE(outputs.isValid());
    }

    // Qt picks the file format from the suffix; a name without one is saved as PNG by stating the
    // format. The check is an EXPECT because a fatal assertion cannot be used in a function that
    // returns a value.
    QString source(const QString &name, const QImage &image = picture(30, 20))
    {
        const QString path = sources.filePath(name);
        EXPECT_TRUE(image.save(path, QFileInfo(name).suffix().isEmpty() ? "png" : nullptr))
            << path.toStdString();
        return path;
    }

    // Fills the item by hand instead of through loadBatchItem, so a test can state an original
    // format that differs from the suffix. Left empty, it is the suffix in capitals: photo.jpeg
    // gives JPEG.
    static ImageBatchItem item(
        const QString &path, TargetImageFormat format, const QString &originalFormat = QString())
    {
        ImageBatchItem item;
        item.fileURL = QUrl::fromLocalFile(path);
        item.originalName = QFileInfo(path).fileName();
        item.originalFormat
            = originalFormat.isEmpty() ? QFileInfo(path).suffix().toUpper() : originalFormat;
        item.targetFormat = format;
        return item;
    }

    // An empty folder means the outputs folder. The index counts from zero and feeds the
    // sequential names. Tests that pass no options rely on the defaults: unchanged size, the
    // source's base name and stripped metadata.
    ImageProcessingService::BatchOutcome convert(const ImageBatchItem &item,
        const BatchProcessOptions &options = {}, int index = 0, const QString &folder = {})
    {
        return service().processBatchItem(
            item, options, QUrl::fromLocalFile(folder.isEmpty() ? outputs.path() : folder), index);
    }

    QStringList written() const { return QDir(outputs.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir sources;
    QTemporaryDir outputs;
};

TEST(ImageTargetSize, FollowsTheResizeMode)
{
    // Starts from default options, sets the mode and lets tune fill in the numbers which that mode
    // reads.
    const auto size = [](ResizeMode mode, qreal w, qreal h, auto &&tune) {
        BatchProcessOptions options;
        options.resizeMode = mode;
        tune(options);
        return ImageProcessingService::targetPixelSize(w, h, options);
    };
    const auto percent
        = [](double p) { return [p](BatchProcessOptions &o) { o.scalePercentage = p; }; };
    const auto bound
        = [](double b) { return [b](BatchProcessOptions &o) { o.maxBoundLength = b; }; };
    const auto fixed = [](double w, double h) {
        return [w, h](BatchProcessOptions &o) {
            o.fixedWidth = w;
            o.fixedHeight = h;
        };
    };
    const auto nothing = [](BatchProcessOptions &) {};
    // The percentage has a floor of 5: 3 % of 1000 would be 30, but the result is 50, which is 5
    // %.
    EXPECT_EQ(size(ResizeMode::scale, 1000, 500, percent(3)), QSizeF(50, 25));
    // Each side is at least one pixel: 5 % of 4 is 0.2, which is raised to 1.
    EXPECT_EQ(size(ResizeMode::scale, 4, 4, percent(1)), QSizeF(1, 1));
    EXPECT_EQ(size(ResizeMode::scale, 10, 10, percent(1)), QSizeF(1, 1));
    // Halves round up: 50.5 becomes 51 and 16.5 becomes 17.
    EXPECT_EQ(size(ResizeMode::scale, 101, 33, percent(50)), QSizeF(51, 17));
    // The bound has a floor of 32, so a bound of 10 gives the longer side 32 pixels and the
    // shorter one half of that.
    EXPECT_EQ(size(ResizeMode::fitBounds, 100, 50, bound(10)), QSizeF(32, 16));
    EXPECT_EQ(size(ResizeMode::fitBounds, 4000, 3000, bound(1000)), QSizeF(1000, 750));
    // A picture already inside the bound is not enlarged.
    EXPECT_EQ(size(ResizeMode::fitBounds, 800, 600, bound(1000)), QSizeF(800, 600));
    EXPECT_EQ(size(ResizeMode::fixed, 300, 200, fixed(0, 0)), QSizeF(1, 1));
    // A fixed size keeps its fraction here; it is not rounded like a scaled one.
    EXPECT_EQ(size(ResizeMode::fixed, 300, 200, fixed(800.7, 10)), QSizeF(800.7, 10));
    EXPECT_EQ(size(ResizeMode::none, 300, 200, nothing), QSizeF(300, 200));
    // A source side of zero leaves the size as it came, without scaling the other side.
    EXPECT_EQ(size(ResizeMode::scale, 0, 200, percent(50)), QSizeF(0, 200));

    // NaN must get through the one-pixel floor and then be refused. If the floor turned it into 1,
    // a 1 × 10 picture would fit and the expectation would fail. Comparisons with NaN are false,
    // so a test for "too large" alone would not catch it.
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    EXPECT_FALSE(
        ImageProcessingService::fitsOutputBounds(size(ResizeMode::fixed, 30, 20, fixed(nan, 10))));
    EXPECT_FALSE(ImageProcessingService::fitsOutputBounds(QSizeF(32768, 1)));
    EXPECT_TRUE(ImageProcessingService::fitsOutputBounds(QSizeF(15000, 15000))); // 225 MP
    // Both sides are within 32767, but 20000 × 16000 is 320 million pixels, over the limit of 300
    // million on the area.
    EXPECT_FALSE(ImageProcessingService::fitsOutputBounds(QSizeF(20000, 16000)));
    EXPECT_EQ(ImageProcessingService::outputBoundProblem(QSizeF(20000, 16000)),
        u"目标尺寸超出上限（最多 3 亿像素）"_qs);
    EXPECT_FALSE(ImageProcessingService::fitsOutputBounds(QSizeF(1e300, 1e300)));
    // The side limit is inclusive: 32767 passes, and the area of about 197 million pixels is in
    // range.
    EXPECT_TRUE(ImageProcessingService::fitsOutputBounds(QSizeF(32767, 6000)));
}

// The number is the index plus one, padded to three digits and longer when needed: index 9 gives
// 010 and index 1234 gives 1235. An empty text in the sequential rule falls back to "image".
TEST_F(ImageConversion, NamesFollowTheRenameRule)
{
    const QString jpeg = source(u"photo.jpeg"_qs);
    const struct
    {
        BatchRenameRule rule;
        const char *text;
        int index;
        TargetImageFormat format;
        const char *name;
    } cases[] = {
        { BatchRenameRule::sequential, "", 0, TargetImageFormat::jpeg, "image_001.jpg" },
        { BatchRenameRule::sequential, "", 1234, TargetImageFormat::jpeg, "image_1235.jpg" },
        { BatchRenameRule::sequential, "trip", 9, TargetImageFormat::png, "trip_010.png" },
        { BatchRenameRule::addPrefix, "new_", 0, TargetImageFormat::webp, "new_photo.webp" },
        { BatchRenameRule::addSuffix, "_small", 0, TargetImageFormat::tiff, "photo_small.tiff" },
        { BatchRenameRule::keep, "", 0, TargetImageFormat::keep, "photo.png" },
    };
    for (const auto &c : cases) {
        BatchProcessOptions options;
        options.renameRule = c.rule;
        options.renameText = QString::fromUtf8(c.text);
        const auto outcome = convert(item(jpeg, c.format), options, c.index);
        // GoogleTest evaluates the streamed message only when the assertion fails, so the error is
        // not dereferenced for a successful outcome.
        ASSERT_TRUE(outcome.ok()) << c.name << outcome.error->description.toStdString();
        EXPECT_EQ(QFileInfo(outcome.outputURL.toLocalFile()).fileName(), QString::fromUtf8(c.name));
        // The reported size must be that of the finished file on disk.
        EXPECT_EQ(outcome.outputSize, QFileInfo(outcome.outputURL.toLocalFile()).size());
    }
}

// A picture named with 83 Chinese characters (254 bytes): every rule's output fits 255 bytes,
// the name shortened by whole characters and the rule's suffix or number and the extension kept.
TEST_F(ImageConversion, ALongNamedPictureGetsOutputNamesThatFit)
{
    // This character takes three bytes in UTF-8, so 83 of them and ".jpeg" make 249 + 5 = 254
    // bytes.
    const QString han = u"图"_qs;
    const QString jpeg = source(han.repeated(83) + u".jpeg"_qs);
    // What is left for the name is 255 bytes less the fixed parts. "_small.png" takes 10, leaving
    // 245, enough for 81 characters. "新_" and ".png" take 8, leaving 247, enough for 82. With
    // ".png" alone all 83 fit, in 253 bytes.
    const struct
    {
        BatchRenameRule rule;
        const char *text;
        QString name;
    } cases[] = {
        { BatchRenameRule::addSuffix, "_small", han.repeated(81) + u"_small.png"_qs },
        { BatchRenameRule::addPrefix, "新_", u"新_"_qs + han.repeated(82) + u".png"_qs },
        { BatchRenameRule::keep, "", han.repeated(83) + u".png"_qs },
    };
    for (const auto &c : cases) {
        BatchProcessOptions options;
        options.renameRule = c.rule;
        options.renameText = QString::fromUtf8(c.text);
        const auto outcome = convert(item(jpeg, TargetImageFormat::png), options);
        ASSERT_TRUE(outcome.ok()) << c.text << outcome.error->description.toStdString();
        const QString name = QFileInfo(outcome.outputURL.toLocalFile()).fileName();
        EXPECT_EQ(name, c.name);
        // The limit is counted in bytes, so the name is measured as UTF-8 and not by its QString
        // length.
        EXPECT_LE(name.toUtf8().size(), 255);
    }
}

// Each slash becomes an underscore and then the leading dots go: "../x" turns into ".._x" and ends
// as "_x". Dots further inside stay, as in "_.._up". The text "..." gives "_001" and not
// "image_001", so the dots are removed after the name is put together, not before the fallback for
// an empty text.
TEST_F(ImageConversion, RenameTextsWithPathSeparatorsStayInTheRunsFolder)
{
    const QString png = source(u"photo.png"_qs);
    const struct
    {
        BatchRenameRule rule;
        const char *text;
        const char *name;
    } cases[] = {
        { BatchRenameRule::addPrefix, "../x", "_xphoto.png" },
        { BatchRenameRule::addSuffix, "a/b", "photoa_b.png" },
        { BatchRenameRule::sequential, "../../up", "_.._up_001.png" },
        { BatchRenameRule::addPrefix, "/", "_photo.png" },
        // No output is a hidden file.
        { BatchRenameRule::addPrefix, "../escape", "_escapephoto.png" },
        { BatchRenameRule::addPrefix, ".", "photo.png" },
        { BatchRenameRule::sequential, "...", "_001.png" },
    };
    for (const auto &c : cases) {
        BatchProcessOptions options;
        options.renameRule = c.rule;
        options.renameText = QString::fromUtf8(c.text);
        const auto outcome = convert(item(png, TargetImageFormat::png), options);
        ASSERT_TRUE(outcome.ok()) << c.text;
        const QFileInfo written(outcome.outputURL.toLocalFile());
        EXPECT_EQ(written.fileName(), QString::fromUtf8(c.name));
        // Both paths are made canonical, because the temporary folder may itself be reached
        // through a symbolic link.
        EXPECT_EQ(written.absoluteDir().canonicalPath(), QDir(outputs.path()).canonicalPath());
    }
    // A text such as "a/b" must not have created a subfolder either.
    EXPECT_EQ(QDir(outputs.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

// The format is kept when its stated name equals an output extension, in any case: JPG does. JPEG
// and TIF differ from the extensions jpg and tiff, so these sources are written as PNG. The row
// stated as "original" still comes out as WebP.
TEST_F(ImageConversion, KeepingTheFormatWritesTheSourceFormatOrPng)
{
    const struct
    {
        const char *name;
        const char *originalFormat;
        const char *output;
        const char *magic;
    } cases[] = {
        { "a.JPG", "JPG", "a.jpg", "\xFF\xD8\xFF" },
        { "b.jpeg", "JPEG", "b.png", "\x89PNG" },
        { "c.tif", "TIF", "c.png", "\x89PNG" },
        { "d.webp", "original", "d.webp", "RIFF" },
    };
    for (const auto &c : cases) {
        const QString path = source(QString::fromUtf8(c.name));
        const auto outcome
            = convert(item(path, TargetImageFormat::keep, QString::fromUtf8(c.originalFormat)));
        ASSERT_TRUE(outcome.ok()) << c.name;
        EXPECT_EQ(
            QFileInfo(outcome.outputURL.toLocalFile()).fileName(), QString::fromUtf8(c.output));
        // The first bytes tell the real format, so a file that merely got the right extension
        // would fail. RIFF is the container that WebP files open with.
        EXPECT_TRUE(head(outcome.outputURL.toLocalFile()).startsWith(c.magic)) << c.name;
    }
}

TEST_F(ImageConversion, EveryFormatIsWhatItsExtensionSays)
{
    // Both sides are odd, so an encoder that rounded them to even numbers would show up in the
    // reported sizes.
    const QString png = source(u"shot.png"_qs, picture(31, 21));
    const struct
    {
        TargetImageFormat format;
        const char *tool;
        const char *says;
    } cases[] = {
        { TargetImageFormat::png, "identify", "PNG 31x21" },
        { TargetImageFormat::jpeg, "identify", "JPEG 31x21" },
        { TargetImageFormat::webp, "webpinfo", "Width: 31" },
        { TargetImageFormat::heic, "heif-info", "image: 31x21" },
        { TargetImageFormat::tiff, "tiffinfo", "Image Width: 31 Image Length: 21" },
        { TargetImageFormat::pdf, "pdfinfo", "31 x 21 pts" },
    };
    for (const auto &c : cases) {
        const auto outcome = convert(item(png, c.format));
        ASSERT_TRUE(outcome.ok()) << EnumText::text(c.format).toStdString() << " "
                                  << outcome.error->description.toStdString();
        const QString out = outcome.outputURL.toLocalFile();
        // The text of a target format is also the extension of its files.
        EXPECT_EQ(QFileInfo(out).suffix(), EnumText::text(c.format));
        // An independent tool must be able to open the file and report the size. These tools have
        // to be installed where the tests run. A PDF page measures one point for each pixel.
        const auto report = run(QString::fromUtf8(c.tool), { out });
        ASSERT_TRUE(report) << c.tool << " could not read " << out.toStdString();
        EXPECT_TRUE(report->contains(c.says)) << c.tool << ": " << report->toStdString();
        // PDF is left out of the second size check, which goes through the application's image
        // decoder.
        if (c.format != TargetImageFormat::pdf) {
            EXPECT_EQ(ImageDecoder::readSize(out), QSize(31, 21)) << c.tool;
        }
    }
}

TEST_F(ImageConversion, LossyQualityAndNoMetadataOfTheSource)
{
    // The values change sharply from pixel to pixel, so the quality setting has much detail to
    // drop. A flat picture could come out at nearly the same size for both qualities.
    QImage noisy(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y) {
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb((x * 37) % 256, (y * 91) % 256, (x * y) % 256));
    }
    noisy.setText(u"Comment"_qs, u"private"_qs);
    const QString path = source(u"noisy.png"_qs, noisy);
    // Shows that the comment really is in the source. Without this, the check for missing text
    // keys below would prove nothing.
    ASSERT_EQ(QImageReader(path).text(u"Comment"_qs), u"private"_qs);

    BatchProcessOptions low;
    low.compressionQuality = 0.2;
    low.renameRule = BatchRenameRule::addSuffix;
    low.renameText = u"_low"_qs;
    // The copy takes over the suffix rule, so the two runs differ in quality and name alone.
    BatchProcessOptions high = low;
    high.compressionQuality = 0.95;
    high.renameText = u"_high"_qs;
    for (const TargetImageFormat format : { TargetImageFormat::jpeg, TargetImageFormat::webp }) {
        const auto small = convert(item(path, format), low);
        const auto large = convert(item(path, format), high);
        ASSERT_TRUE(small.ok() && large.ok());
        EXPECT_LT(small.outputSize, large.outputSize) << EnumText::text(format).toStdString();
    }
    const auto png = convert(item(path, TargetImageFormat::png));
    ASSERT_TRUE(png.ok());
    // No text key of any name may remain, not just the comment set above.
    EXPECT_TRUE(QImageReader(png.outputURL.toLocalFile()).textKeys().isEmpty());

    // A wide-gamut source loses its profile but keeps its colours.
    QImage wide(8, 8, QImage::Format_RGB32);
    wide.fill(QColor(200, 60, 30));
    // This attaches the profile without touching the pixels, so 200, 60, 30 are from here on
    // Display P3 values.
    wide.setColorSpace(QColorSpace::DisplayP3);
    const QString p3 = source(u"p3.png"_qs, wide);
    const auto plain = convert(item(p3, TargetImageFormat::png));
    ASSERT_TRUE(plain.ok());
    const QImage written(plain.outputURL.toLocalFile());
    EXPECT_NE(written.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    // The expected colour is the source converted to sRGB. If the profile were dropped without a
    // conversion, the file would still hold 200, 60, 30 and the comparison would fail.
    const QColor expected = wide.convertedToColorSpace(QColorSpace::SRgb).pixelColor(4, 4);
    EXPECT_EQ(written.pixelColor(4, 4).rgb(), expected.rgb());
}

// A camera's EXIF block: orientation 6 (stored turned a quarter), its maker and a GPS latitude.
QByteArray cameraExif()
{
    ExifData *data = exif_data_new();
    // The values below are written as little-endian bytes by hand, so the block must declare the
    // same order.
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
    // Adds one entry with a copy of the raw bytes. For text the component count is the byte count,
    // including the closing NUL; for numbers the caller gives it, such as 3 for a latitude of 24
    // bytes.
    const auto add = [data](ExifIfd ifd, ExifTag tag, ExifFormat format, const QByteArray &bytes,
                         unsigned components = 1) {
        ExifEntry *entry = exif_entry_new();
        entry->tag = tag;
        entry->format = format;
        entry->components = format == EXIF_FORMAT_ASCII ? bytes.size() : components;
        entry->size = unsigned(bytes.size());
        // libexif releases the entry's data with free(), so the buffer has to come from malloc and
        // cannot belong to the QByteArray.
        entry->data = static_cast<unsigned char *>(malloc(size_t(bytes.size())));
        memcpy(entry->data, bytes.constData(), size_t(bytes.size()));
        exif_content_add_entry(data->ifd[ifd], entry);
        // The directory holds its own reference now. Dropping this one leaves the entry to be
        // freed together with the whole block.
        exif_entry_unref(entry);
    };
    QByteArray orientation(2, '\0');
    exif_set_short(reinterpret_cast<unsigned char *>(orientation.data()), EXIF_BYTE_ORDER_INTEL, 6);
    add(EXIF_IFD_0, EXIF_TAG_ORIENTATION, EXIF_FORMAT_SHORT, orientation);
    add(EXIF_IFD_0, EXIF_TAG_MAKE, EXIF_FORMAT_ASCII, QByteArray("KeloCam", 8));
    // libexif defines the GPS tags as plain numbers outside its ExifTag enum, which is why they
    // are cast. The same number can mean another tag in another directory.
    add(EXIF_IFD_GPS, ExifTag(EXIF_TAG_GPS_LATITUDE_REF), EXIF_FORMAT_ASCII, QByteArray("N", 2));
    // 1/250 s, and 39° 54' 27.5"
    const auto rationals = [](std::initializer_list<std::pair<quint32, quint32>> values) {
        // Each rational takes eight bytes, a 32-bit numerator and a 32-bit denominator, and
        // several values follow one another without a gap.
        QByteArray bytes;
        for (const auto &[numerator, denominator] : values) {
            QByteArray pair(8, '\0');
            auto *at = reinterpret_cast<unsigned char *>(pair.data());
            exif_set_rational(at, EXIF_BYTE_ORDER_INTEL, { numerator, denominator });
            bytes += pair;
        }
        return bytes;
    };
    add(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, EXIF_FORMAT_RATIONAL, rationals({ { 1, 250 } }));
    // Nineteen characters and the closing NUL make the 20 bytes.
    add(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, EXIF_FORMAT_ASCII,
        QByteArray("2024:05:01 08:30:00", 20));
    add(EXIF_IFD_GPS, ExifTag(EXIF_TAG_GPS_LATITUDE), EXIF_FORMAT_RATIONAL,
        rationals({ { 39, 1 }, { 54, 1 }, { 275, 10 } }), 3);
    unsigned char *saved = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &saved, &size);
    exif_data_unref(data);
    // Saving allocated the buffer for the caller, so the bytes are copied before it is freed.
    const QByteArray block(reinterpret_cast<const char *>(saved), int(size));
    free(saved);
    return block; // "Exif\0\0" and the TIFF block
}

// What libexif reads of a block: orientation, maker and GPS latitude reference.
struct ReadExif
{
    // Zero means that no orientation was found, since EXIF itself counts from 1 to 8.
    int orientation = 0;
    QString make;
    QString latitudeRef;
};

// Gives nothing when the block has neither a maker nor an orientation, because libexif can return
// an object without entries for data it cannot make sense of.
std::optional<ReadExif> readExif(const QByteArray &block)
{
    // Adds the header libexif expects when the block begins at the TIFF part. The length 6 is
    // stated because the header ends in two NUL bytes, at which a plain string would stop.
    const QByteArray framed = block.startsWith("Exif") ? block : QByteArray("Exif\0\0", 6) + block;
    ExifData *data = exif_data_new_from_data(
        reinterpret_cast<const unsigned char *>(framed.constData()), unsigned(framed.size()));
    if (!data)
        return std::nullopt;
    ReadExif read;
    // A missing entry gives an empty text, so a lookup can be passed in without checking it first.
    const auto text = [](ExifEntry *entry) {
        char value[64] = {};
        return entry ? QString::fromUtf8(exif_entry_get_value(entry, value, sizeof value))
                     : QString();
    };
    // The bytes are read in the block's own order, since a writer may choose either one.
    if (ExifEntry *entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
        read.orientation = exif_get_short(entry->data, exif_data_get_byte_order(data));
    read.make = text(exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_MAKE));
    read.latitudeRef
        = text(exif_content_get_entry(data->ifd[EXIF_IFD_GPS], ExifTag(EXIF_TAG_GPS_LATITUDE_REF)));
    exif_data_unref(data);
    if (read.make.isEmpty() && read.orientation == 0)
        return std::nullopt;
    return read;
}

// What libtiff reads of a TIFF's own EXIF and GPS directories; nothing without an EXIF one.
struct TiffExif
{
    std::string make;
    std::string taken;
    double exposure = 0;
    std::string latitudeRef;
    std::vector<double> latitude;
};

// libtiff reads fields from the current directory, so the order matters: the maker and both
// offsets come from the main directory before the EXIF and GPS directories are loaded in its
// place. The result holds copies and stays valid after the file is closed.
std::optional<TiffExif> readTiffExif(const QString &path)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return std::nullopt;
    TiffExif read;
    // The pointer refers to memory of libtiff, so the text is copied before another directory is
    // read.
    const auto text = [tiff](uint32_t tag) {
        const char *value = nullptr;
        return TIFFGetField(tiff, tag, &value) == 1 && value ? std::string(value) : std::string();
    };
    // A rational is held as a float or a double, as libtiff defines the tag.
    const auto numbers = [tiff](uint32_t tag, int count) {
        std::vector<double> values;
        void *array = nullptr;
        const TIFFField *field = TIFFFindField(tiff, tag, TIFF_ANY);
        if (!field)
            return values;
        // A size of 8 means double, otherwise float. Asking with the wrong type would misread the
        // value, as TIFFGetField takes untyped arguments.
        const bool wide = TIFFFieldSetGetSize(field) == 8;
        // A single number is written into the variable passed in, while several are handed back as
        // a pointer to libtiff's own array, so the two need different calls.
        if (count == 1) {
            double d = 0;
            float f = 0;
            if (TIFFGetField(tiff, tag, wide ? static_cast<void *>(&d) : &f) == 1)
                values.push_back(wide ? d : f);
        } else if (TIFFGetField(tiff, tag, &array) == 1 && array) {
            for (int i = 0; i < count; ++i)
                values.push_back(
                    wide ? static_cast<double *>(array)[i] : static_cast<float *>(array)[i]);
        }
        return values;
    };
    read.make = text(TIFFTAG_MAKE);
    uint64_t exifOffset = 0;
    uint64_t gpsOffset = 0;
    const bool hasExif = TIFFGetField(tiff, TIFFTAG_EXIFIFD, &exifOffset) == 1;
    const bool hasGps = TIFFGetField(tiff, TIFFTAG_GPSIFD, &gpsOffset) == 1;
    // From here the lookups see the EXIF directory. The GPS offset was fetched earlier because it
    // is a field of the main directory.
    if (hasExif && TIFFReadEXIFDirectory(tiff, exifOffset)) {
        read.taken = text(EXIFTAG_DATETIMEORIGINAL);
        const std::vector<double> exposure = numbers(EXIFTAG_EXPOSURETIME, 1);
        read.exposure = exposure.empty() ? 0 : exposure.front();
    }
    if (hasGps && TIFFReadGPSDirectory(tiff, gpsOffset)) {
        read.latitudeRef = text(GPSTAG_LATITUDEREF);
        read.latitude = numbers(GPSTAG_LATITUDE, 3);
    }
    TIFFClose(tiff);
    // GPS data without an EXIF directory also counts as nothing here; the handle is closed before
    // either return.
    if (!hasExif)
        return std::nullopt;
    return read;
}

TEST_F(ImageConversion, MetadataIsStrippedOrKeptAsTheOptionSays)
{
    // A wide-gamut photo stored 40 × 20, shown 20 × 40, with its camera's EXIF block.
    QImage stored = picture(40, 20);
    // The profile is attached before saving, so that the JPEG carries it for the colour checks
    // below.
    stored.setColorSpace(QColorSpace::DisplayP3);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(stored.save(&buffer, "jpeg", 95));
    const QByteArray exif = cameraExif();
    QByteArray segment("\xFF\xE1", 2);
    // The length of a JPEG segment is stored high byte first and counts its own two bytes, but not
    // the marker. A block of 300 bytes would give 302, stored as 01 2E.
    segment.append(char((exif.size() + 2) >> 8))
        .append(char((exif.size() + 2) & 0xFF))
        .append(exif);
    QFile file(sources.filePath(u"camera.jpg"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first two bytes are the start marker of the JPEG. The EXIF segment goes directly behind
    // it, and the rest of the picture follows unchanged.
    file.write(jpeg.left(2) + segment + jpeg.mid(2));
    file.close();
    const QString path = file.fileName();
    // The source must really carry the block with orientation 6; otherwise the checks on stripped
    // files would pass without having tested anything.
    ASSERT_TRUE(readExif(ImageMetadata::readExif(path)));
    ASSERT_EQ(readExif(ImageMetadata::readExif(path))->orientation, 6);

    BatchProcessOptions keep;
    keep.stripExifMetadata = false;
    const TargetImageFormat formats[] = { TargetImageFormat::jpeg, TargetImageFormat::png,
        TargetImageFormat::webp, TargetImageFormat::heic, TargetImageFormat::tiff };
    for (const TargetImageFormat format : formats) {
        const std::string name = EnumText::text(format).toStdString();
        const auto kept = convert(item(path, format), keep);
        // The default options strip. Both runs ask for the same file name and the second gets a
        // number, so the paths are taken from the outcomes and not built from the name.
        const auto stripped = convert(item(path, format));
        ASSERT_TRUE(kept.ok() && stripped.ok()) << name;
        const QString keptPath = kept.outputURL.toLocalFile();
        const QString strippedPath = stripped.outputURL.toLocalFile();
        // The sides are swapped against the stored 40 × 20, which shows that the turn was applied
        // to the pixels.
        EXPECT_EQ(ImageDecoder::readSize(keptPath), QSize(20, 40)) << name;
        EXPECT_TRUE(ImageMetadata::readExif(strippedPath).isEmpty()) << name;
        // The colour checks read the files through QImage and leave HEIC out.
        if (format != TargetImageFormat::heic) {
            EXPECT_EQ(QImage(keptPath).colorSpace(), QColorSpace(QColorSpace::DisplayP3)) << name;
            EXPECT_NE(QImage(strippedPath).colorSpace(), QColorSpace(QColorSpace::DisplayP3))
                << name;
        }
        // A TIFF keeps EXIF and GPS in directories of its own, so it is read with libtiff and
        // skips the libexif checks below.
        if (format == TargetImageFormat::tiff) {
            EXPECT_TRUE(run(u"tiffinfo"_qs, { keptPath })) << "libtiff's own tool reads it";
            const std::optional<TiffExif> read = readTiffExif(keptPath);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->make, "KeloCam");
            EXPECT_EQ(read->taken, "2024:05:01 08:30:00");
            // 1/250 has no exact binary form, and libtiff may hold it as a float. The error of a
            // float at this size is below 1e-9.
            EXPECT_NEAR(read->exposure, 1.0 / 250, 1e-9);
            EXPECT_EQ(read->latitudeRef, "N");
            // This is fatal, because the three elements are indexed next.
            ASSERT_EQ(read->latitude.size(), 3u);
            EXPECT_DOUBLE_EQ(read->latitude[0], 39);
            EXPECT_DOUBLE_EQ(read->latitude[1], 54);
            EXPECT_NEAR(read->latitude[2], 27.5, 1e-6);
            EXPECT_FALSE(readTiffExif(strippedPath)) << "stripped: no EXIF directory";
            continue;
        }
        const std::optional<ReadExif> read = readExif(ImageMetadata::readExif(keptPath));
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(read->make, u"KeloCam"_qs) << name;
        EXPECT_EQ(read->latitudeRef, u"N"_qs) << name;
        // If orientation 6 were copied along, a viewer would turn the upright picture a second
        // time.
        EXPECT_EQ(read->orientation, 1) << name << ": the pixels are already upright";
    }
    // The JPEG's block is where libexif looks for it in a file.
    const auto kept = convert(item(path, TargetImageFormat::jpeg), keep);
    ExifData *data = exif_data_new_from_file(QFile::encodeName(kept.outputURL.toLocalFile()));
    ASSERT_NE(data, nullptr);
    EXPECT_NE(exif_content_get_entry(data->ifd[EXIF_IFD_GPS], ExifTag(EXIF_TAG_GPS_LATITUDE_REF)),
        nullptr);
    exif_data_unref(data);
}

TEST_F(ImageConversion, A48MegapixelPhotoConverts)
{
    const QString path = sources.filePath(u"big.jpg"_qs);
    ASSERT_TRUE(bigPhoto(path));
    const auto loaded = service().loadBatchItem(QUrl::fromLocalFile(path));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixelSize, QSizeF(8064, 6048));
    // The longer side is reduced to 200, and 6048 × 200 / 8064 gives 150 for the other.
    EXPECT_EQ(loaded->thumbnail.size(), QSize(200, 150));
    BatchProcessOptions options;
    options.resizeMode = ResizeMode::fitBounds;
    options.maxBoundLength = 1920;
    const auto outcome = convert(item(path, TargetImageFormat::jpeg), options);
    ASSERT_TRUE(outcome.ok()) << outcome.error->description.toStdString();
    // The bound applies to the longer side: 6048 × 1920 / 8064 is 1440.
    EXPECT_EQ(ImageDecoder::readSize(outcome.outputURL.toLocalFile()), QSize(1920, 1440));
}

TEST_F(ImageConversion, HeicSourcesConvertBack)
{
    const QString png = source(u"pic.png"_qs, picture(64, 48));
    // The HEIC written by the service serves as the source for the next conversion, so encoding
    // and decoding are both covered.
    const auto heic = convert(item(png, TargetImageFormat::heic));
    ASSERT_TRUE(heic.ok());
    const auto loaded = service().loadBatchItem(heic.outputURL);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixelSize, QSizeF(64, 48));
    EXPECT_EQ(loaded->format, u"HEIC"_qs);
    BatchProcessOptions half;
    half.resizeMode = ResizeMode::scale;
    half.scalePercentage = 50;
    const auto back = convert(item(heic.outputURL.toLocalFile(), TargetImageFormat::tiff), half);
    ASSERT_TRUE(back.ok());
    // The whole output is compared, so format and size must match exactly: half of 64 × 48 is 32 ×
    // 24.
    EXPECT_EQ(run(u"identify"_qs, { u"-format"_qs, u"%m %wx%h"_qs, back.outputURL.toLocalFile() }),
        QByteArray("TIFF 32x24"));
}

TEST_F(ImageConversion, SourcesDecodeUpright)
{
    const QString path = sources.filePath(u"turned.jpg"_qs);
    // 40 × 20 pixels stored, shown turned a quarter clockwise (orientation 6).
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(orientedJpeg(picture(40, 20), 6));
    file.close();
    // RightTop is ImageMagick's name for orientation 6. This confirms from outside that the test
    // file is marked as turned.
    ASSERT_EQ(
        run(u"identify"_qs, { u"-format"_qs, u"%[orientation]"_qs, path }), QByteArray("RightTop"));
    const auto loaded = service().loadBatchItem(QUrl::fromLocalFile(path));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixelSize, QSizeF(20, 40));
    EXPECT_EQ(loaded->format, u"JPG"_qs);
    EXPECT_EQ(loaded->byteSize, QFileInfo(path).size());
    // The thumbnail is upright as well, and a picture under 200 pixels is not enlarged for it.
    EXPECT_EQ(loaded->thumbnail.size(), QSize(20, 40));

    const auto outcome = convert(item(path, TargetImageFormat::png));
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(QImage(outcome.outputURL.toLocalFile()).size(), QSize(20, 40));

    const auto large
        = service().loadBatchItem(QUrl::fromLocalFile(source(u"big.png"_qs, picture(800, 400))));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->thumbnail.size(), QSize(200, 100));
    // The format shown comes from the file name, not from the content: this is PNG data, but
    // without a suffix it reads IMAGE.
    EXPECT_EQ(
        service().loadBatchItem(QUrl::fromLocalFile(source(u"noext"_qs)))->format, u"IMAGE"_qs);
}

TEST_F(ImageConversion, OutputsNeverReplaceAFile)
{
    // The default rule would name the output a.png, which in this folder is the source itself. The
    // service then adds _optimized, and a number from 1 up when that name is taken too.
    const QString path = source(u"a.png"_qs);
    // Reads up to one megabyte, enough for the whole of this small picture, so the later
    // comparisons cover the complete source.
    const QByteArray original = head(path, 1 << 20);
    // Into the source's own folder: a_optimized.png, then a_optimized_1.png.
    const auto first = convert(item(path, TargetImageFormat::png), {}, 0, sources.path());
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(QFileInfo(first.outputURL.toLocalFile()).fileName(), u"a_optimized.png"_qs);
    const auto second = convert(item(path, TargetImageFormat::png), {}, 0, sources.path());
    EXPECT_EQ(QFileInfo(second.outputURL.toLocalFile()).fileName(), u"a_optimized_1.png"_qs);
    EXPECT_EQ(head(path, 1 << 20), original);

    // A linked folder leads to the source too.
    const QString link = outputs.filePath(u"link"_qs);
    // The path through the link differs as text from the source's path, so a comparison of the two
    // strings would miss that the folder is the same. The number is 2 because the two earlier
    // outputs already lie there.
    ASSERT_TRUE(QFile::link(sources.path(), link));
    const auto linked = convert(item(path, TargetImageFormat::png), {}, 0, link);
    ASSERT_TRUE(linked.ok());
    EXPECT_EQ(QFileInfo(linked.outputURL.toLocalFile()).fileName(), u"a_optimized_2.png"_qs);
    EXPECT_EQ(head(path, 1 << 20), original);

    // An older file of the same name in the output folder stays.
    QFile older(outputs.filePath(u"a.jpg"_qs));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    // The taken name belongs to another file and not to the source, so the output gets a number
    // without _optimized.
    const auto beside = convert(item(path, TargetImageFormat::jpeg));
    ASSERT_TRUE(beside.ok());
    EXPECT_EQ(QFileInfo(beside.outputURL.toLocalFile()).fileName(), u"a_1.jpg"_qs);
    EXPECT_EQ(head(outputs.filePath(u"a.jpg"_qs)), QByteArray("older"));
}

TEST_F(ImageConversion, FailuresLeaveNoFile)
{
    QFile text(sources.filePath(u"notes.png"_qs));
    // Plain text under a .png name: the content decides, and both loading and converting refuse
    // it.
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image at all");
    text.close();
    EXPECT_FALSE(service().loadBatchItem(QUrl::fromLocalFile(text.fileName())));
    const auto unreadable = convert(item(text.fileName(), TargetImageFormat::png));
    ASSERT_FALSE(unreadable.ok());
    EXPECT_EQ(unreadable.error->domain, u"ImageProcessingService"_qs);
    EXPECT_EQ(unreadable.error->code, 404);
    EXPECT_EQ(unreadable.error->description, u"无法解析源图像"_qs);

    const QString path = source(u"b.png"_qs);
    BatchProcessOptions huge;
    huge.resizeMode = ResizeMode::fixed;
    huge.fixedWidth = 1e12;
    huge.fixedHeight = 10;
    // Width 40000 × 10 breaks the side limit alone, while 1e12 × 10 also exceeds the pixel limit
    // and still reports the side. Infinity must be refused in the same way. Code 500 sets a bad
    // target size apart from the 404 of an unreadable source.
    for (const double width : { 1e12, 40000.0, std::numeric_limits<double>::infinity() }) {
        huge.fixedWidth = width;
        const auto outcome = convert(item(path, TargetImageFormat::png), huge);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error->code, 500);
        EXPECT_EQ(outcome.error->description, u"目标尺寸超出上限（单边最多 32767 像素）"_qs);
    }

    // libwebp takes no side over 16383 px: the item is refused before anything is decoded.
    BatchProcessOptions wide;
    // 16400 × 2 is well within the general limits, so this refusal can come only from the extra
    // limit for WebP.
    wide.resizeMode = ResizeMode::fixed;
    wide.fixedWidth = 16400;
    wide.fixedHeight = 2;
    const auto webp = convert(item(path, TargetImageFormat::webp), wide);
    ASSERT_FALSE(webp.ok());
    EXPECT_EQ(webp.error->code, 500);
    EXPECT_EQ(webp.error->description, u"目标尺寸超出 WebP 上限（单边最多 16383 像素）"_qs);
    // Checked once at the end, this covers the failed conversions above together: not one may
    // leave an empty or partial output.
    EXPECT_TRUE(written().isEmpty()) << written().join(u", "_qs).toStdString();
}

} // namespace
