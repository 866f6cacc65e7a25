/*
 * Draws one gallery image as a square with a caption, and turns clicks and menu entries into
 * actionRequested signals. setState() is the entry point: it stores the item and the selection
 * figures, then refreshes only what changed among caption, size and thumbnail. Painting, hit
 * testing and tooltips all derive from the same rectangle methods, so what is drawn is also what
 * reacts. Hovering is tracked for the square alone, and it decides whether the selection control
 * and the action bar are present.
 */
#include "features/memos/views/MemoImageGalleryCard.h"

#include "features/memos/MemoGalleryTexts.h"

#include "core/ByteCountText.h"
#include "core/Fonts.h"
#include "core/GalleryLayout.h"
#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "core/ui/GalleryCardPainting.h"
#include "core/ui/Painting.h"
#include "platform/Symbols.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVariantAnimation>

namespace {

// Space around the square inside the widget, where the shadow and the outer half of the outline
// are drawn. The grid subtracts it again when it places the card.
constexpr int kMargin = 10;
constexpr qreal kRadius = 8;
constexpr qreal kCaptionSpacing = 6;
constexpr qreal kCaptionLineSpacing = 2;
constexpr qreal kSelectionControl = 16;
constexpr int kHoverDurationMs = 150;

QFont titleFont()
{
    return Painting::font(11, QFont::Medium);
}
QFont sizeFont()
{
    return Fonts::monospaced(10);
}
QFont dateFont()
{
    return Painting::font(9);
}
QFont badgeFont()
{
    return Fonts::monospaced(9, QFont::Bold);
}

// Measured from a fixed Chinese character, so the line has the same height whatever the title
// contains.
qreal titleHeight()
{
    return Painting::textSize(QStringLiteral("字"), titleFont()).height();
}
// The file size and the date share one line, so the taller of their two fonts sets its height.
qreal detailsHeight()
{
    return std::max(Painting::textSize(QStringLiteral("0"), sizeFont()).height(),
        Painting::textSize(QStringLiteral("0"), dateFont()).height());
}

// The strings are UTF-8 literals and are converted where they are used.
struct BarButton
{
    MemoImageGalleryCard::Action action;
    const char *symbol;
    const char *tooltip;
};

// The order here is the order of the buttons from left to right. Selecting and sending have no
// entry, as they are reached in other ways.
const BarButton kBarButtons[] = {
    { MemoImageGalleryCard::Action::edit, "pencil.tip.crop.circle", "编辑图片" },
    { MemoImageGalleryCard::Action::tap, "arrow.up.left.and.arrow.down.right", "大图全屏预览" },
    { MemoImageGalleryCard::Action::jumpToMemo, "doc.text", "查看关联笔记" },
    { MemoImageGalleryCard::Action::reveal, "folder", "在文件管理器中显示" },
    { MemoImageGalleryCard::Action::copy, "doc.on.doc", "复制图片" },
    { MemoImageGalleryCard::Action::saveToDownloads, "arrow.down.circle", "保存到下载" },
};

// Null for an action without a button. The callers use the result unchecked, which holds as long
// as they pass only actions from actionBarActions(), since those come from this table.
const BarButton *barButton(MemoImageGalleryCard::Action action)
{
    for (const BarButton &button : kBarButtons) {
        if (button.action == action)
            return &button;
    }
    return nullptr;
}

// Asks the window system for the keys held now, which can differ from what the last event carried.
bool shiftHeld()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

} // namespace

MemoImageGalleryCard::MemoImageGalleryCard(QWidget *parent)
    : QWidget(parent)
{
    // Hovering starts at the square's edge, inside the widget, so moves must arrive without a
    // pressed button.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    m_hoverAnimation = new QVariantAnimation(this);
    m_hoverAnimation->setDuration(kHoverDurationMs);
    m_hoverAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(
        m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_hoverProgress = value.toReal();
            update();
        });
    Painting::repaintOnThemeChange(this);
}

MemoImageGalleryCard::~MemoImageGalleryCard() = default;

int MemoImageGalleryCard::margin()
{
    return kMargin;
}

qreal MemoImageGalleryCard::cardHeight(qreal cardSize)
{
    return cardSize + kCaptionSpacing + titleHeight() + kCaptionLineSpacing + detailsHeight();
}

void MemoImageGalleryCard::setState(const MemoImageItem &item, qreal cardSize, bool isSelected,
    bool isSelectionMode, int selectedCount)
{
    const bool otherItem = item.id != m_item.id || item.url != m_item.url;
    const bool otherSize = !qFuzzyCompare(cardSize, m_cardSize);
    // The grid hands every card its state after each scroll step: unchanged cards stay painted.
    const bool changed = otherItem || otherSize || !(item == m_item) || isSelected != m_isSelected
        || isSelectionMode != m_isSelectionMode || selectedCount != m_selectedCount;
    // An empty m_requestedSize means no thumbnail has been asked for yet, so the first call goes
    // through even if the state equals the initial one.
    if (!changed && !m_requestedSize.isEmpty())
        return;
    // Compared before m_item is overwritten below. A change of selection alone leaves the caption
    // as it is.
    const bool captionChanged = !(item == m_item) || otherSize || m_shownTitle.isEmpty();
    m_item = item;
    m_cardSize = cardSize;
    m_isSelected = isSelected;
    m_isSelectionMode = isSelectionMode;
    m_selectedCount = selectedCount;
    if (otherItem) {
        // Another image in this widget: no hover and no picture carried over.
        m_thumbnail = QImage();
        m_thumbnailPath.clear();
        m_isHovered = false;
        m_hoverProgress = 0;
        // A running animation would go on writing m_hoverProgress and bring back the hover of the
        // previous image.
        m_hoverAnimation->stop();
    }
    if (captionChanged)
        updateCaption();
    // A card size of 140 gives a widget 160 wide, with the margin of 10 on either side.
    const QSize size(qCeil(cardSize) + 2 * kMargin, qCeil(cardHeight(cardSize)) + 2 * kMargin);
    if (size != this->size())
        resize(size);
    // Reads m_item and m_cardSize, so it has to follow their assignment.
    if (otherItem || otherSize || m_requestedSize.isEmpty())
        requestThumbnail();
    update();
}

// Depends on the card size as well as the item, because the title is shortened to the card's
// width. The title's own flag says whether the middle or the end is cut.
void MemoImageGalleryCard::updateCaption()
{
    m_title = MemoGalleryTexts::cardTitle(m_item);
    m_shownTitle = Painting::elided(m_title.text, titleFont(), m_cardSize,
        m_title.elideInMiddle ? Qt::ElideMiddle : Qt::ElideRight);
    m_sizeText = byteCountText(m_item.fileSize);
    m_dateText = MemoGalleryTexts::dateText(m_item.createdAt);
}

// Asks for the picture at the pixel size this screen needs. A picture at hand is shown at once;
// otherwise the callback brings it later, and until then a picture of the same file at another
// size stays visible.
void MemoImageGalleryCard::requestThumbnail()
{
    const int edge = MemoGalleryTexts::thumbnailEdge(m_cardSize, devicePixelRatioF());
    const QSize size(edge, edge);
    const QString path = m_item.url.toLocalFile();
    // Not a local file: nothing is requested, and a card without a picture shows the placeholder.
    if (path.isEmpty())
        return;
    if (size == m_requestedSize && path == m_thumbnailPath && !m_thumbnail.isNull())
        return;
    m_requestedSize = size;
    // Replacing the object destroys the one passed with the previous request.
    m_request = std::make_unique<QObject>();
    const auto cached = ImageLoader::shared().cachedOrRequest(
        path, size, m_request.get(), [this, path, size](const QImage &image) {
            // The card may have moved on to another image or size in the meantime. An answer for
            // 280 pixels is dropped if 320 have been asked for since.
            if (path != m_item.url.toLocalFile() || size != m_requestedSize)
                return;
            if (!image.isNull() || path != m_thumbnailPath)
                m_thumbnail = image;
            // Recorded for a null image as well. The early return above also tests m_thumbnail, so
            // a failed load does not count as done.
            m_thumbnailPath = path;
            update();
        });
    if (cached) {
        // The answer is already here, so no request needs the object any more.
        m_request.reset();
        // A failed decode keeps the earlier picture of the same file, if any.
        if (!cached->isNull() || path != m_thumbnailPath)
            m_thumbnail = *cached;
        m_thumbnailPath = path;
        update();
    }
}

// In widget coordinates, without margin and caption. It bounds hovering, clicks and the context
// menu.
QRectF MemoImageGalleryCard::squareRect() const
{
    return QRectF(kMargin, kMargin, m_cardSize, m_cardSize);
}

bool MemoImageGalleryCard::isSelectionControlShown() const
{
    return m_isSelectionMode || m_isSelected || m_isHovered;
}

QRectF MemoImageGalleryCard::selectionControlRect() const
{
    // An empty rectangle contains no point, so a hidden control cannot be hit.
    if (!isSelectionControlShown())
        return {};
    const QRectF square = squareRect();
    const qreal side = kSelectionControl + 4;
    // Any extension has the height of this sample. The 4 added has to match the badge's vertical
    // padding of 2 + 2 in paintSquare(), or the two would no longer line up.
    const qreal badge = Painting::textSize(QStringLiteral("PNG"), badgeFont()).height() + 4;
    // Centred on the top row, whose height is the taller of badge and control.
    const qreal row = std::max(badge, side);
    // For a square of 140 the right edge is at 150, so the control, 20 wide, starts at 150 - 6 -
    // 20 = 124.
    return QRectF(square.right() - 6 - side, square.top() + 6 + (row - side) / 2, side, side);
}

// Empty unless the card is hovered outside selection mode. The index in this list is the button's
// position for painting as well as for hit testing, so an entry left out closes the gap.
QList<MemoImageGalleryCard::Action> MemoImageGalleryCard::actionBarActions() const
{
    QList<Action> actions;
    if (!m_isHovered || m_isSelectionMode)
        return actions;
    for (const BarButton &button : kBarButtons) {
        if (button.action == Action::jumpToMemo && !m_item.memoId)
            continue;
        actions.append(button.action);
    }
    return actions;
}

QRectF MemoImageGalleryCard::actionBarRect() const
{
    const qsizetype count = actionBarActions().size();
    if (count == 0)
        return {};
    const GalleryLayout::ActionBar metrics = GalleryLayout::actionBar(int(count), m_cardSize);
    const QRectF square = squareRect();
    // The bar starts 12 lower and rises as the hover progresses: 6 lower at 0.5, and in place, 8
    // above the square's bottom, at 1. The button rectangles move with it.
    const qreal slide = (1 - m_hoverProgress) * 12;
    return QRectF(square.center().x() - metrics.width / 2,
        square.bottom() - 8 - metrics.height + slide, metrics.width, metrics.height);
}

// The position counts the buttons actually shown. With buttons of 24, a spacing of 4 and a padding
// of 6, position 2 starts 6 + 2 * 28 = 62 from the bar's left edge.
QRectF MemoImageGalleryCard::actionButtonRect(int position) const
{
    const QRectF bar = actionBarRect();
    const GalleryLayout::ActionBar metrics
        = GalleryLayout::actionBar(int(actionBarActions().size()), m_cardSize);
    return QRectF(
        bar.left() + metrics.horizontalPadding + position * (metrics.button + metrics.spacing),
        bar.top() + metrics.verticalPadding, metrics.button, metrics.button);
}

void MemoImageGalleryCard::setHovered(bool hovered)
{
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    m_hoverAnimation->stop();
    // Starts from the current progress, so a change of direction midway does not jump: leaving at
    // 0.4 runs from 0.4 to 0.
    m_hoverAnimation->setStartValue(m_hoverProgress);
    m_hoverAnimation->setEndValue(hovered ? 1.0 : 0.0);
    m_hoverAnimation->start();
    update();
}

// The order decides what lies on top: the selection control, then the bar's buttons, then the rest
// of the square. Shift extends the selection on the control and on the picture, but a bar button
// keeps its own action. Outside the square there is no action.
std::optional<MemoImageGalleryCard::Action> MemoImageGalleryCard::actionAt(
    const QPointF &point, bool shift) const
{
    if (!squareRect().contains(point))
        return std::nullopt;
    if (selectionControlRect().contains(point))
        return shift ? Action::shiftSelect : Action::toggleSelect;
    const QList<Action> bar = actionBarActions();
    for (int i = 0; i < bar.size(); ++i) {
        if (actionButtonRect(i).contains(point))
            return bar.at(i);
    }
    if (shift)
        return Action::shiftSelect;
    return m_isSelectionMode ? Action::toggleSelect : Action::tap;
}

QString MemoImageGalleryCard::tooltipAt(const QPointF &point) const
{
    if (squareRect().contains(point)) {
        if (selectionControlRect().contains(point))
            return m_isSelected ? QStringLiteral("取消选择")
                                : QStringLiteral("选择图片 (按住 Shift 可范围多选)");
        const QList<Action> bar = actionBarActions();
        for (int i = 0; i < bar.size(); ++i) {
            if (actionButtonRect(i).contains(point))
                return QString::fromUtf8(barButton(bar.at(i))->tooltip);
        }
        return {};
    }
    const qreal titleTop = squareRect().bottom() + kCaptionSpacing;
    // The same rectangle that paintCaption() gives the title; the line with size and date has no
    // tooltip.
    if (QRectF(kMargin, titleTop, m_cardSize, titleHeight()).contains(point))
        return m_title.tooltip;
    return {};
}

bool MemoImageGalleryCard::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = tooltipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void MemoImageGalleryCard::enterEvent(QEnterEvent *event)
{
    // The pointer may enter through the margin or the caption, which do not count as hovering.
    setHovered(squareRect().contains(event->position()));
    QWidget::enterEvent(event);
}

void MemoImageGalleryCard::leaveEvent(QEvent *event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void MemoImageGalleryCard::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(squareRect().contains(event->position()));
    // Every point of the square has some action, so the hand cursor covers all of it and the arrow
    // returns over the caption.
    const bool onButton = actionAt(event->position(), false).has_value();
    setCursor(onButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void MemoImageGalleryCard::mousePressEvent(QMouseEvent *event)
{
    // Remembered for the release, which acts only if the press began on the square. Other presses
    // go to the base class, which leaves them to the parent.
    m_pressed = event->button() == Qt::LeftButton && squareRect().contains(event->position());
    if (m_pressed)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void MemoImageGalleryCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool pressed = m_pressed;
    m_pressed = false;
    if (!pressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool shift = (event->modifiers() & Qt::ShiftModifier) || shiftHeld();
    // The point of release decides: pressing one button and letting go over another triggers the
    // second, and letting go outside the square triggers nothing. The signal comes last, as its
    // handler may give this card another state.
    if (const auto action = actionAt(event->position(), shift))
        emit actionRequested(*action);
}

void MemoImageGalleryCard::contextMenuEvent(QContextMenuEvent *event)
{
    // Over the margin or the caption the event is passed on to the parent.
    if (!squareRect().contains(event->pos())) {
        event->ignore();
        return;
    }
    QMenu *menu = createContextMenu();
    // popup() returns while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The entries for sending take their text from the selected state and count at this moment, so a
// menu is built anew for each opening. Until it is deleted, the card is its parent.
QMenu *MemoImageGalleryCard::createContextMenu()
{
    auto *menu = new QMenu(this);
    const qreal ratio = devicePixelRatioF();
    const auto add = [&](const QString &text, const char *symbol, Action action) {
        QAction *entry = menu->addAction(QIcon(Symbols::pixmap(QString::fromUtf8(symbol), 14,
                                             Theme::textPrimary(), QFont::Normal, ratio)),
            text);
        // The action is captured by value, because an entry is triggered after this function and
        // its locals are gone.
        connect(entry, &QAction::triggered, this, [this, action] { emit actionRequested(action); });
    };
    add(MemoGalleryTexts::sendEntryText(
            QStringLiteral("发往批量处理"), m_isSelected, m_selectedCount),
        "square.grid.3x3.fill.square", Action::sendToBatch);
    add(MemoGalleryTexts::sendEntryText(
            QStringLiteral("发往图片拼接"), m_isSelected, m_selectedCount),
        "rectangle.split.2x2", Action::sendToStitch);
    add(MemoGalleryTexts::sendEntryText(
            QStringLiteral("发往图片转PDF"), m_isSelected, m_selectedCount),
        "doc.richtext", Action::sendToImageToPdf);
    menu->addSeparator();
    add(QStringLiteral("编辑图片"), "pencil.tip.crop.circle", Action::edit);
    menu->addSeparator();
    add(QStringLiteral("大图全屏预览"), "arrow.up.left.and.arrow.down.right", Action::tap);
    if (m_item.memoId)
        add(QStringLiteral("查看关联笔记"), "doc.text", Action::jumpToMemo);
    add(QStringLiteral("在文件管理器中显示"), "folder", Action::reveal);
    add(QStringLiteral("复制图片"), "doc.on.doc", Action::copy);
    add(QStringLiteral("保存到下载"), "arrow.down.circle", Action::saveToDownloads);
    return menu;
}

void MemoImageGalleryCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintSquare(painter);
    paintCaption(painter);
}

void MemoImageGalleryCard::paintSquare(QPainter &painter)
{
    const QRectF square = squareRect();
    // Border and shadow by state; selection outranks hovering.
    QColor borderColor = Theme::border();
    qreal borderWidth = 0.6;
    Painting::Shadow shadow { Painting::withOpacity(Qt::black, 0.03), 2, QPointF(0, 2) };
    if (m_isSelected) {
        borderColor = Theme::accent();
        borderWidth = 2.5;
        shadow = { Painting::withOpacity(Qt::black, 0.2), 6, QPointF(0, 2) };
    } else if (m_isHovered) {
        borderColor = Painting::withOpacity(Theme::accent(), 0.7);
        borderWidth = 1.5;
        shadow = { Painting::withOpacity(Qt::black, 0.14), 8, QPointF(0, 2) };
    }
    // Painted before the clip is set, since the shadow lies mostly outside the square.
    Painting::paintShadow(painter, square, kRadius, shadow);

    QPainterPath clip;
    clip.addRoundedRect(square, kRadius, kRadius);
    painter.save();
    painter.setClipPath(clip);
    if (!m_thumbnail.isNull()) {
        // Scaled to fill and cropped to the square.
        const QSizeF image = m_thumbnail.size();
        // The larger ratio fills the square in both directions. A picture of 300 x 200 in a square
        // of 140 gives max(0.47, 0.7) = 0.7, so a part of 200 x 200 is shown, starting 50 from the
        // left.
        const qreal scale
            = std::max(square.width() / image.width(), square.height() / image.height());
        const QSizeF shown(square.width() / scale, square.height() / scale);
        const QRectF source((image.width() - shown.width()) / 2,
            (image.height() - shown.height()) / 2, shown.width(), shown.height());
        painter.drawImage(square, m_thumbnail, source);
    } else {
        painter.fillRect(square, Painting::withOpacity(Theme::mutedSurface(), 0.6));
        Painting::paintSymbol(painter,
            QRectF(square.center().x() - 12, square.center().y() - 12, 24, 24),
            QStringLiteral("photo"), Theme::textTertiary());
    }

    // The top row: the format badge and the selection control.
    Painting::Capsule badge;
    badge.text = m_item.fileExtension.toUpper();
    badge.font = badgeFont();
    badge.padding = QMarginsF(5, 2, 5, 2);
    badge.radius = 4;
    badge.textColor = Qt::white;
    badge.fill = Painting::withOpacity(Qt::black, 0.6);
    const QSizeF badgeSize = Painting::capsuleSize(badge);
    // The same row height as in selectionControlRect(), so badge and control share a centre line.
    const qreal row = std::max(badgeSize.height(), kSelectionControl + 4);
    Painting::paintCapsule(painter,
        QRectF(square.left() + 6, square.top() + 6 + (row - badgeSize.height()) / 2,
            badgeSize.width(), badgeSize.height()),
        badge);
    if (isSelectionControlShown())
        GalleryCardPainting::paintSelectionControl(
            painter, selectionControlRect(), kSelectionControl, m_isSelected);

    // The action bar, fading and sliding in from the bottom edge.
    const QList<Action> actions = actionBarActions();
    // At progress 0 the bar would be fully transparent, so it is skipped.
    if (!actions.isEmpty() && m_hoverProgress > 0) {
        painter.setOpacity(m_hoverProgress);
        GalleryCardPainting::paintActionBar(painter, actionBarRect());
        const qreal icon = GalleryLayout::actionBar(int(actions.size()), m_cardSize).icon;
        for (int i = 0; i < actions.size(); ++i)
            GalleryCardPainting::paintActionButton(painter, actionButtonRect(i),
                QString::fromUtf8(barButton(actions.at(i))->symbol), icon);
        painter.setOpacity(1);
    }
    painter.restore();

    // The outline straddles the square's edge, so its outer half is not clipped.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(borderColor, borderWidth));
    painter.drawRoundedRect(square, kRadius, kRadius);
}

// Works downwards from the square: for a card size of 140 the title starts at 150 + 6 = 156, and
// with a title 14 high the details start at 156 + 14 + 2 = 172.
void MemoImageGalleryCard::paintCaption(QPainter &painter)
{
    const qreal left = kMargin;
    const qreal width = m_cardSize;
    qreal y = squareRect().bottom() + kCaptionSpacing;
    painter.setFont(titleFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(
        QRectF(left, y, width, titleHeight()), Qt::AlignLeft | Qt::AlignVCenter, m_shownTitle);
    y += titleHeight() + kCaptionLineSpacing;
    // One rectangle for both texts, the size aligned left and the date right, each centred
    // vertically despite their different fonts.
    const QRectF details(left, y, width, detailsHeight());
    painter.setFont(sizeFont());
    painter.setPen(Theme::textSecondary());
    painter.drawText(details, Qt::AlignLeft | Qt::AlignVCenter, m_sizeText);
    painter.setFont(dateFont());
    painter.setPen(Theme::textTertiary());
    painter.drawText(details, Qt::AlignRight | Qt::AlignVCenter, m_dateText);
}
