/*
 * Checks how the previews' view model opens, reads, reloads and closes files, using real files and
 * a recorder for its toasts. Text, JSON and spreadsheet opens start a read and return; the content
 * is published later, and only if that opening or reload is still the current one. Tests therefore
 * wait for the reads to end before they look at content, and close or reopen before that wait to
 * provoke stale results. Image and PDF previews are checked only for their item and open flag.
 */
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/SpreadsheetReaderService.h"

#include "core/text/TextEncodingOption.h"
#include "support/Waiting.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Toast
{
    QString message;
    ToastKind kind;
};

class PreviewsViewModelTest : public ::testing::Test
{
protected:
    PreviewsViewModelTest()
    {
        model.onShowToast = [this](const QString &message, ToastKind kind) {
            toasts.append({ message, kind });
        };
    }

    // The file is closed before atPath() runs, because the item takes its size from the disk and
    // bytes still in the buffer would not be counted.
    PreviewFile file(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        return PreviewFile::atPath(path);
    }

    // The count also covers reads whose preview was closed or replaced meanwhile. Waiting for 0
    // thus proves that a stale result has come in and was dropped, not that it is still on its
    // way.
    void waitForReads()
    {
        ASSERT_TRUE(TestSupport::waitFor([this] { return model.readsInFlight() == 0; }));
    }

    // Declared before the model and so destroyed after it: the files stay in place for as long as
    // the model exists.
    QTemporaryDir folder;
    PreviewsViewModel model { &SpreadsheetReaderService::readSpreadsheet };
    QList<Toast> toasts;
};

} // namespace

TEST_F(PreviewsViewModelTest, PreviewFileNamesItsFile)
{
    const PreviewFile item = file(QStringLiteral("Report.Final.TXT"), "abc");
    EXPECT_EQ(item.id, folder.filePath(QStringLiteral("Report.Final.TXT")));
    EXPECT_EQ(item.name, QStringLiteral("Report.Final.TXT"));
    // Only the part after the last dot counts, and its case is kept.
    EXPECT_EQ(item.fileExtension, QStringLiteral("TXT"));
    EXPECT_EQ(item.formattedSize(), QStringLiteral("3 B"));
    // The file was written a moment ago, so its date reads as today; the time after the prefix
    // varies and is not compared.
    EXPECT_TRUE(item.formattedDate().startsWith(QStringLiteral("今天 ")));
    PreviewFile renamed = item;
    renamed.name = QStringLiteral("other");
    EXPECT_EQ(renamed, item); // only id, date and size count
    renamed.fileSize = 4;
    EXPECT_NE(renamed, item);
}

// Files named in Latin-1 or GBK bytes (made with those bytes, as another system writes them) are
// read by the text, JSON and spreadsheet previews; their names show U+FFFD for those bytes.
TEST_F(PreviewsViewModelTest, FilesNamedInLatin1OrGbkAreReadByEveryPreview)
{
    QList<QByteArray> names; // removed at the end: QTemporaryDir cannot name them
    const auto made = [this, &names](const QByteArray &name, const QByteArray &bytes) {
        const QByteArray native = QFile::encodeName(folder.path()) + '/' + name;
        names.append(native);
        // The system call takes the name as raw bytes, whereas QFile would encode it from a
        // QString. O_EXCL makes a name that already exists fail instead of being overwritten.
        const int descriptor = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(descriptor, 0);
        EXPECT_EQ(::write(descriptor, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(descriptor);
        return PreviewFile::atPath(RegularFile::decodeName(native));
    };
    const PreviewFile text = made("caf\xe9.txt", "bonjour\n");
    // The replacement character is for display only: the read below succeeds, so the item's path
    // still leads to the real bytes of the name.
    EXPECT_EQ(text.name, QStringLiteral("caf\uFFFD.txt"));
    EXPECT_EQ(text.fileSize, 8);
    EXPECT_TRUE(text.modificationDate.isValid());
    model.openTextPreview(text);
    waitForReads();
    EXPECT_EQ(model.previewingTextContent(), QStringLiteral("bonjour\n"));

    model.openJsonPreview(made("\xd6\xd0\xce\xc4.json", "{\"a\": 1}"));
    waitForReads();
    EXPECT_EQ(model.previewingJsonContent(), QStringLiteral("{\"a\": 1}"));

    model.openSpreadsheetPreview(made("\xb1\xed.csv", "a,b\n1,2\n"));
    ASSERT_TRUE(TestSupport::waitFor([this] { return !model.isSpreadsheetPreviewLoading(); }));
    EXPECT_FALSE(model.spreadsheetErrorMessage());
    EXPECT_EQ(model.previewingSpreadsheetTables().size(), 1);
    for (const QByteArray &native : names)
        ::unlink(native.constData());
}

TEST_F(PreviewsViewModelTest, TextPreviewPublishesTheReadAndLatestReloadWins)
{
    const PreviewFile item = file(QStringLiteral("notes.txt"), "caf\xC3\xA9\nline two");
    model.openTextPreview(item);
    EXPECT_TRUE(model.isTextPreviewModalOpen());
    EXPECT_TRUE(model.isTextPreviewLoading());
    EXPECT_EQ(model.previewingTextItem(), item);
    waitForReads();
    EXPECT_FALSE(model.isTextPreviewLoading());
    EXPECT_EQ(model.previewingTextContent(), QStringLiteral("café\nline two"));
    EXPECT_EQ(model.previewingTextLines().size(), 2);
    // Characters are counted, not bytes: 4 for the first word, 1 line feed and 8 for the second
    // line. The file has 14 bytes because é takes two in UTF-8.
    EXPECT_EQ(model.previewingTextCharCount(), 13);
    EXPECT_EQ(model.previewingCurrentEncoding(), TextEncodingOption::utf8().encoding);

    // Several reloads at once: only the last one's read is published.
    model.reloadTextPreview(TextEncodingOption::gb18030().encoding);
    // The middle reload would give the text already shown, so only the Latin-1 result below can
    // prove that the last one won.
    model.reloadTextPreview(TextEncodingOption::utf8().encoding);
    model.reloadTextPreview(TextEncodingOption::isoLatin1().encoding);
    EXPECT_TRUE(model.isTextPreviewLoading());
    waitForReads();
    EXPECT_FALSE(model.isTextPreviewLoading());
    EXPECT_EQ(model.previewingCurrentEncoding(), TextEncodingOption::isoLatin1().encoding);
    // Latin-1 reads each byte as one character, so the two bytes of é turn into Ã and ©.
    EXPECT_EQ(model.previewingTextContent(), QStringLiteral("cafÃ©\nline two"));
}

TEST_F(PreviewsViewModelTest, AReadThatEndsAfterItsPreviewClosedPublishesNothing)
{
    model.openTextPreview(file(QStringLiteral("a.txt"), "text"));
    // Each close follows its open at once, before the wait lets any result in. All three kinds of
    // read are then stale together.
    model.closeTextPreview();
    model.openJsonPreview(file(QStringLiteral("a.json"), "{}"));
    model.closeJsonPreview();
    model.openSpreadsheetPreview(file(QStringLiteral("a.csv"), "x\n1\n"));
    model.closeSpreadsheetPreview();
    waitForReads();
    EXPECT_FALSE(model.isTextPreviewModalOpen());
    EXPECT_FALSE(model.previewingTextItem());
    EXPECT_EQ(model.previewingTextContent(), QString());
    EXPECT_FALSE(model.isJsonPreviewModalOpen());
    EXPECT_EQ(model.previewingJsonContent(), QString());
    EXPECT_FALSE(model.isSpreadsheetPreviewModalOpen());
    EXPECT_TRUE(model.previewingSpreadsheetTables().isEmpty());
    // A dropped read stays silent as well: no toast for a preview the user has already left.
    EXPECT_TRUE(toasts.isEmpty());

    // Opened again meanwhile: the second opening's read is the one shown.
    model.openTextPreview(file(QStringLiteral("first.txt"), "first"));
    model.openTextPreview(file(QStringLiteral("second.txt"), "second"));
    waitForReads();
    EXPECT_EQ(model.previewingTextContent(), QStringLiteral("second"));
}

TEST_F(PreviewsViewModelTest, SpreadsheetTablesSheetsAndTheFailureToast)
{
    model.openSpreadsheetPreview(file(QStringLiteral("data.csv"), "a,b\n1,2\n3,4\n"));
    EXPECT_TRUE(model.isSpreadsheetPreviewLoading());
    waitForReads();
    EXPECT_FALSE(model.isSpreadsheetPreviewLoading());
    ASSERT_EQ(model.previewingSpreadsheetTables().size(), 1);
    // The file has three lines but two rows: the first line is taken as the header.
    EXPECT_EQ(model.previewingSpreadsheetTables().first().rows.size(), 2);
    // With one table only index 0 exists. Both calls are ignored instead of clamped or stored, so
    // the selection stays valid for the table list.
    model.selectSheet(3);
    model.selectSheet(-1);
    EXPECT_EQ(model.selectedSpreadsheetSheetIndex(), 0);

    const PreviewFile gone = PreviewFile::atPath(folder.filePath(QStringLiteral("gone.xlsx")));
    // Replaces the CSV preview without closing it. The failure is reported twice, as the error
    // message of the preview and, with a prefix, as a single warning toast.
    model.openSpreadsheetPreview(gone);
    waitForReads();
    const QString message = QStringLiteral("文件不存在: ") + gone.path;
    EXPECT_EQ(model.spreadsheetErrorMessage(), message);
    EXPECT_FALSE(model.isSpreadsheetPreviewLoading());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().message, QStringLiteral("解析表格失败: ") + message);
    EXPECT_EQ(toasts.first().kind, ToastKind::warning);
}

TEST_F(PreviewsViewModelTest, PlainPreviewsSetTheirItemBeforeTheirFlag)
{
    const PreviewFile item = file(QStringLiteral("photo.png"), "png");
    QList<std::pair<bool, bool>> seen; // (has item, is open) at each change
    // Records the state at each change signal. The list must hold exactly two entries, item first
    // and flag second, so a listener that sees the preview open can rely on finding its item.
    QObject::connect(&model, &PreviewsViewModel::changed, &model, [&] {
        seen.append({ bool(model.galleryPreviewImageItem()), model.isGalleryImagePreviewOpen() });
    });
    model.openPreview(PreviewKind::image, item);
    EXPECT_EQ(seen, (QList<std::pair<bool, bool>> { { true, false }, { true, true } }));
    model.closePreview(PreviewKind::image);
    EXPECT_FALSE(model.isGalleryImagePreviewOpen());
    EXPECT_EQ(model.galleryPreviewImageItem(), item); // the image preview keeps its item

    model.openPreview(PreviewKind::pdf, item);
    EXPECT_TRUE(model.isPdfPreviewModalOpen());
    model.closePreview(PreviewKind::pdf);
    // Unlike the image preview, the PDF preview drops its item on close.
    EXPECT_FALSE(model.previewingPdfItem());
}

TEST_F(PreviewsViewModelTest, RevealingAMissingFileWarns)
{
    // The item can be made for a path that does not exist; the missing file is noticed only when
    // it is revealed. The toast names the file without its folder.
    model.revealInFileManager(PreviewFile::atPath(folder.filePath(QStringLiteral("gone.txt"))));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().message, QStringLiteral("文件不存在或无法访问: gone.txt"));
    EXPECT_EQ(toasts.first().kind, ToastKind::warning);
}
