/*
 * Brings pictures into the editor and sends the finished one to the clipboard or to a file.
 * Decoding, filter copies and exports go through m_work in two halves: one lambda that works on
 * captured copies, and one that takes the result and writes the view model. Results can come back
 * late, so counters decide whether they still count: m_loadRequest and m_shownRequest for loads,
 * m_editorImageGeneration for the filter copies. A hand-off waits for an answer when the editor
 * holds unsaved work.
 */
#include "features/imagetools/ImageProcessingService.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "core/OutputFiles.h"
#include "core/ShortcutText.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

struct FilterCopies
{
    QImage mosaic;
    QImage blur;
};

// What the save job reports back. With nothing to render, just rendered is cleared and error stays
// empty, so the handler has to test the flags before it reads an empty error as success.
struct Saved
{
    QString path;
    QString error; // empty: written
    bool rendered = true;
    bool encoded = true;
};

// The rendering inputs, copied so that the render can run anywhere.
struct RenderInput
{
    QImage image;
    std::optional<QRectF> cropRect;
    double rotationAngle = 0;
    bool flipH = false;
    bool flipV = false;
    QList<AnnotationElement> annotations;

    QImage render() const
    {
        if (image.isNull())
            return QImage();
        return ImageProcessingService::shared().renderEditedImage(
            image, cropRect, rotationAngle, flipH, flipV, annotations);
    }
};

} // namespace

// Drops what was laid over the previous picture. The history goes along with the annotations,
// since an undo would otherwise bring the old picture's annotations onto the new one. EditorImage
// is published last, when the fields here have their starting values.
void ImageToolsViewModel::resetEditorState()
{
    m_annotations.clear();
    m_selectedAnnotationId.reset();
    m_history.clear();
    m_nextStepNumber = 1;
    m_changes.publish(Annotations);
    m_isCropModeActive = false;
    m_cropRect.reset();
    m_rotationAngle = 0;
    m_isFlippedH = false;
    m_isFlippedV = false;
    m_zoomScale = 1.0;
    m_changes.publish(EditorImage);
}

void ImageToolsViewModel::takeEditorImage(const QImage &image, const std::optional<QUrl> &url)
{
    // With loads 4 and 5 under way, a paste sets both counters to 6; when 4 and 5 arrive they are
    // not above m_shownRequest and are dropped.
    m_shownRequest = ++m_loadRequest; // loads still on their way are superseded
    showEditorImage(image, url);
}

bool ImageToolsViewModel::takeLoadedEditorImage(
    quint64 request, const ImageDecoder::Decoded &decoded, const QUrl &url)
{
    // Loads finish in any order: one asked for later that has shown its image wins over this one,
    // and one that fails does not undo this one.
    if (request <= m_shownRequest)
        return false;
    if (!decoded.whole() || decoded.image.isNull()) {
        // Only the latest load speaks: an earlier one that failed was replaced anyway. A file
        // that is no picture changes nothing without a word; a picture cut short or past the
        // bound, or what is no regular file, is named with why.
        if (request == m_loadRequest
            && decoded.problem != ImageDecoder::Decoded::Problem::unreadable) {
            QString text = QStringLiteral("无法读取此图片：") + shownName(url);
            if (!decoded.message.isEmpty())
                text += QStringLiteral("（%1）").arg(decoded.message);
            toast(text, ToastKind::warning);
        }
        return false;
    }
    // Moved forward on success alone: if load 5 fails while 4 is still decoding, the mark stays
    // below 4 and load 4 can still be shown.
    m_shownRequest = request;
    showEditorImage(decoded.image, url);
    return true;
}

void ImageToolsViewModel::handOffToEditor(const QUrl &url)
{
    // The image and the toast stay empty, as runHandOff reads neither when there is a URL; false
    // leaves the selected tab as it is.
    askBeforeHandOff({ url, {}, {}, false });
}

void ImageToolsViewModel::askBeforeHandOff(const EditorHandOff &handOff)
{
    if (!hasUnsavedEditorWork()) {
        runHandOff(handOff);
        return;
    }
    // A later hand-off replaces one still waiting for its answer.
    m_pendingHandOff = handOff;
    m_changes.publish(HandOff);
}

void ImageToolsViewModel::confirmEditorHandOff()
{
    if (!m_pendingHandOff)
        return;
    // Copied first, because the reset destroys the stored one.
    const EditorHandOff handOff = *m_pendingHandOff;
    m_pendingHandOff.reset();
    m_changes.publish(HandOff);
    runHandOff(handOff);
}

void ImageToolsViewModel::cancelEditorHandOff()
{
    if (!m_pendingHandOff)
        return;
    m_pendingHandOff.reset();
    m_changes.publish(HandOff);
}

// A hand-off holds either a URL or a picture in memory. The picture is shown at once, with its
// toast. A URL goes through loadImage, and the tab changes only if the file was really shown, so a
// failed or superseded load leaves the user where they are.
void ImageToolsViewModel::runHandOff(const EditorHandOff &handOff)
{
    if (!handOff.url) {
        takeEditorImage(handOff.image, std::nullopt);
        if (handOff.showsEditor)
            setSelectedTab(ImageToolTab::editor);
        if (!handOff.toast.isEmpty())
            toast(handOff.toast);
        return;
    }
    const bool showsEditor = handOff.showsEditor;
    loadImage(*handOff.url, [this, showsEditor](int arrived) {
        if (arrived > 0 && showsEditor)
            setSelectedTab(ImageToolTab::editor);
    });
}

// The setter has to come before regenerateFilterBaseImages, which reads m_currentEditorImage;
// otherwise the mosaic and blur copies would be made from the previous picture.
void ImageToolsViewModel::showEditorImage(const QImage &image, const std::optional<QUrl> &url)
{
    setCurrentEditorImage(image);
    setCurrentImageURL(url);
    resetEditorState();
    regenerateFilterBaseImages();
}

// Leaves m_currentImageURL alone, so a later save still takes its file name from the source file.
// Crop, rotation, flips and annotations are reset, because render would otherwise apply them to
// this picture as well.
void ImageToolsViewModel::takeCroppedEditorImage(const QImage &rendered)
{
    setCurrentEditorImage(rendered);
    m_editorImageIsCropped = true;
    resetEditorState();
    regenerateFilterBaseImages();
}

void ImageToolsViewModel::regenerateFilterBaseImages()
{
    if (m_currentEditorImage.isNull()) {
        setMosaicBaseImage(QImage());
        setBlurBaseImage(QImage());
        return;
    }
    const QImage image = m_currentEditorImage;
    // Kept to recognise a late result: if the generation has moved on when the copies are ready,
    // they belong to an earlier picture and are dropped.
    const quint64 generation = m_editorImageGeneration;
    m_work.run(
        this,
        [image] {
            const ImageProcessingService &service = ImageProcessingService::shared();
            return FilterCopies { service.makeFilterBaseImages(image, EditorToolType::mosaic, 16),
                service.makeFilterBaseImages(image, EditorToolType::blur, 16) };
        },
        [this, generation](const FilterCopies &copies) {
            if (generation == m_editorImageGeneration) {
                m_mosaicBaseImage = copies.mosaic;
                m_blurBaseImage = copies.blur;
                m_changes.publish(FilterImages);
            }
            settleWork();
        });
}

// Fills in missing copies when mosaic or blur is the active tool. Both are made again even if just
// one is missing.
void ImageToolsViewModel::ensureFilterBaseImages()
{
    if ((m_activeTool == EditorToolType::mosaic || m_activeTool == EditorToolType::blur)
        && (m_mosaicBaseImage.isNull() || m_blurBaseImage.isNull()))
        regenerateFilterBaseImages();
}

void ImageToolsViewModel::loadImage(const QUrl &url, Completion done)
{
    // Numbered when asked for, not when decoded, so that the order of the requests counts and not
    // the order in which files finish.
    const quint64 request = ++m_loadRequest;
    m_work.run(
        this, [url] { return readForEditing(url); },
        [this, url, request, done](const ImageDecoder::Decoded &decoded) {
            const bool taken = takeLoadedEditorImage(request, decoded, url);
            // Runs once the picture is in place, with 1 for taken and 0 for not; runHandOff
            // switches the tab on it.
            if (done)
                done(taken ? 1 : 0);
            settleWork();
        });
}

void ImageToolsViewModel::pasteEditorImageFromClipboard()
{
    const QImage image = ImageProcessingService::shared().imageFromPasteboard();
    if (image.isNull()) {
        toast(QStringLiteral("剪贴板中未发现有效图片"), ToastKind::warning);
        return;
    }
    takeEditorImage(image, std::nullopt);
    toast(QStringLiteral("已从剪贴板粘贴导入图片"));
}

QImage ImageToolsViewModel::renderEditedImage() const
{
    return RenderInput { m_currentEditorImage, m_cropRect, m_rotationAngle, m_isFlippedH,
        m_isFlippedV, m_annotations }
        .render();
}

void ImageToolsViewModel::copyEditedImage()
{
    const RenderInput input { m_currentEditorImage, m_cropRect, m_rotationAngle, m_isFlippedH,
        m_isFlippedV, m_annotations };
    m_work.run(
        this, [input] { return input.render(); },
        [this](const QImage &image) {
            if (image.isNull()) {
                toast(QStringLiteral("无可导出的图片内容"), ToastKind::warning);
            } else {
                QClipboard *clipboard = QGuiApplication::clipboard();
                clipboard->clear();
                clipboard->setImage(image);
                // setImage returns nothing, so the clipboard is read back to learn whether the
                // picture arrived.
                if (!clipboard->image().isNull())
                    toast(QStringLiteral("✨ 已将精修标注图片复制到剪贴板，可直接 ")
                        + shortcutText(QKeySequence(Qt::CTRL | Qt::Key_V))
                        + QStringLiteral(" 粘贴！"));
                else
                    toast(QStringLiteral("复制到剪贴板失败"), ToastKind::warning);
            }
            settleWork();
        });
}

void ImageToolsViewModel::saveEditedImage()
{
    const RenderInput input { m_currentEditorImage, m_cropRect, m_rotationAngle, m_isFlippedH,
        m_isFlippedV, m_annotations };
    // completeBaseName drops just the last suffix: photo.v2.jpg gives photo.v2, followed by the
    // tail with the timestamp.
    const QString base = m_currentImageURL
        ? QFileInfo(RegularFile::localPath(*m_currentImageURL)).completeBaseName()
        : QStringLiteral("Kelo_编辑图片");
    // The name is shortened, when too long, before its tail.
    const OutputFiles::OutputName name(
        base, QStringLiteral("_已编辑_") + OutputFiles::timestampText() + QStringLiteral(".png"));
    // Taken together with the inputs, before the job starts, and stored in m_savedEditor only
    // after a successful write. Edits made while the job runs are therefore not recorded as saved.
    const EditorMark mark = editorMark();
    m_work.run(
        this,
        [input, name] {
            Saved saved;
            const QImage image = input.render();
            if (image.isNull()) {
                saved.rendered = false;
                return saved;
            }
            const WrittenFile written = writeToDownloads(image, name);
            saved.path = written.path;
            saved.error = written.error;
            saved.encoded = written.encoded;
            return saved;
        },
        [this, mark](const Saved &saved) {
            if (!saved.rendered)
                toast(QStringLiteral("无可导出的图片内容"), ToastKind::warning);
            else if (!saved.encoded)
                toast(QStringLiteral("生成图片数据失败"), ToastKind::warning);
            else if (!saved.error.isEmpty())
                toast(QStringLiteral("保存失败：") + saved.error, ToastKind::warning);
            else {
                m_savedEditor = mark;
                toast(QStringLiteral("✨ 图片已成功保存至「下载」文件夹"));
                reveal(saved.path);
            }
            settleWork();
        });
}
