// A service's card in each status: which actions it offers, and the removal that asks first.
#include "features/servicemonitor/views/ServiceCardView.h"

#include "features/servicemonitor/ServiceMonitorFeature.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"

#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "state/KeloState.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::settle;

namespace {

MonitoredService sample(ServiceRunStatus status)
{
    MonitoredService service;
    service.id = QStringLiteral("card-%1").arg(int(status));
    service.name = QStringLiteral("本地 HTTP 调试服务");
    service.description = QStringLiteral("python3 自带的静态文件服务");
    service.workingDirectory = QStringLiteral("~/Projects/site");
    service.launchCommand = QStringLiteral("python3 -m http.server 8080");
    service.port = 8080;
    service.category = QStringLiteral("工具");
    service.colorHex = QStringLiteral("#34C759");
    service.status = status;
    if (status == ServiceRunStatus::running) {
        service.pid = 4242;
        service.startTime = Date::now().addingSeconds(-75);
    }
    if (status == ServiceRunStatus::error)
        service.lastError = QStringLiteral("端口 8080 已被占用");
    return service;
}

bool shown(const ServiceCardView &card, const char *name)
{
    const auto *button = card.findChild<QWidget *>(QString::fromLatin1(name));
    return button && button->isVisible();
}

} // namespace

TEST(ServiceCardView, EachStatusOffersItsActions)
{
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    KeloState state(QList<FeatureModel> { ServiceMonitorFeature::model() });
    const struct
    {
        ServiceRunStatus status;
        bool start, stop, restart, visit;
    } cases[] = {
        { ServiceRunStatus::running, false, true, true, true },
        { ServiceRunStatus::stopped, true, false, false, false },
        { ServiceRunStatus::starting, true, false, false, false },
        { ServiceRunStatus::stopping, true, false, false, false },
        { ServiceRunStatus::error, true, false, false, false },
    };
    for (const auto &each : cases) {
        ServiceCardView card(state, sample(each.status));
        card.resize(520, card.heightForWidth(520));
        card.show();
        settle();
        SCOPED_TRACE(rawValue(each.status).toStdString());
        EXPECT_EQ(shown(card, "serviceStartButton"), each.start);
        EXPECT_EQ(shown(card, "serviceStopButton"), each.stop);
        EXPECT_EQ(shown(card, "serviceRestartButton"), each.restart);
        EXPECT_EQ(shown(card, "serviceVisitButton"), each.visit);
        for (const char *always : { "serviceLogsButton", "serviceFolderButton", "serviceEditButton", "serviceDeleteButton" })
            EXPECT_TRUE(shown(card, always)) << always;
        TestSupport::saveScreenshot(&card, QStringLiteral("service-card-") + rawValue(each.status) + QStringLiteral("-light"));
    }
    // A running service without a port has nothing to visit.
    MonitoredService portless = sample(ServiceRunStatus::running);
    portless.port.reset();
    ServiceCardView card(state, portless);
    card.show();
    settle();
    EXPECT_FALSE(shown(card, "serviceVisitButton"));
}

TEST(ServiceCardView, RemovalAsksFirstAndCancelKeepsTheService)
{
    KeloState state(QList<FeatureModel> { ServiceMonitorFeature::model() });
    QWidget window;
    window.resize(700, 500);
    auto *card = new ServiceCardView(state, sample(ServiceRunStatus::stopped), &window);
    card->resize(520, card->heightForWidth(520));
    window.show();
    settle();
    ServiceMonitorViewModel &model = state.viewModel<ServiceMonitorViewModel>();
    const QList<MonitoredService> before = model.monitoredServices();
    card->askToDelete();
    settle();
    auto *sheet = window.findChild<ConfirmationSheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->message().isEmpty());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model.monitoredServices(), before);
}
