/*
 * Draws a whiteboard card as a graphics item, with its resize and anchor handles as child items,
 * and works out which of its parts lies under a point. A change to the card's own look ends in
 * changed(), which drops the kept picture and asks for a repaint. paint() then reuses a kept
 * picture of the card where the painter allows it, makes one through paintCard() when it is out of
 * date, or paints directly. Inside paintCard(), attached images go through smaller kept tiles that
 * outlive the picture. Pictures and tiles of all cards share one byte budget and one list ordered
 * by use, held in plain globals, so the cards must all live on one thread.
 */
#include "features/whiteboard/views/WhiteboardCardItem.h"

#include "features/whiteboard/WhiteboardPresets.h"
#include "features/whiteboard/views/WhiteboardCanvasLook.h"

#include "core/Theme.h"
#include "core/ui/MarkdownPainter.h"
#include "core/ui/Painting.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Lengths here are in the card's own units, before the zoom. Painting and hit testing both take
// them through the same rectangle methods, so a changed value moves both together.
constexpr qreal kSpacing = 6;
constexpr qreal kButtonSide = 16;
constexpr qreal kButtonSpacing = 3;
constexpr qreal kDotSide = 11;
constexpr qreal kDotSpacing = 5;
constexpr qreal kIndicatorWidth = 6;

QFont titleFont()
{
    return Painting::font(13, QFont::Bold);
}

QFont placeholderFont()
{
    return Painting::font(12);
}

// The pictures cards keep (WhiteboardCardItem::paint): their bytes together, the most they may
// take, the cards holding one (most recently painted first), and a count that makes them all
// stale.
qint64 g_pictureBytes = 0;
std::list<WhiteboardCardItem *> g_pictureUses;
// 48 MiB. At 4 bytes a pixel that is 12,582,912 pixels for all cards together, tiles included.
constexpr qint64 kPictureBudget = qint64(48) << 20;
// Part of each picture and tile key: raising it makes earlier ones unusable without visiting the
// cards.
quint64 g_pictureGeneration = 0;
bool g_keepPictures = true;
bool g_bakeThumbnails = true;

// A place in device pixels split into its whole pixel and the place within it, in 1/256 steps.
qreal splitPixel(qreal at, int &pixel)
{
    // floor() rather than a cast, so places left of the device's origin work too: -0.25 gives
    // pixel -1 and phase 0.75.
    pixel = int(std::floor(at));
    qreal phase = std::round((at - pixel) * 256) / 256;
    // Rounding can reach a whole pixel: 10.999 gives round(255.7) / 256 = 1, which is carried over
    // as pixel 11, phase 0. The phase so stays in [0, 1).
    if (phase >= 1) {
        ++pixel;
        phase = 0;
    }
    return phase;
}

// The title font's line height, measured once for each font it is asked for.
qreal titleLineHeight(const QFont &font)
{
    // Holds one font only: asking for two fonts in turn would measure anew on each call.
    static QFont measured;
    static qreal height = -1;
    if (height < 0 || !(font == measured)) {
        measured = font;
        height = QFontMetricsF(font).height();
    }
    return height;
}

// In order from left to right. buttonRect() counts places from the right edge with 3 - index, so
// adding a button means changing that number and the width paintTitleRow() reserves.
const WhiteboardCardItem::Part kButtons[]
    = { WhiteboardCardItem::Part::expandButton, WhiteboardCardItem::Part::editButton,
          WhiteboardCardItem::Part::imageButton, WhiteboardCardItem::Part::deleteButton };

} // namespace

WhiteboardResizeHandleItem::WhiteboardResizeHandleItem(WhiteboardCardItem *card)
    : QGraphicsItem(card)
{
    // Takes no mouse buttons, so a press on the handle is not delivered to it and goes on to what
    // lies beneath.
    setAcceptedMouseButtons(Qt::NoButton);
}

WhiteboardCardItem *WhiteboardResizeHandleItem::card() const
{
    // The cast holds because the constructor accepts only a card as parent; the handle must not be
    // given another kind of parent later.
    return static_cast<WhiteboardCardItem *>(parentItem());
}

QRectF WhiteboardResizeHandleItem::boundingRect() const
{
    return { 0, 0, kSide, kSide };
}

void WhiteboardResizeHandleItem::paint(
    QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QColor color = card()->isSelected()
        ? WhiteboardCanvasLook::blue()
        : Painting::withOpacity(WhiteboardCanvasLook::gray(), 0.6);
    WhiteboardCanvasLook::paintSymbol(
        *painter, boundingRect(), QStringLiteral("arrow.down.right"), 9, color, QFont::Bold);
}

WhiteboardAnchorHandleItem::WhiteboardAnchorHandleItem(
    WhiteboardCardItem *card, WhiteboardAnchor anchor)
    : QGraphicsItem(card)
    , m_anchor(anchor)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

WhiteboardCardItem *WhiteboardAnchorHandleItem::card() const
{
    return static_cast<WhiteboardCardItem *>(parentItem());
}

WhiteboardAnchorHandleItem::~WhiteboardAnchorHandleItem() = default;

void WhiteboardAnchorHandleItem::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    // Taken before the flag changes: currentLook() depends on the flag, and in the middle of an
    // animation it gives the look now on screen, so the next animation starts there without a
    // jump.
    m_from = currentLook();
    m_hovered = hovered;
    changed();
}

void WhiteboardAnchorHandleItem::setTarget(bool target)
{
    if (m_target == target)
        return;
    m_from = currentLook();
    m_target = target;
    changed();
}

// Starts the way from m_from to the look of the new flags, or shows that look at once when the
// handle is not on screen. Callers must have set m_from and the flag before.
void WhiteboardAnchorHandleItem::changed()
{
    if (!m_animation) {
        // Made at the first change, so handles that are never touched carry no animation.
        m_animation = std::make_unique<QVariantAnimation>();
        m_animation->setDuration(200);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        // The lambda may hold this without a context object because the handle owns the animation,
        // and the connection ends with it.
        QObject::connect(m_animation.get(), &QVariantAnimation::valueChanged, [this] { update(); });
    }
    // Stopping first makes start() begin at 0 again; a running animation would ignore it. If it is
    // not started again, currentLook() gives the final look straight away.
    m_animation->stop();
    // Only a handle on screen animates.
    if (scene() && isVisible() && !scene()->views().isEmpty())
        m_animation->start();
    update();
}

bool WhiteboardAnchorHandleItem::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

// Needs no jump to the end value: once the animation is not running, currentLook() returns the
// look of the current flags.
void WhiteboardAnchorHandleItem::finishAnimation()
{
    if (isAnimating()) {
        m_animation->stop();
        update();
    }
}

// The resting look is set first and then overridden. A connection target wins over hovering for
// halo, dot and colours, while the hover shadow is added in both cases, so a hovered target is
// green with the deeper shadow.
WhiteboardAnchorHandleItem::Look WhiteboardAnchorHandleItem::lookFor(bool hovered, bool target)
{
    const QColor blue = WhiteboardCanvasLook::blue();
    const QColor green = WhiteboardCanvasLook::green();
    Look look;
    look.fill = Qt::white;
    look.outline = blue;
    // Blue with no opacity rather than plain transparent, which is black: a halo fading in or out
    // under the pointer keeps its hue.
    look.haloColor = Painting::withOpacity(blue, 0);
    look.shadow = QColor(0, 0, 0, 46);
    if (target) {
        look.halo = 28;
        look.haloColor = Painting::withOpacity(green, 0.25);
        look.dot = 16;
        look.fill = green;
        look.outline = Qt::white;
        look.outlineWidth = 2.5;
    } else if (hovered) {
        look.halo = 24;
        look.haloColor = Painting::withOpacity(blue, 0.18);
        look.dot = 14;
        look.fill = blue;
        look.outline = Qt::white;
    }
    if (hovered) {
        look.shadow = QColor(0, 0, 0, 89);
        look.shadowBlur = 3.5;
    }
    return look;
}

namespace {

// Mixes each channel on its own, opacity included. t must lie in 0 to 1, or a channel can leave
// the range QColor accepts.
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t),
        float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

qreal mix(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

} // namespace

// Blends from m_from to the look of the current flags while the animation runs. Halfway, at 100
// ms, the dot has done 100 / 150 of its shorter way, which OutQuad turns into 0.889: going from
// hovered (14) to target (16) it is about 15.8 wide.
WhiteboardAnchorHandleItem::Look WhiteboardAnchorHandleItem::currentLook() const
{
    const Look to = lookFor(m_hovered, m_target);
    if (!isAnimating())
        return to;
    const qreal t = m_animation->currentValue().toReal();
    // The halo springs (a slight overshoot, settled at 0.2 s); the dot eases out in 0.15 s.
    static const QEasingCurve spring = [] {
        QEasingCurve curve(QEasingCurve::OutBack);
        curve.setOvershoot(0.8);
        return curve;
    }();
    const qreal h = spring.valueForProgress(t);
    const qreal d
        = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(std::min<qreal>(1, t * 200 / 150));
    Look look;
    // The spring goes past 1 before it settles, so a shrinking halo could get a negative size.
    look.halo = std::max<qreal>(0, mix(m_from.halo, to.halo, h));
    // Colours take the spring without its overshoot, because mix() needs a t within 0 to 1.
    look.haloColor = mix(m_from.haloColor, to.haloColor, std::clamp<qreal>(h, 0, 1));
    look.dot = mix(m_from.dot, to.dot, d);
    look.fill = mix(m_from.fill, to.fill, d);
    look.outline = mix(m_from.outline, to.outline, d);
    look.outlineWidth = mix(m_from.outlineWidth, to.outlineWidth, d);
    look.shadow = mix(m_from.shadow, to.shadow, d);
    look.shadowBlur = mix(m_from.shadowBlur, to.shadowBlur, d);
    return look;
}

// Centred on the item's origin, which updateHandles() puts on the card's anchor point.
QRectF WhiteboardAnchorHandleItem::boundingRect() const
{
    return { -kHitArea / 2, -kHitArea / 2, kHitArea, kHitArea };
}

void WhiteboardAnchorHandleItem::paint(
    QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPainter &p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const Look look = currentLook();
    if (look.halo > 0 && look.haloColor.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(look.haloColor);
        p.drawEllipse(QPointF(0, 0), look.halo / 2, look.halo / 2);
    }
    const QRectF dot(-look.dot / 2, -look.dot / 2, look.dot, look.dot);
    Painting::paintShadow(p, dot, look.dot / 2, { look.shadow, look.shadowBlur, QPointF(0, 1) });
    p.setBrush(look.fill);
    p.setPen(QPen(look.outline, look.outlineWidth));
    p.drawEllipse(dot);
}

// The handles are child items, so Qt deletes them with the card. They must exist before
// relayout(), which places them and sets their visibility.
WhiteboardCardItem::WhiteboardCardItem(const WhiteboardCard &card)
    : m_card(card)
    , m_markdown(std::make_unique<MarkdownPainter>(card.content))
{
    setAcceptedMouseButtons(Qt::NoButton);
    m_resizeHandle = new WhiteboardResizeHandleItem(this);
    // The anchor's enum value is the index into the array, here and in anchorHandle().
    for (const WhiteboardAnchor anchor : EnumText::values<WhiteboardAnchor>())
        m_anchorHandles[size_t(anchor)] = new WhiteboardAnchorHandleItem(this, anchor);
    relayout();
}

// Takes the card off the shared list of uses, which holds plain pointers: makeRoom() would
// otherwise reach a deleted card.
WhiteboardCardItem::~WhiteboardCardItem()
{
    dropKept();
}

// Compares the content before m_card is replaced. Only new content is parsed again and scrolls
// back to the top, so a moved or recoloured card keeps its reading place.
void WhiteboardCardItem::setCard(const WhiteboardCard &card)
{
    const bool contentChanged = card.content != m_card.content;
    // Must come before m_card changes, since boundingRect() follows the card's size and the scene
    // has to hear of a new one in advance.
    prepareGeometryChange();
    m_card = card;
    if (contentChanged) {
        m_markdown->setMarkdown(card.content);
        m_contentOffset = 0;
    }
    relayout();
}

// Starts over with a null image for each path, to be filled by setThumbnail(). The tiles go as
// well because they are kept by position in this list. The same list again keeps the decoded
// images.
void WhiteboardCardItem::setThumbnailPaths(const QStringList &paths)
{
    if (paths == m_thumbnailPaths)
        return;
    m_thumbnailPaths = paths;
    m_thumbnails = QList<QImage>(paths.size());
    dropTiles();
    changed();
}

void WhiteboardCardItem::setThumbnail(const QString &path, const QImage &image)
{
    bool found = false;
    // Goes on after a match, as a path may stand in the list twice. An image that arrives for a
    // path no longer listed changes nothing.
    for (qsizetype i = 0; i < m_thumbnailPaths.size(); ++i) {
        if (m_thumbnailPaths.at(i) == path) {
            m_thumbnails[i] = image;
            found = true;
        }
    }
    if (found) {
        dropTiles();
        changed();
    }
}

QSize WhiteboardCardItem::thumbnailPixelSize()
{
    // Twice the expanded frame: sharp up to 200 % zoom on a 1× screen.
    return { 440, 320 };
}

void WhiteboardCardItem::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // A selected card already has the full look, so a fade left over from an earlier deselection
    // ends here.
    m_selectionFade = 0;
    relayout();
}

// 1 is the selected look and 0 the one the card settles on. The value stays 0 while the card is
// selected.
void WhiteboardCardItem::setSelectionFade(qreal amount)
{
    amount = m_selected ? 0 : std::clamp<qreal>(amount, 0, 1);
    if (amount == m_selectionFade)
        return;
    m_selectionFade = amount;
    changed();
}

void WhiteboardCardItem::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    relayout();
}

void WhiteboardCardItem::setConnectTarget(bool target)
{
    if (m_connectTarget == target)
        return;
    m_connectTarget = target;
    changed();
}

// Only the handles change. They are items of their own and not part of the card's picture, so the
// picture is kept.
void WhiteboardCardItem::setConnecting(bool connecting)
{
    if (m_connecting == connecting)
        return;
    m_connecting = connecting;
    updateHandles();
}

// Changes the stacking only. The kept picture goes at the next paint, since pictureKey() gives no
// key for a dragged card.
void WhiteboardCardItem::setDragged(bool dragged)
{
    if (m_dragged == dragged)
        return;
    m_dragged = dragged;
    setZValue(stackingValue());
}

// The running resize is laid over the stored size and leaves m_card alone. While it is not null,
// the card is painted directly, without a picture.
void WhiteboardCardItem::setResizeDelta(QSizeF delta)
{
    if (delta == m_resizeDelta)
        return;
    prepareGeometryChange();
    m_resizeDelta = delta;
    relayout();
}

QSizeF WhiteboardCardItem::displaySize() const
{
    return WhiteboardCard::boundedSize(
        m_card.width + m_resizeDelta.width(), m_card.height + m_resizeDelta.height());
}

// A card with zIndex 5 stands at 6 at rest, 15 when selected and 105 while dragged. The steps are
// added to zIndex and do not replace it, so a resting card with a zIndex of 15 or more still
// covers that selected one.
qreal WhiteboardCardItem::stackingValue() const
{
    return qreal(m_card.zIndex) + (m_dragged ? 100 : (m_selected ? 10 : 1));
}

WhiteboardAnchorHandleItem *WhiteboardCardItem::anchorHandle(WhiteboardAnchor anchor) const
{
    return m_anchorHandles[size_t(anchor)];
}

// Measured on the displayed size, so the anchors follow a running resize.
QPointF WhiteboardCardItem::localAnchorPoint(WhiteboardAnchor anchor) const
{
    const QSizeF size = displaySize();
    switch (anchor) {
    case WhiteboardAnchor::top:
        return { size.width() / 2, 0 };
    case WhiteboardAnchor::bottom:
        return { size.width() / 2, size.height() };
    case WhiteboardAnchor::left:
        return { 0, size.height() / 2 };
    case WhiteboardAnchor::right:
        return { size.width(), size.height() / 2 };
    }
    return {};
}

// To be called after any change that can move parts or alter stacking. It does not announce a new
// size to the scene: a caller that changes the size calls prepareGeometryChange() first.
void WhiteboardCardItem::relayout()
{
    setZValue(stackingValue());
    updateHandles();
    changed();
}

void WhiteboardCardItem::updateHandles()
{
    const QSizeF size = displaySize();
    m_resizeHandle->setPos(size.width() - WhiteboardResizeHandleItem::kSide,
        size.height() - WhiteboardResizeHandleItem::kSide);
    m_resizeHandle->setVisible(showsControls());
    for (WhiteboardAnchorHandleItem *handle : m_anchorHandles) {
        handle->setPos(localAnchorPoint(handle->anchor()));
        // While a connection is being drawn, the anchors show even on cards without controls, so
        // that they can be aimed at.
        handle->setVisible(showsControls() || m_connecting);
    }
}

// An expanded card reserves two lines even for a short title, so the parts below do not move with
// the title's length. The lower bound keeps room for the row of buttons.
qreal WhiteboardCardItem::titleHeight() const
{
    const qreal line = titleLineHeight(titleFont());
    return std::max(kButtonSide, m_card.isExpanded ? 2 * line : line);
}

// Depends on the card's file names and not on the decoded images, so the content does not jump
// when thumbnails arrive. The heights leave 2 above and below the frames of thumbnailSize(): 80 in
// 84, 50 in 54.
qreal WhiteboardCardItem::stripHeight() const
{
    return m_card.attachedResourceFileNames.isEmpty() ? 0 : (m_card.isExpanded ? 84 : 54);
}

QSizeF WhiteboardCardItem::thumbnailSize() const
{
    return m_card.isExpanded ? QSizeF(110, 80) : QSizeF(70, 50);
}

qreal WhiteboardCardItem::colorRowHeight() const
{
    return showsControls() ? 2 + kDotSide : 0;
}

QColor WhiteboardCardItem::fill() const
{
    return colorFromHex(m_card.colorHex);
}

// The delete button ends at the right padding, and each one before it lies 16 + 3 = 19 further
// left, which puts the expand button 57 away. Without controls the rectangle is empty and contains
// no point.
QRectF WhiteboardCardItem::buttonRect(Part button) const
{
    if (!showsControls())
        return {};
    const QSizeF size = displaySize();
    const qreal rowCenter = kPadding + titleHeight() / 2;
    int index = 0;
    for (const Part part : kButtons) {
        if (part == button) {
            const qreal right
                = size.width() - kPadding - (3 - index) * (kButtonSide + kButtonSpacing);
            return { right - kButtonSide, rowCenter - kButtonSide / 2, kButtonSide, kButtonSide };
        }
        ++index;
    }
    return {};
}

// Dots stand 11 + 5 = 16 apart along the bottom padding. An index outside the colour list gives an
// empty rectangle.
QRectF WhiteboardCardItem::colorDotRect(int index) const
{
    if (!showsControls() || index < 0 || index >= WhiteboardPresets::cardColors().size())
        return {};
    const QSizeF size = displaySize();
    return { kPadding + index * (kDotSide + kDotSpacing), size.height() - kPadding - kDotSide,
        kDotSide, kDotSide };
}

// What the title, the strip and the colour row leave over. With controls the row takes 13 + 2 * 6
// = 25 off the bottom, so showing them also lengthens the scroll range of an expanded card. On a
// very low card the height stops at 0, and paintContent() then draws nothing.
QRectF WhiteboardCardItem::contentRect() const
{
    const QSizeF size = displaySize();
    qreal top = kPadding + titleHeight() + kSpacing;
    if (stripHeight() > 0)
        top += stripHeight() + kSpacing;
    qreal bottom = size.height() - kPadding;
    if (showsControls())
        bottom -= colorRowHeight() + 2 * kSpacing;
    return { kPadding, top, size.width() - 2 * kPadding, std::max<qreal>(0, bottom - top) };
}

// How far the content can scroll: its laid-out height less the visible height. A collapsed card
// does not scroll; its text is cut at the content's edge.
qreal WhiteboardCardItem::contentScrollRange() const
{
    if (!m_card.isExpanded || m_card.content.trimmed().isEmpty())
        return 0;
    const QRectF content = contentRect();
    const Theme::AppearanceScope scope(WhiteboardCanvasLook::isDarkFill(fill()));
    // The width and the appearance must be those paintContent() lays out with, or the range would
    // belong to a different wrapping of the text.
    const qreal height = m_markdown->layout(content.width() - kIndicatorWidth - 2).height();
    return std::max<qreal>(0, height - content.height());
}

// Clamps to the range as it is now, so callers may pass any sum of wheel or drag steps. Reaching
// an end again costs no repaint.
void WhiteboardCardItem::setContentOffset(qreal offset)
{
    const qreal clamped = std::clamp<qreal>(offset, 0, contentScrollRange());
    if (clamped == m_contentOffset)
        return;
    m_contentOffset = clamped;
    changed();
}

// The thumb takes the visible share of the height, at least 20. With 100 visible and a range of
// 100 it is 50 high, and at offset 50 it starts 25 down; with a range of 900 the share would be 10
// and becomes 20. Its travel is reduced by its height, so it ends exactly at the bottom.
QRectF WhiteboardCardItem::scrollIndicatorRect() const
{
    const qreal range = contentScrollRange();
    if (range <= 0)
        return {};
    const QRectF content = contentRect();
    const qreal total = content.height() + range;
    const qreal thumb = std::max<qreal>(20, content.height() * content.height() / total);
    const qreal y = content.top() + (content.height() - thumb) * (m_contentOffset / range);
    return { content.right() - kIndicatorWidth, y, kIndicatorWidth, thumb };
}

// The first match wins, so the small parts are tried before the body that lies under them. The
// index is used for colour dots only and is -1 for the rest.
WhiteboardCardItem::Hit WhiteboardCardItem::hitAt(QPointF local) const
{
    const QSizeF size = displaySize();
    if (!QRectF(QPointF(0, 0), size).contains(local))
        return {};
    for (const Part part : kButtons) {
        if (buttonRect(part).contains(local))
            return { part, -1 };
    }
    for (int i = 0; i < WhiteboardPresets::cardColors().size(); ++i) {
        if (colorDotRect(i).adjusted(-2, -2, 2, 2).contains(local))
            return { Part::colorDot, i };
    }
    // Widened to the sides only, making the narrow bar 12 wide to grab.
    if (scrollIndicatorRect().adjusted(-3, 0, 3, 0).contains(local))
        return { Part::scrollIndicator, -1 };
    return { Part::body, -1 };
}

// makePicture() sizes the picture by this rectangle, so a deeper shadow or wider border in
// paintBody() needs larger margins here, or its edge is cut off. The bottom has more room because
// the shadows are shifted down.
QRectF WhiteboardCardItem::boundingRect() const
{
    // The body and its deepest shadow.
    return QRectF(QPointF(0, 0), displaySize()).adjusted(-10, -10, 10, 14);
}

// The body alone: the shadow's margin is left out, so a point there does not count as on the card.
QPainterPath WhiteboardCardItem::shape() const
{
    QPainterPath path;
    path.addRect(QRectF(QPointF(0, 0), displaySize()));
    return path;
}

// Ends in one of three ways: the kept picture, that picture scaled for a moment, or direct
// painting when no picture may be used or made.
void WhiteboardCardItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPoint originPixel;
    const std::optional<PictureKey> key
        = g_keepPictures ? pictureKey(*painter, &originPixel) : std::nullopt;
    // Remembered at each paint to tell a running zoom from a settled one. The first paint at a new
    // scale may use the scaled picture; a second with the same key makes a sharp one.
    const std::optional<PictureKey> last = std::exchange(m_lastPaintKey, key);
    if (!key) {
        dropPicture();
        paintCard(*painter);
        return;
    }
    if (m_picture.isNull() || !(m_pictureKey == *key)) {
        if (last != key && pictureCanStandInFor(*key)) {
            // A step of a running zoom: the near picture, scaled.
            const QRectF target((m_pictureOffset.x() - m_pictureKey.phaseX) / m_pictureKey.scaleX,
                (m_pictureOffset.y() - m_pictureKey.phaseY) / m_pictureKey.scaleY,
                m_picture.width() / m_pictureKey.scaleX, m_picture.height() / m_pictureKey.scaleY);
            touchKept();
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, m_picture, QRectF(m_picture.rect()));
            painter->restore();
            return;
        }
        dropPicture();
        if (!makePicture(*painter, *key)) {
            paintCard(*painter);
            return;
        }
    }
    touchKept();
    // One picture pixel on one device pixel, at the picture's place.
    const QPoint at = originPixel + m_pictureOffset;
    painter->save();
    // Chosen so that everything after the world transform cancels out and only the shift by whole
    // device pixels remains. The picture already holds the zoom, and any scaling here would blur
    // it.
    painter->setWorldTransform(QTransform::fromTranslate(at.x(), at.y())
        * painter->deviceTransform().inverted() * painter->worldTransform());
    painter->drawImage(QPointF(0, 0), m_picture);
    painter->restore();
}

// Only for a changed scale. At the same scale a new phase means a small pan, which gets a fresh
// picture. A picture made at 2.0 serves from 1.6 to 2.5; beyond that the blur or the loss of
// detail would show.
bool WhiteboardCardItem::pictureCanStandInFor(const PictureKey &key) const
{
    if (m_picture.isNull() || m_pictureKey.generation != key.generation
        || m_pictureKey.scaleX == key.scaleX)
        return false;
    const qreal x = key.scaleX / m_pictureKey.scaleX;
    const qreal y = key.scaleY / m_pictureKey.scaleY;
    return x >= 0.8 && x <= 1.25 && y >= 0.8 && y <= 1.25;
}

// Applies to all cards. When turned off, a picture already kept is dropped at its card's next
// paint.
void WhiteboardCardItem::setKeepsPictures(bool keeps)
{
    g_keepPictures = keeps;
}

// Applies to all cards. When turned off, tiles already made stay in memory but are passed over by
// paintTile().
void WhiteboardCardItem::setBakesThumbnails(bool bakes)
{
    g_bakeThumbnails = bakes;
}

// Frees nothing at once: each card replaces its picture and tiles when it is next painted. Meant
// for changes the cards cannot notice themselves, and it asks for no repaint.
void WhiteboardCardItem::forgetPictures()
{
    ++g_pictureGeneration;
}

// Gives the key under which a picture would look the same as direct painting, or nothing when that
// cannot be had: for a card being dragged or resized, a device that is not a raster one, a
// translucent painter or another composition mode. originPixel is written only when a key is
// returned.
std::optional<WhiteboardCardItem::PictureKey> WhiteboardCardItem::pictureKey(
    const QPainter &painter, QPoint *originPixel) const
{
    if (m_dragged || !m_resizeDelta.isNull() || !painter.paintEngine()
        || painter.paintEngine()->type() != QPaintEngine::Raster || painter.opacity() < 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    // In the device's own pixels (the painter may be redirected to a device of another pixel
    // ratio than the widget's).
    const QTransform device = painter.deviceTransform();
    // Only shifts and scalings: a rotated or sheared card cannot be copied pixel for pixel.
    if (device.type() > QTransform::TxScale)
        return std::nullopt;
    PictureKey key;
    key.scaleX = device.m11();
    key.scaleY = device.m22();
    if (key.scaleX <= 0 || key.scaleY <= 0 || key.scaleX > kMaxPictureScale
        || key.scaleY > kMaxPictureScale)
        return std::nullopt;
    // The origin's place within its device pixel: a pan by whole pixels keeps it.
    int x = 0;
    int y = 0;
    // An origin at 100.25 gives pixel 100 and phase 0.25. After a pan by 7 it is pixel 107 with
    // the same phase, so the key is equal and the same picture is drawn 7 pixels further on.
    key.phaseX = splitPixel(device.dx(), x);
    key.phaseY = splitPixel(device.dy(), y);
    key.generation = g_pictureGeneration;
    *originPixel = QPoint(x, y);
    return key;
}

// Paints the card into an image of its own at the key's scale and phase. On false nothing is kept
// and paint() draws directly.
bool WhiteboardCardItem::makePicture(const QPainter &painter, const PictureKey &key)
{
    const QRectF bounds = boundingRect();
    // Rounded outwards to whole pixels. At scale 2 and phase 0.25 the left edge -10 lies at -19.75
    // and the image starts at -20. The origin then falls on 20.25 within the image, and drawing
    // the image 20 pixels left of the origin's pixel puts it back on 0.25.
    const QRect pixels
        = QRectF(bounds.x() * key.scaleX + key.phaseX, bounds.y() * key.scaleY + key.phaseY,
            bounds.width() * key.scaleX, bounds.height() * key.scaleY)
              .toAlignedRect();
    const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
    // Asks for room before allocating. With no card to spare, this card's own tiles may go as
    // well.
    if (pixels.isEmpty() || !makeRoom(bytes, nullptr))
        return false;
    QImage picture(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return false;
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        // A new painter starts with defaults, so the caller's state is copied to make the picture
        // match direct painting.
        p.setRenderHints(painter.renderHints());
        p.setFont(painter.font());
        p.setPen(painter.pen());
        p.setBrush(painter.brush());
        p.setTransform(QTransform(
            key.scaleX, 0, 0, key.scaleY, key.phaseX - pixels.x(), key.phaseY - pixels.y()));
        paintCard(p);
    }
    // Painting may have made strip tiles: room again, at worst from this card's own tiles.
    if (!makeRoom(bytes, this))
        dropTiles();
    // Stored only after the last makeRoom(), which can drop what cards keep.
    m_picture = std::move(picture);
    m_pictureOffset = pixels.topLeft();
    m_pictureKey = key;
    keepBytes(bytes);
    return true;
}

void WhiteboardCardItem::dropPicture()
{
    if (m_picture.isNull())
        return;
    // Must be counted just as makePicture() counted it, or the shared total drifts away from what
    // is really held.
    const qint64 bytes = qint64(m_picture.width()) * m_picture.height() * 4;
    m_picture = QImage();
    releaseBytes(bytes);
}

void WhiteboardCardItem::dropTiles()
{
    qint64 bytes = 0;
    // Slots without an image count as 0 bytes.
    for (const Tile &tile : std::as_const(m_tiles))
        bytes += qint64(tile.image.width()) * tile.image.height() * 4;
    m_tiles.clear();
    releaseBytes(bytes);
}

int WhiteboardCardItem::keptTileCount() const
{
    return int(std::count_if(
        m_tiles.cbegin(), m_tiles.cend(), [](const Tile &tile) { return !tile.image.isNull(); }));
}

void WhiteboardCardItem::dropKept()
{
    dropPicture();
    dropTiles();
}

// Enters bytes into the shared total and the card's own, and puts the card at the front of the
// list. A card has one entry, however many images it keeps.
void WhiteboardCardItem::keepBytes(qint64 bytes)
{
    g_pictureBytes += bytes;
    m_keptBytes += bytes;
    if (m_kept) {
        touchKept();
        return;
    }
    g_pictureUses.push_front(this);
    m_pictureUse = g_pictureUses.begin();
    m_kept = true;
}

void WhiteboardCardItem::releaseBytes(qint64 bytes)
{
    g_pictureBytes -= bytes;
    m_keptBytes -= bytes;
    // The entry goes with the card's last byte, so each listed card has something to give up when
    // makeRoom() looks for space. From then on m_pictureUse is invalid, and m_kept guards its use.
    if (m_kept && m_keptBytes <= 0) {
        g_pictureUses.erase(m_pictureUse);
        m_kept = false;
        m_keptBytes = 0;
    }
}

void WhiteboardCardItem::touchKept()
{
    // splice() moves the entry without copying it, so the iterator in m_pictureUse stays valid.
    if (m_kept)
        g_pictureUses.splice(g_pictureUses.begin(), g_pictureUses, m_pictureUse);
}

// Drops what the longest unpainted cards keep until the new bytes fit, passing over the card named
// in keeping. With 47 MiB held and 2 MiB wanted, cards go until at most 46 MiB are left. False
// means that it cannot fit.
bool WhiteboardCardItem::makeRoom(qint64 bytes, const WhiteboardCardItem *keeping)
{
    // Checked first, so a request that can never fit does not empty the other cards for nothing.
    if (bytes > kPictureBudget)
        return false;
    while (g_pictureBytes + bytes > kPictureBudget) {
        auto oldest = g_pictureUses.end();
        // Searched again from the back in each round, because dropKept() takes the found entry off
        // the list.
        for (auto it = g_pictureUses.end(); it != g_pictureUses.begin();) {
            --it;
            if (*it != keeping) {
                oldest = it;
                break;
            }
        }
        if (oldest == g_pictureUses.end())
            return false;
        (*oldest)->dropKept();
    }
    return true;
}

// The picture has to go before the repaint, since its key knows only scale, place and generation
// and would still match. The tiles stay: they depend on the thumbnails alone, and the new picture
// can use them.
void WhiteboardCardItem::changed()
{
    dropPicture();
    update();
}

// The order is the stacking: the body fills the background that the rest is drawn on. Not const,
// because the strip may make tiles.
void WhiteboardCardItem::paintCard(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    paintBody(p);
    paintTitleRow(p);
    paintStrip(p);
    paintContent(p);
    paintColorRow(p);
}

void WhiteboardCardItem::paintBody(QPainter &p) const
{
    const QRectF body(QPointF(0, 0), displaySize());
    QColor border(0, 0, 0, 20);
    qreal borderWidth = 1;
    // A connection target's border wins over selection, and selection over hovering. The shadow is
    // chosen apart from this, so a selected target keeps its deep shadow under the green border.
    if (m_connectTarget) {
        border = WhiteboardCanvasLook::green();
        borderWidth = 2.5;
    } else if (m_selected) {
        border = WhiteboardCanvasLook::blue();
        borderWidth = 2;
    } else if (m_hovered) {
        border = Painting::withOpacity(WhiteboardCanvasLook::blue(), 0.5);
    }
    Painting::Shadow shadow { QColor(0, 0, 0, 10), 2, QPointF(0, 2) };
    if (m_selected)
        shadow = { QColor(0, 0, 0, 41), 8, QPointF(0, 4) };
    else if (m_hovered)
        shadow = { QColor(0, 0, 0, 26), 5, QPointF(0, 2) };
    if (m_selectionFade > 0 && !m_connectTarget) {
        // Between the selected look and the one it settles on.
        const qreal t = m_selectionFade;
        // Moves each value towards the selected look by t. For a resting card at 0.5 the border is
        // 1.5 wide and the shadow's blur is 5, halfway between 2 and 8.
        border = WhiteboardCanvasLook::mixed(border, WhiteboardCanvasLook::blue(), t);
        borderWidth += (2 - borderWidth) * t;
        shadow = { WhiteboardCanvasLook::mixed(shadow.color, QColor(0, 0, 0, 41), t),
            shadow.blurRadius + (8 - shadow.blurRadius) * t,
            shadow.offset + (QPointF(0, 4) - shadow.offset) * t };
    }
    Painting::paintRoundedRect(p, body, kRadius, fill(), border, borderWidth, shadow);
}

void WhiteboardCardItem::paintTitleRow(QPainter &p) const
{
    const QSizeF size = displaySize();
    const QColor background = fill();
    qreal titleWidth = size.width() - 2 * kPadding;
    // 4 * 16 + 3 * 3 + 6 = 79 kept free for the buttons, so a collapsed title is shortened again
    // when the controls appear.
    if (showsControls())
        titleWidth -= 4 * kButtonSide + 3 * kButtonSpacing + kSpacing;
    const QString title = m_card.title.isEmpty() ? QStringLiteral("未命名卡片") : m_card.title;
    const QFont font = titleFont();
    const QRectF titleRect(kPadding, kPadding, std::max<qreal>(0, titleWidth), titleHeight());
    p.setFont(font);
    p.setPen(WhiteboardCanvasLook::labelOn(background));
    if (m_card.isExpanded) {
        const qreal line = titleLineHeight(font);
        const QSizeF textSize = Painting::wrappedTextSize(title, font, titleRect.width());
        const qreal height = std::min(textSize.height(), 2 * line);
        p.save();
        p.setClipRect(QRectF(titleRect.left(), titleRect.top(), titleRect.width(), 2 * line));
        Painting::paintWrappedText(p,
            QRectF(titleRect.left(), titleRect.center().y() - height / 2, titleRect.width(),
                textSize.height()),
            title, font, WhiteboardCanvasLook::labelOn(background));
        p.restore();
    } else {
        p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            elidedTitle(font, titleRect.width()));
    }
    if (!showsControls())
        return;
    const QColor secondary = WhiteboardCanvasLook::secondaryLabelOn(background);
    const QString expandSymbol = m_card.isExpanded
        ? QStringLiteral("arrow.down.right.and.arrow.up.left")
        : QStringLiteral("arrow.up.left.and.arrow.down.right");
    WhiteboardCanvasLook::paintSymbol(
        p, buttonRect(Part::expandButton), expandSymbol, 10, secondary);
    WhiteboardCanvasLook::paintSymbol(
        p, buttonRect(Part::editButton), QStringLiteral("square.and.pencil"), 10, secondary);
    WhiteboardCanvasLook::paintSymbol(
        p, buttonRect(Part::imageButton), QStringLiteral("photo"), 10, secondary);
    WhiteboardCanvasLook::paintSymbol(p, buttonRect(Part::deleteButton), QStringLiteral("trash"),
        10, Painting::withOpacity(WhiteboardCanvasLook::red(), 0.8));
}

// Shortens the title again only when its text, width or font has changed. The reference points to
// the kept string and holds until the next call that replaces it.
const QString &WhiteboardCardItem::elidedTitle(const QFont &font, qreal width) const
{
    const QString &title = m_card.title;
    if (width != m_elidedWidth || title != m_elidedFrom || !(font == m_elidedFont)) {
        m_elidedTitle
            = Painting::elided(title.isEmpty() ? QStringLiteral("未命名卡片") : title, font, width);
        // The card's own title is remembered, even when empty, and not the text shown in its
        // place, because the comparison above is made with the card's title.
        m_elidedFrom = title;
        m_elidedWidth = width;
        m_elidedFont = font;
    }
    return m_elidedTitle;
}

void WhiteboardCardItem::paintStrip(QPainter &p)
{
    if (stripHeight() <= 0)
        return;
    const QSizeF size = displaySize();
    const QSizeF thumb = thumbnailSize();
    const qreal top = kPadding + titleHeight() + kSpacing;
    const QRectF strip(kPadding, top, size.width() - 2 * kPadding, stripHeight());
    p.save();
    p.setClipRect(strip);
    qreal x = strip.left();
    for (int i = 0; i < m_thumbnails.size(); ++i) {
        const QImage &image = m_thumbnails.at(i);
        if (image.isNull())
            continue; // not decoded yet, or unreadable: no placeholder, no gap
        const QRectF frame(
            x, strip.center().y() - thumb.height() / 2, thumb.width(), thumb.height());
        // Frames beyond the right edge are not painted. For the others the tile is tried first,
        // with direct drawing whenever paintTile() declines.
        if (x < strip.right() && !paintTile(p, i, frame))
            paintThumbnail(p, frame, image);
        x += thumb.width() + kSpacing;
    }
    p.restore();
}

// The larger of the two ratios fills the frame both ways. For a 400 × 200 image in a 110 × 80
// frame they are 0.275 and 0.4; with 0.4 the visible part is 275 × 200 and starts at x = 62.5, so
// both sides lose the same. The image must not be null, as its size is a divisor.
void WhiteboardCardItem::paintThumbnail(QPainter &p, const QRectF &frame, const QImage &image)
{
    // Fill the frame keeping the aspect ratio, cropping the excess.
    const QSizeF source = image.size();
    const qreal scale = std::max(frame.width() / source.width(), frame.height() / source.height());
    const QSizeF cropped(frame.width() / scale, frame.height() / scale);
    const QRectF sourceRect(
        QPointF((source.width() - cropped.width()) / 2, (source.height() - cropped.height()) / 2),
        cropped);
    QPainterPath clip;
    clip.addRoundedRect(frame, 6, 6);
    p.save();
    // Intersected, so the strip's own clip still cuts a frame that reaches past its edge.
    p.setClipPath(clip, Qt::IntersectClip);
    p.drawImage(frame, image, sourceRect);
    // Undone before the outline is drawn, or the clip would take the outer half of the line.
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 26), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 6, 6);
}

// Draws one thumbnail from a kept, already scaled image, so that repainting the card does not
// scale the decoded image again. False means nothing was drawn and the caller must paint the
// thumbnail itself.
bool WhiteboardCardItem::paintTile(QPainter &p, int index, const QRectF &frame)
{
    // A tile looks the same only drawn pixel for pixel, wholly opaque, over what is there.
    if (!g_bakeThumbnails || !p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster
        || p.opacity() < 1 || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform device = p.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return false;
    const QPointF corner = device.map(frame.topLeft());
    PictureKey key;
    key.scaleX = device.m11();
    key.scaleY = device.m22();
    // The exact place within the pixel: the scaled picture's samples shift with it.
    const QPoint pixel(int(std::floor(corner.x())), int(std::floor(corner.y())));
    // Not rounded to 1/256 steps as in splitPixel(), so a tile is used again only for exactly the
    // same place within the pixel.
    key.phaseX = corner.x() - pixel.x();
    key.phaseY = corner.y() - pixel.y();
    key.generation = g_pictureGeneration;
    const QImage &image = m_thumbnails.at(index);
    // dropTiles() leaves the list empty; the slots come back here, with null images until each
    // tile is made.
    if (m_tiles.size() < m_thumbnails.size())
        m_tiles.resize(m_thumbnails.size());
    // A tile is made again when its scale or place, frame size, source image or render hints
    // differ. cacheKey() tells a newly set image from the old one, even at the same position.
    if (m_tiles.at(index).image.isNull() || !(m_tiles.at(index).key == key)
        || m_tiles.at(index).frame != frame.size() || m_tiles.at(index).source != image.cacheKey()
        || m_tiles.at(index).hints != p.renderHints()) {
        // The old tile is released before room is sought, so it does not count against its
        // successor.
        const QImage old = std::exchange(m_tiles[index].image, QImage());
        releaseBytes(qint64(old.width()) * old.height() * 4);
        // The frame and the half of its outline that lies outside it.
        const QRect pixels = QRectF(
            key.phaseX, key.phaseY, frame.width() * key.scaleX, frame.height() * key.scaleY)
                                 .toAlignedRect()
                                 .adjusted(-1, -1, 1, 1);
        const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
        // This card is spared: dropping its own things here would clear the tile list that is in
        // use.
        if (!makeRoom(bytes, this))
            return false;
        QImage made(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        if (made.isNull())
            return false;
        made.fill(Qt::transparent);
        {
            QPainter t(&made);
            t.setRenderHints(p.renderHints());
            t.setTransform(QTransform(
                key.scaleX, 0, 0, key.scaleY, key.phaseX - pixels.x(), key.phaseY - pixels.y()));
            paintThumbnail(t, QRectF(QPointF(0, 0), frame.size()), image);
        }
        Tile &tile = m_tiles[index];
        tile.image = std::move(made);
        tile.pixel = pixels.topLeft();
        tile.key = key;
        tile.frame = frame.size();
        tile.source = image.cacheKey();
        tile.hints = p.renderHints();
        // Counted once the tile is in place; dropTiles() later takes off the same width * height *
        // 4.
        keepBytes(bytes);
    }
    const Tile &tile = m_tiles.at(index);
    const QPoint at = pixel + tile.pixel;
    p.save();
    // As in paint(), all scaling cancels out and only the shift to the tile's device pixel is
    // left.
    p.setWorldTransform(
        QTransform::fromTranslate(at.x(), at.y()) * device.inverted() * p.worldTransform());
    p.drawImage(QPointF(0, 0), tile.image);
    p.restore();
    return true;
}

void WhiteboardCardItem::paintContent(QPainter &p)
{
    const QRectF content = contentRect();
    if (content.height() <= 0)
        return;
    const QColor background = fill();
    if (m_card.content.trimmed().isEmpty()) {
        const QFont font = placeholderFont();
        const QColor color
            = Painting::withOpacity(WhiteboardCanvasLook::secondaryLabelOn(background), 0.75);
        p.save();
        p.setClipRect(content);
        Painting::paintWrappedText(
            p, content.adjusted(0, 2, 0, 0), QStringLiteral("双击查看或编辑详情..."), font, color);
        p.restore();
        return;
    }
    // Markdown is laid out in the colours of the card's own fill: light cards read like paper in
    // both appearances.
    const Theme::AppearanceScope scope(WhiteboardCanvasLook::isDarkFill(background));
    const bool scrolls = contentScrollRange() > 0;
    // An expanded card keeps 8 free for the indicator even when nothing scrolls. Otherwise the
    // wrapping would depend on whether it scrolls, and that in turn on the wrapping.
    const qreal width = m_card.isExpanded ? content.width() - kIndicatorWidth - 2 : content.width();
    const qreal height = m_markdown->layout(width).height();
    p.save();
    p.setClipRect(content);
    // The whole text is moved up by the offset, and the clip shows only the part inside the
    // content's rectangle.
    const QRectF painted(content.left(), content.top() - m_contentOffset, width, height);
    m_markdown->paint(p, painted, content);
    p.restore();
    if (scrolls) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        // Drawn 4 wide within its 6, leaving 1 free on either side.
        p.drawRoundedRect(scrollIndicatorRect().adjusted(1, 0, -1, 0), 2, 2);
    }
}

void WhiteboardCardItem::paintColorRow(QPainter &p) const
{
    if (!showsControls())
        return;
    const QList<WhiteboardPresets::NamedColor> &colors = WhiteboardPresets::cardColors();
    for (int i = 0; i < colors.size(); ++i) {
        // The same rectangle that hitAt() tests, so a dot is drawn where it can be clicked.
        const QRectF dot = colorDotRect(i);
        p.setBrush(colorFromHex(colors.at(i).hex));
        p.setPen(QPen(Painting::withOpacity(WhiteboardCanvasLook::gray(), 0.35), 0.8));
        p.drawEllipse(dot);
    }
}
