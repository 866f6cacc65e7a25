#include "features/calendar/views/MonthCardView.h"

#include "features/calendar/CalendarTexts.h"
#include "features/calendar/CalendarViewModel.h"
#include "features/calendar/MonthGrid.h"
#include "features/calendar/views/CalendarViewStyle.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/CrossFade.h"
#include "core/ui/Painting.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

using CalendarViewStyle::lineHeight;
using Painting::withOpacity;

namespace {

constexpr qreal kPadding = 8;
constexpr qreal kSpacing = 4;
constexpr qreal kHeaderHeight = 15;
constexpr qreal kWeekdayHeight = 11;
constexpr qreal kCellHeight = 20;
constexpr qreal kRowSpacing = 2;
constexpr qreal kColumnSpacing = 1;
constexpr int kRows = 6;

const char *const kWeekdays[] = { "一", "二", "三", "四", "五", "六", "日" };

struct CellLook
{
    QColor number;
    QFont::Weight weight = QFont::Medium;
    QColor background;
    QColor border;
    qreal borderWidth = 0.8;
};

CellLook lookOf(MonthGrid::DayStyle style, const QColor &tint)
{
    switch (style) {
    case MonthGrid::DayStyle::selected:
        return { Theme::accent(), QFont::Bold, Theme::accentSoft(), Theme::accent(), 1.2 };
    case MonthGrid::DayStyle::highlightedToday:
        return { tint, QFont::Bold, withOpacity(tint, 0.18), Theme::success(), 1.0 };
    case MonthGrid::DayStyle::highlighted:
        return { tint, QFont::Bold, withOpacity(tint, 0.14), withOpacity(tint, 0.5), 0.8 };
    case MonthGrid::DayStyle::today:
        return { Theme::success(), QFont::Bold, withOpacity(Theme::success(), 0.12),
            withOpacity(Theme::success(), 0.5), 0.8 };
    case MonthGrid::DayStyle::withEvents:
        return { Theme::textPrimary(), QFont::Medium, QColor(), QColor(), 0.8 };
    case MonthGrid::DayStyle::plain:
        break;
    }
    return { Theme::textSecondary(), QFont::Medium, QColor(), QColor(), 0.8 };
}

} // namespace

MonthCardView::MonthCardView(CalendarViewModel &viewModel, int month, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_month(month)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    connect(&m_viewModel, &CalendarViewModel::changed, this, qOverload<>(&QWidget::update));
    Painting::repaintOnThemeChange(this);
}

QSize MonthCardView::sizeHint() const
{
    return QSize(200, kHeight);
}

QSize MonthCardView::minimumSizeHint() const
{
    return QSize(10, kHeight);
}

qreal MonthCardView::gridTop() const
{
    const qreal content = kHeaderHeight + kSpacing + kWeekdayHeight + kSpacing + kRows * kCellHeight
        + (kRows - 1) * kRowSpacing;
    return (height() - content) / 2 + kHeaderHeight + kSpacing + kWeekdayHeight + kSpacing;
}

QRectF MonthCardView::cellRect(int index) const
{
    const qreal columnWidth = (width() - 2 * kPadding - 6 * kColumnSpacing) / 7;
    const int row = index / 7;
    const int column = index % 7;
    return QRectF(kPadding + column * (columnWidth + kColumnSpacing),
        gridTop() + row * (kCellHeight + kRowSpacing), columnWidth, kCellHeight);
}

std::optional<QDate> MonthCardView::dayAt(QPointF point) const
{
    const auto cells = MonthGrid::cells(m_viewModel.selectedCalendarYear(), m_month);
    for (int i = 0; i < cells.size(); ++i) {
        if (cells[i] && cellRect(i).contains(point))
            return cells[i];
    }
    return std::nullopt;
}

QRectF MonthCardView::dayRect(QDate day) const
{
    const auto cells = MonthGrid::cells(m_viewModel.selectedCalendarYear(), m_month);
    for (int i = 0; i < cells.size(); ++i) {
        if (cells[i] == day)
            return cellRect(i);
    }
    return {};
}

void MonthCardView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (const auto day = dayAt(event->position())) {
            CrossFade::animate(this, [&] { m_viewModel.selectDay(*day); });
            event->accept();
            return;
        }
    }
    // Not a day: the page's background takes it.
    event->ignore();
}

bool MonthCardView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const auto day = dayAt(help->pos())) {
            const auto events = m_viewModel.eventsOn(CalendarDateKey::key(*day));
            QToolTip::showText(help->globalPos(), MonthGrid::dayTooltip(*day, events), this,
                dayRect(*day).toAlignedRect());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void MonthCardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int year = m_viewModel.selectedCalendarYear();
    const QDate today = m_viewModel.today();
    const bool isCurrentMonth = today.year() == year && today.month() == m_month;

    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    Painting::paintRoundedRect(painter, card, 7, Theme::cardBackground(),
        isCurrentMonth ? withOpacity(Theme::accent(), 0.4) : Theme::strongBorder(), 1);

    const auto &filter = m_viewModel.selectedCalendarCategoryId();
    const auto filterCategory = filter ? m_viewModel.categoryWithId(*filter) : std::nullopt;
    const QColor tint = CalendarViewStyle::categoryColor(filterCategory);

    // The header: title and the count of visible events.
    const qreal top = gridTop() - (kHeaderHeight + kSpacing + kWeekdayHeight + kSpacing);
    const QRectF header(kPadding, top, width() - 2 * kPadding, kHeaderHeight);
    painter.setFont(Painting::font(13, QFont::Bold));
    painter.setPen(isCurrentMonth ? Theme::accent() : Theme::textPrimary());
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, CalendarTexts::monthTitle(m_month));
    if (const int count = m_viewModel.monthEventCount(m_month); count > 0) {
        const QFont badgeFont = Fonts::monospaced(9, QFont::Bold);
        const QString text = QString::number(count);
        const QSizeF size = Painting::capsuleSize(text, badgeFont, QMarginsF(4, 1, 4, 1));
        const QRectF badge(header.right() - size.width(), header.center().y() - size.height() / 2,
            size.width(), size.height());
        Painting::Capsule capsule;
        capsule.text = text;
        capsule.font = badgeFont;
        capsule.padding = QMarginsF(4, 1, 4, 1);
        capsule.radius = 6;
        capsule.textColor = tint;
        capsule.fill = withOpacity(tint, 0.12);
        Painting::paintCapsule(painter, badge, capsule);
    }

    // The weekday row: Saturday and Sunday quieter.
    const QRectF weekdays(
        kPadding, top + kHeaderHeight + kSpacing, width() - 2 * kPadding, kWeekdayHeight);
    painter.setFont(Painting::font(9, QFont::Medium));
    for (int i = 0; i < 7; ++i) {
        const QRectF label(weekdays.left() + i * weekdays.width() / 7, weekdays.top(),
            weekdays.width() / 7, weekdays.height());
        painter.setPen(i < 5 ? Theme::textSecondary() : Theme::textTertiary());
        painter.drawText(label, Qt::AlignCenter, QString::fromUtf8(kWeekdays[i]));
    }

    // The days.
    const auto selectedKey = m_viewModel.selectedDateKey();
    const bool filtered = filter.has_value();
    const auto cells = MonthGrid::cells(year, m_month);
    for (int i = 0; i < cells.size(); ++i) {
        if (!cells[i])
            continue;
        const QDate day = *cells[i];
        const QString key = CalendarDateKey::key(day);
        const QList<CalendarEvent> events = m_viewModel.eventsOn(key);
        const auto style
            = MonthGrid::dayStyle(selectedKey == key, day == today, filtered, !events.isEmpty());
        const CellLook look = lookOf(style, tint);
        const QRectF cell = cellRect(i);
        Painting::paintRoundedRect(painter, cell.adjusted(0.4, 0.4, -0.4, -0.4), 4, look.background,
            look.border, look.borderWidth);

        const QFont numberFont = Painting::font(10, look.weight);
        const qreal numberHeight = lineHeight(numberFont) - 2;
        const qreal blockTop = cell.top() + (cell.height() - numberHeight - 1 - 3) / 2;
        painter.setFont(numberFont);
        painter.setPen(look.number);
        painter.drawText(QRectF(cell.left(), blockTop - 1, cell.width(), numberHeight + 2),
            Qt::AlignCenter, QString::number(day.day()));
        if (!filtered && !events.isEmpty()) {
            const QStringList ids = MonthGrid::dotCategoryIds(events);
            const qreal dotsWidth = ids.size() * 3 + (ids.size() - 1) * 1.5;
            qreal x = cell.center().x() - dotsWidth / 2;
            painter.setPen(Qt::NoPen);
            for (const QString &id : ids) {
                painter.setBrush(CalendarViewStyle::categoryColor(m_viewModel, id));
                painter.drawEllipse(QRectF(x, blockTop + numberHeight + 1, 3, 3));
                x += 3 + 1.5;
            }
            painter.setBrush(Qt::NoBrush);
        }
    }
}
