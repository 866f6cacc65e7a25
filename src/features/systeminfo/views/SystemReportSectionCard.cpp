#include "features/systeminfo/views/SystemReportSectionCard.h"

#include "core/ui/PaintedButton.h"
#include "features/systeminfo/views/SystemReportLook.h"

#include <QBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace {

struct SectionCardMetrics
{
    static constexpr qreal radius = 10;
    static constexpr int headerPaddingH = 16;
    static constexpr int headerPaddingV = 10;
    static constexpr qreal headerIcon = 12;
    static constexpr qreal titleSize = 13;
    static constexpr qreal countSize = 10.5;
    static constexpr int rowPaddingH = 16;
    static constexpr qreal rowPaddingV = 8.5;
    static constexpr int labelColumn = 220;
    static constexpr int spacing = 12;
    static constexpr qreal labelSize = 12;
    static constexpr qreal tooltipIcon = 10;
    static constexpr qreal valueSize = 12;
    static constexpr qreal secondarySize = 11;
    static constexpr int copySide = 21; // an 11-point symbol padded 5 on every side
    static constexpr qreal copySymbol = 11;
};

QFont labelFont()
{
    return Painting::font(SectionCardMetrics::labelSize, QFont::Medium);
}

QFont secondaryFont()
{
    return Painting::font(SectionCardMetrics::secondarySize);
}

int headerHeight()
{
    const qreal line = std::max(Painting::textSize(QStringLiteral("项"),
                                    Painting::font(SectionCardMetrics::titleSize, QFont::Bold))
                                    .height(),
        SectionCardMetrics::headerIcon);
    return int(std::ceil(line)) + 2 * SectionCardMetrics::headerPaddingV;
}

} // namespace

SystemReportItemRow::SystemReportItemRow(const ReportItem &item, bool isLast, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
    , m_isLast(isLast)
{
    m_value = new QLabel(item.value, this);
    m_value->setFont(
        SystemReportLook::font(SectionCardMetrics::valueSize, QFont::DemiBold, item.isMonospaced));
    m_value->setTextFormat(Qt::PlainText);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_value->setCursor(Qt::IBeamCursor);
    Painting::followThemeColor(m_value, [] { return Theme::textPrimary(); });

    m_copy = new PaintedButton(
        QSize(SectionCardMetrics::copySide, SectionCardMetrics::copySide),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, int(255 * 0.03)));
            painter.drawEllipse(rect);
            const qreal s = SectionCardMetrics::copySymbol;
            Painting::paintSymbol(painter,
                QRectF(rect.center() - QPointF(s / 2, s / 2), QSizeF(s, s)),
                QStringLiteral("doc.on.doc"), Painting::withOpacity(Theme::textTertiary(), 0.8));
        },
        this);
    m_copy->setToolTip(QStringLiteral("复制 ") + item.label);
    m_copy->setCursor(Qt::PointingHandCursor);
    connect(m_copy, &QAbstractButton::clicked, this, [this] { emit copyRequested(m_item); });

    const qreal valueHeight = m_value->sizeHint().height();
    const qreal secondary = item.secondaryValue
        ? 2 + Painting::textSize(*item.secondaryValue, secondaryFont()).height()
        : 0;
    const qreal label = Painting::textSize(item.label, labelFont()).height();
    const qreal content
        = std::max({ label, valueHeight + secondary, qreal(SectionCardMetrics::copySide) });
    setFixedHeight(int(std::ceil(content + 2 * SectionCardMetrics::rowPaddingV)));
    Painting::repaintOnThemeChange(this);
}

QRect SystemReportItemRow::tooltipRect() const
{
    if (!m_item.tooltip)
        return {};
    const qreal labelWidth = Painting::textSize(m_item.label, labelFont()).width();
    const qreal x = SectionCardMetrics::rowPaddingH
        + std::min<qreal>(
            labelWidth, SectionCardMetrics::labelColumn - SectionCardMetrics::tooltipIcon - 4)
        + 4;
    const qreal top = m_value->y()
        + (QFontMetricsF(m_value->font()).height() - SectionCardMetrics::tooltipIcon) / 2;
    return QRectF(x, top, SectionCardMetrics::tooltipIcon, SectionCardMetrics::tooltipIcon)
        .toAlignedRect();
}

bool SystemReportItemRow::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (tooltipRect().adjusted(-3, -3, 3, 3).contains(help->pos()))
            QToolTip::showText(help->globalPos(), *m_item.tooltip, this, tooltipRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void SystemReportItemRow::resizeEvent(QResizeEvent *)
{
    const int valueX = SectionCardMetrics::rowPaddingH + SectionCardMetrics::labelColumn
        + SectionCardMetrics::spacing;
    const int copyX = width() - SectionCardMetrics::rowPaddingH - SectionCardMetrics::copySide;
    const int top = int(std::round(SectionCardMetrics::rowPaddingV));
    m_copy->move(copyX, (height() - SectionCardMetrics::copySide) / 2);
    const qreal badge = m_item.badge
        ? Painting::capsuleSize(SystemReportLook::badge(*m_item.badge, m_item.badgeColor, 6))
                .width()
            + 8
        : 0;
    const int room
        = std::max(0, copyX - SectionCardMetrics::spacing - valueX - int(std::ceil(badge)));
    const QSize value = m_value->sizeHint();
    m_value->setGeometry(valueX, top, std::min(value.width(), room), value.height());
}

void SystemReportItemRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The label stands on the value's first line.
    const QRect value = m_value->geometry();
    const qreal firstLine = QFontMetricsF(m_value->font()).height();
    const QFont label = labelFont();
    const qreal labelWidth = std::min(Painting::textSize(m_item.label, label).width(),
        SectionCardMetrics::labelColumn
            - (m_item.tooltip ? SectionCardMetrics::tooltipIcon + 4 : 0));
    painter.setFont(label);
    painter.setPen(Theme::textSecondary());
    painter.drawText(
        QRectF(SectionCardMetrics::rowPaddingH, value.top(), labelWidth + 1, firstLine),
        Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(m_item.label, label, labelWidth + 1));
    if (m_item.tooltip)
        Painting::paintSymbol(
            painter, tooltipRect(), QStringLiteral("questionmark.circle"), Theme::textTertiary());

    if (m_item.badge) {
        const Painting::Capsule capsule
            = SystemReportLook::badge(*m_item.badge, m_item.badgeColor, 6);
        const QSizeF size = Painting::capsuleSize(capsule);
        Painting::paintCapsule(painter,
            QRectF(QPointF(value.right() + 1 + 8, value.top() + (firstLine - size.height()) / 2),
                size),
            capsule);
    }
    if (m_item.secondaryValue) {
        const QFont font = secondaryFont();
        const qreal room = m_copy->x() - SectionCardMetrics::spacing - value.left();
        painter.setFont(font);
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(value.left(), value.bottom() + 1 + 2, room,
                             Painting::textSize(*m_item.secondaryValue, font).height()),
            Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(*m_item.secondaryValue, font, room));
    }
    if (!m_isLast)
        painter.fillRect(QRectF(SectionCardMetrics::rowPaddingH, height() - 1,
                             width() - SectionCardMetrics::rowPaddingH - 1, 1),
            Painting::withOpacity(Theme::border(), 0.5));
}

SystemReportSectionCard::SystemReportSectionCard(const ReportSection &section, QWidget *parent)
    : QWidget(parent)
    , m_section(section)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, headerHeight() + 1, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < section.items.size(); ++i) {
        auto *row
            = new SystemReportItemRow(section.items.at(i), i == section.items.size() - 1, this);
        connect(row, &SystemReportItemRow::copyRequested, this,
            &SystemReportSectionCard::copyRequested);
        column->addWidget(row);
        m_rows.append(row);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void SystemReportSectionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = rect();
    QPainterPath shape;
    shape.addRoundedRect(card, SectionCardMetrics::radius, SectionCardMetrics::radius);
    painter.fillPath(shape, Theme::cardBackground());

    const int header = headerHeight();
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(QRectF(0, 0, width(), header), Theme::toolbarBackground());
    painter.fillRect(QRectF(0, header, width(), 1), Theme::border());
    painter.restore();

    qreal x = SectionCardMetrics::headerPaddingH;
    if (m_section.icon) {
        const qreal s = SectionCardMetrics::headerIcon;
        Painting::paintSymbol(painter, QRectF(x, (header - s) / 2, s, s), *m_section.icon,
            Theme::textSecondary(), QFont::DemiBold);
        x += s + 8;
    }
    const QString count = QString::number(m_section.items.size()) + QStringLiteral(" 项");
    const QFont countFont
        = SystemReportLook::font(SectionCardMetrics::countSize, QFont::Normal, true);
    const qreal countWidth = Painting::textSize(count, countFont).width();
    const qreal countX = width() - SectionCardMetrics::headerPaddingH - countWidth;
    const QFont title = Painting::font(SectionCardMetrics::titleSize, QFont::Bold);
    painter.setFont(title);
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(x, 0, countX - 8 - x, header), Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(m_section.title, title, countX - 8 - x));
    painter.setFont(countFont);
    painter.setPen(Theme::textTertiary());
    painter.drawText(
        QRectF(countX, 0, countWidth + 1, header), Qt::AlignLeft | Qt::AlignVCenter, count);

    // The outline over everything.
    painter.setPen(QPen(Theme::border(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), SectionCardMetrics::radius,
        SectionCardMetrics::radius);
}
