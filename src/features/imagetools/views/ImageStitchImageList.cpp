/*
 * Keeps one row widget per stitch item and turns pointer and drag events on the rows into calls on
 * the shared StitchStudioState. A row stores little more than its id, index and thumbnail; its
 * look (selected, hovered, dragged, indicator lines) is asked from the state by index whenever it
 * is measured or painted. When the items change, sync() matches rows to items by id and renumbers
 * them, then place() stacks them by their current heights. place() is reached only through sync()
 * and resizeEvent().
 */
#include "features/imagetools/views/ImageStitchImageList.h"

#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageStitchLook.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr qreal kPad = 6;
constexpr qreal kRowSpacing = 5;
constexpr qreal kButton = 18;
constexpr qreal kButtonSpacing = 2;

// The format is what a row checks when a drag enters. The text itself is not read on a drop: the
// handlers pass only the target index to the state, which learned the dragged id from
// listDragStart().
const QString kMime = QStringLiteral("text/plain");

QFont nameFont(bool selected)
{
    return Painting::font(11, selected ? QFont::Bold : QFont::Medium);
}

// A row button: a 9-point bold symbol in an 18-point square, faded with the dragged row.
PaintedButton *rowButton(const QString &symbol, const QString &tip,
    std::function<QColor(bool enabled)> color, std::function<qreal()> opacity, QWidget *parent)
{
    // Both callables are stored and run at each paint, so the theme, the enabled state and the
    // drag state are read afresh. The opacity one holds a pointer to the row, which is also the
    // button's parent.
    auto *button = new PaintedButton(
        QSize(int(kButton), int(kButton)),
        [symbol, color, opacity](QPainter &painter, const QRectF &rect, bool) {
            painter.setOpacity(opacity());
            // The painter paints the button itself.
            const bool enabled = static_cast<QWidget *>(painter.device())->isEnabled();
            Painting::paintSymbol(painter, QRectF(rect.center() - QPointF(4.5, 4.5), QSizeF(9, 9)),
                symbol, color(enabled), QFont::Bold);
        },
        parent);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

} // namespace

ImageStitchRow::ImageStitchRow(
    StitchStudioState &state, const StitchImageItem &item, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_id(item.id)
{
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover, false);
    const qreal ratio = devicePixelRatioF();
    // Device pixels are used for scaling and cropping, and the ratio is set on the pixmap at the
    // end so that it draws as 28 points. At ratio 1.5 the side is 42: a 1200 by 800 image becomes
    // 63 by 42, and the copy starts at x = 10 to keep the middle square.
    const int side = int(std::ceil(28 * ratio));
    QImage scaled
        = item.image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    scaled = scaled.copy((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
    m_thumbnail = QPixmap::fromImage(scaled);
    m_thumbnail.setDevicePixelRatio(ratio);

    auto opacity = [this] { return look().dragged ? 0.35 : 1.0; };
    auto arrowColor = [](bool enabled) {
        return enabled ? Theme::textSecondary() : Painting::withOpacity(Theme::textTertiary(), 0.3);
    };
    m_up = rowButton(
        QStringLiteral("chevron.up"), QStringLiteral("上移"), arrowColor, opacity, this);
    m_down = rowButton(
        QStringLiteral("chevron.down"), QStringLiteral("下移"), arrowColor, opacity, this);
    m_remove = rowButton(
        QStringLiteral("xmark"), QStringLiteral("移除此项"),
        [](bool) { return Theme::textTertiary(); }, opacity, this);
    // The index is read at the click, not captured here, so a row that sync() has renumbered moves
    // from its present place. Removal goes by id instead.
    connect(m_up, &QAbstractButton::clicked, this, [this] { m_state.moveUp(m_index); });
    connect(m_down, &QAbstractButton::clicked, this, [this] { m_state.moveDown(m_index); });
    connect(m_remove, &QAbstractButton::clicked, this,
        [this] { m_state.viewModel().removeStitchItem(m_id); });
}

const StitchImageItem *ImageStitchRow::item() const
{
    // The index alone may be stale between a change of the items and the next sync(), so the id at
    // that place must match too. On null, paintEvent() draws nothing rather than another image's
    // name.
    const QList<StitchImageItem> &items = m_state.viewModel().stitchItems();
    if (m_index >= 0 && m_index < items.size() && items.at(m_index).id == m_id)
        return &items.at(m_index);
    return nullptr;
}

void ImageStitchRow::setIndex(int index)
{
    m_index = index;
    refresh();
}

qreal ImageStitchRow::rowHeight() const
{
    // The body is 38 points high, 47 with one indicator line and 56 with both. place() must run
    // again for a changed height to show.
    const StitchRowLook look = this->look();
    return bodyHeight + (look.indicatorAbove ? indicatorHeight : 0)
        + (look.indicatorBelow ? indicatorHeight : 0);
}

qreal ImageStitchRow::bodyTop() const
{
    return look().indicatorAbove ? indicatorHeight : 0;
}

QRectF ImageStitchRow::handleRect() const
{
    return QRectF(kPad, bodyTop() + kPad, 14, 26);
}

// Buttons are placed again because an indicator above pushes the body down by 9 points. The row's
// own geometry is left alone; that belongs to the list's place().
void ImageStitchRow::refresh()
{
    const StitchRowLook look = this->look();
    m_up->setEnabled(look.canMoveUp);
    m_down->setEnabled(look.canMoveDown);
    placeButtons();
    m_up->update();
    m_down->update();
    m_remove->update();
    update();
}

void ImageStitchRow::placeButtons()
{
    // In a row 200 wide the buttons start at x = 136, 156 and 176, ending 6 points from the right
    // edge. Their top is 10, or 19 with an indicator above.
    const qreal top = bodyTop() + (bodyHeight - kButton) / 2;
    qreal x = width() - kPad - 3 * kButton - 2 * kButtonSpacing;
    for (PaintedButton *button : { m_up, m_down, m_remove }) {
        button->setGeometry(
            QRect(int(std::round(x)), int(std::round(top)), int(kButton), int(kButton)));
        x += kButton + kButtonSpacing;
    }
}

void ImageStitchRow::resizeEvent(QResizeEvent *)
{
    placeButtons();
}

void ImageStitchRow::paintEvent(QPaintEvent *)
{
    const StitchImageItem *item = this->item();
    if (!item)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StitchRowLook look = this->look();
    const QColor accent = Theme::accent();

    // A 5-point dot and a 2-point line share the middle of the 9-point strip, 4.5 below its top.
    auto indicator = [&](qreal top) {
        const qreal centre = top + indicatorHeight / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(QRectF(4, centre - 2.5, 5, 5));
        painter.drawRect(QRectF(4 + 5 + 4, centre - 1, width() - 4 - (4 + 5 + 4), 2));
    };
    // Both indicators are drawn before the opacity is lowered, so they stay at full strength on a
    // faded row.
    if (look.indicatorAbove)
        indicator(0);
    const QRectF body(0, bodyTop(), width(), bodyHeight);
    if (look.indicatorBelow)
        indicator(body.bottom());

    painter.setOpacity(look.dragged ? 0.35 : 1.0);
    // Selection wins over hover, here and in the border below.
    const QColor fill = look.selected ? Theme::accentSoft()
        : look.hovered                ? Painting::withOpacity(Theme::accentSoft(), 0.65)
                                      : Theme::mutedSurface();
    if (look.selected)
        Painting::paintRoundedRect(painter, body, 5, fill, accent, 1.5);
    else if (look.hovered)
        Painting::paintRoundedRect(painter, body, 5, fill, Painting::withOpacity(accent, 0.7), 1);
    else
        Painting::paintRoundedRect(painter, body, 5, fill);

    const QRectF handle = handleRect();
    Painting::paintSymbol(painter, QRectF(handle.center() - QPointF(5, 5), QSizeF(10, 10)),
        QStringLiteral("line.3.horizontal"),
        look.dragged ? accent : Painting::withOpacity(Theme::textTertiary(), 0.7), QFont::Bold);

    // The parts follow from left to right: handle 6 to 20, number 26 to 40, thumbnail 46 to 74,
    // text from 80. With a width of 200 the text ends at 130, 6 points before the buttons.
    const QRectF number(handle.right() + 6, body.top(), 14, body.height());
    painter.setFont(ImageStitchLook::monospaced(9.5, QFont::Bold));
    painter.setPen(look.selected || look.hovered ? accent : Theme::textTertiary());
    painter.drawText(number, Qt::AlignCenter, QString::number(m_index + 1));

    const QRectF thumb(number.right() + 6, body.center().y() - 14, 28, 28);
    // The rounded clip must end with the thumbnail, or the texts to its right would be clipped
    // away.
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(thumb, 3, 3);
    painter.setClipPath(clip);
    painter.drawPixmap(thumb.topLeft(), m_thumbnail);
    painter.restore();

    const qreal left = thumb.right() + 6;
    const qreal right = width() - kPad - 3 * kButton - 2 * kButtonSpacing - 6;
    const QFont name = nameFont(look.selected);
    const QFont size = ImageStitchLook::monospaced(9.5);
    const qreal nameHeight = Painting::textSize(item->originalName, name).height();
    const qreal sizeHeight = Painting::textSize(item->dimensionText(), size).height();
    const qreal top = body.center().y() - (nameHeight + 2 + sizeHeight) / 2;
    painter.setFont(name);
    painter.setPen(look.selected || look.hovered ? accent : Theme::textPrimary());
    // The rectangle is a point wider than the width used for eliding, which leaves room for
    // rounding. The lower bound of 0 covers rows too narrow for any text.
    painter.drawText(QRectF(left, top, std::max(right - left, 0.0) + 1, nameHeight),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        Painting::elided(item->originalName, name, std::max(right - left, 0.0), Qt::ElideMiddle));
    painter.setFont(size);
    painter.setPen(Theme::textTertiary());
    painter.drawText(
        QRectF(left, top + nameHeight + 2, std::max(right - left, 0.0) + 1, sizeHeight),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item->dimensionText());
}

bool ImageStitchRow::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (handleRect().contains(help->pos()))
            QToolTip::showText(
                help->globalPos(), QStringLiteral("拖拽调整图片在拼图中的位置"), this);
        else
            QToolTip::hideText();
        // Handled in every case, so the request does not travel on to the parent; away from the
        // handle an open tip is hidden.
        return true;
    }
    return QWidget::event(event);
}

void ImageStitchRow::enterEvent(QEnterEvent *event)
{
    m_state.rowEnter(m_id);
    QWidget::enterEvent(event);
}

void ImageStitchRow::leaveEvent(QEvent *event)
{
    // Moving onto one of the row's buttons is not a leave, because they are its children.
    m_state.rowLeave(m_id);
    QWidget::leaveEvent(event);
}

void ImageStitchRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPoint = event->position();
    QWidget::mousePressEvent(event);
}

void ImageStitchRow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressPoint || !(event->buttons() & Qt::LeftButton)
        || (event->position() - *m_pressPoint).manhattanLength()
            < QApplication::startDragDistance())
        return;
    // Cleared before the drag so that further moves cannot start a second one and a later release
    // does not count as a click.
    m_pressPoint.reset();
    // exec() below runs events until the drag ends, and a sync() in that time can delete this row.
    // The local reference lets the last call reach the state without touching the row's members.
    StitchStudioState &state = m_state;
    state.listDragStart(m_id);
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(kMime, m_id.toString(QUuid::WithoutBraces).toUpper().toUtf8());
    drag->setMimeData(mime);
    if (!m_thumbnail.isNull())
        drag->setPixmap(m_thumbnail);
    drag->exec(Qt::MoveAction);
    // However the drag ended (on a row, elsewhere or cancelled), it is over.
    state.listDragEnded();
}

void ImageStitchRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The press point is still set only if no drag began, which is what makes this a click.
    if (event->button() == Qt::LeftButton && m_pressPoint)
        m_state.rowClicked(m_id);
    m_pressPoint.reset();
}

void ImageStitchRow::dragEnterEvent(QDragEnterEvent *event)
{
    // Dragged files can carry plain text as well, so URLs are ruled out first. Move and drop do
    // not repeat the check, since Qt sends them to a widget only after it accepted the enter.
    if (event->mimeData()->hasUrls() || !event->mimeData()->hasFormat(kMime)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_state.listDropEntered(m_index);
}

void ImageStitchRow::dragMoveEvent(QDragMoveEvent *event)
{
    // Measured from the body, so the value does not depend on the space an indicator above takes.
    // With one shown, y = 50 gives 41, and a pointer on the indicator itself at y = 4 gives -5.
    const qreal y = event->position().y() - bodyTop();
    if (m_state.listDropUpdated(m_index, y)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ImageStitchRow::dragLeaveEvent(QDragLeaveEvent *)
{
    m_state.listDropExited(m_index);
}

void ImageStitchRow::dropEvent(QDropEvent *event)
{
    // This runs while the source row is still inside exec(), so the state performs the drop before
    // it gets listDragEnded().
    if (m_state.listPerformDrop(m_index)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The list

ImageStitchImageList::ImageStitchImageList(StitchStudioState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sync();
}

QList<ImageStitchRow *> ImageStitchImageList::rows() const
{
    QList<ImageStitchRow *> rows;
    for (const auto &row : m_rows)
        if (row)
            rows.append(row);
    return rows;
}

void ImageStitchImageList::sync()
{
    const QList<StitchImageItem> &items = m_state.viewModel().stitchItems();
    // Rows are taken out of this map as their items are found, and what remains has lost its item.
    // With rows A, B, C and items C, A, D, the rows C and A are reused, D is created and B is
    // deleted.
    QHash<QUuid, ImageStitchRow *> existing;
    QList<QUuid> before;
    for (const auto &row : m_rows) {
        if (row) {
            existing.insert(row->itemId(), row);
            before.append(row->itemId());
        }
    }
    QList<QPointer<ImageStitchRow>> rows;
    QList<QUuid> after;
    for (int i = 0; i < items.size(); ++i) {
        ImageStitchRow *row = existing.take(items.at(i).id);
        if (!row) {
            row = new ImageStitchRow(m_state, items.at(i), this);
            row->show();
        }
        // The index must be right before place() runs, because a row's height is looked up by it.
        // Calling this for unmoved rows also refreshes their look.
        row->setIndex(i);
        rows.append(row);
        after.append(items.at(i).id);
    }
    for (ImageStitchRow *gone : std::as_const(existing))
        delete gone;
    m_rows = rows;
    const int duration = m_state.takeReorderAnimation();
    // Only rows that were there before and changed their order slide.
    QList<QUuid> kept;
    // Comparing only the ids present on both sides tells a reorder from an insertion or removal.
    // A, B, C becoming B, A, C differs and may slide; losing A leaves B, C on both sides, so the
    // rows jump into place.
    for (const QUuid &id : before)
        if (after.contains(id))
            kept.append(id);
    QList<QUuid> keptAfter;
    for (const QUuid &id : after)
        if (before.contains(id))
            keptAfter.append(id);
    place(duration > 0 && kept != keptAfter, duration);
}

QSize ImageStitchImageList::sizeHint() const
{
    return QSize(200, m_height);
}

void ImageStitchImageList::resizeEvent(QResizeEvent *)
{
    place(false, 0);
}

void ImageStitchImageList::place(bool animated, int durationMs)
{
    // Stopping early does not emit finished(), so the rows stay where the slide had brought them,
    // and a new slide starts from there.
    if (m_animation)
        m_animation->stop();
    QList<QPair<ImageStitchRow *, QRect>> targets;
    // Three plain rows get the tops 0, 43 and 86. The loop ends at 129, and taking off the last
    // gap gives a total of 124.
    qreal y = 0;
    for (const auto &row : m_rows) {
        const qreal height = row->rowHeight();
        targets.append({ row, QRect(0, int(std::round(y)), width(), int(std::round(height))) });
        y += height + kRowSpacing;
    }
    const int total = m_rows.isEmpty() ? 0 : int(std::round(y - kRowSpacing));
    if (total != m_height) {
        // Stored before the resize: setFixedHeight() can come back here through resizeEvent(), and
        // the equal height then ends the recursion.
        m_height = total;
        setFixedHeight(total);
        updateGeometry();
    }
    if (!animated) {
        for (const auto &[row, rect] : targets)
            row->setGeometry(rect);
        return;
    }
    QList<QPair<QPointer<ImageStitchRow>, QPair<QRect, QRect>>> moves;
    for (const auto &[row, rect] : targets)
        moves.append({ row, { row->geometry(), rect } });
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(durationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutBack);
    connect(animation, &QVariantAnimation::valueChanged, this, [moves](const QVariant &value) {
        const qreal t = value.toReal();
        // The rows are held by QPointer because sync() can delete one during a slide.
        for (const auto &[row, span] : moves) {
            if (!row)
                continue;
            const QRect &from = span.first;
            const QRect &to = span.second;
            // OutBack runs past 1 before it settles, so a row overshoots: from 0 to 43 at t = 1.1
            // its top is 47. Only the top is interpolated; width and height take their final
            // values at the first step.
            const int top = from.top() + int(std::round((to.top() - from.top()) * t));
            row->setGeometry(QRect(to.left(), top, to.width(), to.height()));
        }
    });
    connect(animation, &QVariantAnimation::finished, this, [moves] {
        for (const auto &[row, span] : moves)
            if (row)
                row->setGeometry(span.second);
    });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
