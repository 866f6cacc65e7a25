#include "features/systeminfo/views/SystemReportOpening.h"

#include "features/systeminfo/DetailedSystemReportService.h"
#include "features/systeminfo/SystemMonitorService.h"
#include "features/systeminfo/views/SystemInfoMainView.h"
#include "features/systeminfo/views/SystemReportSheet.h"

#include "state/KeloState.h"

namespace SystemReportOpening {

QWidget *makePage(KeloState &state, QWidget *parent)
{
    auto *page = new SystemInfoMainView(state, parent);
    QObject::connect(
        page, &SystemInfoMainView::reportRequested, page, [page, &state](ReportCategory category) {
            SystemReportSheet::present(
                DetailedSystemReportService::keptBy(state.viewModel<SystemMonitorService>()),
                category, page);
        });
    return page;
}

} // namespace SystemReportOpening
