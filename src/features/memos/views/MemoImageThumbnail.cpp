/*
 * Shows one memo picture as a button that feeds itself from the shared image loader in two stages.
 * The constructor gets the pixel size, from the cache or by a request, and sizeForWidth turns it
 * into a frame for the owner's layout. Painting then asks for a decode at the frame's size in
 * device pixels, and a late answer repaints. A failure at either stage makes isOffline true, which
 * switches both the measured size and the drawing to the placeholder; sizeChanged tells the owner
 * to measure again.
 */
#include "features/memos/views/MemoImageThumbnail.h"

#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "core/ui/Painting.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kThumbnailRadius = 6;
constexpr qreal kBorderWidth = 0.8;
constexpr qreal kBadgeSymbol = 9;
constexpr qreal kBadgePadding = 4;
constexpr qreal kBadgeInset = 6;
// Requested sizes are rounded up to steps, so small width changes reuse the decoded picture.
constexpr int kSizeStep = 128;

// Integer division drops the remainder, so exact multiples stay as they are: 1 and 128 give 128,
// 129 gives 256.
int roundedUp(int value)
{
    return ((value + kSizeStep - 1) / kSizeStep) * kSizeStep;
}

} // namespace

MemoImageThumbnail::MemoImageThumbnail(const QString &fileName, const std::optional<QString> &path,
    qreal maxHeight, qreal placeholderHeight, QWidget *parent)
    : QAbstractButton(parent)
    , m_fileName(fileName)
    , m_path(path)
    , m_maxHeight(maxHeight)
    , m_placeholderHeight(placeholderHeight)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    Painting::repaintOnThemeChange(this);
    // With the size marked known while m_imageSize is still invalid, isOffline holds from the
    // start: the placeholder shows and the loader is not asked.
    if (!m_path) {
        m_sizeKnown = true;
        return;
    }
    // A memo may hold thousands of images: their headers are read off the main thread too.
    if (const auto size = ImageLoader::shared().cachedImageSize(*m_path)) {
        m_imageSize = *size;
        m_sizeKnown = true;
        return;
    }
    ImageLoader::shared().requestImageSize(*m_path, this, [this](const QSize &size) {
        // An invalid size is stored as it comes and means unreadable. Both members are set before
        // sizeChanged, because a slot that calls sizeForWidth must already see the new shape.
        m_imageSize = size;
        m_sizeKnown = true;
        update();
        emit sizeChanged();
    });
}

bool MemoImageThumbnail::isOffline() const
{
    // An unknown size counts as loading, not as offline. m_decodeFailed covers a file whose header
    // was readable but whose picture was not.
    return m_sizeKnown && (!m_imageSize.isValid() || m_decodeFailed);
}

QSize MemoImageThumbnail::sizeForWidth(int width, bool isSingle) const
{
    if (isOffline()) {
        // A single placeholder takes half the width but at least 120: width 400 gives 200, width
        // 200 gives 120.
        const int placeholderWidth = isSingle ? std::max(120, width / 2) : width;
        return QSize(std::max(1, placeholderWidth), qRound(m_placeholderHeight));
    }
    // The shape is fitted into the box, and small pictures are enlarged too. With width 300, a
    // maximum height of 180 and the provisional 4:3 shape, the result is 240 x 180.
    const QSizeF box(std::max(1, width), m_maxHeight);
    const QSizeF shape = m_sizeKnown ? QSizeF(m_imageSize) : QSizeF(4, 3);
    const QSizeF fitted = shape.scaled(box, Qt::KeepAspectRatio);
    return QSize(std::max(1, qRound(fitted.width())), std::max(1, qRound(fitted.height())));
}

QSize MemoImageThumbnail::requestSize() const
{
    // A 200 x 150 frame at ratio 1.5 needs 300 x 225 device pixels and asks for 384 x 256.
    const qreal ratio = devicePixelRatioF();
    return QSize(roundedUp(qCeil(width() * ratio)), roundedUp(qCeil(height() * ratio)));
}

bool MemoImageThumbnail::requestPicture()
{
    if (!m_path || !m_sizeKnown || isOffline() || width() <= 1 || height() <= 1)
        return false;
    const QSize request = requestSize();
    // paintEvent calls this on each paint; an unchanged step size ends here, so repaints do not
    // ask again.
    if (request == m_pictureRequest)
        return false;
    m_pictureRequest = request;
    const QString path = *m_path;
    const auto cached = ImageLoader::shared().cachedOrRequest(
        path, request, this, [this, path, request](const QImage &image) {
            // A late answer for an earlier size or file is dropped.
            if (request != m_pictureRequest || !m_path || path != *m_path)
                return;
            // Until this point the previous picture stays in place, so a resized thumbnail shows
            // it scaled instead of going blank.
            m_picture = image;
            if (image.isNull() && !m_decodeFailed) {
                m_decodeFailed = true;
                emit sizeChanged();
            }
            update();
        });
    if (!cached)
        return false;
    m_picture = *cached;
    if (cached->isNull() && !m_decodeFailed) {
        m_decodeFailed = true;
        // Not from within the paint: the card lays itself out again.
        QMetaObject::invokeMethod(this, &MemoImageThumbnail::sizeChanged, Qt::QueuedConnection);
    }
    return true;
}

void MemoImageThumbnail::paintEvent(QPaintEvent *)
{
    // Painted means on screen: only now is the picture decoded (at the size shown).
    requestPicture();
    // A cached picture has been taken by now, so it appears in this same paint.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = QRectF(rect());
    if (isOffline()) {
        Painting::paintRoundedRect(painter, frame, kThumbnailRadius, Theme::mutedSurface());
        const QFont font = Painting::font(10);
        const qreal symbol = 16;
        const qreal textHeight = Painting::textSize(QStringLiteral("已离线"), font).height();
        const qreal top = frame.center().y() - (symbol + 4 + textHeight) / 2;
        Painting::paintSymbol(painter, QRectF(frame.center().x() - symbol / 2, top, symbol, symbol),
            QStringLiteral("photo"), Theme::textTertiary());
        painter.setFont(font);
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(frame.left(), top + symbol + 4, frame.width(), textHeight),
            Qt::AlignCenter, QStringLiteral("已离线"));
    } else {
        QPainterPath clip;
        clip.addRoundedRect(frame, kThumbnailRadius, kThumbnailRadius);
        if (!m_picture.isNull()) {
            painter.save();
            painter.setClipPath(clip);
            painter.drawImage(frame, m_picture);
            // Lifts the rounded clip again, which would otherwise cut into the border drawn next.
            painter.restore();
        } else {
            painter.fillPath(clip, Theme::mutedSurface());
        }
        Painting::paintRoundedRect(
            painter, frame, kThumbnailRadius, QColor(), Theme::border(), kBorderWidth);
    }
    // The expand badge, part of the button.
    const qreal badge = kBadgeSymbol + 2 * kBadgePadding;
    const QRectF badgeRect(
        frame.right() - kBadgeInset - badge, frame.bottom() - kBadgeInset - badge, badge, badge);
    Painting::paintRoundedRect(painter, badgeRect, 4, QColor(0, 0, 0, qRound(255 * 0.45)));
    Painting::paintSymbol(painter,
        badgeRect.marginsRemoved(
            QMarginsF(kBadgePadding, kBadgePadding, kBadgePadding, kBadgePadding)),
        QStringLiteral("arrow.up.left.and.arrow.down.right"), Qt::white);
}

void MemoImageThumbnail::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuRequested(m_fileName, event->globalPos());
    event->accept();
}
