/*
 * Draws the zoom card and the shortcut bar that float over a canvas, each on a background with a
 * shadow. A widget cannot paint outside itself, so both are made larger than their visible card by
 * the shadow's room, and paintEvent() takes the same room off again to find the card. Neither
 * keeps a scale: the zoom control calls the functions it was given whenever it measures or paints
 * the percentage.
 */
#include "core/ui/DiagramCanvasControls.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kIconSide = 24;
constexpr int kPercentMinimumWidth = 42;

// The blur and offset here are repeated in the roomFor() calls of DiagramZoomControl. Change them
// together, or the shadow is cut off at the widget's edge or the card sits in too much space.
Painting::Shadow zoomShadow()
{
    return { Theme::shadow(), 6, QPointF(0, 2) };
}

// The same pairing holds for the roomFor() calls of ShortcutHintsBar.
Painting::Shadow hintsShadow()
{
    return { Theme::shadow(), 4, QPointF(0, 1) };
}

// Room for the shadows, the same in every appearance (the colour's opacity varies).
QMargins roomFor(qreal blur, QPointF offset)
{
    const QMarginsF margins = Painting::shadowMargins({ QColor(0, 0, 0, 64), blur, offset });
    return QMargins(int(std::ceil(margins.left())), int(std::ceil(margins.top())),
        int(std::ceil(margins.right())), int(std::ceil(margins.bottom())));
}

QFont percentFont()
{
    return Fonts::monospaced(11, QFont::DemiBold);
}

PaintedButton *iconButton(
    const QString &symbol, int size, QFont::Weight weight, const QString &tip, QWidget *parent)
{
    auto *button = new PaintedButton(
        QSize(kIconSide, kIconSide),
        [symbol, size, weight](QPainter &painter, const QRectF &rect, bool) {
            // Dividing by 2.0 keeps the half: an 11-wide symbol in a 24-wide button starts at 12 -
            // 5.5 = 6.5. The colour is asked for at each paint, so it follows a change of
            // appearance.
            const QRectF icon(rect.center() - QPointF(size / 2.0, size / 2.0), QSizeF(size, size));
            Painting::paintSymbol(painter, icon, symbol, Theme::textPrimary(), weight);
        },
        parent);
    button->setToolTip(tip);
    return button;
}

QFont hintKeyFont()
{
    return Fonts::monospaced(10, QFont::Bold);
}

QFont hintLabelFont()
{
    return Fonts::font(10, QFont::Medium);
}

constexpr qreal kHintSpacing = 12;
constexpr qreal kHintInner = 4;
constexpr QMarginsF kKeyPadding { 4, 1, 4, 1 };
constexpr QMarginsF kHintsPadding { 10, 5, 10, 5 };

} // namespace

DiagramZoomControl::DiagramZoomControl(
    std::function<double()> scale, std::function<QString(double)> percentText, QWidget *parent)
    : QWidget(parent)
    , m_scale(std::move(scale))
    , m_percentText(std::move(percentText))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    const QMargins room = roomFor(6, QPointF(0, 2));
    // The card's own padding, 8 at the sides and 4 above and below, comes on top of the shadow's
    // room.
    row->setContentsMargins(room.left() + 8, room.top() + 4, room.right() + 8, room.bottom() + 4);
    row->setSpacing(4);
    m_out = iconButton(QStringLiteral("minus"), 11, QFont::Bold, QStringLiteral("缩小画布"), this);
    m_percent = new PaintedButton(
        [this] {
            // The minimum of 42 keeps the buttons beside it still while short labels change; only
            // a wider label makes it grow, as 50.2 gives 51.
            const qreal width = QFontMetricsF(percentFont()).horizontalAdvance(percentLabel());
            return QSize(std::max(kPercentMinimumWidth, int(std::ceil(width))), kIconSide);
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            painter.setFont(percentFont());
            painter.setPen(Theme::textPrimary());
            painter.drawText(rect, Qt::AlignCenter, percentLabel());
        },
        this);
    m_percent->setToolTip(QStringLiteral("重置 100% 视图"));
    m_in = iconButton(QStringLiteral("plus"), 11, QFont::Bold, QStringLiteral("放大画布"), this);
    m_centre = iconButton(
        QStringLiteral("scope"), 12, QFont::DemiBold, QStringLiteral("视口居中"), this);
    row->addWidget(m_out);
    row->addWidget(m_percent);
    row->addWidget(m_in);
    row->addSpacing(2 + 1 + 2); // the divider, painted
    row->addWidget(m_centre);
    Painting::repaintOnThemeChange(this);
}

QString DiagramZoomControl::percentLabel() const
{
    return m_percentText(m_scale());
}

// Nothing here notices a changed scale, so the canvas has to call this after each zoom for the
// label to follow.
void DiagramZoomControl::refresh()
{
    m_percent->refresh();
    update();
}

// Includes the shadow's room, so whoever places the control by this size gets a card set in from
// the widget's edges.
QSize DiagramZoomControl::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize();
}

void DiagramZoomControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).marginsRemoved(QMarginsF(roomFor(6, QPointF(0, 2))));
    Painting::paintRoundedRect(painter, card, 8,
        Painting::withOpacity(Theme::cardBackground(), 0.95), Theme::strongBorder(), 1,
        zoomShadow());
    // QRect::right() is the last column inside the button, hence the + 1 to reach its edge before
    // the gap of 2. A button at 100 and 24 wide has right() 123, so the line is at 126. It is read
    // from the laid-out button and so moves with a wider percentage.
    const qreal x = m_in->geometry().right() + 1 + 2;
    painter.fillRect(QRectF(x, card.center().y() - 7, 1, 14), Theme::border());
}

ShortcutHintsBar::ShortcutHintsBar(QList<Hint> hints, QWidget *parent)
    : QWidget(parent)
    , m_hints(std::move(hints))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks and drags on the bar reach what lies beneath it, so it blocks no part of the canvas.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Painting::repaintOnThemeChange(this);
}

QSize ShortcutHintsBar::sizeHint() const
{
    // Adds up the same steps that paintEvent() walks, so a change to one needs the other. Two
    // hints with keys 18 and labels 22.5 wide give 20 + 44.5 + (44.5 + 12) = 121 before the
    // shadow's room. An empty list leaves just the padding.
    qreal width = kHintsPadding.left() + kHintsPadding.right();
    qreal height = 0;
    for (int i = 0; i < m_hints.size(); ++i) {
        const QSizeF key = Painting::capsuleSize(m_hints[i].first, hintKeyFont(), kKeyPadding);
        const QSizeF label = Painting::textSize(m_hints[i].second, hintLabelFont());
        width += key.width() + kHintInner + label.width() + (i > 0 ? kHintSpacing : 0);
        // The tallest key or label sets the height for the whole bar; paintEvent() centres the
        // rest on it.
        height = std::max({ height, key.height(), label.height() });
    }
    height += kHintsPadding.top() + kHintsPadding.bottom();
    const QMargins room = roomFor(4, QPointF(0, 1));
    return QSize(int(std::ceil(width)) + room.left() + room.right(),
        int(std::ceil(height)) + room.top() + room.bottom());
}

void ShortcutHintsBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = QRectF(rect()).marginsRemoved(QMarginsF(roomFor(4, QPointF(0, 1))));
    // A radius of half the height makes the ends full half circles, whatever the fonts measure.
    Painting::paintRoundedRect(painter, bar, bar.height() / 2,
        Painting::withOpacity(Theme::cardBackground(), 0.92),
        Painting::withOpacity(Theme::strongBorder(), 0.8), 0.8, hintsShadow());
    qreal x = bar.left() + kHintsPadding.left();
    for (const Hint &hint : m_hints) {
        Painting::Capsule key;
        key.text = hint.first;
        key.font = hintKeyFont();
        key.padding = kKeyPadding;
        key.radius = 4;
        key.textColor = Theme::accent();
        key.fill = Painting::withOpacity(Theme::accentSoft(), 0.7);
        const QSizeF keySize = Painting::capsuleSize(key);
        Painting::paintCapsule(
            painter, QRectF(QPointF(x, bar.center().y() - keySize.height() / 2), keySize), key);
        x += keySize.width() + kHintInner;
        const QSizeF label = Painting::textSize(hint.second, hintLabelFont());
        painter.setFont(hintLabelFont());
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(x, bar.top(), label.width() + 1, bar.height()),
            Qt::AlignLeft | Qt::AlignVCenter, hint.second);
        // The spacing is also added after the last hint, where nothing more is drawn; sizeHint()
        // rightly leaves it out.
        x += label.width() + kHintSpacing;
    }
}
