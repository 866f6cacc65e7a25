#pragma once

#include "features/whiteboard/WhiteboardCanvasHit.h"

#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class WhiteboardViewModel;

// The board canvas's pointer gestures without a widget: what a press started (on the empty
// board, a card, its resize handle or the anchor on one of its sides, a card's scroll indicator,
// a section, a connector) until its release. The canvas hit-tests the press and forwards its
// pointer events here in view points; the controller turns them into world points with the view
// model's zoom and pan and changes the board only through the view model: card and section drags
// and resizes, connecting from an anchor, the marquee, panning (Alt or the middle button), clicks
// and double clicks, the buttons of cards and connectors.
//
// What only the canvas draws while a gesture runs (a resize's outline, a card's scrolled content,
// the pan before its release commits it) and what only it can open (the inline editors, the image
// dialog) it asks of the canvas through Canvas; an unset request is skipped.
class WhiteboardCanvasController final
{
public:
    static constexpr qreal kClickDistance = 3; // a move up to this is no drag
    static constexpr qreal kReleaseDragDistance = 4; // a release this far ends a drag
    static constexpr qreal kHandleDistance = 10; // resize and anchor handles start after this
    static constexpr double kCardDoubleClickSeconds = 0.35;

    struct Canvas
    {
        // Where the card's content is scrolled to (0 without the card).
        std::function<qreal(const QString &cardId)> cardContentOffset;
        // The scroll indicator dragged dy world points from where it was at the press, when the
        // content was scrolled to startOffset.
        std::function<void(const QString &cardId, qreal startOffset, qreal dy)> dragCardScroll;
        // The outline of a resize on its way (zero: none).
        std::function<void(const QString &cardId, QSizeF delta)> previewCardResize;
        std::function<void(const QString &sectionId, QSizeF delta)> previewSectionResize;
        // The world point of the anchor on the card's side, as drawn; nothing without the card.
        std::function<std::optional<QPointF>(const QString &cardId, WhiteboardAnchor anchor)>
            anchorPoint;
        // Whether the section's title is being edited in place.
        std::function<bool(const QString &sectionId)> isEditingSectionTitle;
        std::function<void()> panPreviewChanged;
        std::function<void(const QString &sectionId)> editSectionTitle;
        std::function<void(const QString &connectorId)> editConnectorLabel;
        std::function<void(const QString &cardId)> pickImage;
        // A connection dragged from an anchor ended.
        std::function<void()> connectingEnded;
        // A click on the empty board is about to clear the selection (the one animated change).
        std::function<void()> selectionClearing;
    };

    WhiteboardCanvasController(WhiteboardViewModel &viewModel, Canvas canvas);

    // The clock of card double clicks, in seconds.
    void setClock(std::function<double()> clock);

    // A left or middle press (doubleClick: the second press of a double click) on what lies
    // under it; another button ends any gesture.
    void press(const WhiteboardCanvasHit &hit, QPointF view, Qt::MouseButton button,
        Qt::KeyboardModifiers modifiers, bool doubleClick);
    // A move with the buttons held; nothing without a gesture or without the left or middle
    // button.
    void drag(QPointF view, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void release(QPointF view, Qt::KeyboardModifiers modifiers);
    // Ends the gesture without its release (the canvas hidden mid-drag): what it started on the
    // board is dropped. False when none was going on.
    bool abandon();
    // Ends the gesture and forgets it, changing nothing (a press of another button).
    void cancel();

    bool hasGesture() const { return m_gesture.kind != Gesture::Kind::none; }
    // The pan of a drag on its way, in view points, until the release commits it.
    QSizeF panPreview() const { return m_panPreview; }

    // A click on a card: selected (added with Shift or Ctrl), brought to the front, and its
    // detail opened by a second click within kCardDoubleClickSeconds.
    void clickCard(const QString &cardId, Qt::KeyboardModifiers modifiers);
    // A gone card's clicks are forgotten.
    void forgetCard(const QString &cardId);
    // The colour of a card; on a card of a selection of two or more, of the whole selection.
    void applyCardColor(const QString &cardId, const QString &hex);
    // The connector's next line style or arrow setting.
    void toggleConnectorStyle(const QString &connectorId);
    void toggleConnectorArrow(const QString &connectorId);

private:
    // What a press started, until its release.
    struct Gesture
    {
        enum class Kind {
            none,
            background,
            card,
            cardResize,
            anchor,
            cardScroll,
            section,
            sectionResize,
            connector
        };
        Kind kind = Kind::none;
        QString id;
        WhiteboardAnchor anchor = WhiteboardAnchor::top;
        WhiteboardCardHit cardHit;
        WhiteboardSectionPart sectionPart = WhiteboardSectionPart::none;
        WhiteboardConnectorPart connectorPart = WhiteboardConnectorPart::none;
        QPointF pressView;
        QPointF pressWorld;
        Qt::KeyboardModifiers modifiers;
        bool middle = false; // a middle-button drag pans
        bool started = false; // past the threshold of its kind
        bool panning = false;
        qreal startOffset = 0;
    };

    void dragBackground(QPointF view, Qt::KeyboardModifiers modifiers);
    void releaseBackground(const Gesture &gesture, QPointF view);
    void runCardButton(const QString &cardId, const WhiteboardCardHit &hit);
    void setPanPreview(QSizeF pan);
    bool ownedByAnotherDrag() const;

    WhiteboardViewModel &m_viewModel;
    Canvas m_canvas;
    Gesture m_gesture;
    QSizeF m_panPreview { 0, 0 };
    bool m_marqueeDragging = false;
    QHash<QString, double> m_lastClickTime;
    std::function<double()> m_clock;
};
