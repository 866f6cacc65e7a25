#include "features/servicemonitor/views/ServiceCardView.h"

#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "features/servicemonitor/views/ServiceCardLook.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "platform/Symbols.h"
#include "state/KeloState.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QUrl>

#include <cmath>

namespace {

constexpr qreal kPadding = 18;
constexpr qreal kSpacing = 14;
constexpr qreal kRadius = 8;
constexpr qreal kHeaderGap = 12;
constexpr qreal kDot = 8;
constexpr qreal kHalo = 14;
constexpr qreal kInfoGap = 24;
constexpr qreal kActionRowGap = 8;

QFont nameFont()
{
    return Painting::font(15, QFont::Bold);
}
QFont descriptionFont()
{
    return Painting::font(12);
}
QFont infoLabelFont()
{
    return Painting::font(10, QFont::Bold);
}
QFont infoValueFont()
{
    return Painting::font(11, QFont::Medium);
}
QFont monoValueFont()
{
    QFont font = Fonts::monospaced(11);
    font.setWeight(QFont::Medium);
    return font;
}

qreal lineHeight(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).height());
}

Painting::Capsule tag(
    const QString &text, const QFont &font, const QColor &color, const QColor &fill)
{
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.font = font;
    capsule.padding = QMarginsF(6, 2, 6, 2);
    capsule.radius = 4;
    capsule.textColor = color;
    capsule.fill = fill;
    return capsule;
}

Painting::Capsule categoryTag(const MonitoredService &service)
{
    const QColor color = colorFromHex(service.colorHex);
    return tag(service.category, Painting::font(10, QFont::Bold), color,
        Painting::withOpacity(color, 0.12));
}

Painting::Capsule portTag(const MonitoredService &service)
{
    QFont font = Fonts::monospaced(11);
    font.setWeight(QFont::DemiBold);
    const bool running = service.status == ServiceRunStatus::running;
    return tag(QStringLiteral(":") + QString::number(service.port.value_or(0)), font,
        running ? Theme::accent() : Theme::textTertiary(),
        running ? Theme::accentSoft() : Theme::mutedSurface());
}

Painting::Capsule statusBadge(ServiceRunStatus status)
{
    const ServiceStatusLook look = ServiceCardLook::status(status);
    Painting::Capsule capsule;
    capsule.text = look.text;
    capsule.font = Painting::font(11, QFont::DemiBold);
    capsule.symbol = look.symbol;
    capsule.symbolSize = 10;
    capsule.spacing = 5;
    capsule.padding = QMarginsF(8, 3.5, 8, 3.5);
    capsule.radius = 6;
    capsule.textColor = look.color;
    capsule.fill = look.background;
    return capsule;
}

enum class ButtonLook { primary, secondary, link, remove };

Painting::Capsule buttonCapsule(ButtonLook look, const QString &symbol, const QString &text,
    bool hovered, bool enabled, QColor tint = QColor(),
    QMarginsF insets = QMarginsF(9, 5.5, 9, 5.5))
{
    Painting::Capsule capsule;
    capsule.symbol = symbol;
    capsule.text = text;
    capsule.radius = 5;
    capsule.symbolSize = 11;
    capsule.spacing = 4;
    capsule.font = Painting::font(11, QFont::Medium);
    switch (look) {
    case ButtonLook::primary:
        capsule.symbolSize = 10;
        capsule.spacing = 5;
        capsule.font = Painting::font(12, QFont::DemiBold);
        capsule.padding = QMarginsF(14, 6, 14, 6);
        capsule.fill = hovered ? tint.lighter(108) : tint;
        capsule.textColor = Painting::textColorOn(capsule.fill);
        break;
    case ButtonLook::secondary:
        capsule.padding = insets;
        capsule.textColor = Theme::textPrimary();
        capsule.fill = hovered ? Theme::hoverBackground() : Theme::cardBackground();
        capsule.border = Theme::border();
        capsule.borderWidth = 1;
        break;
    case ButtonLook::link:
        capsule.padding = QMarginsF(9, 5.5, 9, 5.5);
        capsule.textColor = Theme::info();
        capsule.fill = Painting::withOpacity(Theme::info(), hovered ? 0.14 : 0.08);
        break;
    case ButtonLook::remove:
        // Quieter than the other actions until the pointer is on it: the tertiary text on a
        // faded border, the danger colour under the pointer.
        capsule.padding = QMarginsF(8, 5, 8, 5);
        capsule.textColor = hovered ? Theme::danger() : Theme::textTertiary();
        capsule.fill
            = hovered ? Painting::withOpacity(Theme::danger(), 0.08) : QColor(Qt::transparent);
        capsule.border = Painting::withOpacity(
            hovered ? Theme::danger() : Theme::border(), hovered ? 0.3 : 0.6);
        capsule.borderWidth = 1;
        break;
    }
    if (!enabled)
        capsule.textColor = Painting::withOpacity(capsule.textColor, 0.5);
    return capsule;
}

using CapsuleFunction = std::function<Painting::Capsule(bool hovered, bool enabled)>;

PaintedButton *capsuleButton(CapsuleFunction look, QWidget *parent)
{
    auto *button = new PaintedButton(
        [look] {
            const QSizeF size = Painting::capsuleSize(look(false, true));
            return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        },
        [look](QPainter &painter, const QRectF &rect, bool hovered) {
            Painting::paintCapsule(painter, rect, look(hovered, true));
        },
        parent);
    return button;
}

QIcon menuIcon(const QString &symbol)
{
    return QIcon(Symbols::pixmap(symbol, 32, Theme::textSecondary()));
}

struct InfoColumn
{
    QString label;
    QString value;
    bool monospaced = false;
};

QList<InfoColumn> infoColumns(const MonitoredService &service)
{
    return {
        { QStringLiteral("进程 PID"),
            service.pid ? QString::number(*service.pid) : QStringLiteral("-") },
        { QStringLiteral("运行时长"), service.uptimeText() },
        { QStringLiteral("启动命令"), ServiceCardLook::oneLine(service.launchCommand), true },
        { QStringLiteral("工作目录"), ServiceCardLook::oneLine(service.workingDirectory), true },
    };
}

} // namespace

struct ServiceCardView::Layout
{
    QRectF header;
    qreal descriptionHeight = 0;
    qreal firstDivider = 0;
    QRectF info;
    qreal secondDivider = 0;
    QRectF actions;
    qreal actionRowHeight = 0;
    qreal height = 0;
};

ServiceCardView::ServiceCardView(KeloState &state, const MonitoredService &service, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_service(service)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto &viewModel = m_state.viewModel<ServiceMonitorViewModel>();
    const auto busy = [&viewModel] { return viewModel.isServiceOperating(); };

    m_stop = capsuleButton(
        [](bool hovered, bool enabled) {
            return buttonCapsule(ButtonLook::primary, QStringLiteral("stop.fill"),
                QStringLiteral("停止服务"), hovered, enabled, Theme::danger());
        },
        this);
    m_restart = capsuleButton(
        [](bool hovered, bool enabled) {
            Painting::Capsule capsule
                = buttonCapsule(ButtonLook::secondary, QStringLiteral("arrow.clockwise"),
                    QStringLiteral("重启"), hovered, enabled, QColor(), QMarginsF(10, 6, 10, 6));
            capsule.symbolSize = 10;
            capsule.font = Painting::font(12, QFont::Medium);
            return capsule;
        },
        this);
    m_start = capsuleButton(
        [](bool hovered, bool enabled) {
            return buttonCapsule(ButtonLook::primary, QStringLiteral("play.fill"),
                QStringLiteral("启动服务"), hovered, enabled, Theme::accent());
        },
        this);
    m_visit = capsuleButton(
        [this](bool hovered, bool enabled) {
            return buttonCapsule(ButtonLook::link, QStringLiteral("globe"),
                QStringLiteral("访问服务 (:%1)").arg(m_service.port.value_or(0)), hovered, enabled);
        },
        this);
    m_logs = capsuleButton(
        [](bool hovered, bool enabled) {
            return buttonCapsule(ButtonLook::secondary, QStringLiteral("terminal"),
                QStringLiteral("运行日志"), hovered, enabled);
        },
        this);
    m_folder = capsuleButton(
        [](bool hovered, bool enabled) {
            return buttonCapsule(ButtonLook::secondary, QStringLiteral("folder"),
                QStringLiteral("项目目录"), hovered, enabled);
        },
        this);
    m_edit = capsuleButton(
        [](bool hovered, bool enabled) {
            return buttonCapsule(ButtonLook::secondary, QStringLiteral("pencil"),
                QStringLiteral("编辑"), hovered, enabled);
        },
        this);
    m_delete = capsuleButton(
        [](bool hovered, bool enabled) {
            return buttonCapsule(ButtonLook::remove, QStringLiteral("trash"),
                QStringLiteral("删除"), hovered, enabled);
        },
        this);
    m_logs->setToolTip(QStringLiteral("查看后台服务标准输出与报错日志"));
    m_folder->setToolTip(QStringLiteral("在文件管理器中打开该服务的源码工作目录"));
    m_edit->setToolTip(QStringLiteral("编辑此服务的名称、路径、启动命令与端口配置"));
    m_delete->setToolTip(QStringLiteral("从监控列表中移除此服务"));
    Q_UNUSED(busy)

    m_stop->setObjectName(QStringLiteral("serviceStopButton"));
    m_restart->setObjectName(QStringLiteral("serviceRestartButton"));
    m_start->setObjectName(QStringLiteral("serviceStartButton"));
    m_visit->setObjectName(QStringLiteral("serviceVisitButton"));
    m_logs->setObjectName(QStringLiteral("serviceLogsButton"));
    m_folder->setObjectName(QStringLiteral("serviceFolderButton"));
    m_edit->setObjectName(QStringLiteral("serviceEditButton"));
    m_delete->setObjectName(QStringLiteral("serviceDeleteButton"));
    connect(m_stop, &PaintedButton::clicked, this, &ServiceCardView::stop);
    connect(m_restart, &PaintedButton::clicked, this, &ServiceCardView::restart);
    connect(m_start, &PaintedButton::clicked, this, &ServiceCardView::start);
    connect(m_visit, &PaintedButton::clicked, this, &ServiceCardView::visit);
    connect(m_logs, &PaintedButton::clicked, this, &ServiceCardView::showLogs);
    connect(m_folder, &PaintedButton::clicked, this, &ServiceCardView::openFolder);
    connect(m_edit, &PaintedButton::clicked, this, &ServiceCardView::edit);
    connect(m_delete, &PaintedButton::clicked, this, &ServiceCardView::askToDelete);
    Painting::repaintOnThemeChange(this);
    refresh();
}

void ServiceCardView::setService(const MonitoredService &service)
{
    if (service != m_service)
        m_askingBeforeStop = false;
    m_service = service;
    refresh();
}

void ServiceCardView::refresh()
{
    const bool running = m_service.status == ServiceRunStatus::running;
    const bool busy = m_state.viewModel<ServiceMonitorViewModel>().isServiceOperating();
    m_stop->setVisible(running);
    m_restart->setVisible(running);
    m_start->setVisible(!running);
    m_visit->setVisible(running && m_service.port);
    m_visit->setToolTip(
        QStringLiteral("在浏览器中打开 ") + m_service.localURL().value_or(QString()));
    for (PaintedButton *button : { m_stop, m_restart, m_start })
        button->setEnabled(!busy);
    m_visit->refresh();
    updateGeometry();
    placeButtons();
    update();
}

ServiceCardView::Layout ServiceCardView::layoutFor(qreal width) const
{
    Layout layout;
    const qreal inner = std::max<qreal>(width - 2 * kPadding, 80);
    const QSizeF badge = Painting::capsuleSize(statusBadge(m_service.status));
    const qreal titleWidth = std::max<qreal>(inner - kDot - 2 * kHeaderGap - badge.width(), 40);
    const qreal nameLine
        = std::max(lineHeight(nameFont()), Painting::capsuleSize(categoryTag(m_service)).height());
    if (!m_service.description.isEmpty()) {
        const qreal wrapped
            = Painting::wrappedTextSize(m_service.description, descriptionFont(), titleWidth)
                  .height();
        layout.descriptionHeight = std::min(wrapped, 2 * lineHeight(descriptionFont()));
    }
    const qreal headerHeight = std::max(badge.height(),
        nameLine + (layout.descriptionHeight > 0 ? 4 + layout.descriptionHeight : 0));
    qreal y = kPadding;
    layout.header = QRectF(kPadding, y, inner, headerHeight);
    y += headerHeight + kSpacing;
    layout.firstDivider = y;
    y += 1 + kSpacing;
    const qreal infoHeight = 2 + lineHeight(infoLabelFont()) + 3 + lineHeight(monoValueFont()) + 2;
    layout.info = QRectF(kPadding, y, inner, infoHeight);
    y += infoHeight + kSpacing;
    layout.secondDivider = y;
    y += 1 + kSpacing;
    qreal actionHeight = 0;
    for (const PaintedButton *button : { m_stop, m_start, m_logs, m_delete })
        actionHeight = std::max<qreal>(actionHeight, button->sizeHint().height());
    layout.actionRowHeight = actionHeight;
    const int rows = flowActions(inner, nullptr);
    layout.actions = QRectF(kPadding, y, inner, rows * actionHeight + (rows - 1) * kActionRowGap);
    layout.height = std::ceil(y + layout.actions.height() + kPadding);
    return layout;
}

int ServiceCardView::heightForWidth(int width) const
{
    return int(layoutFor(width).height);
}

QSize ServiceCardView::sizeHint() const
{
    const int width = std::max(this->width(), 600);
    return QSize(width, heightForWidth(width));
}

QSize ServiceCardView::minimumSizeHint() const
{
    return QSize(420, heightForWidth(std::max(width(), 420)));
}

void ServiceCardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

int ServiceCardView::flowActions(
    qreal width, const std::function<void(PaintedButton *, QPointF)> &place) const
{
    // The actions in one row, removal at its right end; a card too narrow for them wraps them
    // onto more rows rather than letting them overlap, removal still ending the last row.
    const struct
    {
        PaintedButton *button;
        qreal gapAfter;
    } actions[] = { { m_stop, 10 }, { m_restart, 10 }, { m_start, 10 }, { m_visit, 8 },
        { m_logs, 8 }, { m_folder, 8 }, { m_edit, 8 } };
    const qreal deleteWidth = m_delete->sizeHint().width();
    int row = 0;
    qreal x = 0;
    for (const auto &action : actions) {
        if (action.button->isHidden())
            continue;
        const qreal buttonWidth = action.button->sizeHint().width();
        if (x > 0 && x + buttonWidth > width) {
            ++row;
            x = 0;
        }
        if (place)
            place(action.button, QPointF(x, row));
        x += buttonWidth + action.gapAfter;
    }
    if (x > 0 && x + deleteWidth > width)
        ++row;
    if (place)
        place(m_delete, QPointF(width - deleteWidth, row));
    return row + 1;
}

void ServiceCardView::placeButtons()
{
    const Layout layout = layoutFor(width());
    flowActions(layout.actions.width(), [&layout](PaintedButton *button, QPointF slot) {
        const QSize size = button->sizeHint();
        const qreal rowTop
            = layout.actions.top() + slot.y() * (layout.actionRowHeight + kActionRowGap);
        button->setGeometry(int(layout.actions.left() + slot.x()),
            int(rowTop + (layout.actionRowHeight - size.height()) / 2.0), size.width(),
            size.height());
    });
}

void ServiceCardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout layout = layoutFor(width());
    const ServiceStatusLook look = ServiceCardLook::status(m_service.status);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
    Painting::paintShadow(painter, frame, kRadius, { Theme::shadow(), 4, QPointF(0, 1) });
    Painting::paintRoundedRect(painter, frame, kRadius, Theme::cardBackground(), look.outline, 1);

    // Header: the dot (with its halo), the title block, the badge.
    const QRectF header = layout.header;
    const QPointF dotCentre(header.left() + kDot / 2, header.top() + 2 + kDot / 2 + 4);
    if (look.halo.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.halo);
        painter.drawEllipse(dotCentre, kHalo / 2, kHalo / 2);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.dot);
    painter.drawEllipse(dotCentre, kDot / 2, kDot / 2);

    const Painting::Capsule badge = statusBadge(m_service.status);
    const QSizeF badgeSize = Painting::capsuleSize(badge);
    Painting::paintCapsule(painter,
        QRectF(QPointF(header.right() - badgeSize.width(), header.top()), badgeSize), badge);

    const qreal titleLeft = header.left() + kDot + kHeaderGap;
    const qreal titleRight = header.right() - badgeSize.width() - kHeaderGap;
    const Painting::Capsule category = categoryTag(m_service);
    const QSizeF categorySize = Painting::capsuleSize(category);
    const std::optional<Painting::Capsule> port
        = m_service.port ? std::optional(portTag(m_service)) : std::nullopt;
    const qreal portWidth = port ? Painting::capsuleSize(*port).width() + 8 : 0;
    const qreal nameLine = std::max(lineHeight(nameFont()), categorySize.height());
    const qreal nameRoom
        = std::max<qreal>(titleRight - titleLeft - 8 - categorySize.width() - portWidth, 20);
    const QString name = Painting::elided(m_service.name, nameFont(), nameRoom);
    const qreal nameWidth = std::min(Painting::textSize(name, nameFont()).width(), nameRoom);
    painter.setFont(nameFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(titleLeft, header.top(), nameWidth + 1, nameLine),
        Qt::AlignLeft | Qt::AlignVCenter, name);
    qreal x = titleLeft + nameWidth + 8;
    Painting::paintCapsule(painter,
        QRectF(QPointF(x, header.top() + (nameLine - categorySize.height()) / 2), categorySize),
        category);
    x += categorySize.width() + 8;
    if (port) {
        const QSizeF portSize = Painting::capsuleSize(*port);
        Painting::paintCapsule(painter,
            QRectF(QPointF(x, header.top() + (nameLine - portSize.height()) / 2), portSize), *port);
    }
    if (layout.descriptionHeight > 0) {
        painter.save();
        const QRectF descriptionRect(titleLeft, header.top() + nameLine + 4, titleRight - titleLeft,
            layout.descriptionHeight);
        painter.setClipRect(descriptionRect);
        Painting::paintWrappedText(painter, descriptionRect, m_service.description,
            descriptionFont(), Theme::textSecondary());
        painter.restore();
    }

    // Dividers.
    const QColor divider = Painting::withOpacity(Theme::border(), 0.6);
    painter.fillRect(QRectF(kPadding, layout.firstDivider, header.width(), 1), divider);
    painter.fillRect(QRectF(kPadding, layout.secondDivider, header.width(), 1), divider);

    // Info row: four columns, label over value.
    const QList<InfoColumn> columns = infoColumns(m_service);
    const qreal columnTop = layout.info.top() + 2;
    const qreal labelHeight = lineHeight(infoLabelFont());
    qreal columnLeft = layout.info.left();
    const qreal room = layout.info.width();
    // PID and uptime take what they need; the command and the folder share the rest.
    qreal fixedWidth = 0;
    for (int i = 0; i < 2; ++i)
        fixedWidth += std::max(Painting::textSize(columns[i].label, infoLabelFont()).width(),
            Painting::textSize(columns[i].value, infoValueFont()).width() + 16);
    const qreal shared = std::max<qreal>((room - fixedWidth - 3 * kInfoGap) / 2, 60);
    for (int i = 0; i < columns.size(); ++i) {
        const InfoColumn &column = columns[i];
        const QFont valueFont = column.monospaced ? monoValueFont() : infoValueFont();
        const qreal columnWidth = i < 2
            ? std::max(Painting::textSize(column.label, infoLabelFont()).width(),
                Painting::textSize(column.value, infoValueFont()).width() + 16)
            : std::min(shared, Painting::textSize(column.value, valueFont).width() + 2);
        const qreal width
            = std::max(columnWidth, Painting::textSize(column.label, infoLabelFont()).width());
        painter.setFont(infoLabelFont());
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(columnLeft, columnTop, width, labelHeight),
            Qt::AlignLeft | Qt::AlignVCenter, column.label);
        painter.setFont(valueFont);
        painter.setPen(Theme::textPrimary());
        painter.drawText(
            QRectF(columnLeft, columnTop + labelHeight + 3, width, lineHeight(valueFont)),
            Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(column.value, valueFont, width, Qt::ElideMiddle));
        columnLeft += width + kInfoGap;
    }
}

void ServiceCardView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    fillMenu(menu);
    menu.exec(event->globalPos());
}

void ServiceCardView::fillMenu(QMenu &menu)
{
    const bool running = m_service.status == ServiceRunStatus::running;
    if (running) {
        menu.addAction(menuIcon(QStringLiteral("arrow.clockwise")), QStringLiteral("重启服务"),
            this, &ServiceCardView::restart);
        menu.addAction(menuIcon(QStringLiteral("stop.fill")), QStringLiteral("停止服务"), this,
            &ServiceCardView::stop);
        if (m_service.port)
            menu.addAction(menuIcon(QStringLiteral("globe")), QStringLiteral("在浏览器中打开"),
                this, &ServiceCardView::visit);
    } else {
        menu.addAction(menuIcon(QStringLiteral("play.fill")), QStringLiteral("启动服务"), this,
            &ServiceCardView::start);
    }
    menu.addSeparator();
    menu.addAction(menuIcon(QStringLiteral("terminal")), QStringLiteral("查看运行日志"), this,
        &ServiceCardView::showLogs);
    menu.addAction(menuIcon(QStringLiteral("folder")), QStringLiteral("在文件管理器中显示"), this,
        &ServiceCardView::openFolder);
    menu.addAction(menuIcon(QStringLiteral("pencil")), QStringLiteral("编辑服务信息..."), this,
        &ServiceCardView::edit);
    menu.addSeparator();
    menu.addAction(menuIcon(QStringLiteral("trash")), QStringLiteral("删除监控服务..."), this,
        &ServiceCardView::askToDelete);
}

void ServiceCardView::start()
{
    m_state.viewModel<ServiceMonitorViewModel>().startService(m_service);
}

void ServiceCardView::askBeforeStop(std::function<void(std::optional<int> confirmedPid)> then)
{
    // The question's facts (the port's listener) are found off the main thread; the sheet opens
    // once they are known, and the card may be gone by then.
    if (m_askingBeforeStop)
        return;
    m_askingBeforeStop = true;
    QPointer<ServiceCardView> self(this);
    m_state.viewModel<ServiceMonitorViewModel>().askBeforeStop(m_service,
        [self, then = std::move(then)](const std::optional<ServiceStopConfirmation> &confirmation) {
            if (!self)
                return;
            self->m_askingBeforeStop = false;
            if (!confirmation) {
                then(std::nullopt);
                return;
            }
            auto *sheet = new ConfirmationSheet(
                { confirmation->title, confirmation->message, confirmation->confirmTitle },
                self->window());
            connect(sheet, &ConfirmationSheet::confirmed, self.data(),
                [then, pid = confirmation->pid] { then(pid); });
            sheet->open();
        });
}

void ServiceCardView::stop()
{
    const MonitoredService service = m_service;
    askBeforeStop([this, service](std::optional<int> confirmedPid) {
        m_state.viewModel<ServiceMonitorViewModel>().stopService(service, confirmedPid);
    });
}

void ServiceCardView::restart()
{
    const MonitoredService service = m_service;
    askBeforeStop([this, service](std::optional<int> confirmedPid) {
        m_state.viewModel<ServiceMonitorViewModel>().restartService(service, confirmedPid);
    });
}

void ServiceCardView::visit()
{
    if (const auto url = m_service.localURL())
        QDesktopServices::openUrl(QUrl(*url));
}

void ServiceCardView::showLogs()
{
    m_state.viewModel<ServiceMonitorViewModel>().showServiceLogs(m_service);
}

void ServiceCardView::openFolder()
{
    m_state.viewModel<ServiceMonitorViewModel>().openServiceFolder(m_service);
}

void ServiceCardView::edit()
{
    m_state.viewModel<ServiceMonitorViewModel>().setEditingService(m_service);
}

void ServiceCardView::askToDelete()
{
    auto *sheet = new ConfirmationSheet(
        { QStringLiteral("确定删除该监控服务吗？"), ServiceCardLook::deleteMessage(m_service),
            QStringLiteral("确认删除") },
        window());
    const QString id = m_service.id;
    connect(sheet, &ConfirmationSheet::confirmed, this,
        [this, id] { m_state.viewModel<ServiceMonitorViewModel>().deleteService(id); });
    sheet->open();
}
