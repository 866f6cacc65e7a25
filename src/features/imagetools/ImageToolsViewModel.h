#pragma once

#include "features/imagetools/AnnotationElement.h"
#include "features/imagetools/AnnotationVocabulary.h"
#include "features/imagetools/ImageToolRecords.h"

#include "core/OutputFiles.h"
#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "core/UndoHistory.h"
#include "core/images/ImageDecoder.h"
#include "platform/BackgroundWork.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

// The one state of the image tools page: the studio in view, the batch queue with its options
// and run, the editor's image with its tool, style, annotations, history, crop, turn and zoom,
// and the stitch list with its options and preview; and every operation of the three studios.
// Nothing is stored. The pixel work (loading added files, conversions, the stitch preview, the
// filter copies, renders and the writing of saved files) runs off the main thread; each result
// is applied only while it is still current. The clipboard is read and written here, on the
// main thread.
class ImageToolsViewModel final : public QObject
{
    Q_OBJECT

public:
    explicit ImageToolsViewModel(QObject *parent = nullptr);
    ~ImageToolsViewModel() override;

    ToastCallback onShowToast;
    // Showing a written file and opening a folder in the file manager (FileManager unless
    // replaced, as the probe and the tests do).
    std::function<void(const QString &path)> revealFile;
    std::function<void(const QString &folder)> openFolder;

    // The annotation history keeps this many snapshots.
    static constexpr int historyLimit = 200;

    // Shared.
    ImageToolTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(ImageToolTab tab);

    // Batch studio.
    const QList<ImageBatchItem> &batchItems() const { return m_batchItems; }
    void setBatchItems(const QList<ImageBatchItem> &items);
    const BatchProcessOptions &batchOptions() const { return m_batchOptions; }
    void setBatchOptions(const BatchProcessOptions &options);
    bool isProcessingBatch() const { return m_isProcessingBatch; }
    void setIsProcessingBatch(bool processing);
    double batchOverallProgress() const { return m_batchOverallProgress; }
    void setBatchOverallProgress(double progress);
    const std::optional<QUrl> &lastExportFolderURL() const { return m_lastExportFolderURL; }
    void setLastExportFolderURL(const std::optional<QUrl> &url);

    // Editor studio.
    const QImage &currentEditorImage() const { return m_currentEditorImage; }
    void setCurrentEditorImage(const QImage &image);
    const std::optional<QUrl> &currentImageURL() const { return m_currentImageURL; }
    void setCurrentImageURL(const std::optional<QUrl> &url);
    EditorToolType activeTool() const { return m_activeTool; }
    void setActiveTool(EditorToolType tool); // then ensureFilterBaseImages
    const QColor &selectedColor() const { return m_selectedColor; }
    qreal strokeWidth() const { return m_strokeWidth; }
    qreal fontSize() const { return m_fontSize; }
    qreal mosaicIntensity() const { return m_mosaicIntensity; }
    void setMosaicIntensity(qreal intensity);
    int nextStepNumber() const { return m_nextStepNumber; }
    void setNextStepNumber(int number);
    BorderLineStyle borderLineStyle() const { return m_borderLineStyle; }
    qreal borderCornerRadius() const { return m_borderCornerRadius; }
    double borderFillOpacity() const { return m_borderFillOpacity; }
    void setBorderFillOpacity(double opacity);
    bool shapeHasBorder() const { return m_shapeHasBorder; }
    const QColor &shapeFillColor() const { return m_shapeFillColor; }
    double shapeFillOpacity() const { return m_shapeFillOpacity; }
    AnnotationFontFamily fontFamily() const { return m_fontFamily; }
    AnnotationFontWeight fontWeight() const { return m_fontWeight; }
    const QColor &textBgColor() const { return m_textBgColor; }
    void setTextBgColor(const QColor &color);
    double textBgOpacity() const { return m_textBgOpacity; }
    void setTextBgOpacity(double opacity);
    const QList<AnnotationElement> &annotations() const { return m_annotations; }
    void setAnnotations(const QList<AnnotationElement> &annotations);
    const std::optional<QUuid> &selectedAnnotationId() const { return m_selectedAnnotationId; }
    void setSelectedAnnotationId(const std::optional<QUuid> &id);
    const QList<QList<AnnotationElement>> &undoStack() const { return m_history.undoSteps(); }
    const QList<QList<AnnotationElement>> &redoStack() const { return m_history.redoSteps(); }
    const QImage &mosaicBaseImage() const { return m_mosaicBaseImage; }
    void setMosaicBaseImage(const QImage &image);
    const QImage &blurBaseImage() const { return m_blurBaseImage; }
    void setBlurBaseImage(const QImage &image);
    bool isCropModeActive() const { return m_isCropModeActive; }
    void setIsCropModeActive(bool active);
    CropAspectRatio cropRatio() const { return m_cropRatio; }
    void setCropRatio(CropAspectRatio ratio);
    const std::optional<QRectF> &cropRect() const { return m_cropRect; }
    void setCropRect(const std::optional<QRectF> &rect);
    double rotationAngle() const { return m_rotationAngle; }
    void setRotationAngle(double angle);
    bool isFlippedH() const { return m_isFlippedH; }
    void setIsFlippedH(bool flipped);
    bool isFlippedV() const { return m_isFlippedV; }
    void setIsFlippedV(bool flipped);
    qreal zoomScale() const { return m_zoomScale; }
    void setZoomScale(qreal scale);
    qreal currentDisplayScale() const { return m_currentDisplayScale; }
    void setCurrentDisplayScale(qreal scale);

    // Stitch studio.
    const QList<StitchImageItem> &stitchItems() const { return m_stitchItems; }
    void setStitchItems(const QList<StitchImageItem> &items);
    const StitchOptions &stitchOptions() const { return m_stitchOptions; }
    void setStitchOptions(const StitchOptions &options);
    const QImage &stitchedPreviewImage() const { return m_stitchedPreviewImage; }
    void setStitchedPreviewImage(const QImage &image);
    const std::optional<StitchLayoutInfo> &stitchLayoutInfo() const { return m_stitchLayoutInfo; }
    void setStitchLayoutInfo(const std::optional<StitchLayoutInfo> &info);
    const std::optional<QUuid> &hoveredStitchItemId() const { return m_hoveredStitchItemId; }
    void setHoveredStitchItemId(const std::optional<QUuid> &id);
    const std::optional<QUuid> &selectedStitchItemId() const { return m_selectedStitchItemId; }
    void setSelectedStitchItemId(const std::optional<QUuid> &id);
    bool isGeneratingStitchPreview() const { return m_isGeneratingStitchPreview; }
    void setIsGeneratingStitchPreview(bool generating);

    // The element whose id is selectedAnnotationId, if any.
    std::optional<AnnotationElement> selectedAnnotation() const;
    // Work started and not yet applied (loads, the batch run, the preview, copies, saves).
    bool hasWorkInFlight() const;
    // What quitting now would lose: an edited image (its edits, or a picture that is in no file)
    // not saved since its last change, images of the batch queue not yet written, a stitch list
    // not saved since its last change. Empty when nothing.
    QStringList unsavedWork() const;
    // Whether the editor's image holds work not saved (the first of unsavedWork's kinds).
    bool hasUnsavedEditorWork() const;

    // The question a hand-off into the editor asks before the edited image is lost: the
    // window's close question for that work, replacing instead of quitting.
    struct LossQuestion
    {
        QString title;
        QString message;
        QString confirmTitle;
    };
    static LossQuestion editorHandOffQuestion();

    // Hand-offs into the editor from other pages and studios (编辑图片 of the downloads and memo
    // pages and the image preview, the batch's pencil, the stitch): with editor work not saved
    // they wait for the user's answer to editorHandOffQuestion(); otherwise they load at once.
    void handOffToEditor(const QUrl &url);
    bool isEditorHandOffAsked() const { return m_pendingHandOff.has_value(); }
    void confirmEditorHandOff();
    void cancelEditorHandOff();

    // The plain writes of the style fields, without touching the selected element.
    void assignSelectedColor(const QColor &color);
    void assignStrokeWidth(qreal width);
    void assignBorderLineStyle(BorderLineStyle style);
    void assignBorderCornerRadius(qreal radius);
    void assignShapeHasBorder(bool hasBorder);
    void assignShapeFillColor(const QColor &color);
    void assignShapeFillOpacity(double opacity);
    void assignFontFamily(AnnotationFontFamily family);
    void assignFontWeight(AnnotationFontWeight weight);
    void assignFontSize(qreal size);

    // Runs once the files are taken, after the toast that says so, with how many of them are now
    // in the list (or on the stage): fewer than given when some could not be read, which the
    // toast names.
    using Completion = std::function<void(int arrived)>;

    // Batch queue. Adding loads the files off the main thread; done runs after the toast.
    void addBatchFiles(const QList<QUrl> &urls, Completion done = {});
    void removeBatchItem(const QUuid &id);
    void startBatchProcessing();
    void openBatchOutputFolder();
    void sendBatchItemToEditor(const QUuid &id);
    void sendBatchToStitch();

    // Stitch list and preview.
    void addStitchImages(const QList<QUrl> &urls, Completion done = {});
    void regenerateStitchPreview();
    void pasteStitchImageFromClipboard();
    void removeStitchItem(const QUuid &id);
    void swapStitchItems(const QUuid &a, const QUuid &b);
    void moveStitchItem(const QUuid &dragged, const QUuid &target, bool insertAfter);
    void clearStitchItems();
    void copyStitchImage();
    void saveStitchImage();
    void sendStitchToEditor();

    // Editor image.
    void resetEditorState();
    void regenerateFilterBaseImages();
    void ensureFilterBaseImages();
    // The applied crop's render becomes the image edited, on a fresh editing state: a picture
    // that is in no file any more, so unsaved work until it is saved.
    void takeCroppedEditorImage(const QImage &rendered);
    void loadImage(const QUrl &url, Completion done = {});
    void pasteEditorImageFromClipboard();
    // The current image rendered with its crop, annotations, turn and mirror; null without one.
    QImage renderEditedImage() const;
    void copyEditedImage();
    void saveEditedImage();

    // Annotations and history.
    void addAnnotation(const AnnotationElement &element);
    void pushUndoSnapshot();
    void selectAnnotation(const std::optional<QUuid> &id);
    void updateAnnotation(const AnnotationElement &element);
    void deleteSelectedAnnotation();
    void undo();
    void redo();
    void clearAnnotations();

    // Style operations: the style, then the selected element as one undo step.
    void setSelectedColor(const QColor &color);
    void setStrokeWidth(qreal width);
    void setBorderLineStyle(BorderLineStyle style);
    void setBorderCornerRadius(qreal radius);
    void setShapeHasBorder(bool hasBorder);
    void setShapeFillColor(const QColor &color);
    void setShapeFillOpacity(double opacity);
    void applyBorderPreset(BorderPresetStyle preset);
    void setFontFamily(AnnotationFontFamily family);
    void setFontWeight(AnnotationFontWeight weight);
    void applyTextPreset(TextPresetStyle preset);
    void adjustFontSize(qreal step);
    void setFontSize(qreal size);
    void setSelectedAnnotationText(const QString &text);
    // The text of the annotation with that id, while it is a text or text box, as one undo
    // step; false (nothing changed) otherwise.
    bool setAnnotationText(const QUuid &id, const QString &text);
    void setTextBackgroundColor(const QColor &color);
    void setTextBackgroundOpacity(double opacity);

signals:
    void changed();
    void selectedTabChanged();
    void batchChanged();
    void editorImageChanged();
    void annotationsChanged();
    void styleChanged();
    void filterImagesChanged();
    void stitchChanged();
    void stitchPreviewChanged();
    // A rebuild of the stitch preview was asked for (each call of regenerateStitchPreview).
    void stitchPreviewRequested();
    // All work in flight is over.
    void workFinished();
    // A hand-off waits for the user's answer, or no longer does.
    void editorHandOffChanged();

private:
    enum Aspect : unsigned {
        SelectedTab = 1 << 0,
        Batch = 1 << 1,
        EditorImage = 1 << 2,
        Annotations = 1 << 3,
        Style = 1 << 4,
        FilterImages = 1 << 5,
        Stitch = 1 << 6,
        StitchPreview = 1 << 7,
        HandOff = 1 << 8,
    };

    // A PNG written into the Downloads folder (made when missing) under a free name.
    struct WrittenFile
    {
        QString path;
        QString error; // empty: written
        bool encoded = true;
    };
    static WrittenFile writeToDownloads(const QImage &image, const OutputFiles::OutputName &name);

    // What a save wrote, to tell later whether the editor or the stitch list changed since.
    struct EditorMark
    {
        qint64 imageKey = 0;
        std::optional<QRectF> cropRect;
        double rotationAngle = 0;
        bool flipH = false;
        bool flipV = false;
        QList<AnnotationElement> annotations;
        bool operator==(const EditorMark &) const = default;
    };
    struct StitchMark
    {
        QList<QUuid> items;
        StitchOptions options;
        bool operator==(const StitchMark &) const = default;
    };
    EditorMark editorMark() const;
    StitchMark stitchMark() const;

    void toast(const QString &message, ToastKind kind = ToastKind::success) const;
    void reveal(const QString &path);
    void settleWork();
    // Batch.
    void runBatchStep(const QList<QUuid> &ids, int position, const QUrl &folder, bool single);
    void finishBatchRun(const QList<QUuid> &ids, const QUrl &folder, bool single);
    int batchIndex(const QUuid &id) const;
    void setBatchStatus(const QUuid &id, const BatchItemStatus &status);
    // A file as the editor and the stitch list take it: whole, a drawing (SVG) drawn at 2048 px,
    // within the image tools' bound (checked from the header first). Anything but a whole
    // picture comes back without an image and with the reason.
    static ImageDecoder::Decoded readForEditing(const QUrl &url);
    // "不是普通文件" for a FIFO, device or socket (whatever it is named), which is named with that
    // reason; empty for anything else (a folder is passed over).
    static QString specialFileProblem(const QUrl &url);
    // The file's name as the studios and their messages show it: on one line, each byte that is
    // no UTF-8 as U+FFFD.
    static QString shownName(const QUrl &url);
    // Stitch: images read for the list, and the names of the files that could not be read.
    struct StitchImports
    {
        QList<StitchImageItem> made;
        QStringList unreadable;
    };
    static StitchImports readStitchImages(const QList<QUrl> &urls);
    // Appends what arrived and says so (added: "...%1..." with the count); the files that could
    // not be read are named in a warning. Whether anything was added.
    bool takeStitchImports(const StitchImports &imports, const QString &added);
    // Stitch: the image to export, from the preview when it shows the current list and options.
    bool previewIsCurrent() const;
    void withStitchExport(std::function<void(const QImage &)> use);
    // Editor.
    void takeEditorImage(const QImage &image, const std::optional<QUrl> &url);
    // A load's image becomes the editor image unless a later load or another image already
    // took its place; a load that fails leaves the image of an earlier one (returns whether taken).
    bool takeLoadedEditorImage(
        quint64 request, const ImageDecoder::Decoded &decoded, const QUrl &url);
    // A hand-off into the editor: a file or an image (with the toast that says it arrived).
    struct EditorHandOff
    {
        std::optional<QUrl> url;
        QImage image;
        QString toast;
        bool showsEditor = false; // the editor tab comes up once the image is in
    };
    void askBeforeHandOff(const EditorHandOff &handOff);
    void runHandOff(const EditorHandOff &handOff);
    void showEditorImage(const QImage &image, const std::optional<QUrl> &url);
    int annotationIndex(const QUuid &id) const;
    void recomputeStepNumber();
    // Style: the selected element (a text element when textOnly), written as one undo step.
    bool editSelected(bool textOnly, const std::function<void(AnnotationElement &)> &edit);

    PublishedChanges m_changes { this,
        {
            { SelectedTab, &ImageToolsViewModel::selectedTabChanged },
            { Batch, &ImageToolsViewModel::batchChanged },
            { EditorImage, &ImageToolsViewModel::editorImageChanged },
            { Annotations, &ImageToolsViewModel::annotationsChanged },
            { Style, &ImageToolsViewModel::styleChanged },
            { FilterImages, &ImageToolsViewModel::filterImagesChanged },
            { Stitch, &ImageToolsViewModel::stitchChanged },
            { StitchPreview, &ImageToolsViewModel::stitchPreviewChanged },
            { HandOff, &ImageToolsViewModel::editorHandOffChanged },
        } };

    ImageToolTab m_selectedTab = ImageToolTab::batch;

    QList<ImageBatchItem> m_batchItems;
    BatchProcessOptions m_batchOptions;
    bool m_isProcessingBatch = false;
    bool m_createdBatchFolder = false; // by the run in progress
    double m_batchOverallProgress = 0;
    std::optional<QUrl> m_lastExportFolderURL;

    QImage m_currentEditorImage;
    std::optional<QUrl> m_currentImageURL;
    bool m_editorImageIsCropped = false; // a render of an applied crop, not its file's picture
    EditorToolType m_activeTool = EditorToolType::arrow;
    QColor m_selectedColor;
    qreal m_strokeWidth = 3.5;
    qreal m_fontSize = 18;
    qreal m_mosaicIntensity = 14;
    int m_nextStepNumber = 1;
    BorderLineStyle m_borderLineStyle = BorderLineStyle::solid;
    qreal m_borderCornerRadius = 0;
    double m_borderFillOpacity = 0;
    bool m_shapeHasBorder = true;
    QColor m_shapeFillColor;
    double m_shapeFillOpacity = 0;
    AnnotationFontFamily m_fontFamily = AnnotationFontFamily::system;
    AnnotationFontWeight m_fontWeight = AnnotationFontWeight::bold;
    QColor m_textBgColor = QColor(0, 0, 0);
    double m_textBgOpacity = 0.65;
    QList<AnnotationElement> m_annotations;
    std::optional<QUuid> m_selectedAnnotationId;
    UndoHistory<QList<AnnotationElement>> m_history { historyLimit };
    QImage m_mosaicBaseImage;
    QImage m_blurBaseImage;
    bool m_isCropModeActive = false;
    CropAspectRatio m_cropRatio = CropAspectRatio::free;
    std::optional<QRectF> m_cropRect;
    double m_rotationAngle = 0;
    bool m_isFlippedH = false;
    bool m_isFlippedV = false;
    qreal m_zoomScale = 1.0;
    qreal m_currentDisplayScale = 1.0;

    QList<StitchImageItem> m_stitchItems;
    std::optional<EditorMark> m_savedEditor;
    std::optional<StitchMark> m_savedStitch;
    StitchOptions m_stitchOptions;
    QImage m_stitchedPreviewImage;
    std::optional<StitchLayoutInfo> m_stitchLayoutInfo;
    std::optional<QUuid> m_hoveredStitchItemId;
    std::optional<QUuid> m_selectedStitchItemId;
    bool m_isGeneratingStitchPreview = false;

    // What the published preview was made from.
    QList<QUuid> m_previewItemIds;
    std::optional<StitchOptions> m_previewOptions;
    quint64 m_stitchRequest = 0;
    // Bumped whenever the editor image changes.
    quint64 m_editorImageGeneration = 0;
    // Loads are numbered in the order asked for; the number of the one whose image is shown
    // (an image taken otherwise takes a new number, ahead of every load asked for before it).
    quint64 m_loadRequest = 0;
    quint64 m_shownRequest = 0;
    std::optional<EditorHandOff> m_pendingHandOff;

    BackgroundWork m_work;
};
