/*
 * Shows the stitched preview on a padded, checkered canvas, lays hover, selection and drag marks
 * over its pictures, and turns mouse input into calls on the shared state object. The view model
 * supplies the preview image, the items and their layout rectangles, while the state answers hit
 * tests and says how an overlay looks. Their signals lead back here to a relayout or a repaint.
 * Painting and mouse handling both work relative to the image's top-left corner, so they must take
 * the same origin and geometry. The widget itself keeps just the pixmap caches, the item under the
 * pointer and whether a press began on the background.
 */
#include "features/imagetools/views/ImageStitchCanvas.h"

#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageStitchLook.h"

#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/Painting.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Applied on both sides by contentSize, so 48 is added to each dimension.
constexpr qreal kPadding = 24;
constexpr qreal kCell = 10;
const QString kProgressText = QStringLiteral("正在生成拼图...");

QPainterPath roundedPath(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}

// A soft glow along an outline: a few wider, fainter strokes under it.
void paintGlow(
    QPainter &painter, const QRectF &rect, qreal radius, qreal width, QColor color, qreal blur)
{
    // The widest ring goes first and the narrower ones land on top, so colour builds up towards
    // the line. With a width of 2.5 and a blur of 6 the strokes are 14.5, 10.5 and 6.5 wide, half
    // of each falling outside the outline.
    const int rings = 3;
    for (int i = rings; i >= 1; --i) {
        const qreal spread = blur * qreal(i) / rings;
        QPen pen(Painting::withOpacity(color, 1.0 / (rings + 1)), width + spread * 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(rect, radius));
    }
}

} // namespace

ImageStitchCanvas::ImageStitchCanvas(StitchStudioState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    // Without tracking, Qt sends moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_spinner = new ActivitySpinner(1, this);
    m_spinner->hide();
    ImageToolsViewModel &vm = state.viewModel();
    // Thumbnails are keyed by item id alone, so a lookup cannot tell that an item's picture has
    // changed; the cache is emptied whenever the preview changes.
    connect(&vm, &ImageToolsViewModel::stitchPreviewChanged, this, [this] {
        m_thumbnails.clear();
        relayout();
    });
    connect(&vm, &ImageToolsViewModel::stitchChanged, this, [this] { update(); });
    connect(&state, &StitchStudioState::changed, this, [this] { relayout(); });
    Painting::repaintOnThemeChange(this);
}

void ImageStitchCanvas::setArea(QSizeF area)
{
    // An unchanged area ends here, so repeated calls from a parent's layout cost no resize or
    // repaint.
    if (area == m_area)
        return;
    m_area = area;
    relayout();
}

bool ImageStitchCanvas::showsProgress() const
{
    // A null preview is the one sign of work in progress; sizing, spinner and painting all ask
    // here, so they switch together.
    return m_state.viewModel().stitchedPreviewImage().isNull();
}

QSize ImageStitchCanvas::contentSize() const
{
    // The widget fills the given area but grows when the image is larger. An area of 500 by 400
    // with a displayed image of 600 by 300 gives 600 by 400, and 648 by 448 with padding. An empty
    // area still yields 148 by 148 while progress is shown.
    QSizeF inner(std::max(m_area.width(), 100.0), std::max(m_area.height(), 100.0));
    if (!showsProgress()) {
        const QSizeF displayed = geometry().displayed;
        inner = inner.expandedTo(displayed);
    }
    return QSize(int(std::ceil(inner.width() + 2 * kPadding)),
        int(std::ceil(inner.height() + 2 * kPadding)));
}

QPointF ImageStitchCanvas::imageOrigin() const
{
    // Centres the image in the widget's current size, so the result is valid only after relayout
    // has applied contentSize. The mouse handlers subtract this point and paintEvent translates by
    // it.
    const QSizeF displayed = geometry().displayed;
    // Whole points, so the image covers its backdrop exactly.
    return QPointF(std::round((width() - displayed.width()) / 2),
        std::round((height() - displayed.height()) / 2));
}

void ImageStitchCanvas::relayout()
{
    // The resize comes first because the spinner's position is computed from the new width and
    // height.
    const QSize size = contentSize();
    if (size != this->size())
        resize(size);
    const bool progress = showsProgress();
    if (progress) {
        const QSize spinner = m_spinner->sizeHint();
        // The spinner ends 2 above the middle and the progress text starts 4 below it. In a canvas
        // 200 high, a spinner 20 high spans 78 to 98 and the text begins at 104.
        m_spinner->setGeometry(QRect(
            QPoint((width() - spinner.width()) / 2, height() / 2 - spinner.height() - 2), spinner));
    }
    m_spinner->setVisible(progress);
    // Needed even when the size is unchanged, since the preview or an overlay may differ.
    update();
}

const QPixmap &ImageStitchCanvas::scaledPreview(QSizeF displayed) const
{
    // Returns a reference to the cached member, whose content is replaced when a later call asks
    // for another image or size.
    const QImage &image = m_state.viewModel().stitchedPreviewImage();
    const qreal ratio = devicePixelRatioF();
    // Sizes are in device pixels: 300.4 at a ratio of 1.5 becomes 451. The lower bound of 1 keeps
    // the target image from being empty.
    const QSize pixels(std::max(1, int(std::round(displayed.width() * ratio))),
        std::max(1, int(std::round(displayed.height() * ratio))));
    if (image.cacheKey() != m_scaledKey || pixels != m_scaledSize || m_scaled.isNull()) {
        m_scaledKey = image.cacheKey();
        m_scaledSize = pixels;
        // Drawn smoothly once at the displayed size (as fast as drawing it on screen), then
        // reused by every repaint at that size.
        QImage scaled(pixels, QImage::Format_ARGB32_Premultiplied);
        scaled.fill(Qt::transparent);
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), pixels), image);
        // The painter has to let go of the image before it is moved into the pixmap.
        painter.end();
        m_scaled = QPixmap::fromImage(std::move(scaled));
        // With the ratio set, the pixmap measures itself in logical units, so drawing it at a
        // point covers the displayed size.
        m_scaled.setDevicePixelRatio(ratio);
    }
    return m_scaled;
}

QPixmap ImageStitchCanvas::thumbnail(const StitchImageItem &item) const
{
    auto found = m_thumbnails.constFind(item.id);
    if (found != m_thumbnails.constEnd())
        return *found;
    const qreal ratio = devicePixelRatioF();
    // 40 is the side of the picture square in paintDragCard; the two must change together.
    const int side = int(std::ceil(40 * ratio));
    // Scales until the shorter side fits, then cuts out the middle. For a side of 40, a 400 by 200
    // picture becomes 80 by 40 and loses 20 at the left and at the right.
    QImage scaled
        = item.image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    scaled = scaled.copy((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
    QPixmap pixmap = QPixmap::fromImage(scaled);
    pixmap.setDevicePixelRatio(ratio);
    m_thumbnails.insert(item.id, pixmap);
    return pixmap;
}

void ImageStitchCanvas::paintBackdrop(
    QPainter &painter, const QRectF &image, const QRectF &exposed) const
{
    QColor fill = colorFromHex(QStringLiteral("E8E2D7"));
    painter.fillRect(image, Painting::withOpacity(fill, 0.35));
    // Whole cells only; the strips at the right and the bottom keep just the fill. The white
    // cells come from a two-by-two tile laid from the image's corner.
    const int columns = int(image.width() / kCell);
    const int rows = int(image.height() / kCell);
    // Built once and shared by all canvases. White lies in the top-left and bottom-right cells;
    // the other two stay transparent and let the fill show.
    static const QImage tile = [] {
        QImage made(int(2 * kCell), int(2 * kCell), QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::transparent);
        QPainter cells(&made);
        const QColor white = Painting::withOpacity(Qt::white, 0.45);
        cells.fillRect(QRectF(0, 0, kCell, kCell), white);
        cells.fillRect(QRectF(kCell, kCell, kCell, kCell), white);
        return made;
    }();
    // An image of 305 by 208 has a board of 300 by 200, which is then cut down to the part being
    // repainted.
    const QRectF board
        = QRectF(image.left(), image.top(), columns * kCell, rows * kCell).intersected(exposed);
    if (board.isEmpty())
        return;
    QBrush brush(tile);
    // Anchors the pattern to the image's corner; a texture brush otherwise starts at the painter's
    // origin and the cells would not line up with the image.
    brush.setTransform(QTransform::fromTranslate(image.left(), image.top()));
    painter.fillRect(board, brush);
}

void ImageStitchCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ImageToolsViewModel &vm = m_state.viewModel();
    // Only the text is drawn here, because the spinner is a child widget that paints itself.
    if (showsProgress()) {
        painter.setFont(Painting::font(12));
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(0, height() / 2.0 + 4, width(), 20),
            Qt::AlignHCenter | Qt::AlignTop, kProgressText);
        return;
    }
    const StitchCanvasGeometry geometry = this->geometry();
    const QPointF origin = imageOrigin();
    const QRectF imageRect(origin, geometry.displayed);

    // The backdrop goes down first so that it shows through transparent parts of the image.
    paintBackdrop(painter, imageRect, event->rect());
    Painting::paintShadow(
        painter, imageRect, 0, Painting::Shadow { QColor(0, 0, 0, 31), 8, QPointF(0, 3) });
    painter.drawPixmap(imageRect.topLeft(), scaledPreview(geometry.displayed));

    if (!m_state.hasOverlays())
        return;
    const auto &rects = vm.stitchLayoutInfo()->itemRects;
    // The corner radius is scaled like the image: 20 at a horizontal scale of 0.5 is drawn as 10.
    // Negative values become square corners.
    const qreal radius = std::max(vm.stitchOptions().cornerRadius * geometry.sx, 0.0);
    // From here on coordinates are relative to the image's corner, for the overlays and also for
    // the drag card's centre.
    painter.translate(origin);
    const QList<StitchImageItem> &items = vm.stitchItems();
    for (int i = 0; i < items.size(); ++i) {
        // An item that has no rectangle in the layout gets no overlay, but it still counts towards
        // the numbers on the labels.
        const auto found = rects.constFind(items.at(i).id);
        if (found == rects.constEnd())
            continue;
        const QRectF frame = StitchCanvasGeometry::overlayFrame(geometry.mapped(*found));
        paintOverlay(painter, frame, items.at(i), i, m_state.overlayLook(items.at(i).id), radius);
    }
    // Painted after the loop so that the card covers the overlays.
    if (m_state.canvasDraggingItemId())
        paintDragCard(painter, m_state.canvasDragGlobalPoint());
}

// Layers go down in a fixed order: fill, outline, label, drop badge. The look decides on each one
// separately, so an overlay can have a label without a fill.
void ImageStitchCanvas::paintOverlay(QPainter &painter, const QRectF &frame,
    const StitchImageItem &item, int index, const StitchOverlayLook &look, qreal radius) const
{
    const QColor accent = Theme::accent();
    // Stays invalid when the look asks for no fill, which the check after the switch relies on.
    QColor fill;
    switch (look.fill()) {
    case StitchOverlayLook::Fill::dropTarget:
        fill = Painting::withOpacity(accent, 0.22);
        break;
    case StitchOverlayLook::Fill::dragged:
        fill = QColor(0, 0, 0, 97);
        break;
    case StitchOverlayLook::Fill::selected:
        fill = Painting::withOpacity(accent, 0.14);
        break;
    case StitchOverlayLook::Fill::hovered:
        fill = Painting::withOpacity(accent, 0.08);
        break;
    case StitchOverlayLook::Fill::none:
        break;
    }
    if (fill.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(roundedPath(frame, radius));
    }

    switch (look.outline()) {
    case StitchOverlayLook::Outline::dropTarget: {
        // The inset is half the pen width, so the line's outer edge meets the frame instead of
        // spilling over it. The radius shrinks by the same 1.25 to keep the corners concentric,
        // stopping at 0.
        const QRectF inner = frame.adjusted(1.25, 1.25, -1.25, -1.25);
        const qreal innerRadius = std::max(radius - 1.25, 0.0);
        paintGlow(painter, inner, innerRadius, 2.5, Painting::withOpacity(accent, 0.4), 6);
        QPen pen(accent, 2.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Qt counts dashes in pen widths, so dividing by 2.5 gives dashes of 6 and gaps of 4. A
        // change of pen width must be made in the divisors too.
        pen.setDashPattern({ 6 / 2.5, 4 / 2.5 });
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(inner, innerRadius));
        break;
    }
    case StitchOverlayLook::Outline::selected: {
        const QRectF inner = frame.adjusted(1.25, 1.25, -1.25, -1.25);
        const qreal innerRadius = std::max(radius - 1.25, 0.0);
        paintGlow(painter, inner, innerRadius, 2.5, Painting::withOpacity(accent, 0.35), 5);
        painter.setPen(QPen(accent, 2.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(inner, innerRadius));
        break;
    }
    case StitchOverlayLook::Outline::hovered:
        // Not inset, unlike the other outlines: this line is centred on the frame and reaches 1
        // beyond it.
        painter.setPen(QPen(Painting::withOpacity(accent, 0.85), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(frame, radius));
        break;
    case StitchOverlayLook::Outline::none:
        break;
    }

    if (look.showsLabel()) {
        const QColor background = look.labelOnAccent() ? accent : QColor(0, 0, 0, 191);
        const QString text = look.dropTarget ? QStringLiteral("松开互换位置") : item.originalName;
        const QFont textFont = look.dropTarget ? Painting::font(10, QFont::Bold)
                                               : Painting::font(9.5, QFont::Medium);
        const qreal textWidth = Painting::textSize(text, textFont).width();
        // The width adds up margin, number circle, gap, text, gap, symbol and margin. A text 50
        // wide gives 94, and the height is 22. The drawing below repeats these offsets.
        const QRectF label(
            frame.left() + 6, frame.top() + 6, 6 + 16 + 4 + textWidth + 4 + 8 + 6, 3 + 16 + 3);
        Painting::paintRoundedRect(painter, label, 4, background);
        const QRectF number(label.left() + 6, label.top() + 3, 16, 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawEllipse(number);
        painter.setFont(ImageStitchLook::monospaced(9.5, QFont::Bold));
        painter.setPen(Qt::white);
        painter.drawText(number, Qt::AlignCenter, QString::number(index + 1));
        painter.setFont(textFont);
        painter.drawText(QRectF(number.right() + 4, label.top(), textWidth + 1, label.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        Painting::paintSymbol(painter,
            QRectF(number.right() + 4 + textWidth + 4, label.center().y() - 4, 8, 8),
            QStringLiteral("arrow.up.and.down.and.arrow.left.and.right"),
            Painting::withOpacity(Qt::white, 0.85), QFont::Bold);
    }

    if (look.showsDropBadge()) {
        const QString text = QStringLiteral("松开鼠标互换位置");
        const QFont font = Painting::font(11, QFont::Bold);
        const QSizeF textSize = Painting::textSize(text, font);
        // Holds a symbol of 24, a gap of 4 and the text, with 8 above and below. Text of 88 by 14
        // gives a badge of 112 by 58.
        const QSizeF badgeSize(
            std::max(textSize.width(), 24.0) + 24, 24 + 4 + textSize.height() + 16);
        const QRectF badge(frame.center().x() - badgeSize.width() / 2,
            frame.center().y() - badgeSize.height() / 2, badgeSize.width(), badgeSize.height());
        Painting::paintRoundedRect(painter, badge, 8, Painting::withOpacity(accent, 0.92), QColor(),
            0, Painting::Shadow { QColor(0, 0, 0, 64), 8, QPointF(0, 3) });
        Painting::paintSymbol(painter, QRectF(badge.center().x() - 12, badge.top() + 8, 24, 24),
            QStringLiteral("arrow.left.arrow.right.circle.fill"), Qt::white);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(
            QRectF(badge.left(), badge.top() + 8 + 24 + 4, badge.width(), textSize.height()),
            Qt::AlignHCenter | Qt::AlignVCenter, text);
    }
}

void ImageStitchCanvas::paintDragCard(QPainter &painter, QPointF centre) const
{
    const QList<StitchImageItem> &items = m_state.viewModel().stitchItems();
    // The dragged id is dereferenced for each item, so callers must make sure a drag is under way,
    // as paintEvent does.
    const auto found = std::find_if(items.begin(), items.end(),
        [&](const StitchImageItem &item) { return item.id == *m_state.canvasDraggingItemId(); });
    // If the dragged item is no longer in the list, no card is drawn.
    if (found == items.end())
        return;
    const QFont nameFont = Painting::font(11, QFont::Bold);
    const QFont hintFont = Painting::font(9.5);
    const QString hint = QStringLiteral("拖拽至目标图片互换位置");
    // The wider of the two lines sets the column, up to 120; longer text is elided. Lines of 90
    // and 110 give 110 and a card of 174 by 56.
    const qreal columnWidth = std::min(120.0,
        std::max(Painting::textSize(found->originalName, nameFont).width(),
            Painting::textSize(hint, hintFont).width()));
    const QSizeF size(8 + 40 + 8 + columnWidth + 8, 8 + 40 + 8);
    const QRectF card(
        centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    Painting::paintShadow(
        painter, card, 8, Painting::Shadow { QColor(0, 0, 0, 64), 10, QPointF(0, 5) });
    Painting::paintRoundedRect(
        painter, card, 8, Painting::withOpacity(Theme::cardBackground(), 0.96));
    painter.setPen(QPen(Theme::accent(), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card, 8, 8);

    const QRectF picture(card.left() + 8, card.top() + 8, 40, 40);
    // The save and restore pair confines the rounded clip to the picture; left in place, it would
    // cut off the text drawn next.
    painter.save();
    painter.setClipPath(roundedPath(picture, 4));
    painter.drawPixmap(picture.topLeft(), thumbnail(*found));
    painter.restore();

    const qreal left = picture.right() + 8;
    const qreal nameHeight = Painting::textSize(found->originalName, nameFont).height();
    const qreal hintHeight = Painting::textSize(hint, hintFont).height();
    // Centres both lines as one block. Heights of 14 and 12 with a gap of 2 make 28, so the name
    // starts 14 above the card's middle.
    const qreal top = card.center().y() - (nameHeight + 2 + hintHeight) / 2;
    painter.setFont(nameFont);
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(left, top, columnWidth + 1, nameHeight),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        Painting::elided(found->originalName, nameFont, columnWidth));
    painter.setFont(hintFont);
    painter.setPen(Theme::accent());
    painter.drawText(QRectF(left, top + nameHeight + 2, columnWidth + 1, hintHeight),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        Painting::elided(hint, hintFont, columnWidth));
}

void ImageStitchCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = event->position() - imageOrigin();
    const StitchCanvasGeometry geometry = this->geometry();
    // While a press is active, moves go to the state and hover tracking pauses, leaving the
    // remembered item as it was.
    if (m_state.isCanvasPressed()) {
        m_state.canvasMove(geometry, point);
        return;
    }
    const std::optional<QUuid> under = m_state.overlayAt(geometry, point);
    if (under == m_pointerItemId)
        return;
    // The old item is left before the new one is entered, so going straight from one image to its
    // neighbour sends both calls in that order.
    if (m_pointerItemId)
        m_state.canvasLeave(*m_pointerItemId);
    m_pointerItemId = under;
    if (under)
        m_state.canvasEnter(*under);
}

void ImageStitchCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position() - imageOrigin();
    // A press on the background is only remembered; it takes effect on release.
    if (const auto id = m_state.overlayAt(geometry(), point))
        m_state.canvasPress(*id, point);
    else
        m_backgroundPressed = true;
}

void ImageStitchCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPointF point = event->position() - imageOrigin();
    if (m_state.isCanvasPressed()) {
        // Read before canvasRelease, which may end the drag. The hit test afterwards uses the
        // geometry as it stands after the release, and it records the item without calling
        // canvasEnter, so moving on within that image sends nothing.
        const bool dragging = m_state.canvasDraggingItemId().has_value();
        m_state.canvasRelease();
        // After a drop nothing is pointed at until the pointer next enters an image.
        if (dragging)
            m_pointerItemId = m_state.overlayAt(geometry(), point);
    } else if (m_backgroundPressed) {
        m_state.backgroundClicked();
    }
    // Cleared after either branch, so one background press cannot count for a later release.
    m_backgroundPressed = false;
}

void ImageStitchCanvas::leaveEvent(QEvent *event)
{
    // During a press the pointer may leave the widget while Qt keeps sending it moves, so the
    // hovered item is kept until the release.
    if (m_pointerItemId && !m_state.isCanvasPressed()) {
        m_state.canvasLeave(*m_pointerItemId);
        m_pointerItemId.reset();
    }
    QWidget::leaveEvent(event);
}
