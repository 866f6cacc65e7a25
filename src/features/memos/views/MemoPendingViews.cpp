/*
 * Provides the removable previews of a draft's pending tags and images and the strip that holds
 * them. pendingStrip creates a row ending in a stretch, and replacePendingViews fills it by
 * inserting before that last item, so the two belong together. A chip or image only reports that
 * its cross was clicked; the owner changes its data and rebuilds the row. Images are requested
 * from the shared loader on their first paint.
 */
#include "features/memos/views/MemoPendingViews.h"

#include "features/memos/views/MemoIconButton.h"

#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace {

constexpr int kRemoveSide = 16;
constexpr int kThumbnail = 64;
constexpr int kThumbnailRadius = 6;
constexpr int kCornerShift = 4;
constexpr int kChipButtonSide = 12;
constexpr int kChipButtonGap = 4;
constexpr int kChipMinimumText = 40; // "#" and a character or two before the ellipsis

QFont chipFont()
{
    return Painting::font(11, QFont::DemiBold);
}

} // namespace

MemoPendingTagChip::MemoPendingTagChip(
    const QString &tag, int horizontalPadding, int verticalPadding, QWidget *parent)
    : QWidget(parent)
    , m_tag(tag)
    , m_paddingX(horizontalPadding)
    , m_paddingY(verticalPadding)
{
    m_remove = new MemoIconButton(
        QSize(kChipButtonSide, kChipButtonSide),
        [] {
            return MemoIconButton::Look { QStringLiteral("xmark"), 9,
                Painting::withOpacity(Theme::accent(), 0.8), QFont::Bold };
        },
        this);
    // Sends the tag itself, so the receiver needs no index that could have shifted.
    connect(m_remove, &QAbstractButton::clicked, this, [this] { emit removeRequested(m_tag); });
    // As wide as its text, unless the strip is too narrow for all its chips: a long one then
    // gives up width (down to a few characters) before the strip has to scroll.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    resize(sizeHint());
    Painting::repaintOnThemeChange(this);
}

QString MemoPendingTagChip::shownText() const
{
    // Must match the text rectangle in paintEvent: with a padding of 8 the text gets the width
    // minus 32 (16 padding, 4 gap, 12 cross).
    return Painting::elided(QStringLiteral("#") + m_tag, chipFont(),
        width() - 2 * m_paddingX - kChipButtonGap - kChipButtonSide);
}

QSize MemoPendingTagChip::sizeHint() const
{
    const QSizeF text = Painting::textSize(QStringLiteral("#") + m_tag, chipFont());
    // Rounded up, so the full text fits at the natural size: text 40.3 wide with a padding of 8
    // needs 72.3 and gets 73, which leaves 41 for it. The height makes room for the cross even
    // when the font is lower than it.
    return QSize(qCeil(m_paddingX + text.width() + kChipButtonGap + kChipButtonSide + m_paddingX),
        qCeil(std::max<qreal>(text.height(), kChipButtonSide) + 2 * m_paddingY));
}

QSize MemoPendingTagChip::minimumSizeHint() const
{
    const QSize natural = sizeHint();
    // With a padding of 8 the floor is 16 + 40 + 4 + 12 = 72. A short tag that needs just 60 keeps
    // 60, so the minimum does not exceed the natural width.
    return QSize(std::min(natural.width(),
                     2 * m_paddingX + kChipMinimumText + kChipButtonGap + kChipButtonSide),
        natural.height());
}

void MemoPendingTagChip::resizeEvent(QResizeEvent *)
{
    // The layout may narrow a chip, so the cross is placed from the current right edge on each
    // resize.
    m_remove->move(width() - m_paddingX - kChipButtonSide, (height() - kChipButtonSide) / 2);
}

void MemoPendingTagChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, QRectF(rect()), 4, Theme::accentSoft());
    painter.setFont(chipFont());
    painter.setPen(Theme::accent());
    painter.drawText(QRectF(m_paddingX, 0,
                         width() - 2 * m_paddingX - kChipButtonGap - kChipButtonSide, height()),
        Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

MemoPendingImage::MemoPendingImage(
    const std::optional<QString> &path, Placeholder placeholder, QWidget *parent)
    : QWidget(parent)
    , m_path(path)
    , m_placeholder(placeholder)
{
    setFixedSize(sizeHint());
    m_remove = new MemoIconButton(
        QSize(kRemoveSide, kRemoveSide),
        [] {
            return MemoIconButton::Look { QStringLiteral("xmark.circle.fill"), 14,
                Theme::textPrimary(), QFont::Normal, Theme::cardBackground(), 0, true };
        },
        this);
    // The widget is 68 wide and the picture covers x 0 to 64 and y 4 to 68. The cross at x 52 to
    // 68 and y 0 to 16 thus overhangs the picture's top right corner by 4.
    m_remove->move(kThumbnail + kCornerShift - kRemoveSide, 0);
    connect(m_remove, &QAbstractButton::clicked, this, &MemoPendingImage::removeRequested);
    Painting::repaintOnThemeChange(this);

    // No path, a missing file or a folder counts as offline at once, and requestPicture then does
    // not ask the loader.
    m_offline = !m_path || !QFileInfo(*m_path).isFile();
}

void MemoPendingImage::requestPicture()
{
    // One request per widget: m_requested is not reset, so a picture that failed is not asked for
    // again on later paints.
    if (m_requested || m_offline)
        return;
    m_requested = true;
    // Large enough to crop a 64-point square from most shapes on a high-density screen.
    const int side = qCeil(kThumbnail * 4 * devicePixelRatioF());
    // The side is 256 at ratio 1 and 512 at ratio 2. A cached picture is used in the paint that is
    // running; otherwise the callback stores it and repaints.
    const auto cached = ImageLoader::shared().cachedOrRequest(
        *m_path, QSize(side, side), this, [this](const QImage &image) {
            m_picture = image;
            m_offline = image.isNull();
            update();
        });
    if (cached) {
        m_picture = *cached;
        m_offline = cached->isNull();
    }
}

QSize MemoPendingImage::sizeHint() const
{
    return QSize(kThumbnail + kCornerShift, kThumbnail + kCornerShift);
}

void MemoPendingImage::paintEvent(QPaintEvent *)
{
    // Decoded once it is on screen.
    requestPicture();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, kCornerShift, kThumbnail, kThumbnail);
    QPainterPath clip;
    clip.addRoundedRect(frame, kThumbnailRadius, kThumbnailRadius);
    if (!m_picture.isNull()) {
        // Scaled to fill the square, the overflow cropped.
        const QSizeF size
            = QSizeF(m_picture.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        // A 200 x 100 picture becomes 128 x 64; centred on the frame it reaches from x -32 to 96,
        // and the clip cuts 32 from each side.
        QRectF target(QPointF(0, 0), size);
        target.moveCenter(frame.center());
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(target, m_picture);
        painter.restore();
        Painting::paintRoundedRect(painter, frame, kThumbnailRadius, QColor(), Theme::border(), 1);
    } else if (m_placeholder == Placeholder::mutedWithSymbol) {
        Painting::paintRoundedRect(painter, frame, kThumbnailRadius, Theme::mutedSurface());
        // The symbol marks a file that cannot be shown; while a picture is still loading the tile
        // stays plain.
        if (m_offline)
            Painting::paintSymbol(painter, QRectF(frame.center() - QPointF(9, 9), QSizeF(18, 18)),
                QStringLiteral("photo"), Theme::textTertiary());
    } else {
        Painting::paintRoundedRect(
            painter, frame, kThumbnailRadius, Theme::cardBackground(), Theme::border(), 1);
    }
}

// The row must end in an item that stays last, such as pendingStrip's stretch, since each view
// goes in just before it. Make is called in index order and has finished by the time this returns.
void replacePendingViews(QBoxLayout *row, QList<QWidget *> &shown, qsizetype count,
    const std::function<QWidget *(qsizetype index)> &make)
{
    for (QWidget *view : std::as_const(shown)) {
        // Hidden at once, because deletion waits for the event loop. It has to wait: the rebuild
        // can be set off by a click on the cross of one of these views, whose signal is still
        // being delivered.
        view->hide();
        view->deleteLater();
    }
    // The list holds only the new views afterwards, so callers can measure its first entry
    // although the old widgets still exist.
    shown.clear();
    for (qsizetype i = 0; i < count; ++i) {
        QWidget *view = make(i);
        row->insertWidget(row->count() - 1, view);
        shown.append(view);
    }
}

void showCardThrough(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *widget : widgets) {
        QPalette palette = widget->palette();
        // Both roles are cleared, since a widget may take its background from either one.
        palette.setColor(QPalette::Window, Qt::transparent);
        palette.setColor(QPalette::Base, Qt::transparent);
        widget->setPalette(palette);
        widget->setAutoFillBackground(false);
    }
}

QScrollArea *pendingStrip(QWidget *parent, QHBoxLayout *&row, int spacing, const QMargins &padding)
{
    auto *content = new QWidget;
    auto *scroll = transparentScrollArea(content, parent, ScrollBars::hidden);
    // Scroll area, viewport and content lie on top of one another; a single opaque one would hide
    // the card behind the strip.
    showCardThrough({ scroll, scroll->viewport(), content });
    // The row is handed back through the reference, so the caller's member points at the layout it
    // later fills.
    row = new QHBoxLayout(content);
    row->setContentsMargins(padding);
    row->setSpacing(spacing);
    // Keeps the items together at the left when they do not fill the strip.
    row->addStretch();
    return scroll;
}
