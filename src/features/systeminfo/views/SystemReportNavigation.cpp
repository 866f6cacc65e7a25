#include "features/systeminfo/views/SystemReportNavigation.h"

#include "features/systeminfo/SystemReportSheetState.h"
#include "features/systeminfo/views/SystemReportLook.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

struct NavigationMetrics
{
    static constexpr int width = 220;
    static constexpr int paddingH = 10;
    static constexpr int paddingV = 12;
    static constexpr int spacing = 4;
    static constexpr int rowHeight = 40; // 8 above and below a 24-point tile
    static constexpr qreal rowPaddingH = 10;
    static constexpr qreal radius = 8;
    static constexpr qreal tileSide = 24;
    static constexpr qreal tileRadius = 6;
    static constexpr qreal iconSide = 11.5;
    static constexpr qreal titleSize = 12.5;
    static constexpr qreal gap = 10;
    static constexpr qreal dotSide = 6;
};

} // namespace

SystemReportNavigation::SystemReportNavigation(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFixedWidth(NavigationMetrics::width);
    setFixedHeight(sizeHint().height());
    Painting::repaintOnThemeChange(this);
}

QSize SystemReportNavigation::sizeHint() const
{
    const int rows = int(EnumText::values<ReportCategory>().size());
    return QSize(NavigationMetrics::width,
        2 * NavigationMetrics::paddingV + rows * NavigationMetrics::rowHeight
            + (rows - 1) * NavigationMetrics::spacing);
}

void SystemReportNavigation::setSelected(ReportCategory category)
{
    m_selected = category;
    update();
}

void SystemReportNavigation::setSearch(const QString &searchText, const QList<int> &counts)
{
    m_searchText = searchText;
    m_counts = counts;
    update();
}

QRect SystemReportNavigation::rowRect(ReportCategory category) const
{
    const int index = int(category);
    return QRect(NavigationMetrics::paddingH,
        NavigationMetrics::paddingV
            + index * (NavigationMetrics::rowHeight + NavigationMetrics::spacing),
        width() - 2 * NavigationMetrics::paddingH, NavigationMetrics::rowHeight);
}

std::optional<ReportCategory> SystemReportNavigation::categoryAt(const QPoint &point) const
{
    for (ReportCategory category : EnumText::values<ReportCategory>()) {
        if (rowRect(category).contains(point))
            return category;
    }
    return std::nullopt;
}

void SystemReportNavigation::setHovered(std::optional<ReportCategory> category)
{
    if (m_hovered == category)
        return;
    m_hovered = category;
    update();
}

void SystemReportNavigation::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(categoryAt(event->position().toPoint()));
}

void SystemReportNavigation::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto category = categoryAt(event->position().toPoint()))
        emit categoryClicked(*category);
}

void SystemReportNavigation::leaveEvent(QEvent *)
{
    setHovered(std::nullopt);
}

void SystemReportNavigation::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::contentBackground());
    for (ReportCategory category : EnumText::values<ReportCategory>()) {
        const int count = m_counts.value(int(category));
        const SystemReportSheetState::NavigationRow row = SystemReportSheetState::navigationRow(
            category, m_selected, m_hovered, m_searchText, count);
        const QRectF area = rowRect(category);
        if (row.isSelected)
            Painting::paintRoundedRect(
                painter, area, NavigationMetrics::radius, Theme::mutedSurface());
        else if (row.isHovered)
            Painting::paintRoundedRect(
                painter, area, NavigationMetrics::radius, Theme::hoverBackground());

        const QColor tint = color(category);
        const QRectF tile(area.left() + NavigationMetrics::rowPaddingH,
            area.center().y() - NavigationMetrics::tileSide / 2, NavigationMetrics::tileSide,
            NavigationMetrics::tileSide);
        Painting::paintRoundedRect(painter, tile, NavigationMetrics::tileRadius,
            Painting::withOpacity(tint, row.iconOpacity));
        const qreal icon = NavigationMetrics::iconSide;
        Painting::paintSymbol(painter,
            QRectF(tile.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
            EnumText::icon(category), tint, QFont::DemiBold);

        qreal right = area.right() - NavigationMetrics::rowPaddingH;
        if (row.count) {
            Painting::Capsule capsule;
            capsule.text = QString::number(*row.count);
            capsule.font = Painting::font(10, QFont::Bold);
            capsule.padding = QMarginsF(6, 1.5, 6, 1.5);
            capsule.textColor = Qt::white;
            capsule.fill = SystemReportLook::blue();
            const QSizeF size = Painting::capsuleSize(capsule);
            Painting::paintCapsule(painter,
                QRectF(QPointF(right - size.width(), area.center().y() - size.height() / 2), size),
                capsule);
            right -= size.width() + 4;
        } else if (row.showsDot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            painter.drawEllipse(QRectF(right - NavigationMetrics::dotSide,
                area.center().y() - NavigationMetrics::dotSide / 2, NavigationMetrics::dotSide,
                NavigationMetrics::dotSide));
            right -= NavigationMetrics::dotSide + 4;
        }
        const QFont font = Painting::font(
            NavigationMetrics::titleSize, row.isSelected ? QFont::Bold : QFont::Medium);
        const qreal left = tile.right() + NavigationMetrics::gap;
        painter.setFont(font);
        painter.setPen(
            row.isSelected || row.isHovered ? Theme::textPrimary() : Theme::textSecondary());
        painter.drawText(QRectF(left, area.top(), right - left, area.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(EnumText::label(category), font, right - left));
    }
}
