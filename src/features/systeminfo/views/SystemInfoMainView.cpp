#include "features/systeminfo/views/SystemInfoMainView.h"

#include "features/systeminfo/PortRowTexts.h"
#include "features/systeminfo/SystemMonitorService.h"
#include "features/systeminfo/views/SystemInfoHeader.h"
#include "features/systeminfo/views/SystemInfoLook.h"
#include "features/systeminfo/views/SystemMetricCardView.h"
#include "features/systeminfo/views/TopProcessesCardView.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/Painting.h"
#include "state/KeloState.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The card area's padding of 14 points less the room the cards keep for their shadows.
constexpr QMargins kCardAreaMargins { 14 - SystemInfoLook::kShadowRoom.left(),
    14 - SystemInfoLook::kShadowRoom.top(), 14 - SystemInfoLook::kShadowRoom.right(),
    14 - SystemInfoLook::kShadowRoom.bottom() };

} // namespace

SystemInfoMainView::Snapshot SystemInfoMainView::snapshotOf(const SystemMonitorService &monitor)
{
    Snapshot snapshot;
    snapshot.cards.hardware = monitor.hardwareSummary();
    snapshot.cards.cpu = monitor.cpuMetrics();
    snapshot.cards.memory = monitor.memoryMetrics();
    snapshot.cards.disk = monitor.diskMetrics();
    snapshot.cards.network = monitor.networkMetrics();
    snapshot.cards.power = monitor.powerMetrics();
    snapshot.cards.uptimeText = monitor.uptimeText();
    snapshot.interval = monitor.refreshInterval();
    snapshot.isPaused = monitor.isPaused();
    snapshot.isRefreshing = monitor.isRefreshing();
    snapshot.processes = monitor.topProcesses();
    snapshot.sortOrder = monitor.processSortOrder();
    snapshot.ports = monitor.listeningPorts();
    snapshot.filteredPorts = monitor.filteredListeningPorts();
    snapshot.portSearchText = monitor.portSearchText();
    snapshot.portsListed = monitor.portsListed();
    return snapshot;
}

SystemInfoMainView::SystemInfoMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_monitor(state.viewModel<SystemMonitorService>())
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_header = new SystemInfoHeader(this);
    stack->addWidget(m_header);
    auto *divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    Painting::followThemeColor(divider, [] { return Theme::border(); }, { QPalette::Window });
    stack->addWidget(divider);

    auto *area = new QVBoxLayout;
    area->setContentsMargins(kCardAreaMargins);
    area->setSpacing(0);
    for (int row = 0; row < 2; ++row) {
        auto *cards = new QHBoxLayout;
        cards->setSpacing(0);
        for (int column = 0; column < 3; ++column) {
            auto *card = new SystemMetricCardView(this);
            card->setDetailAction([this, card] { openReport(card->card().category); });
            cards->addWidget(card, 1);
            m_cards.append(card);
        }
        area->addLayout(cards);
    }
    auto *lists = new QHBoxLayout;
    lists->setSpacing(0);
    m_processes = new TopProcessesCardView(this);
    m_ports = new ListeningPortsCardView(this);
    lists->addWidget(m_processes, 1);
    lists->addWidget(m_ports, 1);
    area->addLayout(lists, 1);
    stack->addLayout(area, 1);

    connect(m_header, &SystemInfoHeader::reportRequested, this,
        [this] { openReport(ReportCategory::hardware); });
    connect(
        m_header, &SystemInfoHeader::intervalChosen, this, [this](SystemMonitorInterval interval) {
            m_monitor.setRefreshInterval(interval);
            m_monitor.setPaused(false);
        });
    connect(m_header, &SystemInfoHeader::pauseToggled, this,
        [this] { m_monitor.setPaused(!m_monitor.isPaused()); });
    connect(m_header, &SystemInfoHeader::refreshRequested, this, [this] { m_monitor.sampleAll(); });
    connect(m_processes, &TopProcessesCardView::sortOrderRequested, this,
        [this](ProcessSortOrder order) { m_monitor.setProcessSortOrder(order); });
    connect(m_ports, &ListeningPortsCardView::searchTextEdited, this,
        [this](const QString &text) { m_monitor.setPortSearchText(text); });
    connect(m_ports, &ListeningPortsCardView::actionRequested, this, &SystemInfoMainView::act);
    connect(&m_monitor, &SystemMonitorService::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
}

void SystemInfoMainView::openReport(ReportCategory category)
{
    m_reportInitialCategory = category;
    emit reportRequested(category);
}

void SystemInfoMainView::refresh()
{
    m_refresh.cancel();
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    showSnapshot(snapshotOf(m_monitor));
}

void SystemInfoMainView::showSnapshot(const Snapshot &snapshot)
{
    ++m_refreshCount;
    const SystemHardwareSummary &hardware = snapshot.cards.hardware;
    m_header->setContent({ hardware.modelName, hardware.chipName, snapshot.cards.uptimeText,
        snapshot.interval, snapshot.isPaused, snapshot.isRefreshing });
    const QList<SystemMetricCard> cards = systemCards(snapshot.cards);
    for (int i = 0; i < m_cards.size() && i < cards.size(); ++i)
        m_cards.at(i)->setCard(cards.at(i));
    m_processes->setSortOrder(snapshot.sortOrder);
    m_processes->setProcesses(snapshot.processes);
    m_ports->setPorts(
        snapshot.ports, snapshot.filteredPorts, snapshot.portSearchText, snapshot.portsListed);
}

void SystemInfoMainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        refresh();
}

void SystemInfoMainView::act(ListeningPortsCardView::Action action, const ListeningPortItem &item)
{
    switch (action) {
    case ListeningPortsCardView::Action::copy:
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(QString::number(item.port));
        m_state.showToast(PortRowTexts::copiedToast(item));
        return;
    case ListeningPortsCardView::Action::open:
        if (const std::optional<QUrl> url = item.localURL())
            QDesktopServices::openUrl(*url);
        m_state.showToast(PortRowTexts::openingToast(item));
        return;
    case ListeningPortsCardView::Action::terminate:
        confirmTermination(item);
        return;
    }
}

void SystemInfoMainView::confirmTermination(const ListeningPortItem &item)
{
    if (m_terminationSheet)
        m_terminationSheet->close();
    const PortRowTexts::TerminationQuestion question = PortRowTexts::terminationQuestion(item);
    auto *sheet = new ConfirmationSheet({ .title = question.title,
                                            .message = question.message,
                                            .confirmTitle = question.confirmTitle },
        window());
    m_terminationSheet = sheet;
    const int pid = item.pid;
    // The monitor reports the outcome in the window's toast: sent, already gone or refused.
    connect(sheet, &ConfirmationSheet::confirmed, this,
        [this, pid] { m_monitor.terminateProcess(pid); });
    sheet->open();
}

void SystemInfoMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}
