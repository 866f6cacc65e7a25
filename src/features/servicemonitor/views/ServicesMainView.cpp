/*
 * Lays out and paints the services page: a header with counts and two buttons, a divider, and a
 * scrolling column of cards, empty state and note. The view model's changed signal goes through
 * m_refresh to refresh(), which matches the cards in m_cards to the current list by id and
 * repaints the header. The buttons act on the view model and leave the cards to that path. A
 * one-second timer repaints the cards of running services between changes.
 */
#include "features/servicemonitor/views/ServicesMainView.h"

#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "features/servicemonitor/views/ServiceCardView.h"

#include "core/Theme.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kNoteText = 11;
const char kNote[]
    = "Kelo 支持端口实时侦听与进程 PID 状态检测。无论服务是通过本工具启动，还是在终端"
      "外部命令行启动，Kelo 均能自动识别状态并支持一键中止。";

int countOf(const QList<MonitoredService> &services, ServiceRunStatus status)
{
    return int(std::count_if(services.begin(), services.end(),
        [status](const MonitoredService &service) { return service.status == status; }));
}

// A running count above zero is lit in the success colour on a 12% tint of it; anything else gets
// the muted look. So 2 running is lit, 0 running is not, and the stopped count never is, as its
// caller passes false for isRunning.
Painting::Capsule countBadge(int count, const QString &label, bool isRunning)
{
    Painting::Capsule capsule;
    capsule.text = QString::number(count) + QLatin1Char(' ') + label;
    capsule.font = Painting::font(11, isRunning ? QFont::DemiBold : QFont::Medium);
    capsule.padding = QMarginsF(6, 2, 6, 2);
    capsule.radius = 4;
    const bool lit = isRunning && count > 0;
    capsule.textColor = lit ? Theme::success() : Theme::textTertiary();
    capsule.fill = lit ? Painting::withOpacity(Theme::success(), 0.12) : Theme::mutedSurface();
    return capsule;
}

// The header: the title group painted, the two buttons as children at the right.
class ServicesHeader final : public QWidget
{
public:
    ServicesHeader(ServiceMonitorViewModel &viewModel, QWidget *parent)
        : QWidget(parent)
        , m_viewModel(viewModel)
    {
        Painting::repaintOnThemeChange(this);
    }

    QSize sizeHint() const override { return QSize(600, 50); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Theme::cardBackground());
        // x runs from left to right and each item moves it past itself and its gap, so the order
        // of the blocks is the order on screen. At a height of 50 the middle is 25 and the 14 px
        // symbol spans 18 to 32; the title then starts at 20 + 14 + 8 = 42.
        const qreal middle = height() / 2.0;
        qreal x = 20;
        Painting::paintSymbol(painter, QRectF(x, middle - 7, 14, 14), QStringLiteral("cpu.fill"),
            Theme::accent(), QFont::DemiBold);
        x += 14 + 8;
        const QFont titleFont = Painting::font(14, QFont::Bold);
        const QString title = QStringLiteral("服务监控与管控");
        const qreal titleWidth = Painting::textSize(title, titleFont).width();
        painter.setFont(titleFont);
        painter.setPen(Theme::textPrimary());
        painter.drawText(
            QRectF(x, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, title);
        x += titleWidth + 8;
        const QList<MonitoredService> &services = m_viewModel.monitoredServices();
        const Painting::Capsule running = countBadge(countOf(services, ServiceRunStatus::running),
            EnumText::label(ServiceRunStatus::running), true);
        const Painting::Capsule stopped = countBadge(countOf(services, ServiceRunStatus::stopped),
            EnumText::label(ServiceRunStatus::stopped), false);
        for (const Painting::Capsule &badge : { running, stopped }) {
            const QSizeF size = Painting::capsuleSize(badge);
            Painting::paintCapsule(
                painter, QRectF(QPointF(x, middle - size.height() / 2), size), badge);
            x += size.width() + 6;
        }
    }

private:
    ServiceMonitorViewModel &m_viewModel;
};

// The note under the cards.
class ServicesNote final : public QWidget
{
public:
    explicit ServicesNote(QWidget *parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        Painting::repaintOnThemeChange(this);
    }
    // The size policy set above has no height-for-width flag, so this override is what makes the
    // layout ask heightForWidth() and give the wrapped text its room.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The width less the 12 px insets on both sides, the 11 px icon and its 8 px gap, but at
        // least 40: 600 leaves 557 for the text. paintEvent() arrives at the same 557 as 600 - 31
        // - 12, and the two must stay equal or the text may wrap to more lines than the height
        // allows.
        const qreal textWidth = std::max<qreal>(width - 24 - 11 - 8, 40);
        return int(std::ceil(Painting::wrappedTextSize(
                                 QString::fromUtf8(kNote), Painting::font(kNoteText), textWidth)
                                 .height()
            + 24));
    }
    QSize sizeHint() const override { return QSize(600, heightForWidth(600)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(
            painter, QRectF(rect()), 6, Painting::withOpacity(Theme::mutedSurface(), 0.5));
        const qreal textLeft = 12 + 11 + 8;
        const QRectF textRect(textLeft, 12, width() - textLeft - 12, height() - 24);
        // Centres the icon on the first text line, not on the whole block: with a line height of
        // 15 it sits (15 - 11) / 2 = 2 px below the inset.
        const qreal firstLine
            = Painting::textSize(QStringLiteral("K"), Painting::font(kNoteText)).height();
        Painting::paintSymbol(painter, QRectF(12, 12 + (firstLine - 11) / 2, 11, 11),
            QStringLiteral("info.circle"), Theme::textTertiary());
        Painting::paintWrappedText(painter, textRect, QString::fromUtf8(kNote),
            Painting::font(kNoteText), Theme::textTertiary());
    }
};

// Describes both header buttons, for measuring as well as painting. Hovering may change colours
// only, because makeHeaderButton() measures the unhovered look and uses that size for both.
Painting::Capsule headerButton(bool isAdd, bool hovered)
{
    Painting::Capsule capsule;
    capsule.radius = 5;
    if (isAdd) {
        capsule.symbol = QStringLiteral("plus");
        capsule.symbolSize = 11;
        capsule.symbolWeight = QFont::Bold;
        capsule.text = QStringLiteral("添加监控服务");
        capsule.font = Painting::font(12, QFont::DemiBold);
        capsule.spacing = 5;
        capsule.padding = QMarginsF(11, 5.5, 11, 5.5);
        capsule.fill = hovered ? Theme::accent().lighter(108) : Theme::accent();
        capsule.textColor = Painting::textColorOn(capsule.fill);
    } else {
        capsule.symbol = QStringLiteral("arrow.clockwise");
        capsule.symbolSize = 11;
        capsule.text = QStringLiteral("检测心跳");
        capsule.font = Painting::font(11, QFont::Medium);
        capsule.spacing = 4;
        capsule.padding = QMarginsF(9, 5.5, 9, 5.5);
        capsule.textColor = Theme::textPrimary();
        capsule.fill = hovered ? Theme::hoverBackground() : Theme::cardBackground();
        capsule.border = Theme::border();
        capsule.borderWidth = 1;
    }
    return capsule;
}

PaintedButton *makeHeaderButton(bool isAdd, QWidget *parent)
{
    return new PaintedButton(
        [isAdd] {
            const QSizeF size = Painting::capsuleSize(headerButton(isAdd, false));
            return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        },
        [isAdd](QPainter &painter, const QRectF &rect, bool hovered) {
            Painting::paintCapsule(painter, rect, headerButton(isAdd, hovered));
        },
        parent);
}

} // namespace

ServicesMainView::ServicesMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<ServiceMonitorViewModel>())
{
    Painting::repaintOnThemeChange(this);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    m_header = new ServicesHeader(m_viewModel, this);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(20, 11, 20, 11);
    headerRow->setSpacing(8);
    headerRow->addStretch(1);
    m_recheck = makeHeaderButton(false, m_header);
    m_add = makeHeaderButton(true, m_header);
    m_add->setToolTip(QStringLiteral("注册并监控新的本地后台服务或前端服务器"));
    headerRow->addWidget(m_recheck);
    headerRow->addWidget(m_add);
    stack->addWidget(m_header);

    auto *divider = new QWidget(this);
    divider->setFixedHeight(1);
    Painting::followThemeColor(divider, [] { return Theme::border(); });
    stack->addWidget(divider);

    auto *content = new QWidget;
    // Column order from the top: the cards, which refresh() inserts from index 0, then the empty
    // state, a gap, the note, and a stretch that takes the spare height so the cards stay at the
    // top.
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(20, 20, 20, 20);
    m_column->setSpacing(14);
    m_empty = new EmptyStateView(
        [] {
            EmptyStateView::Look look = EmptyStateView::pageLook(QStringLiteral("cpu"),
                QStringLiteral("暂未注册任何监控服务"),
                QStringLiteral("点击上方「添加监控服务」按钮，即可为您的项目注册后端或前端微服务并"
                               "实现一键启停。"));
            look.symbolSpacing = 14;
            look.titleSpacing = 14;
            look.titleFont = Painting::font(15, QFont::DemiBold);
            look.subtitleFont = Painting::font(12);
            return look;
        },
        content);
    m_empty->setInsets(60, 60);
    m_column->addWidget(m_empty);
    auto *note = new ServicesNote(content);
    m_column->addSpacing(8);
    m_column->addWidget(note);
    m_column->addStretch(1);
    stack->addWidget(transparentScrollArea(content, this), 1);

    connect(m_recheck, &PaintedButton::clicked, this, [this] {
        m_viewModel.checkAllServices();
        m_state.showToast(QStringLiteral("已检测全部服务实时心跳"));
    });
    connect(m_add, &PaintedButton::clicked, this,
        [this] { m_viewModel.setAddingServiceSheetOpen(true); });
    connect(&m_viewModel, &ServiceMonitorViewModel::changed, this, [this] { m_refresh.request(); });
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        // A hidden page skips the work, but the timer keeps running, so repainting resumes within
        // about a second of the page being shown.
        if (!isVisible())
            return;
        for (ServiceCardView *card : std::as_const(m_cards)) {
            if (card->service().status == ServiceRunStatus::running)
                card->update();
        }
    });
    m_clock.start();
    // Comes last, since it uses the column, the empty state and the header created above.
    refresh();
}

// Follows the view model's list, since a QHash has no order of its own. A service without a card
// yet, as between a change and the refresh for it, is left out.
QList<ServiceCardView *> ServicesMainView::cards() const
{
    QList<ServiceCardView *> ordered;
    for (const MonitoredService &service : m_viewModel.monitoredServices()) {
        if (ServiceCardView *card = m_cards.value(service.id))
            ordered.append(card);
    }
    return ordered;
}

bool ServicesMainView::isEmptyStateShown() const
{
    // isHidden() tells whether refresh() hid the widget itself; isVisible() would also be false
    // while the page is not on screen.
    return !m_empty->isHidden();
}

void ServicesMainView::refresh()
{
    const QList<MonitoredService> &services = m_viewModel.monitoredServices();
    QSet<QString> listed;
    for (const MonitoredService &service : services)
        listed.insert(service.id);
    // erase() gives the next iterator, so only the other branch steps on. deleteLater() keeps the
    // card alive until control returns to the event loop, which matters if one of its own events
    // led here.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (!listed.contains(it.key())) {
            it.value()->deleteLater();
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    // The cards in list order, above the note; a card stays the same widget while listed.
    int index = 0;
    for (const MonitoredService &service : services) {
        ServiceCardView *card = m_cards.value(service.id);
        if (!card) {
            // The column's parent is the scrolled content widget, which becomes the owner of the
            // card.
            card = new ServiceCardView(m_state, service, m_column->parentWidget());
            m_cards.insert(service.id, card);
        } else {
            card->setService(service);
        }
        // Takes the card out before placing it, so it has one entry in the column. Cards at lower
        // indexes are already placed and do not shift: going from a, b to b, a puts b at 0 and
        // then a at 1. For a new card the removal does nothing.
        m_column->removeWidget(card);
        m_column->insertWidget(index++, card);
    }
    m_empty->setVisible(services.isEmpty());
    // The counts are painted, not held in labels, so a changed list shows in the header only after
    // a repaint.
    m_header->update();
}

void ServicesMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}
