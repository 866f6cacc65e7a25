/*
 * Holds the state of four PDF tools (merge, images to PDF, split, PDF to images) and of the
 * watermark tool, and runs their work off the main thread. A public call checks the state, copies
 * what the run needs and hands a worker step to one of the runners; the completion step then
 * changes the fields, publishes the section concerned and shows a toast. File loads go through
 * runLoader, which applies their results in the order they were asked for. The split tool also
 * keeps a PageLoader, which draws page thumbnails batch by batch and gives way while a split run
 * is going. Runs write to the Downloads folder or a new folder under it.
 */
#include "features/pdftools/PdfToolsViewModel.h"

#include "core/OutputFiles.h"
#include "core/images/ImageExtensions.h"
#include "core/pdf/PdfPages.h"
#include "features/pdftools/PdfPageRanges.h"
#include "features/pdftools/PdfProcessingModule.h"
#include "platform/FileManager.h"
#include "platform/Preferences.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QThreadPool>

#include <mutex>

namespace PdfToolsDetail {

// Hands steps of a worker to the view model's thread while the view model lives: it closes the
// box when it goes, and steps already posted are dropped with it.
class MainThreadPost final
{
public:
    explicit MainThreadPost(QObject *target)
        : m_target(target)
    { }

    // Called from a worker. The step is only queued here, so it runs later from the target's event
    // loop and may touch the view model's fields.
    void post(std::function<void()> step)
    {
        // Held across the check and the posting: close() has to wait for a post in progress, so
        // the target cannot go away between the two.
        const std::lock_guard lock(m_mutex);
        if (m_target)
            QMetaObject::invokeMethod(m_target, std::move(step), Qt::QueuedConnection);
    }

    // Once this returns, no post is using the target and later ones do nothing. The destructor of
    // the target therefore has to call it before anything else is torn down.
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_target = nullptr;
    }

private:
    std::mutex m_mutex;
    // Null once closed; read and written under m_mutex only.
    QObject *m_target;
};

} // namespace PdfToolsDetail

namespace {

// The path of a file handed in, with the bytes of a name that is no UTF-8 (platform/RegularFile).
QString pdfInputPath(const QUrl &url)
{
    // The same conversion gives a run its paths and gives markLeftOutImages the paths to compare
    // with, so both have to keep using it or the marks find no row.
    return RegularFile::localPath(url);
}

// Its name as the user reads it.
QString pdfInputName(const QUrl &url)
{
    return RegularFile::displayText(QFileInfo(pdfInputPath(url)).fileName());
}

// The warning for a PDF whose pages could not be read, after its cause where that is known
// ("文件受密码保护，无法读取此 PDF 的页面信息").
QString unreadablePdfText(const PdfProcessingService::PdfFileInfo &info)
{
    const QString message = QStringLiteral("无法读取此 PDF 的页面信息");
    return info.problem.isEmpty() ? message : info.problem + QStringLiteral("，") + message;
}

// Looks at the last suffix only, in any case: "A.PDF" passes, "a.pdf.txt" does not. Whether the
// content is a PDF shows later, when the loader reports a page count.
bool hasPdfExtension(const QUrl &url)
{
    return QFileInfo(url.path()).suffix().toLower() == QLatin1String("pdf");
}

// The base of the outputs of a loaded document: its name without the last extension.
QString baseNameOf(const PdfFileItem &item)
{
    // "a.b.pdf" gives "a.b" and a name without a dot stays whole. ".pdf" gives an empty base,
    // which typedFileName replaces with its fallback.
    const qsizetype dot = item.fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? item.fileName.left(dot) : item.fileName;
}

// Makes a new id on each call, so loading a file again gives an item that no longer matches ids
// taken from the earlier one. The values are set by position and have to follow the order of the
// fields.
PdfFileItem fileItem(const QUrl &url, const PdfProcessingService::PdfFileInfo &info)
{
    return PdfFileItem { QUuid::createUuid(), url, pdfInputName(url), info.pageCount, info.fileSize,
        info.thumbnail };
}

// The names of files a tool did not take, each after the reason it holds for:
// "a.svg、b.gif（不支持此格式…）；c.jpg（不是普通文件）".
class Refusals
{
public:
    void add(const QString &reason, const QString &name)
    {
        // A linear search is enough for a handful of reasons, and it keeps them in the order they
        // first came up, with the names under each in order of arrival.
        for (auto &[known, names] : m_reasons) {
            if (known == reason) {
                names << name;
                return;
            }
        }
        m_reasons.append({ reason, { name } });
    }
    bool isEmpty() const { return m_reasons.isEmpty(); }
    QString text() const
    {
        QStringList parts;
        for (const auto &[reason, names] : m_reasons)
            parts << names.join(QStringLiteral("、")) + QStringLiteral("（") + reason
                    + QStringLiteral("）");
        return parts.join(QStringLiteral("；"));
    }

private:
    // A list of pairs and not a map, since a map would lose the order in which the reasons came.
    QList<std::pair<QString, QStringList>> m_reasons;
};

// The warning of a run that wrote only some of its outputs, as the image batch words it: pattern
// takes the files written, those not written, why, and the folder ("下载" for the Downloads
// folder itself).
QString partlyWrittenText(
    const QString &pattern, const PdfToolOutcome &outcome, const QString &folder)
{
    // The two counts are filled in first, then the reason and the folder in one call. That last
    // call replaces %3 and %4 in a single pass, so a "%4" inside the reason's own text is not
    // taken for a place to fill.
    return pattern.arg(outcome.files.size())
        .arg(outcome.unwritten)
        .arg(outcome.unwrittenReason, OutputFiles::folderName(folder));
}

// The longest side of a split page's thumbnail, in pixels.
constexpr int kPageThumbnailSide = 320;

} // namespace

// The page thumbnails of the split tool's document: the pages wanted (the latest request first)
// and the batch a worker renders; a worker is asked to stop through the flag. Main thread but for
// the flag and the path.
struct PdfToolsViewModel::PageLoader
{
    // Set when another document takes this one's place or the view model ends, and not cleared
    // again: a cancelled loader is given up, not restarted. Atomic because the worker reads it
    // while the main thread writes it.
    std::atomic_bool cancelled = false;
    // A split run of the document is under way: a batch stops at its next page and the rest wait
    // until the run is over, so that the run has the processor to itself.
    std::atomic_bool yielding = false;
    // Set once, right after the loader is made and before its first batch.
    QString path;
    // Zero-based page indices still waiting for a batch; those of the running batch have been
    // moved to rendering.
    QList<qint64> wanted;
    // The indices of the batch under way. While this is not empty no second batch starts, which is
    // what keeps the document below to one worker at a time.
    QList<qint64> rendering;
    // The document the thumbnails are drawn from, opened by the first batch and kept for the next
    // ones (opening a long document costs more than drawing a few of its pages). Only the batch
    // running touches it: one batch runs at a time.
    std::unique_ptr<PdfPages::Document> document;
};

const QStringList &PdfToolsViewModel::imageToPdfExtensions()
{
    // The everyday images less svg and gif, which the tool does not take.
    static const QStringList extensions = [] {
        // The entries have to be in lower case, since addImageToPdfItems compares them with a
        // lower-cased suffix.
        QStringList everyday = ImageExtensions::list(ImageExtensions::Reach::everyday);
        everyday.removeAll(QStringLiteral("svg"));
        everyday.removeAll(QStringLiteral("gif"));
        return everyday;
    }();
    return extensions;
}

// The post box is shared so that a worker can keep it after the view model is gone and still find
// it, closed.
PdfToolsViewModel::PdfToolsViewModel(QObject *parent)
    : QObject(parent)
    , m_post(std::make_shared<PdfToolsDetail::MainThreadPost>(this))
{
    // The default way to show a result; it is a plain callback member and can be replaced.
    onReveal = [](const QString &path) { FileManager::showWrittenItem(path); };
}

PdfToolsViewModel::~PdfToolsViewModel()
{
    // Comes first: from here on a worker that reports progress finds no target, however long its
    // run still takes.
    m_post->close();
    if (m_pageLoader)
        m_pageLoader->cancelled = true;
    // A run of many outputs still going (the window is ending) stops at its next page: what it
    // wrote whole keeps its name, and nothing hidden is left behind.
    *m_ending = true;
}

// Adds up the four runners. A further runner has to be added here, or its work goes uncounted.
int PdfToolsViewModel::workInFlight() const
{
    return m_loads.inFlight() + m_thumbnails.inFlight() + m_work.inFlight()
        + m_imageThumbnails.inFlight();
}

void PdfToolsViewModel::showToast(const QString &message, ToastKind kind) const
{
    if (onShowToast)
        onShowToast(message, kind);
}

// Shows only the first of the files, also for a run that wrote many. An empty list or an unset
// callback does nothing.
void PdfToolsViewModel::reveal(const QStringList &files) const
{
    if (!files.isEmpty() && onReveal)
        onReveal(files.first());
}

void PdfToolsViewModel::setSelectedTab(PdfToolTab tab)
{
    m_changes.set(m_selectedTab, tab, Tab);
}

// Runs work on a worker and then the step it returns, in the order of the calls and not of the
// finishes. If load 1 ends before load 0, its step is kept; when load 0 arrives, the loop runs
// step 0 and then step 1. So files added in two goes keep their order, and of two documents chosen
// for one tool the later choice wins.
void PdfToolsViewModel::runLoader(std::function<std::function<void()>()> work)
{
    // Taken before the worker starts, so the number follows the order of the calls.
    const quint64 ticket = m_nextLoadTicket++;
    m_loads.run(this, std::move(work), [this, ticket](const std::function<void()> &step) {
        // Stored even when the step is empty: a ticket that never turned up here would hold back
        // every later one.
        m_loadedSteps.insert(ticket, step);
        while (m_loadedSteps.contains(m_nextAppliedLoad)) {
            // The step is taken out and the counter moved on before it runs, so the bookkeeping is
            // already right if the step starts another load.
            const std::function<void()> next = m_loadedSteps.take(m_nextAppliedLoad++);
            if (next)
                next();
        }
    });
}

// Merge.

void PdfToolsViewModel::setMergeItems(const QList<PdfFileItem> &items)
{
    m_changes.set(m_mergeItems, items, Merge);
}

void PdfToolsViewModel::setMergeOutputName(const QString &name)
{
    m_changes.set(m_mergeOutputName, name, Merge);
}

// Keeps the names that end in .pdf, reads them on a worker and appends the readable ones on the
// main thread. With no such name nothing starts and nothing is said.
void PdfToolsViewModel::addMergeFiles(const QList<QUrl> &urls)
{
    QList<QUrl> pdfs;
    for (const QUrl &url : urls) {
        if (hasPdfExtension(url))
            pdfs << url;
    }
    if (pdfs.isEmpty())
        return;
    // The worker part uses only its copy of the urls; this is captured just to be passed on to the
    // step that runs on the main thread.
    runLoader([this, pdfs] {
        const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
        QList<PdfProcessingService::PdfFileInfo> infos;
        // Adds one entry per url, also when the module is not there, because the step below pairs
        // infos and pdfs by index.
        for (const QUrl &url : pdfs)
            infos << (pdf ? pdf->loadPdfFileItem(pdfInputPath(url))
                          : PdfProcessingService::PdfFileInfo());
        return std::function<void()>([this, pdfs, infos] {
            // A file that is no readable PDF (damaged, protected, gone) is left out without a
            // message.
            int added = 0;
            for (qsizetype i = 0; i < pdfs.size(); ++i) {
                const QString path = pdfs[i].path();
                // Checked as the results are applied, against the list as it stands then. That
                // covers items appended earlier in this loop, so a file given twice in one go is
                // added once.
                const bool listed = std::any_of(m_mergeItems.cbegin(), m_mergeItems.cend(),
                    [&](const PdfFileItem &item) { return item.fileURL.path() == path; });
                if (listed || infos[i].pageCount < 1)
                    continue;
                m_mergeItems.append(fileItem(pdfs[i], infos[i]));
                ++added;
            }
            // Nothing was appended, so there is nothing to publish or to announce.
            if (added == 0)
                return;
            m_changes.publish(Merge);
            showToast(QStringLiteral("已添加 ") + QString::number(added)
                + QStringLiteral(" 个待合并 PDF"));
        });
    });
}

void PdfToolsViewModel::removeMergeItem(const QUuid &id)
{
    // An id that is not in the list removes nothing and publishes nothing.
    if (m_mergeItems.removeIf([&](const PdfFileItem &item) { return item.id == id; }) > 0)
        m_changes.publish(Merge);
}

// Merges the listed files in list order into one document in the Downloads folder. A second call
// while a merge is running is ignored without a message.
void PdfToolsViewModel::mergePdfs()
{
    if (m_mergeItems.size() < 2) {
        showToast(QStringLiteral("合并至少需要选择 2 个 PDF 文件"), ToastKind::warning);
        return;
    }
    if (m_isMerging)
        return;
    // Set before the worker starts and cleared first in the completion, so that two merges never
    // overlap.
    m_changes.set(m_isMerging, true, Merge);
    // The paths are copied now; changes to the list during the run do not reach it.
    QStringList sources;
    for (const PdfFileItem &item : m_mergeItems)
        sources << pdfInputPath(item.fileURL);
    // The time goes into the tail and not into the typed part, so runs at different times under
    // one typed name get different file names.
    const QString fileName = typedFileName(m_mergeOutputName, defaultMergeOutputName,
        QLatin1Char('_') + OutputFiles::timestampText() + QStringLiteral(".pdf"));
    const QString folder = UserFolders::downloadsFolder();
    m_work.run(
        this,
        [sources, folder, fileName] {
            const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
            return pdf ? pdf->mergePdfs(sources, folder, fileName)
                       : PdfProcessingModule::unavailable();
        },
        [this](const PdfToolOutcome &outcome) {
            // Cleared before the outcome is looked at, so that a failed merge can be tried again
            // as well.
            m_changes.set(m_isMerging, false, Merge);
            if (!outcome.ok()) {
                showToast(
                    QStringLiteral("合并失败: ") + outcome.error->description, ToastKind::warning);
                return;
            }
            // A merge can succeed and still have left files out. These come back as source paths
            // and are shown by file name, in a warning instead of the plain success message.
            if (outcome.skipped.isEmpty()) {
                showToast(QStringLiteral("PDF 合并成功！已保存至「下载」文件夹"));
            } else {
                QStringList names;
                for (const QString &source : outcome.skipped)
                    names << RegularFile::displayText(QFileInfo(source).fileName());
                showToast(QStringLiteral("PDF 已合并，但跳过了无法读取的文件: ")
                        + names.join(QStringLiteral("、")),
                    ToastKind::warning);
            }
            reveal(outcome.files);
        });
}

// Images to PDF.

void PdfToolsViewModel::setImageToPdfItems(const QList<ImageToPdfItem> &items)
{
    m_changes.set(m_imageToPdfItems, items, ImageToPdf);
}

void PdfToolsViewModel::setImageToPdfPageSize(PdfPageSizeOption size)
{
    m_changes.set(m_imageToPdfPageSize, size, ImageToPdf);
}

void PdfToolsViewModel::setImageToPdfOutputName(const QString &name)
{
    m_changes.set(m_imageToPdfOutputName, name, ImageToPdf);
}

// done receives how many of the urls are in the list afterwards, newly added or there before. With
// no image among the urls it is called at once with 0; otherwise it is called later, when the
// load's step is applied.
void PdfToolsViewModel::addImageToPdfItems(const QList<QUrl> &urls, std::function<void(int)> done)
{
    // A file of another kind is left out without a message.
    QList<QUrl> images;
    for (const QUrl &url : urls) {
        if (imageToPdfExtensions().contains(QFileInfo(url.path()).suffix().toLower()))
            images << url;
    }
    if (images.isEmpty()) {
        if (done)
            done(0);
        return;
    }
    runLoader([this, images, done] {
        const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
        QList<PdfProcessingService::ImageFileInfo> infos;
        // As for the merge, one entry per url keeps the two lists in step.
        for (const QUrl &url : images)
            infos << (pdf ? pdf->loadImageItem(pdfInputPath(url))
                          : PdfProcessingService::ImageFileInfo());
        return std::function<void()>([this, images, infos, done] {
            Refusals refused;
            int added = 0;
            int arrived = 0; // added or listed already
            for (qsizetype i = 0; i < images.size(); ++i) {
                const QString path = images[i].path();
                // Compared by the url's path with the present list, so a repeat within the same
                // urls counts as listed too.
                const bool listed
                    = std::any_of(m_imageToPdfItems.cbegin(), m_imageToPdfItems.cend(),
                        [&](const ImageToPdfItem &item) { return item.fileURL.path() == path; });
                if (listed) {
                    ++arrived;
                    continue;
                }
                // Nothing to read: an empty file is left out without a message, what is no
                // regular file (a FIFO, a device) or is gone is named with why.
                if (infos[i].fileSize < 1) {
                    if (!infos[i].problem.isEmpty())
                        refused.add(infos[i].problem, pdfInputName(images[i]));
                    continue;
                }
                // The thumbnail starts out null and comes later through applyImageThumbnail. An
                // image that has a size but also a problem is still listed and carries the problem
                // with it.
                m_imageToPdfItems.append(
                    ImageToPdfItem { QUuid::createUuid(), images[i], pdfInputName(images[i]),
                        infos[i].dimensions, infos[i].fileSize, nullptr, infos[i].problem });
                ++added;
                ++arrived;
            }
            // Say one of three images is new, one is listed already and one is refused with a
            // reason: added is 1 and arrived is 2, the warning gives the count and the refusal,
            // and done gets 2. If all three were listed already, no toast appears and done gets 3.
            if (added > 0)
                m_changes.publish(ImageToPdf);
            const QString count
                = QStringLiteral("已添加 ") + QString::number(added) + QStringLiteral(" 张图片");
            if (!refused.isEmpty() && added > 0)
                showToast(
                    count + QStringLiteral("；未添加: ") + refused.text(), ToastKind::warning);
            else if (!refused.isEmpty())
                showToast(QStringLiteral("未添加: ") + refused.text(), ToastKind::warning);
            else if (added > 0)
                showToast(count);
            // Last, so that the callback finds the list already changed and published.
            if (done)
                done(arrived);
        });
    });
}

// Turns ids into rows for the thumbnail queue. Ids no longer in the list are passed over, as are
// images that have a thumbnail or a known problem, so a failed image is not tried again. The queue
// is told even when no row is left.
void PdfToolsViewModel::requestImageThumbnails(const QList<QUuid> &ids)
{
    QList<ImageThumbnailQueue::Row> rows;
    for (const QUuid &id : ids) {
        for (const ImageToPdfItem &item : std::as_const(m_imageToPdfItems)) {
            if (item.id == id && !item.thumbnail && item.problem.isEmpty())
                rows << ImageThumbnailQueue::Row { id, pdfInputPath(item.fileURL) };
        }
    }
    m_imageThumbnails.want(rows);
}

void PdfToolsViewModel::applyImageThumbnail(
    const QUuid &id, const PdfProcessingService::ImageThumbnail &made)
{
    // Looked up by id, not by position, since rows may have been moved or removed while the
    // thumbnail was drawn. If the row is gone the result is dropped.
    for (ImageToPdfItem &item : m_imageToPdfItems) {
        if (item.id == id) {
            item.thumbnail = made.thumbnail;
            // Stored together with the thumbnail, also when empty; a text here is what makes
            // requestImageThumbnails pass the image over.
            item.problem = made.problem;
            m_changes.publish(ImageToPdf);
            return;
        }
    }
}

void PdfToolsViewModel::removeImageToPdfItem(const QUuid &id)
{
    if (m_imageToPdfItems.removeIf([&](const ImageToPdfItem &item) { return item.id == id; }) > 0)
        m_changes.publish(ImageToPdf);
}

// Works as the merge does, but one image is enough. The paths and the page size are copied before
// the run, so later changes in the window do not affect it.
void PdfToolsViewModel::createPdfFromImages()
{
    if (m_imageToPdfItems.isEmpty()) {
        showToast(QStringLiteral("请至少添加一张待转换的图片"), ToastKind::warning);
        return;
    }
    if (m_isCreatingPdfFromImages)
        return;
    m_changes.set(m_isCreatingPdfFromImages, true, ImageToPdf);
    QStringList images;
    for (const ImageToPdfItem &item : m_imageToPdfItems)
        images << pdfInputPath(item.fileURL);
    const PdfPageSizeOption pageSize = m_imageToPdfPageSize;
    const QString fileName = typedFileName(m_imageToPdfOutputName, defaultImageToPdfOutputName,
        QLatin1Char('_') + OutputFiles::timestampText() + QStringLiteral(".pdf"));
    const QString folder = UserFolders::downloadsFolder();
    m_work.run(
        this,
        [images, pageSize, folder, fileName] {
            const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
            return pdf ? pdf->createPdfFromImages(images, pageSize, folder, fileName)
                       : PdfProcessingModule::unavailable();
        },
        [this](const PdfToolOutcome &outcome) {
            m_changes.set(m_isCreatingPdfFromImages, false, ImageToPdf);
            // Before the check for failure, so that images a failed run reports are marked in the
            // list as well.
            markLeftOutImages(outcome);
            if (!outcome.ok()) {
                showToast(QStringLiteral("合成 PDF 失败: ") + outcome.error->description,
                    ToastKind::warning);
                return;
            }
            if (outcome.skipped.isEmpty()) {
                showToast(QStringLiteral("PDF 合成成功！已保存至「下载」文件夹 (共 ")
                    + QString::number(outcome.pageCount) + QStringLiteral(" 页)"));
            } else {
                QStringList names;
                for (const QString &image : outcome.skipped)
                    names << RegularFile::displayText(QFileInfo(image).fileName());
                showToast(QStringLiteral("PDF 已合成并保存至「下载」文件夹 (共 ")
                        + QString::number(outcome.pageCount)
                        + QStringLiteral(" 页)，但跳过了无法读取的图片: ")
                        + names.join(QStringLiteral("、")),
                    ToastKind::warning);
            }
            reveal(outcome.files);
        });
}

// Puts the reason a run gave for leaving an image out on its row. Rows are found by path because
// the run knows no ids, and the change is published once at the end however many rows were marked.
void PdfToolsViewModel::markLeftOutImages(const PdfToolOutcome &outcome)
{
    bool marked = false;
    for (qsizetype i = 0; i < outcome.skipped.size(); ++i) {
        // The two lists run in parallel. value() gives an empty text where the problems are fewer,
        // and the row is then left as it is.
        const QString &problem = outcome.skippedProblems.value(i);
        for (ImageToPdfItem &item : m_imageToPdfItems) {
            // The last condition keeps a reason that is already shown from counting as a change.
            if (pdfInputPath(item.fileURL) == outcome.skipped[i] && !problem.isEmpty()
                && item.problem != problem) {
                item.problem = problem;
                marked = true;
            }
        }
    }
    if (marked)
        m_changes.publish(ImageToPdf);
}

// Single sources.

void PdfToolsViewModel::loadSinglePdfItem(const QUrl &url, SingleSource target)
{
    if (!hasPdfExtension(url)) {
        showToast(QStringLiteral("请选择有效的 .pdf 格式文件"), ToastKind::warning);
        return;
    }
    // The target travels with the step, so one loader serves both tools and the item is stored
    // only when the load's turn comes.
    runLoader([this, url, target] {
        const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
        const PdfProcessingService::PdfFileInfo info
            = pdf ? pdf->loadPdfFileItem(pdfInputPath(url)) : PdfProcessingService::PdfFileInfo();
        return std::function<void()>([this, url, target, info] {
            if (info.pageCount < 1) {
                showToast(unreadablePdfText(info), ToastKind::warning);
                return;
            }
            if (target == SingleSource::pdfToImage)
                m_changes.set(
                    m_pdfToImageSourceItem, std::optional(fileItem(url, info)), PdfToImage);
            else
                m_changes.set(m_watermarkSourceItem, std::optional(fileItem(url, info)), Watermark);
        });
    });
}

void PdfToolsViewModel::loadPdfToImageSource(const QUrl &url)
{
    loadSinglePdfItem(url, SingleSource::pdfToImage);
}

void PdfToolsViewModel::loadWatermarkSource(const QUrl &url)
{
    loadSinglePdfItem(url, SingleSource::watermark);
}

// Split: the document and its thumbnails.

void PdfToolsViewModel::setLoadingPages(bool loading)
{
    m_changes.set(m_isLoadingPages, loading, Split);
}

// Like loadSinglePdfItem, but the worker also reads the size of every page, so that the grid can
// be laid out before any thumbnail exists.
void PdfToolsViewModel::loadSplitSource(const QUrl &url)
{
    if (!hasPdfExtension(url)) {
        showToast(QStringLiteral("请选择有效的 .pdf 格式文件"), ToastKind::warning);
        return;
    }
    runLoader([this, url] {
        const QString path = pdfInputPath(url);
        const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
        const PdfProcessingService::PdfFileInfo info
            = pdf ? pdf->loadPdfFileItem(path) : PdfProcessingService::PdfFileInfo();
        // Every page's size before its own turn, read once here (qpdf reads no page content).
        QList<QSizeF> sizes;
        if (info.pageCount > 0) {
            const QList<PdfPages::PageGeometry> geometry = PdfPages::readGeometry(path);
            // The usual case: a geometry for each page, so the document need not be opened a
            // second time.
            if (geometry.size() >= info.pageCount) {
                for (qint64 i = 0; i < info.pageCount; ++i)
                    sizes << geometry[i].cropBox;
            } else {
                // Fewer geometries than pages: the rest are measured by opening the document. With
                // 10 pages and 7 geometries, indices 0 to 6 use their crop box and 7 to 9 ask the
                // document.
                const PdfPages::Document document(path);
                for (qint64 i = 0; i < info.pageCount; ++i) {
                    sizes << (i < geometry.size() ? geometry[i].cropBox
                                                  : document.displayedSize(int(i)));
                }
            }
        }
        return std::function<void()>(
            [this, url, info, sizes] { applyLoadedSplitSource(url, info, sizes); });
    });
}

void PdfToolsViewModel::applyLoadedSplitSource(
    const QUrl &url, const PdfProcessingService::PdfFileInfo &info, const QList<QSizeF> &pageSizes)
{
    // Returns before anything is changed, so a failed load leaves the earlier document, its
    // selection and its thumbnails as they were.
    if (info.pageCount < 1) {
        showToast(unreadablePdfText(info), ToastKind::warning);
        return;
    }
    m_splitSourceItem = fileItem(url, info);
    m_splitPages.clear();
    m_splitPages.reserve(info.pageCount);
    for (qint64 i = 0; i < info.pageCount; ++i) {
        // value() gives an invalid size beyond the end of the list. That counts as empty, as does
        // a page without area, and both get 595 by 842.
        const QSizeF size = pageSizes.value(i);
        // Set by position: the zero-based index, the page number one above it, no thumbnail yet,
        // the size, no rotation, and selected.
        m_splitPages.append(PdfPageItem { QUuid::createUuid(), i, i + 1, nullptr,
            size.isEmpty() ? QSizeF(595, 842) : size, 0, true });
    }
    // Each page starts out selected, so the range text is made from all the numbers and agrees
    // with the grid from the start.
    QList<qint64> numbers;
    for (const PdfPageItem &page : m_splitPages)
        numbers << page.pageNumber;
    m_splitRangeText = PdfPageRanges::format(numbers);
    // A batch of the old document may still be running. It keeps the old loader alive through its
    // own pointer, stops at its next page, and its results are dropped. The new document therefore
    // gets a loader of its own instead of a reset one.
    if (m_pageLoader)
        m_pageLoader->cancelled = true;
    m_pageLoader = std::make_shared<PageLoader>();
    m_pageLoader->path = pdfInputPath(url);
    m_changes.publish(Split);
    // Both ends are included, hence the minus one. A shorter document is handled by the clamping
    // in requestPageThumbnails.
    requestPageThumbnails(0, firstScreenPages - 1);
}

// Takes zero-based indices with both ends included and clamps them: -3 to 20 in a document of 8
// pages becomes 0 to 7. Without pages the last index is -1 and nothing is asked for.
void PdfToolsViewModel::requestPageThumbnails(qint64 firstIndex, qint64 lastIndex)
{
    if (!m_pageLoader || m_pageLoader->cancelled)
        return;
    firstIndex = std::max<qint64>(firstIndex, 0);
    lastIndex = std::min<qint64>(lastIndex, m_splitPages.size() - 1);
    QList<qint64> wanted;
    for (qint64 i = firstIndex; i <= lastIndex; ++i) {
        // Leaves out pages that are drawn already or in the running batch, which would otherwise
        // be drawn twice.
        if (!m_splitPages[i].thumbnail && !m_pageLoader->rendering.contains(i))
            wanted << i;
    }
    if (wanted.isEmpty())
        return;
    // The latest request first; what was asked for before follows, up to the backlog.
    for (qint64 index : std::as_const(m_pageLoader->wanted)) {
        // The backlog limits only what is carried over; the new request is taken whole even when
        // it is longer. Older pages beyond the limit are forgotten and come back when they are
        // asked for again.
        if (!wanted.contains(index) && wanted.size() < thumbnailBacklog)
            wanted << index;
    }
    m_pageLoader->wanted = wanted;
    setLoadingPages(true);
    renderWantedThumbnails();
}

// Starts the next batch if none is running, and its completion calls this again, so the chain goes
// on until nothing is wanted. Only then is the loading flag taken down.
void PdfToolsViewModel::renderWantedThumbnails()
{
    const std::shared_ptr<PageLoader> loader = m_pageLoader;
    // When yielding, the wanted pages stay where they are; the completion of the split run calls
    // this again.
    if (!loader || !loader->rendering.isEmpty() || loader->yielding)
        return;
    if (loader->wanted.isEmpty()) {
        setLoadingPages(false);
        return;
    }
    // A few pages per worker run: the first ones show soon, and each run is one update.
    constexpr qsizetype kBatch = 6;
    // With 8 pages wanted, 6 go into this batch and 2 into the next.
    const QList<qint64> batch = loader->wanted.mid(0, kBatch);
    loader->wanted.remove(0, batch.size());
    // Filled before the worker starts, so a request made meanwhile does not queue the same pages
    // again.
    loader->rendering = batch;
    const QString path = loader->path;
    m_thumbnails.run(
        this,
        [path, batch, loader] {
            QList<PdfThumbnail> thumbnails;
            // Opened on the worker, since opening is the slow part, and kept in the loader, which
            // the captured pointer holds alive even after another document has been chosen.
            if (!loader->document)
                loader->document = std::make_unique<PdfPages::Document>(path);
            const PdfPages::Document &document = *loader->document;
            for (qint64 index : batch) {
                // Checked between pages, so a page already begun is finished. Stopping leaves the
                // result shorter than the batch, and the completion reads from that length how far
                // it got.
                if (loader->cancelled || loader->yielding)
                    break;
                QImage image
                    = document.thumbnail(int(index), QSize(kPageThumbnailSide, kPageThumbnailSide));
                // A page that cannot be drawn adds a null entry, which keeps the results lined up
                // with the batch. It stays without a thumbnail and is tried again when next
                // requested.
                thumbnails << (image.isNull() ? PdfThumbnail()
                                              : std::make_shared<const QImage>(std::move(image)));
            }
            return thumbnails;
        },
        [this, batch, loader](const QList<PdfThumbnail> &thumbnails) {
            // Before the check below, so that the loader does not count as busy after its batch
            // has ended.
            loader->rendering.clear();
            // The indices belong to the loader's own document; put into the pages of another one
            // they would show the wrong pictures.
            if (loader != m_pageLoader || loader->cancelled)
                return;
            for (qsizetype i = 0; i < thumbnails.size(); ++i) {
                if (batch[i] < m_splitPages.size())
                    m_splitPages[batch[i]].thumbnail = thumbnails[i];
            }
            // The pages a run made the batch leave come first once it is over.
            loader->wanted = batch.mid(thumbnails.size()) + loader->wanted;
            m_changes.publish(Split);
            renderWantedThumbnails();
        });
}

// Split: selection, range text and rotation.

void PdfToolsViewModel::setSplitAction(SplitAction action)
{
    m_changes.set(m_splitAction, action, Split);
}

void PdfToolsViewModel::setSplitMode(SplitMode mode)
{
    m_changes.set(m_splitMode, mode, Split);
}

void PdfToolsViewModel::setSplitRangeText(const QString &text)
{
    m_changes.set(m_splitRangeText, text, Split);
}

void PdfToolsViewModel::setPreviewPageItem(const std::optional<PdfPageItem> &item)
{
    m_changes.set(m_previewPageItem, item, Split);
    // The previewed page goes to the front of the queue, unless its thumbnail is there already or
    // being drawn.
    if (item)
        requestPageThumbnails(item->pageIndex, item->pageIndex);
}

void PdfToolsViewModel::setGridCardSize(double size)
{
    m_changes.set(m_gridCardSize, size, Split);
}

qint64 PdfToolsViewModel::selectedPageCount() const
{
    return std::count_if(m_splitPages.cbegin(), m_splitPages.cend(),
        [](const PdfPageItem &page) { return page.isSelected; });
}

bool PdfToolsViewModel::isAllPagesSelected() const
{
    // Without the first test an empty document would count as fully selected, 0 being equal to 0.
    return !m_splitPages.isEmpty() && selectedPageCount() == m_splitPages.size();
}

QList<PdfPageItem> PdfToolsViewModel::selectedPages() const
{
    QList<PdfPageItem> pages;
    for (const PdfPageItem &page : m_splitPages) {
        if (page.isSelected)
            pages << page;
    }
    // Runs get the pages in document order, whatever order the list is in.
    std::stable_sort(pages.begin(), pages.end(),
        [](const PdfPageItem &a, const PdfPageItem &b) { return a.pageIndex < b.pageIndex; });
    return pages;
}

// Rewrites the range text from the selection, the opposite way to applyRangeText. It also
// publishes, which the selection methods below rely on: they change the flags and leave the rest
// to this call.
void PdfToolsViewModel::updateRangeTextFromSelection()
{
    QList<qint64> numbers;
    for (const PdfPageItem &page : m_splitPages) {
        if (page.isSelected)
            numbers << page.pageNumber;
    }
    m_splitRangeText = PdfPageRanges::format(numbers);
    m_changes.publish(Split);
}

void PdfToolsViewModel::togglePageSelection(const QUuid &id)
{
    for (PdfPageItem &page : m_splitPages) {
        if (page.id == id) {
            page.isSelected = !page.isSelected;
            updateRangeTextFromSelection();
            return;
        }
    }
}

void PdfToolsViewModel::setAllPagesSelected(bool selected)
{
    for (PdfPageItem &page : m_splitPages)
        page.isSelected = selected;
    updateRangeTextFromSelection();
}

void PdfToolsViewModel::invertPageSelection()
{
    for (PdfPageItem &page : m_splitPages)
        page.isSelected = !page.isSelected;
    updateRangeTextFromSelection();
}

void PdfToolsViewModel::selectOddPages()
{
    // Goes by the page number, which starts at 1, and not by the index: the first page counts as
    // odd.
    for (PdfPageItem &page : m_splitPages)
        page.isSelected = page.pageNumber % 2 == 1;
    updateRangeTextFromSelection();
}

void PdfToolsViewModel::selectEvenPages()
{
    for (PdfPageItem &page : m_splitPages)
        page.isSelected = page.pageNumber % 2 == 0;
    updateRangeTextFromSelection();
}

// Sets the selection from a range text. The stored text is left alone, so what the user is typing
// is not rewritten under the cursor. Pages not named in the text are deselected.
void PdfToolsViewModel::applyRangeText(const QString &text)
{
    if (m_splitPages.isEmpty())
        return;
    const QSet<qint64> pages = PdfPageRanges::parse(text, m_splitPages.size());
    for (PdfPageItem &page : m_splitPages)
        page.isSelected = pages.contains(page.pageNumber);
    m_changes.publish(Split);
}

void PdfToolsViewModel::rotatePage(const QUuid &id, bool clockwise)
{
    for (PdfPageItem &page : m_splitPages) {
        if (page.id == id) {
            // A turn to the left adds 270 instead of taking off 90, so the value stays within 0 to
            // 270: from 0 to the left gives 270, and from 270 to the right gives 360, which
            // becomes 0.
            page.rotation = (page.rotation + (clockwise ? 90 : 270)) % 360;
            m_changes.publish(Split);
            return;
        }
    }
}

void PdfToolsViewModel::rotateSelectedPages(bool clockwise)
{
    int count = 0;
    for (PdfPageItem &page : m_splitPages) {
        if (page.isSelected) {
            page.rotation = (page.rotation + (clockwise ? 90 : 270)) % 360;
            ++count;
        }
    }
    // Nothing selected: no page was turned, so there is neither an update nor a toast.
    if (count == 0)
        return;
    m_changes.publish(Split);
    showToast(QStringLiteral("已旋转选中的 ") + QString::number(count) + QStringLiteral(" 个页面"));
}

// Runs the chosen action on copies of the pages, so selection and rotation can go on changing
// meanwhile. The checks come first, then the folder is chosen, the thumbnails are put on hold and
// the worker is started; the completion lets the thumbnails go on, whatever the outcome.
void PdfToolsViewModel::runSplitAction()
{
    if (!m_splitSourceItem) {
        showToast(QStringLiteral("请先选择一个待拆分的 PDF 文件"), ToastKind::warning);
        return;
    }
    if (m_isSplitting)
        return;
    const QList<PdfPageItem> selected = selectedPages();
    const SplitAction action = m_splitAction;
    // Deleting with nothing selected is let through and counts as keeping all pages; the other
    // actions need at least one page.
    if (action != SplitAction::deleteSelected && selected.isEmpty()) {
        showToast(QStringLiteral("请先在网格中点击选择要操作的页面"), ToastKind::warning);
        return;
    }
    if (action == SplitAction::deleteSelected && selected.size() == m_splitPages.size()) {
        showToast(QStringLiteral("不能排除所有页面，请至少保留一页"), ToastKind::warning);
        return;
    }
    m_changes.set(m_isSplitting, true, Split);
    const QString baseName = baseNameOf(*m_splitSourceItem);
    const QString downloads = UserFolders::downloadsFolder();
    QString folder = downloads;
    // Two or more single pages get a folder of their own, while one alone goes straight to
    // Downloads. Page images get a folder even for a single page.
    if (action == SplitAction::splitSelectedEach && selected.size() >= 2) {
        folder = QDir(downloads).filePath(typedFileName(baseName, QStringLiteral("PDF"),
            QStringLiteral("_单页拆分_") + OutputFiles::timestampText()));
    } else if (action == SplitAction::exportSelectedImages) {
        folder = QDir(downloads).filePath(typedFileName(baseName, QStringLiteral("PDF"),
            QStringLiteral("_页面图片_") + OutputFiles::timestampText()));
    }
    const QString source = pdfInputPath(m_splitSourceItem->fileURL);
    // The whole list goes along with the selected pages, each page with its rotation, since a
    // deletion is about the pages that were not selected.
    const QList<PdfPageItem> all = m_splitPages;
    const qint64 selectedCount = selected.size();
    const qint64 pageCount = all.size();
    // Kept for the completion: another document may be loaded during the run, and the hold has to
    // be taken off the loader it was put on, not off whichever is current then.
    const std::shared_ptr<PageLoader> thumbnails = m_pageLoader;
    if (thumbnails)
        thumbnails->yielding = true;
    m_work.run(
        this,
        [source, action, selected, all, folder, baseName, ending = m_ending] {
            // The flag is shared and captured by pointer, so the worker can still read it after
            // the view model has set it and gone.
            const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
            return pdf ? pdf->processPages(source, action, selected, all, folder, baseName, *ending)
                       : PdfProcessingModule::unavailable();
        },
        [this, action, selectedCount, pageCount, folder, thumbnails](
            const PdfToolOutcome &outcome) {
            m_changes.set(m_isSplitting, false, Split);
            if (thumbnails) {
                // Has to come before the call below, which returns at once while the hold is on.
                thumbnails->yielding = false;
                renderWantedThumbnails();
            }
            if (!outcome.ok()) {
                showToast(
                    QStringLiteral("操作失败: ") + outcome.error->description, ToastKind::warning);
                return;
            }
            const QString written = QString::number(outcome.files.size());
            const QString folderName = QFileInfo(folder).fileName();
            // The run succeeded in part: the warning gives both counts and the reason, and the
            // files that were written are still shown.
            if (outcome.unwritten > 0) {
                showToast(
                    partlyWrittenText(action == SplitAction::exportSelectedImages
                            ? QStringLiteral(
                                "导出完成：成功 %1 张，失败 %2 张（%3），已保存至「%4」文件夹")
                            : QStringLiteral(
                                "拆分完成：成功 %1 个，失败 %2 个（%3），已保存至「%4」文件夹"),
                        outcome, folder),
                    ToastKind::warning);
                reveal(outcome.files);
                return;
            }
            // Extracting and deleting are reported in pages, counted before the run; the other two
            // in files written. Deleting 3 of 10 pages reports 3 left out and 7 kept.
            switch (action) {
            case SplitAction::extractSelected:
                showToast(QStringLiteral("提取成功！已将 ") + QString::number(selectedCount)
                    + QStringLiteral(" 个页面保存至「下载」文件夹"));
                break;
            case SplitAction::splitSelectedEach:
                showToast(QStringLiteral("拆分成功！已生成 ") + written
                    + QStringLiteral(" 个单页 PDF 并保存至「") + folderName + QStringLiteral("」"));
                break;
            case SplitAction::deleteSelected:
                showToast(QStringLiteral("已排除 ") + QString::number(selectedCount)
                    + QStringLiteral(" 页，保留 ") + QString::number(pageCount - selectedCount)
                    + QStringLiteral(" 页并保存至「下载」文件夹"));
                break;
            case SplitAction::exportSelectedImages:
                showToast(QStringLiteral("导出成功！已将 ") + written
                    + QStringLiteral(" 张页面图片保存至「") + folderName + QStringLiteral("」"));
                break;
            }
            reveal(outcome.files);
        });
}

// PDF to images.

void PdfToolsViewModel::setPdfImageMode(PdfImageMode mode)
{
    m_changes.set(m_pdfImageMode, mode, PdfToImage);
}

void PdfToolsViewModel::setPdfImageFormat(PdfImageExportFormat format)
{
    m_changes.set(m_pdfImageFormat, format, PdfToImage);
}

void PdfToolsViewModel::setPdfRenderScale(PdfRenderScale scale)
{
    m_changes.set(m_pdfRenderScale, scale, PdfToImage);
}

void PdfToolsViewModel::updateImageConversionProgress(double fraction)
{
    m_changes.set(m_imageConversionProgress, fraction, PdfToImage);
}

// Exports the document as one long image or as an image per page. Progress comes back while the
// worker runs, through the post box and not through the runner's completion.
void PdfToolsViewModel::exportPdfToImages()
{
    if (!m_pdfToImageSourceItem) {
        showToast(QStringLiteral("请先选择一个 PDF 文件"), ToastKind::warning);
        return;
    }
    if (m_isConvertingToImage)
        return;
    // The flag and the progress are set together and published once, so the window never shows a
    // new run with the old run's progress.
    m_isConvertingToImage = true;
    m_imageConversionProgress = 0;
    m_changes.publish(PdfToImage);
    const QString baseName = baseNameOf(*m_pdfToImageSourceItem);
    const PdfImageMode mode = m_pdfImageMode;
    const PdfImageExportFormat format = m_pdfImageFormat;
    const double scale = PdfToolEnums::rawValue(m_pdfRenderScale);
    const QString downloads = UserFolders::downloadsFolder();
    QString folder = downloads;
    // Only several separate images get a folder of their own; a long image or a document of one
    // page goes straight to Downloads.
    if (mode == PdfImageMode::separateImages && m_pdfToImageSourceItem->pageCount > 1) {
        folder = QDir(downloads).filePath(typedFileName(baseName, QStringLiteral("PDF"),
            QStringLiteral("_图片_") + OutputFiles::timestampText()));
    }
    const QString source = pdfInputPath(m_pdfToImageSourceItem->fileURL);
    // Copied out of the member so that the worker need not reach through this, which may be gone
    // by the time it reports.
    const std::shared_ptr<PdfToolsDetail::MainThreadPost> post = m_post;
    m_work.run(
        this,
        [this, source, mode, format, folder, baseName, scale, post, ending = m_ending] {
            const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
            if (!pdf)
                return PdfProcessingModule::unavailable();
            return pdf->makeLongImage(
                source, mode, format, folder, baseName,
                [this, post](double fraction) {
                    // Runs on the worker, where this is only carried along. It is used inside the
                    // posted step, on the view model's own thread, and the step is dropped when
                    // the box is closed.
                    post->post([this, fraction] { updateImageConversionProgress(fraction); });
                },
                scale, *ending);
        },
        [this, mode, folder](const PdfToolOutcome &outcome) {
            m_isConvertingToImage = false;
            // The progress is set to 1 on success only; after a failure it stays where it was.
            if (!outcome.ok()) {
                m_changes.publish(PdfToImage);
                showToast(QStringLiteral("导出图片失败: ") + outcome.error->description,
                    ToastKind::warning);
                return;
            }
            m_imageConversionProgress = 1;
            m_changes.publish(PdfToImage);
            const qsizetype written = outcome.files.size();
            // The order of the tests matters: a partial result is reported as such in either mode,
            // before the wordings for full success.
            if (outcome.unwritten > 0)
                showToast(partlyWrittenText(
                              QStringLiteral(
                                  "导出完成：成功 %1 张，失败 %2 张（%3），已保存至「%4」文件夹"),
                              outcome, folder),
                    ToastKind::warning);
            else if (mode == PdfImageMode::stitchedLongImage)
                showToast(QStringLiteral("长图生成成功！已保存至「下载」文件夹"));
            else if (written == 1)
                showToast(QStringLiteral("页面图片导出成功！已保存至「下载」文件夹"));
            else
                showToast(QStringLiteral("成功导出 ") + QString::number(written)
                    + QStringLiteral(" 张高清页面图片至「") + QFileInfo(folder).fileName()
                    + QStringLiteral("」文件夹"));
            reveal(outcome.files);
        });
}

// Watermark and protection.

void PdfToolsViewModel::setWatermarkText(const QString &text)
{
    m_changes.set(m_watermarkText, text, Watermark);
}

void PdfToolsViewModel::setWatermarkEnabled(bool enabled)
{
    m_changes.set(m_isWatermarkEnabled, enabled, Watermark);
}

void PdfToolsViewModel::setWatermarkLayout(WatermarkLayout layout)
{
    m_changes.set(m_watermarkLayout, layout, Watermark);
}

void PdfToolsViewModel::setWatermarkOpacity(double opacity)
{
    m_changes.set(m_watermarkOpacity, opacity, Watermark);
}

void PdfToolsViewModel::setWatermarkAngle(double angle)
{
    m_changes.set(m_watermarkAngle, angle, Watermark);
}

void PdfToolsViewModel::setWatermarkFontSize(double size)
{
    m_changes.set(m_watermarkFontSize, size, Watermark);
}

void PdfToolsViewModel::setWatermarkColor(WatermarkColor color)
{
    m_changes.set(m_watermarkColor, color, Watermark);
}

void PdfToolsViewModel::setPageRotationDegrees(int degrees)
{
    m_changes.set(m_pageRotationDegrees, degrees, Watermark);
}

void PdfToolsViewModel::setPdfPassword(const QString &password)
{
    m_changes.set(m_pdfPassword, password, Watermark);
}

// Applies the watermark, page rotation and password in one run. The settings are gathered into a
// value that the worker copies, so moving a control meanwhile does not change the run.
void PdfToolsViewModel::applyWatermark()
{
    if (!m_watermarkSourceItem) {
        showToast(QStringLiteral("请先选择一个待处理的 PDF 文件"), ToastKind::warning);
        return;
    }
    if (m_isApplyingWatermark)
        return;
    m_changes.set(m_isApplyingWatermark, true, Watermark);
    const QString fileName
        = typedFileName(baseNameOf(*m_watermarkSourceItem), QStringLiteral("PDF"),
            QStringLiteral("_安全水印_") + OutputFiles::timestampText() + QStringLiteral(".pdf"));
    PdfProcessingService::WatermarkSettings settings;
    settings.text = m_watermarkText;
    settings.enabled = m_isWatermarkEnabled;
    settings.layout = m_watermarkLayout;
    settings.opacity = m_watermarkOpacity;
    settings.angle = m_watermarkAngle;
    settings.fontSize = m_watermarkFontSize;
    settings.color = m_watermarkColor;
    settings.rotationDegrees = m_pageRotationDegrees;
    // A password of blanks only counts as none and the setting is left unset. Any other is passed
    // on exactly as typed, spaces at its ends included.
    if (!m_pdfPassword.trimmed().isEmpty())
        settings.password = m_pdfPassword;
    const QString source = pdfInputPath(m_watermarkSourceItem->fileURL);
    const QString folder = UserFolders::downloadsFolder();
    m_work.run(
        this,
        [source, folder, fileName, settings] {
            const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
            return pdf ? pdf->renderWatermarkedPdf(source, folder, fileName, settings)
                       : PdfProcessingModule::unavailable();
        },
        [this](const PdfToolOutcome &outcome) {
            m_changes.set(m_isApplyingWatermark, false, Watermark);
            if (!outcome.ok()) {
                showToast(
                    QStringLiteral("处理失败: ") + outcome.error->description, ToastKind::warning);
                return;
            }
            showToast(QStringLiteral("处理成功！已保存至「下载」文件夹"));
            reveal(outcome.files);
        });
}

// File dialogs.

QString PdfToolsViewModel::fileDialogFolder() const
{
    // The remembered folder is used only while it still exists as a folder. If it was removed or
    // its drive is not there, Downloads is used and the preference stays, so it works again once
    // the folder is back.
    const std::optional<QString> last = Preferences::shared().string(dialogFolderKey);
    if (last && QFileInfo(*last).isDir())
        return *last;
    return UserFolders::downloadsFolder();
}

void PdfToolsViewModel::rememberPickedFile(const QString &path)
{
    // Keeps the folder and not the file: "/a/b/c.pdf" is stored as "/a/b".
    Preferences::shared().set(dialogFolderKey, QFileInfo(path).absolutePath());
}

// Names.

QString PdfToolsViewModel::typedFileName(
    const QString &typed, const QString &fallback, const QString &tail)
{
    // Kept as typed, line breaks and tabs too, but for what no file name can hold.
    QString name = typed.trimmed().isEmpty() ? fallback : typed;
    // Replaced one for one: "a/b" becomes "a_b", so a typed name cannot lead into another folder.
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QChar(0))
            c = QLatin1Char('_');
    }
    // These two stand for folders and not for files. The fallback put in here no longer passes the
    // loop above, so callers have to give one that is a valid name.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name = fallback;
    // The tail is handed over apart from the name, so that the time and the extension are not
    // mixed up with the typed part.
    return OutputFiles::fittedName(name, tail);
}
