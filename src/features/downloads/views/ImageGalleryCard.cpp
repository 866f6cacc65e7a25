#include "features/downloads/views/ImageGalleryCard.h"

#include "features/downloads/DownloadGallery.h"
#include "features/downloads/DownloadManagerService.h"
#include "features/downloads/views/DownloadActionMenu.h"
#include "features/downloads/views/DownloadsLook.h"

#include "core/Fonts.h"
#include "core/GalleryLayout.h"
#include "core/Theme.h"
#include "core/ui/GalleryCardPainting.h"
#include "core/ui/Painting.h"
#include "platform/Symbols.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr qreal kInfoHeight = 6 + 15 + 2 + 13;

} // namespace

ImageGalleryCard::ImageGalleryCard(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

qreal ImageGalleryCard::cardHeight(double cardSize)
{
    return cardSize + kInfoHeight;
}

void ImageGalleryCard::setState(const State &state)
{
    const bool another = state.item.id != m_state.item.id;
    const bool resized = state.cardSize != m_state.cardSize;
    m_state = state;
    resize(int(std::ceil(state.cardSize)) + 2 * kMargin,
        int(std::ceil(cardHeight(state.cardSize))) + 2 * kMargin);
    if (another)
        m_thumbnail = QImage();
    // The old picture stays until the new one arrives.
    if (another || resized)
        loadThumbnail();
    update();
}

void ImageGalleryCard::loadThumbnail()
{
    m_requestedEdge = DownloadGallery::thumbnailEdge(m_state.cardSize);
    const QString id = m_state.item.id;
    const int edge = m_requestedEdge;
    const QPointer<ImageGalleryCard> self(this);
    DownloadManagerService::loadThumbnail(
        m_state.item.localPath(), edge, this, [self, id, edge](const QImage &image) {
            if (!self || self->m_state.item.id != id || self->m_requestedEdge != edge)
                return;
            if (!image.isNull())
                self->m_thumbnail = image;
            self->update();
        });
}

QRectF ImageGalleryCard::thumbnailRect() const
{
    return QRectF(kMargin, kMargin, m_state.cardSize, m_state.cardSize);
}

QRectF ImageGalleryCard::checkboxRect() const
{
    const QRectF thumb = thumbnailRect();
    return QRectF(thumb.right() - 6 - 20, thumb.top() + 6, 20, 20);
}

QRectF ImageGalleryCard::hoverButtonRect(int index) const
{
    const GalleryLayout::ActionBar bar = GalleryLayout::actionBar(5, m_state.cardSize);
    const QRectF thumb = thumbnailRect();
    const qreal left = thumb.center().x() - bar.width / 2 + bar.horizontalPadding;
    const qreal top = thumb.bottom() - 8 - bar.height + bar.verticalPadding;
    return QRectF(left + index * (bar.button + bar.spacing), top, bar.button, bar.button);
}

bool ImageGalleryCard::showsCheckbox() const
{
    return m_state.isSelectionMode || m_state.isSelected || m_hovered;
}

bool ImageGalleryCard::showsHoverBar() const
{
    return m_hovered && !m_state.isSelectionMode;
}

void ImageGalleryCard::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

void ImageGalleryCard::click(bool shift)
{
    if (shift)
        emit shiftRequested();
    else if (m_state.isSelectionMode)
        emit toggleRequested();
    else
        emit tapRequested();
}

void ImageGalleryCard::pressCheckbox(bool shift)
{
    if (shift)
        emit shiftRequested();
    else
        emit toggleRequested();
}

void ImageGalleryCard::fillMenu(QMenu &menu)
{
    fillDownloadActionMenu(menu,
        DownloadGallery::cardMenu(m_state.isSelected, m_state.selectedCount), this,
        [this](DownloadItemAction what) { emit actionRequested(what); });
}

void ImageGalleryCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void ImageGalleryCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void ImageGalleryCard::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    QString tip;
    if (showsCheckbox() && checkboxRect().contains(at)) {
        tip = m_state.isSelected ? QStringLiteral("取消选择")
                                 : QStringLiteral("选择图片 (按住 Shift 可范围多选)");
    } else if (showsHoverBar()) {
        const QList<DownloadActionEntry> bar = DownloadGallery::cardHoverBar();
        for (int i = 0; i < bar.size(); ++i) {
            if (hoverButtonRect(i).contains(at))
                tip = bar.at(i).title;
        }
    }
    if (tip.isEmpty() && !thumbnailRect().contains(at))
        tip = m_state.item.name;
    setToolTip(tip);
    QWidget::mouseMoveEvent(event);
}

void ImageGalleryCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !thumbnailRect().contains(event->position())) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF at = event->position();
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier)
        || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    if (showsCheckbox() && checkboxRect().contains(at)) {
        pressCheckbox(shift);
        return;
    }
    if (showsHoverBar()) {
        const QList<DownloadActionEntry> bar = DownloadGallery::cardHoverBar();
        for (int i = 0; i < bar.size(); ++i) {
            if (hoverButtonRect(i).contains(at)) {
                if (bar.at(i).action == DownloadItemAction::previewImage)
                    emit tapRequested();
                else
                    emit actionRequested(bar.at(i).action);
                return;
            }
        }
    }
    click(shift);
}

void ImageGalleryCard::contextMenuEvent(QContextMenuEvent *event)
{
    if (!thumbnailRect().contains(event->pos()))
        return;
    QMenu menu(this);
    fillMenu(menu);
    menu.exec(event->globalPos());
}

void ImageGalleryCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF thumb = thumbnailRect();

    Painting::Shadow shadow;
    shadow.offset = QPointF(0, 2);
    QColor border;
    qreal borderWidth;
    if (m_state.isSelected) {
        border = Theme::accent();
        borderWidth = 2.5;
        shadow.color = Painting::withOpacity(Qt::black, 0.2);
        shadow.blurRadius = 6;
    } else if (m_hovered) {
        border = Painting::withOpacity(Theme::accent(), 0.7);
        borderWidth = 1.5;
        shadow.color = Painting::withOpacity(Qt::black, 0.14);
        shadow.blurRadius = 8;
    } else {
        border = Theme::border();
        borderWidth = 0.6;
        shadow.color = Painting::withOpacity(Qt::black, 0.03);
        shadow.blurRadius = 2;
    }
    Painting::paintShadow(painter, thumb, 8, shadow);

    QPainterPath clip;
    clip.addRoundedRect(thumb, 8, 8);
    painter.save();
    painter.setClipPath(clip);
    if (!m_thumbnail.isNull()) {
        const QSizeF image = m_thumbnail.deviceIndependentSize();
        const qreal scale
            = std::max(thumb.width() / image.width(), thumb.height() / image.height());
        const QSizeF drawn = image * scale;
        painter.drawImage(
            QRectF(thumb.center().x() - drawn.width() / 2, thumb.center().y() - drawn.height() / 2,
                drawn.width(), drawn.height()),
            m_thumbnail);
    } else {
        painter.fillRect(thumb, Painting::withOpacity(Theme::mutedSurface(), 0.6));
        Painting::paintSymbol(painter, QRectF(thumb.center() - QPointF(12, 12), QSizeF(24, 24)),
            QStringLiteral("photo"), Theme::textTertiary());
    }
    // The extension badge.
    const QFont badgeFont = Fonts::monospaced(9, QFont::Bold);
    const QString extension = m_state.item.fileExtension.toUpper();
    if (!extension.isEmpty()) {
        const QSizeF text = Painting::textSize(extension, badgeFont);
        const QRectF badge(thumb.left() + 6, thumb.top() + 6, text.width() + 10, text.height() + 4);
        Painting::paintRoundedRect(painter, badge, 4, Painting::withOpacity(Qt::black, 0.6));
        painter.setFont(badgeFont);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, extension);
    }
    if (showsCheckbox())
        GalleryCardPainting::paintSelectionControl(painter, checkboxRect(), 16, m_state.isSelected);
    if (showsHoverBar()) {
        const GalleryLayout::ActionBar bar = GalleryLayout::actionBar(5, m_state.cardSize);
        const QRectF first = hoverButtonRect(0);
        const QRectF capsule(first.left() - bar.horizontalPadding,
            first.top() - bar.verticalPadding, bar.width, bar.height);
        GalleryCardPainting::paintActionBar(painter, capsule);
        const QList<DownloadActionEntry> buttons = DownloadGallery::cardHoverBar();
        for (int i = 0; i < buttons.size(); ++i)
            GalleryCardPainting::paintActionButton(painter, hoverButtonRect(i),
                buttons.at(i).symbol, bar.icon,
                buttons.at(i).isDestructive ? DownloadsLook::systemRed() : QColor(Qt::white));
    }
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border, borderWidth));
    painter.drawRoundedRect(
        thumb.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2), 8, 8);

    // The name, the size and the date.
    const QFont nameFont = Painting::font(11, QFont::Medium);
    const qreal infoTop = thumb.bottom() + 6;
    painter.setFont(nameFont);
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(thumb.left(), infoTop, thumb.width(), 15),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(nameFont).elidedText(m_state.item.name, Qt::ElideMiddle, thumb.width()));
    painter.setFont(Fonts::monospaced(10));
    painter.setPen(Theme::textSecondary());
    const QRectF line(thumb.left(), infoTop + 17, thumb.width(), 13);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, m_state.item.formattedSize());
    painter.setFont(Painting::font(9));
    painter.setPen(Theme::textTertiary());
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, m_state.item.formattedDate());
}
