#include "features/imagetools/ImageToolsViewModel.h"

#include "core/ViewModelProperty.h"
#include "platform/FileManager.h"
#include "platform/UserFolders.h"

#include "core/OutputFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>

using ViewModelProperty::announce;
using ViewModelProperty::set;

ImageToolsViewModel::ImageToolsViewModel(QObject *parent)
    : QObject(parent)
    , m_selectedColor(QColor(0xD3, 0x2F, 0x2F))
    , m_shapeFillColor(QColor(0x19, 0x76, 0xD2))
{
    revealFile = [](const QString &path) { FileManager::showWrittenItem(path); };
    openFolder = [](const QString &folder) { FileManager::openFolder(folder); };
}

ImageToolsViewModel::~ImageToolsViewModel() = default;

ImageToolsViewModel::WrittenFile ImageToolsViewModel::writeToDownloads(
    const QImage &image, const QString &name)
{
    // Written into a hidden partial file, which takes a free name once whole: the downloads
    // page never lists a half-written picture, and two saves of one second never share a name.
    const WholeFile::Result result = OutputFiles::writeNewFile(UserFolders::downloadsFolder(), name,
        [&image](QIODevice &device) { return QImageWriter(&device, "png").write(image); });
    WrittenFile written;
    written.path = result.path;
    if (!result.produced)
        written.encoded = false;
    else if (!result.ok())
        written.error = result.error;
    return written;
}

void ImageToolsViewModel::noteSaving(bool started)
{
    m_savingImages += started ? 1 : -1;
    emit changed();
}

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

bool ImageToolsViewModel::hasWorkInFlight() const
{
    return m_work.isBusy() || m_isProcessingBatch || m_isGeneratingStitchPreview;
}

ImageToolsViewModel::EditorMark ImageToolsViewModel::editorMark() const
{
    return { m_currentEditorImage.cacheKey(), m_cropRect, m_rotationAngle, m_isFlippedH,
        m_isFlippedV, m_annotations };
}

ImageToolsViewModel::StitchMark ImageToolsViewModel::stitchMark() const
{
    QList<QUuid> items;
    for (const StitchImageItem &item : m_stitchItems)
        items.append(item.id);
    return { items, m_stitchOptions };
}

bool ImageToolsViewModel::hasUnsavedEditorWork() const
{
    // An image that is only here (pasted, stitched) counts as an edit of its own.
    const bool edited = !m_annotations.isEmpty() || m_cropRect || m_rotationAngle != 0
        || m_isFlippedH || m_isFlippedV || !m_currentImageURL;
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

void ImageToolsViewModel::settleWork()
{
    if (!hasWorkInFlight())
        emit workFinished();
}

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
    set(this, m_selectedTab, tab, &ImageToolsViewModel::selectedTabChanged);
}

void ImageToolsViewModel::setBatchItems(const QList<ImageBatchItem> &items)
{
    set(this, m_batchItems, items, &ImageToolsViewModel::batchChanged);
}

void ImageToolsViewModel::setBatchOptions(const BatchProcessOptions &options)
{
    // The queue's badges follow the chosen format; an image being converted keeps its own.
    if (options.targetFormat != m_batchOptions.targetFormat) {
        for (ImageBatchItem &item : m_batchItems) {
            if (item.status.kind != BatchItemStatus::Kind::processing)
                item.targetFormat = options.targetFormat;
        }
    }
    set(this, m_batchOptions, options, &ImageToolsViewModel::batchChanged);
}

void ImageToolsViewModel::setIsProcessingBatch(bool processing)
{
    set(this, m_isProcessingBatch, processing, &ImageToolsViewModel::batchChanged);
}

void ImageToolsViewModel::setBatchOverallProgress(double progress)
{
    set(this, m_batchOverallProgress, progress, &ImageToolsViewModel::batchChanged);
}

void ImageToolsViewModel::setLastExportFolderURL(const std::optional<QUrl> &url)
{
    set(this, m_lastExportFolderURL, url, &ImageToolsViewModel::batchChanged);
}

void ImageToolsViewModel::setCurrentEditorImage(const QImage &image)
{
    ++m_editorImageGeneration;
    set(this, m_currentEditorImage, image, &ImageToolsViewModel::editorImageChanged);
}

void ImageToolsViewModel::setCurrentImageURL(const std::optional<QUrl> &url)
{
    set(this, m_currentImageURL, url, &ImageToolsViewModel::editorImageChanged);
}

void ImageToolsViewModel::setActiveTool(EditorToolType tool)
{
    set(this, m_activeTool, tool, &ImageToolsViewModel::styleChanged);
    ensureFilterBaseImages();
}

void ImageToolsViewModel::setMosaicIntensity(qreal intensity)
{
    set(this, m_mosaicIntensity, intensity, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::setNextStepNumber(int number)
{
    set(this, m_nextStepNumber, number, &ImageToolsViewModel::annotationsChanged);
}

void ImageToolsViewModel::setBorderFillOpacity(double opacity)
{
    set(this, m_borderFillOpacity, opacity, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::setTextBgColor(const QColor &color)
{
    set(this, m_textBgColor, color, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::setTextBgOpacity(double opacity)
{
    set(this, m_textBgOpacity, opacity, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::setAnnotations(const QList<AnnotationElement> &annotations)
{
    set(this, m_annotations, annotations, &ImageToolsViewModel::annotationsChanged);
}

void ImageToolsViewModel::setSelectedAnnotationId(const std::optional<QUuid> &id)
{
    set(this, m_selectedAnnotationId, id, &ImageToolsViewModel::annotationsChanged);
}

void ImageToolsViewModel::setMosaicBaseImage(const QImage &image)
{
    set(this, m_mosaicBaseImage, image, &ImageToolsViewModel::filterImagesChanged);
}

void ImageToolsViewModel::setBlurBaseImage(const QImage &image)
{
    set(this, m_blurBaseImage, image, &ImageToolsViewModel::filterImagesChanged);
}

void ImageToolsViewModel::setIsCropModeActive(bool active)
{
    set(this, m_isCropModeActive, active, &ImageToolsViewModel::editorImageChanged);
}

void ImageToolsViewModel::setCropRatio(CropAspectRatio ratio)
{
    set(this, m_cropRatio, ratio, &ImageToolsViewModel::editorImageChanged);
}

void ImageToolsViewModel::setCropRect(const std::optional<QRectF> &rect)
{
    set(this, m_cropRect, rect, &ImageToolsViewModel::editorImageChanged);
}

void ImageToolsViewModel::setRotationAngle(double angle)
{
    set(this, m_rotationAngle, angle, &ImageToolsViewModel::editorImageChanged);
}

void ImageToolsViewModel::setIsFlippedH(bool flipped)
{
    set(this, m_isFlippedH, flipped, &ImageToolsViewModel::editorImageChanged);
}

void ImageToolsViewModel::setIsFlippedV(bool flipped)
{
    set(this, m_isFlippedV, flipped, &ImageToolsViewModel::editorImageChanged);
}

void ImageToolsViewModel::setZoomScale(qreal scale)
{
    set(this, m_zoomScale, scale, &ImageToolsViewModel::editorImageChanged);
}

void ImageToolsViewModel::setCurrentDisplayScale(qreal scale)
{
    set(this, m_currentDisplayScale, scale, &ImageToolsViewModel::editorImageChanged);
}

void ImageToolsViewModel::setStitchItems(const QList<StitchImageItem> &items)
{
    set(this, m_stitchItems, items, &ImageToolsViewModel::stitchChanged);
}

void ImageToolsViewModel::setStitchOptions(const StitchOptions &options)
{
    set(this, m_stitchOptions, options, &ImageToolsViewModel::stitchChanged);
}

void ImageToolsViewModel::setStitchedPreviewImage(const QImage &image)
{
    set(this, m_stitchedPreviewImage, image, &ImageToolsViewModel::stitchPreviewChanged);
}

void ImageToolsViewModel::setStitchLayoutInfo(const std::optional<StitchLayoutInfo> &info)
{
    set(this, m_stitchLayoutInfo, info, &ImageToolsViewModel::stitchPreviewChanged);
}

void ImageToolsViewModel::setHoveredStitchItemId(const std::optional<QUuid> &id)
{
    set(this, m_hoveredStitchItemId, id, &ImageToolsViewModel::stitchChanged);
}

void ImageToolsViewModel::setSelectedStitchItemId(const std::optional<QUuid> &id)
{
    set(this, m_selectedStitchItemId, id, &ImageToolsViewModel::stitchChanged);
}

void ImageToolsViewModel::setIsGeneratingStitchPreview(bool generating)
{
    set(this, m_isGeneratingStitchPreview, generating, &ImageToolsViewModel::stitchPreviewChanged);
}

void ImageToolsViewModel::assignSelectedColor(const QColor &color)
{
    set(this, m_selectedColor, color, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::assignStrokeWidth(qreal width)
{
    set(this, m_strokeWidth, width, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::assignBorderLineStyle(BorderLineStyle style)
{
    set(this, m_borderLineStyle, style, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::assignBorderCornerRadius(qreal radius)
{
    set(this, m_borderCornerRadius, radius, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::assignShapeHasBorder(bool hasBorder)
{
    set(this, m_shapeHasBorder, hasBorder, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::assignShapeFillColor(const QColor &color)
{
    set(this, m_shapeFillColor, color, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::assignShapeFillOpacity(double opacity)
{
    set(this, m_shapeFillOpacity, opacity, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::assignFontFamily(AnnotationFontFamily family)
{
    set(this, m_fontFamily, family, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::assignFontWeight(AnnotationFontWeight weight)
{
    set(this, m_fontWeight, weight, &ImageToolsViewModel::styleChanged);
}

void ImageToolsViewModel::assignFontSize(qreal size)
{
    set(this, m_fontSize, size, &ImageToolsViewModel::styleChanged);
}
