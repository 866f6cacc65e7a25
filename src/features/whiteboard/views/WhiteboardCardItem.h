#pragma once

#include "features/whiteboard/WhiteboardCanvasHit.h"
#include "features/whiteboard/WhiteboardRecords.h"

#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QSizeF>
#include <QStringList>

#include <array>
#include <list>
#include <memory>
#include <optional>

class MarkdownPainter;
class QVariantAnimation;
class WhiteboardCardItem;

// The drag handle in a card's bottom-right corner (a child of the card item).
class WhiteboardResizeHandleItem final : public QGraphicsItem
{
public:
    enum { Type = UserType + 111 };
    static constexpr qreal kSide = 24;

    explicit WhiteboardResizeHandleItem(WhiteboardCardItem *card);
    int type() const override { return Type; }
    WhiteboardCardItem *card() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
};

// The round handle at the middle of one side of a card, out of which a connector is dragged (a
// child of the card item, its 48-point hit square centred on the side's middle).
class WhiteboardAnchorHandleItem final : public QGraphicsItem
{
public:
    enum { Type = UserType + 112 };
    static constexpr qreal kHitArea = 48;

    WhiteboardAnchorHandleItem(WhiteboardCardItem *card, WhiteboardAnchor anchor);
    ~WhiteboardAnchorHandleItem() override;
    int type() const override { return Type; }
    WhiteboardCardItem *card() const;
    WhiteboardAnchor anchor() const { return m_anchor; }

    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    // The connector being drawn snaps to this side.
    bool isTarget() const { return m_target; }
    void setTarget(bool target);
    // Changes of hover and target ease in: the halo over 0.2 s with a little spring, the dot
    // over 0.15 s.
    bool isAnimating() const;
    void finishAnimation();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

    // What the handle shows in a state.
    struct Look
    {
        qreal halo = 0;
        QColor haloColor;
        qreal dot = 11;
        QColor fill;
        QColor outline;
        qreal outlineWidth = 2;
        QColor shadow;
        qreal shadowBlur = 2;
    };
    static Look lookFor(bool hovered, bool target);
    // The look drawn now (between two states while animating).
    Look currentLook() const;

private:
    void changed();

    WhiteboardAnchor m_anchor;
    bool m_hovered = false;
    bool m_target = false;
    Look m_from;
    std::unique_ptr<QVariantAnimation> m_animation;
};

// One card of the board, in world points: its coloured rounded body with the title, the strip
// of attached pictures, the Markdown content (a placeholder when there is none), and while it is
// hovered or selected its four buttons, the colour dots, the resize handle and the anchor
// handles. It only draws: the canvas positions it (the stored place plus any running drag),
// tells it its state, and turns pointer input into view-model operations through hitAt().
class WhiteboardCardItem final : public QGraphicsItem
{
public:
    enum { Type = UserType + 101 };
    static constexpr qreal kPadding = 12;
    static constexpr qreal kRadius = 12;

    using Part = WhiteboardCardPart;
    using Hit = WhiteboardCardHit;

    explicit WhiteboardCardItem(const WhiteboardCard &card);
    ~WhiteboardCardItem() override;
    int type() const override { return Type; }

    const WhiteboardCard &card() const { return m_card; }
    // A fresh copy of the record; the layout is redone only for what changed.
    void setCard(const WhiteboardCard &card);

    // The pictures of the strip: the checked paths of the attachments that exist.
    const QStringList &thumbnailPaths() const { return m_thumbnailPaths; }
    // New paths forget the pictures held for the old ones.
    void setThumbnailPaths(const QStringList &paths);
    // The decoded picture of one of the paths (null when unreadable); the strip paints only what
    // it holds, so painting never looks at the files.
    void setThumbnail(const QString &path, const QImage &image);
    // The pixel size thumbnails are decoded to.
    static QSize thumbnailPixelSize();

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // What is left of the selection's look after an animated deselection: 1 fully selected,
    // 0 gone (the canvas runs it down over 0.15 s).
    qreal selectionFade() const { return m_selectionFade; }
    void setSelectionFade(qreal amount);
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool isConnectTarget() const { return m_connectTarget; }
    void setConnectTarget(bool target);
    // A connector is being drawn: every card shows its anchor handles.
    void setConnecting(bool connecting);
    bool isDragged() const { return m_dragged; }
    void setDragged(bool dragged);
    QSizeF resizeDelta() const { return m_resizeDelta; }
    void setResizeDelta(QSizeF delta);

    // Width and height as drawn: the stored size plus a running resize, at least 160 × 100.
    QSizeF displaySize() const;
    // zIndex + 100 while dragged, + 10 while selected, + 1 otherwise.
    qreal stackingValue() const;

    WhiteboardResizeHandleItem *resizeHandle() const { return m_resizeHandle; }
    WhiteboardAnchorHandleItem *anchorHandle(WhiteboardAnchor anchor) const;
    // The side's middle as drawn, in the card's coordinates.
    QPointF localAnchorPoint(WhiteboardAnchor anchor) const;

    // What lies at a point of the card (its own coordinates).
    Hit hitAt(QPointF local) const;
    // Where the parts are, in the card's coordinates (empty while hidden).
    QRectF buttonRect(Part button) const;
    QRectF colorDotRect(int index) const;
    QRectF contentRect() const;

    // Scrolling of an expanded card's content, by its indicator.
    qreal contentOffset() const { return m_contentOffset; }
    qreal contentScrollRange() const;
    void setContentOffset(qreal offset);
    QRectF scrollIndicatorRect() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

    // Up to kMaxPictureScale device pixels a point, a card keeps a picture of itself in device
    // pixels, made at the scale and sub-pixel place it is painted at and dropped when its look
    // changes: frames of a still or panned board cost a copy per card. While a zoom runs, the
    // picture of a near scale (within 25 %) stands in, drawn scaled, for the first frame at each
    // new scale; a second paint at the same scale (the canvas repaints once the zoom rests) makes
    // the exact picture again. A card being dragged or resized paints afresh. The pictures of all
    // cards share a memory budget; the ones painted longest ago make room.
    static constexpr qreal kMaxPictureScale = 1.0;
    bool keepsPicture() const { return !m_picture.isNull(); }
    // Whether the kept picture was made at the scale it was last painted at.
    bool pictureIsExact() const { return !m_picture.isNull() && m_lastPaintKey == m_pictureKey; }
    // Every card paints afresh next time (the palette or the appearance changed).
    static void forgetPictures();
    // On by default; off, every card paints afresh each time (a reference to compare with).
    static void setKeepsPictures(bool keeps);
    // The pictures of the strip are drawn from tiles made once per drawn size and place: the
    // picture scaled down and cropped, its rounded corners and outline baked in. The tiles count
    // against the same budget and go with the card's picture. On by default; off, each paint
    // scales, clips and outlines the pictures again (a reference to compare with).
    static void setBakesThumbnails(bool bakes);
    // How many strip tiles the card holds.
    int keptTileCount() const;

private:
    // The scale and sub-pixel place a picture was made for.
    struct PictureKey
    {
        qreal scaleX = 0;
        qreal scaleY = 0;
        qreal phaseX = 0;
        qreal phaseY = 0;
        quint64 generation = 0;
        bool operator==(const PictureKey &) const = default;
    };
    // The key for a painter, with the whole device pixel the card's origin lies in; none where a
    // picture would not look the same (large scales, rotation, translucency, vector devices).
    std::optional<PictureKey> pictureKey(const QPainter &painter, QPoint *originPixel) const;
    bool makePicture(const QPainter &painter, const PictureKey &key);
    // Whether the kept picture may stand in, scaled, for one at key.
    bool pictureCanStandInFor(const PictureKey &key) const;
    void dropPicture();
    // The card's share of the budget: its picture and its strip tiles. It is among the kept
    // cards while it holds either; making room drops both of the cards painted longest ago.
    void keepBytes(qint64 bytes);
    void releaseBytes(qint64 bytes);
    void touchKept();
    void dropKept();
    // Room for bytes more, taken from the cards painted longest ago (never this one).
    static bool makeRoom(qint64 bytes, const WhiteboardCardItem *keeping);
    void dropTiles();
    // The look changed: repaint, afresh.
    void changed();
    void paintCard(QPainter &painter);

    bool showsControls() const { return m_selected || m_hovered; }
    void relayout();
    void updateHandles();
    qreal titleHeight() const;
    qreal stripHeight() const;
    QSizeF thumbnailSize() const;
    qreal colorRowHeight() const;
    QColor fill() const;
    void paintBody(QPainter &painter) const;
    void paintTitleRow(QPainter &painter) const;
    void paintStrip(QPainter &painter);
    // One picture of the strip into its frame: scaled to fill it, cropped, rounded, outlined.
    static void paintThumbnail(QPainter &painter, const QRectF &frame, const QImage &image);
    // Draws the picture from its tile (made when missing); false where a tile would not look
    // the same (the caller then paints it directly).
    bool paintTile(QPainter &painter, int index, const QRectF &frame);
    const QString &elidedTitle(const QFont &font, qreal width) const;
    void paintContent(QPainter &painter);
    void paintColorRow(QPainter &painter) const;

    WhiteboardCard m_card;
    QStringList m_thumbnailPaths;
    QList<QImage> m_thumbnails; // by index of m_thumbnailPaths; null while not decoded
    bool m_selected = false;
    qreal m_selectionFade = 0;
    bool m_hovered = false;
    bool m_connectTarget = false;
    bool m_connecting = false;
    bool m_dragged = false;
    QSizeF m_resizeDelta { 0, 0 };
    qreal m_contentOffset = 0;
    std::unique_ptr<MarkdownPainter> m_markdown;
    WhiteboardResizeHandleItem *m_resizeHandle = nullptr;
    std::array<WhiteboardAnchorHandleItem *, 4> m_anchorHandles {};
    QImage m_picture;
    std::list<WhiteboardCardItem *>::iterator m_pictureUse; // its place among the kept pictures
    QPoint m_pictureOffset; // its top-left pixel from the origin's pixel
    PictureKey m_pictureKey;
    std::optional<PictureKey> m_lastPaintKey;
    // A strip picture as drawn at one scale and sub-pixel place.
    struct Tile
    {
        QImage image;
        QPoint pixel; // its top-left device pixel
        PictureKey key; // the frame's top-left place within its pixel
        QSizeF frame;
        qint64 source = 0; // the picture's cache key
        QPainter::RenderHints hints; // the painter's render hints it was made with
    };
    QList<Tile> m_tiles; // by index of m_thumbnails; null images while not made
    qint64 m_keptBytes = 0;
    bool m_kept = false; // m_pictureUse is valid
    // The title as shown on one line, for the width and font it was elided for.
    mutable QString m_elidedTitle;
    mutable QString m_elidedFrom;
    mutable qreal m_elidedWidth = -1;
    mutable QFont m_elidedFont;
};
