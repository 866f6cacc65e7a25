/*
 * Paints the pages of the split source as a grid of cards and handles hovering, selecting,
 * previewing and turning them. The geometry comes from metrics(), which works from the width and
 * the view model; painting, hit testing and the widget's height all build on it, so they agree.
 * Pages, selection and card size live in the view model, while the widget holds the hover, the
 * pressed card and the fade. refresh() brings height and hover in line after a change there.
 * Painting also asks, by a queued call, for the thumbnails of the visible rows.
 */
#include "features/pdftools/views/PdfPageGrid.h"

#include "features/pdftools/PdfToolsViewModel.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace {

// Card height over the view model's card size, not over the column width: a size of 160 gives
// cards 216 high, however wide the columns turn out.
constexpr qreal kCardRatio = 1.35;
constexpr qreal kBottomSpace = 24;
constexpr qreal kBannerSpacing = 16;
constexpr qreal kHoverButton = 24;

QFont captionFont(bool selected)
{
    return Painting::font(11, selected ? QFont::Bold : QFont::Medium);
}

QFont tagFont()
{
    return Painting::font(9.5, QFont::DemiBold);
}

QFont badgeFont()
{
    return Painting::font(10.5, QFont::Bold);
}

QFont bannerFont()
{
    return Painting::font(11.5);
}

// Measured in the bold font of a selected page, so that selecting a page does not change the
// height of its cell.
qreal captionHeight()
{
    return std::ceil(Painting::textSize(QStringLiteral("第"), captionFont(true)).height());
}

// Across: margin 12, spinner 14, gap 8, the text, margin 12. A text of 180 × 15 gives 226 × 27.
// paintEvent() places the spinner and the text with the same numbers.
QSizeF bannerSize()
{
    const QSizeF text = Painting::textSize(PdfPageGrid::bannerText(), bannerFont());
    return QSizeF(12 + 14 + 8 + text.width() + 12, 6 + std::max<qreal>(14, text.height()) + 6);
}

// Twelve spokes around a centre, the look of the small spinner, drawn still.
void paintSpokes(QPainter &painter, const QPointF &centre, qreal radius, const QColor &color)
{
    painter.save();
    painter.translate(centre);
    for (int i = 0; i < 12; ++i) {
        QColor spoke = color;
        // The opacity climbs from a quarter at the first spoke to full at the twelfth. The steps
        // of 30 degrees add up to one full turn.
        spoke.setAlphaF(color.alphaF() * (0.25 + 0.75 * i / 11.0));
        painter.setPen(QPen(spoke, std::max<qreal>(1, radius / 4), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius * 0.5), QPointF(0, -radius));
        painter.rotate(30);
    }
    painter.restore();
}

} // namespace

PdfPageGrid::PdfPageGrid(PdfToolsViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    // Without tracking, move events come only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_animation.setDuration(150);
    m_animation.setEasingCurve(QEasingCurve::InOutQuad);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fade = value.toReal();
        update();
    });
    // The card that was fading out is forgotten once the fade has ended.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] { m_leaving.reset(); });
    Painting::repaintOnThemeChange(this);
}

QString PdfPageGrid::bannerText()
{
    return QStringLiteral("正在快速渲染高清页面缩略图...");
}

QString PdfPageGrid::captionText(const PdfPageItem &page)
{
    return QStringLiteral("第 ") + QString::number(page.pageNumber) + QStringLiteral(" 页");
}

QString PdfPageGrid::tooltipOf(HoverButton button)
{
    return button == HoverButton::preview ? QStringLiteral("全屏大图预览")
                                          : QStringLiteral("顺时针旋转 90°");
}

bool PdfPageGrid::isBannerShown() const
{
    return m_viewModel.isLoadingPages();
}

PdfPageGrid::Metrics PdfPageGrid::metrics(qreal width) const
{
    Metrics m;
    const qreal size = m_viewModel.gridCardSize();
    // Never less than one card, so a very narrow widget still gets one column of full size.
    const qreal available = std::max<qreal>(size, width - 2 * padding);
    // n columns have only n - 1 gaps; adding one spacing to the width makes the division come out
    // right.
    m.columns = std::max(1, int(std::floor((available + columnSpacing) / (size + columnSpacing))));
    m.columnWidth = std::min(size * 1.3, (available - (m.columns - 1) * columnSpacing) / m.columns);
    const qreal total = m.columns * m.columnWidth + (m.columns - 1) * columnSpacing;
    m.left = padding + (available - total) / 2;
    // A shown banner pushes the cards down, so the start and end of loading change the height as
    // well.
    m.top = padding + (isBannerShown() ? bannerSize().height() + kBannerSpacing : 0);
    m.cellHeight = size * kCardRatio + captionSpacing + captionHeight();
    return m;
}

qreal PdfPageGrid::contentHeight(qreal width) const
{
    const Metrics m = metrics(width);
    const qsizetype count = m_viewModel.splitPages().size();
    // Rounds up: 10 pages in 4 columns give 13 / 4 = 3 rows. No pages give no rows, and the height
    // is then just the top part and the padding.
    const qsizetype rows = (count + m.columns - 1) / m.columns;
    const qreal grid = rows == 0 ? 0 : rows * m.cellHeight + (rows - 1) * rowSpacing + kBottomSpace;
    return std::ceil(m.top + grid + padding);
}

int PdfPageGrid::heightForWidth(int width) const
{
    return int(contentHeight(width));
}

QSize PdfPageGrid::sizeHint() const
{
    return QSize(600, heightForWidth(std::max(width(), 600)));
}

void PdfPageGrid::refresh()
{
    const int height = int(contentHeight(width()));
    // The height can match by chance without being fixed yet; the test of minimumHeight() catches
    // that case.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
    // A page that is gone from the list must not stay hovered.
    if (m_hovered) {
        const QList<PdfPageItem> &pages = m_viewModel.splitPages();
        if (std::none_of(pages.cbegin(), pages.cend(),
                [&](const PdfPageItem &p) { return p.id == *m_hovered; }))
            m_hovered.reset();
    }
    update();
}

void PdfPageGrid::resizeEvent(QResizeEvent *)
{
    const int height = int(contentHeight(width()));
    // The new height causes another resize event. It ends there, because the height follows from
    // the width and now matches.
    if (height != this->height())
        setFixedHeight(height);
}

int PdfPageGrid::columnCount() const
{
    return metrics(width()).columns;
}

qreal PdfPageGrid::columnWidth() const
{
    return metrics(width()).columnWidth;
}

qreal PdfPageGrid::cardHeight() const
{
    return m_viewModel.gridCardSize() * kCardRatio;
}

// The card alone, without the caption below it. With 4 columns, index 5 is row 1, column 1.
QRectF PdfPageGrid::cardRect(qsizetype index) const
{
    const Metrics m = metrics(width());
    const qsizetype row = index / m.columns;
    const qsizetype column = index % m.columns;
    return QRectF(m.left + column * (m.columnWidth + columnSpacing),
        m.top + row * (m.cellHeight + rowSpacing), m.columnWidth, cardHeight());
}

// Two circles of 24 with a gap of 8, centred as a row 56 wide, 8 above the card's lower edge. For
// a card centred at 100, preview spans 72 to 96 and rotate 104 to 128. paintCard() works out the
// same places itself, so a change here has to be made there too.
QRectF PdfPageGrid::hoverButtonRect(qsizetype index, HoverButton button) const
{
    const QRectF card = cardRect(index);
    const qreal rowWidth = 2 * kHoverButton + 8;
    const qreal left
        = card.center().x() - rowWidth / 2 + (button == HoverButton::rotate ? kHoverButton + 8 : 0);
    return QRectF(left, card.bottom() - 8 - kHoverButton, kHoverButton, kHoverButton);
}

// The index of the card under the point, or -1 over the margins, the gaps, the captions and the
// empty places after the last page.
qsizetype PdfPageGrid::cardAt(const QPointF &point) const
{
    const Metrics m = metrics(width());
    // Tested before the division: the conversion to an integer cuts towards zero and would count a
    // point just left of the grid as column 0.
    if (point.x() < m.left || point.y() < m.top)
        return -1;
    const qsizetype column = qsizetype((point.x() - m.left) / (m.columnWidth + columnSpacing));
    const qsizetype row = qsizetype((point.y() - m.top) / (m.cellHeight + rowSpacing));
    if (column >= m.columns)
        return -1;
    const qsizetype index = row * m.columns + column;
    // The division assigns gaps and captions to a cell too; only the card's own rectangle rules
    // them out.
    if (index >= m_viewModel.splitPages().size() || !cardRect(index).contains(point))
        return -1;
    return index;
}

// One fade value serves two cards: the new one appears with m_fade while the previous one goes
// with 1 - m_fade. Just one leaving card is kept, so a quick move over a third card drops the
// first one's fade at once.
void PdfPageGrid::setHovered(const std::optional<QUuid> &id)
{
    // Moves within the same card must not restart the fade.
    if (id == m_hovered)
        return;
    m_leaving = m_hovered;
    m_hovered = id;
    // start() does nothing on a running animation, so it is stopped first to begin again from 0.
    m_animation.stop();
    m_fade = 0;
    m_animation.start();
    update();
}

bool PdfPageGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const qsizetype index = cardAt(help->pos());
        // Tooltips belong to the hover buttons, which show only on the hovered card.
        if (index >= 0 && m_hovered == m_viewModel.splitPages().at(index).id) {
            for (HoverButton button : { HoverButton::preview, HoverButton::rotate }) {
                if (hoverButtonRect(index, button).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), tooltipOf(button), this);
                    return true;
                }
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void PdfPageGrid::mouseMoveEvent(QMouseEvent *event)
{
    const qsizetype index = cardAt(event->position());
    setHovered(
        index >= 0 ? std::optional<QUuid>(m_viewModel.splitPages().at(index).id) : std::nullopt);
}

void PdfPageGrid::leaveEvent(QEvent *)
{
    setHovered(std::nullopt);
}

void PdfPageGrid::mousePressEvent(QMouseEvent *event)
{
    // Remembers the card for the release; another button clears it.
    m_pressed = event->button() == Qt::LeftButton ? cardAt(event->position()) : -1;
}

void PdfPageGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const qsizetype index = cardAt(event->position());
    const qsizetype pressed = m_pressed;
    m_pressed = -1;
    // A click counts only if press and release hit the same card, so dragging from one card to
    // another does nothing.
    if (event->button() != Qt::LeftButton || index < 0 || index != pressed)
        return;
    // A copy, not a reference, because the calls below may change the list it comes from.
    const PdfPageItem page = m_viewModel.splitPages().at(index);
    // The hover buttons answer only on the card they show on.
    setHovered(page.id);
    if (hoverButtonRect(index, HoverButton::preview).contains(event->position())) {
        m_viewModel.setPreviewPageItem(page);
        return;
    }
    if (hoverButtonRect(index, HoverButton::rotate).contains(event->position())) {
        m_viewModel.rotatePage(page.id, true);
        return;
    }
    // Reached when neither button was hit: the rest of the card toggles the selection.
    m_viewModel.togglePageSelection(page.id);
}

void PdfPageGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_cardsPainted = 0;
    if (isBannerShown()) {
        const QSizeF size = bannerSize();
        const QRectF banner((width() - size.width()) / 2, padding, size.width(), size.height());
        Painting::paintRoundedRect(
            painter, banner, 6, Painting::withOpacity(Theme::accentSoft(), 0.6));
        paintSpokes(painter, QPointF(banner.left() + 12 + 7, banner.center().y()), 5,
            Theme::textSecondary());
        painter.setFont(bannerFont());
        painter.setPen(Theme::textSecondary());
        painter.drawText(banner.adjusted(12 + 14 + 8, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter,
            bannerText());
    }
    const QList<PdfPageItem> &pages = m_viewModel.splitPages();
    if (pages.isEmpty())
        return;
    const Metrics m = metrics(width());
    // Only after the test for no pages, so an empty grid asks for nothing.
    requestVisibleThumbnails(m);
    // Shadows and outlines reach beyond the card, so a row just outside the exposed area may still
    // have to paint into it.
    const QRectF exposed = QRectF(event->rect()).adjusted(-10, -10, 10, 10);
    const qreal stride = m.cellHeight + rowSpacing;
    // With a stride of 260 and a top of 20, an exposed range of 300 to 560 gives rows 1 to 2. The
    // rest of the grid is not painted, which keeps long documents cheap to scroll.
    const qsizetype firstRow = std::max<qsizetype>(0, qsizetype((exposed.top() - m.top) / stride));
    const qsizetype lastRow = qsizetype((exposed.bottom() - m.top) / stride);
    for (qsizetype row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < m.columns; ++column) {
            const qsizetype index = row * m.columns + column;
            // The indexes only grow from here, so the whole loop is over.
            if (index >= pages.size())
                return;
            const PdfPageItem &page = pages.at(index);
            qreal hover = 0;
            // The hovered card is fully lit once the animation has stopped; a leaving card counts
            // only while it runs.
            if (m_hovered == page.id)
                hover = m_animation.state() == QAbstractAnimation::Running ? m_fade : 1;
            else if (m_leaving == page.id && m_animation.state() == QAbstractAnimation::Running)
                hover = 1 - m_fade;
            paintCard(painter, page, cardRect(index), hover);
            ++m_cardsPainted;
        }
    }
}

// The size is in the image's own axes, since paintCard() turns the painter and not the image. A
// 100 × 200 image turned by 90 in a 148 × 204 box scales by min(148 / 200, 204 / 100) = 0.74 to 74
// × 148, and covers 148 × 74 after the turn. An empty image gives an empty size and avoids a
// division by zero.
QSizeF PdfPageGrid::thumbnailSize(const QSizeF &image, int rotation, const QSizeF &box)
{
    // A page turned a quarter fits the box with its sides swapped.
    const QSizeF turned = rotation % 180 == 0 ? image : image.transposed();
    if (turned.isEmpty())
        return {};
    const qreal scale = std::min(box.width() / turned.width(), box.height() / turned.height());
    return image * scale;
}

void PdfPageGrid::requestVisibleThumbnails(const Metrics &m)
{
    const std::optional<PdfFileItem> &source = m_viewModel.splitSourceItem();
    // The visible part and not the exposed one: repainting a single card during a fade must not
    // narrow the request.
    const QRect visible = visibleRegion().boundingRect();
    if (!source || visible.isEmpty())
        return;
    const qreal stride = m.cellHeight + rowSpacing;
    const qint64 firstRow = std::max<qint64>(0, qint64((visible.top() - m.top) / stride));
    const qint64 lastRow = std::max<qint64>(firstRow, qint64((visible.bottom() - m.top) / stride));
    // Identifies the request, so that repaints of the same view do not repeat it. The column count
    // is part of it because the same rows hold other pages when the columns change.
    const QString request = source->id.toString() + QLatin1Char('/') + QString::number(firstRow)
        + QLatin1Char('/') + QString::number(lastRow) + QLatin1Char('/')
        + QString::number(m.columns);
    if (request == m_requested)
        return;
    m_requested = request;
    // After the paint: a request may change what the grid shows.
    QMetaObject::invokeMethod(
        this,
        [this, first = firstRow * m.columns, last = (lastRow + 1) * m.columns - 1] {
            m_viewModel.requestPageThumbnails(first, last);
        },
        Qt::QueuedConnection);
}

// Paints from back to front: card and shadow, page image, selection tint, outline, badge and mark,
// hover buttons, then the caption below. hover runs from 0 to 1 and drives the outline and the
// buttons.
void PdfPageGrid::paintCard(
    QPainter &painter, const PdfPageItem &page, const QRectF &card, qreal hover)
{
    const bool selected = page.isSelected;
    Painting::paintRoundedRect(painter, card, 6, Qt::white, QColor(), 0,
        selected ? Painting::Shadow { QColor(0, 0, 0, 31), 6, QPointF(0, 3) }
                 : Painting::Shadow { QColor(0, 0, 0, 13), 3, QPointF(0, 1) });
    const QRectF inner = card.adjusted(6, 6, -6, -6);
    if (page.thumbnail && !page.thumbnail->isNull()) {
        const QSizeF shown
            = thumbnailSize(page.thumbnail->deviceIndependentSize(), page.rotation, inner.size());
        painter.save();
        // With the origin at the centre the page turns around its own middle.
        painter.translate(inner.center());
        painter.rotate(qreal(page.rotation));
        painter.drawImage(
            QRectF(-shown.width() / 2, -shown.height() / 2, shown.width(), shown.height()),
            *page.thumbnail);
        painter.restore();
    } else {
        const QFont font = Painting::font(10);
        const qreal text = Painting::textSize(QStringLiteral("渲染中..."), font).height();
        // Centres spinner, gap and text as one block: with a text 13 high it is 32 high and starts
        // 16 above the middle.
        const qreal top = card.center().y() - (11 + 8 + text) / 2;
        const QColor quiet = Painting::legibleOn(Theme::textTertiary(), Qt::white);
        paintSpokes(painter, QPointF(card.center().x(), top + 5.5), 5.5, quiet);
        painter.setFont(font);
        painter.setPen(quiet);
        painter.drawText(QRectF(card.left(), top + 11 + 8, card.width(), text),
            Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("渲染中..."));
    }
    if (selected)
        Painting::paintRoundedRect(painter, card, 6, Painting::withOpacity(Theme::accent(), 0.06));
    const QColor outline = selected ? Theme::accent()
        : hover > 0                 ? Painting::withOpacity(Theme::accent(), 0.4 * hover)
                                    : Theme::border();
    // During the fade the accent outline is still faint, at half way only 0.2 opaque. The plain
    // border under it keeps the card's edge visible.
    if (!selected && hover > 0 && hover < 1)
        Painting::paintRoundedRect(painter, card, 6, QColor(), Theme::border(), 1);
    Painting::paintRoundedRect(painter, card, 6, QColor(), outline, selected ? 2.5 : 1);

    // The number badge and the selection mark.
    Painting::Capsule badge;
    badge.text = QString::number(page.pageNumber);
    badge.font = badgeFont();
    badge.padding = QMarginsF(6, 2, 6, 2);
    // The card is white in both appearances: the theme's text colour only where it reads on it.
    badge.textColor
        = selected ? QColor(Qt::white) : Painting::legibleOn(Theme::textPrimary(), Qt::white);
    badge.fill = selected ? Theme::accent() : Painting::withOpacity(Qt::white, 0.92);
    const QSizeF badgeSize = Painting::capsuleSize(badge);
    const QRectF badgeRect(card.left() + 6, card.top() + 6, badgeSize.width(), badgeSize.height());
    Painting::paintShadow(painter, badgeRect, badgeRect.height() / 2,
        Painting::Shadow { QColor(0, 0, 0, 26), 2, QPointF(0, 1) });
    Painting::paintCapsule(painter, badgeRect, badge);
    const QRectF mark(card.right() - 6 - 18, card.top() + 6, 18, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected ? QColor(Qt::white) : Painting::withOpacity(Qt::white, 0.85));
    // A disc slightly smaller than the symbol backs it, so the mark stands out from the page image
    // without a white rim.
    painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
    if (selected)
        Painting::paintSymbol(
            painter, mark, QStringLiteral("checkmark.circle.fill"), Theme::accent());
    else
        Painting::paintSymbol(painter, mark, QStringLiteral("circle"),
            Painting::withOpacity(
                m_hovered == page.id ? Theme::accent() : Theme::textTertiary(), 0.7));

    // The hover buttons, fading.
    if (hover > 0) {
        // The opacity must not carry over to the caption painted afterwards.
        painter.save();
        painter.setOpacity(hover);
        const QRectF row(card.center().x() - kHoverButton - 4, card.bottom() - 8 - kHoverButton,
            2 * kHoverButton + 8, kHoverButton);
        const std::pair<qreal, const char *> buttons[]
            = { { row.left(), "arrow.up.left.and.arrow.down.right" },
                  { row.left() + kHoverButton + 8, "rotate.right" } };
        for (const auto &[left, symbol] : buttons) {
            const QRectF circle(left, row.top(), kHoverButton, kHoverButton);
            Painting::paintRoundedRect(painter, circle, kHoverButton / 2,
                Painting::withOpacity(Qt::white, 0.95), QColor(), 0,
                Painting::Shadow { QColor(0, 0, 0, 38), 2, QPointF(0, 1) });
            Painting::paintSymbol(painter, circle.adjusted(7, 7, -7, -7),
                QString::fromLatin1(symbol), Painting::legibleOn(Theme::textPrimary(), Qt::white),
                QFont::Bold);
        }
        painter.restore();
    }

    // The caption: "第 n 页" and the turn's tag.
    const QFont font = captionFont(selected);
    const QString caption = captionText(page);
    const qreal captionWidth = Painting::textSize(caption, font).width();
    Painting::Capsule tag;
    // Stays 0 for an unturned page, which then gets no tag and a caption centred on its own.
    qreal tagWidth = 0;
    if (page.rotation != 0) {
        tag.text = QString::number(page.rotation) + QStringLiteral("°");
        tag.font = tagFont();
        tag.padding = QMarginsF(4, 1, 4, 1);
        tag.radius = 3;
        tag.textColor = Theme::accent();
        tag.fill = Theme::accentSoft();
        tagWidth = 4 + Painting::capsuleSize(tag).width();
    }
    const qreal top = card.bottom() + captionSpacing;
    const qreal height = captionHeight();
    // Caption and tag are centred together: 40 for the caption and 4 + 26 for the tag start 35
    // left of the middle.
    qreal x = card.center().x() - (captionWidth + tagWidth) / 2;
    painter.setFont(font);
    painter.setPen(selected ? Theme::accent() : Theme::textPrimary());
    // One extra pixel of width, so that rounding does not cut the last character.
    painter.drawText(
        QRectF(x, top, captionWidth + 1, height), Qt::AlignLeft | Qt::AlignVCenter, caption);
    if (tagWidth > 0) {
        const QSizeF size = Painting::capsuleSize(tag);
        Painting::paintCapsule(painter,
            QRectF(x + captionWidth + 4, top + (height - size.height()) / 2, size.width(),
                size.height()),
            tag);
    }
}
