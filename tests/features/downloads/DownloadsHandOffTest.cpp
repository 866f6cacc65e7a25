// A double click in the downloads browser opens the window's preview of the file's kind, through
// the window's state; the image preview stays the page's own.
#include "state/KeloState.h"

#include "features/downloads/DownloadManagerService.h"
#include "features/downloads/DownloadsFeature.h"
#include "features/downloads/DownloadsViewModel.h"
#include "features/previews/ImagePreviewSession.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"

#include "core/documents/PdfPreviewSession.h"
#include "features/pdftools/PdfFixtures.h"
#include "platform/RegularFile.h"
#include "support/Waiting.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes into the folder the page will list by itself, so files have to be there before the state
// is created. The QFile closes when the function returns, which puts the content on disk before
// the caller goes on.
QString writeDownload(const QString &name, const QByteArray &content)
{
    const QString folder = DownloadManagerService::currentDownloadsFolder();
    QFile file(folder + QLatin1Char('/') + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    // The path is cleaned so that it can be compared as text with the path a preview reports.
    return QDir::cleanPath(file.fileName());
}

// Looks an entry up by its shown name and returns a copy, which stays usable after the list is
// read again. A missing name fails the test but still returns an empty entry, so callers wait for
// the listing first.
DownloadItem entry(const DownloadsViewModel &downloads, const QString &name)
{
    for (const DownloadItem &item : downloads.downloadFiles()) {
        if (item.name == name)
            return item;
    }
    ADD_FAILURE() << "no entry " << name.toStdString();
    return {};
}

} // namespace

TEST(DownloadsHandOff, FilesOpenInTheWindowsPreviewsAndImagesStepThroughThePagesGallery)
{
    const QString text = writeDownload(QStringLiteral("notes.txt"), "one\ntwo\n");
    const QString table = writeDownload(QStringLiteral("table.csv"), "a,b\n1,2\n");
    // One byte is no real image. It is enough here because the kind is taken from the name and the
    // test never looks at the picture.
    writeDownload(QStringLiteral("photo.png"), "x");
    writeDownload(QStringLiteral("scan.jpg"), "x");
    KeloState state({ DownloadsFeature::model(), PreviewsFeature::model() });
    auto &downloads = state.viewModel<DownloadsViewModel>();
    auto &previews = state.viewModel<PreviewsViewModel>();
    // The listing arrives later, so it has to be waited for. The count must be exactly 4: any
    // other file in the downloads folder would make this wait run out.
    ASSERT_TRUE(TestSupport::waitFor([&] { return downloads.downloadFiles().size() == 4; }));

    downloads.openItem(entry(downloads, QStringLiteral("notes.txt")));
    // The preview opens at once with its item set, while the text is read in the background; that
    // is why the content is checked only after the wait.
    ASSERT_TRUE(previews.isTextPreviewModalOpen());
    EXPECT_EQ(previews.previewingTextItem()->path, text);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !previews.isTextPreviewLoading(); }));
    // "one\ntwo\n" gives three lines, the last one empty after the final line feed.
    EXPECT_EQ(previews.previewingTextLines().size(), 3);

    downloads.openSpreadsheetPreview(entry(downloads, QStringLiteral("table.csv")));
    EXPECT_TRUE(previews.isSpreadsheetPreviewModalOpen());
    EXPECT_EQ(previews.previewingSpreadsheetItem()->path, table);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !previews.isSpreadsheetPreviewLoading(); }));
    EXPECT_FALSE(previews.spreadsheetErrorMessage());

    // An image: the window's image preview over the page's gallery list, trashed through the page.
    downloads.openItem(entry(downloads, QStringLiteral("photo.png")));
    // The page has an image preview of its own, which must stay closed when the window's preview
    // takes over.
    EXPECT_FALSE(downloads.isGalleryImagePreviewOpen());
    ASSERT_TRUE(previews.isGalleryImagePreviewOpen());
    QStringList gallery;
    for (const DownloadItem &image : downloads.galleryImageFiles())
        gallery.append(image.name);
    // The position counts from 1, hence the minus one when it is used as an index into the page's
    // gallery list.
    const auto [position, count] = previews.galleryPosition();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(gallery.at(position - 1), QStringLiteral("photo.png"));
    previews.trashCurrentImage(*previews.galleryPreviewImageItem());
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已移至回收站: photo.png"));
    // The preview moves to the remaining image immediately, before the page has listed the folder
    // again. The position of 1 of 1 is checked once the shorter list has arrived.
    EXPECT_EQ(previews.galleryPreviewImageItem()->name, QStringLiteral("scan.jpg"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return downloads.galleryImageFiles().size() == 1; }));
    EXPECT_EQ(previews.galleryPosition(), std::make_pair(1, 1));
    // Waits for reads that are still running, so none is left when the state is destroyed at the
    // end of the test.
    ASSERT_TRUE(TestSupport::waitFor([&] { return previews.readsInFlight() == 0; }));
}

// Files named in Latin-1 or GBK bytes open from the page in the window's previews, which read
// them by their bytes and show their names with U+FFFD; an image of such a name is trashed with
// its bytes from the preview.
TEST(DownloadsHandOff, FilesNamedInLatin1OrGbkOpenInThePreviewsAndTrashByTheirBytes)
{
    // The folder is kept as bytes, since the names appended to it below could not be joined to a
    // QString without loss.
    const QByteArray folder = QFile::encodeName(DownloadManagerService::currentDownloadsFolder());
    QDir().mkpath(QFile::decodeName(folder));
    // Creates a file by its exact bytes and returns the full native path. Opening with O_TRUNC
    // allows a file left there earlier to be replaced.
    const auto made = [&folder](const QByteArray &name, const QByteArray &bytes) {
        const QByteArray native = folder + '/' + name;
        const int descriptor = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(descriptor, 0);
        EXPECT_EQ(::write(descriptor, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(descriptor);
        return native;
    };
    made("caf\xe9.txt", "un\ndeux\n");
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The pixels are never set; only the size of 6 by 4 is compared later, which shows that
        // the file was really decoded.
        QImage(6, 4, QImage::Format_RGB32).save(&buffer, "png");
    }
    // Four bytes of two GBK characters. None of them forms valid UTF-8 with its neighbours, so the
    // shown name is four U+FFFD and the extension.
    const QByteArray photo = made("\xb2\xe2\xca\xd4.png", png);
    // The PDF helper takes its name as a QString and can't write such bytes, so the document is
    // made under a plain name and then renamed.
    PdfFixtures::makePdf(QFile::decodeName(folder), QStringLiteral("made.pdf"), 2);
    const QByteArray pdf = folder + "/\xb1\xa8\xb8\xe6.pdf";
    ASSERT_EQ(::rename(folder + "/made.pdf", pdf.constData()), 0);

    KeloState state({ DownloadsFeature::model(), PreviewsFeature::model() });
    auto &downloads = state.viewModel<DownloadsViewModel>();
    auto &previews = state.viewModel<PreviewsViewModel>();
    // Looks for an entry without failing the test, unlike entry(), so that it can be asked again
    // and again while waiting.
    const auto listed = [&downloads](const QString &name) {
        return std::any_of(downloads.downloadFiles().cbegin(), downloads.downloadFiles().cend(),
            [&](const DownloadItem &each) { return each.name == name; });
    };
    // Waits for the three names and not for a count, so other files in the folder don't matter
    // here.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return listed(QStringLiteral("caf\uFFFD.txt"))
            && listed(QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD.pdf"))
            && listed(QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD.png"));
    }));

    downloads.openItem(entry(downloads, QStringLiteral("caf\uFFFD.txt")));
    ASSERT_TRUE(previews.isTextPreviewModalOpen());
    EXPECT_EQ(previews.previewingTextItem()->name, QStringLiteral("caf\uFFFD.txt"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !previews.isTextPreviewLoading(); }));
    EXPECT_EQ(previews.previewingTextContent(), QStringLiteral("un\ndeux\n"));
    previews.closeTextPreview();

    downloads.openItem(entry(downloads, QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD.pdf")));
    ASSERT_TRUE(previews.isPdfPreviewModalOpen());
    // The path in the item has to lead back to the original bytes. A path built from the shown
    // name would contain U+FFFD and point to no file.
    EXPECT_EQ(RegularFile::encodeName(previews.previewingPdfItem()->path), pdf);
    PdfPreviewSession session;
    session.open(previews.previewingPdfItem()->path);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !session.isLoading(); }));
    // Two pages, as made above, prove that the session opened this document through the path it
    // was handed.
    EXPECT_EQ(session.pageCount(), 2) << session.errorMessage().toStdString();

    downloads.openItem(entry(downloads, QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD.png")));
    ASSERT_TRUE(previews.isGalleryImagePreviewOpen());
    EXPECT_EQ(RegularFile::encodeName(previews.galleryPreviewImageItem()->path), photo);
    ImagePreviewSession picture;
    picture.open(previews.galleryPreviewImageItem()->path);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !picture.isLoading(); }));
    EXPECT_EQ(picture.image().size(), QSize(6, 4)) << picture.errorMessage().toStdString();
    previews.trashCurrentImage(*previews.galleryPreviewImageItem());
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已移至回收站: \uFFFD\uFFFD\uFFFD\uFFFD.png"));
    // access() is asked with the raw bytes, because a check through a QString could not tell
    // whether this file is gone.
    EXPECT_NE(::access(photo.constData(), F_OK), 0);
    ASSERT_TRUE(TestSupport::waitFor([&] { return previews.readsInFlight() == 0; }));
    // QTemporaryDir cannot remove what Qt cannot name: these go by their bytes.
    const QByteArray trash
        = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        + "/Trash";
    // Trashing has moved the picture and added an information file, both under the original bytes,
    // so the cleanup covers the trash folder as well.
    for (const QByteArray &native :
        { folder + "/caf\xe9.txt", pdf, trash + "/files/\xb2\xe2\xca\xd4.png",
            trash + "/info/\xb2\xe2\xca\xd4.png.trashinfo" })
        ::unlink(native.constData());
}

// The state is built without the previews feature, so nothing is there to take the file. The page
// must then show a warning and not fail silently.
TEST(DownloadsHandOff, WithoutThePreviewsAWarningSaysSo)
{
    writeDownload(QStringLiteral("notes.txt"), "x");
    KeloState state({ DownloadsFeature::model() });
    auto &downloads = state.viewModel<DownloadsViewModel>();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !downloads.downloadFiles().isEmpty(); }));
    downloads.openItem(entry(downloads, QStringLiteral("notes.txt")));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("预览尚未就绪"));
    EXPECT_EQ(state.toastKind(), ToastKind::warning);
}
