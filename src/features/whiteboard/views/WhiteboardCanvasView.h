#pragma once

#include "features/whiteboard/WhiteboardCanvasHit.h"
#include "features/whiteboard/WhiteboardRecords.h"
#include "features/whiteboard/views/WhiteboardCardItem.h"
#include "features/whiteboard/views/WhiteboardConnectorItem.h"
#include "features/whiteboard/views/WhiteboardSectionItem.h"

#include "platform/CoalescedWork.h"

#include <QGraphicsView>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QMenu;
class QTimer;
class QVariantAnimation;
class WhiteboardCanvasController;
class WhiteboardEmptyPrompt;
class WhiteboardHandOverlay;
class WhiteboardHintStrip;
class WhiteboardSelectionBar;
class WhiteboardViewModel;
class WhiteboardZoomPanel;

// The working surface of the open board: a graphics view whose scene is the world (sections,
// connectors and cards, synced by id from the view model, only what changed, once per turn of
// the event loop) over a fixed dot grid, with the zoom panel, the key hints, the selection bar,
// the empty-board prompt and the hand overlay above it. A world point is drawn at
// world × zoom + pan; pointer positions reach the view model through its canvasPoint().
//
// A wheel over the content of an expanded card that can scroll scrolls that card (until its end)
// instead of panning.
//
// Input: clicks, drags and double clicks on the empty canvas (clear, marquee, Alt or middle-drag
// pan, new card), on cards (select, move, resize, connect from a side, buttons, colours), on
// sections (select, move, resize, rename, dissolve), on connectors (select, label, style,
// arrows, delete): the view hit-tests its items and forwards the pointer to its
// WhiteboardCanvasController, which runs the gestures, and draws what they ask for. Context
// menus; the wheel, trackpad and pinch pan and zoom; while the canvas shows, Space (the hand
// tool), Delete and Backspace, Ctrl+S, Ctrl+Z and Ctrl+Shift+Z act when no text field has the
// focus and the card detail is closed.
class WhiteboardCanvasView final : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr int kGridSpacing = 24;

    explicit WhiteboardCanvasView(WhiteboardViewModel &viewModel, QWidget *parent = nullptr);
    ~WhiteboardCanvasView() override;

    WhiteboardViewModel &viewModel() const { return m_viewModel; }

    WhiteboardCardItem *cardItem(const QString &id) const { return m_cards.value(id); }
    WhiteboardSectionItem *sectionItem(const QString &id) const { return m_sections.value(id); }
    WhiteboardConnectorItem *connectorItem(const QString &id) const
    {
        return m_connectors.value(id);
    }
    WhiteboardConnectingPreviewItem *connectingPreview() const { return m_preview; }
    WhiteboardMarqueeItem *marquee() const { return m_marquee; }
    WhiteboardZoomPanel *zoomPanel() const { return m_zoomPanel; }
    WhiteboardHintStrip *hintStrip() const { return m_hintStrip; }
    WhiteboardSelectionBar *selectionBar() const { return m_selectionBar; }
    WhiteboardEmptyPrompt *emptyPrompt() const { return m_emptyPrompt; }
    WhiteboardHandOverlay *handOverlay() const { return m_handOverlay; }
    // The open inline editor (a section's title or a connector's label), if any.
    QLineEdit *inlineEditor() const;

    // Where a world point is drawn in the viewport, a running pan preview included.
    QPointF viewPoint(QPointF world) const;
    QSizeF panPreview() const;
    bool isHoveringCanvas() const { return m_hoveringCanvas; }
    bool isSpacePressed() const;
    // The clock of card double clicks, in seconds (tests give their own).
    void setClock(std::function<double()> clock);
    // Runs a pending resync and ends running animations now (tests, benchmark).
    void syncNow();
    void finishAnimations();
    bool isSelectionFading() const;

    // The context menus, built for the item as it is now (the caller owns them).
    QMenu *createCardMenu(const QString &cardId);
    QMenu *createConnectorMenu(const QString &connectorId);
    QMenu *createSectionMenu(const QString &sectionId);

    void beginSectionTitleEdit(const QString &sectionId);
    void beginConnectorLabelEdit(const QString &connectorId);
    // In-place edits of a connector: the next style or arrow setting, no undo step.
    void toggleConnectorStyle(const QString &connectorId);
    void toggleConnectorArrow(const QString &connectorId);
    // Back to 100 % with no pan, eased over 0.25 s; the board is marked changed.
    void resetViewAnimated();
    // The card's image button: a file dialog for one image.
    void pickImage(const QString &cardId);
    // The tooltip of the button under a viewport point: a card's four, a selected connector's
    // tools, a section's dissolve; empty elsewhere.
    QString toolTipAt(QPointF viewPos) const;

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum Dirty : unsigned {
        DocumentDirty = 1 << 0,
        SelectionDirty = 1 << 1,
        DragDirty = 1 << 2,
        ConnectingDirty = 1 << 3,
    };
    struct Hit;

    void request(unsigned dirty);
    void sync();
    void syncDocument();
    void syncPositions(const QSet<QString> &cardIds, bool allSections);
    void syncSelection();
    void applySelectionFade(qreal amount);
    void syncConnecting();
    void updateConnectorsOf(const QSet<QString> &cardIds);
    void updateConnector(WhiteboardConnectorItem *item);
    QPointF cardPosition(const WhiteboardCard &card) const;
    void refreshThumbnails(WhiteboardCardItem *item);
    void applyTransform();
    void placeOverlays();
    // The inline editor: opened on a section's title or a connector's label (prepared with its
    // text, then shown in place with everything selected), placed, closed, committed.
    enum class EditTarget { none, sectionTitle, connectorLabel };
    void prepareEditor(
        EditTarget target, const QString &id, const QString &placeholder, const QString &text);
    void showEditor();
    void placeEditor();
    void closeEditor();
    void commitEditor();

    Hit hitAt(QPointF viewPos) const;
    void updateHover(QPointF viewPos);
    void clearHover();
    void pressAt(QMouseEvent *event, bool doubleClick);
    void dragCardScroll(const QString &cardId, qreal startOffset, qreal dy);
    void openContextMenu(const Hit &hit, const QPoint &globalPos);

    // The wheel over an expanded card's content scrolls it while it can move.
    bool scrollExpandedCard(QPointF viewPos, QPoint pixelDelta, QPoint angleDelta);
    bool handleKey(QKeyEvent *event);
    void setSpacePressed(bool pressed);

    WhiteboardViewModel &m_viewModel;
    QGraphicsScene *m_scene = nullptr;
    QHash<QString, WhiteboardCardItem *> m_cards;
    QHash<QString, WhiteboardSectionItem *> m_sections;
    QHash<QString, WhiteboardConnectorItem *> m_connectors;
    QHash<QString, QList<WhiteboardConnectorItem *>> m_connectorsByCard;
    QHash<QString, QSet<QString>> m_membersBySection;
    WhiteboardConnectingPreviewItem *m_preview = nullptr;
    WhiteboardMarqueeItem *m_marquee = nullptr;

    CoalescedWork m_sync;
    unsigned m_dirty = 0;
    QSet<QString> m_movedCards; // cards the last drag sync drew away from their place
    std::optional<QString> m_movedSection;

    WhiteboardZoomPanel *m_zoomPanel = nullptr;
    WhiteboardHintStrip *m_hintStrip = nullptr;
    WhiteboardSelectionBar *m_selectionBar = nullptr;
    WhiteboardEmptyPrompt *m_emptyPrompt = nullptr;
    WhiteboardHandOverlay *m_handOverlay = nullptr;

    QLineEdit *m_editor = nullptr;
    EditTarget m_editTarget = EditTarget::none;
    QString m_editId;

    std::unique_ptr<WhiteboardCanvasController> m_controller;
    bool m_hoveringCanvas = false;
    QString m_hoveredCard;
    QString m_hoveredSection;
    QString m_hoveredConnector;
    WhiteboardAnchorHandleItem *m_hoveredAnchor = nullptr;
    bool m_animateSelection = false;
    QString m_cursorKeptFor; // the connector whose pointing hand stays while it is selected

    QVariantAnimation *m_resetAnimation = nullptr;
    // The selection a click on the empty board cleared, fading out over 0.15 s.
    QVariantAnimation *m_selectionFade = nullptr;
    QStringList m_fadingCards;
    QStringList m_fadingSections;
    QStringList m_fadingConnectors;
    double m_animationZoom = 1;
    QSizeF m_animationPan { 0, 0 };
    // Once a zoom rests, one more frame: cards drawn from a near scale's picture while it ran
    // paint their exact picture.
    double m_appliedZoom = 0;
    QTimer *m_zoomRest = nullptr;
};
