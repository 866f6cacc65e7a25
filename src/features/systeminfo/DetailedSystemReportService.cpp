#include "features/systeminfo/DetailedSystemReportService.h"

#include "features/systeminfo/SystemReportInventory.h"
#include "platform/BoundedCommand.h"
#include "platform/SerialQueue.h"

DetailedSystemReportService::DetailedSystemReportService(QObject *parent)
    : DetailedSystemReportService(Options {}, parent)
{ }

DetailedSystemReportService::DetailedSystemReportService(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_cancellation(std::make_shared<BoundedCommand::Cancellation>())
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("com.qzj.kelo.systemreport")))
{
    collectLocalInfo();
}

DetailedSystemReportService::~DetailedSystemReportService()
{
    // The running slow stage kills its programs and gives up, and jobs still queued end without
    // gathering anything, so the queue drains at once.
    m_cancellation->cancel();
}

void DetailedSystemReportService::loadReport(bool forceRefresh)
{
    if (!forceRefresh && m_lastUpdated) {
        const double elapsed = double(m_lastUpdated->msecsTo(m_options.now())) / 1000.0;
        if (elapsed < kReloadSeconds)
            return;
    }
    setLoading(true);
    collectLocalInfo();

    const DetailedSystemReport fastStage = m_report;
    const QList<SystemReportLocalInfo::Screen> screens = m_options.localSources.screens
        ? m_options.localSources.screens()
        : QList<SystemReportLocalInfo::Screen>();
    const Inventory inventory = m_options.inventory;
    ++m_loadsInFlight;
    // The queue drains before the service goes, so the completion is posted to a live object;
    // a stage cancelled on the way posts none, and one still pending is dropped with the service.
    DetailedSystemReportService *self = this;
    m_queue->async([self, cancellation = m_cancellation, inventory, fastStage, screens] {
        if (cancellation->isCancelled())
            return;
        SlowStage stage = inventory ? inventory(fastStage, screens, *cancellation) : SlowStage {};
        if (cancellation->isCancelled())
            return;
        QMetaObject::invokeMethod(
            self,
            [self, stage = std::move(stage)] {
                --self->m_loadsInFlight;
                self->applyProfilerData(stage.profilerData, stage.devTools);
                self->setLoading(false);
                self->m_lastUpdated = self->m_options.now();
                emit self->changed();
                emit self->loaded();
            },
            Qt::QueuedConnection);
    });
}

void DetailedSystemReportService::collectLocalInfo()
{
    DetailedSystemReport report = m_report;
    SystemReportLocalInfo::collect(report, m_options.localSources);
    setReport(std::move(report));
}

void DetailedSystemReportService::applyProfilerData(
    const SystemProfilerRawData &raw, const QList<DevToolReportItem> &devTools)
{
    setReport(mergeProfilerData(m_report, raw, devTools));
}

DetailedSystemReportService &DetailedSystemReportService::keptBy(QObject &owner)
{
    if (auto *kept
        = owner.findChild<DetailedSystemReportService *>(QString(), Qt::FindDirectChildrenOnly))
        return *kept;
    return *new DetailedSystemReportService(&owner);
}

DetailedSystemReportService::Inventory DetailedSystemReportService::liveInventory()
{
    return [](const DetailedSystemReport &fastStage,
               const QList<SystemReportLocalInfo::Screen> &screens,
               const BoundedCommand::Cancellation &cancellation) {
        SystemReportInventory::Input input = SystemReportInventory::liveInput(fastStage, screens);
        input.cancellation = &cancellation;
        const SystemReportInventory::Result result = SystemReportInventory::run(input);
        return SlowStage { parseSystemProfilerOutput(result.output), result.devTools };
    };
}

void DetailedSystemReportService::setReport(DetailedSystemReport report)
{
    m_report = std::move(report);
    emit reportChanged();
    emit changed();
}

void DetailedSystemReportService::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit loadingChanged(loading);
    emit changed();
}
