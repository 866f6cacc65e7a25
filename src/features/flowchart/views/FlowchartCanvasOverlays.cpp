#include "features/flowchart/views/FlowchartCanvasOverlays.h"

#include "features/flowchart/FlowchartCanvasLayout.h"
#include "features/flowchart/FlowchartViewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kShadowRoom = 10; // room around the cards for their shadows

// A card of the overlays: shadow, translucent card fill and outline.
void paintCard(QPainter &painter, const QRectF &rect, qreal radius, qreal fillOpacity,
    const QColor &outline, qreal outlineWidth, const Painting::Shadow &shadow)
{
    Painting::paintShadow(painter, rect, radius, shadow);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, Painting::withOpacity(Theme::cardBackground(), fillOpacity));
    painter.strokePath(path, QPen(outline, outlineWidth));
}

QList<std::pair<QString, QString>> hints()
{
    return { { QStringLiteral("快速连线"), QStringLiteral("点两图元即连") },
        { QStringLiteral("手柄拖线"), QStringLiteral("整块磁吸") },
        { QStringLiteral("双击"), QStringLiteral("编辑文字") },
        { QStringLiteral("Delete"), QStringLiteral("删除") },
        { QStringLiteral("⌘Z"), QStringLiteral("撤销") },
        { QStringLiteral("⌘S"), QStringLiteral("保存") } };
}

} // namespace

FlowchartPaintedButton::FlowchartPaintedButton(QSize size, Paint paint, QWidget *parent)
    : HoverButton(parent)
    , m_size(size)
    , m_paint(std::move(paint))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedContentSize(size);
}

void FlowchartPaintedButton::setFixedContentSize(QSize size)
{
    m_size = size;
    if (size.width() > 0) {
        setFixedSize(size);
    } else { // as wide as its layout gives it
        setFixedHeight(size.height());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    updateGeometry();
}

void FlowchartPaintedButton::setFlexibleWidth(int minimum, int natural, int height)
{
    m_size = QSize(natural, height);
    setMinimumSize(std::min(minimum, natural), height);
    setMaximumSize(natural, height);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
}

void FlowchartPaintedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_paint(painter, QRectF(rect()), isHovered());
}

// MARK: Banner

FlowchartConnectBanner::FlowchartConnectBanner(FlowchartViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    const QFont font = Painting::font(11);
    const QString title = QStringLiteral("取消 (Esc)");
    const QSizeF text = Painting::textSize(title, font);
    m_cancel = new FlowchartPaintedButton(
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
    const double width = 14 + 8 + 8 + text.width() + 8 + m_cancel->width() + 14;
    const double height = std::max(text.height(), double(m_cancel->height())) + 14;
    return QSize(int(std::ceil(width)) + 2 * kShadowRoom, int(std::ceil(height)) + 2 * kShadowRoom);
}

void FlowchartConnectBanner::refresh()
{
    resize(sizeHint());
    update();
}

void FlowchartConnectBanner::resizeEvent(QResizeEvent *)
{
    m_cancel->move(width() - kShadowRoom - 14 - m_cancel->width(),
        (height() - m_cancel->height()) / 2);
}

void FlowchartConnectBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
    const qreal radius = card.height() / 2;
    paintCard(painter, card, radius, 1.0, Theme::accent(), 1.5,
        { Theme::shadow(), 8, QPointF(0, 3) });
    double x = card.left() + 14;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::accent());
    painter.drawEllipse(QPointF(x + 4, card.center().y()), 4, 4);
    x += 8 + 8;
    painter.setFont(Painting::font(12, QFont::Bold));
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(x, card.top(), card.width(), card.height()),
        Qt::AlignVCenter | Qt::AlignLeft, prompt());
}

// MARK: Zoom panel

FlowchartZoomPanel::FlowchartZoomPanel(std::function<double()> scale, QWidget *parent)
    : QWidget(parent)
    , m_scale(std::move(scale))
{
    const auto icon = [this](const QString &symbol, qreal size, QFont::Weight weight,
                          const QString &tip) {
        auto *button = new FlowchartPaintedButton(QSize(24, 24),
            [symbol, size, weight](QPainter &painter, const QRectF &rect, bool hovered) {
                if (hovered)
                    Painting::paintRoundedRect(painter, rect, 5, Theme::hoverBackground());
                const QRectF box(rect.center().x() - size / 2 - 1, rect.center().y() - size / 2 - 1,
                    size + 2, size + 2);
                Painting::paintSymbol(painter, box, symbol, Theme::textPrimary(), weight);
            },
            this);
        button->setToolTip(tip);
        return button;
    };
    m_out = icon(QStringLiteral("minus"), 11, QFont::Bold, QStringLiteral("缩小画布"));
    m_in = icon(QStringLiteral("plus"), 11, QFont::Bold, QStringLiteral("放大画布"));
    m_centre = icon(QStringLiteral("scope"), 12, QFont::DemiBold, QStringLiteral("视口居中当前内容"));
    m_percent = new FlowchartPaintedButton(QSize(42, 24),
        [this](QPainter &painter, const QRectF &rect, bool hovered) {
            if (hovered)
                Painting::paintRoundedRect(painter, rect, 5, Theme::hoverBackground());
            painter.setFont(Fonts::monospaced(11, QFont::DemiBold));
            painter.setPen(Theme::textPrimary());
            painter.drawText(rect, Qt::AlignCenter, FlowchartCanvas::zoomPercentText(m_scale()));
        },
        this);
    m_percent->setToolTip(QStringLiteral("重置 100% 视图"));
    m_out->setObjectName(QStringLiteral("zoomOut"));
    m_in->setObjectName(QStringLiteral("zoomIn"));
    m_percent->setObjectName(QStringLiteral("zoomReset"));
    m_centre->setObjectName(QStringLiteral("zoomCentre"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kShadowRoom + 8, kShadowRoom + 4, kShadowRoom + 8, kShadowRoom + 4);
    layout->setSpacing(4);
    layout->addWidget(m_out);
    layout->addWidget(m_percent);
    layout->addWidget(m_in);
    layout->addSpacing(5); // the divider with 2 points either side
    layout->addWidget(m_centre);
    Painting::repaintOnThemeChange(this);
}

QSize FlowchartZoomPanel::sizeHint() const
{
    return QSize(2 * kShadowRoom + 8 + 24 + 4 + 42 + 4 + 24 + 4 + 5 + 4 + 24 + 8,
        2 * kShadowRoom + 4 + 24 + 4);
}

void FlowchartZoomPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
    paintCard(painter, card, 8, 0.95, Theme::strongBorder(), 1, { Theme::shadow(), 6, QPointF(0, 2) });
    const double x = m_in->geometry().right() + 1 + 4 + 2.5;
    painter.setPen(QPen(Theme::border(), 1));
    painter.drawLine(QPointF(x, card.center().y() - 7), QPointF(x, card.center().y() + 7));
}

// MARK: Hints

FlowchartHintsBar::FlowchartHintsBar(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Painting::repaintOnThemeChange(this);
}

QSize FlowchartHintsBar::sizeHint() const
{
    const QFont key = Painting::font(10, QFont::Bold);
    const QFont text = Painting::font(10, QFont::Medium);
    double width = 20;
    double height = 0;
    const auto items = hints();
    for (const auto &[badge, description] : items) {
        const QSizeF k = Painting::textSize(badge, key);
        const QSizeF t = Painting::textSize(description, text);
        width += k.width() + 8 + 4 + t.width();
        height = std::max({ height, k.height() + 2, t.height() });
    }
    width += 10.0 * double(items.size() - 1);
    return QSize(int(std::ceil(width)) + 2 * kShadowRoom, int(std::ceil(height + 10)) + 2 * kShadowRoom);
}

void FlowchartHintsBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
    paintCard(painter, card, card.height() / 2, 0.92,
        Painting::withOpacity(Theme::strongBorder(), 0.8), 0.8, { Theme::shadow(), 4, QPointF(0, 1) });
    const QFont key = Painting::font(10, QFont::Bold);
    const QFont text = Painting::font(10, QFont::Medium);
    double x = card.left() + 10;
    const double cy = card.center().y();
    for (const auto &[badge, description] : hints()) {
        const QSizeF k = Painting::textSize(badge, key);
        const QRectF badgeRect(x, cy - (k.height() + 2) / 2, k.width() + 8, k.height() + 2);
        Painting::paintRoundedRect(
            painter, badgeRect, 4, Painting::withOpacity(Theme::accentSoft(), 0.7));
        painter.setFont(key);
        painter.setPen(Theme::accent());
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
        x = badgeRect.right() + 4;
        const QSizeF t = Painting::textSize(description, text);
        painter.setFont(text);
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(x, card.top(), t.width() + 1, card.height()),
            Qt::AlignVCenter | Qt::AlignLeft, description);
        x += t.width() + 10;
    }
}
