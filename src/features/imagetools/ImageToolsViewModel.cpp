/*
 * Holds the plain state writes of the image tools and decides what counts as unsaved or unfinished
 * work. A setter passes its field, the new value and an aspect to m_changes, which the header ties
 * to one signal per aspect. Saved work is recognised by marks: a snapshot kept from a save is
 * compared with one taken now, so no setter has to maintain a dirty flag. unsavedWork() joins
 * those comparisons with the state of the batch queue, and settleWork() reports when the last
 * running work is over.
 */
#include "features/imagetools/ImageToolsViewModel.h"

#include "core/OutputFiles.h"
#include "platform/FileManager.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>

// Both file manager hooks are filled here, so an owner can replace them any time after
// construction.
ImageToolsViewModel::ImageToolsViewModel(QObject *parent)
    : QObject(parent)
    , m_selectedColor(QColor(0xD3, 0x2F, 0x2F))
    , m_shapeFillColor(QColor(0x19, 0x76, 0xD2))
{
    revealFile = [](const QString &path) { FileManager::showWrittenItem(path); };
    openFolder = [](const QString &folder) { FileManager::openFolder(folder); };
}

ImageToolsViewModel::~ImageToolsViewModel() = default;

// Static and free of member access, so it can run off the main thread; it only reads the image it
// is given.
ImageToolsViewModel::WrittenFile ImageToolsViewModel::writeToDownloads(
    const QImage &image, const OutputFiles::OutputName &name)
{
    // Written into a hidden partial file, which takes a free name once whole: the downloads
    // page never lists a half-written picture, and two saves of one second never share a name.
    const WholeFile::Result result = OutputFiles::writeNewFile(UserFolders::downloadsFolder(), name,
        [&image](QIODevice &device) { return QImageWriter(&device, "png").write(image); });
    WrittenFile written;
    written.path = result.path;
    // Two failures are kept apart. When no picture was produced, encoded turns false and error
    // stays empty, so a caller has to look at encoded before taking an empty error as success.
    if (!result.produced)
        written.encoded = false;
    else if (!result.ok())
        written.error = result.error;
    return written;
}

// Without a callback the message is dropped.
void ImageToolsViewModel::toast(const QString &message, ToastKind kind) const
{
    if (onShowToast)
        onShowToast(message, kind);
}

void ImageToolsViewModel::reveal(const QString &path)
{
    if (revealFile)
        revealFile(path);
}

// The two flags count besides m_work, so a batch run or preview is in flight for as long as its
// flag is set, even at a moment when m_work is idle.
bool ImageToolsViewModel::hasWorkInFlight() const
{
    return m_work.isBusy() || m_isProcessingBatch || m_isGeneratingStitchPreview;
}

// The cache key stands for the pixels, so a mark needs no copy of the image. Tool, style and zoom
// are left out and never make work unsaved. The values follow the field order of EditorMark;
// swapping the two flips would still compile.
ImageToolsViewModel::EditorMark ImageToolsViewModel::editorMark() const
{
    return { m_currentEditorImage.cacheKey(), m_cropRect, m_rotationAngle, m_isFlippedH,
        m_isFlippedV, m_annotations };
}

// The ids are kept in list order, so moving an image counts as a change just as adding or removing
// one does.
ImageToolsViewModel::StitchMark ImageToolsViewModel::stitchMark() const
{
    QList<QUuid> items;
    for (const StitchImageItem &item : m_stitchItems)
        items.append(item.id);
    return { items, m_stitchOptions };
}

// Needs an image, an edit, and a state that differs from the last save. After drawing an arrow and
// saving, the marks match and this is false; moving the arrow makes it true again. Before the
// first save m_savedEditor is empty and equals no mark, so any edit counts.
bool ImageToolsViewModel::hasUnsavedEditorWork() const
{
    // An image that is only here (pasted, stitched, cropped) counts as an edit of its own.
    const bool edited = !m_annotations.isEmpty() || m_cropRect || m_rotationAngle != 0
        || m_isFlippedH || m_isFlippedV || !m_currentImageURL || m_editorImageIsCropped;
    return !m_currentEditorImage.isNull() && edited && m_savedEditor != editorMark();
}

ImageToolsViewModel::LossQuestion ImageToolsViewModel::editorHandOffQuestion()
{
    // The window's close asks the same of work that is not saved, with 退出 for 替换.
    return { QStringLiteral("确定替换编辑中的图片？"),
        QStringLiteral("图片工具中的编辑中的图片尚未保存，替换后将丢失。"),
        QStringLiteral("替换") };
}

QStringList ImageToolsViewModel::unsavedWork() const
{
    QStringList work;
    if (hasUnsavedEditorWork())
        work.append(QStringLiteral("编辑中的图片"));
    // Finished and failed items don't count; only those still waiting or running would be lost.
    const bool queued
        = std::any_of(m_batchItems.cbegin(), m_batchItems.cend(), [](const ImageBatchItem &item) {
              return item.status.kind == BatchItemStatus::Kind::pending
                  || item.status.kind == BatchItemStatus::Kind::processing;
          });
    if (queued)
        work.append(QStringLiteral("批量处理队列"));
    if (!m_stitchItems.isEmpty() && m_savedStitch != stitchMark())
        work.append(QStringLiteral("拼图列表"));
    return work;
}

// Call this after clearing the flag of the work that ended; while the flag is set,
// hasWorkInFlight() is true and no signal goes out.
void ImageToolsViewModel::settleWork()
{
    if (!hasWorkInFlight())
        emit workFinished();
}

// Returns a copy, so editing it does not change the list. A selected id whose element is gone
// gives an empty result.
std::optional<AnnotationElement> ImageToolsViewModel::selectedAnnotation() const
{
    if (!m_selectedAnnotationId)
        return std::nullopt;
    const int index = annotationIndex(*m_selectedAnnotationId);
    if (index < 0)
        return std::nullopt;
    return m_annotations.at(index);
}

void ImageToolsViewModel::setSelectedTab(ImageToolTab tab)
{
    m_changes.set(m_selectedTab, tab, SelectedTab);
}

void ImageToolsViewModel::setBatchItems(const QList<ImageBatchItem> &items)
{
    m_changes.set(m_batchItems, items, Batch);
}

void ImageToolsViewModel::setBatchOptions(const BatchProcessOptions &options)
{
    m_changes.set(m_batchOptions, options, Batch);
}

// Part of hasWorkInFlight(). Clearing it does not announce the end of work; settleWork() does
// that.
void ImageToolsViewModel::setIsProcessingBatch(bool processing)
{
    m_changes.set(m_isProcessingBatch, processing, Batch);
}

void ImageToolsViewModel::setBatchOverallProgress(double progress)
{
    m_changes.set(m_batchOverallProgress, progress, Batch);
}

void ImageToolsViewModel::setLastExportFolderURL(const std::optional<QUrl> &url)
{
    m_changes.set(m_lastExportFolderURL, url, Batch);
}

// Clears the cropped flag, so code that installs a cropped render must set the flag after this
// call. The generation rises even for the same image, which lets older work see that its number is
// out of date. Both are written first, so whatever reacts to the change reads the new values.
void ImageToolsViewModel::setCurrentEditorImage(const QImage &image)
{
    ++m_editorImageGeneration;
    m_editorImageIsCropped = false;
    m_changes.set(m_currentEditorImage, image, EditorImage);
}

// An empty URL means the picture is in no file, which hasUnsavedEditorWork() treats as an edit in
// itself.
void ImageToolsViewModel::setCurrentImageURL(const std::optional<QUrl> &url)
{
    m_changes.set(m_currentImageURL, url, EditorImage);
}

void ImageToolsViewModel::setActiveTool(EditorToolType tool)
{
    m_changes.set(m_activeTool, tool, Style);
    // Runs after the tool is stored, and also when the same tool is chosen again.
    ensureFilterBaseImages();
}

void ImageToolsViewModel::setMosaicIntensity(qreal intensity)
{
    m_changes.set(m_mosaicIntensity, intensity, Style);
}

void ImageToolsViewModel::setNextStepNumber(int number)
{
    m_changes.set(m_nextStepNumber, number, Annotations);
}

void ImageToolsViewModel::setBorderFillOpacity(double opacity)
{
    m_changes.set(m_borderFillOpacity, opacity, Style);
}

void ImageToolsViewModel::setTextBgColor(const QColor &color)
{
    m_changes.set(m_textBgColor, color, Style);
}

void ImageToolsViewModel::setTextBgOpacity(double opacity)
{
    m_changes.set(m_textBgOpacity, opacity, Style);
}

// Replaces the list alone: it takes no undo snapshot and leaves the selection and the next step
// number as they are.
void ImageToolsViewModel::setAnnotations(const QList<AnnotationElement> &annotations)
{
    m_changes.set(m_annotations, annotations, Annotations);
}

void ImageToolsViewModel::setSelectedAnnotationId(const std::optional<QUuid> &id)
{
    m_changes.set(m_selectedAnnotationId, id, Annotations);
}

void ImageToolsViewModel::setMosaicBaseImage(const QImage &image)
{
    m_changes.set(m_mosaicBaseImage, image, FilterImages);
}

void ImageToolsViewModel::setBlurBaseImage(const QImage &image)
{
    m_changes.set(m_blurBaseImage, image, FilterImages);
}

// Leaving crop mode keeps the crop rect, which still counts as an edit until it is reset.
void ImageToolsViewModel::setIsCropModeActive(bool active)
{
    m_changes.set(m_isCropModeActive, active, EditorImage);
}

void ImageToolsViewModel::setCropRatio(CropAspectRatio ratio)
{
    m_changes.set(m_cropRatio, ratio, EditorImage);
}

void ImageToolsViewModel::setCropRect(const std::optional<QRectF> &rect)
{
    m_changes.set(m_cropRect, rect, EditorImage);
}

// Stored as given, without wrapping; exactly 0 is what counts as not turned.
void ImageToolsViewModel::setRotationAngle(double angle)
{
    m_changes.set(m_rotationAngle, angle, EditorImage);
}

void ImageToolsViewModel::setIsFlippedH(bool flipped)
{
    m_changes.set(m_isFlippedH, flipped, EditorImage);
}

void ImageToolsViewModel::setIsFlippedV(bool flipped)
{
    m_changes.set(m_isFlippedV, flipped, EditorImage);
}

// Affects the view only and is not part of EditorMark.
void ImageToolsViewModel::setZoomScale(qreal scale)
{
    m_changes.set(m_zoomScale, scale, EditorImage);
}

void ImageToolsViewModel::setCurrentDisplayScale(qreal scale)
{
    m_changes.set(m_currentDisplayScale, scale, EditorImage);
}

// Leaves the hovered and selected ids alone and does not itself call for a new preview.
void ImageToolsViewModel::setStitchItems(const QList<StitchImageItem> &items)
{
    m_changes.set(m_stitchItems, items, Stitch);
}

// The options belong to StitchMark, so changing even the spacing makes a saved stitch unsaved
// again.
void ImageToolsViewModel::setStitchOptions(const StitchOptions &options)
{
    m_changes.set(m_stitchOptions, options, Stitch);
}

void ImageToolsViewModel::setStitchedPreviewImage(const QImage &image)
{
    m_changes.set(m_stitchedPreviewImage, image, StitchPreview);
}

// The rects are in pixels of the stitched picture, so this has to be set along with the preview
// image it describes.
void ImageToolsViewModel::setStitchLayoutInfo(const std::optional<StitchLayoutInfo> &info)
{
    m_changes.set(m_stitchLayoutInfo, info, StitchPreview);
}

void ImageToolsViewModel::setHoveredStitchItemId(const std::optional<QUuid> &id)
{
    m_changes.set(m_hoveredStitchItemId, id, Stitch);
}

void ImageToolsViewModel::setSelectedStitchItemId(const std::optional<QUuid> &id)
{
    m_changes.set(m_selectedStitchItemId, id, Stitch);
}

void ImageToolsViewModel::setIsGeneratingStitchPreview(bool generating)
{
    m_changes.set(m_isGeneratingStitchPreview, generating, StitchPreview);
}

// Like the other assign methods below, writes the field without an undo step, which suits copying
// a style into the fields rather than applying one.
void ImageToolsViewModel::assignSelectedColor(const QColor &color)
{
    m_changes.set(m_selectedColor, color, Style);
}

void ImageToolsViewModel::assignStrokeWidth(qreal width)
{
    m_changes.set(m_strokeWidth, width, Style);
}

void ImageToolsViewModel::assignBorderLineStyle(BorderLineStyle style)
{
    m_changes.set(m_borderLineStyle, style, Style);
}

void ImageToolsViewModel::assignBorderCornerRadius(qreal radius)
{
    m_changes.set(m_borderCornerRadius, radius, Style);
}

// Switching the border off leaves its width, line style and colour in place for when it returns.
void ImageToolsViewModel::assignShapeHasBorder(bool hasBorder)
{
    m_changes.set(m_shapeHasBorder, hasBorder, Style);
}

void ImageToolsViewModel::assignShapeFillColor(const QColor &color)
{
    m_changes.set(m_shapeFillColor, color, Style);
}

void ImageToolsViewModel::assignShapeFillOpacity(double opacity)
{
    m_changes.set(m_shapeFillOpacity, opacity, Style);
}

void ImageToolsViewModel::assignFontFamily(AnnotationFontFamily family)
{
    m_changes.set(m_fontFamily, family, Style);
}

void ImageToolsViewModel::assignFontWeight(AnnotationFontWeight weight)
{
    m_changes.set(m_fontWeight, weight, Style);
}

// No range is enforced here; the size is taken as the caller gives it.
void ImageToolsViewModel::assignFontSize(qreal size)
{
    m_changes.set(m_fontSize, size, Style);
}
