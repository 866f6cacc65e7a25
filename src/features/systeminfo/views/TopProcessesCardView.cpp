#include "features/systeminfo/views/TopProcessesCardView.h"

#include "features/systeminfo/ProcessRowLook.h"
#include "features/systeminfo/views/SystemInfoLook.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/PaintedRowList.h"
#include "core/ui/Painting.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kRowGap = 3;
constexpr qreal kRowPaddingX = 4;
constexpr qreal kRowPaddingY = 3.5;
constexpr qreal kColumnGap = 8;

const QList<SystemInfoCardParts::Column> &columns()
{
    static const QList<SystemInfoCardParts::Column> list = {
        { QStringLiteral("应用 / 进程名"), 160 },
        { QStringLiteral("PID"), 48 },
        { QStringLiteral("CPU"), -1 },
        { QStringLiteral("内存"), 65, true },
    };
    return list;
}

QFont nameFont(bool own)
{
    return SystemInfoLook::font(11.5, own ? QFont::Bold : QFont::Medium);
}

QFont digitsFont(QFont::Weight weight = QFont::Normal)
{
    return SystemInfoLook::monospaced(10.5, weight);
}

Painting::Capsule pidBadge(int pid)
{
    Painting::Capsule badge;
    badge.text = QString::number(pid);
    badge.font = digitsFont();
    badge.padding = QMarginsF(4, 1, 4, 1);
    badge.radius = 4;
    badge.textColor = Theme::textTertiary();
    badge.fill = Painting::withOpacity(Theme::mutedSurface(), 0.6);
    return badge;
}

// Paints one process row in rect (the gap below it excluded).
void paintRow(QPainter &painter, const QRectF &rect, const ProcessItem &item)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (item.isCurrentApp)
        Painting::paintRoundedRect(
            painter, rect, 6, Painting::withOpacity(Theme::accentSoft(), 0.4));
    const ProcessRowLook look = processRowLook(item.name, item.cpuPercent);
    const auto spans
        = SystemInfoCardParts::columnSpans(columns(), rect.width(), kRowPaddingX, kColumnGap);
    const qreal top = rect.top();
    const qreal h = rect.height();
    const qreal middle = top + h / 2;

    // Name: the symbol in a 14-point frame, then the name on one line.
    {
        const auto [x, w] = spans.at(0);
        const QColor iconColor = item.isCurrentApp ? Theme::accent() : Theme::textSecondary();
        Painting::paintSymbol(
            painter, QRectF(rect.left() + x + 1.5, middle - 5.5, 11, 11), look.icon, iconColor);
        const QFont font = nameFont(item.isCurrentApp);
        const qreal textLeft = rect.left() + x + 14 + 6;
        const qreal textWidth = std::max<qreal>(0, w - 14 - 6);
        painter.setFont(font);
        painter.setPen(item.isCurrentApp ? Theme::accent() : Theme::textPrimary());
        painter.drawText(QRectF(textLeft, top, textWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(item.name, font, textWidth));
    }
    // PID on its muted badge.
    {
        const auto [x, w] = spans.at(1);
        const Painting::Capsule badge = pidBadge(item.pid);
        QSizeF size = Painting::capsuleSize(badge);
        size.setWidth(std::min(size.width(), w));
        Painting::paintCapsule(
            painter, QRectF(QPointF(rect.left() + x, middle - size.height() / 2), size), badge);
    }
    // CPU: the share in 42 points at the trailing edge, then the bar in the rest.
    {
        const auto [x, w] = spans.at(2);
        const QFont font = digitsFont(QFont::Medium);
        painter.setFont(font);
        painter.setPen(SystemInfoLook::color(look.cpuTextColor));
        painter.drawText(
            QRectF(rect.left() + x, top, 42, h), Qt::AlignRight | Qt::AlignVCenter, look.cpuText);
        const qreal barLeft = rect.left() + x + 42 + 6;
        const qreal barWidth = std::max<qreal>(0, w - 42 - 6);
        const QRectF track(barLeft, middle - 2, barWidth, 4);
        Painting::paintRoundedRect(painter, track, 2, Theme::mutedSurface());
        Painting::paintRoundedRect(painter,
            QRectF(track.topLeft(), QSizeF(barWidth * look.barFraction, 4)), 2,
            SystemInfoLook::color(look.barColor));
    }
    // Memory at the trailing edge.
    {
        const auto [x, w] = spans.at(3);
        painter.setFont(digitsFont(QFont::DemiBold));
        painter.setPen(Theme::textPrimary());
        painter.drawText(QRectF(rect.left() + x, top, w, h), Qt::AlignRight | Qt::AlignVCenter,
            item.memoryText());
    }
}

Painting::Capsule sortLook(ProcessSortOrder order, bool selected)
{
    Painting::Capsule capsule;
    capsule.text = EnumText::label(order);
    capsule.font = SystemInfoLook::font(10, selected ? QFont::DemiBold : QFont::Medium);
    capsule.padding = QMarginsF(7, 3, 7, 3);
    capsule.radius = 5;
    capsule.textColor = selected ? Theme::accent() : Theme::textTertiary();
    capsule.fill = selected ? Theme::mutedSurface() : QColor(Qt::transparent);
    return capsule;
}

// The two sort buttons on their faint rounded ground.
class SortSwitch final : public QWidget
{
public:
    explicit SortSwitch(QWidget *parent)
        : QWidget(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(
            painter, QRectF(rect()), 6, Painting::withOpacity(Qt::black, 0.04));
    }
};

} // namespace

TopProcessesCardView::TopProcessesCardView(QWidget *parent)
    : ListCard(parent)
    , m_model(new Model([](const ProcessItem &item) { return item.pid; }, this))
{
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_title = new SystemInfoCardParts::CardTitle(
        { QStringLiteral("app.dashed"), [] { return Theme::accent(); }, QStringLiteral("FFF3E0"),
            QStringLiteral("活跃进程 (Top Processes)"), false },
        this);
    header->addWidget(m_title);
    header->addStretch(1);
    auto *sortSwitch = new SortSwitch(this);
    for (ProcessSortOrder order : EnumText::values<ProcessSortOrder>()) {
        auto *button = PaintedButton::forCapsule(
            [this, order] { return sortLook(order, order == m_sortOrder); }, sortSwitch);
        connect(button, &PaintedButton::clicked, this, [this, order] {
            setSortOrder(order);
            emit sortOrderRequested(order);
        });
        sortSwitch->layout()->addWidget(button);
        m_sortButtons.append(button);
    }
    header->addWidget(sortSwitch);
    column()->addLayout(header);
    column()->addWidget(new SystemInfoCardParts::ColumnTitles(columns(), this));
    column()->addWidget(SystemInfoCardParts::divider(this));

    m_list = new QListView(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new RowDelegate(*m_model, &rowHeight, kRowGap, &paintRow, m_list));
    PaintedRowList::setUp(*m_list);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column()->addWidget(m_list, 1);
    m_sampling = new SystemInfoCardParts::EmptyBody(true, this);
    m_sampling->setText(QStringLiteral("正在采样系统进程..."));
    column()->addWidget(m_sampling, 1);
    m_list->hide();
    Painting::onThemeChange(this, [this] { m_list->viewport()->update(); });
}

void TopProcessesCardView::setProcesses(const QList<ProcessItem> &processes)
{
    m_model->setItems(processes);
    m_title->setCount(int(processes.size()));
    m_list->setVisible(!processes.isEmpty());
    m_sampling->setVisible(processes.isEmpty());
}

void TopProcessesCardView::setSortOrder(ProcessSortOrder order)
{
    if (order == m_sortOrder)
        return;
    m_sortOrder = order;
    for (PaintedButton *button : std::as_const(m_sortButtons)) {
        button->refresh();
        button->update();
    }
}

PaintedButton *TopProcessesCardView::sortButton(ProcessSortOrder order) const
{
    return m_sortButtons.value(order == ProcessSortOrder::cpu ? 0 : 1);
}

bool TopProcessesCardView::isSamplingShown() const
{
    return !m_sampling->isHidden();
}

int TopProcessesCardView::rowHeight()
{
    const qreal name = QFontMetricsF(nameFont(true)).height();
    const qreal badge = QFontMetricsF(digitsFont()).height() + 2;
    return int(std::ceil(std::max(name, badge) + 2 * kRowPaddingY + kRowGap));
}
