/*
 * Draws the queue and handles its mouse input straight from the view model's items. Row geometry
 * is not stored: rowLayout computes it afresh for painting, clicks, tooltips and spinner
 * placement, so all of them agree on where things are. The batchChanged signal leads to sync,
 * which drops stale thumbnails, sets the scroll range and then places the spinners. Scrolling and
 * resizing place the spinners again, because they are child widgets lying over the painted rows. A
 * click needs a press and a release that hitAt resolves to the same button; press then hands the
 * action to the view model.
 */
#include "features/imagetools/views/ImageBatchQueueList.h"

#include "features/imagetools/ImageBatchStudio.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageBatchLook.h"

#include "core/ByteCountText.h"
#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace {

constexpr qreal kRowPaddingH = 12;
constexpr qreal kRowSpacing = 12;
constexpr qreal kActionSpacing = 10;
constexpr qreal kStatusSymbol = 12;
// The square a processing row reserves for its status. The spinner is centred on it at its own
// size hint, so the two sizes need not match.
constexpr qreal kSpinnerFrame = 16;
constexpr qreal kSpinnerScale = 0.65;
// Room around a row button's symbol that a click still hits.
constexpr qreal kButtonSlop = 4;

// The font helpers below serve both measuring and painting. A font changed in one place only would
// let text outgrow the rectangle reserved for it.
QFont nameFont()
{
    return Painting::font(12.5, QFont::DemiBold);
}

QFont detailFont()
{
    return Painting::font(11);
}

QFont badgeFont()
{
    return Painting::font(9.5, QFont::Bold);
}

QFont statusFont(bool bold)
{
    return Painting::font(11, bold ? QFont::DemiBold : QFont::Normal);
}

QFont sizeChangeFont()
{
    return ImageBatchLook::monospaced(9.5, QFont::Bold);
}

// The status's size in the row: what its view takes.
QSizeF statusSize(const BatchItemStatus &status)
{
    using Kind = BatchItemStatus::Kind;
    const QString text = ImageBatchStudio::statusText(status);
    switch (status.kind) {
    case Kind::pending:
        return Painting::textSize(text, statusFont(false));
    case Kind::processing:
        return QSizeF(kSpinnerFrame, kSpinnerFrame);
    case Kind::failed: {
        const QSizeF label = Painting::textSize(text, statusFont(false));
        return QSizeF(kStatusSymbol + 4 + label.width(), std::max(label.height(), kStatusSymbol));
    }
    case Kind::success: {
        const QSizeF label = Painting::textSize(text, statusFont(true));
        QSizeF size(kStatusSymbol + 4 + label.width(), std::max(label.height(), kStatusSymbol));
        // The change line is optional; without it the size stays that of the symbol and label
        // line. With it the width is the wider of the two lines and the heights add up, so a 16
        // point label over a 12 point change gives 16 + 2 + 12 = 30.
        if (const auto change
            = ImageBatchStudio::sizeChange(status.originalSize, status.outputSize)) {
            const QSizeF changeSize = Painting::textSize(change->text, sizeChangeFont());
            size = QSizeF(std::max(size.width(), changeSize.width()),
                size.height() + 2 + changeSize.height());
        }
        return size;
    }
    }
    return QSizeF();
}

// Takes the right edge, not the left, because rowLayout places the buttons from right to left.
QRectF centredSquare(qreal right, qreal centreY, qreal side)
{
    return QRectF(right - side, centreY - side / 2, side, side);
}

} // namespace

ImageBatchQueueList::ImageBatchQueueList(ImageToolsViewModel &viewModel, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_viewModel(viewModel)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // paintEvent fills the whole viewport itself, so Qt need not fill it first.
    viewport()->setAutoFillBackground(false);
    // Without tracking, move events arrive only while a button is held, and the pointing hand
    // would not show on hover.
    viewport()->setMouseTracking(true);
    // Half a row with its gap: int(66 + 8) / 2 = 37 points a step.
    verticalScrollBar()->setSingleStep(int(kRowHeight + kSpacing) / 2);
    Painting::repaintOnThemeChange(viewport());
    connect(&viewModel, &ImageToolsViewModel::batchChanged, this, [this] { sync(); });
    // The queue may already hold items when the list is created, and no signal would announce
    // those.
    sync();
}

// Rows repeat every 74 points (66 plus the gap of 8) after the top padding of 14. Scrolled to 200:
// (200 - 14) / 74 = 2.51, so row 2, which covers 162 to 228 of the content. Near the top the
// quotient is negative, hence the lower bound of 0. The row found may show only the gap beneath
// it.
qsizetype ImageBatchQueueList::firstVisibleRow() const
{
    const qreal top = verticalScrollBar()->value() - kPadding;
    return std::max<qsizetype>(0, qsizetype(std::floor(top / (kRowHeight + kSpacing))));
}

// The end of a half-open range, capped at the queue's size. Scrolled to 200 with a viewport 300
// high: (200 - 14 + 300) / 74 = 6.57, so 6 + 1 = 7 and row 6 is the last one in view. An empty
// queue gives 0, and the loops over rows do not run.
qsizetype ImageBatchQueueList::lastVisibleRow() const
{
    const qreal bottom = verticalScrollBar()->value() - kPadding + viewport()->height();
    return std::min<qsizetype>(m_viewModel.batchItems().size(),
        qsizetype(std::floor(bottom / (kRowHeight + kSpacing))) + 1);
}

// Computed from the index alone, with no check against the queue's size. The width stops at 0 when
// the viewport is narrower than its two paddings.
QRectF ImageBatchQueueList::rowRect(qsizetype index) const
{
    return QRectF(kPadding,
        kPadding + qreal(index) * (kRowHeight + kSpacing) - verticalScrollBar()->value(),
        std::max<qreal>(0, viewport()->width() - 2 * kPadding), kRowHeight);
}

// The index must be valid, since at() requires it; the public rectangle getters check it first.
// Placement runs from the right edge inwards, and the name and detail lines get what is left. In a
// viewport 400 wide the card spans 14 to 386, remove 363 to 374, editor 341 to 353 and, on a
// success, reveal 319 to 331, so the status then ends at 309 instead of 331.
ImageBatchQueueList::RowLayout ImageBatchQueueList::rowLayout(qsizetype index) const
{
    RowLayout layout;
    const ImageBatchItem &item = m_viewModel.batchItems().at(index);
    layout.card = rowRect(index);
    const qreal centreY = layout.card.center().y();
    const qreal left = layout.card.left() + kRowPaddingH;
    qreal right = layout.card.right() - kRowPaddingH;
    layout.thumbnail = QRectF(left, centreY - kThumbnail / 2, kThumbnail, kThumbnail);
    layout.remove = centredSquare(right, centreY, 11);
    right = layout.remove.left() - kActionSpacing;
    layout.editor = centredSquare(right, centreY, 12);
    right = layout.editor.left() - kActionSpacing;
    // Other rows leave reveal as a null rectangle. That emptiness is what painting and hit-testing
    // read as "no such button", and the status moves right into the space.
    if (item.status.kind == BatchItemStatus::Kind::success) {
        layout.reveal = centredSquare(right, centreY, 12);
        right = layout.reveal.left() - kActionSpacing;
    }
    const QSizeF status = statusSize(item.status);
    layout.status = QRectF(
        right - status.width(), centreY - status.height() / 2, status.width(), status.height());
    const qreal infoLeft = layout.thumbnail.right() + kRowSpacing;
    // A long status may reach past the start of the name. The bound keeps the text's width at 0
    // rather than negative.
    const qreal infoRight = std::max(infoLeft, layout.status.left() - kRowSpacing);
    const qreal nameHeight = QFontMetricsF(nameFont()).height();
    const qreal detailHeight = QFontMetricsF(detailFont()).height();
    // Name and detail are centred as one block, with 4 points between the lines.
    const qreal infoTop = centreY - (nameHeight + 4 + detailHeight) / 2;
    layout.name = QRectF(infoLeft, infoTop, infoRight - infoLeft, nameHeight);
    layout.detail = QRectF(infoLeft, infoTop + nameHeight + 4, infoRight - infoLeft, detailHeight);
    return layout;
}

QRectF ImageBatchQueueList::buttonRect(qsizetype index, RowButton button) const
{
    if (index < 0 || index >= m_viewModel.batchItems().size())
        return QRectF();
    const RowLayout layout = rowLayout(index);
    switch (button) {
    case RowButton::reveal:
        return layout.reveal;
    case RowButton::editor:
        return layout.editor;
    case RowButton::remove:
        return layout.remove;
    }
    return QRectF();
}

QRectF ImageBatchQueueList::statusRect(qsizetype index) const
{
    if (index < 0 || index >= m_viewModel.batchItems().size())
        return QRectF();
    return rowLayout(index).status;
}

QRectF ImageBatchQueueList::thumbnailRect(qsizetype index) const
{
    if (index < 0 || index >= m_viewModel.batchItems().size())
        return QRectF();
    return rowLayout(index).thumbnail;
}

// Only removal is blocked during a run. Painting dims the button by this answer, press refuses it
// and the cursor stays an arrow.
bool ImageBatchQueueList::isButtonEnabled(RowButton button) const
{
    return button != RowButton::remove || !m_viewModel.isProcessingBatch();
}

QList<ActivitySpinner *> ImageBatchQueueList::visibleSpinners() const
{
    QList<ActivitySpinner *> shown;
    for (ActivitySpinner *spinner : m_spinners) {
        // isHidden reports the spinner's own state. isVisible would also be false while the window
        // around it is not shown.
        if (!spinner->isHidden())
            shown.append(spinner);
    }
    return shown;
}

// Finds the row by division instead of a search, so the cost does not grow with the queue. A point
// outside the cards gives the default Hit, with row -1 and no button.
ImageBatchQueueList::Hit ImageBatchQueueList::hitAt(QPointF point) const
{
    Hit hit;
    const qreal y = point.y() + verticalScrollBar()->value() - kPadding;
    if (y < 0)
        return hit;
    const qsizetype index = qsizetype(std::floor(y / (kRowHeight + kSpacing)));
    // The division also assigns the gap below a card to that card's row, and it ignores x. The
    // contains test rejects the gaps and the side paddings.
    if (index >= m_viewModel.batchItems().size() || !rowRect(index).contains(point))
        return hit;
    hit.row = index;
    const RowLayout layout = rowLayout(index);
    const auto within = [point](const QRectF &rect) {
        // A null reveal rectangle would otherwise grow by the slop into an 8 point square at the
        // viewport's origin. Neighbouring buttons are 10 points apart and each grows by 4, so 2
        // points stay between their areas and the order of the tests does not matter.
        return !rect.isEmpty()
            && rect.adjusted(-kButtonSlop, -kButtonSlop, kButtonSlop, kButtonSlop).contains(point);
    };
    if (within(layout.reveal))
        hit.button = RowButton::reveal;
    else if (within(layout.editor))
        hit.button = RowButton::editor;
    else if (within(layout.remove))
        hit.button = RowButton::remove;
    hit.onStatus = layout.status.contains(point);
    return hit;
}

// Runs after any change of the queue. The scroll range comes before the spinners, because setRange
// can clamp the scroll value when the queue shrinks, and the spinners' rows are worked out from
// that value.
void ImageBatchQueueList::sync()
{
    // Thumbnails of items no longer queued are let go.
    QSet<QUuid> queued;
    for (const ImageBatchItem &item : m_viewModel.batchItems())
        queued.insert(item.id);
    // erase returns the next valid iterator, so the loop advances by itself only when an entry is
    // kept.
    for (auto it = m_thumbnails.begin(); it != m_thumbnails.end();) {
        if (queued.contains(it.key()))
            ++it;
        else
            it = m_thumbnails.erase(it);
    }
    updateScrollBar();
    placeSpinners();
    viewport()->update();
}

void ImageBatchQueueList::updateScrollBar()
{
    const qsizetype count = m_viewModel.batchItems().size();
    // Ten rows take 28 + 660 + 72 = 760 points. An empty queue needs its own case, as the formula
    // would give 28 - 8 = 20.
    const qreal content
        = count == 0 ? 0 : 2 * kPadding + qreal(count) * kRowHeight + qreal(count - 1) * kSpacing;
    verticalScrollBar()->setPageStep(viewport()->height());
    // The range is what does not fit: 760 points of content in a viewport 300 high scroll up to
    // 460. Content that fits gives a range of 0, and the scroll bar, shown as needed, goes away.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content)) - viewport()->height()));
}

// Spinners form a pool that is handed out from the front to the processing rows in view. A spinner
// therefore belongs to no fixed item, and the pool grows to the largest number needed at once
// instead of one per queued item.
void ImageBatchQueueList::placeSpinners()
{
    int used = 0;
    const QList<ImageBatchItem> &items = m_viewModel.batchItems();
    const qsizetype last = lastVisibleRow();
    for (qsizetype i = firstVisibleRow(); i < last; ++i) {
        if (items.at(i).status.kind != BatchItemStatus::Kind::processing)
            continue;
        // The viewport is the parent: it owns the spinner, and the geometry below is in the same
        // coordinates as the rows.
        if (used == m_spinners.size())
            m_spinners.append(new ActivitySpinner(kSpinnerScale, viewport()));
        ActivitySpinner *spinner = m_spinners.at(used++);
        const QRectF frame = rowLayout(i).status;
        const QSize size = spinner->sizeHint();
        spinner->setGeometry(QRect(int(std::round(frame.center().x() - size.width() / 2.0)),
            int(std::round(frame.center().y() - size.height() / 2.0)), size.width(),
            size.height()));
        spinner->show();
    }
    // Spinners left over are hidden and kept for later. Left visible, they would go on turning
    // over rows that are no longer processing.
    for (int i = used; i < m_spinners.size(); ++i)
        m_spinners.at(i)->hide();
}

// A new size changes the scroll range, the rows in view and, through the width, the place of every
// status.
void ImageBatchQueueList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
    placeSpinners();
}

// Nothing is shifted by the deltas: the row rectangles read the scroll bar's new value, so placing
// the spinners and repainting is enough.
void ImageBatchQueueList::scrollContentsBy(int, int)
{
    placeSpinners();
    viewport()->update();
}

void ImageBatchQueueList::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(viewport()->rect(), Theme::panelBackground());
    const QList<ImageBatchItem> &items = m_viewModel.batchItems();
    m_paintedRows = 0;
    const qsizetype last = lastVisibleRow();
    for (qsizetype i = firstVisibleRow(); i < last; ++i) {
        paintRow(painter, rowLayout(i), items.at(i));
        ++m_paintedRows;
    }
}

// Returns the cached square for the item's id, and rebuilds it when the image has other data or
// the list moves to a screen with another pixel ratio. The caller has to rule out a null thumbnail
// first.
QPixmap ImageBatchQueueList::thumbnail(const ImageBatchItem &item)
{
    const qreal ratio = devicePixelRatioF();
    CachedThumbnail &cached = m_thumbnails[item.id];
    if (cached.key == item.thumbnail.cacheKey() && cached.ratio == ratio && !cached.pixmap.isNull())
        return cached.pixmap;
    // Scaled to fill the square, the overflow cut off: the middle of a wide or tall picture.
    const QSize side(int(std::ceil(kThumbnail * ratio)), int(std::ceil(kThumbnail * ratio)));
    // At a ratio of 2 the side is 96 pixels. A 200 by 100 picture is scaled to 192 by 96, and the
    // cut starts at (192 - 96) / 2 = 48 from the left.
    const QImage filled
        = item.thumbnail.scaled(side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect middle((filled.width() - side.width()) / 2, (filled.height() - side.height()) / 2,
        side.width(), side.height());
    cached.pixmap = QPixmap::fromImage(filled.copy(middle));
    // Marks the pixels as device pixels, so 96 of them draw as 48 points. Without it the picture
    // would draw twice as large at that ratio.
    cached.pixmap.setDevicePixelRatio(ratio);
    cached.key = item.thumbnail.cacheKey();
    cached.ratio = ratio;
    return cached.pixmap;
}

void ImageBatchQueueList::paintRow(
    QPainter &painter, const RowLayout &layout, const ImageBatchItem &item)
{
    using ImageBatchStudio::ColorRole;
    Painting::paintRoundedRect(
        painter, layout.card, 8, Theme::cardBackground(), Theme::border(), 1);

    // Thumbnail.
    QPainterPath clip;
    clip.addRoundedRect(layout.thumbnail, 6, 6);
    if (item.thumbnail.isNull()) {
        painter.fillPath(clip, Theme::mutedSurface());
        Painting::paintSymbol(painter,
            QRectF(layout.thumbnail.center().x() - 7, layout.thumbnail.center().y() - 7, 14, 14),
            QStringLiteral("photo"), Theme::textTertiary());
    } else {
        painter.save();
        painter.setClipPath(clip);
        painter.drawPixmap(layout.thumbnail.topLeft(), thumbnail(item));
        painter.restore();
    }
    Painting::paintRoundedRect(painter, layout.thumbnail, 6, QColor(), Theme::border(), 1);

    // Name and detail line.
    painter.setFont(nameFont());
    painter.setPen(Theme::textPrimary());
    // The elision is measured with the same font and width as the drawing, so the shortened name
    // fits its rectangle.
    painter.drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(item.originalName, nameFont(), layout.name.width(), Qt::ElideMiddle));
    Painting::Capsule badge;
    badge.text = item.originalFormat;
    badge.font = badgeFont();
    badge.padding = QMarginsF(4, 1, 4, 1);
    badge.radius = 3;
    badge.textColor = Theme::textSecondary();
    badge.fill = Theme::mutedSurface();
    const QSizeF badgeSize = Painting::capsuleSize(badge);
    qreal x = layout.detail.left();
    const qreal detailCentre = layout.detail.center().y();
    painter.save();
    // The parts of the detail line are laid one after another without regard to the space left.
    // The clip stops them from running into the status in a narrow list.
    painter.setClipRect(layout.detail);
    Painting::paintCapsule(painter,
        QRectF(x, detailCentre - badgeSize.height() / 2, badgeSize.width(), badgeSize.height()),
        badge);
    x += badgeSize.width() + 8;
    // Draws one part at x and moves x on by the part's width and 8 points. x is captured by
    // reference, so the order of the calls is the order on screen. The extra point of width leaves
    // room for rounding in the measured text.
    const auto drawPart
        = [&painter, &x, &layout](const QString &text, const QFont &font, const QColor &color) {
              const qreal width = Painting::textSize(text, font).width();
              painter.setFont(font);
              painter.setPen(color);
              painter.drawText(QRectF(x, layout.detail.top(), width + 1, layout.detail.height()),
                  Qt::AlignLeft | Qt::AlignVCenter, text);
              x += width + 8;
          };
    drawPart(item.dimensionText(), detailFont(), Theme::textSecondary());
    drawPart(QStringLiteral("•"), Painting::font(13), Theme::textTertiary());
    drawPart(byteCountText(item.originalByteSize), detailFont(), Theme::textSecondary());
    painter.restore();

    // Status.
    const QRectF status = layout.status;
    const QString text = ImageBatchStudio::statusText(item.status);
    switch (item.status.kind) {
    case BatchItemStatus::Kind::pending:
        painter.setFont(statusFont(false));
        painter.setPen(Theme::textTertiary());
        painter.drawText(status, Qt::AlignCenter, text);
        break;
    case BatchItemStatus::Kind::processing:
        break; // the spinner widget
    case BatchItemStatus::Kind::failed: {
        Painting::paintSymbol(painter,
            QRectF(status.left(), status.center().y() - kStatusSymbol / 2, kStatusSymbol,
                kStatusSymbol),
            QStringLiteral("exclamationmark.triangle.fill"), Theme::danger());
        painter.setFont(statusFont(false));
        painter.setPen(Theme::danger());
        painter.drawText(
            status.adjusted(kStatusSymbol + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        break;
    }
    // The status rectangle is as wide as its wider line, and both lines end at its right edge.
    // With a 56 point label line under a 70 point wide status, the symbol starts 14 points in.
    case BatchItemStatus::Kind::success: {
        const QSizeF label = Painting::textSize(text, statusFont(true));
        const qreal lineHeight = std::max(label.height(), kStatusSymbol);
        const qreal lineWidth = kStatusSymbol + 4 + label.width();
        const QRectF line(status.right() - lineWidth, status.top(), lineWidth, lineHeight);
        Painting::paintSymbol(painter,
            QRectF(
                line.left(), line.center().y() - kStatusSymbol / 2, kStatusSymbol, kStatusSymbol),
            QStringLiteral("checkmark.circle.fill"), Theme::success());
        painter.setFont(statusFont(true));
        painter.setPen(Theme::success());
        painter.drawText(
            line.adjusted(kStatusSymbol + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        if (const auto change
            = ImageBatchStudio::sizeChange(item.status.originalSize, item.status.outputSize)) {
            painter.setFont(sizeChangeFont());
            painter.setPen(ImageBatchLook::color(change->color));
            painter.drawText(QRectF(status.left(), line.bottom() + 2, status.width(),
                                 status.bottom() - line.bottom() - 2),
                Qt::AlignRight | Qt::AlignVCenter, change->text);
        }
        break;
    }
    }

    // Buttons.
    if (!layout.reveal.isEmpty())
        Painting::paintSymbol(
            painter, layout.reveal, QStringLiteral("folder"), Theme::textSecondary());
    Painting::paintSymbol(
        painter, layout.editor, QStringLiteral("pencil.and.outline"), Theme::textSecondary());
    painter.save();
    if (!isButtonEnabled(RowButton::remove))
        painter.setOpacity(ImageBatchLook::kDisabledOpacity);
    Painting::paintSymbol(painter, layout.remove, QStringLiteral("xmark"), Theme::textTertiary());
    painter.restore();
}

void ImageBatchQueueList::mousePressEvent(QMouseEvent *event)
{
    // Any other mouse button clears the remembered press, so a release cannot complete it.
    m_pressed = event->button() == Qt::LeftButton ? hitAt(event->position()) : Hit();
}

void ImageBatchQueueList::mouseReleaseEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position());
    // Copied and cleared before anything is acted on, so a press serves for one release at most,
    // whatever that release hits.
    const Hit pressed = m_pressed;
    m_pressed = Hit();
    if (event->button() != Qt::LeftButton || !hit.button || hit.row != pressed.row
        || hit.button != pressed.button)
        return;
    press(hit);
}

// hit must carry a button, as it is dereferenced unchecked; mouseReleaseEvent makes sure of it.
void ImageBatchQueueList::press(const Hit &hit)
{
    if (!isButtonEnabled(*hit.button))
        return;
    // A copy, not a reference: the calls below may change the queue, and the item's values have to
    // outlast that.
    const ImageBatchItem item = m_viewModel.batchItems().at(hit.row);
    switch (*hit.button) {
    case RowButton::reveal:
        // revealFile is a callback that may be unset; the button then does nothing.
        if (m_viewModel.revealFile && item.status.kind == BatchItemStatus::Kind::success)
            m_viewModel.revealFile(item.status.outputURL.toLocalFile());
        break;
    case RowButton::editor:
        m_viewModel.sendBatchItemToEditor(item.id);
        break;
    case RowButton::remove:
        m_viewModel.removeBatchItem(item.id);
        break;
    }
}

void ImageBatchQueueList::mouseMoveEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position());
    const bool pointing = hit.button && isButtonEnabled(*hit.button);
    viewport()->setCursor(pointing ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ImageBatchQueueList::leaveEvent(QEvent *event)
{
    // Gives the cursor back to the parent's setting, so a hand set over a button does not linger.
    viewport()->unsetCursor();
    QAbstractScrollArea::leaveEvent(event);
}

// A button's area includes the slop, so the tip holds wherever a click would hit. The remove
// button and statuses other than a failure give an empty tip. area is written only when the point
// lies on a card.
QString ImageBatchQueueList::toolTipAt(QPointF point, QRectF *area) const
{
    const Hit hit = hitAt(point);
    if (hit.row < 0)
        return QString();
    const ImageBatchItem &item = m_viewModel.batchItems().at(hit.row);
    const RowLayout layout = rowLayout(hit.row);
    QString tip;
    QRectF where;
    if (hit.button == RowButton::reveal) {
        tip = QStringLiteral("在文件管理器中显示输出文件");
        where = layout.reveal.adjusted(-kButtonSlop, -kButtonSlop, kButtonSlop, kButtonSlop);
    } else if (hit.button == RowButton::editor) {
        tip = QStringLiteral("发送到精细标注画布");
        where = layout.editor.adjusted(-kButtonSlop, -kButtonSlop, kButtonSlop, kButtonSlop);
    } else if (hit.onStatus && item.status.kind == BatchItemStatus::Kind::failed) {
        tip = item.status.error;
        where = layout.status;
    }
    if (area)
        *area = where;
    return tip;
}

bool ImageBatchQueueList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QRectF area;
        // Events that reach viewportEvent carry positions in the viewport's coordinates, which is
        // what hitAt expects.
        const QString tip = toolTipAt(help->pos(), &area);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), area.toAlignedRect());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
