/*
 * Draws the rounded card that tells the user which node to click while a connection is being made,
 * with a button that cancels connect mode. The banner holds no state of the connection: its prompt
 * is read from the view model whenever it is measured or painted. It therefore has to be refreshed
 * when the source changes, as the two prompts differ in width. sizeHint, resizeEvent and
 * paintEvent share one row of paddings and must be changed together.
 */
#include "features/flowchart/views/FlowchartCanvasOverlays.h"

#include "features/flowchart/FlowchartViewModel.h"

#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The widget is larger than its card by this much on each side, as painting is clipped to the
// widget and would cut the shadow off.
constexpr int kShadowRoom = 10; // room around the cards for their shadows

// A card of the overlays: shadow, translucent card fill and outline.
void paintCard(QPainter &painter, const QRectF &rect, qreal radius, qreal fillOpacity,
    const QColor &outline, qreal outlineWidth, const Painting::Shadow &shadow)
{
    // Goes first, so the card covers the part of the shadow beneath it.
    Painting::paintShadow(painter, rect, radius, shadow);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, Painting::withOpacity(Theme::cardBackground(), fillOpacity));
    painter.strokePath(path, QPen(outline, outlineWidth));
}

} // namespace

PaintedButton *stretchingPaintedButton(int height, PaintedButton::Paint paint, QWidget *parent)
{
    // The zero width is only a hint; the Expanding policy lets a layout widen the button, while
    // the height stays fixed.
    auto *button = new PaintedButton(QSize(0, height), std::move(paint), parent);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

FlowchartConnectBanner::FlowchartConnectBanner(FlowchartViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    const QFont font = Painting::font(11);
    const QString title = withShortcut(QStringLiteral("取消"), Qt::Key_Escape);
    const QSizeF text = Painting::textSize(title, font);
    // The paint callback outlives this constructor, so it captures font and title by value.
    m_cancel = new PaintedButton(
        QSize(int(std::ceil(text.width() + 12)), int(std::ceil(text.height() + 4))),
        [font, title](QPainter &painter, const QRectF &rect, bool) {
            QPainterPath path;
            path.addRoundedRect(rect, 4, 4);
            painter.fillPath(path, Painting::withOpacity(Qt::black, 0.06));
            painter.setFont(font);
            painter.setPen(Theme::textSecondary());
            painter.drawText(rect, Qt::AlignCenter, title);
        },
        this);
    // No layout sizes the button, and sizeHint and resizeEvent both read its actual width.
    m_cancel->resize(m_cancel->sizeHint());
    m_cancel->setObjectName(QStringLiteral("connectBannerCancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_viewModel.cancelConnectMode(); });
    Painting::repaintOnThemeChange(this);
}

QString FlowchartConnectBanner::prompt() const
{
    return m_viewModel.connectSourceNodeId() ? QStringLiteral("🎯 请点击目标图元建立连接")
                                             : QStringLiteral("🎯 请点击起始图元");
}

QSize FlowchartConnectBanner::sizeHint() const
{
    const QSizeF text = Painting::textSize(prompt(), Painting::font(12, QFont::Bold));
    // Left padding, dot, gap, text, gap, button, right padding: a text of 100 and a button of 60
    // give 212, and 232 with the shadow room.
    const double width = 14 + 8 + 8 + text.width() + 8 + m_cancel->width() + 14;
    const double height = std::max(text.height(), double(m_cancel->height())) + 14;
    return QSize(int(std::ceil(width)) + 2 * kShadowRoom, int(std::ceil(height)) + 2 * kShadowRoom);
}

void FlowchartConnectBanner::refresh()
{
    resize(sizeHint());
    // Needed besides the resize, which repaints nothing when the size stays the same.
    update();
}

void FlowchartConnectBanner::resizeEvent(QResizeEvent *)
{
    // Placed from the right edge: at width 232 a button of 60 starts at 148, 8 after a text that
    // runs from 40 to 140.
    m_cancel->move(
        width() - kShadowRoom - 14 - m_cancel->width(), (height() - m_cancel->height()) / 2);
}

void FlowchartConnectBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card
        = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
    // Half the height turns the card's ends into half circles.
    const qreal radius = card.height() / 2;
    paintCard(
        painter, card, radius, 1.0, Theme::accent(), 1.5, { Theme::shadow(), 8, QPointF(0, 3) });
    double x = card.left() + 14;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::accent());
    painter.drawEllipse(QPointF(x + 4, card.center().y()), 4, 4);
    x += 8 + 8;
    painter.setFont(Painting::font(12, QFont::Bold));
    painter.setPen(Theme::textPrimary());
    // Only the left edge of this rectangle matters; its width is generous, as sizeHint has already
    // made room for the text.
    painter.drawText(QRectF(x, card.top(), card.width(), card.height()),
        Qt::AlignVCenter | Qt::AlignLeft, prompt());
}
