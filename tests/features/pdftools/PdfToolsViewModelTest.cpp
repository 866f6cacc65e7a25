/*
 * Drives the PDF tools' view model as its window would, with real files in a temporary folder and
 * results written to the Downloads folder. A call either refuses at once with a toast or starts
 * background work, so the tests wait for the work count to reach zero before they read results.
 * Outcomes come back through two callbacks, one for toasts and one for the path to reveal, which
 * the fixture records in lists. A tool needs its source loaded before it can run, which is why a
 * load and a wait come first in most tests. The written files are then opened again to check page
 * counts, sizes, rotation and names.
 */
#include "features/pdftools/PdfToolsViewModel.h"

#include "PdfFixtures.h"
#include "platform/UserFolders.h"
#include "platform/WorkerPool.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test a fresh view model, a temporary folder for sources and an absent Downloads
// folder. The source folder is declared before the view model, so it is destroyed after it.
class PdfToolsViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removes the folder itself and not just its contents. Tests count what is in Downloads
        // from zero, and one of them puts a plain file at this very path.
        QDir(downloads()).removeRecursively();
        viewModel = std::make_unique<PdfToolsViewModel>();
        // Both lists grow by one per toast. Many tests take a toast off without its kind, so the
        // lists can differ in length and only their ends correspond: read a kind with last() or
        // takeLast(), not by a toast's index.
        viewModel->onShowToast = [this](const QString &message, ToastKind kind) {
            toasts << message;
            kinds << kind;
        };
        viewModel->onReveal = [this](const QString &path) { revealed << path; };
    }

    static QString downloads() { return UserFolders::downloadsFolder(); }
    QStringList downloaded() const
    {
        return QDir(downloads()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Waits for the view model's count of running work to fall to zero. The result should be
    // asserted, since after a failed wait the lists and files checked next may still be changing.
    bool idle()
    {
        return TestSupport::waitFor([this] { return viewModel->workInFlight() == 0; });
    }
    // The default page of 200 by 300 matters to tests that measure output: at the default render
    // scale of 2 it becomes an image of 400 by 600 pixels.
    QUrl pdf(const QString &name, int pages, const QSizeF &size = QSizeF(200, 300))
    {
        return QUrl::fromLocalFile(PdfFixtures::makePdf(folder.path(), name, pages, size));
    }
    QUrl file(const QString &path) const { return QUrl::fromLocalFile(path); }

    QTemporaryDir folder;
    std::unique_ptr<PdfToolsViewModel> viewModel;
    QStringList toasts;
    QList<ToastKind> kinds;
    QStringList revealed;
};

} // namespace

TEST_F(PdfToolsViewModelTest, StartsFromTheDefaults)
{
    EXPECT_EQ(viewModel->selectedTab(), PdfToolTab::merge);
    EXPECT_EQ(viewModel->mergeOutputName(), QStringLiteral("合并文档"));
    EXPECT_EQ(viewModel->pdfRenderScale(), PdfRenderScale::retina);
    EXPECT_TRUE(viewModel->isWatermarkEnabled());
    EXPECT_EQ(viewModel->watermarkText(), QStringLiteral("内部绝密 严禁外传"));
    EXPECT_EQ(viewModel->gridCardSize(), 160);
    EXPECT_EQ(viewModel->watermarkAngle(), -30);
    EXPECT_TRUE(viewModel->mergeItems().isEmpty());
    EXPECT_TRUE(viewModel->splitPages().isEmpty());
    EXPECT_TRUE(viewModel->imageToPdfItems().isEmpty());
    EXPECT_EQ(viewModel->imageToPdfOutputName(), QStringLiteral("图片生成文档"));
}

// Covers what a merge list accepts: the extension is matched without regard to case, a name ending
// in .txt is refused even with ".pdf" inside it, and a file already listed is not added again.
TEST_F(PdfToolsViewModelTest, AddsUsablePdfsOnceInCallOrderAndMerges)
{
    const QUrl a = pdf(QStringLiteral("a.pdf"), 2);
    const QUrl b = pdf(QStringLiteral("B.PDF"), 3);
    const QUrl text
        = file(PdfFixtures::makeImage(folder.path(), QStringLiteral("a.pdf.txt"), QSize(2, 2)));
    // Refused before any work starts, so the toast can be read without waiting.
    viewModel->mergePdfs();
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("合并至少需要选择 2 个 PDF 文件"));
    EXPECT_EQ(kinds.takeLast(), ToastKind::warning);

    // One call per dropped file, as drops make them: applied in the order of the calls.
    viewModel->addMergeFiles({ a });
    // Only b is new and usable here: the text file has the wrong extension, a is already listed
    // and the last is damaged. The toast therefore counts one, and the next call, which adds
    // nothing, shows none.
    viewModel->addMergeFiles({ b, text, a, file(PdfFixtures::brokenPdf(folder.path())) });
    viewModel->addMergeFiles({ a });
    ASSERT_TRUE(idle());
    ASSERT_EQ(viewModel->mergeItems().size(), 2);
    EXPECT_EQ(viewModel->mergeItems()[0].fileName, QStringLiteral("a.pdf"));
    EXPECT_EQ(viewModel->mergeItems()[1].pageCount, 3);
    // The damaged file is left out without a word; each call that added one says so.
    EXPECT_EQ(toasts, QStringList({ "已添加 1 个待合并 PDF", "已添加 1 个待合并 PDF" }));
    EXPECT_EQ(kinds.last(), ToastKind::success);

    // Shows how little of a typed name is altered: the slash becomes "_" because it would
    // otherwise name a folder, while the outer spaces and the line break stay. The last "_" in the
    // expected prefix already belongs to the ending that is appended.
    viewModel->setMergeOutputName(QStringLiteral("  季度/报告\n  "));
    viewModel->mergePdfs();
    EXPECT_TRUE(viewModel->isMerging());
    viewModel->mergePdfs(); // ignored while running
    // Had the second call started a merge of its own, two paths would be revealed and two files
    // found in Downloads. One of each is expected, with 2 + 3 = 5 pages.
    ASSERT_TRUE(idle());
    EXPECT_FALSE(viewModel->isMerging());
    EXPECT_EQ(toasts.last(), QStringLiteral("PDF 合并成功！已保存至「下载」文件夹"));
    ASSERT_EQ(revealed.size(), 1);
    const QString name = QFileInfo(revealed.first()).fileName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("  季度_报告\n  _"))) << name.toStdString();
    EXPECT_EQ(PdfFixtures::pagesOf(revealed.first()).size(), 5);
    EXPECT_EQ(downloaded().size(), 1);

    // Removal goes by id and leaves one item, which brings back the refusal for fewer than two
    // files.
    viewModel->removeMergeItem(viewModel->mergeItems()[0].id);
    EXPECT_EQ(viewModel->mergeItems().size(), 1);
    viewModel->mergePdfs();
    EXPECT_EQ(toasts.last(), QStringLiteral("合并至少需要选择 2 个 PDF 文件"));
}

// PDFs named in Latin-1 and GBK bytes, handed in as the downloads page lists them (URLs that keep
// the bytes), are listed under their names as shown and merged whole.
TEST_F(PdfToolsViewModelTest, PdfsNamedInLatin1OrGbkAreListedAndMerged)
{
    QList<QUrl> urls;
    QList<QByteArray> natives;
    for (const auto &[name, pages] : { std::pair { QByteArray("r\xe9sum\xe9.pdf"), 2 },
             std::pair { QByteArray("\xd6\xd0\xce\xc4.pdf"), 3 } }) {
        // The file is made under a plain name and then renamed with the system call, because a
        // QString cannot carry these bytes unchanged. The rename also frees "made.pdf" for the
        // next round.
        const QString made = PdfFixtures::makePdf(folder.path(), QStringLiteral("made.pdf"), pages);
        const QByteArray native = QFile::encodeName(folder.path()) + '/' + name;
        ASSERT_EQ(::rename(QFile::encodeName(made).constData(), native.constData()), 0);
        natives << native;
        // Percent-encoding the raw bytes, with "/" left as it is, keeps them intact in the URL.
        // Going through a QString path would lose the bytes that are not valid UTF-8.
        urls << QUrl::fromEncoded("file://" + native.toPercentEncoding("/"));
    }
    viewModel->addMergeFiles(urls);
    ASSERT_TRUE(idle());
    ASSERT_EQ(viewModel->mergeItems().size(), 2) << toasts.join(u'|').toStdString();
    // The Latin-1 byte for "é" is not valid UTF-8 here, so each one is shown as the replacement
    // character. That shown name no longer leads to the file, so the page count, the size and the
    // merge below prove that the bytes were used to open it.
    EXPECT_EQ(viewModel->mergeItems()[0].fileName, QStringLiteral("r\uFFFDsum\uFFFD.pdf"));
    EXPECT_EQ(viewModel->mergeItems()[1].pageCount, 3);
    EXPECT_GT(viewModel->mergeItems()[1].fileSize, 0);

    viewModel->mergePdfs();
    ASSERT_TRUE(idle());
    EXPECT_EQ(toasts.last(), QStringLiteral("PDF 合并成功！已保存至「下载」文件夹"));
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(PdfFixtures::pagesOf(revealed.first()).size(), 5);
    for (const QByteArray &native : natives)
        ::unlink(native.constData()); // QTemporaryDir cannot remove what Qt cannot name
}

TEST_F(PdfToolsViewModelTest, AMergeThatCannotWriteSaysSoAndClearsItsFlag)
{
    viewModel->addMergeFiles({ pdf(QStringLiteral("a.pdf"), 1), pdf(QStringLiteral("b.pdf"), 1) });
    ASSERT_TRUE(idle());
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement. This works only because SetUp removed the folder and nothing has written to
    // Downloads since.
    QFile(downloads()).open(QIODevice::WriteOnly); // a Downloads that is a file
    viewModel->mergePdfs();
    ASSERT_TRUE(idle());
    // The busy flag must fall on failure too; left set, it would make later merges be ignored.
    EXPECT_FALSE(viewModel->isMerging());
    EXPECT_EQ(toasts.last(), QStringLiteral("合并失败: 路径不是文件夹，写入合并 PDF 文件失败"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    EXPECT_TRUE(revealed.isEmpty());
    // SetUp clears a folder, not a plain file, so this has to go here or the tests that follow
    // could not write to Downloads.
    QFile::remove(downloads());
}

TEST_F(PdfToolsViewModelTest, BuildsAPdfFromTheListedImages)
{
    const QString red
        = PdfFixtures::makeImage(folder.path(), QStringLiteral("r.PNG"), QSize(30, 20));
    const QString tif = PdfFixtures::makeImage(
        folder.path(), QStringLiteral("t.tif"), QSize(30, 20), Qt::red, "TIFF");
    const QString broken = PdfFixtures::brokenPdf(folder.path(), QStringLiteral("x.jpg"));
    const QString empty = QDir(folder.path()).filePath(QStringLiteral("empty.png"));
    // Creates a file of zero bytes, which has a picture's extension but nothing to read.
    QFile(empty).open(QIODevice::WriteOnly);
    viewModel->createPdfFromImages();
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("请至少添加一张待转换的图片"));
    // Starts at -1 so that a callback that never came can be told from one that reported zero.
    int arrived = -1;
    viewModel->addImageToPdfItems({ file(red), file(tif), file(broken), file(red), file(empty) },
        [&](int n) { arrived = n; });
    ASSERT_TRUE(idle());
    ASSERT_EQ(viewModel->imageToPdfItems().size(), 2);
    // The callback and the toast count different things. The callback counts files that arrived,
    // repeats included: r.PNG twice and x.jpg make 3. The toast counts new rows, which are 2.
    EXPECT_EQ(arrived, 3) << "r.PNG twice, listed once: the empty file did not arrive";
    EXPECT_EQ(viewModel->imageToPdfItems()[0].dimensions, QSizeF(30, 20));
    EXPECT_EQ(viewModel->imageToPdfItems()[1].dimensions, QSizeF(0, 0));
    // Only the header was read: the row of the file that is no picture says so at once.
    EXPECT_TRUE(viewModel->imageToPdfItems()[0].problem.isEmpty());
    EXPECT_EQ(viewModel->imageToPdfItems()[1].problem, QStringLiteral("无法解析图片"));
    // The .tif and the empty file are left out without a word.
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("已添加 2 张图片"));
    EXPECT_EQ(kinds.takeLast(), ToastKind::success);

    // No view asked for a thumbnail: the PDF is written without any. The file that is no
    // picture makes no page, and the toast names it.
    viewModel->createPdfFromImages();
    ASSERT_TRUE(idle());
    // One skipped picture is enough to turn the toast into a warning, although the PDF was written
    // and is revealed.
    EXPECT_EQ(toasts.last(),
        QStringLiteral(
            "PDF 已合成并保存至「下载」文件夹 (共 1 页)，但跳过了无法读取的图片: x.jpg"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_TRUE(QFileInfo(revealed.first()).fileName().startsWith(QStringLiteral("图片生成文档_")));
    const QList<PdfFixtures::PageFacts> pages = PdfFixtures::pagesOf(revealed.first());
    ASSERT_EQ(pages.size(), 1);
    // With the page size left at its default the page takes the picture's own measures, 30 by 20,
    // with no margin.
    EXPECT_EQ(pages[0].cropBox, QSizeF(30, 20));
    for (const ImageToPdfItem &item : viewModel->imageToPdfItems())
        EXPECT_FALSE(item.thumbnail);

    // Asked for, the readable one's thumbnail is made once; the unreadable one is not tried.
    QSignalSpy changes(viewModel.get(), &PdfToolsViewModel::imageToPdfChanged);
    // Both ids are asked for, but only the first row can gain a thumbnail, so the spy, connected
    // after the build, must count a single change.
    const QList<QUuid> ids { viewModel->imageToPdfItems()[0].id,
        viewModel->imageToPdfItems()[1].id };
    viewModel->requestImageThumbnails(ids);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(viewModel->imageToPdfItems()[0].thumbnail);
    EXPECT_EQ(viewModel->imageToPdfItems()[0].thumbnail->size(), QSize(30, 20));
    EXPECT_FALSE(viewModel->imageToPdfItems()[1].thumbnail);
    EXPECT_EQ(changes.size(), 1);
    viewModel->requestImageThumbnails(ids);
    // Checked without waiting: a repeated request must not start any work, as one row already has
    // its thumbnail and the other is known to be unreadable.
    EXPECT_EQ(viewModel->workInFlight(), 0);

    // Only x.jpg is left in the list, so no page can be made and the run fails as a whole instead
    // of writing an empty PDF.
    viewModel->removeImageToPdfItem(viewModel->imageToPdfItems()[0].id);
    viewModel->createPdfFromImages();
    ASSERT_TRUE(idle());
    EXPECT_EQ(toasts.last(), QStringLiteral("合成 PDF 失败: 未能成功从任何图片创建 PDF 页面"));
}

// A photo cut short is listed (its header is whole), but the build leaves it out: the toast
// names it, its row says why, and the PDF holds the others only.
TEST_F(PdfToolsViewModelTest, APhotoCutShortIsLeftOutOfThePdfAndItsRowSaysWhy)
{
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString whole = QDir(folder.path()).filePath(QStringLiteral("whole.jpg"));
    ASSERT_TRUE(photo.save(whole, "JPEG", 90));
    QFile source(whole);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QString cut = QDir(folder.path()).filePath(QStringLiteral("海边.jpg"));
    QFile cutFile(cut);
    ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
    // Two thirds of the bytes keep the JPEG header, which holds the dimensions, but lose the end
    // of the pixel data. Adding reads the header only and finds no problem; the build decodes the
    // pixels and does.
    cutFile.write(bytes.left(bytes.size() * 2 / 3));
    // Closing flushes the bytes to disk, so that the view model reads the cut file as intended and
    // not one shorter still.
    cutFile.close();

    viewModel->addImageToPdfItems({ file(cut), file(whole) });
    ASSERT_TRUE(idle());
    ASSERT_EQ(viewModel->imageToPdfItems().size(), 2);
    EXPECT_TRUE(viewModel->imageToPdfItems()[0].problem.isEmpty());
    viewModel->setImageToPdfPageSize(PdfPageSizeOption::a4Portrait);
    viewModel->createPdfFromImages();
    ASSERT_TRUE(idle());
    EXPECT_EQ(toasts.last(),
        QStringLiteral(
            "PDF 已合成并保存至「下载」文件夹 (共 1 页)，但跳过了无法读取的图片: 海边.jpg"));
    EXPECT_EQ(
        viewModel->imageToPdfItems()[0].problem, QStringLiteral("图片文件不完整，只读到了一部分"));
    EXPECT_TRUE(viewModel->imageToPdfItems()[1].problem.isEmpty());
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(PdfFixtures::pagesOf(revealed.first()).size(), 1);
}

// A FIFO named like a picture and a file gone are not taken, each named with why (the FIFO is
// never waited on); an SVG, an ordinary file of another kind, is left out without a message. The
// count handed back says nothing arrived.
TEST_F(PdfToolsViewModelTest, FilesWithNothingToReadAreNamedAndOtherKindsLeftOutSilently)
{
    // Opening a FIFO for reading blocks until something opens it for writing, and nothing here
    // does. If the file's type were not checked first, the work would hang and idle() would fail.
    const QString fifo = QDir(folder.path()).filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString svg = QDir(folder.path()).filePath(QStringLiteral("logo.svg"));
    QFile drawing(svg);
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    drawing.close();
    int arrived = -1;
    viewModel->addImageToPdfItems({ file(fifo) }, [&](int n) { arrived = n; });
    ASSERT_TRUE(idle());
    EXPECT_EQ(arrived, 0);
    EXPECT_TRUE(viewModel->imageToPdfItems().isEmpty());
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("未添加: pipe.jpg（不是普通文件）"));
    EXPECT_EQ(kinds.takeLast(), ToastKind::warning);

    arrived = -1;
    // The number of toasts is compared because silence is the expected result; looking at the last
    // toast would not show whether a new one had come.
    const qsizetype shown = toasts.size();
    viewModel->addImageToPdfItems({ file(svg) }, [&](int n) { arrived = n; });
    ASSERT_TRUE(idle());
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(toasts.size(), shown);

    // Several refused files share one toast, in the order they were given, each with its own
    // reason.
    viewModel->addImageToPdfItems(
        { file(QDir(folder.path()).filePath(QStringLiteral("gone.png"))), file(fifo) });
    ASSERT_TRUE(idle());
    EXPECT_EQ(toasts.takeLast(),
        QStringLiteral("未添加: gone.png（文件不存在）；pipe.jpg（不是普通文件）"));
    EXPECT_TRUE(viewModel->imageToPdfItems().isEmpty());
}

TEST_F(PdfToolsViewModelTest, SplitSourceShowsPlaceholdersThenThumbnailsWithoutTurningPages)
{
    // The extension alone decides this refusal: it comes at once, and the message speaks of the
    // format although the path does not exist.
    viewModel->loadSplitSource(file(QStringLiteral("/nowhere/a.txt")));
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("请选择有效的 .pdf 格式文件"));
    // The first page is given a rotation of 90 in the file itself, which allows the file's own
    // rotation to be told apart from a turn made by the user.
    const QUrl turned = file(PdfFixtures::rotatedCopy(
        PdfFixtures::makePdf(folder.path(), QStringLiteral("s0.pdf"), 10, QSizeF(200, 400)),
        QDir(folder.path()).filePath(QStringLiteral("s.pdf")), { { 0, 90 } }));
    viewModel->loadSplitSource(turned);
    // Waits for the source only, not for all work: the ten page entries, the selection and the
    // range text must be there as soon as the source is.
    ASSERT_TRUE(TestSupport::waitFor([this] { return viewModel->splitSourceItem().has_value(); }));
    EXPECT_EQ(viewModel->splitPages().size(), 10);
    EXPECT_EQ(viewModel->splitRangeText(), QStringLiteral("1-10"));
    EXPECT_TRUE(viewModel->isAllPagesSelected());
    ASSERT_TRUE(idle());
    EXPECT_FALSE(viewModel->isLoadingPages());
    const PdfPageItem first = viewModel->splitPages().first();
    // The item's rotation holds the user's turns only, so it stays 0 for a page the file already
    // turns by 90. Its size is likewise the unturned 200 by 400, while the thumbnail is drawn
    // turned and is therefore wider than high.
    EXPECT_EQ(first.rotation, 0);
    EXPECT_EQ(first.pageSize, QSizeF(200, 400));
    ASSERT_TRUE(first.thumbnail);
    EXPECT_GT(first.thumbnail->width(), first.thumbnail->height()); // shown as displayed

    // A second document loaded while the first still loads takes its place whole.
    viewModel->loadSplitSource(pdf(QStringLiteral("two.pdf"), 2));
    viewModel->loadSplitSource(pdf(QStringLiteral("one.pdf"), 1, QSizeF(100, 100)));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(TestSupport::settle());
    // The size of 100 by 100 identifies one.pdf, as two.pdf has the default size. Pages or
    // thumbnails of the replaced document arriving late must not show up in this list.
    ASSERT_EQ(viewModel->splitPages().size(), 1);
    EXPECT_EQ(viewModel->splitRangeText(), QStringLiteral("1"));
    EXPECT_EQ(viewModel->splitPages()[0].pageSize, QSizeF(100, 100));
    EXPECT_FALSE(viewModel->isLoadingPages());

    viewModel->loadSplitSource(file(PdfFixtures::brokenPdf(folder.path())));
    ASSERT_TRUE(idle());
    EXPECT_EQ(toasts.last(), QStringLiteral("无法读取此 PDF 的页面信息"));
    // A failed load leaves the document that was there in place, so the user does not lose it to a
    // bad choice.
    EXPECT_EQ(viewModel->splitSourceItem()->fileName, QStringLiteral("one.pdf"));
}

TEST_F(PdfToolsViewModelTest, SelectionRangeTextAndTurns)
{
    viewModel->loadSplitSource(pdf(QStringLiteral("s.pdf"), 8));
    ASSERT_TRUE(idle());
    // The "x" is skipped and the rest is applied, which selects 1, 2, 3, 5, 6 and 8. The range
    // text is rewritten only on request, so it still shows the full selection made by the load.
    viewModel->applyRangeText(QStringLiteral("1-3, 5,6, x, 8"));
    EXPECT_EQ(viewModel->splitRangeText(), QStringLiteral("1-8")); // the typed text is the view's
    viewModel->updateRangeTextFromSelection();
    EXPECT_EQ(viewModel->splitRangeText(), QStringLiteral("1-3, 5, 6, 8"));
    // An id that matches no page changes nothing.
    viewModel->togglePageSelection(QUuid::createUuid());
    EXPECT_EQ(viewModel->splitRangeText(), QStringLiteral("1-3, 5, 6, 8"));
    viewModel->selectOddPages();
    EXPECT_EQ(viewModel->splitRangeText(), QStringLiteral("1, 3, 5, 7"));
    viewModel->invertPageSelection();
    EXPECT_EQ(viewModel->splitRangeText(), QStringLiteral("2, 4, 6, 8"));
    viewModel->deselectAllPages();
    EXPECT_EQ(viewModel->splitRangeText(), QString());
    // With nothing selected there is nothing to turn, and no toast is shown either.
    viewModel->rotateSelectedPages(true);
    EXPECT_TRUE(toasts.isEmpty());

    const QUuid page = viewModel->splitPages()[4].id;
    // The flag gives the direction: false turns back by 90, and 0 - 90 is stored as 270. Four
    // turns forward add 360 and must end at 270 again, so the value stays within 0 to 270.
    viewModel->rotatePage(page, false);
    EXPECT_EQ(viewModel->splitPages()[4].rotation, 270);
    for (int i = 0; i < 4; ++i)
        viewModel->rotatePage(page, true);
    EXPECT_EQ(viewModel->splitPages()[4].rotation, 270);
    viewModel->togglePageSelection(viewModel->splitPages()[1].id);
    viewModel->togglePageSelection(page);
    // The fifth page goes from 270 + 90 = 360 to 0. Two pages are counted because the selection
    // was emptied above and then given pages 2 and 5.
    viewModel->rotateSelectedPages(true);
    EXPECT_EQ(toasts.last(), QStringLiteral("已旋转选中的 2 个页面"));
    EXPECT_EQ(viewModel->splitPages()[4].rotation, 0);
    EXPECT_EQ(viewModel->selectedPages().first().pageNumber, 2);
}

TEST_F(PdfToolsViewModelTest, SplitActionsRefuseAndReport)
{
    viewModel->runSplitAction();
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("请先选择一个待拆分的 PDF 文件"));
    viewModel->loadSplitSource(pdf(QStringLiteral("doc.v2.pdf"), 4));
    ASSERT_TRUE(idle());
    viewModel->setSplitAction(SplitAction::deleteSelected);
    // A fresh load selects every page, so this would exclude the whole document and is refused.
    viewModel->runSplitAction();
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("不能排除所有页面，请至少保留一页"));
    // Excluding nothing is allowed: the run writes a copy with all 4 pages. Extracting nothing,
    // tried next, is refused.
    viewModel->deselectAllPages();
    viewModel->runSplitAction();
    ASSERT_TRUE(idle());
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("已排除 0 页，保留 4 页并保存至「下载」文件夹"));
    viewModel->setSplitAction(SplitAction::extractSelected);
    viewModel->runSplitAction();
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("请先在网格中点击选择要操作的页面"));

    viewModel->applyRangeText(QStringLiteral("3"));
    viewModel->setSplitAction(SplitAction::splitSelectedEach);
    viewModel->runSplitAction();
    EXPECT_TRUE(viewModel->isSplitting());
    // Started while the first run is busy, so it is ignored without a toast or a second file.
    viewModel->runSplitAction();
    ASSERT_TRUE(idle());
    EXPECT_EQ(toasts.takeLast(),
        QStringLiteral("拆分成功！已生成 1 个单页 PDF 并保存至「")
            + QFileInfo(downloads()).fileName() + QStringLiteral("」"));
    // Only the last extension is dropped, so "doc.v2.pdf" keeps its "doc.v2", and page 3 is
    // written with three digits. A single page goes straight into Downloads, without a folder of
    // its own.
    EXPECT_TRUE(
        QFileInfo::exists(QDir(downloads()).filePath(QStringLiteral("doc.v2_第003页.pdf"))));

    viewModel->setSplitAction(SplitAction::exportSelectedImages);
    viewModel->runSplitAction();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(toasts.last().startsWith(
        QStringLiteral("导出成功！已将 1 张页面图片保存至「doc.v2_页面图片_")));
    EXPECT_EQ(QFileInfo(revealed.last()).fileName(), QStringLiteral("doc.v2_第003页.png"));
    // Three runs wrote something: the copy with all pages, the single page and the image. Refused
    // and ignored runs reveal nothing.
    EXPECT_EQ(revealed.size(), 3);
}

// A run started while the first screen's thumbnails are being drawn has the processor first:
// they wait for it and are all drawn once it is over.
TEST_F(PdfToolsViewModelTest, ThumbnailsWaitForARunAndFollowIt)
{
    // Forty pages are more than the first screen holds, so the test can also check that later
    // pages get no thumbnail unasked.
    viewModel->loadSplitSource(pdf(QStringLiteral("long.pdf"), 40));
    // The run needs a source, so this waits for it but not for the thumbnails, which must still be
    // outstanding when the run starts.
    ASSERT_TRUE(TestSupport::waitFor([this] { return viewModel->splitSourceItem().has_value(); }));
    viewModel->setSplitAction(SplitAction::extractSelected);
    viewModel->runSplitAction();
    bool drawnDuringTheRun = false;
    // The condition is also the probe: each time it is evaluated while the run is busy, it counts
    // the thumbnails present. A full first screen seen even once during the run is remembered and
    // fails the test.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        if (viewModel->isSplitting()) {
            const qsizetype drawn
                = std::count_if(viewModel->splitPages().cbegin(), viewModel->splitPages().cend(),
                    [](const PdfPageItem &page) { return page.thumbnail != nullptr; });
            drawnDuringTheRun = drawnDuringTheRun || drawn == PdfToolsViewModel::firstScreenPages;
        }
        return viewModel->workInFlight() == 0;
    }));
    EXPECT_FALSE(drawnDuringTheRun);
    EXPECT_TRUE(toasts.last().startsWith(QStringLiteral("提取成功！已将 40 个页面")));
    EXPECT_FALSE(viewModel->isLoadingPages());
    // Both sides are booleans: a page has a thumbnail exactly when its index is below the first
    // screen's count.
    for (qint64 i = 0; i < 40; ++i)
        EXPECT_EQ(viewModel->splitPages()[i].thumbnail != nullptr,
            i < PdfToolsViewModel::firstScreenPages)
            << i;
}

TEST_F(PdfToolsViewModelTest, ExportsPageImagesWithProgressInOrder)
{
    viewModel->exportPdfToImages();
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("请先选择一个 PDF 文件"));
    viewModel->loadPdfToImageSource(pdf(QStringLiteral("p.pdf"), 3, QSizeF(50, 50)));
    ASSERT_TRUE(idle());
    QList<double> seen;
    // Progress is recorded at every change signal, so the list holds the values a view would have
    // read. They must never go down, and must include one from the middle of the run.
    QObject::connect(viewModel.get(), &PdfToolsViewModel::pdfToImageChanged, viewModel.get(),
        [&] { seen << viewModel->imageConversionProgress(); });
    // Standard scale draws one pixel per point, so a page of 50 by 50 gives an image of the same
    // size.
    viewModel->setPdfRenderScale(PdfRenderScale::standard);
    viewModel->exportPdfToImages();
    viewModel->exportPdfToImages();
    ASSERT_TRUE(idle());
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_TRUE(std::is_sorted(seen.cbegin(), seen.cend()));
    EXPECT_TRUE(seen.contains(0.7)); // reported by the worker as the pages were drawn
    EXPECT_EQ(viewModel->imageConversionProgress(), 1);
    EXPECT_TRUE(toasts.last().startsWith(QStringLiteral("成功导出 3 张高清页面图片至「p_图片_")));
    EXPECT_EQ(QImage(revealed.last()).size(), QSize(50, 50));

    // The stitched image puts the three pages below each other: the width stays 50 and the height
    // becomes 3 × 50 = 150.
    viewModel->setPdfImageMode(PdfImageMode::stitchedLongImage);
    viewModel->setPdfImageFormat(PdfImageExportFormat::jpeg);
    viewModel->exportPdfToImages();
    ASSERT_TRUE(idle());
    EXPECT_EQ(toasts.last(), QStringLiteral("长图生成成功！已保存至「下载」文件夹"));
    EXPECT_EQ(QImage(revealed.last()).size(), QSize(50, 150));
    EXPECT_TRUE(revealed.last().endsWith(QStringLiteral(".jpg")));
}

TEST_F(PdfToolsViewModelTest, WatermarksTurnsAndLocksACopy)
{
    viewModel->applyWatermark();
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("请先选择一个待处理的 PDF 文件"));
    viewModel->loadWatermarkSource(file(QStringLiteral("/x/合同.doc")));
    EXPECT_EQ(toasts.takeLast(), QStringLiteral("请选择有效的 .pdf 格式文件"));
    viewModel->loadWatermarkSource(pdf(QStringLiteral("合同.pdf"), 2));
    ASSERT_TRUE(idle());
    viewModel->setPageRotationDegrees(270);
    // A password of spaces only counts as none: the result is read back below without a password
    // and shows its 2 pages.
    viewModel->setPdfPassword(QStringLiteral("   "));
    viewModel->applyWatermark();
    viewModel->applyWatermark();
    ASSERT_TRUE(idle());
    EXPECT_EQ(toasts.last(), QStringLiteral("处理成功！已保存至「下载」文件夹"));
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_TRUE(
        QFileInfo(revealed.first()).fileName().startsWith(QStringLiteral("合同_安全水印_")));
    const QList<PdfFixtures::PageFacts> pages = PdfFixtures::pagesOf(revealed.first());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].rotation, 270);

    viewModel->setPdfPassword(QStringLiteral("k"));
    viewModel->applyWatermark();
    ASSERT_TRUE(idle());
    // The same file is opened twice, with and without the password; the empty second result proves
    // that it is locked.
    EXPECT_EQ(PdfFixtures::pagesOf(revealed.last(), "k").size(), 2);
    EXPECT_TRUE(PdfFixtures::pagesOf(revealed.last()).isEmpty());
    // Both copies remain, so the second run did not write over the first, even if both fell within
    // the same second.
    EXPECT_EQ(downloaded().size(), 2);
}

TEST(PdfToolsNames, TypedNamesStayInTheirFolder)
{
    const QString tail = QStringLiteral("_20240305_142501.pdf");
    // A blank name falls back to the default. So does "..", because nothing is left of it once
    // leading dots are removed.
    EXPECT_EQ(
        PdfToolsViewModel::typedFileName(QStringLiteral("   "), QStringLiteral("合并文档"), tail),
        QStringLiteral("合并文档") + tail);
    EXPECT_EQ(PdfToolsViewModel::typedFileName(QStringLiteral(".."), QStringLiteral("d"), tail),
        QStringLiteral("d") + tail);
    // As typed, line breaks and tabs too, but for "/" and NUL, which no name holds, and leading
    // dots, which would hide the file.
    for (const auto &[typed, kept] : {
             std::pair { QStringLiteral("a/b\tc"), QStringLiteral("a_b\tc") },
             std::pair { QStringLiteral("季度\n报告\r"), QStringLiteral("季度\n报告\r") },
             std::pair {
                 QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("a_b") },
             std::pair { QStringLiteral("..隐藏"), QStringLiteral("隐藏") },
         }) {
        EXPECT_EQ(PdfToolsViewModel::typedFileName(typed, QStringLiteral("d"), tail), kept + tail)
            << typed.toStdString();
    }
    // Long names are shortened at the end of a whole character: a Chinese one, a letter with its
    // accent, a family of people joined by zero-width joiners, a flag.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // The units differ in length, both in bytes and in UTF-16 code units. The family takes 18
    // bytes (three emoji of 4 and two joiners of 3), the most of these, which is why it sets the
    // margin for the lower bound below.
    for (const QString &unit : { QStringLiteral("文"), QStringLiteral("e\u0301"), family,
             QStringLiteral("\U0001F1E8\U0001F1F3"), QStringLiteral("a") }) {
        // Three hundred units are too long even for "a". The limit is 255 - 6 = 249 bytes, and the
        // ending takes 20, which leaves 229: 76 characters of 3 bytes (228) fit, a 77th does not.
        const QString typed = unit.repeated(300);
        const QString name = PdfToolsViewModel::typedFileName(typed, QStringLiteral("d"), tail);
        SCOPED_TRACE(name.toStdString());
        EXPECT_LE(name.toUtf8().size(), 255 - 6) << "room for a free name's counter";
        // Guards against cutting too much: the name may fall short of the limit by less than one
        // family, so it has to be longer than 249 - 18 = 231 bytes.
        EXPECT_GT(name.toUtf8().size(), 255 - 6 - family.toUtf8().size());
        ASSERT_TRUE(name.endsWith(tail));
        const QString kept = name.chopped(tail.size());
        EXPECT_TRUE(typed.startsWith(kept));
        // Sizes here are UTF-16 code units, 8 for the family and 4 for the flag. A remainder would
        // mean that a unit was split, for example a flag cut down to half of its pair.
        EXPECT_EQ(kept.size() % unit.size(), 0) << "a whole number of characters";
    }
}

// A PDF named with 82 Chinese characters (246 bytes): every output of every tool, file or
// folder, gets a name within 255 bytes that ends on a whole character, and every run succeeds.
TEST_F(PdfToolsViewModelTest, EveryOutputOfALongNamedPdfGetsANameThatFits)
{
    QString base;
    // Consecutive code points from U+4E00 take 3 bytes each in UTF-8. With ".pdf" the source name
    // has 250 bytes, which is itself valid, but leaves no room for the endings that the tools add.
    for (int i = 0; i < 82; ++i)
        base += QChar(0x4E00 + i);
    const QUrl source = pdf(base + QStringLiteral(".pdf"), 3, QSizeF(40, 40));
    // Three tools load the same file side by side; each keeps its own source, so one wait covers
    // them all.
    viewModel->loadSplitSource(source);
    viewModel->loadPdfToImageSource(source);
    viewModel->loadWatermarkSource(source);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(viewModel->splitSourceItem());
    viewModel->applyRangeText(QStringLiteral("1-2"));
    for (const SplitAction action : { SplitAction::extractSelected, SplitAction::splitSelectedEach,
             SplitAction::deleteSelected, SplitAction::exportSelectedImages }) {
        viewModel->setSplitAction(action);
        viewModel->runSplitAction();
        ASSERT_TRUE(idle());
        EXPECT_EQ(kinds.last(), ToastKind::success) << toasts.last().toStdString();
    }
    viewModel->setPdfRenderScale(PdfRenderScale::standard);
    for (const PdfImageMode mode :
        { PdfImageMode::separateImages, PdfImageMode::stitchedLongImage }) {
        viewModel->setPdfImageMode(mode);
        viewModel->exportPdfToImages();
        ASSERT_TRUE(idle());
        EXPECT_EQ(kinds.last(), ToastKind::success) << toasts.last().toStdString();
    }
    viewModel->applyWatermark();
    ASSERT_TRUE(idle());
    EXPECT_EQ(kinds.last(), ToastKind::success) << toasts.last().toStdString();
    // Four split actions, two image exports and one watermark: seven runs, each revealing one
    // path.
    EXPECT_EQ(revealed.size(), 7);

    // The extract, the copy without pages 1-2, the long image and the watermarked copy in
    // Downloads; 2 single pages, 2 page images and 3 images in their folders.
    int files = 0;
    // Hidden entries are included, so a temporary file left behind would be found and would raise
    // the count.
    QDirIterator each(downloads(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
        QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QString name = QFileInfo(each.next()).fileName();
        const QByteArray bytes = QFile::encodeName(name);
        EXPECT_LE(bytes.size(), 255) << name.toStdString();
        // A name cut in the middle of a character would not survive this round trip, as the broken
        // bytes decode to a replacement character.
        EXPECT_EQ(QString::fromUtf8(bytes), name);
        EXPECT_TRUE(name.startsWith(base.left(60))) << name.toStdString();
        // Folders have their names checked like files but are not counted.
        files += QFileInfo(each.filePath()).isFile() ? 1 : 0;
    }
    EXPECT_EQ(files, 11);
}

// On a full disk (a file-size limit here) a run that writes nothing leaves no folder in
// Downloads, and its toast says the cause first.
TEST_F(PdfToolsViewModelTest, AFullDiskLeavesNoFolderAndSaysItsCauseFirst)
{
    // Sources are made and loaded before the limit is set, because the limit would stop the
    // fixtures from writing them as well.
    const QUrl source = pdf(QStringLiteral("doc.pdf"), 3, QSizeF(40, 40));
    viewModel->loadSplitSource(source);
    viewModel->loadPdfToImageSource(source);
    viewModel->addMergeFiles({ source, pdf(QStringLiteral("more.pdf"), 1) });
    ASSERT_TRUE(idle());
    // Downloads has to exist beforehand, so that finding it empty at the end says something about
    // the runs and not about a missing folder.
    ASSERT_TRUE(QDir().mkpath(downloads()));
    viewModel->applyRangeText(QStringLiteral("1-3"));
    const TestSupport::FileSizeLimit full(64);
    // The toast is built from the action, then the cause, then the step that failed. The cause is
    // the same in each row, while the step shows which writer gave up.
    const struct
    {
        SplitAction action;
        QString toast;
    } actions[] = {
        { SplitAction::splitSelectedEach,
            QStringLiteral("操作失败: 文件超出大小限制，保存拆分的单页 PDF 失败") },
        { SplitAction::exportSelectedImages,
            QStringLiteral("操作失败: 文件超出大小限制，写入图像数据失败") },
        { SplitAction::extractSelected,
            QStringLiteral("操作失败: 文件超出大小限制，保存提取的 PDF 失败") },
    };
    for (const auto &expected : actions) {
        viewModel->setSplitAction(expected.action);
        viewModel->runSplitAction();
        ASSERT_TRUE(idle());
        EXPECT_EQ(toasts.last(), expected.toast);
    }
    viewModel->exportPdfToImages();
    ASSERT_TRUE(idle());
    EXPECT_EQ(toasts.last(), QStringLiteral("导出图片失败: 文件超出大小限制，写入图像数据失败"));
    viewModel->mergePdfs();
    ASSERT_TRUE(idle());
    EXPECT_EQ(toasts.last(), QStringLiteral("合并失败: 文件超出大小限制，写入合并 PDF 文件失败"));
    EXPECT_TRUE(revealed.isEmpty());
    // The two actions that write into a folder of their own must remove it again when nothing
    // could be written.
    EXPECT_TRUE(TestSupport::namesIn(downloads()).isEmpty())
        << TestSupport::namesIn(downloads()).join(u' ').toStdString();
}

TEST_F(PdfToolsViewModelTest, AUsersTurnMadeBeforeTheThumbnailArrivesStays)
{
    // The first page already carries 270 from the file, so the user's turn and the file's rotation
    // can be seen to add up when the page is written.
    const QUrl turned = file(PdfFixtures::rotatedCopy(
        PdfFixtures::makePdf(folder.path(), QStringLiteral("s0.pdf"), 30, QSizeF(200, 400)),
        QDir(folder.path()).filePath(QStringLiteral("s.pdf")), { { 0, 270 } }));
    viewModel->loadSplitSource(turned);
    ASSERT_TRUE(TestSupport::waitFor([this] { return viewModel->splitSourceItem().has_value(); }));
    EXPECT_TRUE(viewModel->isLoadingPages());
    // Turns both ends of the document while loading is still under way, the first page to 90 and
    // the last to 270. An arriving thumbnail must fill in the picture without resetting these.
    viewModel->rotatePage(viewModel->splitPages()[0].id, true);
    viewModel->rotatePage(viewModel->splitPages()[29].id, false);
    // Indices count from zero, so this asks for the thirtieth page alone.
    viewModel->requestPageThumbnails(29, 29);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_EQ(viewModel->splitPages()[0].rotation, 90);
    EXPECT_EQ(viewModel->splitPages()[29].rotation, 270);
    EXPECT_TRUE(viewModel->splitPages()[29].thumbnail);
    EXPECT_EQ(viewModel->splitPages()[0].pageSize, QSizeF(200, 400));

    // Written with its own rotation plus the turn: 270 + 90.
    viewModel->setSplitAction(SplitAction::extractSelected);
    viewModel->applyRangeText(QStringLiteral("1"));
    viewModel->runSplitAction();
    ASSERT_TRUE(idle());
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(PdfFixtures::pagesOf(revealed.first()).value(0).rotation, 0);
}

TEST_F(PdfToolsViewModelTest, TheCountIsCheckedBeforeTheBusyFlag)
{
    viewModel->addMergeFiles({ pdf(QStringLiteral("a.pdf"), 1), pdf(QStringLiteral("b.pdf"), 1) });
    ASSERT_TRUE(idle());
    viewModel->mergePdfs();
    ASSERT_TRUE(viewModel->isMerging());
    // Shortens the list under a running merge. That merge goes on with the two files it was
    // started with and still reveals its result.
    viewModel->setMergeItems({ viewModel->mergeItems().first() });
    viewModel->mergePdfs();
    // If the busy flag were looked at first, this call would be ignored in silence and the toast
    // would not appear.
    EXPECT_EQ(toasts.last(), QStringLiteral("合并至少需要选择 2 个 PDF 文件"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(revealed.size(), 1);
}

TEST_F(PdfToolsViewModelTest, AOnePageDocumentExportsIntoDownloads)
{
    viewModel->loadPdfToImageSource(pdf(QStringLiteral("one.pdf"), 1, QSizeF(40, 40)));
    ASSERT_TRUE(idle());
    viewModel->exportPdfToImages();
    ASSERT_TRUE(idle());
    // With one page, no folder is made: the image lies directly in Downloads, and the toast
    // differs from the one for several pages.
    EXPECT_EQ(toasts.last(), QStringLiteral("页面图片导出成功！已保存至「下载」文件夹"));
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(
        QFileInfo(revealed.first()).absolutePath(), QFileInfo(downloads()).absoluteFilePath());
    // The render scale was left at its default of 2, so 40 by 40 becomes 80 by 80.
    EXPECT_EQ(QImage(revealed.first()).size(), QSize(80, 80));
}

// The window ending during a run of many page images (the view model goes): the run stops at its
// next page. The folder then holds the images already whole under their names and nothing hidden;
// ended before any page was whole, no empty folder is left.
TEST_F(PdfToolsViewModelTest, ARunCutShortByTheEndOfTheWindowKeepsWhatIsWhole)
{
    // Enough pages for the run to be still busy when the view model is destroyed.
    constexpr int kPages = 200;
    viewModel->loadPdfToImageSource(pdf(QStringLiteral("long.pdf"), kPages));
    ASSERT_TRUE(idle());
    const auto runFolders = [] {
        return QDir(downloads())
            .entryList({ QStringLiteral("long_图片_*") },
                QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // Starts an export, waits for the given condition and destroys the view model in the middle of
    // the run. The shared pool is then waited for, since only after that has the worker stopped
    // touching the folder. A new view model with the same source loaded leaves everything ready
    // for the next round.
    const auto endedWith = [&](const std::function<bool()> &before) {
        viewModel->exportPdfToImages();
        EXPECT_TRUE(before());
        viewModel.reset();
        WorkerPool::shared()->waitForDone();
        viewModel = std::make_unique<PdfToolsViewModel>();
        viewModel->onReveal = [](const QString &) {};
        viewModel->loadPdfToImageSource(pdf(QStringLiteral("long.pdf"), kPages));
        EXPECT_TRUE(idle());
    };

    // Ended once some pages are written: those are named, the rest never drawn.
    endedWith([&] {
        return TestSupport::waitFor([&] {
            const QStringList folders = runFolders();
            return !folders.isEmpty()
                && !TestSupport::namesIn(QDir(downloads()).filePath(folders.first())).isEmpty();
        });
    });
    ASSERT_EQ(runFolders().size(), 1);
    QDir run(QDir(downloads()).filePath(runFolders().first()));
    const QStringList kept = TestSupport::namesIn(run.path());
    ASSERT_FALSE(kept.isEmpty());
    // Fewer images than pages shows that the run really stopped early and did not finish in the
    // background.
    EXPECT_LT(kept.size(), kPages);
    for (const QString &name : kept) {
        EXPECT_TRUE(name.startsWith(QStringLiteral("long_第")) && name.endsWith(u".png"))
            << name.toStdString();
        // Each image is decoded and measured, 200 by 300 points at scale 2, so a name standing for
        // an unreadable file would fail.
        EXPECT_EQ(QImage(run.filePath(name)).size(), QSize(400, 600)) << name.toStdString();
    }
    // Clears the first round's folder, so that the loop below sees only what the second round
    // leaves.
    ASSERT_TRUE(run.removeRecursively());

    // Ended at once: a folder is left only if it holds a page whole.
    endedWith([] { return true; });
    // How far the worker gets here depends on timing. No folder at all is a valid outcome, and
    // then the loop has nothing to check.
    for (const QString &folder : runFolders()) {
        const QStringList names = TestSupport::namesIn(QDir(downloads()).filePath(folder));
        EXPECT_FALSE(names.isEmpty());
        for (const QString &name : names)
            EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
    }
}

// A PDF protected with qpdf is refused by every tool as a PDF whose pages cannot be read: its
// cause first where a message is shown, left out of a merge without one.
TEST_F(PdfToolsViewModelTest, AProtectedPdfIsRefusedWithItsCauseFirst)
{
    const QUrl plain = pdf(QStringLiteral("plain.pdf"), 4);
    const QUrl locked = file(PdfFixtures::lockedCopy(
        plain.toLocalFile(), QDir(folder.path()).filePath(QStringLiteral("手册.pdf")), "k3y"));
    // Loaded first so that the refused file has something to displace; the name checked below
    // shows that it does not.
    viewModel->loadSplitSource(plain);
    ASSERT_TRUE(idle());
    const QString refused = QStringLiteral("文件受密码保护，无法读取此 PDF 的页面信息");
    viewModel->loadSplitSource(locked);
    ASSERT_TRUE(idle());
    EXPECT_EQ(toasts.takeLast(), refused);
    EXPECT_EQ(kinds.takeLast(), ToastKind::warning);
    EXPECT_EQ(viewModel->splitSourceItem()->fileName, QStringLiteral("plain.pdf"));
    viewModel->loadPdfToImageSource(locked);
    viewModel->loadWatermarkSource(locked);
    ASSERT_TRUE(idle());
    // Both tools give the same text, so the comparison holds whichever finishes first.
    EXPECT_EQ(toasts, QStringList({ refused, refused }));
    EXPECT_FALSE(viewModel->pdfToImageSourceItem());
    EXPECT_FALSE(viewModel->watermarkSourceItem());

    toasts.clear();
    viewModel->addMergeFiles({ locked });
    ASSERT_TRUE(idle());
    EXPECT_TRUE(viewModel->mergeItems().isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
    // Of the three only the plain file counts; the locked and the damaged one are both passed
    // over, and the toast speaks of one file.
    viewModel->addMergeFiles({ locked, plain, file(PdfFixtures::brokenPdf(folder.path())) });
    ASSERT_TRUE(idle());
    ASSERT_EQ(viewModel->mergeItems().size(), 1);
    EXPECT_EQ(toasts, QStringList({ "已添加 1 个待合并 PDF" }));
}

// A merge names a file it leaves out: one gone by the time of the merge.
TEST_F(PdfToolsViewModelTest, AMergeNamesAFileGoneSinceItWasAdded)
{
    const QUrl a = pdf(QStringLiteral("a.pdf"), 1);
    const QUrl b = pdf(QStringLiteral("b.pdf"), 2);
    const QUrl c = pdf(QStringLiteral("c.pdf"), 1);
    viewModel->addMergeFiles({ a, b, c });
    ASSERT_TRUE(idle());
    ASSERT_EQ(viewModel->mergeItems().size(), 3);
    // The file is removed after it was listed with its page count, so the loss can come to light
    // only during the merge.
    QFile::remove(c.toLocalFile());
    viewModel->mergePdfs();
    ASSERT_TRUE(idle());
    ASSERT_EQ(revealed.size(), 1);
    // Pages from a and b only, 1 + 2 = 3. The merge goes on with what it can read, and the toast
    // becomes a warning.
    EXPECT_EQ(PdfFixtures::pagesOf(revealed.first()).size(), 3);
    EXPECT_EQ(toasts.last(), QStringLiteral("PDF 已合并，但跳过了无法读取的文件: c.pdf"));
    EXPECT_EQ(kinds.last(), ToastKind::warning);
}
