#include "state/DemoData.h"

#include "features/memos/MemoDemoData.h"
#include "features/memos/MemoDemoHistory.h"
#include "features/memos/MemoRepository.h"
#include "features/todos/TodoDemoData.h"
#include "features/todos/TodoRepository.h"

#include "core/DatabaseManager.h"

namespace DemoData {

const QList<Seeder> &seeders()
{
    static const QList<Seeder> list {
        { QStringLiteral("requirements"),
            [] { DatabaseManager::shared().seedRequirementsDemoData(); } },
        { QStringLiteral("todos"),
            [] { TodoDemoData::seed(TodoRepository::shared(), Date::now()); } },
        { QStringLiteral("memos-history"),
            [] { MemoDemoHistory::seed(MemoRepository::shared()); } },
        { QStringLiteral("memos"), [] { MemoDemoData::seed(MemoRepository::shared()); } },
    };
    return list;
}

void seedAll()
{
    for (const Seeder &seeder : seeders())
        seeder.seed();
}

} // namespace DemoData
