/*
 * Keeps the list of pictures to be joined and the preview stitched from it, and exports the
 * result. Files are read by static functions that touch no member state; takeStitchImports then
 * adds what could be read. Adding, removing and reordering end in regenerateStitchPreview, which
 * numbers its job in m_stitchRequest so that a result overtaken by a newer request is ignored.
 * Copy, save and the hand-off to the editor share withStitchExport, which reuses the preview if it
 * still matches the list and options and otherwise stitches again.
 */
#include "features/imagetools/ImageProcessingService.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "core/FileEntryText.h"
#include "core/OutputFiles.h"
#include "core/ShortcutText.h"
#include "core/images/ImageDecoder.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// The ids keep the list order, so comparing two results also notices a reordering, which changes
// the stitched picture.
QList<QUuid> idsOf(const QList<StitchImageItem> &items)
{
    QList<QUuid> ids;
    for (const StitchImageItem &item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

void ImageToolsViewModel::addStitchImages(const QList<QUrl> &urls, Completion done)
{
    m_work.run(
        this, [urls] { return readStitchImages(urls); },
        [this, done](const StitchImports &imports) {
            takeStitchImports(imports, QStringLiteral("已添加 %1 张图片至拼图"));
            // Called after takeStitchImports has updated the list, with the number of pictures
            // added, or 0 if none could be read.
            if (done)
                done(int(imports.made.size()));
            settleWork();
        });
}

QString ImageToolsViewModel::shownName(const QUrl &url)
{
    return FileEntryText::oneLineName(
        RegularFile::displayText(QFileInfo(RegularFile::localPath(url)).fileName()));
}

// Gives a text for a path that exists but is neither a file nor a folder, such as a named pipe. A
// missing path, a folder and a regular file give an empty string, which readStitchImages takes as
// nothing to say.
QString ImageToolsViewModel::specialFileProblem(const QUrl &url)
{
    const RegularFile::Status status = RegularFile::status(RegularFile::localPath(url));
    return status.exists && !status.isRegularFile && !status.isDirectory
        ? RegularFile::notRegularFileText()
        : QString();
}

ImageDecoder::Decoded ImageToolsViewModel::readForEditing(const QUrl &url)
{
    const QString path = RegularFile::localPath(url);
    // Past the bound, the picture is refused before a pixel of it is decoded.
    if (const QString bound = ImageDecoder::boundProblem(ImageDecoder::readSize(path));
        !bound.isEmpty()) {
        // The image stays null, so callers take their failure path, and message carries the reason
        // into the toast.
        ImageDecoder::Decoded refused;
        refused.problem = ImageDecoder::Decoded::Problem::tooLarge;
        refused.message = bound;
        return refused;
    }
    // A drawing has no pixels of its own: drawn large enough to stay sharp on the stage.
    ImageDecoder::Decoded decoded = ImageDecoder::decodeWholeChecked(path, QSize(2048, 2048));
    // Shown scaled on the stage and in the lists, and painted over: in full colour.
    decoded.image = ImageDecoder::inFullColour(decoded.image);
    return decoded;
}

ImageToolsViewModel::StitchImports ImageToolsViewModel::readStitchImages(const QList<QUrl> &urls)
{
    StitchImports imports;
    for (const QUrl &url : urls) {
        const QString name = shownName(url);
        const ImageDecoder::Decoded decoded = readForEditing(url);
        // A picture cut short may hold some pixels. Treating it as null here gets it named as
        // unreadable instead of stitched in part.
        const QImage image = decoded.whole() ? decoded.image : QImage();
        if (image.isNull()) {
            // A file that is no picture is passed over without a word; a picture cut short or
            // past the bound, or what is no regular file, is named with why.
            if (decoded.problem == ImageDecoder::Decoded::Problem::incomplete
                || decoded.problem == ImageDecoder::Decoded::Problem::tooLarge)
                imports.unreadable.append(name + QStringLiteral("（%1）").arg(decoded.message));
            else if (const QString special = specialFileProblem(url); !special.isEmpty())
                imports.unreadable.append(name + QStringLiteral("（%1）").arg(special));
            continue;
        }
        StitchImageItem item;
        item.fileURL = url;
        item.image = image;
        item.originalDimensions = image.deviceIndependentSize();
        item.originalName = name;
        imports.made.append(item);
    }
    return imports;
}

// Returns false and leaves the list alone when no picture could be read. added has to contain %1
// for the count: with 3 pictures made and one unreadable, the toast says 3 were added, then names
// the unreadable one, and is shown as a warning.
bool ImageToolsViewModel::takeStitchImports(const StitchImports &imports, const QString &added)
{
    const QString unreadable = imports.unreadable.join(QStringLiteral("、"));
    if (imports.made.isEmpty()) {
        if (!imports.unreadable.isEmpty())
            toast(QStringLiteral("无法读取图片，未加入拼图：") + unreadable, ToastKind::warning);
        return false;
    }
    setStitchItems(m_stitchItems + imports.made);
    regenerateStitchPreview();
    const QString text = added.arg(imports.made.size());
    if (imports.unreadable.isEmpty())
        toast(text);
    else
        toast(text + QStringLiteral("；无法读取：") + unreadable, ToastKind::warning);
    return true;
}

void ImageToolsViewModel::regenerateStitchPreview()
{
    // Raised before the test for an empty list, so that removing the last item also outdates a
    // stitch still running; its result would otherwise bring back a preview of removed pictures.
    const quint64 request = ++m_stitchRequest;
    emit stitchPreviewRequested();
    if (m_stitchItems.isEmpty()) {
        m_previewItemIds.clear();
        m_previewOptions.reset();
        setStitchedPreviewImage(QImage());
        setStitchLayoutInfo(std::nullopt);
        setIsGeneratingStitchPreview(false);
        // No job is started for an empty list, so no handler would settle the work.
        settleWork();
        return;
    }
    setIsGeneratingStitchPreview(true);
    const QList<StitchImageItem> items = m_stitchItems;
    const StitchOptions options = m_stitchOptions;
    m_work.run(
        this, [items, options] { return ImageProcessingService::shared().stitch(items, options); },
        [this, request, items, options](const std::optional<StitchResult> &result) {
            if (request == m_stitchRequest) {
                // These are the ids and options captured with the request, not the current ones,
                // so that previewIsCurrent can tell later whether this picture still matches. They
                // are stored even if the stitch gave no picture; the null image then keeps the
                // preview from counting as current.
                m_previewItemIds = idsOf(items);
                m_previewOptions = options;
                setStitchedPreviewImage(result ? result->image : QImage());
                setStitchLayoutInfo(result ? std::optional(result->layoutInfo) : std::nullopt);
                setIsGeneratingStitchPreview(false);
            }
            settleWork();
        });
}

void ImageToolsViewModel::pasteStitchImageFromClipboard()
{
    const QImage image = ImageProcessingService::shared().imageFromPasteboard();
    if (image.isNull()) {
        toast(QStringLiteral("剪贴板中未发现有效图片"), ToastKind::warning);
        return;
    }
    StitchImageItem item;
    item.image = image;
    item.originalDimensions = image.deviceIndependentSize();
    // Numbered by list length, files included: with two items in the list, the pasted one becomes
    // 剪贴板图片_3.
    item.originalName = QStringLiteral("剪贴板图片_%1").arg(m_stitchItems.size() + 1);
    setStitchItems(m_stitchItems + QList { item });
    regenerateStitchPreview();
    toast(QStringLiteral("已从剪贴板添加 1 张图片至拼图"));
}

void ImageToolsViewModel::removeStitchItem(const QUuid &id)
{
    // Hover and selection are cleared before the list changes, so that neither refers to a removed
    // picture once the new list is set. An unknown id removes nothing, but the preview is still
    // made again.
    if (m_hoveredStitchItemId == id)
        setHoveredStitchItemId(std::nullopt);
    if (m_selectedStitchItemId == id)
        setSelectedStitchItemId(std::nullopt);
    QList<StitchImageItem> items = m_stitchItems;
    items.removeIf([&id](const StitchImageItem &item) { return item.id == id; });
    setStitchItems(items);
    regenerateStitchPreview();
}

void ImageToolsViewModel::swapStitchItems(const QUuid &a, const QUuid &b)
{
    if (a == b)
        return;
    const QList<QUuid> ids = idsOf(m_stitchItems);
    // indexOf gives -1 for an id that is not in the list; then nothing is swapped and no preview
    // is made.
    const qsizetype first = ids.indexOf(a);
    const qsizetype second = ids.indexOf(b);
    if (first < 0 || second < 0)
        return;
    QList<StitchImageItem> items = m_stitchItems;
    items.swapItemsAt(first, second);
    setStitchItems(items);
    regenerateStitchPreview();
}

void ImageToolsViewModel::moveStitchItem(
    const QUuid &dragged, const QUuid &target, bool insertAfter)
{
    if (dragged == target)
        return;
    const QList<QUuid> ids = idsOf(m_stitchItems);
    const qsizetype source = ids.indexOf(dragged);
    const qsizetype targetIndex = ids.indexOf(target);
    if (source < 0 || targetIndex < 0)
        return;
    // insertion counts positions with the dragged item still in the list; taking it out moves all
    // behind it down by one. In A B C D, dropping A after C gives insertion 3 and destination 2,
    // and the list becomes B C A D. Dropping D before B gives 1 for both: A D B C. Dropping A
    // before B gives destination 0, where it already is, so nothing changes.
    const qsizetype insertion = insertAfter ? targetIndex + 1 : targetIndex;
    const qsizetype destination = source < insertion ? insertion - 1 : insertion;
    if (destination == source)
        return;
    QList<StitchImageItem> items = m_stitchItems;
    const StitchImageItem item = items.takeAt(source);
    items.insert(std::clamp<qsizetype>(destination, 0, items.size()), item);
    setStitchItems(items);
    regenerateStitchPreview();
}

void ImageToolsViewModel::clearStitchItems()
{
    // Outdates a stitch still running, whose handler would otherwise fill the preview again after
    // the list was emptied.
    ++m_stitchRequest;
    m_previewItemIds.clear();
    m_previewOptions.reset();
    setStitchItems({});
    setStitchedPreviewImage(QImage());
    setStitchLayoutInfo(std::nullopt);
    setHoveredStitchItemId(std::nullopt);
    setSelectedStitchItemId(std::nullopt);
    setIsGeneratingStitchPreview(false);
    toast(QStringLiteral("已清空拼图列表"));
    settleWork();
}

// The preview on hand may stem from an earlier list or other options, for instance while a new
// stitch is still running, so the ids and options stored with it are compared with the current
// ones.
bool ImageToolsViewModel::previewIsCurrent() const
{
    return !m_stitchedPreviewImage.isNull() && m_previewOptions == m_stitchOptions
        && m_previewItemIds == idsOf(m_stitchItems);
}

// Hands use the stitched picture, or a null image when there is nothing to export. With a current
// preview or an empty list, use runs before this returns; otherwise it runs later, from the job's
// handler. Callers must cope with both, so use has to capture what it needs.
void ImageToolsViewModel::withStitchExport(std::function<void(const QImage &)> use)
{
    if (previewIsCurrent()) {
        use(m_stitchedPreviewImage);
        return;
    }
    if (m_stitchItems.isEmpty()) {
        use(QImage());
        return;
    }
    const QList<StitchImageItem> items = m_stitchItems;
    const StitchOptions options = m_stitchOptions;
    m_work.run(
        this,
        [items, options] {
            const auto result = ImageProcessingService::shared().stitch(items, options);
            return result ? result->image : QImage();
        },
        [this, use = std::move(use)](const QImage &image) {
            // use comes first, so that a job it starts, such as the write in saveStitchImage, has
            // already been passed to m_work when settleWork runs.
            use(image);
            settleWork();
        });
}

void ImageToolsViewModel::copyStitchImage()
{
    withStitchExport([this](const QImage &image) {
        if (image.isNull()) {
            toast(QStringLiteral("无可导出的拼图内容"), ToastKind::warning);
            return;
        }
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setImage(image);
        if (!clipboard->image().isNull())
            toast(QStringLiteral("✨ 已将拼接拼图复制到剪贴板，可直接 ")
                + shortcutText(QKeySequence(Qt::CTRL | Qt::Key_V)) + QStringLiteral(" 粘贴！"));
        else
            toast(QStringLiteral("复制到剪贴板失败"), ToastKind::warning);
    });
}

void ImageToolsViewModel::saveStitchImage()
{
    withStitchExport([this](const QImage &image) {
        if (image.isNull()) {
            toast(QStringLiteral("无可导出的拼图内容"), ToastKind::warning);
            return;
        }
        const QString name
            = QStringLiteral("Kelo_拼图_") + OutputFiles::timestampText() + QStringLiteral(".png");
        const StitchMark mark = stitchMark();
        m_work.run(
            this, [image, name] { return writeToDownloads(image, name); },
            [this, mark](const WrittenFile &written) {
                // Tested before error, so a picture that could not be encoded gets its own message
                // instead of a failed write's.
                if (!written.encoded)
                    toast(QStringLiteral("生成拼图数据失败"), ToastKind::warning);
                else if (!written.error.isEmpty())
                    toast(QStringLiteral("保存失败：") + written.error, ToastKind::warning);
                else {
                    m_savedStitch = mark;
                    toast(QStringLiteral("✨ 拼图已成功保存至「下载」文件夹"));
                    reveal(written.path);
                }
                settleWork();
            });
    });
}

void ImageToolsViewModel::sendStitchToEditor()
{
    withStitchExport([this](const QImage &image) {
        if (image.isNull()) {
            toast(QStringLiteral("请先添加图片完成拼接"), ToastKind::warning);
            return;
        }
        // Waits for an answer if the editor holds unsaved work. The toast travels with the
        // picture, so it appears when the picture is really taken and not when the question is
        // asked.
        askBeforeHandOff({ std::nullopt, image,
            QStringLiteral("✨ 已将长图拼图载入标注画布，开始涂鸦精修！"), true });
    });
}
