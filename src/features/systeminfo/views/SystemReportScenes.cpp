#include "features/systeminfo/views/SystemReportScenes.h"

#include "features/systeminfo/DetailedSystemReportService.h"
#include "features/systeminfo/SystemMonitorService.h"
#include "features/systeminfo/views/SystemInfoMainView.h"
#include "features/systeminfo/views/SystemReportHeaderBar.h"
#include "features/systeminfo/views/SystemReportSheet.h"

#include "state/KeloState.h"

#include "platform/EventWait.h"

#include <QLineEdit>

namespace SystemReportScenes {

namespace {

constexpr int kLoadGuardMs = 15000;

} // namespace

QStringList names()
{
    return { QStringLiteral("report"), QStringLiteral("report-search") };
}

void setUp(KeloState &state, QWidget *widget, const QString &name)
{
    auto *page = qobject_cast<SystemInfoMainView *>(widget);
    if (!page)
        return;
    page->openReport(ReportCategory::hardware);
    const DetailedSystemReportService &service
        = DetailedSystemReportService::keptBy(state.viewModel<SystemMonitorService>());
    EventWait::until([&] { return service.loadsInFlight() == 0; }, kLoadGuardMs);
    auto *sheet = page->window()->findChild<SystemReportSheet *>();
    // A word every Linux machine's report holds (its kernel rows), so the picture shows matches.
    if (sheet && name == QLatin1String("report-search"))
        sheet->headerBar()->searchField()->setText(QStringLiteral("内核"));
}

QWidget *subject(QWidget *window)
{
    if (auto *sheet = window->findChild<SystemReportSheet *>())
        return sheet;
    return window;
}

void leave(QWidget *window)
{
    if (auto *sheet = window->findChild<SystemReportSheet *>())
        sheet->close();
}

} // namespace SystemReportScenes
