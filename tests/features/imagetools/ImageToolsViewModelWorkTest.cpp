/*
 * Drives an ImageToolsViewModel through batch conversion, stitching and editing with real files on
 * disk, then checks its lists, images, toasts and written files. The view model starts longer jobs
 * and returns before they are done, so a test issues calls, waits in settle() and then looks; a
 * check placed ahead of settle() is about what must hold at once. The fixture's callbacks record
 * toasts, revealed files and opened folders in lists, which tests clear midway to look at one step
 * alone. Sources live in a temporary folder, while results go to the downloads folder unless the
 * options name another. That folder and the clipboard outlast a single test, so SetUp deletes the
 * folder, and the tests that paste set or clear the clipboard first.
 */
#include "features/imagetools/ImageProcessingService.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "core/images/ImageDecoder.h"

#include "ImageToolsFixtures.h"
#include "features/imagetools/HeifEncoder.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"
#include "support/Pictures.h"
#include "support/Waiting.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace ImageToolsFixtures;

namespace {

// One call of onShowToast, kept with its kind so that a test can tell a warning from a success
// with similar words.
struct ImageToolsViewModelWorkToast
{
    QString text;
    ToastKind kind;
};

// GoogleTest builds a new fixture object for every TEST_F, so the view model, its queue and the
// recorded lists start fresh each time.
class ImageToolsViewModelWork : public ::testing::Test
{
protected:
    // Must run before any call on vm that reports something, since the three callbacks are
    // installed here.
    void SetUp() override
    {
        ASSERT_TRUE(sources.isValid());
        downloads = UserFolders::downloadsFolder();
        // Files saved by an earlier test would upset the tests that count what is in the folder.
        // The folder itself goes too, so a test that needs it beforehand has to make it again. The
        // removal is recursive: whatever downloadsFolder() names is lost.
        QDir(downloads).removeRecursively();
        vm.onShowToast = [this](const QString &text, ToastKind kind) {
            toasts.append({ text, kind });
        };
        vm.revealFile = [this](const QString &path) { revealed.append(path); };
        vm.openFolder = [this](const QString &folder) { opened.append(folder); };
    }

    // Writes the image under the temporary folder and returns its file URL. A second call with the
    // same name overwrites the first file and gives an equal URL, which the stitch tests use to
    // add one path twice.
    QUrl source(const QString &name, const QImage &image = picture(30, 20))
    {
        const QString path = sources.filePath(name);
        // The format is given outright, so the content is PNG even where the name has another
        // extension or none.
        EXPECT_TRUE(image.save(path, "png"));
        return QUrl::fromLocalFile(path);
    }

    // Makes a readable, regular file that no image decoder accepts, under any name, so that a
    // picture's extension can be set against its content. The QFile is closed when it goes out of
    // scope, so the text is on disk before the caller uses the URL.
    QUrl textFile(const QString &name)
    {
        QFile file(sources.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        return QUrl::fromLocalFile(file.fileName());
    }

    // Waits until the view model has no job left, and must come between starting a job and
    // checking its result. A timeout is recorded as a fatal failure, but the ASSERT returns only
    // from this helper, so the test body still goes on to its next line.
    void settle()
    {
        ASSERT_TRUE(TestSupport::waitFor([this] { return !vm.hasWorkInFlight(); }));
    }

    // Texts in the order shown, without their kinds; comparing the whole list also proves that no
    // further toast came.
    QStringList toastTexts() const
    {
        QStringList texts;
        for (const ImageToolsViewModelWorkToast &toast : toasts)
            texts.append(toast.text);
        return texts;
    }

    // Names in list order, which is the order in which the stitch takes the images.
    QList<QString> stitchNames() const
    {
        QList<QString> names;
        for (const StitchImageItem &item : vm.stitchItems())
            names.append(item.originalName);
        return names;
    }

    // Deleted with its contents when the fixture goes, as far as Qt can name the files in it.
    QTemporaryDir sources;
    QString downloads;
    ImageToolsViewModel vm;
    QList<ImageToolsViewModelWorkToast> toasts;
    // Paths handed to revealFile and openFolder, in call order; nothing is really opened during
    // the tests.
    QStringList revealed;
    QStringList opened;
};

// Batch queue.

TEST_F(ImageToolsViewModelWork, AddingSkipsDuplicatesAndFilesThatAreNoImages)
{
    const QUrl a = source(u"a.png"_qs);
    // Named like a picture or not, an ordinary file that is none is skipped without a word.
    vm.addBatchFiles({ a, a, textFile(u"notes.txt"_qs), textFile(u"broken.png"_qs) });
    // Four URLs went in. The second is the same as the first and two are text, so one item is
    // left, and the toast counts that one rather than the four.
    settle();
    ASSERT_EQ(vm.batchItems().size(), 1);
    EXPECT_EQ(vm.batchItems().first().originalName, u"a.png"_qs);
    EXPECT_EQ(vm.batchItems().first().originalDimensions, QSizeF(30, 20));
    EXPECT_EQ(vm.batchItems().first().targetFormat, TargetImageFormat::png);
    EXPECT_EQ(toastTexts(), QStringList { u"已成功添加 1 张待处理图片"_qs });
    vm.addBatchFiles({ a });
    // Adding a file that is already queued changes neither the queue nor the toasts, so the count
    // stays at the one toast from before.
    settle();
    EXPECT_EQ(vm.batchItems().size(), 1);
    EXPECT_EQ(toasts.size(), 1);
}

// Images named in Latin-1 or GBK bytes, handed over as the downloads page lists them (URLs that
// keep the bytes), are queued under their names as shown, converted under their own bytes, and
// stitched.
TEST_F(ImageToolsViewModelWork, ImagesNamedInLatin1OrGbkAreQueuedConvertedAndStitched)
{
    QList<QUrl> urls;
    QList<QByteArray> natives;
    // Neither name is valid UTF-8. Decoded for display, the byte E9 becomes one replacement
    // character, and the four bytes B2 E2 CA D4 become four, as the expected names below show.
    for (const QByteArray &name :
        { QByteArray("caf\xe9.png"), QByteArray("\xb2\xe2\xca\xd4.png") }) {
        // The path is put together as bytes, because a QString made from these names would already
        // have lost them.
        const QByteArray native = QFile::encodeName(sources.path()) + '/' + name;
        // The picture is first saved under a plain name and then renamed with the system call, as
        // Qt's own file functions take a QString. The rename moves made.png away, so the second
        // turn of the loop writes it anew.
        ASSERT_EQ(::rename(QFile::encodeName(source(u"made.png"_qs).toLocalFile()).constData(),
                      native.constData()),
            0);
        natives << native;
        // Percent encoding keeps each byte, so E9 travels as %E9; the slash is exempted so that
        // the path keeps its separators.
        urls << QUrl::fromEncoded("file://" + native.toPercentEncoding("/"));
    }
    vm.addBatchFiles(urls);
    settle();
    ASSERT_EQ(vm.batchItems().size(), 2) << toastTexts().join(u'|').toStdString();
    // The name for display holds the replacement character, so it cannot be used to find the file
    // again; the size and dimensions checked next show that the file was read through its URL.
    EXPECT_EQ(vm.batchItems().first().originalName, u"caf\uFFFD.png"_qs);
    EXPECT_EQ(vm.batchItems().first().originalDimensions, QSizeF(30, 20));
    EXPECT_GT(vm.batchItems().first().originalByteSize, 0);
    vm.startBatchProcessing();
    settle();
    QList<QByteArray> outputs;
    for (qsizetype i = 0; i < vm.batchItems().size(); ++i) {
        const ImageBatchItem &item = vm.batchItems().at(i);
        ASSERT_EQ(item.status.kind, BatchItemStatus::Kind::success)
            << item.status.error.toStdString();
        // The result is followed through RegularFile instead of QUrl::toLocalFile and QFile, so
        // that the path can be turned back into the exact bytes on disk.
        const QString output = RegularFile::localPath(item.status.outputURL);
        outputs << RegularFile::encodeName(output);
        // Compares the last path component byte for byte, for example "/caf\xe9.png". The
        // extension stays because the default target format is PNG, and index i fits both lists
        // because the queue keeps the order in which the files were added.
        EXPECT_TRUE(
            outputs.last().endsWith('/' + natives.at(i).mid(natives.at(i).lastIndexOf('/') + 1)))
            << outputs.last().toStdString();
        EXPECT_EQ(ImageDecoder::decode(output).size(), QSize(30, 20));
        EXPECT_EQ(item.status.outputSize, RegularFile::sizeOf(output));
        EXPECT_GT(item.status.outputSize, 0);
    }

    vm.addStitchImages(urls);
    settle();
    // Both lists are shown with replacement characters, one for the single Latin-1 byte and four
    // for the GBK name.
    EXPECT_EQ(stitchNames(),
        (QList<QString> { u"caf\uFFFD.png"_qs, u"\uFFFD\uFFFD\uFFFD\uFFFD.png"_qs }));
    for (const QByteArray &native : natives + outputs)
        ::unlink(native.constData()); // QTemporaryDir cannot remove what Qt cannot name
}

// A FIFO or a device handed to the batch or the stitch is named at once as no regular file
// (nothing waits on it); a name holding a line break is shown whole, on one line.
TEST_F(ImageToolsViewModelWork, SpecialFilesAreNamedAndALineBreakInANameStaysOnOneLine)
{
    const QString pipe = sources.filePath(u"pipe.png"_qs);
    // A blocking open of a FIFO for reading waits until somebody writes, and /dev/zero has no end.
    // Code that tried to read either would keep its job in flight and make settle() fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QList<QUrl> special { QUrl::fromLocalFile(pipe), QUrl::fromLocalFile(u"/dev/zero"_qs) };
    vm.addBatchFiles(special);
    settle();
    EXPECT_TRUE(vm.batchItems().isEmpty());
    ASSERT_FALSE(toasts.isEmpty());
    // With nothing added, one warning names both files in the order handed over, each with its
    // reason.
    EXPECT_EQ(toasts.last().text,
        u"无法读取图片，未加入批量处理：pipe.png（不是普通文件）、zero（不是普通文件）"_qs);
    EXPECT_EQ(toasts.last().kind, ToastKind::warning);
    vm.addStitchImages({ special.first() });
    settle();
    EXPECT_TRUE(vm.stitchItems().isEmpty());
    EXPECT_EQ(toasts.last().text, u"无法读取图片，未加入拼图：pipe.png（不是普通文件）"_qs);

    // The file on disk has a real line break in its name; only the shown name replaces it, with
    // U+21B5.
    const QUrl twoLines = source(u"two\nlines.png"_qs);
    vm.addBatchFiles({ twoLines, special.first() });
    settle();
    ASSERT_EQ(vm.batchItems().size(), 1);
    EXPECT_EQ(vm.batchItems().first().originalName, u"two\u21B5lines.png"_qs);
    // When something was added as well, the same refusal becomes the second half of the success
    // message, so there is still one toast for one call.
    EXPECT_EQ(
        toasts.last().text, u"已成功添加 1 张待处理图片；无法读取：pipe.png（不是普通文件）"_qs);
    vm.addStitchImages({ twoLines });
    settle();
    EXPECT_EQ(stitchNames(), QList<QString> { u"two\u21B5lines.png"_qs });
}

// A two-colour (1-bit palette) PNG: the batch's thumbnail, the editor's image and the stitch's
// are in full colour, so scaled down they show grey where a fine pattern is, never dithered noise.
TEST_F(ImageToolsViewModelWork, ATwoColourPictureScalesToGreyNotNoise)
{
    // A checkerboard of single pixels: index (x + y) % 2 makes (0, 0) black and (1, 0) white.
    QImage mono(400, 300, QImage::Format_Mono);
    mono.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    for (int y = 0; y < mono.height(); ++y) {
        for (int x = 0; x < mono.width(); ++x)
            mono.setPixel(x, y, (x + y) % 2);
    }
    const QString path = sources.filePath(u"checks.png"_qs);
    ASSERT_TRUE(mono.save(path, "PNG"));
    // Guards the test itself. If the file came back in a deeper format, the checks below would
    // pass without touching the 1-bit case.
    ASSERT_EQ(QImage(path).format(), QImage::Format_Mono) << "a 1-bit file";
    // True when every pixel inside the outermost ring is a middle grey. Dithering leaves pixels at
    // 0 or 255, outside 64 to 192, so a single one fails the image. For a null image the loops do
    // not run, hence the last check.
    const auto greyEverywhere = [](const QImage &image) {
        const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 1; y < pixels.height() - 1; ++y) {
            for (int x = 1; x < pixels.width() - 1; ++x) {
                const int level = qGray(pixels.pixel(x, y));
                if (level < 64 || level > 192)
                    return false;
            }
        }
        return !pixels.isNull();
    };

    vm.addBatchFiles({ QUrl::fromLocalFile(path) });
    vm.addStitchImages({ QUrl::fromLocalFile(path) });
    vm.loadImage(QUrl::fromLocalFile(path));
    settle();
    ASSERT_EQ(vm.batchItems().size(), 1);
    // Halving 400 × 300 makes one pixel of each 2 × 2 block, two black and two white, so the
    // average is 255 × 2 / 4, about 127, well within the accepted range.
    EXPECT_EQ(vm.batchItems().first().thumbnail.size(), QSize(200, 150));
    EXPECT_TRUE(greyEverywhere(vm.batchItems().first().thumbnail));
    ASSERT_EQ(vm.stitchItems().size(), 1);
    // The editor and the stitch hold the picture in full size, so the first two pixels must still
    // be pure black and white; grey may appear only once it is scaled.
    for (const QImage &held : { vm.currentEditorImage(), vm.stitchItems().first().image }) {
        EXPECT_EQ(held.size(), QSize(400, 300));
        EXPECT_NE(held.format(), QImage::Format_Mono);
        EXPECT_EQ(held.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(held.pixel(1, 0), qRgb(255, 255, 255));
        // Scaling to a quarter averages 4 × 4 blocks with eight white pixels among sixteen, again
        // about 127.
        EXPECT_TRUE(
            greyEverywhere(held.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
}

// Each queued image is written in the format chosen when it was added, whatever the option says
// later; the other options are those on the panel when its turn comes.
TEST_F(ImageToolsViewModelWork, AQueuedImageKeepsTheFormatItWasAddedWith)
{
    BatchProcessOptions options = vm.batchOptions();
    options.targetFormat = TargetImageFormat::jpeg;
    vm.setBatchOptions(options);
    vm.addBatchFiles({ source(u"a.png"_qs) });
    settle();
    // Changed after a.png was queued and before b.png is, so the two items must end up with
    // different formats.
    options.targetFormat = TargetImageFormat::webp;
    vm.setBatchOptions(options);
    vm.addBatchFiles({ source(u"b.png"_qs) });
    settle();
    // Set after both files were queued, so TIFF must show up in neither, while the fixed size must
    // reach both because it is in place before the run starts.
    options.targetFormat = TargetImageFormat::tiff;
    options.resizeMode = ResizeMode::fixed;
    options.fixedWidth = 12;
    options.fixedHeight = 8;
    vm.setBatchOptions(options);
    ASSERT_EQ(vm.batchItems().size(), 2);
    EXPECT_EQ(vm.batchItems().at(0).targetFormat, TargetImageFormat::jpeg);
    EXPECT_EQ(vm.batchItems().at(1).targetFormat, TargetImageFormat::webp);
    vm.startBatchProcessing();
    settle();
    // What each item must have become, by extension and by content, so that a file that was merely
    // renamed is caught.
    const struct
    {
        TargetImageFormat format;
        const char *extension;
        // Bytes that mark the format, looked for at offset "at". A JPEG starts with FF D8 FF. A
        // WebP file is a RIFF container: four bytes "RIFF", four bytes of length, and then "WEBP"
        // at offset 8.
        QByteArray magic;
        qsizetype at;
    } written[] = {
        { TargetImageFormat::jpeg, ".jpg", QByteArray("\xFF\xD8\xFF"), 0 },
        { TargetImageFormat::webp, ".webp", QByteArray("WEBP"), 8 },
    };
    for (qsizetype i = 0; i < 2; ++i) {
        const ImageBatchItem &item = vm.batchItems().at(i);
        EXPECT_EQ(item.targetFormat, written[i].format) << "a run leaves the item's format";
        ASSERT_EQ(item.status.kind, BatchItemStatus::Kind::success);
        const QString out = item.status.outputURL.toLocalFile();
        EXPECT_TRUE(out.endsWith(QLatin1String(written[i].extension))) << out.toStdString();
        EXPECT_EQ(head(out).mid(written[i].at, written[i].magic.size()), written[i].magic);
        // The 30 × 20 source and the 12 × 8 target are both 3:2, so the result is exactly the
        // target size however the proportions are treated.
        EXPECT_EQ(QImage(out).size(), QSize(12, 8));
    }
}

TEST_F(ImageToolsViewModelWork, ARunInWhichEveryImageFailsLeavesNoEmptyFolder)
{
    // Two items, because a single one would go straight into the downloads folder and no folder
    // would be made for the run.
    vm.addBatchFiles({ source(u"a.png"_qs), source(u"b.png"_qs) });
    settle();
    // The queue keeps the URLs and not the files, so deleting the sources now makes both
    // conversions fail.
    for (const ImageBatchItem &item : vm.batchItems())
        QFile::remove(item.fileURL.toLocalFile());
    vm.startBatchProcessing();
    settle();
    // The URL of the run's folder is kept even when the folder has been taken away again, which is
    // what lets the test look for it.
    ASSERT_TRUE(vm.lastExportFolderURL());
    EXPECT_FALSE(QFileInfo::exists(vm.lastExportFolderURL()->toLocalFile()));
    // SetUp deleted the downloads folder, so it is there only because the run created it.
    EXPECT_TRUE(QFileInfo(downloads).isDir()) << "only the run's own folder goes";

    // A chosen folder that was there before the run stays, empty or not.
    const QString chosen = QDir(sources.path()).filePath(u"chosen"_qs);
    ASSERT_TRUE(QDir().mkpath(chosen));
    BatchProcessOptions options = vm.batchOptions();
    options.customOutputDirectory = QUrl::fromLocalFile(chosen);
    vm.setBatchOptions(options);
    vm.startBatchProcessing();
    settle();
    EXPECT_TRUE(QFileInfo(chosen).isDir());
}

TEST_F(ImageToolsViewModelWork, StartingAnEmptyQueueWarns)
{
    vm.startBatchProcessing();
    // Checked without settle(): the warning comes from within the call, as no job is started.
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().text, u"请先添加待处理的图片"_qs);
    EXPECT_EQ(toasts.first().kind, ToastKind::warning);
}

// With a single item the custom folder in the options is passed over: the file lands directly in
// downloads and is revealed, and the toast names that folder.
TEST_F(ImageToolsViewModelWork, OneItemGoesIntoDownloadsAndIsRevealed)
{
    QTemporaryDir custom;
    BatchProcessOptions options;
    options.customOutputDirectory = QUrl::fromLocalFile(custom.path());
    vm.setBatchOptions(options);
    vm.addBatchFiles({ source(u"photo.png"_qs) });
    settle();
    toasts.clear();
    vm.startBatchProcessing();
    vm.startBatchProcessing(); // a second press starts nothing
    settle();
    const BatchItemStatus status = vm.batchItems().first().status;
    ASSERT_EQ(status.kind, BatchItemStatus::Kind::success) << status.error.toStdString();
    // Compares the parent folder, which also rules out a subfolder made for the run.
    EXPECT_EQ(QFileInfo(status.outputURL.toLocalFile()).absolutePath(), downloads);
    EXPECT_EQ(toastTexts(), QStringList { u"图片处理完成！已保存至「下载」文件夹"_qs });
    EXPECT_EQ(revealed, QStringList { status.outputURL.toLocalFile() });
    // The progress stays at its end value after the run instead of falling back to 0.
    EXPECT_EQ(vm.batchOverallProgress(), 1.0);
    EXPECT_FALSE(vm.isProcessingBatch());
}

// Several items without a custom folder share a new subfolder of downloads, and the folder's name
// appears in the toast.
TEST_F(ImageToolsViewModelWork, SeveralItemsGoIntoANewStampedFolderWithProgressSteps)
{
    for (const QString &name : { u"a.png"_qs, u"b.png"_qs, u"c.png"_qs, u"d.png"_qs })
        vm.addBatchFiles({ source(name) });
    settle();
    toasts.clear();
    QList<double> progress;
    // The signal may come more than once for the same progress, so a value is recorded only when
    // it differs from the last one.
    QObject::connect(&vm, &ImageToolsViewModel::batchChanged, [&] {
        if (progress.isEmpty() || progress.last() != vm.batchOverallProgress())
            progress.append(vm.batchOverallProgress());
    });
    vm.startBatchProcessing();
    settle();
    // Four items move the progress by 1 / 4 each, from 0 up to 1. Quarters are exact in binary, so
    // the doubles can be compared for equality.
    EXPECT_EQ(progress, (QList<double> { 0, 0.25, 0.5, 0.75, 1.0 }));
    ASSERT_TRUE(vm.lastExportFolderURL());
    const QString folder = vm.lastExportFolderURL()->toLocalFile();
    const QString name = QFileInfo(folder).fileName();
    EXPECT_TRUE(name.startsWith(u"批量图片_"_qs)) << name.toStdString();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), downloads);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(toastTexts(), QStringList { u"批量处理完成！已保存至「"_qs + name + u"」文件夹"_qs });
    // After a run with several items nothing is revealed by itself; the folder opens only on the
    // explicit call that follows.
    EXPECT_TRUE(revealed.isEmpty());
    vm.openBatchOutputFolder();
    EXPECT_EQ(opened, QStringList { folder });
}

TEST_F(ImageToolsViewModelWork, DownloadsChosenAsCustomFolderIsNamedDownloads)
{
    // SetUp removed the folder, so it is made again to have the chosen folder exist before the
    // run.
    QDir().mkpath(downloads);
    BatchProcessOptions options;
    options.customOutputDirectory = QUrl::fromLocalFile(downloads);
    vm.setBatchOptions(options);
    vm.addBatchFiles({ source(u"a.png"_qs), source(u"b.png"_qs) });
    settle();
    toasts.clear();
    vm.startBatchProcessing();
    settle();
    // The toast has the fixed word for downloads here, not a stamped folder name as in the run
    // without a custom folder.
    EXPECT_EQ(toastTexts(), QStringList { u"批量处理完成！已保存至「下载」文件夹"_qs });
}

TEST_F(ImageToolsViewModelWork, FailuresAreReportedTruthfully)
{
    vm.addBatchFiles({ source(u"good.png"_qs), source(u"bad.png"_qs) });
    settle();
    // The second source is gone by the time of the run.
    QFile::remove(vm.batchItems().at(1).fileURL.toLocalFile());
    toasts.clear();
    vm.startBatchProcessing();
    settle();
    // One bad item does not stop the run: the item is marked as failed and the summary counts both
    // results.
    EXPECT_EQ(vm.batchItems().at(1).status.kind, BatchItemStatus::Kind::failed);
    ASSERT_EQ(toasts.size(), 1);
    const QString folder = QFileInfo(vm.lastExportFolderURL()->toLocalFile()).fileName();
    EXPECT_EQ(toasts.first().text,
        u"批量处理完成：成功 1 张，失败 1 张，已保存至「"_qs + folder + u"」文件夹"_qs);
    EXPECT_EQ(toasts.first().kind, ToastKind::warning);

    // Now the first source is gone as well. Its item succeeded in the earlier run, yet the next
    // run converts it again and fails, so a second run takes in items that are already done.
    QFile::remove(vm.batchItems().at(0).fileURL.toLocalFile());
    toasts.clear();
    vm.startBatchProcessing();
    settle();
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().text.startsWith(u"图片处理失败："_qs));
    // When every item fails, the counts give way to an error text, and the one shown is the first
    // item's.
    EXPECT_EQ(toasts.first().text, u"图片处理失败："_qs + vm.batchItems().at(0).status.error);
    EXPECT_EQ(toasts.first().kind, ToastKind::warning);
    EXPECT_TRUE(revealed.isEmpty());
}

TEST_F(ImageToolsViewModelWork, AFolderThatCannotBeMadeStopsTheRunBeforeAnyItem)
{
    // An ordinary file stands where a parent folder would have to be, so no folder "out" can be
    // made beneath it.
    QFile blocker(sources.filePath(u"blocker"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    BatchProcessOptions options;
    options.customOutputDirectory = QUrl::fromLocalFile(blocker.fileName() + u"/out"_qs);
    vm.setBatchOptions(options);
    vm.addBatchFiles({ source(u"a.png"_qs), source(u"b.png"_qs) });
    settle();
    toasts.clear();
    vm.startBatchProcessing();
    settle();
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().text.startsWith(u"无法创建输出文件夹："_qs));
    EXPECT_EQ(toasts.first().kind, ToastKind::warning);
    // Still pending rather than failed: the folder is made before the first item is touched, so
    // the queue can be run again unchanged.
    for (const ImageBatchItem &item : vm.batchItems())
        EXPECT_EQ(item.status.kind, BatchItemStatus::Kind::pending);
    EXPECT_FALSE(vm.isProcessingBatch());
}

TEST_F(ImageToolsViewModelWork, RemovingAnItemDuringARunNeverConvertsAnotherFile)
{
    vm.addBatchFiles({ source(u"a.png"_qs), source(u"b.png"_qs), source(u"c.png"_qs) });
    settle();
    // The id is taken before the run, because positions shift once an item is removed.
    const QUuid second = vm.batchItems().at(1).id;
    vm.startBatchProcessing();
    // While the first item converts, the second goes away.
    vm.removeBatchItem(second);
    settle();
    ASSERT_EQ(vm.batchItems().size(), 2);
    for (const ImageBatchItem &item : vm.batchItems())
        EXPECT_EQ(item.status.kind, BatchItemStatus::Kind::success);
    // The files on disk are the real proof: c.png moved from index 2 to index 1 during the run,
    // and a run that counted by index could skip it or convert the wrong one.
    const QStringList written
        = QDir(vm.lastExportFolderURL()->toLocalFile()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, (QStringList { u"a.png"_qs, u"c.png"_qs }));
    // The run began with three items and ended with two, and the progress must still arrive at
    // exactly 1.
    EXPECT_EQ(vm.batchOverallProgress(), 1.0);
}

TEST_F(ImageToolsViewModelWork, OpenFolderBeforeAnyRunOpensTheCustomFolderElseDownloads)
{
    vm.openBatchOutputFolder();
    BatchProcessOptions options;
    options.customOutputDirectory = QUrl::fromLocalFile(sources.path());
    vm.setBatchOptions(options);
    vm.openBatchOutputFolder();
    // The first call finds neither a run nor a custom folder and takes downloads; the second finds
    // the folder set in the options. Both open within the call, so no wait is needed.
    EXPECT_EQ(opened, (QStringList { downloads, sources.path() }));
}

TEST_F(ImageToolsViewModelWork, BatchHandOffsToTheEditorAndTheStitchList)
{
    // The first picture gets a size of its own, so that the editor's 40 × 30 image cannot be
    // mistaken for b.png at 30 × 20.
    vm.addBatchFiles({ source(u"a.png"_qs, picture(40, 30)), source(u"b.png"_qs) });
    settle();
    vm.sendBatchItemToEditor(vm.batchItems().first().id);
    settle();
    EXPECT_EQ(vm.selectedTab(), ImageToolTab::editor);
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(40, 30));
    EXPECT_EQ(vm.currentImageURL(), vm.batchItems().first().fileURL);

    toasts.clear();
    vm.sendBatchToStitch();
    settle();
    EXPECT_EQ(vm.selectedTab(), ImageToolTab::stitch);
    EXPECT_EQ(stitchNames(), (QList<QString> { u"a.png"_qs, u"b.png"_qs }));
    EXPECT_EQ(toastTexts(), QStringList { u"已将 2 张图片导入拼图"_qs });
    EXPECT_FALSE(vm.stitchedPreviewImage().isNull());
    // Handing the pictures over copies them to the stitch list; the batch queue keeps its items.
    EXPECT_EQ(vm.batchItems().size(), 2);

    // The hand-off reads the files again, so without their sources the queued items give no
    // picture.
    for (const ImageBatchItem &item : vm.batchItems())
        QFile::remove(item.fileURL.toLocalFile());
    // Put back by hand, so that the last check proves that a hand-off without any picture does not
    // switch tabs.
    vm.setSelectedTab(ImageToolTab::batch);
    toasts.clear();
    vm.sendBatchToStitch();
    settle();
    EXPECT_EQ(toastTexts(), QStringList { u"批量列表中无有效图片"_qs });
    EXPECT_EQ(vm.selectedTab(), ImageToolTab::batch);
}

TEST_F(
    ImageToolsViewModelWork, HeicAndBigPhotosReachTheEditorAndTheStitchAndNoPicturesArePassedOver)
{
    const std::optional<QByteArray> heic = HeifEncoder::encode(picture(64, 48), 90);
    ASSERT_TRUE(heic);
    QFile heicFile(sources.filePath(u"phone.heic"_qs));
    ASSERT_TRUE(heicFile.open(QIODevice::WriteOnly));
    heicFile.write(*heic);
    heicFile.close();
    const QUrl heicUrl = QUrl::fromLocalFile(heicFile.fileName());
    const QString big = sources.filePath(u"big.jpg"_qs);
    ASSERT_TRUE(bigPhoto(big));

    vm.loadImage(heicUrl);
    settle();
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(64, 48));
    vm.loadImage(QUrl::fromLocalFile(big));
    settle();
    // The size of the whole picture, not of a reduced copy: the editor holds all 8064 × 6048
    // pixels.
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(8064, 6048));
    toasts.clear();
    vm.loadImage(textFile(u"notes.png"_qs));
    settle();
    EXPECT_TRUE(toastTexts().isEmpty()) << "no picture: nothing is said";
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(8064, 6048)) << "the shown image stays";
    // Lets go of the editor's large image before the stitch loads its own. At four bytes a pixel
    // one copy takes 8064 × 6048 × 4 = 195,084,288 bytes.
    vm.setCurrentEditorImage(QImage());

    vm.addStitchImages({ QUrl::fromLocalFile(big) });
    settle();
    ASSERT_EQ(vm.stitchItems().size(), 1);
    EXPECT_EQ(vm.stitchItems().first().originalDimensions, QSizeF(8064, 6048));
    EXPECT_FALSE(vm.stitchedPreviewImage().isNull());
    // Saved whole, and readable again as the picture it is.
    vm.saveStitchImage();
    settle();
    ASSERT_EQ(revealed.size(), 1);
    // At least the photo's width, since the stitch options may add a margin around it; a smaller
    // width would mean that a reduced preview had been saved.
    EXPECT_GE(ImageDecoder::readSize(revealed.first()).width(), 8064);
    EXPECT_FALSE(ImageDecoder::decode(revealed.first(), QSize(400, 400)).isNull());
    revealed.clear();
    vm.setStitchItems({});
    vm.regenerateStitchPreview();
    settle();

    toasts.clear();
    // The text file comes last and is dropped, while the two pictures keep the order in which they
    // were handed over.
    vm.addStitchImages({ source(u"a.png"_qs), heicUrl, textFile(u"b.png"_qs) });
    settle();
    EXPECT_EQ(stitchNames(), (QList<QString> { u"a.png"_qs, u"phone.heic"_qs }));
    // A file that is no picture, named like one or not, is left out without a word.
    EXPECT_EQ(toastTexts(), QStringList { u"已添加 2 张图片至拼图"_qs });
    EXPECT_EQ(toasts.first().kind, ToastKind::success);
    EXPECT_FALSE(vm.stitchedPreviewImage().isNull());
}

// Stitch list.

TEST_F(ImageToolsViewModelWork, MovesFollowTheInsertionRule)
{
    // One move in the list A, B, C, D. The dragged and target positions are indexes into that
    // starting list, and "after" puts the item behind the target instead of before it.
    struct Case
    {
        int dragged;
        int target;
        bool after;
        QString order;
    };
    // The target keeps its meaning although the dragged item leaves its place first. Moving 0
    // after 2 takes A out, leaving BCD, and puts it behind C: BCAD. Moving 3 before 1 puts D in
    // front of B: ADBC. The three cases that end in ABCD drop an item where it already is, or on
    // itself.
    const QList<Case> cases {
        { 0, 2, true, u"BCAD"_qs },
        { 3, 1, false, u"ADBC"_qs },
        { 1, 0, true, u"ABCD"_qs },
        { 1, 2, false, u"ABCD"_qs },
        { 2, 2, true, u"ABCD"_qs },
        { 0, 3, true, u"BCDA"_qs },
    };
    for (const Case &c : cases) {
        QList<StitchImageItem> items;
        for (const QString &name : { u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs }) {
            StitchImageItem item;
            item.image = picture(10, 10);
            item.originalName = name;
            items.append(item);
        }
        vm.setStitchItems(items);
        // Created after the list is set, so that it counts only signals caused by the move.
        QSignalSpy preview(&vm, &ImageToolsViewModel::stitchPreviewChanged);
        vm.moveStitchItem(items.at(c.dragged).id, items.at(c.target).id, c.after);
        EXPECT_EQ(stitchNames().join(QString()), c.order);
        // A move that changes nothing must not start a new preview; the signal is looked for at
        // once, before settle().
        EXPECT_EQ(preview.count() > 0, c.order != u"ABCD"_qs) << c.order.toStdString();
        settle();
    }
}

TEST_F(ImageToolsViewModelWork, AddingPastingAndRemovingStitchImages)
{
    vm.addStitchImages({ source(u"a.png"_qs), textFile(u"x.txt"_qs) });
    settle();
    EXPECT_EQ(toastTexts(), QStringList { u"已添加 1 张图片至拼图"_qs });
    // a.png is written again to the same path, so its URL equals the one already in the list.
    vm.addStitchImages({ source(u"a.png"_qs), source(u"b.png"_qs) });
    settle();
    EXPECT_EQ(vm.stitchItems().size(), 3); // no duplicate check

    QGuiApplication::clipboard()->setImage(picture(12, 8));
    vm.pasteStitchImageFromClipboard();
    // Three images were there before, so the pasted one is the fourth and its name gets the number
    // 4. It has a name made up for it and no URL, as it comes from no file.
    EXPECT_EQ(vm.stitchItems().last().originalName, u"剪贴板图片_4"_qs);
    EXPECT_FALSE(vm.stitchItems().last().fileURL);
    EXPECT_EQ(toastTexts().last(), u"已从剪贴板添加 1 张图片至拼图"_qs);
    settle();

    const QUuid last = vm.stitchItems().last().id;
    // Hover and selection both point at the item about to go, so that its removal has to clear the
    // two ids; otherwise they would name an item that no longer exists.
    vm.setHoveredStitchItemId(last);
    vm.setSelectedStitchItemId(last);
    vm.removeStitchItem(last);
    EXPECT_FALSE(vm.hoveredStitchItemId());
    EXPECT_FALSE(vm.selectedStitchItemId());
    settle();
    ASSERT_TRUE(vm.stitchLayoutInfo());
    // The new layout has one rectangle for each image that is left.
    EXPECT_EQ(vm.stitchLayoutInfo()->itemRects.size(), 3);

    QGuiApplication::clipboard()->clear();
    vm.pasteStitchImageFromClipboard();
    EXPECT_EQ(toastTexts().last(), u"剪贴板中未发现有效图片"_qs);
}

TEST_F(ImageToolsViewModelWork, RemovingTheLastItemEmptiesThePreviewAtOnce)
{
    vm.addStitchImages({ source(u"a.png"_qs) });
    settle();
    ASSERT_FALSE(vm.stitchedPreviewImage().isNull());
    vm.removeStitchItem(vm.stitchItems().first().id);
    // Deliberately without settle(): an empty list needs no job, so the preview, the layout and
    // the busy flag are reset within the call.
    EXPECT_TRUE(vm.stitchedPreviewImage().isNull());
    EXPECT_FALSE(vm.stitchLayoutInfo());
    EXPECT_FALSE(vm.isGeneratingStitchPreview());
}

TEST_F(ImageToolsViewModelWork, OnlyTheLatestPreviewIsPublished)
{
    vm.addStitchImages(
        { source(u"a.png"_qs, picture(40, 40)), source(u"b.png"_qs, picture(40, 40)) });
    settle();
    // Sizes of finished previews only. The signal is also sent while a preview is being made or
    // cleared, and the two conditions in the handler leave those calls out.
    QList<QSize> published;
    QObject::connect(&vm, &ImageToolsViewModel::stitchPreviewChanged, [&] {
        if (!vm.stitchedPreviewImage().isNull() && !vm.isGeneratingStitchPreview())
            published.append(vm.stitchedPreviewImage().size());
    });
    StitchOptions options = vm.stitchOptions();
    options.direction = StitchLayoutDirection::horizontal;
    vm.setStitchOptions(options);
    // The second request follows without a wait in between, so the horizontal preview is out of
    // date before anything can be published.
    vm.regenerateStitchPreview();
    options.direction = StitchLayoutDirection::vertical;
    options.spacing = 0;
    options.padding = 0;
    vm.setStitchOptions(options);
    vm.regenerateStitchPreview();
    settle();
    // The expected size comes from the stitch service itself, given the same items and the options
    // of the second request.
    const QSize latest
        = ImageProcessingService::shared().stitch(vm.stitchItems(), options)->image.size();
    options.direction = StitchLayoutDirection::horizontal;
    // Guards the test: if both directions gave the same size, the loop below could not tell a
    // stale preview from the latest one.
    ASSERT_NE(
        latest, ImageProcessingService::shared().stitch(vm.stitchItems(), options)->image.size());
    ASSERT_FALSE(published.isEmpty());
    for (const QSize &size : published)
        EXPECT_EQ(size, latest);
}

TEST_F(ImageToolsViewModelWork, ClearingTheListStopsThePreview)
{
    vm.addStitchImages({ source(u"a.png"_qs) });
    settle();
    vm.regenerateStitchPreview();
    vm.clearStitchItems();
    // The busy flag falls as soon as the list is cleared. The settle() after it gives a job that
    // was already running time to end, and its result must not bring back a preview.
    EXPECT_FALSE(vm.isGeneratingStitchPreview());
    settle();
    EXPECT_TRUE(vm.stitchItems().isEmpty());
    EXPECT_TRUE(vm.stitchedPreviewImage().isNull());
    EXPECT_EQ(toastTexts().last(), u"已清空拼图列表"_qs);
}

TEST_F(ImageToolsViewModelWork, ExportsUseTheCurrentListEvenBeforeItsPreview)
{
    vm.copyStitchImage();
    vm.saveStitchImage();
    vm.sendStitchToEditor();
    settle();
    // An empty list gives a message for each of the three calls; copying and saving share one
    // text, and the hand-off to the editor has its own.
    EXPECT_EQ(toastTexts(),
        (QStringList {
            u"无可导出的拼图内容"_qs, u"无可导出的拼图内容"_qs, u"请先添加图片完成拼接"_qs }));
    toasts.clear();

    vm.addStitchImages(
        { source(u"a.png"_qs, picture(30, 10)), source(u"b.png"_qs, picture(30, 10)) });
    settle();
    StitchOptions options = vm.stitchOptions();
    options.spacing = 0;
    options.padding = 0;
    options.direction = StitchLayoutDirection::horizontal;
    vm.setStitchOptions(options); // no preview of these options yet
    // Stitched directly from the current list and options, as the size that all three exports
    // below must have.
    const QSize stitched
        = ImageProcessingService::shared().stitch(vm.stitchItems(), options)->image.size();
    // The preview still shows the old options. Because its size differs, an export that took the
    // preview for its source would be caught.
    ASSERT_NE(stitched, vm.stitchedPreviewImage().size());
    vm.sendStitchToEditor();
    settle();
    EXPECT_EQ(vm.currentEditorImage().size(), stitched);
    // A stitched picture comes from no file, so the editor must not keep the URL of one.
    EXPECT_FALSE(vm.currentImageURL());
    EXPECT_EQ(vm.selectedTab(), ImageToolTab::editor);
    EXPECT_EQ(vm.stitchItems().size(), 2);
    EXPECT_EQ(toastTexts().last(), u"✨ 已将长图拼图载入标注画布，开始涂鸦精修！"_qs);

    vm.copyStitchImage();
    settle();
    EXPECT_EQ(toastTexts().last(), u"✨ 已将拼接拼图复制到剪贴板，可直接 Ctrl+V 粘贴！"_qs);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), stitched);

    // Two saves without a wait, so that both are likely to want the same time in their name.
    vm.saveStitchImage();
    vm.saveStitchImage();
    settle();
    const QStringList saved = QDir(downloads).entryList({ u"Kelo_拼图_*.png"_qs }, QDir::Files);
    EXPECT_EQ(saved.size(), 2); // the same second never replaces the earlier file
    EXPECT_EQ(revealed.size(), 2);
    EXPECT_EQ(QImage(revealed.first()).size(), stitched);
    EXPECT_EQ(toastTexts().last(), u"✨ 拼图已成功保存至「下载」文件夹"_qs);
}

// Editor image.

TEST_F(ImageToolsViewModelWork, LoadingResetsTheEditingStateButKeepsToolAndStyle)
{
    vm.loadImage(source(u"a.png"_qs, picture(50, 40)));
    settle();
    ASSERT_EQ(vm.currentEditorImage().size(), QSize(50, 40));
    // From here to the step number, state is moved off its default, so that a reset can be told
    // from a value that was never changed.
    AnnotationElement box;
    vm.addAnnotation(box);
    vm.setActiveTool(EditorToolType::rectangle);
    vm.setSelectedColor(QColor(u"#00FF00"_qs));
    vm.setCropRect(QRectF(0, 0, 10, 10));
    vm.setIsCropModeActive(true);
    vm.setRotationAngle(90);
    vm.setIsFlippedH(true);
    vm.setZoomScale(2);
    vm.setNextStepNumber(5);

    // A file that is no picture must leave even the editing state alone; the reset belongs to a
    // load that succeeds.
    vm.loadImage(textFile(u"x.txt"_qs));
    settle();
    EXPECT_EQ(vm.annotations().size(), 1); // not an image: nothing changes
    EXPECT_TRUE(toastTexts().isEmpty());

    vm.loadImage(source(u"b.png"_qs, picture(20, 10)));
    settle();
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(20, 10));
    EXPECT_TRUE(vm.annotations().isEmpty());
    EXPECT_FALSE(vm.selectedAnnotationId());
    // Adding the annotation belonged to the previous image, so an undo must not bring it back on
    // the new one.
    EXPECT_TRUE(vm.undoStack().isEmpty());
    EXPECT_FALSE(vm.cropRect());
    EXPECT_FALSE(vm.isCropModeActive());
    EXPECT_EQ(vm.rotationAngle(), 0);
    EXPECT_FALSE(vm.isFlippedH());
    EXPECT_EQ(vm.zoomScale(), 1);
    EXPECT_EQ(vm.nextStepNumber(), 1);
    EXPECT_EQ(vm.activeTool(), EditorToolType::rectangle);
    EXPECT_EQ(vm.selectedColor(), QColor(u"#00FF00"_qs));
    // Both filter copies are made anew for the loaded image, without a filter tool having to be
    // chosen first.
    EXPECT_EQ(vm.mosaicBaseImage().size(), QSize(20, 10));
    EXPECT_EQ(vm.blurBaseImage().size(), QSize(20, 10));
    EXPECT_TRUE(toasts.isEmpty());
}

// A load that fails does not cancel an earlier one; an image taken while loads are on their way
// (a paste) stays over all of them.
TEST_F(ImageToolsViewModelWork, ALaterFailingLoadKeepsTheEarlierImageAndAPasteOutranksLoads)
{
    const QUrl a = source(u"a.png"_qs, picture(50, 40));
    vm.loadImage(a);
    // Started later and bound to fail. If starting a load were enough to outdate the one before
    // it, the picture from the first call would be lost.
    vm.loadImage(textFile(u"x.txt"_qs));
    settle();
    EXPECT_EQ(vm.currentImageURL(), a);
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(50, 40));

    vm.loadImage(source(u"b.png"_qs, picture(20, 10)));
    QGuiApplication::clipboard()->setImage(picture(16, 9));
    // The load of b.png began first and may still end after the paste, yet its 20 × 10 image must
    // not replace the pasted 16 × 9 one.
    vm.pasteEditorImageFromClipboard();
    settle();
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(16, 9));
    EXPECT_FALSE(vm.currentImageURL());
}

TEST_F(ImageToolsViewModelWork, FilterCopiesOfASupersededImageAreNeverPublished)
{
    vm.setCurrentEditorImage(picture(400, 300));
    vm.regenerateFilterBaseImages();
    // Swapped while the copies of the 400 × 300 image are on their way; should these arrive later,
    // their size would give them away.
    vm.setCurrentEditorImage(picture(20, 10));
    vm.regenerateFilterBaseImages();
    settle();
    EXPECT_EQ(vm.mosaicBaseImage().size(), QSize(20, 10));
    EXPECT_EQ(vm.blurBaseImage().size(), QSize(20, 10));

    vm.setCurrentEditorImage(QImage());
    // With a null image there is nothing to compute: the copies are dropped within the call and no
    // job starts.
    vm.regenerateFilterBaseImages();
    EXPECT_TRUE(vm.mosaicBaseImage().isNull());
    EXPECT_TRUE(vm.blurBaseImage().isNull());
    EXPECT_FALSE(vm.hasWorkInFlight());
}

TEST_F(ImageToolsViewModelWork, OnlyAFilterToolWithACopyMissingRegenerates)
{
    vm.setCurrentEditorImage(picture(20, 10));
    vm.setActiveTool(EditorToolType::select);
    // Setting the image or picking a tool without a filter starts no job; the copies are made when
    // a filter tool first needs them.
    EXPECT_FALSE(vm.hasWorkInFlight());
    vm.setActiveTool(EditorToolType::mosaic);
    EXPECT_TRUE(vm.hasWorkInFlight());
    settle();
    // Choosing the mosaic tool made the blur copy too, which is why the switch to blur that
    // follows has nothing to do.
    ASSERT_FALSE(vm.blurBaseImage().isNull());
    vm.setActiveTool(EditorToolType::blur);
    EXPECT_FALSE(vm.hasWorkInFlight());
}

TEST_F(ImageToolsViewModelWork, PastingCopyingAndSavingTheEditedImage)
{
    vm.copyEditedImage();
    vm.saveEditedImage();
    settle();
    EXPECT_EQ(toastTexts(), (QStringList { u"无可导出的图片内容"_qs, u"无可导出的图片内容"_qs }));
    toasts.clear();

    QGuiApplication::clipboard()->clear();
    vm.pasteEditorImageFromClipboard();
    // Pasting reads the clipboard within the call, so its message and its image can be checked
    // without settle().
    EXPECT_EQ(toastTexts(), QStringList { u"剪贴板中未发现有效图片"_qs });
    QGuiApplication::clipboard()->setImage(picture(16, 9));
    vm.pasteEditorImageFromClipboard();
    EXPECT_EQ(toastTexts().last(), u"已从剪贴板粘贴导入图片"_qs);
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(16, 9));
    settle();

    vm.setRotationAngle(90);
    // A quarter turn swaps the sides, 16 × 9 to 9 × 16. Copying and saving must give this rendered
    // size, not that of the image as pasted.
    EXPECT_EQ(vm.renderEditedImage().size(), QSize(9, 16));
    vm.copyEditedImage();
    settle();
    EXPECT_EQ(toastTexts().last(), u"✨ 已将精修标注图片复制到剪贴板，可直接 Ctrl+V 粘贴！"_qs);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(9, 16));

    vm.saveEditedImage();
    vm.saveEditedImage();
    settle();
    const QStringList saved
        = QDir(downloads).entryList({ u"Kelo_编辑图片_已编辑_*.png"_qs }, QDir::Files);
    // Two saves in a row make two files, so the later one does not overwrite the earlier.
    EXPECT_EQ(saved.size(), 2);
    EXPECT_EQ(toastTexts().last(), u"✨ 图片已成功保存至「下载」文件夹"_qs);
    ASSERT_EQ(revealed.size(), 2);
    EXPECT_EQ(QImage(revealed.first()).size(), QSize(9, 16));
}

TEST_F(ImageToolsViewModelWork, UnsavedWorkIsWhatQuittingWouldLose)
{
    EXPECT_TRUE(vm.unsavedWork().isEmpty());

    // A file loaded as it is loses nothing; a turn does, until it is saved.
    vm.loadImage(source(u"photo.png"_qs));
    settle();
    EXPECT_TRUE(vm.unsavedWork().isEmpty());
    // The turn alone counts as unsaved work, even though the pixels of the loaded image are
    // untouched.
    vm.setRotationAngle(90);
    EXPECT_EQ(vm.unsavedWork(), QStringList { u"编辑中的图片"_qs });
    vm.saveEditedImage();
    settle();
    EXPECT_TRUE(vm.unsavedWork().isEmpty());
    vm.setIsFlippedH(true);
    EXPECT_EQ(vm.unsavedWork(), QStringList { u"编辑中的图片"_qs });
    vm.setIsFlippedH(false);
    // The state is compared with the one that was saved. A mere mark for "changed" would still be
    // set after flipping there and back.
    EXPECT_TRUE(vm.unsavedWork().isEmpty()) << "back to what was saved";

    // Queued images until they are written; a stitch list until it is saved.
    vm.addBatchFiles({ source(u"a.png"_qs) });
    vm.addStitchImages({ source(u"b.png"_qs), source(u"c.png"_qs) });
    settle();
    // The batch queue is named before the stitch list, and the editor is absent because its state
    // is the saved one.
    EXPECT_EQ(vm.unsavedWork(), (QStringList { u"批量处理队列"_qs, u"拼图列表"_qs }));
    vm.startBatchProcessing();
    settle();
    vm.saveStitchImage();
    settle();
    EXPECT_TRUE(vm.unsavedWork().isEmpty()) << toastTexts().join(u'|').toStdString();
    // Saving covered a list of two images; with one of them removed, the list is no longer what
    // was saved.
    vm.removeStitchItem(vm.stitchItems().first().id);
    EXPECT_EQ(vm.unsavedWork(), QStringList { u"拼图列表"_qs });
}

// A hand-off into the editor asks before edits not saved are lost: confirmed it loads, cancelled
// the edited image stays; without such edits it loads at once.
TEST_F(ImageToolsViewModelWork, AHandOffAsksBeforeReplacingUnsavedEdits)
{
    QSignalSpy asked(&vm, &ImageToolsViewModel::editorHandOffChanged);
    // The editor is empty, so there is nothing to lose and no question.
    vm.handOffToEditor(source(u"first.png"_qs, picture(40, 30)));
    settle();
    EXPECT_FALSE(vm.isEditorHandOffAsked());
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(40, 30));

    vm.setRotationAngle(90);
    vm.handOffToEditor(source(u"second.png"_qs, picture(50, 20)));
    settle();
    EXPECT_TRUE(vm.isEditorHandOffAsked());
    // The size is that of the first image and not 30 × 40: the turn is kept as a separate state
    // and does not change the stored image.
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(40, 30));
    EXPECT_EQ(ImageToolsViewModel::editorHandOffQuestion().confirmTitle, u"替换"_qs);
    vm.cancelEditorHandOff();
    settle();
    EXPECT_FALSE(vm.isEditorHandOffAsked());
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(40, 30));
    // Cancelling must leave the edits in place as well as the image.
    EXPECT_EQ(vm.rotationAngle(), 90);

    // The batch's pencil and the stitch ask the same.
    vm.addBatchFiles({ source(u"queued.png"_qs, picture(60, 10)) });
    settle();
    vm.sendBatchItemToEditor(vm.batchItems().first().id);
    settle();
    EXPECT_TRUE(vm.isEditorHandOffAsked());
    vm.confirmEditorHandOff();
    settle();
    EXPECT_FALSE(vm.isEditorHandOffAsked());
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(60, 10));
    EXPECT_EQ(vm.selectedTab(), ImageToolTab::editor);
    // The confirmed image starts without the turn made on the one it replaced.
    EXPECT_EQ(vm.rotationAngle(), 0);

    vm.addStitchImages({ source(u"s.png"_qs) });
    settle();
    vm.setIsFlippedV(true);
    vm.sendStitchToEditor();
    settle();
    EXPECT_TRUE(vm.isEditorHandOffAsked());
    // The question is left open here, and until it is answered the stitched image stays out of the
    // editor.
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(60, 10));
    // The question went up, was cancelled, went up, was confirmed and went up again, so at least
    // four signals are due.
    EXPECT_GE(asked.count(), 4);
}

// A picture the decoder could not read whole is refused by the editor and the batch, with the
// reason; one past the tools' bound is refused from its header with the bound's words.
TEST_F(ImageToolsViewModelWork, CutShortOrTooLargePicturesAreErrors)
{
    QImage photo(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    }
    const QString cut = sources.filePath(u"cut.jpg"_qs);
    ASSERT_TRUE(photo.save(cut, "JPEG", 90));
    // Two thirds of the file are cut away. The header is left and still gives a size, but most of
    // the picture data is missing.
    ASSERT_TRUE(QFile::resize(cut, QFileInfo(cut).size() / 3));

    vm.loadImage(QUrl::fromLocalFile(cut));
    settle();
    EXPECT_TRUE(vm.currentEditorImage().isNull());
    ASSERT_FALSE(toasts.isEmpty());
    // The message ends in a reason in brackets, so only its beginning is compared here.
    EXPECT_TRUE(toasts.last().text.startsWith(u"无法读取此图片：cut.jpg（"_qs))
        << toasts.last().text.toStdString();
    EXPECT_EQ(toasts.last().kind, ToastKind::warning);

    vm.addBatchFiles({ QUrl::fromLocalFile(cut) });
    settle();
    // The queue accepts the cut file, unlike a text file; the damage is reported when the item is
    // converted.
    ASSERT_EQ(vm.batchItems().size(), 1);
    // The service is called directly, so that its error can be compared word for word and the
    // output goes to a known folder.
    const ImageProcessingService::BatchOutcome outcome
        = ImageProcessingService::shared().processBatchItem(
            vm.batchItems().first(), vm.batchOptions(), QUrl::fromLocalFile(sources.path()), 0);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error->description, u"图片文件不完整，只读到了一部分"_qs);
    // A refused picture must not leave a partly filled file behind.
    EXPECT_FALSE(QFileInfo::exists(sources.filePath(u"cut_optimized.jpg"_qs)));

    // Without its end marker alone, the photo is there whole: it converts, with every pixel.
    const QString unended = sources.filePath(u"unended.jpg"_qs);
    ASSERT_TRUE(photo.save(unended, "JPEG", 90));
    // Read before the file is shortened, as the reference for the pixel comparison. It comes from
    // the JPEG and not from photo, since JPEG is lossy.
    const QImage whole = QImage(unended).convertToFormat(QImage::Format_RGB32);
    // A JPEG ends with the two-byte marker FF D9, so taking off two bytes removes that marker and
    // no picture data.
    ASSERT_TRUE(QFile::resize(unended, QFileInfo(unended).size() - 2));
    BatchProcessOptions lossless = vm.batchOptions();
    // PNG is lossless, so the written file has to match the reference exactly, with no allowance
    // for a second lossy step.
    lossless.targetFormat = TargetImageFormat::png;
    ImageBatchItem unendedItem;
    unendedItem.fileURL = QUrl::fromLocalFile(unended);
    unendedItem.originalFormat = u"JPG"_qs;
    unendedItem.targetFormat = TargetImageFormat::png;
    const ImageProcessingService::BatchOutcome converted
        = ImageProcessingService::shared().processBatchItem(
            unendedItem, lossless, QUrl::fromLocalFile(sources.path()), 0);
    // GoogleTest evaluates the streamed text only when the check fails, so the error is not read
    // after a success.
    ASSERT_TRUE(converted.ok()) << converted.error->description.toStdString();
    EXPECT_EQ(
        QImage(converted.outputURL.toLocalFile()).convertToFormat(QImage::Format_RGB32), whole);

    // A PNG whose header declares 40000 × 100 pixels: refused before any decode.
    const QString wide = sources.filePath(u"wide.png"_qs);
    QFile file(wide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 40000 × 100 is 4,000,000 pixels, far fewer than the 8064 × 6048 photo that the editor
    // accepts, so it is the long side that is refused here and not the area.
    file.write(TestSupport::pngDeclaring(QSize(40000, 100)));
    file.close();
    ImageBatchItem item;
    item.fileURL = QUrl::fromLocalFile(wide);
    item.originalFormat = u"PNG"_qs;
    const ImageProcessingService::BatchOutcome refused
        = ImageProcessingService::shared().processBatchItem(
            item, vm.batchOptions(), QUrl::fromLocalFile(sources.path()), 0);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->description, ImageDecoder::boundProblem(QSize(40000, 100)));
    vm.loadImage(item.fileURL);
    settle();
    // The editor gives the same reason as the batch, set within its own message.
    EXPECT_TRUE(toasts.last().text.contains(ImageDecoder::boundProblem(QSize(40000, 100))));
}

TEST_F(ImageToolsViewModelWork, ASavedNameDropsOnlyTheLastExtension)
{
    vm.loadImage(source(u"screenshot.final.png"_qs));
    settle();
    vm.saveEditedImage();
    settle();
    ASSERT_EQ(revealed.size(), 1);
    // Only ".png" is cut off; "final" follows a dot too but belongs to the name, giving
    // "screenshot.final" with the suffix for edited images after it.
    EXPECT_TRUE(QFileInfo(revealed.first()).fileName().startsWith(u"screenshot.final_已编辑_"_qs))
        << revealed.first().toStdString();
}

} // namespace
