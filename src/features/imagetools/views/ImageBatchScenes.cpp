/*
 * Puts the batch page's view model into named demo states. setUp() first runs leave(), so a scene
 * starts from an idle run and default options, then changes the items already queued and writes
 * them back. leave() does not touch the queue itself, so items stay until a later setUp() or the
 * caller replaces them.
 */
#include "features/imagetools/views/ImageBatchScenes.h"

#include "features/imagetools/ImageToolsViewModel.h"

namespace ImageBatchScenes {

QStringList names()
{
    return { QStringLiteral("batch-empty"), QStringLiteral("batch-running") };
}

// Needs at least three items queued beforehand for the two filled scenes, because items 0 to 2 are
// indexed without a check. An unknown name gets only the reset from leave().
void setUp(ImageToolsViewModel &vm, const QString &name)
{
    leave(vm);
    QList<ImageBatchItem> items = vm.batchItems();
    if (name == QLatin1String("batch-empty")) {
        vm.setBatchItems({});
        return;
    }
    if (name != QLatin1String("batch") && name != QLatin1String("batch-running"))
        return;
    // A fourth image, without a thumbnail, and a long name.
    ImageBatchItem extra;
    extra.fileURL = QUrl::fromLocalFile(
        QStringLiteral("/tmp/2024年春季产品发布会现场照片合集_最终修订版.tiff"));
    extra.originalName = extra.fileURL.fileName();
    extra.originalFormat = QStringLiteral("TIFF");
    extra.originalDimensions = QSizeF(4032, 3024);
    extra.originalByteSize = 36'578'304;
    items.append(extra);
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/tmp/批量图片_20260118_101500"));
    // Builds the result's address from the item's original name inside the demo folder; no file is
    // written.
    const auto output = [&folder](const ImageBatchItem &item) {
        return QUrl::fromLocalFile(folder.toLocalFile() + QLatin1Char('/') + item.originalName);
    };
    BatchProcessOptions options = vm.batchOptions();
    options.targetFormat = TargetImageFormat::jpeg;
    options.resizeMode = ResizeMode::fitBounds;
    options.renameRule = BatchRenameRule::addSuffix;
    vm.setBatchOptions(options);
    if (name == QLatin1String("batch")) {
        // Integer arithmetic, multiplied before dividing: an original of 1,000 bytes reports a
        // result of 640.
        items[0].status = BatchItemStatus::success(
            output(items[0]), items[0].originalByteSize, items[0].originalByteSize * 64 / 100);
        items[1].status = BatchItemStatus::failed(QStringLiteral("无法解码图片数据"));
        items[2].status = BatchItemStatus::processing(0.5);
        items[3].status = BatchItemStatus::pending();
        vm.setBatchItems(items);
        return;
    }
    items[0].status = BatchItemStatus::success(
        output(items[0]), items[0].originalByteSize, items[0].originalByteSize * 64 / 100);
    // A result larger than its source, for the row's growth case: 1,000 bytes become 1,250.
    items[1].status = BatchItemStatus::success(
        output(items[1]), items[1].originalByteSize, items[1].originalByteSize * 5 / 4);
    items[2].status = BatchItemStatus::processing(0.5);
    vm.setBatchItems(items);
    vm.setIsProcessingBatch(true);
    vm.setBatchOverallProgress(0.5);
    vm.setLastExportFolderURL(folder);
}

void leave(ImageToolsViewModel &vm)
{
    vm.setIsProcessingBatch(false);
    vm.setBatchOverallProgress(0);
    vm.setLastExportFolderURL(std::nullopt);
    vm.setBatchOptions(BatchProcessOptions());
}

} // namespace ImageBatchScenes
