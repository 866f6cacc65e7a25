/*
 * Runs the features' seeders one after another, logging a failed one by its name and folding the
 * results into the single flag it returns.
 */
#include "state/DemoData.h"

#include "platform/Log.h"

namespace DemoData {

bool seedAll(const QList<FeatureModel> &features)
{
    bool ok = true;
    for (const FeatureModel &feature : features) {
        for (const FeatureModel::DemoSeeder &seeder : feature.demoSeeders) {
            if (seeder.seed())
                continue;
            Log::failure(
                QStringLiteral("DemoData"), QStringLiteral("演示数据写入失败: ") + seeder.name);
            ok = false;
        }
    }
    return ok;
}

} // namespace DemoData
