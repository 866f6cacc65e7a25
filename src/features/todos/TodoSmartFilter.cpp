#include "features/todos/TodoSmartFilter.h"

#include <QHashFunctions>

QString TodoSmartFilter::caseName() const
{
    switch (kind) {
    case Kind::all:
        return QStringLiteral("all");
    case Kind::today:
        return QStringLiteral("today");
    case Kind::next7Days:
        return QStringLiteral("next7Days");
    case Kind::inbox:
        return QStringLiteral("inbox");
    case Kind::customList:
        return QStringLiteral("customList");
    case Kind::tag:
        return QStringLiteral("tag");
    case Kind::completed:
        break;
    }
    return QStringLiteral("completed");
}

QString TodoSmartFilter::id() const
{
    switch (kind) {
    case Kind::customList:
        return QStringLiteral("list_") + value;
    case Kind::tag:
        return QStringLiteral("tag_") + value;
    default:
        return caseName();
    }
}

std::optional<TodoSmartFilter> TodoSmartFilter::fromCaseName(const QString &name)
{
    for (const TodoSmartFilter &filter : { all(), today(), next7Days(), inbox(), completed() }) {
        if (filter.caseName() == name)
            return filter;
    }
    return std::nullopt;
}

size_t qHash(const TodoSmartFilter &filter, size_t seed)
{
    return qHashMulti(seed, int(filter.kind), filter.value);
}
