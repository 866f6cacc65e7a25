/*
 * Runs the image and PDF preview sessions against real files in a temporary folder: pictures,
 * PDFs, damaged bytes, missing paths and FIFOs. An open returns while the session is still
 * loading, so tests wait for isLoading() to end before they read the image, page count or error
 * text. PDF pages need a second round: the first pageImage() call for a page gives a null image
 * and starts a drawing, and a later call returns it once rendersInFlight() is back at 0. Tests of
 * superseded opens also settle, so that a late result has had its chance to show.
 */
#include "core/documents/PdfPreviewSession.h"
#include "features/previews/ImagePreviewSession.h"

#include "features/pdftools/PdfFixtures.h"
#include "support/Waiting.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

#include <sys/stat.h>

namespace {

// QImage::save picks the format from the suffix of name, so the suffix has to be one Qt can write.
QString makeImage(const QTemporaryDir &folder, const QString &name, const QSize &size)
{
    const QString path = folder.filePath(name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    EXPECT_TRUE(image.save(path));
    return path;
}

// There is no explicit close: the QFile goes out of scope on return, which flushes and closes it
// before the caller can use the path.
QString makeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
}

// A PDF of pageCount pages of size points, each numbered.
QString makePdf(const QTemporaryDir &folder, const QString &name, int pageCount,
    const QSizeF &size = QSizeF(200, 300))
{
    const QString path = folder.filePath(name);
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one PDF point, so the rectangle and text positions
    // below can be given in the units of size.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    // ExactMatch keeps Qt from replacing the size with a near standard one. The tests depend on
    // it: 200 × 300 points must give exactly 400 × 600 pixels at zoom 2.
    writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter(&writer);
    for (int page = 0; page < pageCount; ++page) {
        // The painter already begins on a first page. Calling newPage() for it too would leave a
        // blank page in front and make every count one too high.
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRectF(QPointF(), size), Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(10, 20), QStringLiteral("Page %1").arg(page + 1));
    }
    // Ending the painter finishes the PDF on disk; until then the file has no complete structure
    // to open.
    painter.end();
    return path;
}

// Returns when loading ends, whether with an image or an error, so callers check which it was. It
// has to follow open(): a session that is not loading passes at once. A timeout fails the test but
// leaves only this helper, not the test body.
void waitLoaded(const ImagePreviewSession &session)
{
    ASSERT_TRUE(TestSupport::waitFor([&] { return !session.isLoading(); }));
}

void waitOpened(const PdfPreviewSession &session)
{
    ASSERT_TRUE(TestSupport::waitFor([&] { return !session.isLoading(); }));
}

} // namespace

TEST(ImagePreviewSessionTest, ShowsTheDecodedSizeAndAnUnreadableFileGivesTheError)
{
    QTemporaryDir folder;
    ImagePreviewSession session;
    session.open(makeImage(folder, QStringLiteral("wide.png"), QSize(64, 24)));
    EXPECT_TRUE(session.isLoading());
    EXPECT_TRUE(session.resolutionText().isEmpty());
    waitLoaded(session);
    EXPECT_EQ(session.image().size(), QSize(64, 24));
    EXPECT_EQ(session.resolutionText(), QStringLiteral("64 × 24"));
    EXPECT_TRUE(session.errorMessage().isEmpty());

    // The same session still holds the 64 × 24 picture here, so these cases also check that a
    // failed open drops the earlier image and its resolution text.
    for (const QString &path : { makeFile(folder, QStringLiteral("broken.png"), "not a picture"),
             folder.filePath(QStringLiteral("gone.jpg")) }) {
        session.open(path);
        waitLoaded(session);
        EXPECT_TRUE(session.image().isNull()) << path.toStdString();
        EXPECT_EQ(session.errorMessage(), QStringLiteral("无法读取此图片"));
        EXPECT_TRUE(session.resolutionText().isEmpty());
    }

    // A pipe named like a picture is not waited on: it is named for what it is.
    const QString pipe = folder.filePath(QStringLiteral("pipe.png"));
    // Opening a FIFO for reading normally blocks until a writer comes. None ever does here, so a
    // session that just opened the path would run into the timeout of waitLoaded.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    session.open(pipe);
    waitLoaded(session);
    EXPECT_TRUE(session.image().isNull());
    EXPECT_EQ(session.errorMessage(), QStringLiteral("不是普通文件"));
}

TEST(ImagePreviewSessionTest, ABigPhotoDecodesAtTheViewsSizeAndSharperWhenZoomedIn)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    QImage photo(8064, 6048, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(path, "JPG"));
    // Frees the roughly 195 MB of pixels (8064 × 6048 × 4 bytes) before the session decodes its
    // own copy.
    photo = QImage();
    ImagePreviewSession session;
    // Set before open() so that the first decode already has a box to fit into.
    session.setViewPixelSize(QSize(1000, 700));
    session.open(path);
    waitLoaded(session);
    EXPECT_TRUE(session.errorMessage().isEmpty());
    // The text gives the size of the photo itself, not that of the smaller decoded copy.
    EXPECT_EQ(session.resolutionText(), QStringLiteral("8064 × 6048"));
    // Fitted into the view's box, rounded up to whole steps of 256 pixels.
    EXPECT_EQ(session.image().size(), QSize(1024, 768));

    // From 100 % this goes to zoom 2: about 1867 × 1400 pixels are wanted, which round up to 2048
    // × 1536.
    session.toggleZoom();
    ASSERT_TRUE(TestSupport::waitFor([&] { return session.image().width() > 1024; }));
    EXPECT_EQ(session.image().size(), QSize(2048, 1536));
    EXPECT_FALSE(session.isLoading()) << "the smaller copy stays while the larger one decodes";
}

TEST(ImagePreviewSessionTest, SteppingFastShowsOnlyTheLastImage)
{
    QTemporaryDir folder;
    const QString first = makeImage(folder, QStringLiteral("a.png"), QSize(400, 300));
    const QString second = makeImage(folder, QStringLiteral("b.png"), QSize(10, 20));
    const QString third = makeImage(folder, QStringLiteral("c.png"), QSize(30, 40));
    ImagePreviewSession session;
    int changes = 0;
    // Connected before the first open so that no change is missed. Once loading is over, the only
    // path a listener may see is the third one, and that state may be announced just once.
    QObject::connect(&session, &ImagePreviewSession::changed, &session, [&] {
        if (!session.isLoading())
            ++changes;
        EXPECT_TRUE(session.isLoading() || session.path() == third);
    });
    session.open(first);
    session.open(second);
    session.open(third);
    waitLoaded(session);
    // The decodes of the first two images may end after the third. Settling lets them arrive, so a
    // stale result would show up in the size or the count below.
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_EQ(session.image().size(), QSize(30, 40));
    EXPECT_EQ(changes, 1);
}

TEST(ImagePreviewSessionTest, ZoomStepsWithinItsBoundsAndDoubleClickToggles)
{
    ImagePreviewSession session;
    struct Step
    {
        void (ImagePreviewSession::*action)();
        int times;
        double zoom;
    };
    // The zoom carries over from row to row, so the order matters. A step is 0.25: one step in
    // from 1.0 gives 1.25, and twenty more would give 6.25 but end at 4.0.
    const Step steps[] = {
        { &ImagePreviewSession::zoomIn, 1, 1.25 },
        { &ImagePreviewSession::zoomIn, 20, 4.0 }, // stops at the top
        { &ImagePreviewSession::zoomOut, 1, 3.75 },
        { &ImagePreviewSession::zoomOut, 30, 0.5 }, // stops at the bottom
        { &ImagePreviewSession::toggleZoom, 1, 2.0 }, // below 100 % a double click enlarges
        { &ImagePreviewSession::toggleZoom, 1, 1.0 }, // above it, back to 100 %
        { &ImagePreviewSession::toggleZoom, 1, 2.0 },
        { &ImagePreviewSession::zoomIn, 1, 2.25 },
        { &ImagePreviewSession::toggleZoom, 1, 1.0 },
        { &ImagePreviewSession::zoomOut, 1, 0.75 },
        { &ImagePreviewSession::resetZoom, 1, 1.0 },
    };
    for (const Step &step : steps) {
        for (int i = 0; i < step.times; ++i)
            (session.*step.action)();
        EXPECT_DOUBLE_EQ(session.zoom(), step.zoom);
    }
    // Moves the zoom to 1.25 first; otherwise the check below would pass even if open() left the
    // zoom alone. The reset is expected from open() itself, without waiting for the decode.
    session.zoomIn();
    QTemporaryDir folder;
    session.open(makeImage(folder, QStringLiteral("a.png"), QSize(4, 4)));
    EXPECT_DOUBLE_EQ(session.zoom(), 1.0); // another image starts at its size
}

TEST(PdfPreviewSessionTest, PagesIndicatorAndStepsOnATwelvePageFile)
{
    QTemporaryDir folder;
    PdfPreviewSession session;
    session.open(makePdf(folder, QStringLiteral("twelve.pdf"), 12));
    EXPECT_TRUE(session.isLoading());
    EXPECT_TRUE(session.pageIndicator().isEmpty());
    waitOpened(session);
    ASSERT_EQ(session.pageCount(), 12);
    EXPECT_EQ(session.pageSize(0), QSizeF(200, 300));
    // The indicator counts from 1 while currentPage() and pageSize() count from 0.
    EXPECT_EQ(session.pageIndicator(), QStringLiteral("1 / 12"));
    EXPECT_FALSE(session.canGoPrevious());
    EXPECT_TRUE(session.canGoNext());

    session.previousPage(); // nothing before the first
    EXPECT_EQ(session.currentPage(), 0);
    session.nextPage();
    session.nextPage();
    EXPECT_EQ(session.pageIndicator(), QStringLiteral("3 / 12"));
    // A page out of range is clamped, not ignored: 40 becomes index 11, the last of twelve, and -3
    // further down becomes 0.
    session.setCurrentPage(40);
    EXPECT_EQ(session.pageIndicator(), QStringLiteral("12 / 12"));
    EXPECT_FALSE(session.canGoNext());
    EXPECT_TRUE(session.canGoPrevious());
    session.nextPage();
    EXPECT_EQ(session.currentPage(), 11);
    session.setCurrentPage(-3);
    EXPECT_EQ(session.currentPage(), 0);
}

TEST(PdfPreviewSessionTest, PagesAreDrawnOffTheMainThreadAtTheZoom)
{
    QTemporaryDir folder;
    PdfPreviewSession session;
    session.open(makePdf(folder, QStringLiteral("two.pdf"), 2));
    waitOpened(session);
    session.setFittedZoom(2.0);
    // This call is what starts the drawing; without it the wait below would find nothing in flight
    // and end at once.
    EXPECT_TRUE(session.pageImage(1).isNull()); // asked for, not there yet
    ASSERT_TRUE(TestSupport::waitFor([&] { return session.rendersInFlight() == 0; }));
    const QImage page = session.pageImage(1);
    EXPECT_EQ(page.size(), QSize(400, 600));
    // The point lies on the black fill, away from the page number near the top left corner, so it
    // tells a drawn page from a blank one.
    EXPECT_EQ(QColor(page.pixel(100, 300)), QColor(Qt::black));

    // A drawing asked for before a zoom change is dropped; the new zoom draws anew.
    EXPECT_TRUE(session.pageImage(0).isNull());
    session.zoomIn();
    ASSERT_TRUE(TestSupport::waitFor([&] { return session.rendersInFlight() == 0; }));
    // Null for two reasons: the drawing at zoom 2.0 was not kept, and this call is the first to
    // ask for one at 2.5. Hence the second wait.
    EXPECT_TRUE(session.pageImage(0).isNull());
    ASSERT_TRUE(TestSupport::waitFor([&] { return session.rendersInFlight() == 0; }));
    EXPECT_EQ(session.pageImage(0).size(), QSize(500, 750));
}

TEST(PdfPreviewSessionTest, ZoomStepsByAQuarterWithinBoundsAndFitsBack)
{
    PdfPreviewSession session;
    EXPECT_TRUE(session.isFitToWidth());
    session.setFittedZoom(1.6);
    EXPECT_DOUBLE_EQ(session.zoom(), 1.6);
    session.zoomIn();
    EXPECT_FALSE(session.isFitToWidth());
    // Steps here multiply by 1.25 instead of adding a fixed amount: 1.6 becomes 2.0, and in the
    // test above 2.0 becomes 2.5, which makes the 200 point page 500 pixels wide.
    EXPECT_DOUBLE_EQ(session.zoom(), 2.0);
    session.setFittedZoom(0.7); // not fitted: the view's width no longer sets it
    EXPECT_DOUBLE_EQ(session.zoom(), 2.0);
    for (int i = 0; i < 10; ++i)
        session.zoomIn();
    EXPECT_DOUBLE_EQ(session.zoom(), 4.0);
    for (int i = 0; i < 20; ++i)
        session.zoomOut();
    EXPECT_DOUBLE_EQ(session.zoom(), 0.25);
    session.fitToWidth();
    EXPECT_TRUE(session.isFitToWidth());
    session.setFittedZoom(0.7);
    EXPECT_DOUBLE_EQ(session.zoom(), 0.7);
}

TEST(PdfPreviewSessionTest, AFileThatCannotBeOpenedGivesTheReason)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        { folder.filePath(QStringLiteral("gone.pdf")),
            QStringLiteral("无法打开此 PDF 文档: 文件不存在") },
        { makeFile(folder, QStringLiteral("broken.pdf"), "%PDF-1.4 nothing more"),
            QStringLiteral("无法打开此 PDF 文档: 文件已损坏或不是 PDF") },
        { pipe, QStringLiteral("无法打开此 PDF 文档: 不是普通文件") },
    };
    // One session goes through all cases, so each open must replace the message of the one before.
    PdfPreviewSession session;
    for (const auto &item : cases) {
        session.open(item.path);
        waitOpened(session);
        EXPECT_EQ(session.errorMessage(), item.message);
        EXPECT_EQ(session.pageCount(), 0);
        EXPECT_TRUE(session.pageIndicator().isEmpty());
    }
    // An open of an earlier file that ends late publishes nothing.
    session.open(makePdf(folder, QStringLiteral("one.pdf"), 1));
    // Follows at once, while the valid file is still opening. If that earlier open were published,
    // the page count would be 1 and the error would be gone.
    session.open(folder.filePath(QStringLiteral("gone.pdf")));
    waitOpened(session);
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_EQ(session.pageCount(), 0);
    EXPECT_FALSE(session.errorMessage().isEmpty());
}

// The document is opened once: a file named in GBK bytes opens and draws, and a FIFO put in the
// file's place after the open changes nothing of its pages.
TEST(PdfPreviewSessionTest, TheFileOpenedOnceIsWhatDrawsAlsoUnderAGbkName)
{
    QTemporaryDir folder;
    const QString made = makePdf(folder, QStringLiteral("made.pdf"), 2);
    const QByteArray native = QFile::encodeName(folder.path()) + "/\xd6\xd0\xce\xc4.pdf";
    // QPdfWriter takes its path as a QString, which cannot spell these bytes, so the file is made
    // under a plain name and renamed by the system call.
    ASSERT_EQ(::rename(QFile::encodeName(made).constData(), native.constData()), 0);
    const QString path = RegularFile::decodeName(native);

    PdfPreviewSession session;
    session.open(path);
    waitOpened(session);
    ASSERT_TRUE(session.errorMessage().isEmpty()) << session.errorMessage().toStdString();
    EXPECT_EQ(session.pageCount(), 2);

    // Swapped for a FIFO: the pages still come from the file opened.
    const QByteArray pipe = QFile::encodeName(folder.filePath(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // rename() replaces the directory entry, while a file already open stays readable. No page has
    // been asked for yet, so both drawings below need the document after the swap.
    ASSERT_EQ(::rename(pipe.constData(), native.constData()), 0);
    session.setFittedZoom(1.0);
    for (int page = 0; page < 2; ++page) {
        EXPECT_TRUE(session.pageImage(page).isNull());
        ASSERT_TRUE(TestSupport::waitFor([&] { return session.rendersInFlight() == 0; }));
        EXPECT_EQ(session.pageImage(page).size(), QSize(200, 300)) << page;
    }
    // Opened anew, the FIFO is refused at once.
    session.open(path);
    waitOpened(session);
    EXPECT_EQ(session.errorMessage(), QStringLiteral("无法打开此 PDF 文档: 不是普通文件"));
    ::unlink(native.constData()); // QTemporaryDir cannot remove what Qt cannot name
}

// A PDF protected with qpdf (AES-256, as the watermark tool writes it) cannot be opened, and
// says so.
TEST(PdfPreviewSessionTest, AProtectedFileSaysItIsProtected)
{
    QTemporaryDir folder;
    const QString locked = PdfFixtures::lockedCopy(makePdf(folder, QStringLiteral("plain.pdf"), 3),
        folder.filePath(QStringLiteral("保密.pdf")), "s3cret");
    PdfPreviewSession session;
    session.open(locked);
    waitOpened(session);
    EXPECT_EQ(session.errorMessage(), QStringLiteral("无法打开此 PDF 文档: 文件受密码保护"));
    EXPECT_EQ(session.pageCount(), 0);
    // Asking for a page of a document that did not open gives a null image, so a view may ask
    // without checking the count first.
    EXPECT_TRUE(session.pageImage(0).isNull());
}
