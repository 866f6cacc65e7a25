#include "app/DemoData.h"

#include "core/DatabaseManager.h"

namespace DemoData {

const QList<Seeder> &seeders()
{
    static const QList<Seeder> list{
        {QStringLiteral("requirements"), [] { DatabaseManager::shared().seedRequirementsDemoData(); }},
    };
    return list;
}

void seedAll()
{
    for (const Seeder &seeder : seeders())
        seeder.seed();
}

} // namespace DemoData
