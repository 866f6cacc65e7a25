/*
 * Runs the batch image queue: adding files, processing them into a folder and handing them on to
 * the editor or the stitch tab. File work goes through m_work.run as a pair of callbacks, where
 * the first works on captured copies and the second applies the result to the model. A run starts
 * in startBatchProcessing, moves one item at a time through runBatchStep and ends in
 * finishBatchRun. Items are tracked by id, because the queue can change while a run is under way.
 */
#include "features/imagetools/ImageProcessingService.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "core/OutputFiles.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

#include <QDir>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

// Compares cleaned text, so "/a/./b.png" equals "/a/b.png". Cleaning does not resolve symbolic
// links, so a link and its target count as different files.
bool samePath(const QUrl &a, const QUrl &b)
{
    return QDir::cleanPath(RegularFile::localPath(a)) == QDir::cleanPath(RegularFile::localPath(b));
}

// Creates folder with its missing parents; the reason when it cannot.
std::optional<QString> createFolder(const QString &folder)
{
    std::error_code error;
    // The error_code overload reports a file system failure through error instead of throwing. The
    // status check after it also catches a path that gave no error yet is not a folder.
    std::filesystem::create_directories(
        std::filesystem::path(RegularFile::encodeName(folder).toStdString()), error);
    if (error || !RegularFile::status(folder).isDirectory)
        return error ? QString::fromStdString(error.message()) : QStringLiteral("不是文件夹");
    return std::nullopt;
}

} // namespace

int ImageToolsViewModel::batchIndex(const QUuid &id) const
{
    for (int index = 0; index < m_batchItems.size(); ++index) {
        if (m_batchItems.at(index).id == id)
            return index;
    }
    return -1;
}

// An id that has left the queue is ignored, so a result that arrives after its item was removed
// does no harm.
void ImageToolsViewModel::setBatchStatus(const QUuid &id, const BatchItemStatus &status)
{
    const int index = batchIndex(id);
    if (index < 0)
        return;
    m_batchItems[index].status = status;
    m_changes.publish(Batch);
}

void ImageToolsViewModel::addBatchFiles(const QList<QUrl> &urls, Completion done)
{
    struct Loaded
    {
        QList<std::pair<QUrl, ImageProcessingService::LoadedItem>> items;
        QStringList unreadable; // names
    };
    // The loader captures only the URL list, not the model; the queue is read and changed in the
    // second callback.
    m_work.run(
        this,
        [urls] {
            Loaded loaded;
            // An ordinary file that is no picture is skipped without a word; what is no
            // regular file (a FIFO, a device) is named, never read.
            for (const QUrl &url : urls) {
                if (auto item = ImageProcessingService::shared().loadBatchItem(url))
                    loaded.items.append({ url, *item });
                else if (const QString special = specialFileProblem(url); !special.isEmpty())
                    loaded.unreadable.append(
                        shownName(url) + QStringLiteral("（%1）").arg(special));
            }
            return loaded;
        },
        [this, done](const Loaded &loaded) {
            int added = 0;
            for (const auto &[url, info] : loaded.items) {
                const QUrl &candidate = url; // clang before 16 captures no structured binding
                // Checked against the growing queue, so a file listed twice in one call is added
                // once.
                const bool queued = std::any_of(m_batchItems.cbegin(), m_batchItems.cend(),
                    [&candidate](
                        const ImageBatchItem &item) { return samePath(item.fileURL, candidate); });
                if (queued)
                    continue;
                ImageBatchItem item;
                item.fileURL = url;
                item.originalName = shownName(url);
                item.originalFormat = info.format;
                item.originalDimensions = info.pixelSize;
                item.originalByteSize = info.byteSize;
                item.thumbnail = info.thumbnail;
                // Takes the target format set at the moment of adding.
                item.targetFormat = m_batchOptions.targetFormat;
                m_batchItems.append(item);
                ++added;
            }
            if (added > 0)
                m_changes.publish(Batch);
            const QString unreadable = loaded.unreadable.join(QStringLiteral("、"));
            const QString text = QStringLiteral("已成功添加 %1 张待处理图片").arg(added);
            // Three outcomes give a message: only unreadable files, a mix of both, or only
            // additions. If everything was skipped or already queued, no toast appears. With three
            // images loaded and one already queued, the toast says 2 while done receives 3.
            if (!loaded.unreadable.isEmpty() && added == 0)
                toast(QStringLiteral("无法读取图片，未加入批量处理：") + unreadable,
                    ToastKind::warning);
            else if (!loaded.unreadable.isEmpty())
                toast(text + QStringLiteral("；无法读取：") + unreadable, ToastKind::warning);
            else if (added > 0)
                toast(text);
            // Images already queued count as arrived: they are in the queue.
            if (done)
                done(int(loaded.items.size()));
            settleWork();
        });
}

void ImageToolsViewModel::removeBatchItem(const QUuid &id)
{
    const int before = int(m_batchItems.size());
    m_batchItems.removeIf([&id](const ImageBatchItem &item) { return item.id == id; });
    if (m_batchItems.size() != before)
        m_changes.publish(Batch);
}

void ImageToolsViewModel::startBatchProcessing()
{
    if (m_batchItems.isEmpty()) {
        toast(QStringLiteral("请先添加待处理的图片"), ToastKind::warning);
        return;
    }
    if (m_isProcessingBatch)
        return;
    const int count = int(m_batchItems.size());
    const QString downloads = UserFolders::downloadsFolder();
    QString folder;
    // A single image goes to the downloads folder even if a custom directory is set. Several
    // images use the custom directory, or else a new timestamped folder inside downloads.
    if (count == 1)
        folder = downloads;
    else if (m_batchOptions.customOutputDirectory)
        folder = RegularFile::localPath(*m_batchOptions.customOutputDirectory);
    else
        folder
            = QDir(downloads).filePath(QStringLiteral("批量图片_") + OutputFiles::timestampText());
    // Must be read before createFolder, since afterwards the folder exists either way.
    // finishBatchRun uses it to decide whether an empty folder may be removed.
    m_createdBatchFolder = !RegularFile::status(folder).exists;
    if (const auto reason = createFolder(folder)) {
        toast(QStringLiteral("无法创建输出文件夹：") + *reason, ToastKind::warning);
        return;
    }
    // Set only once the folder is ready, so a failed creation leaves the model free to start
    // again.
    setIsProcessingBatch(true);
    setBatchOverallProgress(0);
    const QUrl folderURL = RegularFile::fileUrl(folder);
    setLastExportFolderURL(folderURL);
    // The run works from this fixed id list. Images added later stay in the queue but are not part
    // of this run.
    QList<QUuid> ids;
    for (const ImageBatchItem &item : std::as_const(m_batchItems))
        ids.append(item.id);
    runBatchStep(ids, 0, folderURL, count == 1);
}

// Handles the item at position, then calls itself with the next position from the completion
// callback, so items are processed strictly one after another. Progress is measured against the
// original id count: with four ids, passing position 1 gives 2/4 = 0.5.
void ImageToolsViewModel::runBatchStep(
    const QList<QUuid> &ids, int position, const QUrl &folder, bool single)
{
    // Items removed during the run count as finished.
    while (position < ids.size() && batchIndex(ids.at(position)) < 0) {
        ++position;
        setBatchOverallProgress(double(position) / double(ids.size()));
    }
    if (position >= ids.size()) {
        finishBatchRun(ids, folder, single);
        return;
    }
    const QUuid id = ids.at(position);
    setBatchStatus(id, BatchItemStatus::processing(0.5));
    // The loop above has skipped missing ids, so this lookup finds the item. The copy lets the
    // work and its completion go on if the item is removed meanwhile.
    const ImageBatchItem item = m_batchItems.at(batchIndex(id));
    // Copied anew for each step, so an option changed during a run applies from the next item on.
    const BatchProcessOptions options = m_batchOptions;
    m_work.run(
        this,
        [item, options, folder, position] {
            return ImageProcessingService::shared().processBatchItem(
                item, options, folder, position);
        },
        [this, ids, position, folder, single, item](
            const ImageProcessingService::BatchOutcome &outcome) {
            if (outcome.ok())
                setBatchStatus(item.id,
                    BatchItemStatus::success(
                        outcome.outputURL, item.originalByteSize, outcome.outputSize));
            else
                setBatchStatus(item.id, BatchItemStatus::failed(outcome.error->description));
            setBatchOverallProgress(double(position + 1) / double(ids.size()));
            runBatchStep(ids, position + 1, folder, single);
        });
}

// Counts results from the statuses still in the queue, so removed items are neither successes nor
// failures. If all were removed, no toast is shown, but the flags are still reset and settleWork
// still runs.
void ImageToolsViewModel::finishBatchRun(const QList<QUuid> &ids, const QUrl &folder, bool single)
{
    int succeeded = 0;
    QStringList errors;
    QString firstOutput;
    for (const QUuid &id : ids) {
        const int index = batchIndex(id);
        if (index < 0)
            continue;
        const BatchItemStatus &status = m_batchItems.at(index).status;
        if (status.kind == BatchItemStatus::Kind::success) {
            // The post-increment makes this true for the first success only; that path is revealed
            // after a single-image run.
            if (succeeded++ == 0)
                firstOutput = RegularFile::localPath(status.outputURL);
        } else if (status.kind == BatchItemStatus::Kind::failed) {
            errors.append(status.error);
        }
    }
    setIsProcessingBatch(false);
    const QString path = RegularFile::localPath(folder);
    const QString folderName = OutputFiles::folderName(path);
    // A folder this run made and left empty goes again (rmdir keeps a folder with anything in it).
    if (succeeded == 0 && m_createdBatchFolder)
        ::rmdir(RegularFile::encodeName(path).constData());
    m_createdBatchFolder = false;
    // When nothing succeeded, the first error text is shown. In a mixed result the counts replace
    // it, for example 3 succeeded and 2 failed.
    if (!errors.isEmpty() && succeeded == 0) {
        toast(QStringLiteral("图片处理失败：") + errors.first(), ToastKind::warning);
    } else if (!errors.isEmpty()) {
        toast(QStringLiteral("批量处理完成：成功 %1 张，失败 %2 张，已保存至「%3」文件夹")
                  .arg(succeeded)
                  .arg(errors.size())
                  .arg(folderName),
            ToastKind::warning);
    } else if (succeeded > 0 && single) {
        toast(QStringLiteral("图片处理完成！已保存至「下载」文件夹"));
        reveal(firstOutput);
    } else if (succeeded > 0) {
        toast(QStringLiteral("批量处理完成！已保存至「%1」文件夹").arg(folderName));
    }
    settleWork();
}

// The folder of the latest run wins over the custom directory, and downloads is the fallback.
void ImageToolsViewModel::openBatchOutputFolder()
{
    QString folder = UserFolders::downloadsFolder();
    if (m_lastExportFolderURL)
        folder = RegularFile::localPath(*m_lastExportFolderURL);
    else if (m_batchOptions.customOutputDirectory)
        folder = RegularFile::localPath(*m_batchOptions.customOutputDirectory);
    // openFolder is a callback that may be unset, in which case nothing happens.
    if (openFolder)
        openFolder(folder);
}

void ImageToolsViewModel::sendBatchItemToEditor(const QUuid &id)
{
    const int index = batchIndex(id);
    if (index < 0)
        return;
    askBeforeHandOff({ m_batchItems.at(index).fileURL, {}, {}, true });
}

void ImageToolsViewModel::sendBatchToStitch()
{
    // Copies the URLs so that reading does not depend on the queue, which stays as it is.
    QList<QUrl> urls;
    for (const ImageBatchItem &item : std::as_const(m_batchItems))
        urls.append(item.fileURL);
    // The tab switches only when takeStitchImports returns true; settleWork runs in either case.
    m_work.run(
        this, [urls] { return readStitchImages(urls); },
        [this](const StitchImports &imports) {
            if (imports.made.isEmpty())
                toast(QStringLiteral("批量列表中无有效图片")
                        + (imports.unreadable.isEmpty() ? QString()
                                                        : QStringLiteral("：无法读取 ")
                                    + imports.unreadable.join(QStringLiteral("、"))),
                    ToastKind::warning);
            else if (takeStitchImports(imports, QStringLiteral("已将 %1 张图片导入拼图")))
                setSelectedTab(ImageToolTab::stitch);
            settleWork();
        });
}
