/*
 * Runs the PDF module's functions on real files in a temporary folder and checks both the returned
 * outcome and what is left on disk. PdfFixtures makes the sources, the runs write to a separate
 * folder named out, and the results are read back with qpdf, QImage, QPdfDocument or command line
 * tools. Failures are told apart by error code, and by the message where the wording matters. The
 * module's table has to load before a test can call anything, so the fixture checks that first.
 * The later tests limit the space for writing and check that no partial output stays behind.
 */
#include "features/pdftools/PdfProcessingModule.h"

#include "PdfFixtures.h"
#include "core/pdf/PdfPages.h"
#include "support/WriteFailures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtPdf/QPdfDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>

#include <sys/stat.h>

namespace Service = PdfProcessingService;

namespace {

// The PDF module's table: the tests run with the module built beside them.
const PdfProcessingModule::Functions &processingModule()
{
    // Dereferences without a check of its own. It relies on SetUp, whose failed assertion keeps a
    // test's body from running when the table is null.
    return *PdfProcessingModule::functions();
}

// What the runs are given as their stop: never set.
const std::atomic_bool going { false };

class PdfProcessingServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(PdfProcessingModule::functions(), nullptr); }

    QString in(const QString &name) const { return QDir(folder.path()).filePath(name); }
    // The folder is named here but not made. Most runs are left to make it themselves, and a test
    // that needs it beforehand calls mkpath.
    QString out() const { return QDir(folder.path()).filePath(QStringLiteral("out")); }
    QStringList written() const
    {
        // Hidden files are listed too, so a temporary left under a dot name would break a
        // comparison. Sorting by name lets the tests compare whole lists, and a folder that was
        // never made gives an empty list.
        return QDir(out()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Takes pairs of a page index from 0 and the user's turn in degrees. The page number is the
    // index plus 1, so { 1, 90 } is the second page with a quarter turn. Every item gets an id of
    // its own.
    static QList<PdfPageItem> items(const QList<std::pair<qint64, qint64>> &indexAndTurn)
    {
        QList<PdfPageItem> result;
        for (const auto &[index, turn] : indexAndTurn)
            result << PdfPageItem { QUuid::createUuid(), index, index + 1, nullptr, {}, turn,
                true };
        return result;
    }

    // GoogleTest builds a new fixture for each test, so each has its own folder, removed with its
    // contents at the end. Names such as a.pdf can be used again in other tests.
    QTemporaryDir folder;
};

// A document that does not load has no pages here and gives an empty string, so a failed load
// shows up in the caller's text counts.
QString allText(const QString &path)
{
    QPdfDocument document;
    document.load(path);
    QString text;
    for (int i = 0; i < document.pageCount(); ++i)
        text += document.getAllText(i).text();
    return text;
}

} // namespace

TEST_F(PdfProcessingServiceTest, LoadersReadWhatTheyCanAndNeverFail)
{
    // makePdf's default page is 200 × 300 points, larger than the 140 × 180 limit checked below,
    // so the thumbnail has to be scaled down. At 0.6, for example, it would be 120 × 180.
    const Service::PdfFileInfo good = processingModule().loadPdfFileItem(
        PdfFixtures::makePdf(folder.path(), QStringLiteral("a.pdf"), 3));
    EXPECT_EQ(good.pageCount, 3);
    EXPECT_GT(good.fileSize, 0);
    ASSERT_TRUE(good.thumbnail);
    // The limit is in device-independent units. A thumbnail made for a dense screen may hold more
    // pixels than this and still pass.
    EXPECT_LE(good.thumbnail->deviceIndependentSize().width(), 140);
    EXPECT_LE(good.thumbnail->deviceIndependentSize().height(), 180);

    // Reads the a.pdf written at the start of the test, so it has to come after that call.
    const QString locked = PdfFixtures::lockedCopy(
        in(QStringLiteral("a.pdf")), in(QStringLiteral("locked.pdf")), "secret");
    // No pages, with the cause where it is known.
    for (const auto &[path, problem] : { std::pair { PdfFixtures::brokenPdf(folder.path()), "" },
             std::pair { PdfFixtures::emptyPdf(folder.path()), "" },
             std::pair { locked, "文件受密码保护" },
             std::pair { in(QStringLiteral("missing.pdf")), "文件不存在" } }) {
        const Service::PdfFileInfo info = processingModule().loadPdfFileItem(path);
        EXPECT_EQ(info.pageCount, 0) << path.toStdString();
        EXPECT_EQ(info.problem, QString::fromUtf8(problem)) << path.toStdString();
        EXPECT_FALSE(info.thumbnail);
    }
    // A locked file gives no pages, but its size is still read, because that needs no password.
    EXPECT_GT(processingModule().loadPdfFileItem(locked).fileSize, 0);

    const QString wide
        = PdfFixtures::makeImage(folder.path(), QStringLiteral("wide.png"), QSize(400, 100));
    // An image is loaded in two calls: loadImageItem gives its dimensions and file size,
    // loadImageThumbnail the small picture. Each reports a problem of its own.
    const Service::ImageFileInfo image = processingModule().loadImageItem(wide);
    EXPECT_EQ(image.dimensions, QSizeF(400, 100));
    EXPECT_TRUE(image.problem.isEmpty());
    const Service::ImageThumbnail thumbnail = processingModule().loadImageThumbnail(wide);
    ASSERT_TRUE(thumbnail.thumbnail);
    // The longer side is brought to 180 and the other follows: 400 × 100 scaled by 0.45 is 180 ×
    // 45.
    EXPECT_EQ(thumbnail.thumbnail->size(), QSize(180, 45));
    EXPECT_TRUE(thumbnail.problem.isEmpty());
    // PDF text under a .png name. The file exists and has a size, so what fails is the reading of
    // the picture, not the opening of the file.
    const QString broken = PdfFixtures::brokenPdf(folder.path(), QStringLiteral("x.png"));
    const Service::ImageFileInfo notAnImage = processingModule().loadImageItem(broken);
    EXPECT_EQ(notAnImage.dimensions, QSizeF(0, 0));
    EXPECT_GT(notAnImage.fileSize, 0);
    EXPECT_EQ(notAnImage.problem, QStringLiteral("无法解析图片"));
    EXPECT_FALSE(processingModule().loadImageThumbnail(broken).thumbnail);
}

namespace {

// Quality 95 keeps flat colours close to what was filled in. They are still not exact, which is
// why the tests compare JPEG colours with thresholds.
QByteArray jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", 95);
    return bytes;
}

// A big-endian EXIF APP1 segment: IFD0 with the orientation, IFD1 pointing at the thumbnail's
// bytes (at thumbnailShift bytes past where they are, to make a pointer that leads nowhere).
QByteArray exifWithThumbnail(const QByteArray &thumbnail, int orientation, int thumbnailShift = 0)
{
    // Writes the lowest bytes of value with the most significant first, so be(0x0112, 2) gives 01
    // 12.
    const auto be = [](quint32 value, int bytes) {
        QByteArray out;
        for (int i = bytes - 1; i >= 0; --i)
            out.append(char((value >> (8 * i)) & 0xFF));
        return out;
    };
    // Offsets in the block count from its first byte. The header takes 8 bytes, so IFD0 starts at
    // 8.
    QByteArray tiff = QByteArray("MM\0\x2A", 4) + be(8, 4);
    // One entry of type 3, a 16-bit value. In big-endian order such a value fills the first half
    // of its 4-byte field, hence the shift by 16: orientation 8 is stored as 00 08 00 00.
    tiff += be(1, 2) + be(0x0112, 2) + be(3, 2) + be(1, 4) + be(quint32(orientation) << 16, 4);
    // IFD0 starts at 8 and takes 2 bytes for its count, 12 for its entry and 4 for this pointer: 8
    // + 18 = 26. Another entry in IFD0 would move this offset and the 56 below by 12.
    tiff += be(26, 4); // IFD1 right after IFD0
    // IFD1 has two entries and so takes 2 + 24 + 4 = 30 bytes. From 26 that ends at 56, where the
    // thumbnail is appended. A shift moves the stored offset alone, not the bytes.
    tiff += be(2, 2) + be(0x0201, 2) + be(4, 2) + be(1, 4) + be(56 + thumbnailShift, 4);
    tiff += be(0x0202, 2) + be(4, 2) + be(1, 4) + be(quint32(thumbnail.size()), 4) + be(0, 4);
    tiff += thumbnail;
    // The segment's length counts its own 2 bytes and the 6 of the Exif mark but not the marker in
    // front, hence the 8. It is a 16-bit field, so the thumbnail has to stay well below 64 KiB.
    return QByteArray("\xFF\xE1", 2) + be(quint32(tiff.size() + 8), 2) + QByteArray("Exif\0\0", 6)
        + tiff;
}

} // namespace

TEST_F(PdfProcessingServiceTest, AJpegsOwnThumbnailStandsForItWhenItShowsTheWholePhoto)
{
    // The photo is green, its embedded thumbnail red on top and blue below: which one the list
    // shows tells which was read.
    QImage photo(400, 200, QImage::Format_RGB32);
    photo.fill(Qt::green);
    const auto thumbnailOf = [](QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < size.height() / 2; ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixelColor(x, y, Qt::red);
        return jpegBytes(image);
    };
    struct Case
    {
        const char *name;
        QByteArray exif;
        QSizeF dimensions;
        QSize thumbnail;
        // True when the embedded thumbnail is expected back, false when the thumbnail must be made
        // from the photo itself.
        bool own;
    };
    // 100 × 50 has the photo's own 2:1 shape, so it can stand for the whole picture.
    const QByteArray fitting = thumbnailOf(QSize(100, 50));
    // The letterboxed thumbnail is 4:3 against the photo's 2:1, and the tiny one has the right
    // shape but only 40 × 20 pixels. Both are passed over, as is the one whose offset becomes 56 +
    // 4000. The photo is then scaled by 0.45 to 180 × 90. Orientation 8 swaps the sides of the
    // photo and of its thumbnail alike.
    const Case cases[] = {
        { "own", exifWithThumbnail(fitting, 1), QSizeF(400, 200), QSize(100, 50), true },
        // Orientation 8 (turned a quarter anticlockwise to show): red ends up on the left.
        { "turned", exifWithThumbnail(fitting, 8), QSizeF(200, 400), QSize(50, 100), true },
        { "letterboxed", exifWithThumbnail(thumbnailOf(QSize(100, 75)), 1), QSizeF(400, 200),
            QSize(180, 90), false },
        { "tiny", exifWithThumbnail(thumbnailOf(QSize(40, 20)), 1), QSizeF(400, 200),
            QSize(180, 90), false },
        { "pointing past its segment", exifWithThumbnail(fitting, 1, 4000), QSizeF(400, 200),
            QSize(180, 90), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray main = jpegBytes(photo);
        const QString path = in(QString::fromLatin1(c.name) + QStringLiteral(".jpg"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first two bytes of a JPEG are its start marker. The EXIF segment goes right behind
        // it and the rest of the picture follows unchanged.
        file.write(main.left(2) + c.exif + main.mid(2));
        file.close();
        const Service::ImageFileInfo info = processingModule().loadImageItem(path);
        EXPECT_EQ(info.dimensions, c.dimensions);
        EXPECT_EQ(info.fileSize, QFileInfo(path).size());
        const Service::ImageThumbnail made = processingModule().loadImageThumbnail(path);
        ASSERT_TRUE(made.thumbnail);
        EXPECT_TRUE(made.problem.isEmpty());
        const QImage &shown = *made.thumbnail;
        EXPECT_EQ(shown.size(), c.thumbnail);
        // The photo is green throughout, so its centre is enough to tell it from the red and blue
        // thumbnail.
        if (!c.own) {
            EXPECT_GT(shown.pixelColor(shown.width() / 2, shown.height() / 2).green(), 200);
        } else if (c.dimensions.width() > c.dimensions.height()) {
            // In the upright 100 × 50 thumbnail, rows 10 and 40 lie in the red and the blue half,
            // well away from the border where JPEG blurs the colours.
            EXPECT_GT(shown.pixelColor(50, 10).red(), 200);
            EXPECT_GT(shown.pixelColor(50, 40).blue(), 200);
        } else {
            // Turned, the thumbnail is 50 × 100 and its halves lie side by side, so the samples
            // differ in x instead of y.
            EXPECT_GT(shown.pixelColor(10, 50).red(), 200);
            EXPECT_GT(shown.pixelColor(40, 50).blue(), 200);
        }
    }
}

TEST_F(PdfProcessingServiceTest, AJpegCutShortReadsItsHeaderAndSaysSoOnceItsThumbnailIsMade)
{
    // Cut in the middle of its picture, with and without a camera's own thumbnail (still whole).
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QByteArray whole = jpegBytes(photo);
    QImage small(150, 100, QImage::Format_RGB32);
    small.fill(Qt::red);
    // The small picture is 150 × 100, the same 3:2 shape as the photo, so its shape alone gives no
    // reason to pass it over.
    const QByteArray withExif
        = whole.left(2) + exifWithThumbnail(jpegBytes(small), 1) + whole.mid(2);
    for (const QByteArray &bytes : { whole, withExif }) {
        const QString path = in(QStringLiteral("cut.jpg"));
        QFile file(path);
        // Both rounds write the same name, so the earlier file has to be emptied first.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The same number of bytes comes off the end of both files: half the plain JPEG's size.
        // The EXIF segment sits at the front, so the cut falls in the main picture and the
        // embedded thumbnail stays whole.
        file.write(bytes.left(bytes.size() - whole.size() / 2));
        file.close();
        const Service::ImageFileInfo info = processingModule().loadImageItem(path);
        EXPECT_EQ(info.dimensions, QSizeF(600, 400));
        // The dimensions come from the header, which is still there, so this call reports nothing.
        // The cut is noticed when the pixels are read for the thumbnail.
        EXPECT_TRUE(info.problem.isEmpty());
        const Service::ImageThumbnail made = processingModule().loadImageThumbnail(path);
        ASSERT_TRUE(made.thumbnail);
        // 600 × 400 scaled by 0.3. The embedded thumbnail would have come back as 150 × 100, so
        // this size also shows that the cut photo itself was read.
        EXPECT_EQ(made.thumbnail->size(), QSize(180, 120));
        EXPECT_EQ(made.problem, QStringLiteral("图片文件不完整，只读到了一部分"));
    }
}

TEST_F(PdfProcessingServiceTest, MergeSkipsWhatItCannotReadAndKeepsEachPagesRotation)
{
    // The second page alone is turned, which makes it recognisable in the merged file.
    const QString a
        = PdfFixtures::rotatedCopy(PdfFixtures::makePdf(folder.path(), QStringLiteral("a0.pdf"), 2),
            in(QStringLiteral("a.pdf")), { { 1, 90 } });
    const QString b = PdfFixtures::makePdf(folder.path(), QStringLiteral("b.pdf"), 3);
    const QString broken = PdfFixtures::brokenPdf(folder.path());
    // A FIFO named like a PDF is passed over, never waited on.
    const QString pipe = in(QStringLiteral("pipe.pdf"));
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does here. A merge that tried would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const PdfToolOutcome merged
        = processingModule().mergePdfs({ a, broken, pipe, b }, out(), QStringLiteral("m.pdf"));
    ASSERT_TRUE(merged.ok()) << merged.error->description.toStdString();
    ASSERT_EQ(merged.files, QStringList { QDir(out()).filePath(QStringLiteral("m.pdf")) });
    const QList<PdfFixtures::PageFacts> pages = PdfFixtures::pagesOf(merged.files.first());
    // Two pages from a and three from b. Index 1 is a's turned page and index 2 is b's first, so
    // the rotation went to the right page and did not spread to the next source.
    ASSERT_EQ(pages.size(), 5);
    EXPECT_EQ(pages[1].rotation, 90);
    EXPECT_EQ(pages[2].rotation, 0);

    // An empty list and a list without a readable page are different failures, with codes -1 and
    // -2.
    EXPECT_EQ(processingModule().mergePdfs({}, out(), QStringLiteral("n.pdf")).error->code, -1);
    const PdfToolOutcome nothing = processingModule().mergePdfs(
        { broken, PdfFixtures::emptyPdf(folder.path()) }, out(), QStringLiteral("n.pdf"));
    EXPECT_EQ(nothing.error,
        (PdfToolError { -2, QStringLiteral("无法从所选文件中读取任何有效 PDF 页面") }));
    // Neither failed merge left an n.pdf behind.
    EXPECT_EQ(written(), QStringList { QStringLiteral("m.pdf") });
}

TEST_F(PdfProcessingServiceTest, NothingIsReplacedAndAFolderThatIsAFileFails)
{
    const QString a = PdfFixtures::makePdf(folder.path(), QStringLiteral("a.pdf"), 1);
    // The folder is made by hand because the file that takes the name m.pdf has to be there before
    // the first merge.
    QDir().mkpath(out());
    QFile sentinel(QDir(out()).filePath(QStringLiteral("m.pdf")));
    ASSERT_TRUE(sentinel.open(QIODevice::WriteOnly));
    sentinel.write("sentinel");
    sentinel.close();
    // The name is taken, so a number goes in front of the extension: m_1.pdf here, and m_2.pdf for
    // the next run, which finds both names in use.
    const PdfToolOutcome first
        = processingModule().mergePdfs({ a, a }, out(), QStringLiteral("m.pdf"));
    const PdfToolOutcome second
        = processingModule().mergePdfs({ a }, out(), QStringLiteral("m.pdf"));
    EXPECT_EQ(first.files, QStringList { QDir(out()).filePath(QStringLiteral("m_1.pdf")) });
    EXPECT_EQ(second.files, QStringList { QDir(out()).filePath(QStringLiteral("m_2.pdf")) });
    ASSERT_TRUE(sentinel.open(QIODevice::ReadOnly));
    EXPECT_EQ(sentinel.readAll(), QByteArray("sentinel"));
    EXPECT_EQ(written(), QStringList({ "m.pdf", "m_1.pdf", "m_2.pdf" }));
    // Outputs are made as any new file is (0666 less the umask), not private as a temporary.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // The umask can be read only by setting it, so it was set and put back just above. With a mask
    // of 022 the expected mode is 0644.
    for (const QString &file : first.files + second.files) {
        struct stat status
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << file.toStdString();
    }

    // An ordinary file stands where the output folder should be, so no folder can be made there.
    // Merging reports this as -3 and writing an image as -22.
    const QString aFile = in(QStringLiteral("Downloads"));
    QFile(aFile).open(QIODevice::WriteOnly);
    EXPECT_EQ(processingModule().mergePdfs({ a }, aFile, QStringLiteral("m.pdf")).error->code, -3);
    EXPECT_EQ(processingModule()
                  .writeImage(QImage(4, 4, QImage::Format_RGB32), PdfImageExportFormat::png, aFile,
                      QStringLiteral("x.png"))
                  .error->code,
        -22);
}

TEST_F(PdfProcessingServiceTest, RendersThePageAsDisplayed)
{
    // Page 0 gets a size with fractions, page 1 one that is less than a pixel wide at the scale
    // used below, and page 2 keeps its 200 × 400.
    const QString source = PdfFixtures::resizedCopy(
        PdfFixtures::makePdf(folder.path(), QStringLiteral("s0.pdf"), 3, QSizeF(200, 400)),
        in(QStringLiteral("s.pdf")), { { 0, QSizeF(595.28, 841.89) }, { 1, QSizeF(0.4, 800) } });
    const QString turned
        = PdfFixtures::rotatedCopy(source, in(QStringLiteral("t.pdf")), { { 2, 90 } });
    // Pixel sizes are cut off, not rounded: 595.28 × 2 is 1190.56 and gives 1190, 841.89 × 2 is
    // 1683.78 and gives 1683.
    EXPECT_EQ(processingModule().renderPageImage(source, 0, 2.0).size(), QSize(1190, 1683));
    // 0.4 points at scale 2 is 0.8, which is cut to a width of 0, so there is no image to draw. An
    // index past the last page gives a null image in the same way.
    EXPECT_TRUE(processingModule().renderPageImage(source, 1, 2.0).isNull());
    EXPECT_TRUE(processingModule().renderPageImage(source, 7, 2.0).isNull());
    // The rotation is applied before the size is taken: 200 × 400 turned by 90 is 400 × 200, and
    // twice that is 800 × 400. readGeometry keeps the box as stored and gives the rotation apart
    // from it.
    EXPECT_EQ(processingModule().renderPageImage(turned, 2, 2.0).size(), QSize(800, 400));
    EXPECT_EQ(PdfPages::readGeometry(turned).at(2).cropBox, QSizeF(200, 400));
    EXPECT_EQ(PdfPages::readGeometry(turned).at(2).rotation, 90);
    // A page larger than a bitmap may be is drawn at a smaller scale.
    EXPECT_EQ(processingModule().renderPageImage(source, 2, 100.0).size(), QSize(8192, 16384));
}

TEST_F(PdfProcessingServiceTest, WritesTheFormatAskedForWhateverTheName)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const PdfToolOutcome jpeg = processingModule().writeImage(
        image, PdfImageExportFormat::jpeg, out(), QStringLiteral("x.png"));
    ASSERT_TRUE(jpeg.ok());
    // The reader finds the format from the file's bytes, so it answers jpeg although the name ends
    // in png.
    EXPECT_EQ(QImageReader(jpeg.files.first()).format(), QByteArray("jpeg"));
}

TEST_F(PdfProcessingServiceTest, PageActionsWriteTheSelectedPagesWithTheUsersTurn)
{
    // Each page has a different square size, so a page can be recognised in an output by its box,
    // whichever way it is turned.
    const QString source
        = PdfFixtures::rotatedCopy(PdfFixtures::makePdf(folder.path(), QStringLiteral("s0.pdf"),
                                       { QSizeF(100, 100), QSizeF(200, 200), QSizeF(300, 300) }),
            in(QStringLiteral("s.pdf")), { { 0, 270 } });
    const QList<PdfPageItem> all = items({ { 0, 90 }, { 1, 0 }, { 2, 0 } });

    // The selection is given last page first, and the checks below expect that order in the
    // output: the 300-point page, then the 100-point one.
    const PdfToolOutcome extracted = processingModule().processPages(source,
        SplitAction::extractSelected, { all[2], all[0] }, all, out(), QStringLiteral("s"), going);
    ASSERT_TRUE(extracted.ok());
    const QList<PdfFixtures::PageFacts> pages = PdfFixtures::pagesOf(extracted.files.first());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].cropBox, QSizeF(300, 300));
    EXPECT_EQ(pages[1].rotation, 0); // 90 on a page turned 270
    EXPECT_TRUE(
        QFileInfo(extracted.files.first()).fileName().startsWith(QStringLiteral("s_提取所选_")));

    // Excluding nothing is allowed and keeps the three pages. Excluding all of them would leave an
    // empty PDF and fails with -8.
    const PdfToolOutcome kept = processingModule().processPages(
        source, SplitAction::deleteSelected, {}, all, out(), QStringLiteral("s"), going);
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(PdfFixtures::pagesOf(kept.files.first()).size(), 3);
    EXPECT_TRUE(QFileInfo(kept.files.first()).fileName().startsWith(QStringLiteral("s_排除所选_")));
    EXPECT_EQ(processingModule()
                  .processPages(source, SplitAction::deleteSelected, all, all, out(), "s", going)
                  .error->code,
        -8);

    // Index 7 is past the source's three pages, and its page number is changed so that index and
    // number no longer go together.
    QList<PdfPageItem> beyond = items({ { 1, 0 }, { 7, 0 } });
    beyond[1].pageNumber = 12;
    const PdfToolOutcome split = processingModule().processPages(
        source, SplitAction::splitSelectedEach, beyond, all, out(), QStringLiteral("s"), going);
    ASSERT_TRUE(split.ok());
    // The missing page is skipped without failing the run. The file's name carries page number 2,
    // which belongs to index 1.
    EXPECT_EQ(split.files, QStringList { QDir(out()).filePath(QStringLiteral("s_第002页.pdf")) });
    // When no selected page exists nothing can be written, and the skipping turns into an error.
    EXPECT_EQ(processingModule()
                  .processPages(source, SplitAction::splitSelectedEach, items({ { 9, 0 } }), all,
                      out(), QStringLiteral("s"), going)
                  .error,
        (PdfToolError { -24, QStringLiteral("保存拆分的单页 PDF 失败，请检查文件写入权限") }));

    // The exported page comes out whole and turned by the user's turn.
    const PdfToolOutcome images
        = processingModule().processPages(source, SplitAction::exportSelectedImages,
            items({ { 1, 90 } }), all, out(), QStringLiteral("s"), going);
    ASSERT_TRUE(images.ok());
    EXPECT_EQ(QFileInfo(images.files.first()).fileName(), QStringLiteral("s_第002页.png"));
    // The 200-point page is exported at two pixels a point.
    EXPECT_EQ(QImage(images.files.first()).size(), QSize(400, 400));

    // deleteSelected is not in this list, because an empty selection is valid for it, as shown
    // above.
    for (const SplitAction action : { SplitAction::extractSelected, SplitAction::splitSelectedEach,
             SplitAction::exportSelectedImages })
        EXPECT_EQ(
            processingModule().processPages(source, action, {}, all, out(), "s", going).error->code,
            -6);
    // A source that cannot be opened gives -4. One that opens but has no pages gives -5.
    EXPECT_EQ(processingModule()
                  .processPages(PdfFixtures::brokenPdf(folder.path()), SplitAction::extractSelected,
                      all, all, out(), "s", going)
                  .error->code,
        -4);
    EXPECT_EQ(processingModule()
                  .processPages(PdfFixtures::emptyPdf(folder.path()), SplitAction::extractSelected,
                      all, all, out(), "s", going)
                  .error->code,
        -5);
}

TEST_F(PdfProcessingServiceTest, SeparateImagesAreNumberedPastAPageThatDoesNotDraw)
{
    // The middle page is made 0.4 points wide. At scale 1.0 that is no whole pixel, so it cannot
    // be drawn.
    const QString source
        = PdfFixtures::resizedCopy(PdfFixtures::makePdf(folder.path(), QStringLiteral("s0.pdf"),
                                       { QSizeF(100, 100), QSizeF(1, 800), QSizeF(100, 50) }),
            in(QStringLiteral("s.pdf")), { { 1, QSizeF(0.4, 800) } });
    QList<double> progress;
    const PdfToolOutcome outcome = processingModule().makeLongImage(
        source, PdfImageMode::separateImages, PdfImageExportFormat::png, out(), QStringLiteral("s"),
        [&](double fraction) { progress << fraction; }, 1.0, going);
    ASSERT_TRUE(outcome.ok());
    // The numbers count the images written, not the source's pages: the third page becomes 002, as
    // its 100 × 50 size confirms, and no gap is left.
    EXPECT_EQ(written(), QStringList({ "s_第001页.png", "s_第002页.png" }));
    EXPECT_EQ(QImage(outcome.files[1]).size(), QSize(100, 50));
    // One report for each of the three pages, the undrawn one included, and one at the end. Pages
    // fill the first 0.7 of the range, so the first reports 0.7 / 3 and the third 0.7, and the
    // last report is 1.0.
    ASSERT_EQ(progress.size(), 4);
    EXPECT_DOUBLE_EQ(progress[0], 1.0 / 3 * 0.7);
    EXPECT_DOUBLE_EQ(progress[2], 0.7);
    EXPECT_DOUBLE_EQ(progress[3], 1.0);
}

// Asked to stop part way (its owner is going: the window ends), a run of many outputs writes no
// further page: the pages already written keep their names and nothing hidden is left; stopped
// before its first page, it leaves no folder, and a long image is not written at all.
TEST_F(PdfProcessingServiceTest, ARunAskedToStopKeepsWhatItWroteAndLeavesNothingHidden)
{
    const QString source
        = PdfFixtures::makePdf(folder.path(), QStringLiteral("s.pdf"), 12, QSizeF(60, 60));
    const QString pages = QDir(out()).filePath(QStringLiteral("s_图片_1"));
    std::atomic_bool stop { false };
    int drawn = 0;
    const PdfToolOutcome outcome = processingModule().makeLongImage(
        source, PdfImageMode::separateImages, PdfImageExportFormat::png, pages, QStringLiteral("s"),
        [&](double) {
            // Progress is reported once for each page here, so the flag is set during the third
            // report. That page is still kept, and the fourth is not written.
            if (++drawn == 3)
                stop = true;
        },
        1.0, stop);
    EXPECT_EQ(outcome.files.size(), 3);
    // Expects exactly the three finished names in the run's own folder, so no unfinished file
    // stays beside them.
    EXPECT_EQ(TestSupport::namesIn(pages),
        QStringList({ "s_第001页.png", "s_第002页.png", "s_第003页.png" }));
    EXPECT_EQ(QImage(outcome.files.last()).size(), QSize(60, 60));

    QList<PdfPageItem> all;
    for (qint64 i = 0; i < 12; ++i)
        all << items({ { i, 0 } });
    // The stop flag is still set from the run above, so the runs below begin already stopped and
    // this folder must never appear.
    const QString unmade = QDir(out()).filePath(QStringLiteral("s_页面图片_1"));
    // The last run writes straight into out, unlike the others, so a long image would show up
    // there as an extra name.
    const std::function<PdfToolOutcome()> runs[] = {
        [&] {
            return processingModule().processPages(source, SplitAction::splitSelectedEach, all, all,
                unmade, QStringLiteral("s"), stop);
        },
        [&] {
            return processingModule().processPages(source, SplitAction::exportSelectedImages, all,
                all, unmade, QStringLiteral("s"), stop);
        },
        [&] {
            return processingModule().makeLongImage(source, PdfImageMode::separateImages,
                PdfImageExportFormat::png, unmade, QStringLiteral("s"), {}, 1.0, stop);
        },
        [&] {
            return processingModule().makeLongImage(source, PdfImageMode::stitchedLongImage,
                PdfImageExportFormat::png, out(), QStringLiteral("s"), {}, 1.0, stop);
        },
    };
    for (const auto &run : runs) {
        EXPECT_TRUE(run().files.isEmpty());
        // The first run's folder is still the sole entry after each of these runs.
        EXPECT_EQ(TestSupport::namesIn(out()), QStringList { QStringLiteral("s_图片_1") });
    }
}

TEST_F(PdfProcessingServiceTest, ALongImageCentresNarrowerPagesAndRefusesWhatCannotBeWritten)
{
    const QString source = PdfFixtures::makePdf(
        folder.path(), QStringLiteral("s.pdf"), { QSizeF(600, 100), QSizeF(400, 100) });
    const PdfToolOutcome outcome
        = processingModule().makeLongImage(source, PdfImageMode::stitchedLongImage,
            PdfImageExportFormat::png, out(), QStringLiteral("s"), {}, 1.0, going);
    ASSERT_TRUE(outcome.ok());
    const QImage image(outcome.files.first());
    // The long image is as wide as its widest page, 600, and as tall as its pages together, 100 +
    // 100.
    ASSERT_EQ(image.size(), QSize(600, 200));
    // The 400-wide page is centred with (600 - 400) / 2 = 100 pixels free on either side, so x 50
    // and 550 are background in the second page's rows. At y 90 the first page fills the whole
    // width, and x 50 is black.
    EXPECT_EQ(image.pixelColor(50, 150), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(550, 150), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(300, 190), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, 90), QColor(Qt::black));
    EXPECT_TRUE(QFileInfo(outcome.files.first()).fileName().startsWith(QStringLiteral("s_长图_")));

    // Too tall for JPEG: refused before any page is drawn, nothing written.
    // Each page is drawn at most 16384 pixels high: five of them are taller than JPEG allows.
    const QString tall
        = PdfFixtures::makePdf(folder.path(), QStringLiteral("tall.pdf"), 5, QSizeF(100, 14000));
    // 14000 points at scale 2 would be 28000 pixels, so each page is held to 16384. Five of them
    // make 81920 rows, and a JPEG's height is a 16-bit number, at most 65535.
    QList<double> progress;
    const PdfToolOutcome refused = processingModule().makeLongImage(
        tall, PdfImageMode::stitchedLongImage, PdfImageExportFormat::jpeg, out(),
        QStringLiteral("tall"), [&](double fraction) { progress << fraction; }, 2.0, going);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->code, -13);
    // No progress report means the height was checked before the first page was drawn.
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(written().size(), 1);

    EXPECT_EQ(
        processingModule()
            .makeLongImage(PdfFixtures::brokenPdf(folder.path()), PdfImageMode::separateImages,
                PdfImageExportFormat::png, out(), "b", {}, 1.0, going)
            .error->code,
        -10);
}

namespace {

// A built page's box and where its picture is drawn on it (from its content's "cm"), in points
// from the lower-left corner.
struct Placement
{
    QSizeF page;
    QRectF drawn;
};

// Reads the page's content as text and takes the six numbers in front of "cm", the matrix a b c d
// e f. Without turn or skew, a and d are the drawn width and height and e and f the position. The
// second and third numbers are not looked at, so this fits upright pictures alone.
Placement placementOf(const QString &path, int index)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages().at(size_t(index));
    const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
    const std::shared_ptr<Buffer> content
        = page.getObjectHandle().getKey("/Contents").getStreamData();
    // The text is split at spaces only, so "cm" is found as a word of its own just when no line
    // break is attached to it.
    const QStringList words = QString::fromLatin1(
        reinterpret_cast<const char *>(content->getBuffer()), qsizetype(content->getSize()))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const qsizetype cm = words.indexOf(QStringLiteral("cm"));
    // indexOf gives -1 when there is no "cm", which this test catches too. The empty Placement
    // returned then has size 0 and fails the caller's comparisons.
    if (cm < 6)
        return {};
    const auto at = [&](qsizetype i) { return words[cm - 6 + i].toDouble(); };
    return { QSizeF(box.urx - box.llx, box.ury - box.lly), QRectF(at(4), at(5), at(0), at(3)) };
}

} // namespace

TEST_F(PdfProcessingServiceTest, ImagesBecomePagesOfTheirOwnSizeOrPlacedOnA4)
{
    // A4 is 595.28 × 841.89 points; a 100 × 100 image is fitted within the 36-point margin.
    const QString square
        = PdfFixtures::makeImage(folder.path(), QStringLiteral("sq.png"), QSize(100, 100));
    // The portrait page leaves 595.28 - 72 = 523.28 points between its margins, so the square is
    // enlarged to that. Centred in the height it starts at (841.89 - 523.28) / 2 = 159.305.
    // Landscape swaps the two axes, and fitImage has no margin.
    const struct
    {
        PdfPageSizeOption size;
        QSizeF page;
        QRectF drawn;
    } placements[] = {
        { PdfPageSizeOption::a4Portrait, { 595.28, 841.89 }, { 36, 159.305, 523.28, 523.28 } },
        { PdfPageSizeOption::a4Landscape, { 841.89, 595.28 }, { 159.305, 36, 523.28, 523.28 } },
        { PdfPageSizeOption::fitImage, { 100, 100 }, { 0, 0, 100, 100 } },
    };
    for (const auto &expected : placements) {
        SCOPED_TRACE(int(expected.size));
        const PdfToolOutcome made = processingModule().createPdfFromImages(
            { square }, expected.size, out(), QStringLiteral("sq.pdf"));
        ASSERT_TRUE(made.ok());
        const Placement placed = placementOf(made.files.first(), 0);
        // The numbers went through the PDF's decimal text and back, so they are compared with a
        // small tolerance.
        EXPECT_NEAR(placed.page.width(), expected.page.width(), 1e-6);
        EXPECT_NEAR(placed.page.height(), expected.page.height(), 1e-6);
        EXPECT_NEAR(placed.drawn.x(), expected.drawn.x(), 1e-6);
        EXPECT_NEAR(placed.drawn.y(), expected.drawn.y(), 1e-6);
        EXPECT_NEAR(placed.drawn.width(), expected.drawn.width(), 1e-6);
        EXPECT_NEAR(placed.drawn.height(), expected.drawn.height(), 1e-6);
        // Every round writes sq.pdf. Removing it frees the name for the next round and keeps it
        // out of the listing at the end of the test.
        QFile::remove(made.files.first());
    }

    const QString red
        = PdfFixtures::makeImage(folder.path(), QStringLiteral("r.png"), QSize(300, 200));
    const QString blue = PdfFixtures::makeImage(
        folder.path(), QStringLiteral("b.jpg"), QSize(100, 400), Qt::blue, "JPEG");
    const QString broken = PdfFixtures::brokenPdf(folder.path(), QStringLiteral("x.png"));
    const PdfToolOutcome fit = processingModule().createPdfFromImages(
        { red, broken, blue }, PdfPageSizeOption::fitImage, out(), QStringLiteral("f.pdf"));
    ASSERT_TRUE(fit.ok());
    EXPECT_EQ(fit.pageCount, 2);
    // An unreadable image does not stop the run. It is named by the path it was given as, and
    // pageCount counts the pages made.
    EXPECT_EQ(fit.skipped, QStringList { broken });
    const QList<PdfFixtures::PageFacts> pages = PdfFixtures::pagesOf(fit.files.first());
    ASSERT_EQ(pages.size(), 2);
    // With fitImage one pixel becomes one point, so a 300 × 200 image gives a page of 300 × 200
    // points.
    EXPECT_EQ(pages[0].cropBox, QSizeF(300, 200));
    EXPECT_EQ(pages[1].cropBox, QSizeF(100, 400));

    // The 300 × 200 image is limited by the width here: (841.89 - 72) / 300 is about 2.57, against
    // 523.28 / 200, about 2.62. It starts at x 36, so the sample at x 20 lies in the white margin
    // and the one at 421 in the picture.
    const PdfToolOutcome a4 = processingModule().createPdfFromImages(
        { red }, PdfPageSizeOption::a4Landscape, out(), QStringLiteral("a.pdf"));
    ASSERT_TRUE(a4.ok());
    const QImage page = processingModule().renderPageImage(a4.files.first(), 0, 1.0);
    ASSERT_EQ(page.size(), QSize(841, 595));
    EXPECT_EQ(page.pixelColor(20, 297), QColor(Qt::white));
    EXPECT_GT(page.pixelColor(421, 297).red(), 250);
    EXPECT_LT(page.pixelColor(421, 297).green(), 5);

    // No images at all gives -15. Images of which none can be read give -16.
    EXPECT_EQ(processingModule()
                  .createPdfFromImages({}, PdfPageSizeOption::fitImage, out(), "e.pdf")
                  .error->code,
        -15);
    EXPECT_EQ(processingModule()
                  .createPdfFromImages({ broken }, PdfPageSizeOption::fitImage, out(), "e.pdf")
                  .error->code,
        -16);
    EXPECT_EQ(written(), QStringList({ "a.pdf", "f.pdf" }));
}

// A picture that is not there whole never becomes a page: a JPEG cut short (its bytes would make
// a page that viewers cannot read), a few bytes that only begin like a JPEG of 60000 × 60000, a
// PNG cut short. The PDF holds the others and names what it left out, with why.
TEST_F(PdfProcessingServiceTest, PicturesNotThereWholeAreLeftOutWithTheirReason)
{
    // The file is a local of the lambda and is closed when it returns, so the bytes are on disk
    // before the path is used.
    const auto save = [&](const QString &name, const QByteArray &bytes) {
        QFile file(in(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return in(name);
    };
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QByteArray jpeg = jpegBytes(photo);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "png");
    }
    // Start of image, a baseline frame of 60000 × 60000 with three components, end of image.
    const QByteArray frameOnly
        = QByteArray::fromHex("FFD8FFC0001108EA60EA6003012200021101031101FFD9");
    // fromHex passes over characters that are not hex digits, so a mistyped string would give
    // other bytes without an error. The length check catches a lost digit pair.
    ASSERT_EQ(frameOnly.size(), 23);
    const QString whole = save(QStringLiteral("whole.jpg"), jpeg);
    const QString cut = save(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2));
    const QString tiny = save(QStringLiteral("tiny.jpg"), frameOnly);
    const QString cutPng = save(QStringLiteral("cut.png"), png.left(png.size() / 2));

    // The whole picture stands between bad ones, so the run has to go on after a failure as well
    // as before one.
    const PdfToolOutcome made = processingModule().createPdfFromImages(
        { cut, whole, tiny, cutPng }, PdfPageSizeOption::fitImage, out(), QStringLiteral("p.pdf"));
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made.pageCount, 1);
    // The paths left out keep their input order, and skippedProblems runs parallel to them: index
    // 1 of both is tiny.jpg.
    EXPECT_EQ(made.skipped, (QStringList { cut, tiny, cutPng }));
    ASSERT_EQ(made.skippedProblems.size(), 3);
    EXPECT_EQ(made.skippedProblems[0], QStringLiteral("图片文件不完整，只读到了一部分"));
    EXPECT_EQ(made.skippedProblems[1], QStringLiteral("无法解析图片"));
    // The wording for the cut PNG is left open. What matters here is that some reason is given.
    EXPECT_FALSE(made.skippedProblems[2].isEmpty());
    const QList<PdfFixtures::PageFacts> pages = PdfFixtures::pagesOf(made.files.first());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].cropBox, QSizeF(600, 400));
    QProcess check;
    // An independent check by the qpdf program, which has to be installed where the tests run. It
    // exits with 0 only when it has neither errors nor warnings to report.
    check.start(QStringLiteral("qpdf"), { QStringLiteral("--check"), made.files.first() });
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

    // Nothing whole: refused, and what was left out is named still.
    const PdfToolOutcome none = processingModule().createPdfFromImages(
        { cut, tiny }, PdfPageSizeOption::a4Portrait, out(), QStringLiteral("n.pdf"));
    ASSERT_TRUE(none.error);
    EXPECT_EQ(none.error->code, -16);
    // An outcome with an error still carries the list of what was left out, so a caller can name
    // the files in either case.
    EXPECT_EQ(none.skipped, (QStringList { cut, tiny }));
    EXPECT_EQ(written(), QStringList { QStringLiteral("p.pdf") });
}

TEST_F(PdfProcessingServiceTest, JpegsGoInByteForByteAndOtherImagesAreDecoded)
{
    // A photo stored 40 × 20 (left half red, right half blue) and shown turned a quarter clockwise.
    QImage stored(40, 20, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            stored.setPixelColor(x, y, Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(stored.save(&buffer, "jpeg", 90));
    // The length 26 is given because the literal contains zero bytes, at the first of which it
    // would otherwise end. The six zeros behind it complete the entry's 4-byte value and the
    // pointer to a next directory, which is none.
    const QByteArray exif
        = QByteArray("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06", 26)
        + QByteArray(6, '\0');
    // The segment's length is 32 + 2 = 34, so its high byte is 0 and one char holds the low byte.
    // A segment of 256 bytes or more would need both.
    const QByteArray turned = jpeg.left(2) + QByteArray("\xFF\xE1", 2) + char(0)
        + char(exif.size() + 2) + exif + jpeg.mid(2);
    const QString photo = in(QStringLiteral("turned.jpg"));
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(turned);
    file.close();
    const QString grey = PdfFixtures::makeImage(
        folder.path(), QStringLiteral("g.jpg"), QSize(64, 48), Qt::gray, "JPEG");
    QImage clear(30, 30, QImage::Format_ARGB32);
    clear.fill(QColor(0, 200, 0, 128));
    const QString png = in(QStringLiteral("clear.png"));
    ASSERT_TRUE(clear.save(png));

    const PdfToolOutcome made = processingModule().createPdfFromImages(
        { photo, grey, png }, PdfPageSizeOption::fitImage, out(), QStringLiteral("p.pdf"));
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made.pageCount, 3);
    const QString pdf = made.files.first();
    const QList<PdfFixtures::PageFacts> pages = PdfFixtures::pagesOf(pdf);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].cropBox, QSizeF(20, 40)) << "the page is the photo as shown";
    EXPECT_EQ(pages[2].cropBox, QSizeF(30, 30));

    // pdfimages -j writes each DCT stream as it is stored: the sources' own bytes.
    const QString extracted = in(QStringLiteral("img"));
    QProcess pdfimages;
    // pdfimages numbers its files from 000 in the order of the pages, so the three sources can be
    // matched by number.
    pdfimages.start(QStringLiteral("pdfimages"), { QStringLiteral("-j"), pdf, extracted });
    ASSERT_TRUE(pdfimages.waitForFinished(60000));
    ASSERT_EQ(pdfimages.exitCode(), 0);
    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The comparison includes the EXIF segment, so the photo was neither encoded again nor
    // stripped. Its turn therefore has to come from how the page draws it.
    EXPECT_EQ(bytesOf(extracted + QStringLiteral("-000.jpg")), turned);
    EXPECT_EQ(bytesOf(extracted + QStringLiteral("-001.jpg")), bytesOf(grey));
    EXPECT_FALSE(QFileInfo::exists(extracted + QStringLiteral("-002.jpg")))
        << "a PNG is stored losslessly, not as a JPEG";

    const QImage upright = processingModule().renderPageImage(pdf, 0, 1.0);
    ASSERT_EQ(upright.size(), QSize(20, 40));
    // A clockwise quarter turn brings the stored left half to the top, so red is expected near y 5
    // and blue near y 35.
    EXPECT_GT(upright.pixelColor(10, 5).red(), 200);
    EXPECT_GT(upright.pixelColor(10, 35).blue(), 200);
    const QImage translucent = processingModule().renderPageImage(pdf, 2, 1.0);
    // Alpha 128 covers about half: red is 0 + 255 × 127 / 255 = 127, and green is 200 × 128 / 255
    // + 127, about 227. The tolerance leaves room for rounding in the renderer.
    EXPECT_NEAR(translucent.pixelColor(15, 15).red(), 127, 12) << "alpha over the white page";
    EXPECT_NEAR(translucent.pixelColor(15, 15).green(), 227, 12);
}

// A JPEG whose end marker alone is missing (its last two bytes, or the last one) goes in as its
// own bytes with the marker back: the stream is the whole file's and is drawn as it is.
TEST_F(PdfProcessingServiceTest, AJpegMissingOnlyItsEndMarkerGoesInWithIt)
{
    // True only when the program ended by itself within a minute with exit code 0. A program that
    // is not installed gives false, so a missing tool fails the test and does not skip it.
    const auto run = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    };
    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString full = in(QStringLiteral("photo.jpg"));
    // The fixed seed gives the same picture on each run, and the fractal fills it with detail down
    // to the last rows, where a damaged end would show.
    ASSERT_TRUE(run(QStringLiteral("convert"),
        { QStringLiteral("-size"), QStringLiteral("97x61"), QStringLiteral("-seed"),
            QStringLiteral("7"), QStringLiteral("plasma:fractal"), QStringLiteral("-quality"),
            QStringLiteral("90"), full }));
    const QByteArray whole = bytesOf(full);
    // The loop below cuts bytes by count. This makes sure that the last two really are the end
    // marker and not picture data.
    ASSERT_TRUE(whole.endsWith("\xFF\xD9"));
    QStringList images { full };
    // With 2 missing the marker is gone altogether. With 1 missing its first byte, FF, is still
    // there, so adding both bytes again would give one too many.
    for (const int missing : { 2, 1 }) {
        images << in(QStringLiteral("almost-%1.jpg").arg(missing));
        QFile file(images.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(whole.left(whole.size() - missing)), whole.size() - missing);
    }

    const PdfToolOutcome made = processingModule().createPdfFromImages(
        images, PdfPageSizeOption::fitImage, out(), QStringLiteral("p.pdf"));
    ASSERT_TRUE(made.ok());
    ASSERT_EQ(made.pageCount, 3);
    const QString pdf = made.files.first();
    const QString extracted = in(QStringLiteral("img"));
    ASSERT_TRUE(run(QStringLiteral("pdfimages"), { QStringLiteral("-j"), pdf, extracted }));
    const QString rendered = in(QStringLiteral("page"));
    // 72 dots an inch is one pixel a point, so the pages come out at the photo's own size.
    ASSERT_TRUE(run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), pdf, rendered }));
    // The first page holds the undamaged photo and serves as the reference for the other two.
    const QImage fullPage(rendered + QStringLiteral("-1.png"));
    ASSERT_FALSE(fullPage.isNull());
    // The two tools number differently: pdfimages from 0 with three digits, pdftoppm from 1. For
    // page 2 the files are img-002.jpg and page-3.png.
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(
            bytesOf(extracted + QStringLiteral("-%1.jpg").arg(page, 3, 10, QChar(u'0'))) == whole);
        EXPECT_EQ(QImage(rendered + QStringLiteral("-%1.png").arg(page + 1)), fullPage);
    }
}

TEST_F(PdfProcessingServiceTest, AWatermarkIsTextOnThePageAndKeepsItsText)
{
    // The second page already has a rotation of 270, which shows whether the one asked for is
    // added to it or replaces it.
    const QString source = PdfFixtures::rotatedCopy(
        PdfFixtures::makePdf(folder.path(), QStringLiteral("s0.pdf"), 2, QSizeF(200, 400)),
        in(QStringLiteral("s.pdf")), { { 1, 270 } });
    Service::WatermarkSettings settings;
    settings.text = QStringLiteral("WATERMARK");
    settings.color = WatermarkColor::red;
    settings.opacity = 1;
    settings.layout = WatermarkLayout::center;
    settings.rotationDegrees = 90;
    const PdfToolOutcome outcome
        = processingModule().renderWatermarkedPdf(source, out(), QStringLiteral("w.pdf"), settings);
    ASSERT_TRUE(outcome.ok());
    const QList<PdfFixtures::PageFacts> pages = PdfFixtures::pagesOf(outcome.files.first());
    ASSERT_EQ(pages.size(), 2);
    // The 90 degrees are added to each page's own rotation: 0 + 90 is 90, and 270 + 90 is a full
    // turn, stored as 0.
    EXPECT_EQ(pages[0].rotation, 90);
    EXPECT_EQ(pages[1].rotation, 0);
    const QString text = allText(outcome.files.first());
    // The numbers drawn by makePdf can still be found as text, so the pages were not turned into
    // pictures. The centre layout adds the watermark once to a page.
    EXPECT_EQ(text.count(QStringLiteral("Page ")), 2);
    EXPECT_EQ(text.count(QStringLiteral("WATERMARK")), 2);
    // Upright on the page as displayed: the centre of the turned page is red text on black.
    const QImage shown = processingModule().renderPageImage(outcome.files.first(), 0, 1.0);
    ASSERT_EQ(shown.size(), QSize(400, 200));
    bool red = false;
    // Letters cover only part of the middle row, so one red pixel among its 100 samples is enough.
    // The limit on blue rules out the white page number's colour.
    for (int x = 150; x < 250 && !red; ++x)
        red = shown.pixelColor(x, 100).red() > 200 && shown.pixelColor(x, 100).blue() < 80;
    EXPECT_TRUE(red);

    // The spaces belong to the password: the file must open with " pw " exactly as typed. The text
    // is blank at the same time, so a run that only locks the file has to succeed too.
    settings.password = QStringLiteral(" pw ");
    settings.text = QStringLiteral("   ");
    const PdfToolOutcome locked
        = processingModule().renderWatermarkedPdf(source, out(), QStringLiteral("l.pdf"), settings);
    ASSERT_TRUE(locked.ok());
    EXPECT_TRUE(PdfFixtures::pagesOf(locked.files.first()).isEmpty());
    EXPECT_EQ(PdfFixtures::pagesOf(locked.files.first(), " pw ").size(), 2);
    EXPECT_EQ(processingModule().loadPdfFileItem(locked.files.first()).pageCount, 0);

    // An unreadable source gives -18 and one without pages -19. The settings still hold the
    // password and the blank text from above.
    EXPECT_EQ(
        processingModule()
            .renderWatermarkedPdf(PdfFixtures::brokenPdf(folder.path()), out(), "x.pdf", settings)
            .error,
        (PdfToolError { -18, QStringLiteral("无法打开源 PDF 文档") }));
    EXPECT_EQ(
        processingModule()
            .renderWatermarkedPdf(PdfFixtures::emptyPdf(folder.path()), out(), "x.pdf", settings)
            .error->code,
        -19);
}

namespace {

// A full disk leaves no file, short or empty, nor a folder made for the files, and its cause is
// said first.
TEST_F(PdfProcessingServiceTest, AFullDiskLeavesNoOutput)
{
    // The source is written before the limit begins, because the limit would stop this file as
    // well.
    const QString a = PdfFixtures::makePdf(folder.path(), QStringLiteral("a.pdf"), 2);
    const QList<PdfPageItem> all = items({ { 0, 0 }, { 1, 0 } });
    const QString splitFolder = QDir(out()).filePath(QStringLiteral("a_单页拆分_1"));
    // out exists beforehand, so the empty listing after the block shows that the runs removed the
    // folders they made inside it as well as the files.
    QDir().mkpath(out());
    {
        // No output here fits in 64 bytes, so each write fails part way. The limit is held by this
        // block and is gone before the second half of the test.
        const TestSupport::FileSizeLimit full(64);
        const PdfToolOutcome merged
            = processingModule().mergePdfs({ a, a }, out(), QStringLiteral("m.pdf"));
        ASSERT_TRUE(merged.error);
        EXPECT_EQ(
            merged.error->description, QStringLiteral("文件超出大小限制，写入合并 PDF 文件失败"));
        const PdfToolOutcome image = processingModule().writeImage(
            QImage(64, 64, QImage::Format_RGB32), PdfImageExportFormat::png, out(), u"x.png"_qs);
        ASSERT_TRUE(image.error);
        EXPECT_EQ(image.error->code, -23);

        // The message is the cause followed by the step that failed, and the code names the step
        // alone. The same cause therefore comes with -7, -24 or -23, depending on the action.
        const struct
        {
            SplitAction action;
            QString folder;
            PdfToolError error;
        } actions[] = {
            { SplitAction::extractSelected, out(),
                { -7, QStringLiteral("文件超出大小限制，保存提取的 PDF 失败") } },
            { SplitAction::splitSelectedEach, splitFolder,
                { -24, QStringLiteral("文件超出大小限制，保存拆分的单页 PDF 失败") } },
            { SplitAction::exportSelectedImages, QDir(out()).filePath(u"a_页面图片_1"_qs),
                { -23, QStringLiteral("文件超出大小限制，写入图像数据失败") } },
        };
        for (const auto &expected : actions) {
            SCOPED_TRACE(int(expected.action));
            EXPECT_EQ(
                processingModule()
                    .processPages(a, expected.action, all, all, expected.folder, u"a"_qs, going)
                    .error,
                expected.error);
        }
        // The target lies two levels deep, so both a_图片_1 and the folder within it have to be made
        // and taken away again.
        for (const PdfImageMode mode :
            { PdfImageMode::separateImages, PdfImageMode::stitchedLongImage }) {
            EXPECT_EQ(processingModule()
                          .makeLongImage(a, mode, PdfImageExportFormat::png,
                              QDir(out()).filePath(u"a_图片_1/more"_qs), u"a"_qs, {}, 1.0, going)
                          .error,
                (PdfToolError { -23, QStringLiteral("文件超出大小限制，写入图像数据失败") }));
        }
    }
    EXPECT_TRUE(TestSupport::namesIn(out()).isEmpty())
        << TestSupport::namesIn(out()).join(u' ').toStdString();

    // The second half needs a file system that is really full, with a cause different from the
    // size limit. Where none can be mounted, the checks above have still run.
    const TestSupport::SmallFileSystem disk(out(), 64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    {
        // Unbuffered writes reach the disk at once, so the loop sees the first block that no
        // longer fits whole. With a buffer that failure could come later, at a flush.
        QFile filler(QDir(out()).filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(4096, 'f')) == 4096) { }
    }
    const PdfToolOutcome merged
        = processingModule().mergePdfs({ a, a }, out(), QStringLiteral("m.pdf"));
    ASSERT_TRUE(merged.error);
    EXPECT_EQ(merged.error->description, QStringLiteral("磁盘空间不足，写入合并 PDF 文件失败"));
    const PdfToolOutcome split = processingModule().processPages(
        a, SplitAction::splitSelectedEach, all, all, splitFolder, QStringLiteral("a"), going);
    ASSERT_TRUE(split.error);
    EXPECT_TRUE(split.error->description.startsWith(QStringLiteral("磁盘空间不足，")))
        << split.error->description.toStdString();
    // Only the file that filled the disk is left, so neither the merge nor the split kept a file
    // or a folder.
    EXPECT_EQ(TestSupport::namesIn(out()), QStringList { QStringLiteral("filler") });
}

} // namespace

namespace {

// The bytes a small disk holds for count files of the run's outputs in folder: each file takes
// whole pages of 4 KiB there. Empty when the outputs differ so much in pages that count + 1 of the
// smallest would fit as well.
qint64 roomForFiles(const QString &folder, int count)
{
    constexpr qint64 kPage = 4096;
    qint64 most = 0;
    qint64 least = std::numeric_limits<qint64>::max();
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files)) {
        // Rounds up to whole pages: 5000 bytes give (5000 + 4095) / 4096 = 2.
        const qint64 pages = (info.size() + kPage - 1) / kPage;
        most = std::max(most, pages);
        least = std::min(least, pages);
    }
    // The room must hold any count files but never count + 1 of them. For 5 files of 9 to 10
    // pages, 50 is less than 6 × 9 = 54, so it works. For 5 to 6 pages, 30 is not less than 30,
    // and a sixth file could fit. An empty folder leaves most at 0 and gives 0 too.
    if (most == 0 || count * most >= (count + 1) * least)
        return 0;
    return count * most * kPage;
}

// A run of several outputs on a disk that fills after five of them keeps those five, whole under
// their names, and says how many it could not write and why; nothing else is left behind. The
// split tries every page (the files after the disk filled fail too); the image exports stop at
// the first failure and count the pages they did not try.
TEST_F(PdfProcessingServiceTest, ARunOnADiskThatFillsKeepsWhatFitAndCountsTheRest)
{
    const QString source = PdfFixtures::makePdf(folder.path(), QStringLiteral("a.pdf"), 36);
    QList<PdfPageItem> all;
    for (qint64 i = 0; i < 36; ++i)
        all << items({ { i, 0 } });
    const auto splitInto = [&](const QString &into) {
        return processingModule().processPages(
            source, SplitAction::splitSelectedEach, all, all, into, QStringLiteral("a"), going);
    };
    const auto imagesInto = [&](const QString &into) {
        return processingModule().processPages(
            source, SplitAction::exportSelectedImages, all, all, into, QStringLiteral("a"), going);
    };
    const auto pagesInto = [&](const QString &into) {
        return processingModule().makeLongImage(source, PdfImageMode::separateImages,
            PdfImageExportFormat::png, into, QStringLiteral("a"), {}, 1.0, going);
    };
    const struct
    {
        const char *name;
        std::function<PdfToolOutcome(const QString &)> run;
    } runs[] = { { "split", splitInto }, { "selected pages as images", imagesInto },
        { "pages to images", pagesInto } };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        const QString measured = in(QString::fromLatin1(run.name));
        // The first run goes to a folder with enough room. It gives the file sizes from which the
        // disk is measured, and whole files to compare with later.
        ASSERT_EQ(run.run(measured).files.size(), 36);
        const qint64 room = roomForFiles(measured, 5);
        ASSERT_GT(room, 0) << "the outputs differ too much in size to fill the disk after five";

        const QString disk = in(QStringLiteral("disk"));
        ASSERT_TRUE(QDir().mkpath(disk));
        // The mount belongs to one round of the loop, so the next run gets a fresh disk sized for
        // its own outputs.
        const TestSupport::SmallFileSystem small(disk, room);
        if (!small.isMounted())
            GTEST_SKIP() << "no small file system can be mounted here";
        const QString into = QDir(disk).filePath(QStringLiteral("out"));
        const PdfToolOutcome outcome = run.run(into);
        // A run that wrote something counts as a success even though most pages are missing. The
        // rest is told by unwritten, 36 - 5 = 31, and by its reason.
        ASSERT_TRUE(outcome.ok()) << outcome.error->description.toStdString();
        ASSERT_EQ(outcome.files.size(), 5);
        EXPECT_EQ(outcome.unwritten, 31);
        EXPECT_EQ(outcome.unwrittenReason, QStringLiteral("磁盘空间不足"));
        QStringList names;
        for (const QString &file : outcome.files) {
            names << QFileInfo(file).fileName();
            const QFileInfo counterpart(QDir(measured).filePath(names.last()));
            // Compares sizes with the file of the same name from the first run, so a file cut
            // short by the full disk would be found.
            EXPECT_EQ(QFileInfo(file).size(), counterpart.size()) << names.last().toStdString();
        }
        // The folder holds the reported files and nothing more, in the order in which the outcome
        // lists them.
        EXPECT_EQ(TestSupport::namesIn(into), names);
    }
}

} // namespace
