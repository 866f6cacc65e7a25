#pragma once

#include "features/imagetools/AnnotationElement.h"
#include "features/imagetools/AnnotationVocabulary.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

class ImageToolsViewModel;

// The state of a pointer gesture on the annotation canvas.
struct CanvasIdle
{
    bool operator==(const CanvasIdle &) const = default;
};
struct CanvasDrawing
{
    QPointF startPos; // view point of the press
    bool operator==(const CanvasDrawing &) const = default;
};
struct CanvasMoving
{
    AnnotationElement originalElement; // as it was at the press
    QPointF dragStartPos;
    bool operator==(const CanvasMoving &) const = default;
};
struct CanvasResizing
{
    AnnotationElement originalElement;
    AnnotationHandle handle;
    QPointF dragStartPos;
    bool operator==(const CanvasResizing &) const = default;
};
using CanvasInteractionMode = std::variant<CanvasIdle, CanvasDrawing, CanvasMoving, CanvasResizing>;
QString rawValue(const CanvasInteractionMode &mode); // "idle", "drawing", "moving", "resizing"

// What a click of the floating toolbar or a popover asks for: one view-model operation or one
// change of the canvas's own state.
struct CanvasAction
{
    enum class Op {
        none,
        setShapeHasBorder,
        setStrokeWidth,
        setBorderLineStyle,
        setBorderCornerRadius,
        adjustFontSize,
        setFontSize,
        setFontFamily,
        setFontWeight,
        applyTextPreset,
        applyBorderPreset,
        setSelectedColor,
        setShapeFillColor,
        setShapeFillOpacity,
        setTextBackgroundColor,
        setTextBackgroundOpacity,
        toggleBorderPopover,
        toggleCensorPopover,
        toggleFontPopover,
        toggleBackgroundPopover,
        beginTextEditing,
        deleteSelected
    };
    Op op = Op::none;
    double value = 0;
    bool flag = false;
    int option = 0; // the case of an enumeration (line style, family, weight, preset)
    QColor color;

    bool operator==(const CanvasAction &) const = default;
    // The call as text ("setStrokeWidth(4.0)"), for the probe and failure messages.
    QString describe() const;
};

// The annotation canvas of the image editor without its widgets: the inputs (image size and
// displayed size), the canvas's own state (gesture, drag, freehand stroke, inline text editor and
// popover flags), the conversion between image and view points, the upkeep of the view model's
// display scale, the pointer gestures that draw, select, move and resize, the inline text
// editor's opening, commit and cancel, and where the floating toolbar and the editor panel go.
// It changes the document only through the view model. changed() follows every change of its
// own state; the view model announces its own.
class AnnotationCanvasController final : public QObject
{
    Q_OBJECT

public:
    static constexpr qreal kHitTolerance = 8;
    static constexpr qreal kShapeThreshold = 4;
    static constexpr qreal kTextBoxClick = 15;
    static constexpr QSizeF kDefaultTextBox { 220, 80 };
    static constexpr QSizeF kSmallestTextBox { 60, 30 };
    static constexpr int kFocusDelayMs = 50;

    AnnotationCanvasController(ImageToolsViewModel &viewModel, QSizeF imageSize,
        QSizeF displayedSize, QObject *parent = nullptr);

    ImageToolsViewModel &viewModel() const;

    // Inputs. A new displayed size sets the view model's display scale again; a new image size
    // alone does not.
    QSizeF imageSize() const { return m_imageSize; }
    void setImageSize(QSizeF size);
    QSizeF displayedSize() const { return m_displayedSize; }
    void setDisplayedSize(QSizeF size);
    // The canvas is shown: the display scale, and the filter copies when one is missing.
    void appear();

    // Image to view per axis, view to image per axis, and the uniform display scale.
    qreal scaleX() const;
    qreal scaleY() const;
    QPointF ratio() const;
    qreal displayScale() const;
    QPointF toImage(QPointF viewPoint) const;
    QPointF toView(QPointF imagePoint) const;

    // State.
    const CanvasInteractionMode &interactionMode() const { return m_interactionMode; }
    const std::optional<QPointF> &dragStart() const { return m_dragStart; }
    const std::optional<QPointF> &dragCurrent() const { return m_dragCurrent; }
    const QList<QPointF> &freehandPoints() const { return m_freehandPoints; }
    bool isEditingText() const { return m_isEditingText; }
    QPointF textInputPosition() const { return m_textInputPosition; }
    const QString &tempText() const { return m_tempText; }
    void setTempText(const QString &text);
    const std::optional<QUuid> &editingAnnotationId() const { return m_editingAnnotationId; }
    bool isTextFieldFocused() const { return m_isTextFieldFocused; }
    EditorToolType editingTextTool() const { return m_editingTextTool; }
    const std::optional<QRectF> &pendingTextBoxRect() const { return m_pendingTextBoxRect; }
    bool isShowingBgSettingsPopover() const { return m_isShowingBgSettingsPopover; }
    bool isShowingBorderSettingsPopover() const { return m_isShowingBorderSettingsPopover; }
    bool isShowingCensorColorPopover() const { return m_isShowingCensorColorPopover; }
    bool isShowingFontSettingsPopover() const { return m_isShowingFontSettingsPopover; }
    void setShowingBgSettingsPopover(bool shown);
    void setShowingBorderSettingsPopover(bool shown);
    void setShowingCensorColorPopover(bool shown);
    void setShowingFontSettingsPopover(bool shown);

    // The element being drawn, built anew (with a new id) at every call; none unless a drawing
    // drag has both its points.
    std::optional<AnnotationElement> currentPreviewElement() const;

    // Pointer gestures, in view points: every change of a drag (the first one arrives with the
    // press), its end, and a gesture that lost its release (focus, window or grab lost).
    void handleDragChanged(QPointF location, QPointF startLocation);
    void handleDragEnded(QPointF location);
    void cancelGesture();

    // Overlays: whether the selection outline and the toolbar show, and where.
    bool isSelectionOverlayVisible() const;
    bool isToolbarVisible() const;
    std::optional<QPointF> toolbarCenter() const;
    static QPointF toolbarPosition(
        const AnnotationElement &element, QSizeF displayedSize, QSizeF imageSize);

    // The inline text editor.
    void beginTextEditing(const AnnotationElement &element);
    qreal textEditorFontSize(qreal displayScale) const;
    QColor textEditorColor() const;
    qreal editorPanelWidth() const;
    QPointF editorPanelCenter() const;
    QString editorTitle() const;
    QString editorSizeLabel() const;
    QString editorKeyHint() const;
    QString editorCommitTitle() const;
    void commitTextEditing();
    void cancelTextEditing();

    // Runs a toolbar or popover action on the selected element.
    void perform(const CanvasAction &action);

signals:
    void changed();
    // The text editor has just opened; its input is to take the keyboard.
    void textEditorOpened();

private:
    AnnotationElement newElement(EditorToolType tool, QPointF start, QPointF end,
        const QList<QPointF> &points, bool styled) const;
    QColor toolStrokeColor(EditorToolType tool) const;
    void openTextEditor(EditorToolType tool);
    void clearDrag();
    void resetEditingState();
    void announce();

    QPointer<ImageToolsViewModel> m_viewModel;
    QSizeF m_imageSize;
    QSizeF m_displayedSize;

    CanvasInteractionMode m_interactionMode = CanvasIdle {};
    std::optional<QPointF> m_dragStart;
    std::optional<QPointF> m_dragCurrent;
    QList<QPointF> m_freehandPoints;
    bool m_isEditingText = false;
    QPointF m_textInputPosition;
    QString m_tempText;
    std::optional<QUuid> m_editingAnnotationId;
    bool m_isTextFieldFocused = false;
    EditorToolType m_editingTextTool = EditorToolType::text;
    std::optional<QRectF> m_pendingTextBoxRect;
    bool m_isShowingBgSettingsPopover = false;
    bool m_isShowingBorderSettingsPopover = false;
    bool m_isShowingCensorColorPopover = false;
    bool m_isShowingFontSettingsPopover = false;
    quint64 m_editorOpening = 0;
};
