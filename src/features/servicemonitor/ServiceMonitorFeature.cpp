#include "features/servicemonitor/ServiceMonitorFeature.h"

#include "features/servicemonitor/ServiceMonitorRepository.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"

namespace ServiceMonitorFeature {

FeatureModel model()
{
    FeatureModel model
        = FeatureModel::withViewModel<ServiceMonitorViewModel>(QStringLiteral("servicemonitor"));
    model.load = [](QObject &object) {
        auto &viewModel = static_cast<ServiceMonitorViewModel &>(object);
        viewModel.loadServices();
        if (!viewModel.isHeartbeatActive())
            viewModel.startServiceHeartbeat();
    };
    model.demoSeeders = {
        { QStringLiteral("servicemonitor"),
            [] { return ServiceMonitorRepository::shared().seedSampleServices(); } },
    };
    return model;
}

} // namespace ServiceMonitorFeature
